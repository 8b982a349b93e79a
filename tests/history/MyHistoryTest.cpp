/*
 * Checks a history that sorts its entries into one category per day, newest first, and keeps them
 * in an XML file. The add methods place an entry in the category of the current day, and
 * writeXML() and readXML() carry the whole list to and from fileName. The changed flag says
 * whether there is something left to save. The type number given to the constructor selects the
 * kind of history; the tests use 1 for verses, 3 for searches, 6 for dictionaries and 0 for
 * windows of mixed kinds. The fixture installs a virtual clock, so a test decides which day is
 * today.
 */
#include "history/MyHistory.h"
#include "history/MyHistoryDialog.h"
#include "search/MySearchParam.h"
#include "util/MyClock.h"
#include "util/MyUtil.h"

#include "support/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

VerseParam verse(int book, int chapter, int v, const QString& module)
{
    VerseParam p;
    p.book = book;
    p.chapter = chapter;
    p.verse = v;
    p.moduleCode = module;
    return p;
}

// Only the text, the Bible and the mode vary between tests. The other fields are fixed, so two
// searches differ in nothing but what the caller passes.
std::shared_ptr<MySearchParam> search(const QString& text, const QString& bible, const QString& mode = "WORDSTART")
{
    auto s = std::make_shared<MySearchParam>();
    s->searchText = text;
    s->bibleType = bible;
    s->searchType = mode;
    s->searchAccents = QStringLiteral("WITHACCENTS");
    s->searchWhere = QStringLiteral("WHERETEXT");
    s->searchInterval = QStringLiteral("ENTIRE");
    return s;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// A history of a type whose file lies in a temporary folder.
struct TempHistory {
    // The folder is declared before the history, so it is made first and removed last; the path
    // stays valid as long as the history lives.
    explicit TempHistory(int type) : history(type) { history.fileName = dir.filePath(QStringLiteral("h.xml")); }
    QTemporaryDir dir;
    MyHistory history;
};

} // namespace

class HistoryTest : public ::testing::Test {
protected:
    // The clock must be installed and set before a test adds anything, because the date of the
    // category comes from it.
    void SetUp() override { MyClock::setInstance(&clock); clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 30)).toMSecsSinceEpoch()); }
    // The clock is a member of the fixture and goes away after each test, so the global pointer
    // must not keep referring to it.
    void TearDown() override { MyClock::setInstance(nullptr); }
    VirtualClock clock;
};

