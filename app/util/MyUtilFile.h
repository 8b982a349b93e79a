#pragma once

#include <QByteArray>
#include <QString>

/// Path pieces and whole-file reading. "\" and "/" both separate.
class MyUtilFile {
public:
    /// The part after the last "\" (else after the last "/"), or the whole path.
    static QString getFileNameFromPath(const QString& path);
    /// The part before the last "\" (else before the last "/"), or "".
    static QString getDirectoryNameFromFileName(const QString& path);
    /// The text before the last ".", or the whole text.
    static QString getFileNameWithoutExtension(const QString& name);
    static QString getAbsolutePath(const QString& path) { return path; }
    /// The whole file; throws MyException when it cannot be read.
    static QByteArray getFileInByte(const QString& path);
    /// The whole file as UTF-8; null for a null path. Throws MyException when
    /// it cannot be read or is not valid UTF-8.
    static QString getFileInString(const QString& path);
    /// Appends text in UTF-8 (the third argument is not used).
    static void saveStringToFile(const QString& text, const QString& path, bool ignored = false);

    /// Where a log's older records go when it is rotated: ".old" before its
    /// extension ("errorlog.txt" keeps "errorlog.old.txt").
    static QString getOlderLogName(const QString& path);
    /// The folder (and its parents) made when missing; the folder itself is
    /// then open to its owner only, also when it was there before. False when
    /// it cannot be made.
    static bool makePrivateFolder(const QString& path);
    /// Read and written by its owner only: false when the mode cannot be set.
    static bool makePrivateFile(const QString& path);
};
