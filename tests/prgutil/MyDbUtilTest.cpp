/*
 * Checks the registry of module files, the language order of databases and the folder paths. Tests
 * write small text files into the module folder; the first use of the registry scans it, hands
 * files with known module endings to a fake opener, and sorts the results into code and database
 * lists by kind. User dictionaries in .sqlite files and the note and commentary databases join the
 * dictionaries. Opener, error presenter and language settings are shared by the process, so they
 * are set before the scan and reset afterwards. Files and settings must likewise be in place
 * before the scan.
 */
#include "db/MyDb.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbModuleOpener.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

/// A module read from a small text file of "NAME=value" lines; a file holding
/// DAMAGED cannot be read.
class FakeModuleDb : public MyDb {
public:
    FakeModuleDb(const QString& path, QHash<QString, QString> params) : m_params(std::move(params))
    {
        setFileName(path);
        // Reads the member, since the parameter has already been moved from and may be empty here.
        m_code = m_params.value(QStringLiteral("CODE"));
    }
    // An absent name gives a null string, which is how a missing entry is told from one with a
    // value.
    QString getDbParameter(const QString& name) override { return m_params.value(name); }
    std::shared_ptr<MyDbItem> getDbItem(int) override { return nullptr; }
    int getItemMaxId() override { return 0; }
    int getItemRowCount() override { return 0; }
    int convertItemIdToIndex(int) override { return -1; }
    int convertItemIndexToId(int) override { return -1; }
    // Just records the call, so that a test can see whether the registry closed the module.
    void close() override { closed = true; }
    void setDbModuleCode(const QString& code) override { m_code = code; }
    QString getDbModuleCode() override { return m_code; }

    bool closed = false;

private:
    QHash<QString, QString> m_params;
    QString m_code;
};

class FakeOpener : public MyDbModuleOpener {
public:
    // Both failures are thrown as MyException, whose text the registry puts into its damage
    // report. The file is read whole and closed on return, so the fake module holds no open file.
    std::shared_ptr<MyDb> open(Kind kind, const QString& path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw MyException(QStringLiteral("EOF"));
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(QLatin1String("DAMAGED")))
            throw MyException(QStringLiteral("Unsupported file format."));
        QHash<QString, QString> params;
        // The line is cut at its first equals sign, and any later one stays in the value: CODE=ABC
        // gives the name CODE and the value ABC.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            params.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        // Reached after a successful read, so files that could not be read leave no entry here.
        kinds.insert(path, kind);
        auto db = std::make_shared<FakeModuleDb>(path, params);
        opened.push_back(db);
        return db;
    }
    // The registry puts this between the module code and _FONT_NAME, so code ABC gives the
    // property ABCBIBLE_FONT_NAME.
    QString getBibleFontProperty(MyDb&) override { return QStringLiteral("BIBLE"); }
    // The presence of RELIEF counts, not its value.
    bool isMapCurrent(MyDb& map) override { return !map.getDbParameter(QStringLiteral("RELIEF")).isNull(); }

    QHash<QString, Kind> kinds;
    // Shares ownership with the registry, so the closed flag can still be read after the registry
    // has dropped a module, and a new module cannot take the address of an old one.
    std::vector<std::shared_ptr<FakeModuleDb>> opened;
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes into the fake documents folder, so a test finds its own entries there.
        MyUtil::setErrorLogName(services.documents.path() + QStringLiteral("/errorlog.txt"));
        // Collects messages for the test. The function captures the fixture and must be taken out
        // again before the fixture is gone.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        MyLanguageUtil::clearCurLanguageCode();
        MyDbUtil::initPaths();
        // Has to happen before the first scan, which would otherwise leave the module files out.
        MyDbUtil::setModuleOpener(&opener);
        folder = MyDbUtil::getDatabasePath();
    }
    void TearDown() override
    {
        // Registry and databases go first, while opener and presenter still exist. The pointers
        // into the fixture are cleared after that, or a later test would call into a destroyed
        // object.
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
        MyUtil::setErrorPresenter(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
    }
    // Writes one module file, creating the folder if needed. The file is closed on return, so its
    // content is on disk before the scan. A failed assertion leaves this helper but does not end
    // the calling test.
    void module(const QString& name, const QString& content)
    {
        QDir().mkpath(folder);
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    QStringList codes(const MyVector<QString>& v) const { return v.list; }
    /// The entry names in the order the registry sees them.
    QStringList listing() const
    {
        // The order depends on the file system, and hidden and system entries are included. Tests
        // whose result depends on which file comes first derive their expectation from this list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Unsorted);
    }

    FakeNativeServices services;
    FakeOpener opener;
    QString folder;
    QStringList errors;
};

} // namespace

