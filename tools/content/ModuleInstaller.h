#pragma once

#include <QString>
#include <QStringList>

namespace content {

/// Puts the built default modules into the module folder of the data
/// directory. A module the user removed stays removed, and a file of the
/// same name that did not come from here is left alone: a list of what was
/// installed (file name and checksum) is kept beside the modules.
class ModuleInstaller {
public:
    struct Result {
        QStringList installed;  ///< new in the folder
        QStringList updated;    ///< an earlier install replaced by a newer build
        QStringList unchanged;  ///< already the same file
        QStringList removedByUser;
        QStringList foreign;    ///< a file of that name that this routine did not put there
    };

    /// The name of the list of installed modules in the module folder.
    static QString manifestName() { return QStringLiteral(".default-content"); }

    /// The module folder, found the way the program finds it: the documents
    /// folder ($XDG_DOCUMENTS_DIR, else the desktop's documents folder, else
    /// the home folder), "Lumenverse", "databases".
    static QString defaultDatabasesFolder();

    /// Installs every module file (".bbl", ".dic", ".cmt") of builtFolder into
    /// databasesFolder, creating it. Files are replaced atomically. Throws
    /// MyException when a file cannot be read or written.
    static Result install(const QString& builtFolder, const QString& databasesFolder);
};

} // namespace content
