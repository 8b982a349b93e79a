/*
 * Fills the reading panel with a chapter and checks what it then shows and which verse it takes as
 * current. Most tests install small modules through the fixture, choose a mode and translations
 * with setSelectedBible, call fillBibleWithOneChapter, and read the result back from readingLayout
 * and f.util(). Mode 0 shows one translation as plain views, mode 1 puts two above each other in a
 * table, and mode 2 puts them side by side. The rules for finding the neighbouring chapter and for
 * limiting the font size are also checked directly through static functions. Font size, start-up
 * flag and last used Bibles are global state, reached without going through the panel.
 */
#include "bible/BiblePanelFixture.h"

#include "bible/BibleFixtures.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "history/MyHistory.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TextView.h"

#include <gtest/gtest.h>

namespace {

// A view without a document gives an empty string, so a check on its text fails instead of
// crashing.
QString plainOf(const MyBibleDictText& view)
{
    auto doc = view.getMyDocument();
    return doc ? doc->getSpannableText()->toPlainText() : QString();
}

/// What the reading layout shows: per direct view or table row, the texts of its verse views.
QList<QStringList> shownRows(const MyBibleDictLayout& layout)
{
    // A cell reads like "KJV 1:" followed by the text, with runs of white space reduced to one
    // blank so that spacing doesn't matter to the checks. A row without verse views stays in the
    // result as an empty list and counts as a row.
    QList<QStringList> out;
    for (const auto& row : layout.getBibleDictTextVector()) {
        QStringList cells;
        for (const auto& v : row)
            cells << v->moduleCode + QLatin1Char(' ') + QString::number(v->verse) + QLatin1Char(':')
                    + plainOf(*v).simplified();
        out << cells;
    }
    return out;
}

// Returns the first table among the direct children, or null when there is none. The tests use
// this to tell single mode from the two table modes.
std::shared_ptr<TableLayout> tableOf(const MyBibleDictLayout& layout)
{
    for (const auto& child : layout.children)
        if (auto t = std::dynamic_pointer_cast<TableLayout>(child))
            return t;
    return nullptr;
}

/// The notice shown in place of the verses (a view may follow it), or "".
QString messageOf(const MyBibleDictLayout& layout)
{
    if (layout.children.empty())
        return QString();
    // A first child of another kind, or one without spanned text, reads as an empty notice.
    auto text = std::dynamic_pointer_cast<TextView>(layout.children.get(0));
    return text && text->textSpanned ? text->textSpanned->toPlainText() : QString();
}

} // namespace

TEST(SubPanelFill, SingleModeShowsOneViewPerVerseAndMarksTheCurrentOne)
{
    BiblePanelFixture f;
    // Both chapters have five verses, so ten rows below would mean that the fill had shown more
    // than the chapter asked for.
    f.addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1"), QStringLiteral("43.2")}, 5);
    auto sub = f.subPanel();
    sub->setSelectedBible(0, QStringLiteral("KJV"));
    sub->fillBibleWithOneChapter(43, 1, 3);

    const auto rows = shownRows(*sub->readingLayout);
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(rows[i].size(), 1);
        EXPECT_TRUE(rows[i][0].startsWith(QStringLiteral("KJV %1:").arg(i + 1))) << rows[i][0].toStdString();
        EXPECT_TRUE(rows[i][0].contains(QStringLiteral("text of 43.1:%1").arg(i + 1))) << rows[i][0].toStdString();
    }
    EXPECT_FALSE(tableOf(*sub->readingLayout));
    // View indexes count from 0, so verse 3 of a chapter that starts at verse 1 has index 2.
    EXPECT_EQ(f.util().getCurrentViewIndex(), 2);
    EXPECT_EQ(f.util().getCurrentVerse().verse, 3);
    EXPECT_EQ(f.util().getCurrentVerse().moduleCode, QStringLiteral("KJV"));
    EXPECT_EQ(sub->titleLayout->titleDatabaseTextView->text, QStringLiteral("KJV"));
    EXPECT_EQ(MyLastUsedBible::getInstance()->lastUsedBibleTypeV.size(), 1);
    EXPECT_EQ(MyLastUsedBible::getInstance()->lastUsedBibleTypeV.get(0), QStringLiteral("KJV"));
}

