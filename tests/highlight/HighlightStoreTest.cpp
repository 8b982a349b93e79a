/*
 * Runs the highlight store on real database files and checks what ends up in the tables. The
 * fixture writes two small Bible modules, the tests mark and clear ranges through setHighlightPos
 * and removeHighlightPos, and the outcome is read back with direct SQL or through
 * getModuleHighlights. Besides the ranges, the tests pin down the bookkeeping around a write: sync
 * state, item and module registration, transactions and change announcements. The databases come
 * from static getters that keep them open, so the fixture releases them after each test.
 */
#include "db/MyBibleDb.h"
#include "db/MyDbSQL.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "db/MyUserDataEvents.h"
#include "highlight/MyHighlight.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

/// John 3:1-3 of a module "KJV" (rows 0-2) and the same verses of "WEB".
ModuleKindWriter::Bible bibleText(const char* code)
{
    return ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = %1\n"
                                                            "43.3.1 There was a man of the Pharisees.\n"
                                                            "43.3.2 The same came to Jesus by night.\n"
                                                            "43.3.3 Jesus answered and said unto him.\n")
                                                 .arg(QLatin1String(code)));
}

// One stored range; pos and end are both included, and -1 to -1 means the whole verse. In expected
// results modUpId tells whether the call under test wrote the row: 7 is left over from seed(), 0
// means inserted or altered since.
struct Row {
    int pos, end, kind;
    std::string value;
    int modUpId;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison of row lists print readable ranges instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "{" << r.pos << "," << r.end << " kind " << r.kind << " " << r.value << " up " << r.modUpId << "}";
}

class HighlightStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyDbUtil::initPaths();
        kjv = open("KJV");
        web = open("WEB");
    }
    void TearDown() override
    {
        // The getters keep their databases between calls, so without this the next test would go
        // on with this one's rows. It runs before the members are destroyed, while the scope that
        // provides the module paths still exists.
        MyHighlight::releaseDatabases();
        AppUtil::releaseDatabases();
    }

    std::unique_ptr<MyBibleDbFile> open(const char* code)
    {
        // The module file has to be written before it is opened. Its name and its BIBLE_TYPE both
        // come from the code, and that code is what the highlight database later registers the
        // module under.
        const QString path = scope.path(QLatin1String(code) + QStringLiteral(".bbl"));
        ModuleKindWriter::bible(bibleText(code)).write(path);
        return std::make_unique<MyBibleDbFile>(path);
    }

    // Asks the getter each time instead of keeping a pointer, so a database that was closed and
    // reopened is picked up.
    std::shared_ptr<MyDictDbSQL> db() { return MyHighlight::getHighlightDb(); }

    /// The stored ranges of a verse row of KJV, by kind and position.
    std::vector<Row> rows(int row = 1)
    {
        // The sort by kind, then position, fixes the order in which expected rows must be listed;
        // a whole-verse row, at -1, comes ahead of the ranges of its kind. Row 1, the default, is
        // John 3:2, since rows count from 0.
        const MyResultSet found = db()->queryRows(
            QStringLiteral("SELECT h.pos, h.pos_end, h.highlight_type, h.highlight_value, h.mod_up_id FROM "
                           "item_highlight h JOIN module m ON m.id = h.module_id WHERE m.module_type='KJV' "
                           "and h.module_item_id=? ORDER BY h.highlight_type, h.pos, h.id"),
            {row});
        std::vector<Row> out;
        for (const QVariantList& r : found.rows)
            out.push_back({r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toString().toStdString(), r[4].toInt()});
        return out;
    }

    /// Stores the rows as synced ones (the server knows them, nothing to upload).
    void seed(const std::vector<Row>& seedRows, int row = 1)
    {
        // The rows go through the normal store call, so modUpId of the given rows is ignored. Seed
        // rows that overlap within one kind would cut each other.
        for (const Row& r : seedRows)
            MyHighlight::setHighlightPos(kjv.get(), row, r.kind, QString::fromStdString(r.value), r.pos, r.end);
        // Touches the whole table, so it must run before the call under test; run afterwards it
        // would hide which rows that call wrote.
        db()->execSQL(QStringLiteral("UPDATE item_highlight SET mod_up_id=7, mod_dev_id=3"));
    }

    int syncDeletedCount()
    {
        // A record appears here when a synced row is deleted. Rows that were never synced, and
        // rows that are merely shortened, leave none.
        return db()->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted WHERE table_name='item_highlight'"))
            .toInt();
    }

    // Members are destroyed in reverse order, so the open modules go before the scope their paths
    // come from, and the services go last.
    FakeNativeServices services;
    ModuleTestScope scope;
    std::unique_ptr<MyBibleDbFile> kjv;
    std::unique_ptr<MyBibleDbFile> web;
};