TEST_F(RegistryTest, EmptyFolderHoldsOnlyNotesAndCommentary)
{
    MyDbUtil* registry = MyDbUtil::getInstance();
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(registry->bibleCodeV.empty());
    EXPECT_TRUE(registry->refDbV.empty());
    // Both come from the config folder and need no module file; the dictionary codes are sorted.
    EXPECT_EQ(codes(registry->dictCodeV), (QStringList{"MyCommentary", "MyNote"}));
    EXPECT_EQ(registry->dictVisibleV.list, (QList<bool>{true, true}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RegistryTest, KindsByEndingAndRepeatedCodes)
{
    module(QStringLiteral("abc1.bbl"), QStringLiteral("CODE=ABC"));
    // The ending is recognised whatever its case.
    module(QStringLiteral("abc2.BBL"), QStringLiteral("CODE=ABC"));
    module(QStringLiteral("r1.ref"), QStringLiteral("CODE=R"));
    module(QStringLiteral("r2.ref"), QStringLiteral("CODE=R"));
    module(QStringLiteral("t.transl"), QStringLiteral("CODE=T"));
    module(QStringLiteral("notes.txt"), QStringLiteral("CODE=X"));
    MyDbUtil* registry = MyDbUtil::getInstance();

    ASSERT_EQ(registry->bibleCodeV.size(), 2);
    const QStringList order = listing();
    // The module met first keeps the plain code, and the later one gets "#" and its file name. If
    // abc1.bbl is listed first, the codes are ABC and ABC#abc2.BBL.
    const QString second =
        order.indexOf(QStringLiteral("abc1.bbl")) < order.indexOf(QStringLiteral("abc2.BBL")) ? QStringLiteral("abc2.BBL")
                                                                                              : QStringLiteral("abc1.bbl");
    EXPECT_EQ(codes(registry->bibleCodeV), (QStringList{"ABC", "ABC#" + second}));
    // Cross references keep a repeated code unchanged, so the two can be told apart by file name
    // but not by code.
    EXPECT_EQ(codes(registry->refCodeV), (QStringList{"R", "R"}));
    EXPECT_EQ(codes(registry->transCodeV), QStringList{"T"});
    // Six files were written; notes.txt has no module ending and is never passed to the opener.
    EXPECT_EQ(opener.kinds.size(), 5);
    EXPECT_EQ(opener.kinds.value(folder + QStringLiteral("/t.transl")), MyDbModuleOpener::Kind::Trans);

    EXPECT_EQ(MyDbUtil::getBibleDb(QStringLiteral("ABC"))->getModuleCode(), QStringLiteral("ABC"));
    // Codes are compared with their case.
    EXPECT_EQ(MyDbUtil::getBibleDb(QStringLiteral("abc")), nullptr);
    // A translation module is also found among the dictionaries, as the same object.
    EXPECT_EQ(MyDbUtil::getDictDb(QStringLiteral("T")), MyDbUtil::getTransDb(QStringLiteral("T")));
    EXPECT_EQ(MyDbUtil::getDb(QStringLiteral("T")), registry->transDbV.list.at(0));
    EXPECT_EQ(MyDbUtil::getDb(QString()), nullptr);
    EXPECT_EQ(MyDbUtil::getBibleDb(QString()), nullptr);
    EXPECT_EQ(MyDbUtil::getDictDb(QString()), nullptr);
    EXPECT_EQ(MyDbUtil::getDbFromFileName(folder + QStringLiteral("/r2.ref"))->getFileName(),
              folder + QStringLiteral("/r2.ref"));
    EXPECT_EQ(MyDbUtil::getDbFromFileName(folder + QStringLiteral("/t.transl")), nullptr);
    // Two Bibles, two cross references, and the note and commentary databases. The two flags below
    // bring in the one translation module as well.
    EXPECT_EQ(MyDbUtil::getDbs().size(), 2 + 2 + 2);
    EXPECT_EQ(MyDbUtil::getDbs(true, true).size(), 2 + 2 + 2 + 1);
}

TEST_F(RegistryTest, VersionsAreComparedAsNumbers)
{
    // Compared as text, 10.2 would come before the accepted 9.5.0 and slip through; as a number it
    // is later and must be refused.
    module(QStringLiteral("new.bbl"), QStringLiteral("CODE=NEW\nMIN_ANDROID_PROGRAM_VERSION=10.2"));
    module(QStringLiteral("later.bbl"), QStringLiteral("CODE=LATER\nMIN_ANDROID_PROGRAM_VERSION=9.6"));
    module(QStringLiteral("same.bbl"), QStringLiteral("CODE=SAME\nMIN_ANDROID_PROGRAM_VERSION=9.5.0"));
    module(QStringLiteral("plain.bbl"), QStringLiteral("CODE=PLAIN"));
    // For audio modules MIN_PROGRAM_VERSION decides: A is accepted in spite of the 99 in the other
    // property, and B is refused because of 9.5.1.
    module(QStringLiteral("a.audio"), QStringLiteral("CODE=A\nMIN_ANDROID_PROGRAM_VERSION=99\nMIN_PROGRAM_VERSION=1.0"));
    module(QStringLiteral("b.audio"), QStringLiteral("CODE=B\nMIN_PROGRAM_VERSION=9.5.1"));
    MyDbUtil* registry = MyDbUtil::getInstance();
    EXPECT_EQ(codes(registry->bibleCodeV), (QStringList{"PLAIN", "SAME"}));
    EXPECT_EQ(codes(registry->audioCodeV), QStringList{"A"});
    // A module that asks for a later program is left out without a message, unlike a damaged one.
    EXPECT_TRUE(errors.isEmpty());
    // The refused modules were opened to read their version, so they must be closed again.
    for (const auto& db : opener.opened) {
        const QString code = db->getModuleCode();
        if (code == QLatin1String("NEW") || code == QLatin1String("LATER") || code == QLatin1String("B")) {
            EXPECT_TRUE(db->closed);
        }
    }
}

TEST_F(RegistryTest, DamagedFileIsReportedAndTheScanGoesOn)
{
    module(QStringLiteral("bad.dic"), QStringLiteral("DAMAGED"));
    module(QStringLiteral("good.dic"), QStringLiteral("CODE=GOOD"));
    module(QStringLiteral("z.bbl"), QStringLiteral("CODE=Z"));
    MyDbUtil* registry = MyDbUtil::getInstance();
    // Must stop the test on failure, because the first message is read next.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors[0].toStdString(), HasSubstr("This database file may be damaged: " +
                                                   (folder + QStringLiteral("/bad.dic")).toStdString()));
    EXPECT_THAT(errors[0].toStdString(), HasSubstr("(Unsupported file format.)"));
    // Neither the next dictionary nor the Bible is lost through the damaged file.
    EXPECT_EQ(codes(registry->dictCodeV), (QStringList{"GOOD", "MyCommentary", "MyNote"}));
    EXPECT_EQ(codes(registry->bibleCodeV), QStringList{"Z"});
    QFile log(MyUtil::getErrorLogName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_THAT(QString::fromUtf8(log.readAll()).toStdString(), HasSubstr("Unsupported file format."));
}

TEST_F(RegistryTest, FailingNoteDatabaseIsSkipped)
{
    // A folder in its place: it cannot be opened, nor kept aside as a damaged file.
    QDir().mkpath(MyDbUtil::getConfigPath() + QStringLiteral("MyNote.db"));
    module(QStringLiteral("d.dic"), QStringLiteral("CODE=D"));
    MyDbUtil* registry = MyDbUtil::getInstance();
    // The note database drops out alone; the commentary and the module file remain.
    EXPECT_EQ(codes(registry->dictCodeV), (QStringList{"D", "MyCommentary"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors[0].toStdString(), HasSubstr("MyNote.db"));
}

TEST_F(RegistryTest, OrderingAndVisibility)
{
    module(QStringLiteral("1.dic"), QStringLiteral("CODE=b"));
    module(QStringLiteral("2.dic"), QStringLiteral("CODE=A"));
    module(QStringLiteral("3.dic"), QStringLiteral("CODE=a"));
    module(QStringLiteral("x.audio"), QStringLiteral("CODE=Zed"));
    module(QStringLiteral("y.audio"), QStringLiteral("CODE=Ay"));
    // The settings are stored before the registry is first used, so that the scan finds them.
    auto sys = AppUtil::getSysDataDb();
    // The key ends in the module code with its case, so A and a have separate settings.
    sys->setProperty(QStringLiteral("DICT_VISIBLE_A"), QStringLiteral("NO"));
    sys->setProperty(QStringLiteral("DICT_VISIBLE_a"), QStringLiteral("yes"));
    sys->setProperty(QStringLiteral("DICT_VISIBLE_b"), QStringLiteral("YES"));
    MyDbUtil* registry = MyDbUtil::getInstance();
    // Codes are ordered by character value, which puts capitals before small letters: A, then the
    // two My names, then a and b.
    EXPECT_EQ(codes(registry->dictCodeV), (QStringList{"A", "MyCommentary", "MyNote", "a", "b"}));
    // Code, database and visibility lists run in parallel, so sorting must move all three
    // together.
    for (int i = 0; i < registry->dictDbV.size(); ++i)
        EXPECT_EQ(registry->dictDbV.list.at(i)->getModuleCode(), registry->dictCodeV.list.at(i));
    // No setting means visible, and a stored one must read YES in capitals: "yes" hides the module
    // a just as NO hides A.
    EXPECT_EQ(registry->dictVisibleV.list, (QList<bool>{false, true, true, false, true}));
    // Audio modules are not sorted by code but stay in the order of the folder listing.
    QStringList audioInListing;
    for (const QString& entry : listing())
        if (entry.endsWith(QLatin1String(".audio")))
            audioInListing << (entry == QLatin1String("x.audio") ? QStringLiteral("Zed") : QStringLiteral("Ay"));
    EXPECT_EQ(codes(registry->audioCodeV), audioInListing);
}

TEST_F(RegistryTest, CrossReferenceVisibility)
{
    module(QStringLiteral("a.ref"), QStringLiteral("CODE=SHOWN"));
    module(QStringLiteral("b.ref"), QStringLiteral("CODE=HIDDEN"));
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("REF_VISIBLE_HIDDEN"), QStringLiteral("NO"));
    // This first lookup builds the registry by itself. A module without a setting is visible,
    // while an unknown code is not.
    EXPECT_TRUE(MyDbUtil::isRefDbVisible(QStringLiteral("SHOWN")));
    EXPECT_FALSE(MyDbUtil::isRefDbVisible(QStringLiteral("HIDDEN")));
    EXPECT_FALSE(MyDbUtil::isRefDbVisible(QStringLiteral("NONE")));
}

TEST_F(RegistryTest, BibleAdoptsItsDefaultFontOnce)
{
    module(QStringLiteral("a.bbl"), QStringLiteral("CODE=ABC\nDEFAULT_FONT_NAME=serif"));
    module(QStringLiteral("b.bbl"), QStringLiteral("CODE=KEEP\nDEFAULT_FONT_NAME=serif"));
    module(QStringLiteral("c.bbl"), QStringLiteral("CODE=NONE\nDEFAULT_FONT_NAME=Unknown Font"));
    auto sys = AppUtil::getSysDataDb();
    // Stands for a choice the user has already made, which the scan must not overwrite.
    sys->setProperty(QStringLiteral("KEEPBIBLE_FONT_NAME"), QStringLiteral("Sans"));
    MyDbUtil::getInstance();
    // The name is matched without regard to case and stored in the known spelling: serif becomes
    // Serif.
    EXPECT_EQ(sys->getProperty(QStringLiteral("ABCBIBLE_FONT_NAME")), QStringLiteral("Serif"));
    EXPECT_EQ(sys->getProperty(QStringLiteral("KEEPBIBLE_FONT_NAME")), QStringLiteral("Sans"));
    // A font that is not known leaves the property unset instead of storing a name that cannot be
    // used.
    EXPECT_TRUE(sys->getProperty(QStringLiteral("NONEBIBLE_FONT_NAME")).isNull());
}

TEST_F(RegistryTest, ObsoleteMapsAreLeftOut)
{
    module(QStringLiteral("new.map"), QStringLiteral("CODE=M1\nRELIEF=1"));
    module(QStringLiteral("old.map"), QStringLiteral("CODE=M2"));
    // The map without RELIEF opens without trouble but is not current, so it is dropped with no
    // error message.
    EXPECT_EQ(codes(MyDbUtil::getInstance()->mapCodeV), QStringList{"M1"});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(RegistryTest, UserDictionariesShareTheDictionaryCodes)
{
    {
        // The inner block ends this object before the scan opens the same file.
        MyDictDbSQL user(folder + QStringLiteral("/mine.sqlite"), true);
        user.createDb(QStringLiteral("USER"), QStringLiteral("Mine"));
    }
    module(QStringLiteral("user.dic"), QStringLiteral("CODE=USER"));
    MyDbUtil* registry = MyDbUtil::getInstance();
    const QStringList order = listing();
    // Text module and user dictionary share one set of codes, so whichever is listed first gets
    // the plain USER.
    const bool sqliteFirst = order.indexOf(QStringLiteral("mine.sqlite")) < order.indexOf(QStringLiteral("user.dic"));
    EXPECT_EQ(codes(registry->dictCodeV),
              (QStringList{"MyCommentary", "MyNote", "USER",
                           sqliteFirst ? QStringLiteral("USER#user.dic") : QStringLiteral("USER#mine.sqlite")}));
    // The raw pointer stays valid because the registry goes on holding the object. The cast gives
    // null if the text module came back instead.
    auto* user = dynamic_cast<MyDictDbSQL*>(
        MyDbUtil::getDictDb(sqliteFirst ? QStringLiteral("USER") : QStringLiteral("USER#mine.sqlite")).get());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getFilePath(), folder + QStringLiteral("/mine.sqlite"));
    auto* note = dynamic_cast<MyDictDbSQL*>(MyDbUtil::getDictDb(QStringLiteral("MyNote")).get());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getFilePath(), MyDbUtil::getConfigPath() + QStringLiteral("MyNote.db"));
}

TEST_F(RegistryTest, RescanClosesTheOldModulesAndTellsTheListeners)
{
    module(QStringLiteral("a.bbl"), QStringLiteral("CODE=A"));
    int calls = 0;
    static int* counter = nullptr;
    counter = &calls;
    // The listener is added once for the process, even when the tests are repeated. It captures
    // nothing and reaches the current test's counter through the static pointer.
    static bool added = false;
    if (!added) {
        MyDbUtil::addCloseDatabasesListener([] {
            if (counter)
                ++*counter;
        });
        added = true;
    }
    MyDbUtil* registry = MyDbUtil::getInstance();
    const auto before = opener.opened.back();
    auto note = AppUtil::getNoteDb();
    // The first scan may have called the listener too, so the rescan is measured as a difference.
    const int afterFirstScan = calls;
    // Closes modules and held databases, tells the listeners once and fills the same registry
    // object again.
    MyDbUtil::openDatabases();
    EXPECT_TRUE(before->closed);
    EXPECT_TRUE(note->isClosed());
    EXPECT_EQ(calls, afterFirstScan + 1);
    ASSERT_EQ(registry->bibleDbV.size(), 1);
    EXPECT_NE(registry->bibleDbV.list.at(0), before);
    // The registry's rescan leaves a fresh, open note database in place of the closed one.
    EXPECT_NE(AppUtil::getNoteDb(), note);
    EXPECT_FALSE(AppUtil::getNoteDb()->isClosed());
    // The counter is a local variable; the listener stays registered and would write to it after
    // this test has ended.
    counter = nullptr;
}

TEST_F(RegistryTest, WithoutReaderModuleFilesAreLeftOutQuietly)
{
    // Replaces the fixture's opener before the first scan. Having none is a normal state, not an
    // error to show.
    MyDbUtil::setModuleOpener(nullptr);
    module(QStringLiteral("a.bbl"), QStringLiteral("CODE=A"));
    EXPECT_TRUE(MyDbUtil::getInstance()->bibleDbV.empty());
    EXPECT_TRUE(errors.isEmpty());
}

// ------------------------------------------------------------ language order

TEST(MyDbUtilLanguage, UserLanguageFirstThenSystemEnglishGreekHebrew)
{
    // The store answers hu for every key and ignores writes, so no real setting is touched.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("hu"); }, [](const QString&) {}});
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("de_DE"); });
    MyLanguageUtil::clearCurLanguageCode();
    MyDbUtil::DbList dbs;
    // The null entry stands for a module without a LANGUAGE property.
    const char* const languages[] = {"en", "grc", "hu", "de", "he", "fr", nullptr};
    for (const char* language : languages) {
        QHash<QString, QString> params;
        if (language)
            params.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
        params.insert(QStringLiteral("CODE"), language ? QString::fromLatin1(language) : QStringLiteral("none"));
        dbs.add(std::make_shared<FakeModuleDb>(QString(), params));
    }
    // A null database in the list must be skipped, not followed.
    dbs.add(nullptr);
    QStringList order;
    for (const auto& db : MyDbUtil::sortDbsByLanguage(dbs).list)
        order << db->getModuleCode();
    // User language hu, system language de from de_DE, then English, Greek and Hebrew. A module
    // without a language ranks with English and stays behind en as in the input; fr belongs to no
    // group and comes last.
    EXPECT_EQ(order, (QStringList{"hu", "de", "en", "none", "grc", "he", "fr"}));
    // There is no fixture here, so the test must reset the shared language settings itself.
    MyLanguageUtil::setSettingStore({});
    MyLanguageUtil::setLocaleNameSource(nullptr);
    MyLanguageUtil::clearCurLanguageCode();
}

