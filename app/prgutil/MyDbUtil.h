#pragma once

#include "util/MyVector.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MyDb;
class MyDbModuleOpener;

/// The data directory with its paths, and the registry of installed modules:
/// every module file of the module folder opened with the class of its kind,
/// kept in one code list and one database list per kind.
class MyDbUtil {
public:
    using DbList = MyVector<std::shared_ptr<MyDb>>;

    // ---- Data directory ----

    /// Records the user's documents folder from the platform; nothing touches
    /// a path before it has finished.
    static QCoro::Task<> initPathsAsync();
    /// The same, at once. Throws when the platform names no documents folder.
    static void initPaths();
    /// The documents folder; throws before initPaths.
    static QString getSdcardPath();
    /// The documents folder + "/Lumenverse".
    static QString getUserHomePath();
    /// "SDRUNDIR" or "RUNDIR"; each call also stores the mode under "DATA_DIR_MODE".
    static QString getDataDirMode();
    /// The root of a mode (null: the current mode); throws before initPaths.
    static QString getDataDirModePath(const QString& mode = QString());
    /// The module folder, without a closing slash.
    static QString getDatabasePath(const QString& mode = QString());
    /// The configuration folder, with a closing slash.
    static QString getConfigPath(const QString& mode = QString());
    /// Stores the mode in the platform's key-value store under "DATA_DIR_MODE".
    static void setSharedPreference(const QString& mode);
    static QString sysHistoryBibleStr();
    static QString sysHistoryDictStr();
    static QString sysHistorySearchBibleStr();
    static QString sysHistorySearchDictStr();
    static QString sysHistoryLastDictStr();
    /// A bare file name joined to the save folder (the documents folder); an
    /// absolute name is returned unchanged.
    static QString completeFileNameWithDirectoryName(const QString& name);

    // ---- Registry ----

    /// The registry, scanned on first use (a failure of that scan is shown).
    static MyDbUtil* getInstance();
    /// Rescans the module folder (after downloads).
    static void openDatabases();
    /// Closes every registered module and scans the module folder again.
    void openDatabases2();
    /// Where an installed program keeps its default modules.
    static QString defaultContentFolder();
    /// Copies the default modules from source into a new module folder (the
    /// first start of a user); returns how many were copied.
    static int installDefaultContent(const QString& source, const QString& folder);
    /// Closes every registered module and empties the lists.
    void closeDatabases();
    /// Closes the modules and forgets the registry (at shutdown, between tests).
    static void releaseInstance();

    /// Installs how module files are opened (borrowed; null: none).
    static void setModuleOpener(MyDbModuleOpener* opener);
    /// Opens a module file with the class of the kind its name ends in, as
    /// the scan does (user dictionaries and fonts aside). Null for a name of
    /// no module kind or when no opener is installed; throws when the file
    /// cannot be read. The caller owns and closes it.
    static std::shared_ptr<MyDb> openModuleFile(const QString& path);
    /// Runs when the registry closes its modules: the owners of histories and
    /// of the verse-list and highlight databases save what they hold and drop it.
    static void addCloseDatabasesListener(std::function<void()> listener);

    MyVector<QString> bibleCodeV;
    DbList bibleDbV;
    MyVector<bool> bibleVisibleV;
    MyVector<QString> dictCodeV;
    DbList dictDbV;
    MyVector<bool> dictVisibleV;
    MyVector<QString> refCodeV;
    DbList refDbV;
    MyVector<bool> refVisibleV;
    MyVector<QString> transCodeV;
    DbList transDbV;
    MyVector<QString> audioCodeV;
    DbList audioDbV;
    MyVector<QString> mapCodeV;
    DbList mapDbV;

    // ---- Lookups by exact code (null for a null code or when none has it) ----

    static std::shared_ptr<MyDb> getBibleDb(const QString& code);
    /// Dictionaries first, then word-translation modules.
    static std::shared_ptr<MyDb> getDictDb(const QString& code);
    static std::shared_ptr<MyDb> getRefDb(const QString& code);
    static std::shared_ptr<MyDb> getAudioDb(const QString& code);
    static std::shared_ptr<MyDb> getTransDb(const QString& code);
    static std::shared_ptr<MyDb> getMapDb(const QString& code);
    /// Bibles, dictionaries, cross references, audio, translations, maps, in that order.
    static std::shared_ptr<MyDb> getDb(const QString& code);
    static bool isRefDbVisible(const QString& code);
    /// Bibles, dictionaries, cross references, [audio], [translations], maps.
    static DbList getDbs(bool withAudio = false, bool withTrans = false);
    /// The Bible, dictionary or cross-reference module opened from that path, or null.
    static std::shared_ptr<MyDb> getDbFromFileName(const QString& path);
    /// The user-interface language's modules first, then the system language's,
    /// English, Ancient Greek, Hebrew, and all others, each group in input order.
    static DbList sortDbsByLanguage(const DbList& dbs);
    /// The modules of the language first, then the others; empty entries dropped.
    static DbList firstByLanguage(const DbList& dbs, const QString& language);

private:
    MyDbUtil() = default;
    void scanEntry(const QString& folder, const QString& entry, const QStringList& fontFamilies);
    void addNoteAndCommentary();
    void orderAndReadVisibility();
};