TEST_F(HistoryTest, WritesTheDocumentExactly)
{
    TempHistory t(1);
    t.history.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("KJV")), false);
    t.history.writeXML();
    // The text is compared as a whole, so the order of attributes and the blank before each
    // closing bracket are part of the file format.
    EXPECT_EQ(readFile(t.history.fileName),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n"
                             "<category name=\"2026.03.01\" date=\"2026-03-01\" >\n"
                             "  <item bible_type=\"KJV\" book=\"43\" chapter=\"3\" verse=\"16\" />\n"
                             "</category>\n</history>\n"));
    EXPECT_FALSE(t.history.changed);

    struct Case {
        const char* name;
        MyHistoryItem item;
        const char* xml;
    };
    MyHistoryItem dict;
    dict.dictParam = MyDictParam(QStringLiteral("St&rong"), 12);
    dict.dictParam->position = 40;
    MyHistoryItem withBible;
    withBible.searchParam = search(QStringLiteral("a \"b\" <c>"), QStringLiteral("KJV"));
    MyHistoryItem withDict;
    withDict.searchParam = search(QStringLiteral("x'y"), QString());
    withDict.searchParam->dictType = QStringLiteral("Strong");
    MyHistoryItem window;
    window.windowName = QStringLiteral("BIBLE");
    // Ampersands, double quotes and angle brackets are escaped. An apostrophe stays as it is,
    // since the attributes stand in double quotes. A search writes bible_type or dict_type,
    // depending on which is filled, and an entry with only a window name gives no XML at all.
    const Case cases[] = {
        {"dictionary entry", dict, "<item dict_type=\"St&amp;rong\" index=\"12\" pos=\"40\" />"},
        {"search with a Bible", withBible,
         "<item bible_type=\"KJV\" search_keys=\"a &quot;b&quot; &lt;c&gt;\" search_type=\"WORDSTART\" "
         "search_accents=\"WITHACCENTS\" search_where=\"WHERETEXT\" search_interval=\"ENTIRE\" />"},
        {"search with a dictionary", withDict,
         "<item dict_type=\"Strong\" search_keys=\"x'y\" search_type=\"WORDSTART\" search_accents=\"WITHACCENTS\" "
         "search_where=\"WHERETEXT\" search_interval=\"ENTIRE\" />"},
        {"window name", window, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.item.getXML(), QString::fromLatin1(c.xml)) << c.name;

    MyHistory empty(1);
    EXPECT_EQ(empty.getXML(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n</history>\n"));
}

TEST_F(HistoryTest, ReadsBackWhatItWroteWithSpecialCharacters)
{
    TempHistory t(3);
    t.history.addHistoryMySearchParam(search(QStringLiteral("a&b \"c\" <d>"), QStringLiteral("K&J")));
    t.history.writeXML();
    // A second object reads the file, so nothing can come from the memory of the one that wrote
    // it.
    MyHistory back(3);
    back.fileName = t.history.fileName;
    back.readXML();
    ASSERT_EQ(back.categoryV.size(), 1);
    ASSERT_EQ(back.categoryV.get(0).size(), 1);
    const auto& s = back.categoryV.get(0).itemV.get(0).searchParam;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->searchText, QStringLiteral("a&b \"c\" <d>"));
    EXPECT_EQ(s->bibleType, QStringLiteral("K&J"));
    EXPECT_EQ(s->searchType, QStringLiteral("WORDSTART"));
    EXPECT_EQ(back.categoryV.get(0).date->date(), QDate(2026, 3, 1));
    // Reading fills the list but does not count as a change, otherwise a history would be saved
    // again right after loading.
    EXPECT_FALSE(back.changed);
}

TEST_F(HistoryTest, KeepsOneEntryPerVerseAndDayAndAtMostTenDays)
{
    MyHistory bible(1);
    bible.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("KJV")), false);
    bible.addHistoryVerseParam(verse(1, 1, 1, QStringLiteral("KJV")), false);
    // In a verse history the module does not make a new entry: the verse in WEB replaces the same
    // verse in KJV and moves to the front. Two entries remain, 43:3:16 in WEB and then 1:1:1.
    bible.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("WEB")), false);
    ASSERT_EQ(bible.categoryV.get(0).size(), 2);
    EXPECT_EQ(bible.categoryV.get(0).itemV.get(0).verseParam->moduleCode, QStringLiteral("WEB"));

    MyHistory window(0);
    window.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("KJV")), true);
    // With type 0 and the flag set to true, the same verse in two modules counts as two entries.
    window.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("WEB")), true);
    EXPECT_EQ(window.categoryV.get(0).size(), 2);

    // A new day starts a new category; the older day keeps its entry.
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toMSecsSinceEpoch());
    bible.addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("KJV")), false);
    ASSERT_EQ(bible.categoryV.size(), 2);
    EXPECT_EQ(bible.categoryV.get(0).name, QStringLiteral("2026.03.02"));
    EXPECT_EQ(bible.categoryV.get(1).size(), 2);

    // Nine more days join the two already there, which makes eleven. The limit of ten drops the
    // oldest, 1 March, so the last category is 2 March.
    for (int day = 3; day <= 11; ++day) {
        clock.setNow(QDateTime(QDate(2026, 3, day), QTime(8, 0)).toMSecsSinceEpoch());
        bible.addHistoryVerseParam(verse(1, 1, 1, QStringLiteral("KJV")), false);
    }
    EXPECT_EQ(bible.categoryV.size(), 10);
    EXPECT_EQ(bible.categoryV.get(9).name, QStringLiteral("2026.03.02"));
}