const char* const kRed = "#ff0000";
const char* const kGreen = "#00ff00";

} // namespace

TEST_F(HighlightStoreTest, CutsTheNewRangeOutOfStoredRangesOfItsKind)
{
    struct Case {
        const char* name;
        std::vector<Row> before;
        int kind;
        const char* value; // null clears a colour
        int first, last;
        std::vector<Row> after;
        int recordedDeletes;
    };
    // Ends are inclusive, so cutting 3..5 out of 0..9 leaves 0..2 (3 - 1) and 6..9 (5 + 1).
    // Likewise 2..8 loses its start to 0..4 and keeps 5..8, or loses its end to 6..10 and keeps
    // 2..5. An equal or covered range is deleted and recorded, while a range that survives in part
    // is not. Neighbours of the same colour are not merged, and -1 to -1 is matched only by
    // another -1 to -1, never by a character range.
    const Case cases[] = {
        {"equal range replaces", {{0, 4, 1, kRed, 0}}, 1, kGreen, 0, 4, {{0, 4, 1, kGreen, 0}}, 1},
        {"equal range with null clears", {{0, 4, 1, kRed, 0}}, 1, nullptr, 0, 4, {}, 1},
        {"inside splits around it",
         {{0, 9, 1, kRed, 0}},
         1,
         kGreen,
         3,
         5,
         {{0, 2, 1, kRed, 0}, {3, 5, 1, kGreen, 0}, {6, 9, 1, kRed, 0}},
         0},
        {"touching ranges stay apart", {{0, 4, 1, kRed, 0}}, 1, kRed, 5, 9, {{0, 4, 1, kRed, 7}, {5, 9, 1, kRed, 0}}, 0},
        {"clearing bold inside leaves both ends",
         {{0, 9, 3, "true", 0}},
         3,
         "false",
         3,
         5,
         {{0, 2, 3, "true", 0}, {6, 9, 3, "true", 0}},
         0},
        {"other kinds are never touched",
         {{0, 9, 2, "#000000", 0}},
         1,
         kRed,
         0,
         9,
         {{0, 9, 1, kRed, 0}, {0, 9, 2, "#000000", 7}},
         0},
        {"tail is left", {{2, 8, 1, kRed, 0}}, 1, kGreen, 0, 4, {{0, 4, 1, kGreen, 0}, {5, 8, 1, kRed, 0}}, 0},
        {"head is left", {{2, 8, 1, kRed, 0}}, 1, kGreen, 6, 10, {{2, 5, 1, kRed, 0}, {6, 10, 1, kGreen, 0}}, 0},
        {"covered ranges go", {{1, 2, 1, kRed, 0}, {4, 5, 1, kRed, 0}}, 1, nullptr, 0, 9, {}, 2},
        {"whole verse meets only whole verse",
         {{-1, -1, 1, kRed, 0}},
         1,
         kGreen,
         0,
         4,
         {{-1, -1, 1, kRed, 7}, {0, 4, 1, kGreen, 0}},
         0},
        {"whole verse over a range leaves the range",
         {{0, 4, 1, kRed, 0}},
         1,
         kGreen,
         -1,
         -1,
         {{-1, -1, 1, kGreen, 0}, {0, 4, 1, kRed, 7}},
         0},
        {"whole verse cleared", {{-1, -1, 4, "true", 0}}, 4, "no", -1, -1, {}, 1},
        {"yes in any spelling stores", {}, 5, "Y", 0, 3, {{0, 3, 5, "Y", 0}}, 0},
        {"an icon is stored whatever its value", {}, 6, "", 0, 3, {{0, 3, 6, "", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied, so that neither rows nor deletion records of the previous case
        // count in this one.
        db()->execSQL(QStringLiteral("DELETE FROM item_highlight"));
        db()->execSQL(QStringLiteral("DELETE FROM sync_deleted"));
        seed(c.before);
        // A bystander on the next verse and one of the other module must survive every cut.
        MyHighlight::setHighlightPos(kjv.get(), 2, c.kind, QStringLiteral("true"), -1, -1);
        MyHighlight::setHighlightPos(web.get(), 1, c.kind, QStringLiteral("true"), 0, 20);
        // A null value in the table becomes a null QString, which clears a colour. Kinds 3 and 4
        // are cleared by a word such as "false" or "no" instead.
        MyHighlight::setHighlightPos(kjv.get(), 1, c.kind, c.value ? QString::fromUtf8(c.value) : QString(), c.first,
                                     c.last);
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(syncDeletedCount(), c.recordedDeletes);
        EXPECT_EQ(rows(2).size(), 1u);
        // A last row of 0 lies before the first row, so the span is the single row 1.
        EXPECT_EQ(MyHighlight::getModuleHighlights(web.get(), 1, 0, -1, false, true).size(), 1);
        // The count is kept for the class, not for one database, so a transaction left open by any
        // of the calls above would show here.
        EXPECT_EQ(MyDbSQL::getOpenedTransactions(), 0);
    }
}

TEST_F(HighlightStoreTest, SplitKeepsTheOldRowAndGivesTheRightPartANewId)
{
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kRed), 0, 9);
    const int oldId = db()->queryValue(QStringLiteral("SELECT id FROM item_highlight")).toInt();
    db()->execSQL(QStringLiteral("UPDATE item_highlight SET mod_dev_id=3"));
    MyHighlight::removeHighlightPos(kjv.get(), 1, 1, 3, 5);
    const MyResultSet found =
        db()->queryRows(QStringLiteral("SELECT id, pos, pos_end, highlight_value, item_id FROM item_highlight ORDER BY pos"));
    ASSERT_EQ(found.rowCount(), 2);
    // The left part stays in the old row, shortened from 0..9 to 0..2, and the right part 6..9 is
    // inserted as a new row. Keeping the id matters because the row is altered rather than
    // deleted, so no deletion record is due.
    EXPECT_EQ(found.value(0, 0).toInt(), oldId);
    EXPECT_EQ(found.value(0, 2).toInt(), 2);
    EXPECT_NE(found.value(1, 0).toInt(), oldId);
    EXPECT_EQ(found.value(1, 1).toInt(), 6);
    EXPECT_EQ(found.value(1, 3).toString(), QLatin1String(kRed));
    EXPECT_EQ(found.value(1, 4), found.value(0, 4)) << "same item";
    EXPECT_EQ(syncDeletedCount(), 0);
}

TEST_F(HighlightStoreTest, UnsyncedRowsAreDeletedWithoutARecord)
{
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kRed), 0, 4);
    // The same clearing as in the "equal range with null clears" case, but without the sync marks
    // set by seed(), so the expected count drops from 1 to 0.
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString(), 0, 4);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(syncDeletedCount(), 0);
}

