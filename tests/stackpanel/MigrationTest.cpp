/*
 * Checks what start-up does to stored settings and highlight data, depending on the version last
 * run. The fixture seeds a system database and a temporary highlight database, and a test writes
 * an old state into them. It then runs initSysProperties, or the duplicate merge directly, and
 * reads the same databases back. The errors collected by the shell show whether a run failed.
 */
#include "stackpanel/ShellFixture.h"

#include "db/MyDictDbSQL.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Migration : public ::testing::Test {
protected:
    // The override hands the upgrade code the very object the test holds, so rows written by
    // either side are seen by the other. It has to be set before initSysProperties runs.
    void SetUp() override
    {
        sys = shell.seedDb();
        highlight = std::make_shared<MyDictDbSQL>(dir.filePath(QStringLiteral("MyHighlight.db")), true);
        highlight->createDb(QStringLiteral("MyHighlight"), QStringLiteral("MyHighlight"));
        highlightTool.onHighlightDb = [this] { return std::static_pointer_cast<MyDbSQL>(highlight); };
    }

    /// An installation last run as the given version.
    void installed(const QString& version)
    {
        // The dates are fixed filler; only the version differs between tests. A run that succeeds
        // overwrites INSTALL_LAST_VERSION, so call this again before simulating another old
        // installation.
        sys->setDbParameter(QStringLiteral("INSTALL_DATETIME"), QStringLiteral("2020-01-01 10:00:00"));
        sys->setDbParameter(QStringLiteral("INSTALL_LAST_DATETIME"), QStringLiteral("2024-01-01 10:00:00"));
        sys->setDbParameter(QStringLiteral("INSTALL_LAST_VERSION"), version);
    }
    QString setting(const QString& key) { return sys->getProperty(key); }
    // Rows start with mod_up_id 1, so a later 0 shows that the code under test touched the row.
    void highlightRow(int id, int moduleId, int kind, const QString& value)
    {
        highlight->execSQL(QStringLiteral("INSERT INTO item_highlight (id, module_id, highlight_type, highlight_value, "
                                          "mod_up_id, mod_dev_id) VALUES (?, ?, ?, ?, 1, 0)"),
                           {id, moduleId, kind, value});
    }
    QString highlightValue(int id)
    {
        return highlight->queryValue(QStringLiteral("SELECT highlight_value FROM item_highlight WHERE id = ?"), {id}).toString();
    }

    ShellFixture shell;
    // Declared before the highlight database, and so destroyed after it: the fixture drops its
    // hold on the file before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<MySysDataDbSQL> sys;
    std::shared_ptr<MyDictDbSQL> highlight;
    testsupport::HighlightToolOverride highlightTool;
    testsupport::SyncOverride sync;
};

} // namespace

// Leaving out installed() is what makes this a first start: no installation keys have been written
// by the test.
TEST_F(Migration, AFirstStartRecordsTheInstallationAndTheDefaults)
{
    AppUIUtil::initSysProperties();
    EXPECT_FALSE(setting(QStringLiteral("INSTALL_DATETIME")).isEmpty());
    EXPECT_EQ(setting(QStringLiteral("INSTALL_VERSION")), QStringLiteral("9.5.0"));
    EXPECT_EQ(setting(QStringLiteral("INSTALL_LAST_VERSION")), QStringLiteral("9.5.0"));
    EXPECT_EQ(setting(QStringLiteral("MAINSPLITWINDOWTYPE")), QStringLiteral("SEARCH"));
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_READER_BUBBLE")), QStringLiteral("YES"));
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_DICT_BUBBLE")), QStringLiteral("YES"));
    EXPECT_TRUE(AppUIUtil::programBackgroundColor.has_value());
    EXPECT_TRUE(shell.errors.isEmpty());
}

