#pragma once

#include "util/MyException.h"

#include <QString>
#include <QStringList>

#include <functional>

/// A downloaded module package (a ZIP archive of module files and fonts) and
/// its installation. Every entry is checked before anything is written; the
/// taken entries are unpacked into a temporary folder, each module file is
/// opened there with the reader of its kind, and only then are they moved
/// over the module folder's files, each by an atomic rename. A package that
/// fails any check installs nothing.
class MyModulePackage {
public:
    /// Caps that keep a hostile archive from filling the disk.
    static constexpr int kMaxEntries = 2000;
    static constexpr qint64 kMaxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;
    /// Space that must stay free on the module folder's disk after unpacking,
    /// so that the databases and the error log can still be written.
    static constexpr qint64 kSpaceReserve = qint64(32) * 1024 * 1024;

    /// A refusal the user can act on (a damaged module, too little space);
    /// its message is written for the user, in the user's language.
    class Refused : public MyException {
    public:
        using MyException::MyException;
    };

    /// Whether an entry of that name is a module file or a font to install.
    static bool isInstalledEntry(const QString& name);

    /// Checks the archive at zipPath and returns the names, as they will be
    /// installed, of its entries to install; throws MyException naming the
    /// first fault.
    static QStringList check(const QString& zipPath);

    /// Installs the package: check, see that the disk has room, unpack into
    /// tempPath, open every module file there, then for each file close the
    /// open module that uses it and rename it into databasePath. cancelled
    /// is asked after unpacking; when it says yes nothing is placed.
    /// packageName names the package in messages (empty: zipPath's file
    /// name). Returns the names placed; throws MyException on any fault
    /// (Refused for a damaged module or a full disk), leaving databasePath
    /// as it was.
    static QStringList install(const QString& zipPath, const QString& tempPath, const QString& databasePath,
                               const std::function<bool()>& cancelled = {}, const QString& packageName = {});

    /// Opens a module file with the reader of its kind and reads its settings
    /// and its first rows; throws MyException when any of it fails. Failures
    /// of the reader are logged, not shown: the caller tells the user.
    static void checkModuleFile(const QString& path);

    /// The bytes this program may still write on the file system of folder;
    /// -1 when that cannot be told.
    static qint64 freeSpace(const QString& folder);

    /// Removes a temporary file or folder of a download or an installation;
    /// a link is removed itself, never what it points to.
    static void removeTemporary(const QString& path);
};