TEST_F(HistoryTest, ASearchIsReplacedByTheSameQueryAndAWindowNameOnlyWhenNotOnTop)
{
    MyHistory searches(3);
    searches.addHistoryMySearchParam(search(QStringLiteral("love"), QStringLiteral("KJV")));
    // The mode is not part of what makes a search the same: text and Bible match, so this one
    // takes the place of the first. The search with an empty text that follows is not stored.
    searches.addHistoryMySearchParam(search(QStringLiteral("love"), QStringLiteral("KJV"), QStringLiteral("WORDEXACT")));
    searches.addHistoryMySearchParam(search(QString(), QStringLiteral("KJV")));
    ASSERT_EQ(searches.categoryV.get(0).size(), 1);
    EXPECT_EQ(searches.categoryV.get(0).itemV.get(0).searchParam->searchType, QStringLiteral("WORDEXACT"));

    MyHistory window(0);
    // The second SEARCH equals the entry on top and adds nothing. The last BIBLE is added although
    // the name occurs further down, which leaves BIBLE, SEARCH, BIBLE.
    for (const char* name : {"BIBLE", "SEARCH", "SEARCH", "BIBLE"})
        window.addWindowHistory(QString::fromLatin1(name));
    EXPECT_EQ(window.categoryV.get(0).size(), 3);
}

TEST_F(HistoryTest, TheLastUsedDictionariesKeepSevenAndPreferToDropPlainDictionaries)
{
    // The callback tells which modules may be dropped first, here those whose code begins with D.
    // It is static and shared by all histories, so it is taken out again below, before other tests
    // run.
    MyHistory::setTrimmableDictSource([](const QString& code) { return code.startsWith(QLatin1Char('D')); });
    MyHistory dicts(6);
    dicts.maxChildCount = 7;
    // Oldest first: an e-book, two plain dictionaries, then five others.
    for (const char* code : {"Ebook", "D1", "D2", "N1", "N2", "N3", "N4", "N5"})
        dicts.addHistoryMyDictParam(MyDictParam(QString::fromLatin1(code), 1));
    MyHistory::setTrimmableDictSource(nullptr);
    QStringList codes;
    for (const auto& item : dicts.categoryV.get(0).itemV)
        codes << item.dictParam->moduleCode;
    EXPECT_EQ(codes, (QStringList{"N5", "N4", "N3", "N2", "N1", "D2", "Ebook"}));
}

TEST_F(HistoryTest, ReadingToleratesMissingFilesAndRejectsAnItemBeforeAnyCategory)
{
    TempHistory t(1);
    // The file has not been written yet; reading then leaves the history empty and does not throw.
    t.history.readXML();
    EXPECT_TRUE(t.history.categoryV.empty());

    struct Case {
        const char* name;
        const char* xml;
        int categories;
        bool fails;
    };
    const Case cases[] = {
        {"empty file", "", 0, false},
        {"unreadable date joins today", "<history><category name=\"x\" date=\"nonsense\" ><item book=\"2\" /></category></history>", 1, false},
        {"item before a category", "<history><item book=\"1\" /><category name=\"a\" date=\"2026-01-01\"></category></history>", 0, true},
    };
    // One history reads all the files in turn, so each read has to replace the list. The third
    // case expects 0 categories although the second left one behind, which means a failed read
    // keeps nothing of the earlier content.
    for (const auto& c : cases) {
        QFile f(t.history.fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.xml);
        f.close();
        if (c.fails) {
            EXPECT_THROW(t.history.readXML(), std::exception) << c.name;
        } else {
            EXPECT_NO_THROW(t.history.readXML()) << c.name;
        }
        EXPECT_EQ(t.history.categoryV.size(), c.categories) << c.name;
    }
    // The category without a readable date counts as today's.
    QFile f(t.history.fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cases[1].xml);
    f.close();
    t.history.readXML();
    // The new verse goes into the category that was read, not into a second one. It takes index 0
    // and pushes the item with book 2 to index 1.
    t.history.addHistoryVerseParam(verse(5, 5, 5, QStringLiteral("KJV")), false);
    EXPECT_EQ(t.history.categoryV.size(), 1);
    EXPECT_EQ(t.history.categoryV.get(0).itemV.get(1).verseParam->book, 2);
}