// --------------------------------------------------------------------- paths

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { MyDbUtil::initPaths(); }
    // Needed for the test that stores SAVEDIR, which opens the system database.
    void TearDown() override { AppUtil::releaseDatabases(); }
    FakeNativeServices services;
};

TEST_F(PathsTest, FoldersOfTheDataDirectory)
{
    const QString home = services.documents.path() + QStringLiteral("/Lumenverse");
    EXPECT_EQ(MyDbUtil::getSdcardPath(), services.documents.path());
    EXPECT_EQ(MyDbUtil::getUserHomePath(), home);
    EXPECT_EQ(MyDbUtil::getDatabasePath(), home + QStringLiteral("/databases"));
    // The config path ends in a slash, so file names are appended to it directly; the database
    // path does not.
    EXPECT_EQ(MyDbUtil::getConfigPath(), home + QStringLiteral("/.Lumenverse/CONFIG/"));
    EXPECT_EQ(MyDbUtil::getDataDirModePath(QStringLiteral("USERHOME")), home);
    EXPECT_EQ(MyDbUtil::sysHistoryBibleStr(), MyDbUtil::getConfigPath() + QStringLiteral("sysHistoryBible"));
    EXPECT_EQ(MyDbUtil::sysHistoryLastDictStr(), MyDbUtil::getConfigPath() + QStringLiteral("sysHistoryLastDict"));
}

