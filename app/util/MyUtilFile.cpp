/*
 * Splits path strings, reads whole files and limits folders and files to their owner. The
 * splitting works on the text alone, without touching the disk. Reading goes through one byte
 * reader, on which the text reader adds a strict UTF-8 check. Failed reads throw, while the
 * permission helpers return false.
 */
#include "util/MyUtilFile.h"

#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString MyUtilFile::getFileNameFromPath(const QString& path)
{
    // A backslash anywhere wins over a later slash: "a\b/c" gives "b/c", not "c".
    qsizetype i = path.lastIndexOf(u'\\');
    if (i < 0)
        i = path.lastIndexOf(u'/');
    return i < 0 ? path : path.mid(i + 1);
}

QString MyUtilFile::getDirectoryNameFromFileName(const QString& path)
{
    qsizetype i = path.lastIndexOf(u'\\');
    if (i < 0)
        i = path.lastIndexOf(u'/');
    return i < 0 ? QStringLiteral("") : path.left(i);
}

QString MyUtilFile::getFileNameWithoutExtension(const QString& name)
{
    // Folders are not considered: "a.b/c" gives "a".
    const qsizetype i = name.lastIndexOf(u'.');
    return i < 0 ? name : name.left(i);
}

QByteArray MyUtilFile::getFileInByte(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() cannot report a failure itself, so a read that broke off shows only here.
    if (file.error() != QFileDevice::NoError)
        throw MyException(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

QString MyUtilFile::getFileInString(const QString& path)
{
    if (path.isNull())
        return QString();
    const QByteArray bytes = getFileInByte(path);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder call is lazy: the conversion to QString does the decoding, so hasError() must
    // come after it.
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw MyException(QStringLiteral("%1 is not a UTF-8 text file").arg(QDir::toNativeSeparators(path)));
    // An empty file gives a non-null text, so null comes back only for a null path.
    return text.isNull() ? QStringLiteral("") : text;
}

void MyUtilFile::saveStringToFile(const QString& text, const QString& path, bool)
{
    MyUtil::saveStringToFile(text, path);
}

QString MyUtilFile::getOlderLogName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The extra 1 is the dot: "errorlog.txt" has 12 characters, and 12 - 3 - 1 leaves the 8 of
    // "errorlog".
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral(".old") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

bool MyUtilFile::makePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        // Made closed, not closed after: no one else can open it meanwhile.
        if (!QDir(parent).mkdir(info.fileName(),
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
            !QFileInfo(path).isDir())
            return false;
    }
    // This also closes a folder that another process made between the check and mkdir().
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool MyUtilFile::makePrivateFile(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