TEST(SubPanelFill, CompareAndParallelModesLayOutTableRows)
{
    struct Case {
        int mode;
        // Four verses in two translations take 4 * 2 rows in mode 1 and 4 rows in mode 2, each
        // plus the closing row: 9 and 5. Verse 4, which A lacks, still gets a view for A, hence
        // the full cell counts in its rows.
        int tableRows;
        QList<int> cellsPerRow;
    };
    // Chapter of three verses in A, four in B: the fourth only B has, and the
    // end of the chapter is a row without verse views.
    const Case cases[] = {
        {1, 4 * 2 + 1, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {2, 4 + 1, {2, 2, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        // Each case has its own fixture, so the panel starts without the selection and table of
        // the case before.
        BiblePanelFixture f;
        f.addChapters(QStringLiteral("A"), {QStringLiteral("43.1")}, 3);
        f.addChapters(QStringLiteral("B"), {QStringLiteral("43.1")}, 4);
        auto sub = f.subPanel();
        sub->setSelectedBible(c.mode, QStringLiteral("A"), QStringLiteral("B"));
        sub->fillBibleWithOneChapter(43, 1, 2);

        auto table = tableOf(*sub->readingLayout);
        ASSERT_TRUE(table) << c.mode;
        EXPECT_EQ(table->getChildCount(), c.tableRows) << c.mode;
        QList<int> cells;
        for (const auto& row : shownRows(*sub->readingLayout))
            cells << static_cast<int>(row.size());
        EXPECT_EQ(cells, c.cellsPerRow) << c.mode;
        const auto rows = shownRows(*sub->readingLayout);
        EXPECT_TRUE(rows[0].join('|').contains(QStringLiteral("A text of 43.1:1"))) << c.mode;
        // Compared: A's verse above B's; parallel: side by side.
        const QString second = c.mode == 1 ? rows[1].join('|') : rows[0].value(1);
        // In mode 2 the text comes from value(1), which gives an empty string when the second
        // column is missing, so this check then fails without an index out of range.
        EXPECT_TRUE(second.startsWith(QStringLiteral("B 1:"))) << c.mode << second.toStdString();
        EXPECT_TRUE(second.contains(QStringLiteral("B text of 43.1:1"))) << c.mode;
        // The current verse view is that of the first Bible at verse 2.
        auto current = sub->readingLayout->getBibleDictTextFromIndex(f.util().getCurrentViewIndex());
        // The view is looked up through the index and judged by its verse and module, so the test
        // doesn't depend on how views are numbered in each mode.
        ASSERT_TRUE(current) << c.mode;
        EXPECT_EQ(current->verse, 2) << c.mode;
        EXPECT_EQ(current->moduleCode, QStringLiteral("A")) << c.mode;
        EXPECT_EQ(sub->titleLayout->titleDatabaseTextView->text, QStringLiteral("A/B")) << c.mode;
    }
}

TEST(SubPanelFill, MissingTranslationsAndChapters)
{
    BiblePanelFixture f;
    f.addChapters(QStringLiteral("A"), {QStringLiteral("43.1")}, 3);
    f.addChapters(QStringLiteral("NT"), {QStringLiteral("40.1"), QStringLiteral("43.1")}, 2);
    f.addChapters(QStringLiteral("OT"), {QStringLiteral("1.1")}, 2);
    auto sub = f.subPanel();
    // The reference is used across all the fills below, which relies on the panel changing this
    // layout in place and not replacing it.
    auto& layout = *sub->readingLayout;

    // A second Bible that lacks the chapter leaves its column out.
    sub->setSelectedBible(2, QStringLiteral("A"), QStringLiteral("OT"));
    // OT holds only Genesis 1, so for John 1 each row is left with the single cell of A.
    sub->fillBibleWithOneChapter(43, 1, 1);
    auto rows = shownRows(layout);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].size(), 1);

    // Only one of the selected Bibles installed: single mode.
    sub->setSelectedBible(2, QStringLiteral("A"), QStringLiteral("MISSING"));
    sub->fillBibleWithOneChapter(43, 1, 2);
    // Without a table, the three verses of A are direct views, although mode 2 was asked for.
    EXPECT_FALSE(tableOf(layout));
    EXPECT_EQ(shownRows(layout).size(), 3);

    // New Testament only: the message, and no window history entry.
    AppUIUtil::startUpFlag = true;
    // With no category yet the count is 0, as get(0) needs an element. A first entry made by the
    // fill would then show as 1 against 0.
    const int before = AppUIUtil::getWindowHistory()->categoryV.empty()
        ? 0
        : AppUIUtil::getWindowHistory()->categoryV.get(0).itemV.size();
    // NT has only books 40 and 43 and is asked for book 1; further down OT, which has only book 1,
    // is asked for book 43. Each gets the notice that fits what it holds.
    sub->setSelectedBible(0, QStringLiteral("NT"));
    sub->fillBibleWithOneChapter(1, 1, 1);
    // The expected text goes through the same lookup as the notice, so the check doesn't depend on
    // the language of the interface.
    EXPECT_EQ(messageOf(layout), MyUtil::fordit2(QStringLiteral("This_translation_is_a_New_Testament_only_")));
    const int after = AppUIUtil::getWindowHistory()->categoryV.empty()
        ? 0
        : AppUIUtil::getWindowHistory()->categoryV.get(0).itemV.size();
    EXPECT_EQ(after, before);
    sub->setSelectedBible(0, QStringLiteral("OT"));
    sub->fillBibleWithOneChapter(43, 1, 1);
    EXPECT_EQ(messageOf(layout), MyUtil::fordit2(QStringLiteral("This_translation_is_an_Old_Testament_only_")));

    // No Bible installed for the first code: the download text with the module folder.
    sub->setSelectedBible(0, QStringLiteral("NONE"));
    sub->fillBibleWithOneChapter(43, 1, 1);
    EXPECT_TRUE(messageOf(layout).contains(MyDbUtil::getDatabasePath())) << messageOf(layout).toStdString();
    // With the way to the download screen under it.
    ASSERT_EQ(layout.children.size(), 2);
    EXPECT_EQ(layout.children.get(1)->id, QStringLiteral("noBibleDownloadButton"));
}

TEST(SubPanelFill, VersePlacesAndRefills)
{
    BiblePanelFixture f;
    f.addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 4);
    auto sub = f.subPanel();
    sub->setSelectedBible(0, QStringLiteral("KJV"));
    auto& u = f.util();

    // Book 0 is kept as the current place and still counts as a fill.
    sub->fillBibleWithOneChapter(0, 1, 1);
    EXPECT_EQ(u.getCurrentVerse().book, 0);
    EXPECT_TRUE(sub->filledOnce);

    // A verse outside the chapter is moved to its nearest end: 0 becomes 1, and 99 becomes 4, the
    // last of four verses, with view index 3.
    sub->fillBibleWithOneChapter(43, 1, 0);
    EXPECT_EQ(u.getCurrentVerse().verse, 1);
    sub->fillBibleWithOneChapter(43, 1, 99);
    EXPECT_EQ(u.getCurrentVerse().verse, 4);
    EXPECT_EQ(u.getCurrentViewIndex(), 3);

    // The same verse again builds nothing, unless a refill is asked for.
    const auto firstView = sub->readingLayout->getBibleDictTextFromIndex(0);
    // The fill for verse 99 ended at verse 4, so this asks for the place already shown. Whether
    // the chapter was rebuilt is seen from the first view being the same object or another one.
    sub->fillBibleWithOneChapter(43, 1, 4);
    EXPECT_EQ(sub->readingLayout->getBibleDictTextFromIndex(0), firstView);
    sub->bibleTitleOnOff();
    EXPECT_NE(sub->readingLayout->getBibleDictTextFromIndex(0), firstView);
    // The request for a refill is used up by the refill, or each later fill of the same verse
    // would build the chapter again.
    EXPECT_FALSE(sub->refillNeeded);

    // Start-up without a stored place shows John 1:1.
    sub->fillBibleWithOneChapterWithLast();
    EXPECT_EQ(u.getCurrentVerse().book, 43);
    EXPECT_EQ(u.getCurrentVerse().chapter, 1);
    EXPECT_EQ(u.getCurrentVerse().verse, 1);
}