TEST_F(HighlightStoreTest, FirstHighlightCreatesTheItemAndRegistersTheModule)
{
    EXPECT_EQ(db()->getItemMaxId(), 0);
    // With false as second argument the lookup does not register the module and gives -1 when it
    // is unknown; with true, as in the category test below, it registers it.
    EXPECT_EQ(db()->getModuleTypeId(QStringLiteral("KJV"), false), -1);
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kRed), 0, 4);
    const MyResultSet items = db()->queryRows(QStringLiteral("SELECT id, name FROM item"));
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.value(0, 1).toString(), QStringLiteral("Highlight"));
    const int moduleId = db()->getModuleTypeId(QStringLiteral("KJV"), false);
    EXPECT_EQ(moduleId, 1);
    const MyResultSet stored =
        db()->queryRows(QStringLiteral("SELECT item_id, module_id, module_item_id, modify_date FROM item_highlight"));
    ASSERT_EQ(stored.rowCount(), 1);
    // The stored row points to the item and the module by id, so both have to exist by the time
    // the highlight is inserted.
    EXPECT_EQ(stored.value(0, 0), items.value(0, 0));
    EXPECT_EQ(stored.value(0, 1).toInt(), moduleId);
    EXPECT_EQ(stored.value(0, 2).toInt(), 1);
    EXPECT_FALSE(stored.value(0, 3).toString().isEmpty());

    // A second module gets the next id, but its highlight hangs on the item that is already there.
    MyHighlight::setHighlightPos(web.get(), 0, 2, QStringLiteral("#000000"), 0, 1);
    EXPECT_EQ(db()->getModuleTypeId(QStringLiteral("WEB"), false), 2);
    EXPECT_EQ(db()->queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt(), 1) << "one item for all";
}

