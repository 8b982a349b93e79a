/*
 * Refuses or installs a ZIP package as a whole. checkEntries() is the gate: it turns the archive
 * into a list of Taken records, and the space check, the unpacking and the renaming work from that
 * list and rely on its rules for names and sizes. install() runs the stages in a fixed order, so
 * the work most likely to fail is done in the temporary folder before an open module is closed or
 * an old file replaced. Faults travel as exceptions, through fail() for plain ones and as Refused
 * for those with a translated text.
 */
#include "download/MyModulePackage.h"

#include "db/MyBibleDb.h"
#include "db/MyDb.h"
#include "db/MyDbFile.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyDataStore.h"
#include "util/MyQuietErrors.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace modulepackage_detail {

// zip_discard() closes the archive without writing anything back and reports no error, which suits
// a deleter.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// The result of zip_fclose() is dropped: by then unpack() has read to the end and compared the
// size, or is already leaving with an exception.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

/// An entry to install: its place in the archive and the name it gets.
struct Taken {
    // The archive's own position, counting skipped entries too, so unpack() opens exactly the
    // entry that was checked without a search by name.
    zip_uint64_t index;
    // Composed (NFC) and free of "/", so it can be appended to a folder path as it is.
    QString name;
    // The unpacked size the archive declares; checkSpace() adds these up and unpack() holds the
    // real data to them.
    qint64 size;
};

[[noreturn]] void fail(const QString& message) { throw MyException(message); }

Archive openArchive(const QString& path)
{
    int error = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive whose records
    // contradict each other is refused here, just like a file that is no ZIP at all.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        fail(QStringLiteral("The downloaded package is not a valid ZIP archive."));
    return Archive(archive);
}

/// The stored name read as UTF-8, byte for byte; none when it is not UTF-8
/// (the archive's tool wrote it in some code page that we would only guess).
std::optional<QString> utf8Name(const char* raw)
{
    // By default the decoder drops a leading byte order mark; with this flag it stays in the name
    // as a character, so the result still shows all that was stored.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString name = decoder(QByteArrayView(raw));
    if (decoder.hasError())
        return std::nullopt;
    // An empty name comes back as an empty string, not as nullopt, so checkName() reports it as
    // missing rather than as badly encoded.
    return name.isNull() ? QString(QLatin1String("")) : name;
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
    // The size test guards at(1) for names of one character. The colon rule catches drive forms
    // such as "C:a.bbl".
    if (name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        fail(QStringLiteral("The package holds an absolute entry name: ") + name);
    // Only a whole path part equal to ".." is refused: "x/../a.bbl" fails, while "a..bbl" passes
    // this test.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            fail(QStringLiteral("The package holds an entry name with \"..\": ") + name);
}

// Archives made on Unix keep the file mode in the upper 16 bits of the attributes. For 0xA1FF0000
// the shift gives 0xA1FF and the type mask leaves 0xA000, which is S_IFLNK. For other systems
// those bits are not read as a mode, and the answer is false.
bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Fonts are matched in either case, so "A.TTF" counts. They have no module reader, so install()
// does not test them by opening and replacedModules() does not list them.
bool isFont(const QString& name) { return name.toLower().endsWith(QLatin1String(".ttf")); }

// Goes through the entries in archive order and throws at the first fault. The tests on name,
// duplicates, encryption and links also cover entries that are not installed, so a bad name on a
// text file refuses the whole package; the later tests concern installed files only.
std::vector<Taken> checkEntries(zip_t* archive)
{
    // Folders and ignored files count towards the limit too; exactly kMaxEntries is still
    // accepted.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > MyModulePackage::kMaxEntries)
        fail(QStringLiteral("The package holds too many entries."));
    std::vector<Taken> taken;
    QSet<QString> seen;
    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_RAW returns the name's bytes as stored. Without it libzip may convert the
        // name from a guessed code page, and utf8Name() could no longer tell what was there.
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            fail(QStringLiteral("The package has a damaged entry."));
        const std::optional<QString> stored = utf8Name(st.name);
        if (!stored)
            fail(QStringLiteral("The package holds an entry name that is not UTF-8."));
        // One name has one spelling: the composed and the decomposed forms
        // would become two files that look the same.
        const QString name = stored->normalized(QString::NormalizationForm_C);
        // The rules are applied to the stored spelling and to the composed one, because it is the
        // composed one that becomes a file name.
        checkName(*stored);
        checkName(name);
        // Case is folded for the comparison only: "Kjv.bbl" and "KJV.bbl" share a key and are
        // refused as duplicates, while the installed name keeps its own case.
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            fail(QStringLiteral("The package holds the entry twice: ") + name);
        seen.insert(key);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            fail(QStringLiteral("The package holds an encrypted entry: ") + name);
        if (isSymbolicLink(archive, index))
            fail(QStringLiteral("The package holds a symbolic link: ") + name);
        // A trailing slash marks a folder entry; it holds no data to install.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!MyModulePackage::isInstalledEntry(name))
            continue;
        // Files must lie at the top of the package: the module folder has no subfolders.
        if (name.contains(QLatin1Char('/')))
            fail(QStringLiteral("The package holds a module file inside a folder: ") + name);
        // A hidden file, or one that is all extension, is no module anyone can choose.
        if (name.startsWith(QLatin1Char('.')) || QFileInfo(name).completeBaseName().isEmpty())
            fail(QStringLiteral("The package holds a module file without a name of its own: ") + name);
        // Without a declared size neither the cap below, nor checkSpace(), nor the length test in
        // unpack() would have a figure to work with.
        if (!(st.valid & ZIP_STAT_SIZE))
            fail(QStringLiteral("The package has a damaged entry: ") + name);
        unpacked += static_cast<qint64>(st.size);
        // The entry's own size is also compared unsigned, because a declared size of 2^63 or more
        // turns negative when cast and would lower the sum instead of raising it.
        if (st.size > static_cast<zip_uint64_t>(MyModulePackage::kMaxUnpackedBytes) ||
            unpacked > MyModulePackage::kMaxUnpackedBytes)
            fail(QStringLiteral("The package unpacks to more than the program accepts."));
        taken.push_back({index, name, static_cast<qint64>(st.size)});
    }
    // A package of nothing but ignored files ends here, so callers can count on at least one
    // entry.
    if (taken.empty())
        fail(QStringLiteral("The package holds no module file."));
    return taken;
}