TEST(SubPanelFill, NextAndPreviousChapter)
{
    // The search goes by the chapters the module has, not by counting. After Genesis 2 comes
    // Exodus 1, which starts at verse 2, so {1, 2, 2} leads to {2, 1, 2}. John 1 isn't in the
    // module, so from there next finds John 3 and previous finds Matthew 1.
    struct Case {
        const char* name;
        VerseParam from;
        bool next;
        VerseParam want; // book 0: stays
    };
    // smallBible: Genesis 1-2, Exodus 1 without verse 1, Matthew 1:1, John 3-4, Revelation 22:21.
    const Case cases[] = {
        {"next to the first verse of the next chapter", {1, 1, 1}, true, {1, 2, 1}},
        {"next into a chapter that lacks verse 1", {1, 2, 2}, true, {2, 1, 2}},
        {"next out of a chapter that lacks verse 1", {2, 1, 2}, true, {40, 1, 1}},
        {"next from a chapter the module lacks", {43, 1, 5}, true, {43, 3, 1}},
        {"next in the last chapter goes to its last verse", {66, 22, 1}, true, {66, 22, 21}},
        {"next from the very last verse stays", {66, 22, 21}, true, {0, 0, 0}},
        {"previous from verse 5 goes to the chapter before", {43, 3, 5}, false, {40, 1, 1}},
        {"previous out of a chapter that lacks verse 1", {2, 1, 3}, false, {1, 2, 1}},
        {"previous from a chapter the module lacks", {43, 1, 1}, false, {40, 1, 1}},
        {"previous in the first chapter goes to verse 1", {1, 1, 2}, false, {1, 1, 1}},
        {"previous from the first verse stays", {1, 1, 1}, false, {0, 0, 0}},
    };
    // Locals are destroyed in reverse order, so bible goes before the scope that supplied its
    // path.
    ModuleTestScope scope;
    const QString path = scope.path(QStringLiteral("small.bbl"));
    ModuleKindWriter::bible(smallBible()).write(path);
    MyBibleDbFile bible(path);
    for (const Case& c : cases) {
        const auto got = c.next ? MyStackBibleSubPanel::nextChapterOf(bible, c.from)
                                : MyStackBibleSubPanel::prevChapterOf(bible, c.from);
        // Staying is reported as an empty result, not as the starting place, so this case has to
        // be handled before got is dereferenced.
        if (c.want.book == 0) {
            EXPECT_FALSE(got) << c.name;
            continue;
        }
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->book, c.want.book) << c.name;
        EXPECT_EQ(got->chapter, c.want.chapter) << c.name;
        if (c.next) {
            EXPECT_EQ(got->verse, c.want.verse) << c.name;
        }
    }
}