TEST_F(HighlightStoreTest, ClearingInAnEmptyDatabaseRegistersNothing)
{
    // Clearing finds nothing to cut and has nothing to insert, so neither the item nor the module
    // may be created as a side effect.
    MyHighlight::setHighlightPos(kjv.get(), 1, 3, QStringLiteral("false"), 0, 4);
    EXPECT_EQ(db()->getModuleTypeId(QStringLiteral("KJV"), false), -1);
    EXPECT_EQ(db()->getItemMaxId(), 0);
}

TEST_F(HighlightStoreTest, FailedStoreRollsBackAndLeavesNoTransactionOpen)
{
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kRed), 0, 9);
    // The split's insert fails after its update has run.
    db()->execSQL(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON item_highlight "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_ANY_THROW(MyHighlight::removeHighlightPos(kjv.get(), 1, 1, 3, 5));
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), 0);
    // The failed split had already shortened the row to 0..2; seeing 0..9 again proves that the
    // update was undone along with the insert.
    EXPECT_EQ(rows(), (std::vector<Row>{{0, 9, 1, kRed, 0}}));
    // WEB is new to the database here, so its registration is written before the highlight insert
    // fails. The lookup below shows that both belong to one transaction.
    EXPECT_ANY_THROW(MyHighlight::setHighlightPos(web.get(), 1, 1, QString::fromLatin1(kRed), 0, 9));
    EXPECT_EQ(db()->getModuleTypeId(QStringLiteral("WEB"), false), -1) << "the registration went with it";

    // With the trigger gone the same split must succeed, which shows that the failures left the
    // database usable.
    db()->execSQL(QStringLiteral("DROP TRIGGER no_insert"));
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kGreen), 3, 5);
    EXPECT_EQ(rows(), (std::vector<Row>{{0, 2, 1, kRed, 0}, {3, 5, 1, kGreen, 0}, {6, 9, 1, kRed, 0}}));
}