// Kinds 1 and 2 share the old colour #ffff00 but map to different new ones. Row 3 has another kind
// and row 4 a colour without a mapping, so both must come through unchanged.
TEST_F(Migration, UpgradeFrom840RemapsHighlightColoursOfBothKinds)
{
    installed(QStringLiteral("8.4.0"));
    highlightRow(1, 1, 1, QStringLiteral("#ffff00"));
    highlightRow(2, 1, 2, QStringLiteral("#ffff00"));
    highlightRow(3, 1, 3, QStringLiteral("#ffff00"));
    highlightRow(4, 1, 1, QStringLiteral("#123456"));

    AppUIUtil::initSysProperties();

    EXPECT_EQ(highlightValue(1), QStringLiteral("#fffc7e"));
    EXPECT_EQ(highlightValue(2), QStringLiteral("#f7c300"));
    EXPECT_EQ(highlightValue(3), QStringLiteral("#ffff00"));
    EXPECT_EQ(highlightValue(4), QStringLiteral("#123456"));
    // The remapped row went in with 1, so 0 proves that the remap also resets this column.
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT mod_up_id FROM item_highlight WHERE id = 1")).toInt(), 0);
    EXPECT_EQ(setting(QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR")), QStringLiteral("#ffdcb8"));
    EXPECT_EQ(setting(QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR")), QStringLiteral("#ff7765"));
    EXPECT_EQ(setting(QStringLiteral("INSTALL_LAST_VERSION")), QStringLiteral("9.5.0"));
    // The lookup defaults belong to versions up to 4.3.2 only.
    EXPECT_TRUE(setting(QStringLiteral("DISPLAY_READER_BUBBLE")).isEmpty());
}

// Parts compare as numbers: 8.10 is above 8.4.0 because 10 is greater than 4, and 8.4 counts as no
// later than 8.4.0. Versions above the running 9.5.0, such as 9.6, must not remap either.
TEST_F(Migration, OnlyVersionsUpTo840RemapInNumericOrder)
{
    // As text "10.0" and "8.10" sort before "8.4.0".
    const struct {
        const char* last;
        bool remapped;
    } cases[] = {{"8.3.9", true}, {"8.4", true}, {"8.4.0", true}, {"8.4.1", false}, {"8.5.0", false},
                 {"8.10", false}, {"9.6", false}, {"9.10", false}, {"10.0", false}, {"10.0.1", false}};
    int id = 0;
    for (const auto& c : cases) {
        // Needed in each round, because the run before it has recorded 9.5.0 as the last version.
        installed(QString::fromLatin1(c.last));
        // A fresh id per case keeps the check off rows that earlier rounds have already processed.
        highlightRow(++id, 1, 1, QStringLiteral("#ffff00"));
        AppUIUtil::initSysProperties();
        EXPECT_EQ(highlightValue(id), c.remapped ? QStringLiteral("#fffc7e") : QStringLiteral("#ffff00")) << c.last;
    }
}

// With 4.3.2 and only the mouse setting at "TRUE", the reader bubble stays empty. With all three
// at "yes" it ends up as "YES", so the value is rewritten in capitals. With 10.0.0 nothing is
// filled in.
TEST_F(Migration, LookupDefaultsCountOnlyYesAndTrueAsOn)
{
    struct Case {
        const char* version;
        const char* mouse;
        const char* all;
        const char* bubble;
    };
    const Case cases[] = {
        {"4.3.2", "TRUE", nullptr, nullptr},
        {"4.3.2", nullptr, "yes", "YES"},
        {"10.0.0", nullptr, nullptr, nullptr}, // newer than 4.3.2, though lower as text
    };
    for (const auto& c : cases) {
        // One database serves all the cases, so values left by the previous round must be blanked
        // before the next is set up.
        for (const char* key : {"DISPLAY_READER_BUBBLE", "DISPLAY_BIBLE_LOOKUP_MOUSE", "DISPLAY_READER_TRANSLATE"})
            sys->setDbParameter(QString::fromLatin1(key), QString());
        installed(QString::fromLatin1(c.version));
        if (c.mouse)
            sys->setDbParameter(QStringLiteral("DISPLAY_BIBLE_LOOKUP_MOUSE"), QString::fromLatin1(c.mouse));
        if (c.all)
            for (const char* key : {"DISPLAY_READER_BUBBLE", "DISPLAY_BIBLE_LOOKUP_MOUSE", "DISPLAY_READER_TRANSLATE"})
                sys->setDbParameter(QString::fromLatin1(key), QString::fromLatin1(c.all));
        AppUIUtil::initSysProperties();
        // A case without a bubble or a common value expects a null QString, which compares equal
        // to an empty setting.
        const QString expected = c.bubble ? QString::fromLatin1(c.bubble) : (c.all ? QString::fromLatin1(c.all) : QString());
        EXPECT_EQ(setting(QStringLiteral("DISPLAY_READER_BUBBLE")), expected) << c.version;
    }
}

// Modules 3, 5 and 9 share a type, so 9, the highest id, survives; module 4 has its own type and
// stays. Highlights on 3 and 5 move to 9, while the one on 4 keeps its module.
TEST_F(Migration, DuplicateModulesMergeIntoTheNewestRow)
{
    for (int id : {3, 5, 9})
        highlight->execSQL(QStringLiteral("INSERT INTO module (id, module_type, mod_up_id, mod_dev_id) VALUES (?, 'KJV', 1, ?)"),
                           {id, id == 5 ? 77 : 0});
    highlight->execSQL(QStringLiteral("INSERT INTO module (id, module_type, mod_up_id, mod_dev_id) VALUES (4, 'WEB', 1, 0)"));
    highlightRow(1, 3, 1, QStringLiteral("#aaaaaa"));
    highlightRow(2, 5, 1, QStringLiteral("#bbbbbb"));
    highlightRow(3, 4, 1, QStringLiteral("#cccccc"));
    highlight->execSQL(QStringLiteral("INSERT INTO item_verse (id, module_id, mod_up_id, mod_dev_id) VALUES (1, 3, 1, 0)"));

    AppUIUtil::removeDuplicateModules(*highlight);

    // The subquery sorts by id before the ids are joined, so the expected text does not hang on
    // storage order.
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM module ORDER BY id)")).toString(),
              QStringLiteral("4,9"));
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT group_concat(module_id) FROM (SELECT module_id FROM item_highlight ORDER BY id)")).toString(),
              QStringLiteral("9,9,4"));
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT module_id FROM item_verse WHERE id = 1")).toInt(), 9);
    // Moving the verse to module 9 also turns its mod_up_id from 1 to 0.
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT mod_up_id FROM item_verse WHERE id = 1")).toInt(), 0);
    // Of the two removed modules, only 5 had a nonzero mod_dev_id (77), and only 5 is recorded as
    // deleted; 3 had 0 and leaves no entry. A second entry would show up in the joined text.
    EXPECT_EQ(highlight->queryValue(QStringLiteral("SELECT group_concat(table_unique_code) FROM sync_deleted")).toString(),
              QStringLiteral("5"));
}

// The first run has no password hooks and ends with one error. The last version stays at 7.0.0, so
// the next start takes up the upgrade again.
TEST_F(Migration, AnUndecodablePasswordStopsTheUpgradeUntilTheNextStart)
{
    installed(QStringLiteral("7.0.0"));
    sys->setDbParameter(QStringLiteral("USERPW"), QStringLiteral("scrambled"));
    AppUIUtil::initSysProperties();
    EXPECT_EQ(shell.errors.size(), 1);
    EXPECT_EQ(setting(QStringLiteral("INSTALL_LAST_VERSION")), QStringLiteral("7.0.0"));

    // With both hooks in place the second run gets "secret" from the old value and stores
    // "hash-of-secret" under USERPWBC. Only then is USERPW emptied and the version moved on.
    sync.onDecryptOldPassword = [](const QString&) { return std::optional<QString>(QStringLiteral("secret")); };
    sync.onHashPassword = [](const QString& p) { return std::optional<QString>(QStringLiteral("hash-of-") + p); };
    AppUIUtil::initSysProperties();
    EXPECT_EQ(setting(QStringLiteral("USERPWBC")), QStringLiteral("hash-of-secret"));
    EXPECT_TRUE(setting(QStringLiteral("USERPW")).isEmpty());
    EXPECT_EQ(setting(QStringLiteral("INSTALL_LAST_VERSION")), QStringLiteral("9.5.0"));
}