TEST_F(HistoryTest, WritingReplacesTheFileThroughATemporaryOne)
{
    TempHistory t(1);
    t.history.addHistoryVerseParam(verse(1, 1, 1, QStringLiteral("KJV")), false);
    t.history.writeXML();
    const QString before = readFile(t.history.fileName);

    // A leftover temporary file from an interrupted write is replaced.
    {
        QFile leftover(t.history.fileName + QStringLiteral(".tmp"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("garbage");
    }
    t.history.addHistoryVerseParam(verse(2, 2, 2, QStringLiteral("KJV")), false);
    t.history.writeXML();
    EXPECT_FALSE(QFile::exists(t.history.fileName + QStringLiteral(".tmp")));
    EXPECT_TRUE(readFile(t.history.fileName).contains(QStringLiteral("book=\"2\"")));

    // A write that cannot finish leaves the old file whole and the history changed.
    const QString kept = readFile(t.history.fileName);
    // A folder with content now stands where the temporary file would go. It can neither be opened
    // as a file nor removed by a plain delete, so the write has to fail.
    QDir(t.dir.path()).mkpath(QStringLiteral("h.xml.tmp/blocked"));
    t.history.addHistoryVerseParam(verse(3, 3, 3, QStringLiteral("KJV")), false);
    EXPECT_THROW(t.history.writeXML(), std::exception);
    EXPECT_EQ(readFile(t.history.fileName), kept);
    // The flag must stay set after a failed write, or the new entry would be taken for saved and
    // lost.
    EXPECT_TRUE(t.history.changed);
    // Makes sure the second write did change the file, so that the comparison with kept is not
    // merely against the first version.
    EXPECT_NE(before, kept);
}

TEST_F(HistoryTest, ADeletedEntryIsWrittenAtTheNextSave)
{
    auto history = std::make_shared<MyHistory>(1);
    history->addHistoryVerseParam(verse(1, 1, 1, QStringLiteral("KJV")), false);
    // Puts the history in the state it has after a save, so the flag found at the end can only
    // come from deleteEntry().
    history->changed = false;
    MyHistoryDialog dialog;
    dialog.history = history;
    dialog.deleteEntry(0, 0);
    EXPECT_EQ(history->categoryV.get(0).size(), 0);
    // The category stays when its last entry is deleted; only its list becomes empty.
    EXPECT_EQ(history->categoryV.size(), 1);
    EXPECT_TRUE(history->changed);
}

TEST_F(HistoryTest, DialogRowsByHistoryType)
{
    MyHistoryItem v;
    // The module code holds a tab, and the row is expected to show the code unaltered.
    v.verseParam = verse(43, 3, 16, QStringLiteral("0\tKJV"));
    MyHistoryItem bibleSearch;
    bibleSearch.searchParam = search(QStringLiteral("love"), QStringLiteral("KJV"));
    MyHistoryItem dictSearch;
    dictSearch.searchParam = search(QStringLiteral("love"), QString());
    MyHistoryItem map;
    map.windowName = QStringLiteral("MAP");
    MyHistoryItem note;
    note.windowName = QStringLiteral("NOTE");
    // The book name is taken from the item, so the expected rows hold in whatever language the
    // names are given.
    const QString name = v.getBookName();
    struct Case {
        int type;
        const MyHistoryItem* item;
        QString row;
    };
    const auto tr = [](const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); };
    // A history of one kind shows the bare entry, while type 0 puts the kind of window in front of
    // it. A search without a Bible counts as a dictionary search there. MAP has no label and gives
    // question marks, NOTE has one.
    const Case cases[] = {
        {1, &v, "<b>" + name + "</b> / 0\tKJV"},
        {3, &bibleSearch, "<b>love</b>"},
        {0, &v, tr("Bible") + ": <b>" + name + "</b> / 0\tKJV"},
        {0, &bibleSearch, tr("Search_in_Bible") + ": <b>love</b>"},
        {0, &dictSearch, tr("Search_in_dictionary") + ": <b>love</b>"},
        {0, &map, "???"},
        {0, &note, tr("Note")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyHistoryDialog::getRowText(c.type, *c.item), c.row);
    EXPECT_EQ(map.toString(), QString());
}