TEST_F(HighlightStoreTest, ModuleHighlightsOfASpan)
{
    MyHighlight::setHighlightPos(kjv.get(), 0, 1, QString::fromLatin1(kRed), 0, 2);
    MyHighlight::setHighlightPos(kjv.get(), 1, 2, QString::fromLatin1(kGreen), 3, 4);
    MyHighlight::setHighlightPos(kjv.get(), 1, 3, QStringLiteral("true"), -1, -1);
    MyHighlight::setHighlightPos(kjv.get(), 2, 1, QString::fromLatin1(kRed), 5, 6);
    MyHighlight::setHighlightPos(web.get(), 1, 1, QString::fromLatin1(kRed), 0, 9);
    struct Case {
        int first, last, kind;
        std::vector<int> kinds; // of the markings, in order
    };
    // A last row below the first, such as 0 or -5 after row 1, limits the span to the first row. A
    // kind of 0 or -1 means every kind, a positive one filters. Rows 0 to 2 with kind 0 give 1,
    // then 2 and 3, then 1, that is, ordered by verse row; the WEB marking stays out.
    const Case cases[] = {
        {1, 0, -1, {2, 3}}, {1, 1, 0, {2, 3}}, {1, -5, 2, {2}}, {0, 2, 1, {1, 1}}, {0, 2, 0, {1, 2, 3, 1}},
        {2, 2, 3, {}},
    };
    for (const Case& c : cases) {
        const auto found = MyHighlight::getModuleHighlights(kjv.get(), c.first, c.last, c.kind, false, true);
        std::vector<int> kinds;
        for (const auto& m : found) {
            kinds.push_back(m->highlightType.value_or(0));
            EXPECT_EQ(m->moduleCode, QStringLiteral("MyHighlight"));
            // Markings made in the text are located by module row and character range, so book is
            // left at -1. Markings that come from verse lists and notes do the reverse, as the
            // category test checks.
            EXPECT_EQ(m->book, -1);
        }
        EXPECT_EQ(kinds, c.kinds) << c.first << ".." << c.last << " kind " << c.kind;
    }
    const auto one = MyHighlight::getModuleHighlights(kjv.get(), 1, 0, 2, false, true);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.elementAt(0)->moduleItemId, 1);
    EXPECT_EQ(one.elementAt(0)->pos, 3);
    EXPECT_EQ(one.elementAt(0)->posEnd, 4);
    EXPECT_EQ(one.elementAt(0)->highlightValue, QLatin1String(kGreen));
    // The last flag asks for the markings made in the text and the one before it for the looks of
    // verse lists and notes. With both off nothing is returned, although rows are stored.
    EXPECT_TRUE(MyHighlight::getModuleHighlights(kjv.get(), 0, 2, -1, false, false).empty());

    auto unknown = open("ASV");
    EXPECT_TRUE(MyHighlight::getModuleHighlights(unknown.get(), 0, 2, -1, false, true).empty());
    EXPECT_EQ(db()->getModuleTypeId(QStringLiteral("ASV"), false), -1) << "reading registers nothing";
}