// One megabyte is 1024 * 1024 bytes here, so 1572864 bytes are shown as "1.5 MB".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

/// The message of a package that needs more room than the disk has; the
/// figures are left out when they are not known (the disk filled meanwhile).
QString noSpaceText(const QString& package, qint64 needed = -1, qint64 free = -1)
{
    QString text = MyUtil::fordit2(QStringLiteral("There is not enough free space on the disk to install this package:")) +
                   QLatin1Char(' ') + package;
    // checkSpace() passes both figures; writeFailed() passes neither, and the text then goes
    // straight to its last line.
    if (needed >= 0 && free >= 0)
        text += QLatin1Char('\n') + MyUtil::fordit2(QStringLiteral("Space needed:")) + QLatin1Char(' ') + megabytes(needed) +
                QLatin1Char('\n') + MyUtil::fordit2(QStringLiteral("Free space:")) + QLatin1Char(' ') + megabytes(free);
    return text + QLatin1Char('\n') + MyUtil::fordit2(QStringLiteral("Nothing was installed."));
}

QString damagedText(const QString& module, const QString& package, const QStringList& unchanged)
{
    QString text = MyUtil::fordit2(QStringLiteral("This module in the package is damaged:")) + QLatin1Char(' ') + module +
                   QStringLiteral(" (") + package + QStringLiteral(")\n") +
                   MyUtil::fordit2(QStringLiteral("Nothing was installed."));
    // The list names installed modules the package would have replaced; when there are none, as on
    // a first installation, the sentence is left out.
    if (!unchanged.isEmpty())
        text += QLatin1Char(' ') +
                MyUtil::fordit2(unchanged.size() == 1 ? QStringLiteral("Your installed module is unchanged:")
                                                      : QStringLiteral("Your installed modules are unchanged:")) +
                QLatin1Char(' ') + unchanged.join(QStringLiteral(", "));
    return text;
}

/// The registered module whose file is path, of any kind; null when none.
std::shared_ptr<MyDb> registeredAt(const QString& path)
{
    MyDbUtil* registry = MyDbUtil::getInstance();
    // Paths are compared as text, so the caller must spell the path as the registry does. Empty
    // slots are skipped, since closeInstalled() leaves null entries behind.
    for (const MyDbUtil::DbList* list : {&registry->bibleDbV, &registry->dictDbV, &registry->refDbV,
                                         &registry->audioDbV, &registry->transDbV, &registry->mapDbV})
        for (const auto& db : list->list)
            if (db && db->getFileName() == path)
                return db;
    return nullptr;
}

