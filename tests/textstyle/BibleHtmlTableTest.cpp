/*
 * Checks which rows, translations, labels and pager entries MyBibleHtmlTable produces for a
 * chapter. Each test writes small Bibles into a Library and takes a table whose openBible callback
 * looks codes up there, so the Library has to outlive the table. The calls go in a fixed order:
 * myInit with a panel state, initBibleTextFormat with the translation codes, then the request for
 * rows or text. Rows are read back through versesOf, and documents through DocView.
 */
#include "FormatterFixtures.h"

#include "search/MySearchDataStore.h"
#include "textstyle/MyBibleHtmlTable.h"
#include "textstyle/StyleConstants.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

/// A Bible of one chapter (John 3) with the given number of verses.
ModuleKindWriter::Bible chapterOf(const QString& code, int verses)
{
    // The first arg() fills both places of %1, so verse 2 of KJV becomes "43.3.2 KJV verse 2".
    QString text = QStringLiteral("param BIBLE_TYPE = ") + code + QLatin1Char('\n');
    for (int v = 1; v <= verses; ++v)
        text += QStringLiteral("43.3.%1 %2 verse %1\n").arg(v).arg(code);
    // A row after the chapter makes an overrun visible: versesOf would end with an extra 1.
    text += QStringLiteral("43.4.1 next chapter\n");
    return ModuleKindWriter::Bible::fromText(text);
}

// Members are destroyed in reverse order, so the map lets go of its databases before the scopes
// they were opened in end.
struct Library {
    UserDataScope userData;
    ModuleTestScope scope;
    QHash<QString, std::shared_ptr<MyBibleDb>> bibles;

    void add(const QString& code, int verses) { bibles.insert(code, openTestBible(scope, chapterOf(code, verses), code + ".bbl")); }
    /// The main panel's state showing a whole chapter in the mode.
    std::shared_ptr<MyBiblePanelUtil> panel(int parallelType)
    {
        // "second" only fills the panel's argument in the parallel modes. The translations a table
        // really opens are the codes given to initBibleTextFormat. Titles and line formatting are
        // on so that a test can see whether the table takes them over.
        auto state = quietPanel();
        state->showSelection(parallelType, QString(), parallelType != 0 ? QStringLiteral("second") : QString());
        state->setDisplayTitle(true);
        state->setDisplayLineFormatting(true);
        return state;
    }
    /// A table that opens the library's Bibles and takes its state for the main panel's.
    MyBibleHtmlTable table()
    {
        // An unknown code yields a null pointer from value(), which is how the tests stand for a
        // translation that is not installed. The callback captures this Library by address.
        MyBibleHtmlTable t;
        t.sources.openBible = [this](const QString& code) { return bibles.value(code); };
        t.sources.mainPanel = true;
        return t;
    }
};

// Lists the verse number of each row in table order, with -1 where the cell is empty. When codes
// is given, it receives one entry a row, so both lists share their indexes. The const_cast only
// serves to call the getters; nothing is written.
QList<int> versesOf(const MySearchDataStore& rows, QStringList* codes = nullptr)
{
    QList<int> out;
    auto& table = const_cast<MySearchDataStore&>(rows);
    for (int r = 0; r < table.getRowCount(); ++r) {
        out << static_cast<int>(table.getLongValueAt2(r, MySearchDataStore::COL_VERSE).value_or(-1));
        if (codes)
            *codes << table.getStringValueAt2(r, MySearchDataStore::COL_DBTYPE);
    }
    return out;
}

// Both ends are included: range(1, 3) is 1, 2, 3. A start above the end gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

// The panel asks for mode 2, but "NONE" is not in the library, so the table falls back to mode 0
// and takes over the panel's titles and line formatting.
TEST(BibleHtmlTable, MissingSecondTranslationMeansSingleMode)
{
    Library lib;
    lib.add(QStringLiteral("KJV"), 3);
    MyBibleHtmlTable table = lib.table();
    table.myInit(lib.panel(2), nullptr);
    table.initBibleTextFormat(QStringLiteral("KJV"), QStringLiteral("NONE"));
    EXPECT_EQ(table.parallelType, 0);
    EXPECT_FALSE(table.bibleDb2);
    EXPECT_TRUE(table.bibleTextFormat->isDisplayTitles());
    EXPECT_TRUE(table.bibleTextFormat->isDisplayFormatText());
    auto doc = std::make_shared<MyDocument>();
    table.initBibleTextFormatDoc(doc);
    table.makeDetail(-1, 43, 3, 2, false, false);
    // The translation name is a label of the parallel modes, so its absence shows that the
    // fallback reached the text as well.
    EXPECT_FALSE(DocView{doc}.text().contains(QLatin1String("(KJV)")));
}