TEST_F(HighlightStoreTest, CategoryLooksOfVerseListsAndCommentaryNotes)
{
    const auto bookmarks = MyHighlight::getBookmarkDb();
    const int kjvId = bookmarks->getModuleTypeId(QStringLiteral("KJV"), true);
    const int webId = bookmarks->getModuleTypeId(QStringLiteral("WEB"), true);
    // A category carries two pairs of kind and value, and each usable pair gives one marking. A
    // pair counts only with a positive kind and a value: "Plain" has kind 0 in the first and a
    // null value in the second, so it gives nothing, and "Bold" loses its -2 pair but keeps the
    // other.
    const int colourAndIcon =
        bookmarks->setPropertyType(0, QStringLiteral("Colour"), 1, QStringLiteral("#ffff00"), 6, QStringLiteral("star"), 0);
    const int emptyPairs = bookmarks->setPropertyType(0, QStringLiteral("Plain"), 0, QStringLiteral("#123456"), 3,
                                                      QString(), 0);
    const int boldOnly = bookmarks->setPropertyType(0, QStringLiteral("Bold"), -2, QStringLiteral("x"), 3,
                                                    QStringLiteral("true"), 0);
    // Makes a list entry in John 3 with the given category. A module id of -1 ties the entry to no
    // particular Bible, so it shows in KJV as well; an entry with the WEB id must not.
    const auto entry = [&](int property, int moduleId, int verse, int verseEnd) {
        const int item = bookmarks->setItem(0, QStringLiteral("List %1").arg(property), -1);
        bookmarks->setItemProperty(item, property);
        bookmarks->setItemVerse(item, moduleId, 43, 3, verse, verseEnd);
        return item;
    };
    const int listed = entry(colourAndIcon, -1, 2, 3);
    entry(emptyPairs, -1, 2, 2);
    const int boldList = entry(boldOnly, kjvId, 1, 1);
    entry(boldOnly, webId, 2, 2);
    const int internal = entry(boldOnly, -1, 2, 2);
    // Otherwise this entry would show as bold on verse 2, so its absence below proves that
    // internal entries are skipped.
    bookmarks->execSQL(QStringLiteral("UPDATE item_verse SET is_internal=1 WHERE item_id=?"), {internal});

    const auto commentary = AppUtil::getCommentaryDb();
    const int note = commentary->setItem(0, QStringLiteral("Note"), -1);
    commentary->setCommentary(note, 43, 3, 3);
    const int underline =
        commentary->setPropertyType(0, QStringLiteral("U"), 5, QStringLiteral("true"), 0, QString(), 0);
    commentary->setItemProperty(note, underline);

    MyHighlight::setHighlightPos(kjv.get(), 1, 2, QString::fromLatin1(kGreen), 0, 3);

    const auto all = MyHighlight::getModuleHighlights(kjv.get(), 0, 2, -1, true, true);
    struct Expected {
        const char* code;
        int item, kind;
        const char* value;
        int verse;
    };
    // Three list markings, one note and one text marking remain. The entries for WEB, the internal
    // one and the one with unusable pairs are missing on purpose.
    const Expected expected[] = {
        {"MyBookmark", listed, 1, "#ffff00", 2},   {"MyBookmark", listed, 6, "star", 2},
        {"MyBookmark", boldList, 3, "true", 1},    {"MyCommentary", note, 5, "true", 3},
        {"MyHighlight", 1, 2, kGreen, -1},
    };
    ASSERT_EQ(all.size(), static_cast<int>(std::size(expected)));
    // The verse-list rows come in the database's order; sort the two groups' rows by verse first.
    for (int i = 0; i < all.size(); ++i) {
        const auto& m = *all.elementAt(i);
        const Expected* e = nullptr;
        // Code, kind and verse together are unique in the table, so a marking finds its expected
        // row whatever order the database returned.
        for (const Expected& x : expected)
            if (m.moduleCode == QLatin1String(x.code) && m.highlightType == x.kind && m.verse == x.verse)
                e = &x;
        // Must be an ASSERT, because e is dereferenced right after it.
        ASSERT_NE(e, nullptr) << m.moduleCode.toStdString() << " kind " << m.highlightType.value_or(0);
        EXPECT_EQ(m.itemId, e->item);
        EXPECT_EQ(m.highlightValue, QString::fromUtf8(e->value));
        if (m.moduleCode != QStringLiteral("MyHighlight")) {
            EXPECT_EQ(m.moduleItemId, -1);
            EXPECT_EQ(m.pos, -1);
            EXPECT_EQ(m.posEnd, -1);
            EXPECT_EQ(m.book, 43);
            EXPECT_EQ(m.chapter, 3);
        }
    }
    // Groups in order, and within the entry its first pair before its second.
    QStringList codes;
    for (const auto& m : all)
        codes << m->moduleCode;
    // Index 3 means that the three list markings come first; with five in total and the text
    // marking last, this fixes the order of the groups.
    EXPECT_EQ(codes.indexOf(QStringLiteral("MyCommentary")), 3);
    EXPECT_EQ(codes.last(), QStringLiteral("MyHighlight"));
    int colourAt = -1, iconAt = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all.elementAt(i)->moduleCode == QStringLiteral("MyBookmark") && all.elementAt(i)->itemId == listed)
            (all.elementAt(i)->highlightType == 1 ? colourAt : iconAt) = i;
    }
    EXPECT_EQ(iconAt, colourAt + 1);

    // The kind filter applies to single pairs: the "Colour" entry gives its background here but
    // not its icon.
    const auto backgrounds = MyHighlight::getModuleHighlights(kjv.get(), 0, 2, 1, true, false);
    ASSERT_EQ(backgrounds.size(), 1);
    EXPECT_EQ(backgrounds.elementAt(0)->highlightValue, QStringLiteral("#ffff00"));
    EXPECT_TRUE(MyHighlight::getModuleHighlights(kjv.get(), -1, 2, -1, true, false).empty()) << "no first row";
    // Of verse 3 only the commentary note: the list entry names its first verse alone.
    const auto verse3 = MyHighlight::getModuleHighlights(kjv.get(), 2, 0, -1, true, false);
    ASSERT_EQ(verse3.size(), 1);
    EXPECT_EQ(verse3.elementAt(0)->moduleCode, QStringLiteral("MyCommentary"));
}

