#include "download/MyModulePackage.h"

#include "db/MyDb.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace modulepackage_detail {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

[[noreturn]] void fail(const QString& message) { throw MyException(message); }

Archive openArchive(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        fail(QStringLiteral("The downloaded package is not a valid ZIP archive."));
    return Archive(archive);
}

/// A name that can only ever mean a file directly inside the target folder.
void checkName(const QString& name)
{
    if (name.isEmpty())
        fail(QStringLiteral("The package holds an entry without a name."));
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            fail(QStringLiteral("The package holds an entry name with a control character."));
    if (name.contains(QLatin1Char('\\')))
        fail(QStringLiteral("The package holds an entry name with \"\\\": ") + name);
    if (name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        fail(QStringLiteral("The package holds an absolute entry name: ") + name);
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            fail(QStringLiteral("The package holds an entry name with \"..\": ") + name);
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

void removeFolder(const QString& path)
{
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

} // namespace modulepackage_detail

using namespace modulepackage_detail;

bool MyModulePackage::isInstalledEntry(const QString& name)
{
    static const char* const extensions[] = {".bbl", ".dic", ".cmt", ".ebook", ".ref", ".audio", ".transl", ".map"};
    for (const char* extension : extensions)
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return name.toLower().endsWith(QLatin1String(".ttf"));
}

QStringList MyModulePackage::check(const QString& zipPath)
{
    const Archive archive = openArchive(zipPath);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > kMaxEntries)
        fail(QStringLiteral("The package holds too many entries."));
    QStringList taken;
    QSet<QString> seen;
    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            fail(QStringLiteral("The package has a damaged entry."));
        const QString name = QString::fromUtf8(st.name);
        checkName(name);
        // The stored bytes too: an archive in an old code page shows control bytes as symbols.
        if (const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            for (const char* c = raw; *c; ++c)
                if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F || *c == '\\')
                    fail(QStringLiteral("The package holds an entry name with a control character or \"\\\"."));
        if (seen.contains(name.toLower()))
            fail(QStringLiteral("The package holds the entry twice: ") + name);
        seen.insert(name.toLower());
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            fail(QStringLiteral("The package holds an encrypted entry: ") + name);
        if (isSymbolicLink(archive.get(), static_cast<zip_uint64_t>(i)))
            fail(QStringLiteral("The package holds a symbolic link: ") + name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!isInstalledEntry(name))
            continue;
        // Files must lie at the top of the package: the module folder has no subfolders.
        if (name.contains(QLatin1Char('/')))
            fail(QStringLiteral("The package holds a module file inside a folder: ") + name);
        if (!(st.valid & ZIP_STAT_SIZE))
            fail(QStringLiteral("The package has a damaged entry: ") + name);
        unpacked += static_cast<qint64>(st.size);
        if (st.size > static_cast<zip_uint64_t>(kMaxUnpackedBytes) || unpacked > kMaxUnpackedBytes)
            fail(QStringLiteral("The package unpacks to more than the program accepts."));
        taken << name;
    }
    if (taken.isEmpty())
        fail(QStringLiteral("The package holds no module file."));
    return taken;
}

QStringList MyModulePackage::install(const QString& zipPath, const QString& tempPath, const QString& databasePath,
                                     const std::function<bool()>& cancelled)
{
    const QStringList names = check(zipPath);
    const Archive archive = openArchive(zipPath);
    removeFolder(tempPath);
    if (!QDir().mkpath(tempPath) || !QDir().mkpath(databasePath))
        fail(QStringLiteral("The folder for unpacking cannot be made: ") + tempPath);
    try {
        for (const QString& name : names) {
            const QByteArray encoded = name.toUtf8();
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat(archive.get(), encoded.constData(), 0, &st);
            std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen(archive.get(), encoded.constData(), 0));
            if (!in)
                fail(QStringLiteral("The package entry cannot be read: ") + name);
            QFile out(tempPath + QLatin1Char('/') + name);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                fail(QStringLiteral("The file cannot be written: ") + out.fileName());
            char buffer[64 * 1024];
            zip_uint64_t written = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
                if (n < 0)
                    fail(QStringLiteral("The package entry is damaged: ") + name);
                if (n == 0)
                    break;
                written += static_cast<zip_uint64_t>(n);
                if (written > st.size || out.write(buffer, n) != n)
                    fail(QStringLiteral("The package entry cannot be unpacked: ") + name);
            }
            if (written != st.size || !out.flush())
                fail(QStringLiteral("The package entry is incomplete: ") + name);
            out.close();
        }
        if (cancelled && cancelled()) {
            removeFolder(tempPath);
            return {};
        }
    } catch (...) {
        removeFolder(tempPath);
        throw;
    }

    // Everything is unpacked and whole: now the old files give way.
    QStringList placed;
    for (const QString& name : names) {
        const QString target = databasePath + QLatin1Char('/') + name;
        try {
            if (const std::shared_ptr<MyDb> open = MyDbUtil::getDbFromFileName(target)) {
                const QString code = open->getDbModuleCode();
                open->close();
                MyDbUtil* registry = MyDbUtil::getInstance();
                const std::pair<MyVector<QString>*, MyDbUtil::DbList*> kinds[] = {
                    {&registry->bibleCodeV, &registry->bibleDbV}, {&registry->dictCodeV, &registry->dictDbV},
                    {&registry->refCodeV, &registry->refDbV},     {&registry->audioCodeV, &registry->audioDbV},
                    {&registry->transCodeV, &registry->transDbV}, {&registry->mapCodeV, &registry->mapDbV}};
                for (const auto& [codes, dbs] : kinds) {
                    const int at = codes->indexOf(code);
                    if (at >= 0 && at < dbs->size()) {
                        codes->list[at] = QString();
                        dbs->list[at] = nullptr;
                    }
                }
            }
        } catch (const std::exception& e) {
            MyUtil::errorLog(e);
        }
        const QString source = tempPath + QLatin1Char('/') + name;
        // rename() replaces the target in one step: a reader never sees half a file.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            removeFolder(tempPath);
            fail(QStringLiteral("The module file cannot be put in place: ") + target);
        }
        placed << name;
    }
    removeFolder(tempPath);
    return placed;
}