// Here the second Bible does open, but its only verse is 1.1.1. It is removeByChapter that drops
// it, together with its format, because it has nothing for 43.3.
TEST(BibleHtmlTable, DropsTranslationsThatLackTheChapter)
{
    Library lib;
    lib.add(QStringLiteral("A"), 3);
    lib.bibles.insert(QStringLiteral("OT"), openTestBible(lib.scope,
                                                          ModuleKindWriter::Bible::fromText(QStringLiteral(
                                                              "param BIBLE_TYPE = OT\n1.1.1 a\n")),
                                                          QStringLiteral("ot.bbl")));
    MyBibleHtmlTable table = lib.table();
    table.myInit(lib.panel(1), nullptr);
    table.initBibleTextFormat(QStringLiteral("A"), QStringLiteral("OT"));
    ASSERT_TRUE(table.bibleDb2);
    table.removeByChapter(43, 3, 1);
    EXPECT_FALSE(table.bibleDb2);
    EXPECT_FALSE(table.bibleTextFormat2);
    // Unlike a translation that fails to open, one dropped for its chapter leaves the mode as it
    // was.
    EXPECT_EQ(table.parallelType, 1);
    EXPECT_EQ(versesOf(*table.getChapterVerseParams(43, 3, 1)), range(1, 3));
}

TEST(BibleHtmlTable, WholeChapterLabelsAreShortSuperscripts)
{
    Library lib;
    lib.add(QStringLiteral("A"), 3);
    auto panel = lib.panel(0);
    MyBibleHtmlTable table = lib.table();
    table.myInit(panel, nullptr);
    table.initBibleTextFormat(QStringLiteral("A"));
    EXPECT_TRUE(table.bibleTextFormat->isOnlyShortVerseNumber());
    EXPECT_TRUE(table.bibleTextFormat->isVerseNumberSuperscript());
    panel->setChapterMode(false);
    // The format is set up anew from the panel, so both calls are repeated after the chapter mode
    // changes.
    table.myInit(panel, nullptr);
    table.initBibleTextFormat(QStringLiteral("A"));
    EXPECT_FALSE(table.bibleTextFormat->isOnlyShortVerseNumber());
    EXPECT_FALSE(table.bibleTextFormat->isVerseNumberSuperscript());
    EXPECT_EQ(table.bibleTextFormat->getVerseNumberDelimiterBefore(), QStringLiteral(" "));

    auto doc = std::make_shared<MyDocument>();
    table.makeFooter(*doc);
    EXPECT_EQ(DocView{doc}.text(), QStringLiteral("\n\n"));
}

// 95 rows at 30 a page make four pages, the last with 5 rows. Page p links to row (p - 1) * 30, so
// page 3 carries NEXT = 60 and page 4 NEXT = 90. The current page is grey and has no value.
TEST(BibleHtmlTable, PagerTexts)
{
    Library lib;
    lib.add(QStringLiteral("A"), 3);
    MyBibleHtmlTable table = lib.table();
    table.myInit(lib.panel(0), nullptr);
    table.initBibleTextFormat(QStringLiteral("A"));
    // In the cases below, blue goes with an entry that carries a PREVIOUS or NEXT value, and grey
    // with one that carries neither.
    const quint32 blue = 0xFF2196F3u;
    const quint32 grey = 0xFF9E9E9Eu;
    struct Item {
        QString text;
        quint32 colour;
        QString previous;
        QString next;
    };
    struct Case {
        int firstRow;
        QString heading;
        QList<Item> items;
    };
    // These two entries carry "Y" instead of a row number when they lead somewhere. They turn grey
    // at the first and the last page.
    const QString prev = QStringLiteral("<< Previous");
    const QString next = QStringLiteral("Next >>");
    const Case cases[] = {
        {30,
         QStringLiteral("31-60 / 95 row(s):"),
         {{prev, blue, QStringLiteral("Y"), QString()},
          {QStringLiteral(" 1 "), blue, QString(), QStringLiteral("0")},
          {QStringLiteral(" 2 "), grey, QString(), QString()},
          {QStringLiteral(" 3 "), blue, QString(), QStringLiteral("60")},
          {QStringLiteral(" 4 "), blue, QString(), QStringLiteral("90")},
          {next, blue, QString(), QStringLiteral("Y")}}},
        {90,
         QStringLiteral("91-95 / 95 row(s):"),
         {{prev, blue, QStringLiteral("Y"), QString()},
          {QStringLiteral(" 4 "), grey, QString(), QString()},
          {next, grey, QString(), QString()}}},
        {0,
         QStringLiteral("1-30 / 95 row(s):"),
         {{prev, grey, QString(), QString()}, {QStringLiteral(" 1 "), grey, QString(), QString()}}},
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<MyDocument>();
        table.makeDetailUnfinished(*doc, 95, 30, c.firstRow);
        DocView v{doc};
        EXPECT_EQ(v.runs().at(1), c.heading);
        for (const Item& item : c.items) {
            // The spaces around a page number keep the search from matching digits inside the
            // heading, such as the 1 in "31-60".
            const int at = v.find(item.text);
            ASSERT_GE(at, 0) << item.text.toStdString();
            EXPECT_EQ(*v.runAt(at)->color, item.colour) << c.firstRow << item.text.toStdString();
            EXPECT_EQ(v.valueAt(QStringLiteral("PREVIOUS"), at), item.previous) << c.firstRow << item.text.toStdString();
            EXPECT_EQ(v.valueAt(QStringLiteral("NEXT"), at), item.next) << c.firstRow << item.text.toStdString();
        }
        EXPECT_TRUE(v.text().endsWith(QLatin1Char('\n')));
    }
}