TEST_F(HighlightStoreTest, DatabasesAreCreatedOnceAndReopenedAfterClosing)
{
    struct Case {
        std::shared_ptr<MyDictDbSQL> (*get)();
        const char* file;
        const char* code;
    };
    const Case cases[] = {{&MyHighlight::getHighlightDb, "MyHighlight.db", "MyHighlight"},
                          {&MyHighlight::getBookmarkDb, "MyBookmark.db", "MyBookmark"}};
    for (const Case& c : cases) {
        const QString path = MyDbUtil::getConfigPath() + QLatin1String(c.file);
        QDir().mkpath(MyDbUtil::getConfigPath());
        // The empty file must be on disk before the first call of the getter, since later calls
        // return the handle already held and do not look at the file.
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        auto first = c.get();
        EXPECT_GT(QFileInfo(path).size(), 0) << "a zero-byte file is made anew";
        EXPECT_EQ(first->getDbParameter(QStringLiteral("DICT_TYPE")), QLatin1String(c.code));
        EXPECT_EQ(first->getDbParameter(QStringLiteral("MODULE_NAME")), QLatin1String(c.code));
        EXPECT_EQ(c.get(), first);
        first->execSQL(QStringLiteral("INSERT INTO item (id, name) VALUES (5, 'kept')"));
        // The qualified name runs the base class's close directly, so the handle is closed without
        // going through the getter that still holds it.
        first->MyDbSQL::close();
        auto again = c.get();
        // The first handle is still held here, so a new object cannot happen to get the same
        // address and the comparison is reliable.
        EXPECT_NE(again, first);
        EXPECT_FALSE(again->isClosed());
        // The row written before closing proves that a file with content is reopened, not made
        // anew as the empty one was.
        EXPECT_EQ(again->queryValue(QStringLiteral("SELECT name FROM item WHERE id=5")).toString(),
                  QStringLiteral("kept"));
    }
}