/// The installed modules a package would replace, by code (by file name
/// when the registry does not hold them).
QStringList replacedModules(const std::vector<Taken>& entries, const QString& databasePath)
{
    QStringList codes;
    for (const Taken& entry : entries) {
        const QString target = databasePath + QLatin1Char('/') + entry.name;
        if (isFont(entry.name) || !QFileInfo::exists(target))
            continue;
        QString code;
        // A module that cannot give its code must not hide the message being built, so the failure
        // is logged and the file name stands in.
        try {
            if (const auto db = registeredAt(target))
                code = db->getModuleCode();
        } catch (const std::exception& e) {
            MyUtil::errorLog(e);
        }
        codes << (code.isEmpty() ? entry.name : code);
    }
    return codes;
}

/// Closes the open module whose file is path and empties its registry
/// entries, so that nothing reads the file while it is replaced.
void closeInstalled(const QString& path)
{
    try {
        if (const std::shared_ptr<MyDb> open = MyDbUtil::getDbFromFileName(path)) {
            // The code is read while the module is still open, because it is the key to the
            // registry slots below.
            const QString code = open->getDbModuleCode();
            open->close();
            MyDbUtil* registry = MyDbUtil::getInstance();
            const std::pair<MyVector<QString>*, MyDbUtil::DbList*> kinds[] = {
                {&registry->bibleCodeV, &registry->bibleDbV}, {&registry->dictCodeV, &registry->dictDbV},
                {&registry->refCodeV, &registry->refDbV},     {&registry->audioCodeV, &registry->audioDbV},
                {&registry->transCodeV, &registry->transDbV}, {&registry->mapCodeV, &registry->mapDbV}};
            for (const auto& [codes, dbs] : kinds) {
                const int at = codes->indexOf(code);
                // Codes and modules are parallel lists tied by position. The slot is blanked in
                // both rather than removed, so the positions of the other modules do not shift;
                // the second test covers a module list shorter than its code list.
                if (at >= 0 && at < dbs->size()) {
                    codes->list[at] = QString();
                    dbs->list[at] = nullptr;
                }
            }
        }
    } catch (const std::exception& e) {
        // A failure to close is logged and not passed on, so the replacement in install() goes
        // ahead.
        MyUtil::errorLog(e);
    }
}

/// The files of the module folder whose names are not composed, by their
/// composed name: an entry of that name replaces them as well.
QHash<QString, QStringList> otherSpellings(const QString& databasePath)
{
    // An "é" stored as "e" plus a combining accent is listed under the single-character form,
    // which is the form Taken names have. Names already composed are left out, as the rename
    // replaces those by itself.
    QHash<QString, QStringList> spellings;
    for (const QString& file : QDir(databasePath).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString composed = file.normalized(QString::NormalizationForm_C);
        if (composed != file)
            spellings[composed] << file;
    }
    return spellings;
}

// Entries of 100 MB in total need 100 + 5 + 32 = 137 MB: the data, a twentieth and the reserve.
void checkSpace(const std::vector<Taken>& entries, const QString& databasePath, const QString& package)
{
    qint64 unpacked = 0;
    for (const Taken& entry : entries)
        unpacked += entry.size;
    // A twentieth more for the file system's own blocks.
    const qint64 needed = unpacked + unpacked / 20 + MyModulePackage::kSpaceReserve;
    // A negative value means the free space is not known; the package is then not refused, and a
    // full disk shows up as a write error in unpack().
    const qint64 free = MyModulePackage::freeSpace(databasePath);
    if (free >= 0 && free < needed)
        throw MyModulePackage::Refused(noSpaceText(package, needed, free));
}

// The error number is passed in by the caller, because the calls made here could change errno
// before it is read. A full disk or an exhausted quota becomes a message for the user; other
// errors keep the system's text.
[[noreturn]] void writeFailed(const QFile& out, int error, const QString& package)
{
    if (error == ENOSPC || error == EDQUOT)
        throw MyModulePackage::Refused(noSpaceText(package));
    fail(QStringLiteral("The file cannot be written: ") + out.fileName() + QStringLiteral(" (") + out.errorString() +
         QLatin1Char(')'));
}