// The chapter has as many rows as its longest chosen translation: A with C gives 31, A with B and
// C gives 32, A alone 30.
TEST(BibleHtmlTable, RowsOfTranslationsOfDifferentLengths)
{
    Library lib;
    lib.add(QStringLiteral("A"), 30);
    lib.add(QStringLiteral("B"), 32);
    lib.add(QStringLiteral("C"), 31);
    struct Case {
        QString second;
        QString third;
        QList<int> verses;
    };
    const Case cases[] = {
        {QStringLiteral("C"), QString(), range(1, 31)},
        {QStringLiteral("B"), QStringLiteral("C"), range(1, 32)},
        {QString(), QString(), range(1, 30)},
    };
    for (const auto& c : cases) {
        MyBibleHtmlTable table = lib.table();
        table.myInit(lib.panel(2), nullptr);
        table.initBibleTextFormat(QStringLiteral("A"), c.second, c.third);
        QStringList codes;
        EXPECT_EQ(versesOf(*table.getChapterVerseParams(43, 3, 1), &codes), c.verses) << c.second.toStdString();
        // Rows that A has carry its code. The rows past verse 30 come from a longer translation
        // and leave the code column empty.
        EXPECT_EQ(codes.mid(0, 30), QStringList(QList<QString>(30, QStringLiteral("A"))));
        for (const QString& code : codes.mid(30))
            EXPECT_TRUE(code.isEmpty());
    }

    // A row only the second translation has shows only that translation.
    MyBibleHtmlTable table = lib.table();
    table.myInit(lib.panel(2), nullptr);
    table.initBibleTextFormat(QStringLiteral("A"), QStringLiteral("C"));
    EXPECT_EQ(table.parallelType, 2);
    // The panel state asks for titles, yet mode 2 turns them off.
    EXPECT_FALSE(table.bibleTextFormat->isDisplayTitles());
    auto doc1 = std::make_shared<MyDocument>();
    auto doc2 = std::make_shared<MyDocument>();
    // The first document takes translation A and the second takes C.
    table.initBibleTextFormatDocFromFull(doc1, doc2, nullptr, nullptr);
    table.makeDetail(-1, 43, 3, 31, false, false);
    EXPECT_TRUE(doc1->textSpanList.isEmpty());
    EXPECT_TRUE(DocView{doc2}.text().contains(QLatin1String("C verse 31")));
    // The same documents are used again, so the check that doc1 is empty has to come before this
    // call.
    table.makeDetail(-1, 43, 3, 5, true, false);
    // The labels are superscript runs, so look at the runs' own texts.
    EXPECT_TRUE(DocView{doc1}.runs().join(QString()).contains(QLatin1String("(A)"))) << "translation names in parallel modes";
    EXPECT_TRUE(DocView{doc2}.runs().join(QString()).contains(QLatin1String("(C)")));
}

// Verse numbers must come from the rows themselves and not be counted from 1. The neighbours
// 43.2.1 and 43.4.1 are both verse 1, so a row taken from either would show up as a 1 in the list.
TEST(BibleHtmlTable, ChapterWithoutVerseOneStillHasItsRows)
{
    Library lib;
    lib.bibles.insert(QStringLiteral("GAP"),
                      openTestBible(lib.scope,
                                    ModuleKindWriter::Bible::fromText(QStringLiteral(
                                        "param BIBLE_TYPE = GAP\n43.2.1 before\n43.3.2 two\n43.3.3 three\n"
                                        "43.3.4 four\n43.4.1 after\n")),
                                    QStringLiteral("gap.bbl")));
    lib.add(QStringLiteral("B"), 5);
    struct Case {
        QString second;
        QList<int> verses;
    };
    // With B the table gains verse 5, past GAP's last verse 4. B's verse 1 is left out although
    // GAP lacks it.
    const Case cases[] = {
        {QString(), {2, 3, 4}},
        // The longer second translation adds only the verses past the first's last one.
        {QStringLiteral("B"), {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        MyBibleHtmlTable table = lib.table();
        table.myInit(lib.panel(2), nullptr);
        table.initBibleTextFormat(QStringLiteral("GAP"), c.second);
        QStringList codes;
        EXPECT_EQ(versesOf(*table.getChapterVerseParams(43, 3, 1), &codes), c.verses) << c.second.toStdString();
        EXPECT_EQ(codes.mid(0, 3), QStringList(QList<QString>(3, QStringLiteral("GAP"))));
    }
}
