/*
 * Looks up SWORD modules by reading the conf files under a library root, and exports one by
 * running an external program on a throwaway library. The export copies the module's conf into a
 * temporary folder, links the data folder beside it, points the program's environment there and
 * splits its standard output into entries. The ModuleInfo handed to the export needs the conf path
 * that the lookup fills in, because the conf parser leaves it empty. Lookups keep no cache, so
 * they read the conf files again, and failures of lookup and export are thrown as MyException.
 */
#include "SwordLibrary.h"

#include "SwordConf.h"

#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace content {

namespace {

constexpr int kExportTimeoutMs = 10 * 60 * 1000;

// Falls back to Latin-1 for the whole buffer as soon as one sequence is invalid UTF-8. Latin-1
// gives a character for any byte, so the fallback cannot fail, but correct UTF-8 elsewhere in the
// buffer then splits up: the bytes C3 A9 become two characters instead of "é".
QString decodeOutput(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder returns a lazy result; storing it in a QString runs the decoding, and hasError()
    // has nothing to report before that.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// The folder of the data path that lies directly in the library root ("modules").
QString topFolderOf(const QString& dataPath)
{
    QString path = QDir::cleanPath(dataPath);
    if (path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    // Skipping empty sections lets a leading slash pass: "/modules/texts" and "./modules/texts"
    // both give "modules".
    return path.section(u'/', 0, 0, QString::SectionSkipEmpty);
}

QString firstLines(const QByteArray& bytes)
{
    // Trimming before the split keeps leading blank lines from using up the three lines that are
    // shown.
    const QStringList lines = decodeOutput(bytes).trimmed().split(u'\n');
    return lines.mid(0, 3).join(QLatin1String(" / ")).trimmed();
}

} // namespace

SwordLibrary::SwordLibrary(QString root, QString mod2imp)
    : m_root(std::move(root))
    , m_mod2imp(std::move(mod2imp))
{
}

QString SwordLibrary::defaultRoot()
{
    QFile conf(QStringLiteral("/etc/sword.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        bool inInstall = false;
        const QStringList lines = QString::fromUtf8(conf.readAll()).split(u'\n');
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.startsWith(u'[')) {
                // Any other section header clears the flag, so a DataPath outside [Install] is
                // ignored.
                inInstall = line == u"[Install]";
                continue;
            }
            if (inInstall && line.startsWith(QLatin1String("DataPath="))) {
                // 9 is the length of "DataPath=". An empty value does not end the search; the
                // first one with content wins.
                const QString path = line.mid(9).trimmed();
                if (!path.isEmpty())
                    return QDir::cleanPath(path);
            }
        }
    }
    return QStringLiteral("/usr/share/sword");
}

bool SwordLibrary::hasExporter() const
{
    // A name with a slash is tested as a path; a bare name is searched for on PATH.
    if (m_mod2imp.contains(u'/'))
        return QFileInfo(m_mod2imp).isExecutable();
    return !QStandardPaths::findExecutable(m_mod2imp).isEmpty();
}

// Shares the lookup of moduleInfo, so a name that differs just in case counts as present too.
bool SwordLibrary::hasModule(const QString& name) const
{
    try {
        moduleInfo(name);
        return true;
    } catch (const MyException&) {
        return false;
    }
}

ModuleInfo SwordLibrary::moduleInfo(const QString& name) const
{
    const QDir modsDir(m_root + QStringLiteral("/mods.d"));
    const QStringList files = modsDir.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name);
    // The first match that ignores case is held back until all files are read, because an exact
    // match in a later file must win. Asking for "kjv" gives "KJV" unless some module is really
    // called "kjv".
    std::optional<ModuleInfo> caseInsensitive;
    for (const QString& file : files) {
        QFile conf(modsDir.filePath(file));
        // An unreadable conf is passed over, so its modules look absent rather than stopping the
        // search.
        if (!conf.open(QIODevice::ReadOnly))
            continue;
        for (ModuleInfo& info : SwordConf::parse(conf.readAll())) {
            // exportModule opens this path later to copy the conf.
            info.confPath = conf.fileName();
            if (info.name == name)
                return info;
            if (!caseInsensitive && info.name.compare(name, Qt::CaseInsensitive) == 0)
                caseInsensitive = info;
        }
    }
    if (caseInsensitive)
        return *caseInsensitive;
    throw MyException(QStringLiteral("The SWORD library %1 has no module %2.").arg(m_root, name));
}

QString SwordLibrary::effectiveDriver(const ModuleInfo& info) const
{
    const QString driver = info.driver;
    if (driver.compare(QLatin1String("zCom4"), Qt::CaseInsensitive) != 0
        && driver.compare(QLatin1String("zText4"), Qt::CaseInsensitive) != 0)
        return driver;
    const QDir data(QDir(m_root).filePath(info.dataPath));
    int indexes = 0;
    for (const QString& index : {QStringLiteral("ot.bzv"), QStringLiteral("nt.bzv")}) {
        const QFileInfo file(data.filePath(index));
        // An empty index says nothing about the layout, and its size 0 would pass the test for
        // 12-byte records below.
        if (!file.exists() || file.size() == 0)
            continue;
        // A size that fits both layouts, such as 120, keeps the conf's driver. 130 bytes point to
        // the plain one, as 130 % 12 is 10 and 130 % 10 is 0.
        ++indexes;
        // zCom4/zText4 index records are 12 bytes, zCom/zText ones 10 bytes.
        if (file.size() % 12 == 0 || file.size() % 10 != 0)
            return driver;
    }
    // Here each index that was found fits the 10-byte layout alone, so the final "4" goes:
    // "zText4" becomes "zText". Without any index there is no evidence and the driver stays.
    return indexes > 0 ? driver.left(driver.size() - 1) : driver;
}

