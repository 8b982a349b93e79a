/*
 * Finds the program's data folder, opens the module files in it and keeps them in one registry
 * that the rest of the program queries by code, path or language. The folder paths must be
 * recorded by initPaths before anything asks for a path; until then such requests throw. The first
 * getInstance call creates the registry and scans the folder: each file is matched by its ending
 * to a kind, opened, checked against the program version and added to that kind's list. The user's
 * notes and commentary join the dictionaries, then the lists are sorted and the visibility flags
 * read. For each kind, modules and codes are parallel lists, so both must change together and in
 * the same order. Opening again first closes everything and tells the registered listeners.
 */
#include "prgutil/MyDbUtil.h"

#include "db/MyDb.h"
#include "db/MyDbServicesInterface.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "entry/Native.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbModuleOpener.h"
#include "prgutil/MyDbUtilOrderComparator.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/MyVersionUtil.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

namespace {

// Compared with the minimum version each module asks for; scanEntry leaves out a module that needs
// a newer program.
const QString kProgramVersion = QStringLiteral(LUMENVERSE_VERSION);

// All four stay empty until initPaths fills them, and requireRecorded turns an empty one into an
// exception. initPaths sets the last three to the same folder.
struct Paths {
    QString documents;
    QString userHome;
    QString runDirRoot;
    QString storageRoot;
};
Paths g_paths;

MyDbUtil* g_instance = nullptr;
MyDbModuleOpener* g_opener = nullptr;
// A function-local static is built on first use, so a listener can be registered before the
// registry exists. Listeners belong to no registry object: they survive releaseInstance and run at
// every closing.
std::vector<std::function<void()>>& closeListeners()
{
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

// Stops a path such as "/databases" from being built on an empty root, which would point at the
// top of the file system.
QString requireRecorded(const QString& value, const char* what)
{
    if (value.isEmpty())
        throw MyException(QStringLiteral("The data directory is not known yet (%1).").arg(QLatin1String(what)));
    return value;
}

// False for a missing folder as well as an empty one. Hidden and system entries count, so a folder
// holding only a hidden file is not empty.
bool hasEntries(const QString& folder)
{
    QDir dir(folder);
    return dir.exists() && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// Returns the first match in list order. The null check matters because a null QString equals an
// empty one, so a null code would otherwise match a module whose code is empty.
std::shared_ptr<MyDb> findByCode(const MyDbUtil::DbList& list, const QString& code)
{
    if (code.isNull())
        return nullptr;
    for (const auto& db : list.list)
        if (db && db->getModuleCode() == code)
            return db;
    return nullptr;
}

/// The module kind a lower-case file name ends in.
std::optional<MyDbModuleOpener::Kind> moduleKindOf(const QString& lower)
{
    using Kind = MyDbModuleOpener::Kind;
    // Dictionaries, commentaries and e-books share one kind and so end up in one list. ".sqlite"
    // is absent on purpose: scanEntry treats it as a user dictionary, which the module opener does
    // not handle.
    static const std::pair<const char*, Kind> endings[] = {
        {".bbl", Kind::Bible}, {".dic", Kind::Dict},  {".cmt", Kind::Dict},   {".ebook", Kind::Dict},
        {".transl", Kind::Trans}, {".ref", Kind::Ref}, {".audio", Kind::Audio}, {".map", Kind::Map},
    };
    for (const auto& [ending, kind] : endings)
        if (lower.endsWith(QLatin1String(ending)))
            return kind;
    return std::nullopt;
}

// Logs a failed close instead of passing it on, so that one module cannot keep the loop in
// closeDatabases from reaching the others, nor throw out of the catch block in scanEntry.
void closeQuietly(const std::shared_ptr<MyDb>& db)
{
    try {
        db->close();
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
}

} // namespace

// ------------------------------------------------------------ data directory

QCoro::Task<> MyDbUtil::initPathsAsync()
{
    // Nothing is awaited here; all the work is done in this plain call.
    initPaths();
    co_return;
}

void MyDbUtil::initPaths()
{
    // Clearing first makes getUserHomePath compute its folder anew instead of returning the
    // earlier one. If the platform names no documents folder, the paths stay empty and later
    // requests throw.
    g_paths = Paths();
    native::StandardFolders* folders = Native::standardFolders();
    const QString documents = folders ? folders->documentsFolder() : QString();
    if (documents.isEmpty())
        throw MyException(QStringLiteral("The platform names no documents folder."));
    // Must be set before the next line, because getUserHomePath builds on it: documents "/docs"
    // gives "/docs/Lumenverse".
    g_paths.documents = documents;
    g_paths.userHome = getUserHomePath();
    g_paths.runDirRoot = g_paths.userHome;
    g_paths.storageRoot = g_paths.userHome;
    // The user's notes, lists and settings live in it: no other user may look
    // in, also into a folder an older program made open to everyone. Where it
    // cannot be made, the first database that opens in it says why.
    MyUtilFile::makePrivateFolder(g_paths.userHome);
}

QString MyDbUtil::getSdcardPath() { return requireRecorded(g_paths.documents, "documents folder"); }

QString MyDbUtil::getUserHomePath()
{
    if (g_paths.userHome.isEmpty())
        g_paths.userHome = getSdcardPath() + QStringLiteral("/Lumenverse");
    return g_paths.userHome;
}

QString MyDbUtil::getDataDirMode()
{
    QString mode = QStringLiteral("SDRUNDIR");
    // With both roots one folder the answer cannot be "RUNDIR", and listing
    // the folder twice on every user-database access slows each chapter.
    const bool oneRoot = !g_paths.runDirRoot.isEmpty() && g_paths.runDirRoot == g_paths.storageRoot;
    // "RUNDIR" wins only when the storage root's databases folder is empty or missing and the run
    // directory's has entries; in every other case the mode is "SDRUNDIR". The modes are passed
    // explicitly, since a null one would make getDataDirModePath call this method again without
    // end.
    if (!oneRoot && !hasEntries(getDatabasePath(QStringLiteral("SDRUNDIR"))) &&
        hasEntries(getDatabasePath(QStringLiteral("RUNDIR"))))
        mode = QStringLiteral("RUNDIR");
    setSharedPreference(mode);
    return mode;
}

// A null mode means the one getDataDirMode finds now. A mode other than "USERHOME" and "RUNDIR",
// including an empty one, leads to the storage root.
QString MyDbUtil::getDataDirModePath(const QString& mode)
{
    const QString m = mode.isNull() ? getDataDirMode() : mode;
    if (m == QLatin1String("USERHOME"))
        return requireRecorded(g_paths.userHome, "user home");
    if (m == QLatin1String("RUNDIR"))
        return requireRecorded(g_paths.runDirRoot, "run directory");
    return requireRecorded(g_paths.storageRoot, "storage directory");
}

QString MyDbUtil::getDatabasePath(const QString& mode) { return getDataDirModePath(mode) + QStringLiteral("/databases"); }

// Unlike getDatabasePath, the result ends in a slash, and callers append a bare file name to it
// directly.
QString MyDbUtil::getConfigPath(const QString& mode)
{
    return getDataDirModePath(mode) + QStringLiteral("/.Lumenverse/CONFIG/");
}

// Where the platform offers no key-value store, the mode is simply not saved.
void MyDbUtil::setSharedPreference(const QString& mode)
{
    if (native::KeyValueStore* store = Native::keyValueStore())
        store->setString(QStringLiteral("DATA_DIR_MODE"), mode);
}

QString MyDbUtil::sysHistoryBibleStr() { return getConfigPath() + QStringLiteral("sysHistoryBible"); }
QString MyDbUtil::sysHistoryDictStr() { return getConfigPath() + QStringLiteral("sysHistoryDict"); }
QString MyDbUtil::sysHistorySearchBibleStr() { return getConfigPath() + QStringLiteral("sysHistorySearchBible"); }
QString MyDbUtil::sysHistorySearchDictStr() { return getConfigPath() + QStringLiteral("sysHistorySearchDict"); }
QString MyDbUtil::sysHistoryLastDictStr() { return getConfigPath() + QStringLiteral("sysHistoryLastDict"); }

QString MyDbUtil::completeFileNameWithDirectoryName(const QString& name)
{
    QString directory = AppUtil::getSysDataDb()->getProperty(QStringLiteral("SAVEDIR"));
    if (directory.isNull())
        directory = getSdcardPath();
    // A name with a leading slash or backslash, or with a colon anywhere as in "C:\a.txt", counts
    // as complete and is returned unchanged. Otherwise "a.txt" becomes "/docs/a.txt", whether the
    // directory is "/docs" or "/docs/".
    if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return name;
    if (directory.endsWith(QLatin1Char('\\')) || directory.endsWith(QLatin1Char('/')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

// ------------------------------------------------------------------ registry

MyDbUtil* MyDbUtil::getInstance()
{
    if (!g_instance) {
        // The pointer is set before the scan, so code that asks for the registry while modules are
        // being opened gets this object instead of starting another scan. A failed scan is shown
        // as a message and the object stays; later calls do not retry it, but openDatabases does.
        g_instance = new MyDbUtil();
        try {
            g_instance->openDatabases2();
        } catch (const std::exception& e) {
            MyUtil::msgError(e);
        }
    }
    return g_instance;
}

// Rebuilds the registry. Errors of this scan reach the caller, unlike those of the scan inside
// getInstance.
void MyDbUtil::openDatabases() { getInstance()->openDatabases2(); }

void MyDbUtil::releaseInstance()
{
    if (!g_instance)
        return;
    // Closing comes before the delete, while g_instance is still set, so a listener that asks for
    // the registry gets this one. The next getInstance call creates and scans a new one.
    g_instance->closeDatabases();
    delete g_instance;
    g_instance = nullptr;
}

// The pointer is kept but never deleted here, so the opener must outlive its use. Install it
// before the first getInstance call, or that scan skips the module files.
void MyDbUtil::setModuleOpener(MyDbModuleOpener* opener) { g_opener = opener; }

// Opens a file without adding it to the registry, so closeDatabases will not close it. The answer
// is null for an unknown ending, which includes ".sqlite", or when no opener is installed; errors
// from the opener reach the caller.
std::shared_ptr<MyDb> MyDbUtil::openModuleFile(const QString& path)
{
    const std::optional<MyDbModuleOpener::Kind> kind = moduleKindOf(QFileInfo(path).fileName().toLower());
    if (!kind || !g_opener)
        return nullptr;
    return g_opener->open(*kind, path);
}

void MyDbUtil::addCloseDatabasesListener(std::function<void()> listener)
{
    closeListeners().push_back(std::move(listener));
}

void MyDbUtil::closeDatabases()
{
    // Each module is closed explicitly because others may still hold a shared pointer to it;
    // emptying the lists alone would then leave it open. The note and commentary databases are in
    // the dictionary list and are closed here too.
    for (DbList* list : {&bibleDbV, &dictDbV, &refDbV, &audioDbV, &transDbV, &mapDbV})
        for (const auto& db : list->list)
            if (db)
                closeQuietly(db);
    for (MyVector<QString>* codes : {&bibleCodeV, &dictCodeV, &refCodeV, &transCodeV, &audioCodeV, &mapCodeV})
        *codes = MyVector<QString>();
    for (DbList* list : {&bibleDbV, &dictDbV, &refDbV, &audioDbV, &transDbV, &mapDbV})
        *list = DbList();
    // The verse-list and highlight databases and the histories belong to
    // others; each saves what it holds before letting go.
    for (const auto& listener : closeListeners()) {
        try {
            listener();
        } catch (const std::exception& e) {
            MyUtil::errorLog(e);
        }
    }
}

void MyDbUtil::openDatabases2()
{
    // Without this, a repeated opening would add every module a second time.
    closeDatabases();
    const QString folder = getDatabasePath();
    // Default modules are copied only when the folder does not exist at all. A folder the user has
    // emptied stays empty.
    if (!QFileInfo::exists(folder))
        installDefaultContent(defaultContentFolder(), folder);
    // Still needed after the installation, which creates no folder when there is nothing to copy.
    // It also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw MyException(QStringLiteral("The module folder cannot be created: ") + folder);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    const QStringList fontFamilies = MyDbServicesInterface::instance().availableFontFamilyNames();
    for (const QString& entry : entries)
        scanEntry(folder, entry, fontFamilies);
    // Comes after the scan and before the sorting, so that both databases take their sorted place
    // and get a visibility flag like any dictionary.
    addNoteAndCommentary();
    orderAndReadVisibility();
}

QString MyDbUtil::defaultContentFolder()
{
    // An installed program keeps the default modules in share/lumenverse/content
    // beside its bin/ folder; the build tree has none there.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumenverse/content"));
}

// Copies the files directly inside source, not its subfolders, and returns how many arrived. A
// file that fails is logged and the rest go on; with nothing to copy the folder is not created.
int MyDbUtil::installDefaultContent(const QString& source, const QString& folder)
{
    const QDir from(source);
    if (source.isEmpty() || !from.exists())
        return 0;
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    if (files.isEmpty() || !QDir().mkpath(folder))
        return 0;
    int copied = 0;
    for (const QFileInfo& file : files) {
        // A half-copied module must never be taken for a whole one.
        const QString target = folder + QLatin1Char('/') + file.fileName();
        // The copy gets its real name only once complete. Should the program stop midway,
        // "a.bbl.part" remains, which scanEntry ignores because of its ending. A leftover is
        // removed first because QFile::copy does not overwrite; neither does QFile::rename, so an
        // existing target is kept and counts as a failure.
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        if (QFile::copy(file.filePath(), part) && QFile::rename(part, target)) {
            ++copied;
            continue;
        }
        QFile::remove(part);
        MyUtil::errorLog2(QStringLiteral("Default module not installed"),
                          QStringLiteral("%1 cannot be copied into %2").arg(file.filePath(), folder), nullptr);
    }
    return copied;
}

void MyDbUtil::scanEntry(const QString& folder, const QString& entry, const QStringList& fontFamilies)
{
    using Kind = MyDbModuleOpener::Kind;
    const QString path = folder + QLatin1Char('/') + entry;
    const QString lower = entry.toLower();

    // How one kind is handled: which minimum version is asked for, which pair of lists it joins,
    // and whether its codes must differ within that pair.
    struct Rule {
        std::optional<Kind> kind; // none: a user dictionary
        bool androidVersion;
        MyVector<QString>* codes;
        DbList* dbs;
        bool uniqueCode;
    };
    // User dictionaries share their lists with the dictionary modules, so a code used by both is
    // noticed as a duplicate.
    const Rule rules[] = {
        {Kind::Bible, true, &bibleCodeV, &bibleDbV, true},
        {Kind::Dict, true, &dictCodeV, &dictDbV, true},
        {Kind::Trans, true, &transCodeV, &transDbV, true},
        {std::nullopt, true, &dictCodeV, &dictDbV, true},
        {Kind::Ref, true, &refCodeV, &refDbV, false},
        {Kind::Audio, false, &audioCodeV, &audioDbV, false},
        {Kind::Map, false, &mapCodeV, &mapDbV, false},
    };

    std::shared_ptr<MyDb> db;
    try {
        // A font is registered with the application and never becomes a module. Its failures are
        // reported by the catch block below, like those of a damaged module.
        if (lower.endsWith(QLatin1String(".ttf"))) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw MyException(file.errorString());
            if (QFontDatabase::addApplicationFontFromData(file.readAll()) < 0)
                throw MyException(QStringLiteral("The font cannot be registered."));
            return;
        }
        const std::optional<Kind> kind = moduleKindOf(lower);
        if (!kind && !lower.endsWith(QLatin1String(".sqlite")))
            return;
        const Rule* rule = nullptr;
        // Two empty optionals compare equal, which is how a ".sqlite" file finds the user
        // dictionary row.
        for (const Rule& r : rules)
            if (r.kind == kind)
                rule = &r;
        if (!rule)
            return;

        if (rule->kind) {
            if (!g_opener)
                return;
            db = g_opener->open(*rule->kind, path);
        } else {
            // A user dictionary is a foreign file: its schema runs nothing of its own.
            db = std::make_shared<MyDictDbSQL>(path, false, true);
        }
        if (!db)
            return;

        const QString minimum =
            rule->androidVersion ? db->getModuleMinimumAndroidProgramVersion() : db->getModuleMinimumProgramVersion();
        // A module that needs a newer program is closed and left out without a message.
        if (MyVersionUtil::compare(kProgramVersion, minimum) < 0) {
            closeQuietly(db);
            return;
        }
        if (rule->kind == Kind::Map && !g_opener->isMapCurrent(*db)) {
            closeQuietly(db);
            return;
        }
        const QString code = db->getModuleCode();
        // The file name makes a repeated code distinct: if "ABC" is taken, the module in
        // "abc2.bbl" becomes "ABC#abc2.bbl". Kinds without this rule may hold equal codes, and a
        // lookup then returns the first.
        if (rule->uniqueCode && rule->codes->contains(code))
            db->setDbModuleCode(code + QLatin1Char('#') + entry);
        // The code is read again because it may just have been changed. Both adds belong together,
        // as the lists are matched by index.
        rule->codes->add(db->getModuleCode());
        rule->dbs->add(db);
        auto added = db;
        // The catch block closes whatever db still holds. With db empty, an error in the font step
        // below is reported but leaves the registered module open.
        db.reset(); // registered: the registry owns it now

        if (rule->kind == Kind::Bible) {
            const QString fontName = added->getDefaultFontName();
            if (!fontName.isEmpty()) {
                const QString setting = added->getModuleCode() + g_opener->getBibleFontProperty(*added) +
                                        QStringLiteral("_FONT_NAME");
                auto sys = AppUtil::getSysDataDb();
                // Only a missing setting is filled, so a font already chosen is kept. The
                // comparison ignores case, but the installed family's own spelling is stored; when
                // no family matches, nothing is stored.
                if (sys->getDbParameter(setting).isNull()) {
                    for (const QString& family : fontFamilies) {
                        if (family.compare(fontName, Qt::CaseInsensitive) == 0) {
                            sys->setDbParameter(setting, family);
                            break;
                        }
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        if (db)
            closeQuietly(db);
        MyUtil::errorLog(e);
        MyUtil::msgError(MyUtil::fordit2(QStringLiteral("This database file may be damaged:")) + QLatin1Char(' ') + path +
                             QStringLiteral("\n(") + MyUtil::getExceptionMessage(e) + QLatin1Char(')'),
                         nullptr);
    }
}

void MyDbUtil::addNoteAndCommentary()
{
    // A user database that fails is left out like a damaged module; the scan goes on.
    const std::pair<const char*, std::function<std::shared_ptr<MyDictDbSQL>()>> standard[] = {
        {"MyNote.db", [] { return AppUtil::getNoteDb(); }},
        {"MyCommentary.db", [] { return AppUtil::getCommentaryDb(); }},
    };
    for (const auto& [file, open] : standard) {
        try {
            // The code is read before either list grows, so an exception from it leaves both lists
            // the same length.
            auto db = open();
            dictCodeV.add(db->getModuleCode());
            dictDbV.add(db);
        } catch (const std::exception& e) {
            MyUtil::errorLog(e);
            QString path = QString::fromLatin1(file);
            try {
                path = getConfigPath() + path;
            } catch (...) {
                // Without the folder the message names the bare file.
            }
            MyUtil::msgError(MyUtil::fordit2(QStringLiteral("This database file may be damaged:")) + QLatin1Char(' ') +
                                 path + QStringLiteral("\n(") + MyUtil::getExceptionMessage(e) + QLatin1Char(')'),
                             nullptr);
        }
    }
}

// Sorting must come before the flags are read, because a flag belongs to a module only by its
// index.
void MyDbUtil::orderAndReadVisibility()
{
    const MyDbUtilOrderComparator comparator;
    const auto byCode = [&comparator](const std::shared_ptr<MyDb>& a, const std::shared_ptr<MyDb>& b) {
        return comparator.compare(a, b) < 0;
    };
    // Audio modules are not listed here and keep the order in which the scan found them.
    const std::pair<DbList*, MyVector<QString>*> sorted[] = {
        {&bibleDbV, &bibleCodeV}, {&dictDbV, &dictCodeV}, {&refDbV, &refCodeV}, {&transDbV, &transCodeV}, {&mapDbV, &mapCodeV}};
    for (const auto& [dbs, codes] : sorted) {
        // Modules the comparator ranks as equal keep their earlier order. The codes are then
        // rebuilt from the sorted modules, with a null code for a null entry so that the indexes
        // still match.
        std::stable_sort(dbs->list.begin(), dbs->list.end(), byCode);
        MyVector<QString> rewritten;
        for (const auto& db : dbs->list)
            rewritten.add(db ? db->getModuleCode() : QString());
        *codes = rewritten;
    }

    auto sys = AppUtil::getSysDataDb();
    const std::tuple<MyVector<QString>*, MyVector<bool>*, const char*> visibility[] = {
        {&bibleCodeV, &bibleVisibleV, "BIBLE_VISIBLE_"},
        {&dictCodeV, &dictVisibleV, "DICT_VISIBLE_"},
        {&refCodeV, &refVisibleV, "REF_VISIBLE_"}};
    for (const auto& [codes, visible, prefix] : visibility) {
        MyVector<bool> flags;
        for (const QString& code : codes->list) {
            const QString value = sys->getDbParameter(QLatin1String(prefix) + code);
            // A module with no stored setting is visible. Once there is one, only the exact text
            // "YES" shows it; "NO" or "yes" hides it.
            flags.add(value.isNull() || value == QLatin1String("YES"));
        }
        *visible = flags;
    }
}

// ------------------------------------------------------------------- lookups

std::shared_ptr<MyDb> MyDbUtil::getBibleDb(const QString& code) { return findByCode(getInstance()->bibleDbV, code); }

std::shared_ptr<MyDb> MyDbUtil::getDictDb(const QString& code)
{
    if (code.isNull())
        return nullptr;
    if (auto db = findByCode(getInstance()->dictDbV, code))
        return db;
    // Translation modules are searched as well, so a caller may receive one of them for a code no
    // dictionary has.
    return getTransDb(code);
}

std::shared_ptr<MyDb> MyDbUtil::getRefDb(const QString& code) { return findByCode(getInstance()->refDbV, code); }
std::shared_ptr<MyDb> MyDbUtil::getAudioDb(const QString& code) { return findByCode(getInstance()->audioDbV, code); }
std::shared_ptr<MyDb> MyDbUtil::getTransDb(const QString& code) { return findByCode(getInstance()->transDbV, code); }
std::shared_ptr<MyDb> MyDbUtil::getMapDb(const QString& code) { return findByCode(getInstance()->mapDbV, code); }

std::shared_ptr<MyDb> MyDbUtil::getDb(const QString& code)
{
    if (code.isNull())
        return nullptr;
    // The first match wins. Since getDictDb also searches the translation modules, a code shared
    // by a translation and a reference module gives the translation, although getRefDb stands
    // earlier in this list.
    for (auto lookup : {&getBibleDb, &getDictDb, &getRefDb, &getAudioDb, &getTransDb, &getMapDb})
        if (auto db = lookup(code))
            return db;
    return nullptr;
}

bool MyDbUtil::isRefDbVisible(const QString& code)
{
    MyDbUtil* registry = getInstance();
    if (code.isNull())
        return false;
    for (int i = 0; i < registry->refDbV.size(); ++i) {
        const auto& db = registry->refDbV.list.at(i);
        // The first module with this code decides. An index beyond the flags counts as not
        // visible.
        if (db && db->getModuleCode() == code)
            return i < registry->refVisibleV.size() && registry->refVisibleV.list.at(i);
    }
    return false;
}

// Builds a new list, so the caller may reorder it without disturbing the registry; the modules
// themselves are shared. Bibles, dictionaries and references come first, then audio and
// translations if wanted, and maps last.
MyDbUtil::DbList MyDbUtil::getDbs(bool withAudio, bool withTrans)
{
    MyDbUtil* registry = getInstance();
    DbList result;
    std::vector<const DbList*> lists{&registry->bibleDbV, &registry->dictDbV, &registry->refDbV};
    if (withAudio)
        lists.push_back(&registry->audioDbV);
    if (withTrans)
        lists.push_back(&registry->transDbV);
    lists.push_back(&registry->mapDbV);
    for (const DbList* list : lists)
        for (const auto& db : list->list)
            if (db)
                result.add(db);
    return result;
}

// Searches Bibles, dictionaries and references only. The path must match the module's file name
// exactly, including case and separators.
std::shared_ptr<MyDb> MyDbUtil::getDbFromFileName(const QString& path)
{
    MyDbUtil* registry = getInstance();
    for (const DbList* list : {&registry->bibleDbV, &registry->dictDbV, &registry->refDbV})
        for (const auto& db : list->list)
            if (db && db->getFileName() == path)
                return db;
    return nullptr;
}

// Moves the modules of one language to the front and keeps the order within both groups, which
// sortDbsByLanguage relies on. Null entries are dropped.
MyDbUtil::DbList MyDbUtil::firstByLanguage(const DbList& dbs, const QString& language)
{
    DbList first;
    DbList others;
    for (const auto& db : dbs.list) {
        if (!db)
            continue;
        (db->getLanguage() == language ? first : others).add(db);
    }
    first.addAll(others);
    return first;
}

MyDbUtil::DbList MyDbUtil::sortDbsByLanguage(const DbList& dbs)
{
    DbList result = dbs;
    // Each pass puts its language ahead of all earlier ones, so the last in the list ranks
    // highest: current language, locale language, English, Greek, Hebrew, then the rest. With
    // current "de" and locale "en", modules in de, he, en become he, de, en after the first pass,
    // en, he, de after the English one, and de, en, he at the end.
    for (const QString& language : {QStringLiteral("he"), QStringLiteral("grc"), QStringLiteral("en"), MyLanguageUtil::getLocaleLanguage(),
                                    MyLanguageUtil::getCurLanguageCode()})
        result = firstByLanguage(result, language);
    return result;
}