void unpack(zip_t* archive, const Taken& entry, const QString& tempPath, const QString& package)
{
    // Opened by index, so the data comes from the very entry whose name and size were checked.
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, entry.index, 0));
    if (!in)
        fail(QStringLiteral("The package entry cannot be read: ") + entry.name);
    QFile out(tempPath + QLatin1Char('/') + entry.name);
    // Unbuffered: a failed write is seen at once, with the system's reason.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        writeFailed(out, errno, package);
    char buffer[64 * 1024];
    qint64 written = 0;
    // The loop ends only at a read of 0 bytes, even when entry.size has already been reached:
    // libzip compares the checksum at the end of the data and reports a mismatch as a negative
    // result.
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0)
            fail(QStringLiteral("The package entry is damaged: ") + entry.name);
        if (n == 0)
            break;
        written += n;
        // Tested before the write, so an entry that unpacks to more than it declared cannot use
        // more disk than checkSpace() counted.
        if (written > entry.size)
            fail(QStringLiteral("The package entry cannot be unpacked: ") + entry.name);
        // Cleared so that an old ENOSPC from an earlier call is not taken for the reason of this
        // write.
        errno = 0;
        if (out.write(buffer, n) != n)
            writeFailed(out, errno, package);
    }
    if (written != entry.size)
        fail(QStringLiteral("The package entry is incomplete: ") + entry.name);
    // Closing can bring up an error of its own, so the file's state is looked at once more
    // afterwards.
    out.close();
    if (out.error() != QFileDevice::NoError)
        writeFailed(out, errno, package);
}

} // namespace modulepackage_detail

using namespace modulepackage_detail;

// Module extensions are matched in lower case only, fonts in either case: "a.bbl" and "A.TTF" are
// taken, "a.BBL" is not.
bool MyModulePackage::isInstalledEntry(const QString& name)
{
    static const char* const extensions[] = {".bbl", ".dic", ".cmt", ".ebook", ".ref", ".audio", ".transl", ".map"};
    for (const char* extension : extensions)
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return isFont(name);
}

// Uses the same checkEntries() as install(), so both accept the same entries; the names come in
// archive order and nothing is unpacked.
QStringList MyModulePackage::check(const QString& zipPath)
{
    const Archive archive = openArchive(zipPath);
    QStringList names;
    for (const Taken& entry : checkEntries(archive.get()))
        names << entry.name;
    return names;
}

// The values read here are thrown away; what matters is whether reading them throws. install()
// calls this on the unpacked copy, before the installed file is touched.
void MyModulePackage::checkModuleFile(const QString& path)
{
    // The reader shows what it cannot read; here the installer says it once, in its own words.
    const MyQuietErrors quiet;
    const std::shared_ptr<MyDb> db = MyDbUtil::openModuleFile(path);
    if (!db)
        fail(QStringLiteral("No reader opens this module file: ") + path);
    // Closes the module on every way out, exceptions included. It is declared after db and so
    // destroyed first, while the module still exists.
    struct Closer {
        MyDb& module;
        ~Closer()
        {
            try {
                module.close();
            } catch (...) {
                // A destructor must not throw; the install step reports what went wrong.
            }
        }
    } closer{*db};

    // The settings the registry and the screens read first.
    db->getDbModuleCode();
    db->getModuleName();
    db->getLanguage();
    db->getModuleMinimumProgramVersion();
    db->getModuleMinimumAndroidProgramVersion();

    // Null and empty stores are passed over, since a module need not have each of them. With one
    // row, row 0 is read twice.
    const auto firstAndLastRow = [](MyDataStore* store) {
        if (store && store->getRowCount() > 0) {
            store->getFullRow(0);
            store->getFullRow(store->getRowCount() - 1);
        }
    };
    // A reader that is not a MyDbFile gets no row checks here and is judged by its settings.
    if (auto* file = dynamic_cast<MyDbFile*>(db.get())) {
        for (MyDataStore* store :
             {file->getWordDS(), file->getWordUnaccentedDS(), file->getItemDS(), file->getWordCountIndexDS()})
            firstAndLastRow(store);
        // The first item's text, rebuilt from the words it names.
        if (file->getItemRowCount() > 0)
            file->getDbItemDescription(0);
    }
    // Tested on its own and not as an else, so a reader that matches both types goes through both
    // sets of checks.
    if (auto* bible = dynamic_cast<MyBibleDb*>(db.get())) {
        for (MyDataStore* store : {bible->getChapterIndexDS(), bible->getStrongDS(), bible->getStrongCountDS(),
                                   bible->getFootNoteTextDS(), bible->getTitleDS(), bible->getFormatTextDS()})
            firstAndLastRow(store);
        bible->getVerseParam(0);
    }
}