TEST(SubPanelFill, ChapterButtonsMoveThroughTheFirstBibleWithoutHistory)
{
    BiblePanelFixture f;
    f.addBible(smallBible(), QStringLiteral("small.bbl"));
    auto sub = f.subPanel();
    sub->setSelectedBible(0, QStringLiteral("KJV"));
    auto& u = f.util();
    AppUIUtil::startUpFlag = true;
    // Starts in the last chapter of Genesis, so the first move already crosses into another book.
    sub->fillBibleWithOneChapter(1, 2, 2);

    sub->operation_BIBLE_NEXT_CHAPTER();
    EXPECT_EQ(u.getCurrentVerse().book, 2);
    EXPECT_EQ(u.getCurrentVerse().chapter, 1);
    // A chapter without verse 1 is shown, not reported missing.
    const auto rows = shownRows(*sub->readingLayout);
    // Both verses that Exodus 1 has in this module are shown, and the first row is the chapter's
    // first existing verse.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0][0].contains(QStringLiteral("Now these are the names"))) << rows[0][0].toStdString();

    sub->operation_BIBLE_NEXT_CHAPTER();
    EXPECT_EQ(u.getCurrentVerse().book, 40);
    sub->operation_BIBLE_PREV_CHAPTER();
    EXPECT_EQ(u.getCurrentVerse().book, 2);
    EXPECT_EQ(u.getCurrentVerse().chapter, 1);
    EXPECT_EQ(shownRows(*sub->readingLayout).size(), 2);
    // Recording being on matters here: it shows that the button moves didn't leave it switched
    // off. The empty list and the missing current entry show that they added nothing.
    EXPECT_TRUE(u.getHistoryRecording());
    EXPECT_TRUE(u.getHistoryPrevNext().prevV.empty());
    EXPECT_FALSE(u.getHistoryPrevNext().current);

    // Without a chapter mode nothing moves.
    u.setChapterMode(false);
    sub->operation_BIBLE_NEXT_CHAPTER();
    EXPECT_EQ(u.getCurrentVerse().book, 2);
}