TEST_F(PathsTest, ModeIsAlwaysStoredAgain)
{
    EXPECT_EQ(MyDbUtil::getDataDirMode(), QStringLiteral("SDRUNDIR"));
    EXPECT_EQ(services.keyValueStore.values.value(QStringLiteral("DATA_DIR_MODE")), QStringLiteral("SDRUNDIR"));
    // With the stored value gone the mode has to be determined and written again. The filled
    // RUNDIR folder made next must not change the result.
    services.keyValueStore.values.clear();
    QDir().mkpath(MyDbUtil::getDatabasePath(QStringLiteral("RUNDIR")) + QStringLiteral("/x"));
    EXPECT_EQ(MyDbUtil::getDataDirMode(), QStringLiteral("SDRUNDIR"));
    EXPECT_EQ(services.keyValueStore.values.value(QStringLiteral("DATA_DIR_MODE")), QStringLiteral("SDRUNDIR"));
}

TEST_F(PathsTest, CompletingFileNames)
{
    const QString docs = services.documents.path();
    EXPECT_EQ(MyDbUtil::completeFileNameWithDirectoryName(QStringLiteral("/abs/file.mp3")), QStringLiteral("/abs/file.mp3"));
    // A colon after the first letter marks a drive, so the name counts as complete on every
    // platform.
    EXPECT_EQ(MyDbUtil::completeFileNameWithDirectoryName(QStringLiteral("c:x")), QStringLiteral("c:x"));
    EXPECT_EQ(MyDbUtil::completeFileNameWithDirectoryName(QStringLiteral("file.mp3")), docs + QStringLiteral("/file.mp3"));
    // Without this setting the documents folder is used, as above. Its closing slash must not be
    // doubled: f gives /save/f.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("SAVEDIR"), QStringLiteral("/save/"));
    EXPECT_EQ(MyDbUtil::completeFileNameWithDirectoryName(QStringLiteral("f")), QStringLiteral("/save/f"));
}