QList<ImpEntry> SwordLibrary::exportModule(const ModuleInfo& info) const
{
    if (!hasExporter())
        throw MyException(QStringLiteral("The SWORD export program %1 was not found (package libsword-utils).")
                              .arg(m_mod2imp));
    // Declared ahead of the process, so it is destroyed, and the folder removed, after the process
    // object is gone, on a throw as well as on return.
    QTemporaryDir library;
    if (!library.isValid())
        throw MyException(QStringLiteral("Cannot create a temporary folder: %1").arg(library.errorString()));
    const QDir libraryDir(library.path());
    libraryDir.mkpath(QStringLiteral("mods.d"));

    QFile source(info.confPath);
    if (!source.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("Cannot read %1: %2").arg(info.confPath, source.errorString()));
    QByteArray conf = source.readAll();
    const QString driver = effectiveDriver(info);
    if (driver != info.driver) {
        // The conf is edited as bytes, so the other lines keep their encoding, whatever it is.
        QList<QByteArray> lines = conf.split('\n');
        for (QByteArray& line : lines) {
            if (line.trimmed().startsWith("ModDrv="))
                line = "ModDrv=" + driver.toUtf8();
        }
        conf = lines.join('\n');
    }
    QFile copy(libraryDir.filePath(QStringLiteral("mods.d/module.conf")));
    // The flush brings out write errors, such as a full disk, that buffering would hide until the
    // file is closed.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(conf) != conf.size() || !copy.flush())
        throw MyException(QStringLiteral("Cannot write %1: %2").arg(copy.fileName(), copy.errorString()));
    copy.close();
    const QString top = topFolderOf(info.dataPath);
    if (top.isEmpty() || top == u"..")
        throw MyException(QStringLiteral("The module %1 has no usable DataPath.").arg(info.name));
    // Linking the top folder under its own name lets the relative DataPath in the copied conf
    // resolve as it does in the real library.
    if (!QFile::link(QDir(m_root).filePath(top), libraryDir.filePath(top)))
        throw MyException(QStringLiteral("Cannot link the module data of %1.").arg(info.name));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SWORD_PATH"), library.path());
    env.insert(QStringLiteral("HOME"), library.path());
    // SWORD names the books in the locale's language; the keys must stay English.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // LC_ALL overrides LANG and the separate LC_ variables inherited from the caller.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(env);
    process.start(m_mod2imp, {info.name});
    if (!process.waitForStarted())
        throw MyException(QStringLiteral("Cannot start %1: %2").arg(m_mod2imp, process.errorString()));
    if (!process.waitForFinished(kExportTimeoutMs)) {
        process.kill();
        // Waits for the killed program to end before its process object and the temporary folder
        // are destroyed.
        process.waitForFinished();
        throw MyException(QStringLiteral("%1 %2 did not finish in time.").arg(m_mod2imp, info.name));
    }
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw MyException(QStringLiteral("%1 %2 failed (exit code %3): %4")
                              .arg(m_mod2imp, info.name)
                              .arg(process.exitCode())
                              .arg(firstLines(errors)));
    QList<ImpEntry> entries = parseImp(output);
    // A normal exit without a single "$$$" line still counts as failure; the message quotes the
    // error output or, if that is empty, the standard output.
    if (entries.isEmpty())
        throw MyException(QStringLiteral("%1 exported nothing for %2: %3")
                              .arg(m_mod2imp, info.name, firstLines(errors.isEmpty() ? output : errors)));
    return entries;
}

QList<ImpEntry> SwordLibrary::parseImp(const QByteArray& output)
{
    QList<ImpEntry> entries;
    // The line views in the loop point into this string, so it has to outlive them.
    const QString text = decodeOutput(output);
    QStringList body;
    bool inEntry = false;
    // Moves the collected lines into the latest entry. Before the first key there is no entry, and
    // lines up to there are dropped.
    auto flush = [&]() {
        if (!inEntry)
            return;
        entries.last().text = body.join(u'\n');
        body.clear();
    };
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(QLatin1String("$$$"))) {
            flush();
            entries.append({line.mid(3).trimmed().toString(), QString()});
            inEntry = true;
            continue;
        }
        if (inEntry)
            body.append(line.toString());
    }
    // No key line follows the last entry, so its text is stored here.
    flush();
    // The line feed that ends the last line of an entry is no part of it.
    for (ImpEntry& entry : entries) {
        while (entry.text.endsWith(u'\n'))
            entry.text.chop(1);
    }
    return entries;
}

} // namespace content