TEST(SubPanelFill, ZoomKeepsTheFontSizeWithinBounds)
{
    struct Case {
        // The result is size plus step, held between 7 and 71: 70 + 5 = 75 gives 71, and 8 - 5 = 3
        // gives 7. A step of 0 leaves the size alone.
        int size, step, want;
    };
    const Case cases[] = {
        {20, 1, 21}, {71, 1, 71}, {70, 5, 71}, {7, -1, 7}, {8, -5, 7}, {20, -1, 19}, {20, 60, 71}, {30, -40, 7},
        {20, 0, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyStackBibleSubPanel::zoomedFontSize(c.size, c.step), c.want) << c.size << " " << c.step;

    BiblePanelFixture f;
    f.addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 2);
    auto sub = f.subPanel();
    sub->setSelectedBible(0, QStringLiteral("KJV"));
    sub->fillBibleWithOneChapter(43, 1, 1);
    // The font size is global, so it is set here and not taken from what an earlier test may have
    // left.
    FontProperty::setFontSize(70);
    // 70 + 30 = 100 is cut to 71, which puts the next zoom at the upper bound already.
    sub->operation_BIBLE_ZOOM_IN(30);
    EXPECT_EQ(FontProperty::getFontSize(), 71);
    const auto before = sub->readingLayout->getBibleDictTextFromIndex(0);
    sub->operation_BIBLE_ZOOM_IN(1);
    EXPECT_EQ(FontProperty::getFontSize(), 71);
    // The chapter is redrawn even when the size stays.
    EXPECT_NE(sub->readingLayout->getBibleDictTextFromIndex(0), before);
    // 9 - 10 = -1 is raised to 7, and zooming out from there must leave it at 7.
    FontProperty::setFontSize(9);
    sub->operation_BIBLE_ZOOM_IN(-10);
    EXPECT_EQ(FontProperty::getFontSize(), 7);
    sub->operation_BIBLE_ZOOM_OUT();
    EXPECT_EQ(FontProperty::getFontSize(), 7);
}