TEST_F(PathsTest, PathsFailWhileTheDocumentsFolderIsUnknown)
{
    // SetUp has already found the paths once; the getters must still fail and not answer from that
    // earlier result.
    services.standardFolders.documents.clear();
    EXPECT_THROW(MyDbUtil::initPaths(), MyException);
    EXPECT_THROW(MyDbUtil::getConfigPath(), MyException);
    EXPECT_THROW(MyDbUtil::getSdcardPath(), MyException);
}

TEST_F(PathsTest, DefaultModulesAreCopiedWholeIntoANewModuleFolder)
{
    QTemporaryDir source;
    for (const char* name : {"KJV.bbl", "StrongG.dic"}) {
        QFile file(source.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of each round, so all 1000 bytes are on disk before the
        // copy.
        file.write(QByteArray(1000, 'x'));
    }
    const QString folder = MyDbUtil::getDatabasePath();
    // The result is the number of files copied; the module folder need not exist beforehand.
    EXPECT_EQ(MyDbUtil::installDefaultContent(source.path(), folder), 2);
    // Listing all files also shows that no partial or temporary copy is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"KJV.bbl", "StrongG.dic"}));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/KJV.bbl")).size(), 1000);
    // No source (the build tree, the tests): nothing happens.
    EXPECT_EQ(MyDbUtil::installDefaultContent(source.path() + QStringLiteral("/missing"), folder), 0);
    // For QDir an empty path means the current folder, which must not be copied from.
    EXPECT_EQ(MyDbUtil::installDefaultContent(QString(), folder), 0);
}