TEST_F(HighlightStoreTest, LastColoursAndNames)
{
    // Nothing has been stored yet, so these are the built-in defaults.
    EXPECT_EQ(MyHighlight::getLastForegroundColor(), MyColor::getColor(QStringLiteral("#ff7765")));
    EXPECT_EQ(MyHighlight::getLastBackgroundColor(), MyColor::getColor(QStringLiteral("#ffdcb8")));
    MyHighlight::setLastForegroundColor(0xFF123456u);
    MyHighlight::setLastBackgroundColor(std::nullopt);
    // The property keeps just the six colour digits, so 0xFF123456 is stored as #123456 without
    // its alpha part. Setting no colour leaves the property empty.
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR")),
              QStringLiteral("#123456"));
    EXPECT_TRUE(AppUtil::getSysDataDb()->getProperty(QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR")).isEmpty());
    EXPECT_EQ(MyHighlight::getLastForegroundColor(), MyColor::getColor(QStringLiteral("#123456")));
    MyHighlight::setLastBackgroundColor(0xFFABCDEFu);
    EXPECT_EQ(MyHighlight::getLastBackgroundColor(), MyColor::getColor(QStringLiteral("#abcdef")));

    EXPECT_EQ(MyHighlight::getHighlightName(1), MyUtil::fordit2(QStringLiteral("Background_color")));
    EXPECT_EQ(MyHighlight::getHighlightName(5), MyUtil::fordit2(QStringLiteral("Underline")));
    // 0 and 7 lie just outside the kinds 1 to 6 used in these tests and get an empty name instead
    // of an error.
    EXPECT_EQ(MyHighlight::getHighlightName(0), QString());
    EXPECT_EQ(MyHighlight::getHighlightName(7), QString());
}

TEST_F(HighlightStoreTest, ARetryAfterARollbackTakesNewIds)
{
    // This local db is the bookmark database and hides the fixture's db(), which would give the
    // highlight database.
    const auto db = MyHighlight::getBookmarkDb();
    // Declared outside the try block so that the id outlives the rollback.
    int rolledBack = 0;
    try {
        MyDbTransaction transaction(*db);
        rolledBack = db->setItem(0, QStringLiteral("lost"), -1);
        // Leaving the block by an exception destroys the transaction before it is committed, and
        // that rolls the insert back.
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    ASSERT_GT(rolledBack, 0);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT count(*) FROM item WHERE id=?"), {rolledBack}).toInt(), 0);
    // Whoever kept the rolled-back id must not find another row under it.
    db->initCache();
    // The table is empty again, so an id derived from the highest stored row alone would repeat
    // the lost one. The ids already handed out must therefore survive initCache(), while the
    // cached row count must not.
    const int retried = db->setItem(0, QStringLiteral("kept"), -1);
    EXPECT_GT(retried, rolledBack);
    EXPECT_EQ(db->getItemRowCount(), 1) << "the count of the rolled-back row is forgotten";
}

// Each marking or clearing is one transaction, and so one announcement naming its verse row.
TEST_F(HighlightStoreTest, EachMarkingAndClearingAnnouncesItsVerseOnce)
{
    // Stored before the listener is attached, so this marking is not among the changes heard.
    MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kRed), 0, 9);
    std::vector<MyUserDataChange> heard;
    const auto listening =
        MyUserDataEvents::instance().listen([&heard](const MyUserDataChange& c) { heard.push_back(c); });
    struct Case {
        const char* what;
        std::function<void()> write;
        int announcements;
    };
    // The cases build on each other and must keep their order. The split leaves 0..2 and 6..9, the
    // green marking deletes both and inserts 0..9, the clearing removes that, and the last call
    // finds nothing, so it writes and announces nothing.
    const Case cases[] = {
        {"split", [&] { MyHighlight::removeHighlightPos(kjv.get(), 1, 1, 3, 5); }, 1},
        {"cut and added", [&] { MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString::fromLatin1(kGreen), 0, 9); }, 1},
        {"cleared", [&] { MyHighlight::setHighlightPos(kjv.get(), 1, 1, QString(), 0, 9); }, 1},
        {"nothing left to clear", [&] { MyHighlight::removeHighlightPos(kjv.get(), 1, 1, 0, 9); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.write();
        ASSERT_EQ(heard.size(), size_t(c.announcements));
        // With no announcement the list is empty, and front() on an empty vector is undefined.
        if (c.announcements == 0)
            continue;
        const MyUserDataChange& change = heard.front();
        EXPECT_EQ(change.database, QStringLiteral("MyHighlight"));
        EXPECT_TRUE(change.tablesWithUnknownRows.isEmpty());
        // One entry for the verse row is expected even where several stored ranges changed, as
        // when the green marking replaces two red ones.
        EXPECT_EQ(change.highlightRows,
                  (QList<MyUserDataChange::ModuleRow>{
                      {db()->getModuleTypeId(QStringLiteral("KJV"), false), QStringLiteral("KJV"), 1}}));
    }
}
