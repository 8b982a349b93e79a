/*
 * Copies built module files into the module folder and decides file by file whether the copy there
 * may be replaced. install compares three checksums: of the new build, of the file present, and of
 * the copy recorded in the manifest. The manifest is read first, changed in memory and written
 * after the loop. A failed read or write throws and ends the run.
 */
#include "ModuleInstaller.h"

#include "util/MyException.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>

namespace content {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

QString checksum(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure on the way
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw MyException(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

/// File name -> checksum of the copy installed last.
QMap<QString, QString> readManifest(const QString& path)
{
    QMap<QString, QString> entries;
    if (!QFile::exists(path))
        return entries;
    for (const QByteArray& line : readAll(path).split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // Lines without exactly two tab-separated fields are skipped, among them the empty piece
        // after the last line feed.
        if (fields.size() == 2 && !fields.at(0).isEmpty())
            entries.insert(QString::fromUtf8(fields.at(0)), QString::fromLatin1(fields.at(1)));
    }
    return entries;
}

} // namespace

QString ModuleInstaller::defaultDatabasesFolder()
{
    // The same documents folder as the program's own.
    QString documents = QDir::cleanPath(qEnvironmentVariable("XDG_DOCUMENTS_DIR"));
    if (qEnvironmentVariable("XDG_DOCUMENTS_DIR").isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/Lumenverse/databases");
}

ModuleInstaller::Result ModuleInstaller::install(const QString& builtFolder, const QString& databasesFolder)
{
    const QDir built(builtFolder);
    const QStringList files =
        built.entryList({QStringLiteral("*.bbl"), QStringLiteral("*.dic"), QStringLiteral("*.cmt"), QStringLiteral("*.map")}, QDir::Files,
                        QDir::Name);
    if (files.isEmpty())
        throw MyException(QStringLiteral("%1 holds no module files.").arg(builtFolder));
    if (!QDir().mkpath(databasesFolder))
        throw MyException(QStringLiteral("Cannot create the module folder %1").arg(databasesFolder));

    const QString manifestPath = databasesFolder + u'/' + manifestName();
    QMap<QString, QString> manifest = readManifest(manifestPath);
    Result result;
    for (const QString& name : files) {
        const QByteArray bytes = readAll(built.filePath(name));
        const QString sum = checksum(bytes);
        const QString target = databasesFolder + u'/' + name;
        const bool listed = manifest.contains(name);
        if (!QFile::exists(target)) {
            // Listed but absent means installed once and gone since. The manifest line stays, so
            // later runs leave the module out too.
            if (listed) {
                result.removedByUser.append(name);
                continue;
            }
            writeAtomically(target, bytes);
            result.installed.append(name);
        } else {
            const QString present = checksum(readAll(target));
            // An equal file needs no write, and the insert below records it even if it was
            // unlisted. After a run that stopped before writing the manifest, a repeat with the
            // same build thus completes the list.
            if (present == sum) {
                result.unchanged.append(name);
            } else if (listed && manifest.value(name) == present) {
                // The file still has the checksum recorded at its install, so it is unchanged and
                // the new build may take its place.
                writeAtomically(target, bytes);
                result.updated.append(name);
            } else {
                result.foreign.append(name);
                // Skips the insert, so a changed or unlisted file is not recorded with the new
                // checksum.
                continue;
            }
        }
        manifest.insert(name, sum);
    }
    QByteArray text;
    for (auto it = manifest.cbegin(); it != manifest.cend(); ++it)
        text += it.key().toUtf8() + '\t' + it.value().toLatin1() + '\n';
    writeAtomically(manifestPath, text);
    return result;
}

} // namespace content
