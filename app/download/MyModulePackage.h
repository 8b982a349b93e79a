#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// A downloaded module package (a ZIP archive of module files and fonts) and
/// its installation. Every entry is checked before anything is written; the
/// taken entries are unpacked into a temporary folder and only then moved
/// over the module folder's files, each by an atomic rename. A package that
/// fails any check installs nothing.
class MyModulePackage {
public:
    /// Caps that keep a hostile archive from filling the disk.
    static constexpr int kMaxEntries = 2000;
    static constexpr qint64 kMaxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;

    /// Whether an entry of that name is a module file or a font to install.
    static bool isInstalledEntry(const QString& name);

    /// Checks the archive at zipPath and returns the names of its entries to
    /// install; throws MyException naming the first fault.
    static QStringList check(const QString& zipPath);

    /// Installs the package: check, unpack into tempPath, then for each file
    /// close the open module that uses it and rename it into databasePath.
    /// cancelled is asked after unpacking; when it says yes nothing is
    /// placed. Returns the names placed; throws MyException on any fault,
    /// leaving databasePath as it was.
    static QStringList install(const QString& zipPath, const QString& tempPath, const QString& databasePath,
                               const std::function<bool()>& cancelled = {});
};