// Uses f_bavail, the blocks open to ordinary users, counted in units of f_frsize. The cast comes
// before the product so that it is computed in 64 bits, and the result is capped because a
// negative number would read as unknown.
qint64 MyModulePackage::freeSpace(const QString& folder)
{
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return -1;
    const unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    return bytes > static_cast<unsigned long long>(std::numeric_limits<qint64>::max())
               ? std::numeric_limits<qint64>::max()
               : static_cast<qint64>(bytes);
}

void MyModulePackage::removeTemporary(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // Asked first because isDir() follows links: a link to a folder would otherwise have that
    // folder's contents deleted. It also catches a link whose target is gone, for which exists()
    // is false.
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
    else if (info.exists())
        QFile::remove(path);
}

// tempPath must be a folder used for nothing else, as it is emptied before and removed after, and
// it must lie on the file system of databasePath, because rename() does not work across two.
QStringList MyModulePackage::install(const QString& zipPath, const QString& tempPath, const QString& databasePath,
                                     const std::function<bool()>& cancelled, const QString& packageName)
{
    const QString package = packageName.isEmpty() ? QFileInfo(zipPath).fileName() : packageName;
    const Archive archive = openArchive(zipPath);
    const std::vector<Taken> entries = checkEntries(archive.get());
    if (!QDir().mkpath(databasePath))
        fail(QStringLiteral("The module folder cannot be made: ") + databasePath);
    // Comes after mkpath(), since statvfs() needs an existing folder.
    checkSpace(entries, databasePath, package);
    // Clears what an interrupted run may have left, so the folder holds this package's files
    // alone.
    removeTemporary(tempPath);
    if (!QDir().mkpath(tempPath))
        fail(QStringLiteral("The folder for unpacking cannot be made: ") + tempPath);
    try {
        for (const Taken& entry : entries)
            unpack(archive.get(), entry, tempPath, package);
        // An empty list tells the caller that the user cancelled; a finished installation returns
        // at least one name.
        if (cancelled && cancelled()) {
            removeTemporary(tempPath);
            return {};
        }
        // Only what opens is installed, and only when all of it opens.
        for (const Taken& entry : entries) {
            if (isFont(entry.name))
                continue;
            try {
                checkModuleFile(tempPath + QLatin1Char('/') + entry.name);
            } catch (const std::exception& e) {
                // The reader's own error goes to the log here, because the Refused thrown next
                // carries only the text for the user.
                MyUtil::errorLog2(QStringLiteral("Module package refused"), entry.name + QStringLiteral(" in ") + package,
                                  &e);
                throw Refused(damagedText(entry.name, package, replacedModules(entries, databasePath)));
            }
        }
    } catch (...) {
        // Reached by unpacking errors and by the Refused above alike; the exception goes on
        // unchanged once the folder is gone.
        removeTemporary(tempPath);
        throw;
    }

    // Everything is unpacked and opens: now the old files give way.
    const QHash<QString, QStringList> spellings = otherSpellings(databasePath);
    QStringList placed;
    for (const Taken& entry : entries) {
        const QString target = databasePath + QLatin1Char('/') + entry.name;
        const QStringList others = spellings.value(entry.name);
        // Closed before the rename, so that no open reader keeps working on the replaced file. The
        // other spellings are closed too, as they are deleted below.
        closeInstalled(target);
        for (const QString& other : others)
            closeInstalled(databasePath + QLatin1Char('/') + other);
        const QString source = tempPath + QLatin1Char('/') + entry.name;
        // rename() replaces the target in one step: a reader never sees half a file.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            removeTemporary(tempPath);
            fail(QStringLiteral("The module file cannot be put in place: ") + target);
        }
        // Deleted only after the new file is in place, so a failed rename does not cost the user
        // the old one.
        for (const QString& other : others)
            QFile::remove(databasePath + QLatin1Char('/') + other);
        placed << entry.name;
    }
    removeTemporary(tempPath);
    return placed;
}
