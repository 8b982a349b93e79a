/*
 * Drives the verse chooser directly: make() hands over a state and builds a chooser, the tests
 * call its select methods, and helpers read the grid back as texts, tags and colours. A choice
 * runs from the book grid to the chapter grid to the verse grid, and ends with a call to the
 * listener, recorded in verses, and with closing, counted in closes. Tests of the look store their
 * settings before make(), so that the grid is built with them. The rules for colours, sizes and
 * sort keys are static functions and need no chooser. The last tests cover the change of modules,
 * the dialog form and the dialog for the parameters.
 */
#include "ChooserFixture.h"

#include "bible/MyBibleVerseChooserParameterDialog.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "bible/MyBibleVerseChooserSubPanelDialog.h"
#include "support/ScreenOverrides.h"

#include "uiutil/MyTitleLayout.h"
#include "util/MyColor.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/TextView.h"

namespace {

using Chooser = MyBibleVerseChooserSubPanel;

// Sets the alpha bits so that colours compare by their red, green and blue parts. A missing colour
// gives 0, which no opaque colour can equal.
quint32 rgbOf(const std::optional<QColor>& c) { return c ? (c->rgba() | 0xFF000000u) : 0u; }
// The result is dereferenced unchecked, so the text must be a colour that MyColor can read.
quint32 hex(const char* text) { return *MyColor::getColor(QString::fromLatin1(text)) | 0xFF000000u; }

class VerseChooserTest : public ChooserTest {
protected:
    testsupport::BiblePanelOverride biblePanel;

    void SetUp() override
    {
        ChooserTest::SetUp();
        // John 3:16 is the verse the chooser starts from when the state leaves book, chapter and
        // verse at 0.
        biblePanel.onGetCurrentVerse = [] { return std::optional<VerseParam>(VerseParam(43, 3, 16)); };
        // Books 1 to 66 with gaps; Genesis 1 has 31 verses.
        QStringList whole = chapter(1, 1, 31) + chapter(1, 2, 25);
        whole << QStringLiteral("40.1.1") << QStringLiteral("43.1.1") << QStringLiteral("43.2.1") << QStringLiteral("43.3.16") << QStringLiteral("66.22.21");
        install(QStringLiteral("KJV"), QStringLiteral("en"), whole);
        // The New Testament only, without Mark 1.
        install(QStringLiteral("NTO"), QStringLiteral("en"),
                {QStringLiteral("40.1.1"), QStringLiteral("41.2.1"), QStringLiteral("66.1.1")});
    }
    void TearDown() override
    {
        // The chooser goes before the base fixture is taken down; it was built with a pointer to
        // screen and a callback into this object.
        chooser.reset();
        ChooserTest::TearDown();
    }

    /// A chooser in dialog-free form on a state of its own.
    std::shared_ptr<Chooser> make(const QString& code = QStringLiteral("KJV"), int book = 0, int chapterNumber = 0,
                                  int verse = 0)
    {
        // Zeros leave the selection open, and the chooser then takes the current verse of the
        // panel.
        MyBibleVerseChooserState s;
        s.verseChooserListener = verses.listener;
        s.translationChangeEnabled = true;
        s.bibleType1 = code;
        s.selectedBook = book;
        s.selectedChapter = chapterNumber;
        s.selectedVerse = verse;
        // The state travels through this static member, so it has to be set right before the
        // constructor runs.
        Chooser::handOver = s;
        // Replaces the chooser of an earlier call, while closes keeps counting across them.
        chooser = std::make_shared<Chooser>(&screen, nullptr, [this] { ++closes; });
        return chooser;
    }

    // Looks the table up on each call because a change of mode puts a new one in its place; the
    // result is null if the first child is not a table.
    std::shared_ptr<TableLayout> grid() const
    {
        return std::dynamic_pointer_cast<TableLayout>(chooser->textScrollView->children.get(0));
    }
    // The cast is unchecked: the cells of a row have to be text views.
    static TextView& cell(const std::shared_ptr<TableRowA>& row, int i)
    {
        return *std::static_pointer_cast<TextView>(row->children.get(i));
    }
    /// Each row of the grid: its cells' texts joined by "|".
    QStringList rowTexts() const
    {
        QStringList out;
        for (const auto& row : grid()->rows) {
            QStringList cells;
            for (int i = 0; i < row->children.size(); ++i)
                cells << cell(row, i).text.value_or(QString());
            out << cells.join(u'|');
        }
        return out;
    }
    /// The number cell of a book, chapter or verse.
    TextView* numberCell(int number) const
    {
        for (const auto& row : grid()->rows)
            for (int i = 0; i < row->children.size(); ++i) {
                TextView& c = cell(row, i);
                // Headers and fillers carry no tag, so the tag is tested before it is read as an
                // int. The pointer found belongs to the grid on show and has to be fetched again
                // after the grid changes; a number that is not there gives null.
                if (c.tag.has_value() && std::any_cast<int>(c.tag) == number)
                    return &c;
            }
        return nullptr;
    }

    // Declared before the chooser, so it is destroyed after it; the chooser receives its address.
    ViewState screen;
    std::shared_ptr<Chooser> chooser;
    // A recorded call reads as mode, four module codes and the verse, with "-" for an empty code:
    // "0 KJV - - - 1.2.25".
    VerseCalls verses;
    int closes = 0;
};

} // namespace

TEST(VerseChooserLook, ColourSchemes)
{
    struct Case {
        const char* scheme;
        int shade;
        const char* background;
    };
    // BLUE lags one shade behind BLUE2: its shade 2 is shade 3 there, and its shade 3 is shade 4.
    // RED_BG has the same background for shades 1 and 9.
    const Case cases[] = {
        {"BLUE2", 2, "#B1CBFB"}, {"BLUE2", 3, "#D8E5FD"}, {"BLUE2", 4, "#C5D8FC"}, {"BLUE2", 6, "#6F9FF8"},
        {"BLUE", 2, "#D8E5FD"},  {"BLUE", 3, "#C5D8FC"},  {"YELLOW", 4, "#EFE8BD"}, {"GRAY2", 1, "#F4F5F6"},
        {"PURPLE", 5, "#C6CED2"}, {"RED_BG", 1, "#780c0e"}, {"RED_BG", 9, "#780c0e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quint32(Chooser::backgroundColorOf(QString::fromLatin1(c.scheme), c.shade)), hex(c.background))
            << c.scheme << " " << c.shade;
    // A shade that the scheme does not know gives 0, which stands for no colour.
    EXPECT_EQ(Chooser::backgroundColorOf(QStringLiteral("GREEN"), 7), 0);
    // The selected shade of this dark scheme is calculated by brightening its base colour, so the
    // expected value is calculated the same way.
    EXPECT_EQ(quint32(Chooser::backgroundColorOf(QStringLiteral("GRAY_BG"), 6)),
              MyColor::brighter(hex("#343c3f")) | 0xFF000000u);

    EXPECT_EQ(quint32(Chooser::foregroundColorOf(QStringLiteral("BLUE_BG"), 1)), hex("#FFEEC2"));
    // As an int, -1 has all bits set, which is opaque white.
    EXPECT_EQ(Chooser::foregroundColorOf(QStringLiteral("BLUE_BG"), 6), -1);
    // Shade 0 gets the dark text colour even in a scheme with a dark background.
    EXPECT_EQ(quint32(Chooser::foregroundColorOf(QStringLiteral("BLUE_BG"), 0)), 0xFF323232u);
    EXPECT_EQ(quint32(Chooser::foregroundColorOf(QStringLiteral("BLUE2"), 6)), 0xFF323232u);

    EXPECT_EQ(quint32(Chooser::sessionColorOf(QStringLiteral("BLUE2"))), hex("#587eb1"));
    EXPECT_EQ(quint32(Chooser::sessionColorOf(QStringLiteral("GRAY_BG"))), hex("#403B35"));
    EXPECT_EQ(quint32(Chooser::sessionColorOf(QStringLiteral("GRAY2"))), hex("#736E68"));
}

TEST(VerseChooserLook, SizeStepsAndBookKeys)
{
    struct Case {
        const char* step;
        int font;
        int padding;
    };
    // Downward steps take one from the font and two from the padding: -5 gives 16 - 5 = 11 and 18
    // - 10 = 8. Upward the padding grows faster, so +1 leaves the font at 16 and raises the
    // padding to 20. A text that is no known step, such as 7 without a sign, gives the default.
    const Case cases[] = {{"DEFAULT", 16, 18}, {"0", 16, 18}, {"7", 16, 18}, {"-5", 11, 8}, {"-1", 15, 16},
                          {"+1", 16, 20},      {"+3", 17, 24}, {"+5", 20, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(Chooser::cellSizeOf(QString::fromLatin1(c.step)), std::make_pair(c.font, c.padding)) << c.step;

    // The number in front moves to the end, so 1 Kings sorts under k and not among the digits.
    EXPECT_EQ(Chooser::bookSortKey(QStringLiteral("1Kgs")), QStringLiteral("kgs1"));
    // Only the ends are trimmed.
    EXPECT_EQ(Chooser::bookSortKey(QStringLiteral(" 2 Sam 12 ")), QStringLiteral("sam  12"));
    // The code ABCDEFG is cut to five letters and a dot, and the slash stands between two codes;
    // an empty first code leaves no slash in front.
    EXPECT_EQ(Chooser::databaseText(QStringLiteral("KJV"), QStringLiteral("ABCDEFG"), QString(), QString()),
              QStringLiteral("KJV/ABCDE."));
    EXPECT_EQ(Chooser::databaseText(QString(), QStringLiteral("ASV"), QString(), QString()), QStringLiteral("ASV"));
}

TEST_F(VerseChooserTest, TheBookGridOfAWholeBible)
{
    make();
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("BOOK"));
    const QStringList rows = rowTexts();
    // Landscape, 5 columns: a header, 8 rows of the Old Testament, a header, 6 rows of the New.
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows[0], QStringLiteral(" Old Testament"));
    EXPECT_EQ(rows[8].count(u'|'), 4);
    EXPECT_TRUE(rows[8].endsWith(u'|')); // book 39 and one filler
    EXPECT_EQ(rows[9], QStringLiteral(" New Testament"));
    // The last row holds books 65 and 66, so the three cells after them are empty fillers.
    EXPECT_EQ(rows[15].split(u'|').mid(2), QStringList(3, QString()));
    // Leviticus has no chapter here, but the module spans 1 to 66: nothing greyed.
    for (int book = 1; book <= 66; ++book)
        EXPECT_NE(rgbOf(numberCell(book)->textColor), 0xFF969696u) << book;
    // Book groups by shade; the current book in shade 6.
    EXPECT_EQ(rgbOf(numberCell(1)->backgroundColor), hex("#ECF2FE"));
    EXPECT_EQ(rgbOf(numberCell(6)->backgroundColor), hex("#B1CBFB"));
    EXPECT_EQ(rgbOf(numberCell(18)->backgroundColor), hex("#D8E5FD"));
    EXPECT_EQ(rgbOf(numberCell(43)->backgroundColor), hex("#6F9FF8"));
    EXPECT_EQ(numberCell(43)->text, MyBookUtil::getBookName(43));
    EXPECT_EQ(chooser->titleLayout->titleBookTextView->text, MyBookUtil::getBookName(43));
    // The colon belongs to the chapter part of the title, not to the verse part.
    EXPECT_EQ(chooser->titleLayout->titleChapterTextView->text, QStringLiteral("3:"));
    EXPECT_EQ(chooser->titleLayout->titleVerseTextView->text, QStringLiteral("16"));
    EXPECT_EQ(chooser->titleLayout->titleDatabaseTextView->text, QStringLiteral("KJV"));
}

TEST_F(VerseChooserTest, ANewTestamentModuleGreysWhatItLacks)
{
    make(QStringLiteral("NTO"));
    // Books 1 and 39 lie before the first book of the module. Mark, book 41, is grey although the
    // module has Mark 2, because its first chapter is missing.
    for (int book : {1, 39, 41})
        EXPECT_EQ(rgbOf(numberCell(book)->textColor), 0xFF969696u) << book;
    for (int book : {40, 66})
        EXPECT_EQ(rgbOf(numberCell(book)->textColor), 0xFF323232u) << book;
    // A greyed book still opens: a chapter grid of its header alone.
    chooser->selectCell(*numberCell(10));
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("CHAPTER"));
    // With no chapter to show, the header row itself is filled up to five cells, hence the four
    // bars that the header of a filled grid does not have.
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral(" Chapter||||")});
    EXPECT_EQ(chooser->titleLayout->titleChapterTextView->text, QStringLiteral(" ? "));

    // No module at all: an empty book grid, and the other grids fail.
    make(QStringLiteral("NONE"));
    EXPECT_TRUE(rowTexts().isEmpty());
    // The book grid copes with a missing module, whereas building the chapter grid throws.
    EXPECT_THROW(chooser->getChapterTableLayout(), MyException);
}

TEST_F(VerseChooserTest, ColumnsFollowTheSettingsAndTheOrientation)
{
    struct Case {
        bool portrait;
        const char* fullNames;
        const char* columns;
        int expected;
    };
    // A setting of 0 picks the number by itself: 5 for short names, and for full names 1 in
    // portrait and 2 in landscape. The 3 is taken as it is, and x, being no number, counts like 0.
    const Case cases[] = {
        {false, "N", "0", 5}, {true, "N", "0", 5}, {true, "Y", "0", 1},
        {false, "Y", "0", 2}, {false, "N", "3", 3}, {false, "Y", "x", 2},
    };
    for (const Case& c : cases) {
        // The window must have its new shape before make(), because the orientation decides which
        // setting is read.
        window.resize(c.portrait ? QSize(600, 900) : QSize(1000, 700));
        flush();
        setting(QStringLiteral("VERSE_CHOOSER_FULL_NAMES"), QString::fromLatin1(c.fullNames));
        // Each case writes the setting of its own orientation, so a value left by an earlier case
        // is overwritten before it can be used.
        setting(c.portrait ? QStringLiteral("VERSE_CHOOSER_BOOK_COLUMN_PORTRAIT")
                           : QStringLiteral("VERSE_CHOOSER_BOOK_COLUMN_LANDSCAPE"),
                QString::fromLatin1(c.columns));
        make();
        const auto rows = grid()->rows;
        // Row 0 is the header with its single cell; row 1 is the first with books.
        EXPECT_EQ(rows.get(1)->children.size(), c.expected) << c.portrait << c.fullNames << c.columns;
        if (QLatin1String(c.fullNames) == QLatin1String("Y")) {
            EXPECT_EQ(numberCell(1)->text, MyBookUtil::getBookName(1, false));
        }
    }
    // One column: every number in a row of its own.
    setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_COLUMN_LANDSCAPE"), QStringLiteral("1"));
    window.resize(1000, 700);
    flush();
    make(QStringLiteral("KJV"), 1, 1);
    chooser->selectVerse();
    // One header and a row for each of the 31 verses of Genesis 1.
    EXPECT_EQ(grid()->rows.size(), 1 + 31);
}

TEST_F(VerseChooserTest, TheVerseGridOf31Verses)
{
    // The chapter settings apply to the verse grid too, as the font and padding below show.
    setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_SIZE_LANDSCAPE"), QStringLiteral("+5"));
    make(QStringLiteral("KJV"), 1, 1, 4);
    chooser->selectVerse();
    const QStringList rows = rowTexts();
    // 31 verses in five columns fill six rows and begin a seventh; the header makes eight.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral(" Verse"));
    EXPECT_EQ(rows[1], QStringLiteral("1|2|3|4|5"));
    EXPECT_EQ(rows[7], QStringLiteral("31||||"));
    TextView* four = numberCell(4);
    EXPECT_EQ(rgbOf(four->backgroundColor), hex("#6F9FF8"));
    EXPECT_EQ(rgbOf(numberCell(5)->backgroundColor), hex("#9EBEFA"));
    // Step +5 stands for font 20 and padding 30, as in the table of size steps.
    EXPECT_EQ(four->textSize, 20);
    EXPECT_EQ(four->paddingTop.value_or(0), 30);
    // The chapter grid: shade 3, two chapters.
    chooser->selectChapter();
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral(" Chapter"), QStringLiteral("1|2|||")}));
    // Chapter 2 is checked because chapter 1 is the selected one and has the colour of the
    // selection.
    EXPECT_EQ(rgbOf(numberCell(2)->backgroundColor), hex("#D8E5FD"));
}

TEST_F(VerseChooserTest, AlphabeticalOrderEvensTheColours)
{
    setting(QStringLiteral("VERSE_CHOOSER_ALPHABETIC"), QStringLiteral("Y"));
    make();
    QStringList names;
    QStringList keys;
    for (const auto& row : grid()->rows)
        for (int i = 0; i < row->children.size(); ++i) {
            TextView& c = cell(row, i);
            // Cells without a tag are fillers and would spoil the list of names.
            if (!c.tag.has_value())
                continue;
            names << *c.text;
            keys << Chooser::bookSortKey(*c.text);
            // The current book keeps the colour of the selection and is left out; the others share
            // one shade, since groups of books mean nothing in this order.
            if (std::any_cast<int>(c.tag) != 43) {
                EXPECT_EQ(rgbOf(c.backgroundColor), hex("#B1CBFB")) << c.text->toStdString();
            }
        }
    EXPECT_EQ(names.size(), 66);
    // The keys were collected in the order of the grid, so they must already equal their sorted
    // copy.
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    EXPECT_FALSE(rowTexts().contains(QStringLiteral(" Old Testament")));

    setting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"), QStringLiteral("GREEN_BG"));
    make();
    // Books 20 and 60, one from each Testament, have the same light text, because in this order
    // they share a shade.
    EXPECT_EQ(rgbOf(numberCell(20)->textColor), hex("#FFEEC2"));
    EXPECT_EQ(rgbOf(numberCell(60)->textColor), hex("#FFEEC2"));
}

TEST_F(VerseChooserTest, ClicksWalkFromBookToVerseAndChoose)
{
    make();
    // The same book keeps chapter and verse.
    chooser->selectCell(*numberCell(43));
    EXPECT_EQ(chooser->state.selectedChapter, 3);
    EXPECT_EQ(rgbOf(numberCell(3)->backgroundColor), hex("#6F9FF8"));
    chooser->selectBook();
    chooser->selectCell(*numberCell(1));
    // Another book makes the old chapter and verse meaningless, so both are open again until
    // chosen.
    EXPECT_EQ(chooser->titleLayout->titleChapterTextView->text, QStringLiteral(" ? "));
    EXPECT_EQ(chooser->titleLayout->titleVerseTextView->text, QStringLiteral(" ? "));
    chooser->selectCell(*numberCell(2));
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("VERSE"));
    // The 25 verses of Genesis 2 fill five rows below the header.
    EXPECT_EQ(rowTexts().size(), 1 + 5);
    chooser->selectCell(*numberCell(25));
    // Choosing the verse is the last step: the listener is told once and the chooser closes once.
    EXPECT_EQ(verses.calls, QStringList{QStringLiteral("0 KJV - - - 1.2.25")});
    EXPECT_EQ(closes, 1);

    // A long press chooses at once: chapter 1, verse 1 of a new book.
    verses.calls.clear();
    make();
    chooser->selectCellByLongClick(*numberCell(40));
    EXPECT_EQ(verses.calls, QStringList{QStringLiteral("0 KJV - - - 40.1.1")});
    // The current book with what was chosen so far.
    verses.calls.clear();
    make(QStringLiteral("KJV"), 43, 3);
    chooser->selectCellByLongClick(*numberCell(43));
    // The state left the verse open; the 16 agrees with the current verse, which is in the same
    // chapter.
    EXPECT_EQ(verses.calls, QStringList{QStringLiteral("0 KJV - - - 43.3.16")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(VerseChooserTest, EachChooserTellsItsOwnOpener)
{
    make();
    auto first = chooser;
    VerseCalls other;
    MyBibleVerseChooserState s;
    s.verseChooserListener = other.listener;
    s.bibleType1 = QStringLiteral("NTO");
    // Overwrites the shared member while the first chooser still exists; the first must go on
    // using the listener it took when it was built.
    Chooser::handOver = s;
    auto second = std::make_shared<Chooser>(&screen, nullptr, nullptr);
    // numberCell searches the grid of chooser, which is the same object as first.
    first->selectCellByLongClick(*numberCell(40));
    EXPECT_EQ(verses.calls, QStringList{QStringLiteral("0 KJV - - - 40.1.1")});
    EXPECT_TRUE(other.calls.isEmpty());

    // Closing tells nobody.
    verses.calls.clear();
    make();
    chooser->close();
    // One closing comes from the choice made in the first chooser, the other from close() on the
    // new one.
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(verses.calls.isEmpty());
}

TEST_F(VerseChooserTest, PreviousTogglesBetweenTwoSelections)
{
    make();
    // The stored selection is the parallel mode and the module codes, separated by tabs; empty
    // codes are left out, as the "0\tKJV" below shows.
    chooser->state.prevSelectedParallelType = QStringLiteral("2\tNTO\tKJV");
    // Going back to the previous selection has to work even when changing the translation is
    // disabled.
    chooser->state.translationChangeEnabled = false;
    chooser->operation_BIBLE_CHANGE();
    EXPECT_EQ(chooser->state.parallelMode, 2);
    EXPECT_EQ(chooser->state.bibleType1, QStringLiteral("NTO"));
    EXPECT_EQ(chooser->titleLayout->titleDatabaseTextView->text, QStringLiteral("NTO/KJV"));
    // The selection that was just left takes the place of the one restored, so a second call leads
    // back to it.
    EXPECT_EQ(chooser->state.prevSelectedParallelType, QStringLiteral("0\tKJV"));
    chooser->operation_BIBLE_CHANGE();
    EXPECT_EQ(chooser->state.bibleType1, QStringLiteral("KJV"));
    EXPECT_TRUE(chooser->state.bibleType2.isEmpty());

    // Nothing to switch to: the translation chooser, unless that is disabled.
    chooser->state.prevSelectedParallelType = QString();
    chooser->operation_BIBLE_CHANGE();
    flush();
    // No dialog is on top, which means that the translation chooser stayed closed.
    EXPECT_EQ(top(), nullptr);
    chooser->state.translationChangeEnabled = true;
    chooser->operation_BIBLE_CHANGE();
    flush();
    EXPECT_NE(top(), nullptr);
}

TEST_F(VerseChooserTest, ANewSelectionRebuildsTheGridOrFallsBackToBooks)
{
    make(QStringLiteral("KJV"), 1, 2);
    chooser->selectChapter();
    // Genesis 2 exists in KJV: the chapter grid stays.
    chooser->onMyBibleTranslationParallelChooserListener(0, QStringLiteral("KJV"), QString(), QString(), QString());
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("CHAPTER"));
    // Not in NTO: back to the books.
    chooser->onMyBibleTranslationParallelChooserListener(0, QStringLiteral("NTO"), QString(), QString(), QString());
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("BOOK"));
    // A code without a module is taken, reported, and the grid stays.
    const auto before = grid();
    chooser->onMyBibleTranslationParallelChooserListener(1, QStringLiteral("GONE"), QStringLiteral("KJV"), QString(),
                                                         QString());
    EXPECT_EQ(chooser->titleLayout->titleDatabaseTextView->text, QStringLiteral("GONE/KJV"));
    EXPECT_EQ(grid(), before);
    // The missing module is reported exactly once, and the two changes before it reported nothing.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(VerseChooserTest, TheDialogFormPassesTheChoiceOnAndCloses)
{
    MyBibleVerseChooserState s;
    s.verseChooserListener = verses.listener;
    s.bibleType1 = QStringLiteral("KJV");
    // A parallel view with two modules, to see that mode and second code reach the listener
    // unchanged.
    s.parallelMode = 1;
    s.bibleType2 = QStringLiteral("NTO");
    auto dialog = Chooser::openInDialog(s);
    flush();
    ASSERT_TRUE(dialog->isShowing());
    ASSERT_TRUE(dialog->chooser);
    // The helpers read the grid through this member, so it has to point to the chooser inside the
    // dialog.
    chooser = dialog->chooser;
    chooser->selectCellByLongClick(*numberCell(66));
    flush();
    EXPECT_EQ(verses.calls, QStringList{QStringLiteral("1 KJV NTO - - 66.1.1")});
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(VerseChooserTest, SettingsAreStoredForTheOrientationTheDialogOpenedIn)
{
    make();
    chooser->selectChapter();
    // A value of the other orientation, which the dialog must leave alone.
    setting(QStringLiteral("VERSE_CHOOSER_BOOK_COLUMN_PORTRAIT"), QStringLiteral("4"));
    // A value that matches no item: the list shows no selection for it, and OK must not overwrite
    // it.
    setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_SIZE_LANDSCAPE"), QStringLiteral("odd"));
    auto d = std::make_shared<MyBibleVerseChooserParameterDialog>(chooser);
    d->show();
    flush();
    EXPECT_FALSE(d->isPortrait);
    EXPECT_EQ(d->dialogTitleTextView->text, QStringLiteral("Parameters (Verse chooser) - Landscape"));
    EXPECT_EQ(d->colorTypeSpinner->getSelectedItemCode().toString(), QStringLiteral("BLUE2"));
    EXPECT_EQ(d->colorTypeSpinner->getCount(), 18);
    EXPECT_EQ(d->bookSizeSpinner->getSelectedItemCode().toString(), QStringLiteral("0"));
    // The label has a sign while the code of the selected step is a plain 0.
    EXPECT_EQ(d->bookSizeSpinner->items.get(6)->text, QStringLiteral("+0"));
    EXPECT_EQ(d->chapterSizeSpinner->getSelectedItemPosition(), -1);
    EXPECT_EQ(d->bookColumnSpinner->items.get(3)->text, QStringLiteral("3 column(s)"));
    EXPECT_TRUE(d->textShadowCheckBox->checked.value_or(false));
    EXPECT_TRUE(d->openInDialogCheckBox->checked.value_or(false));

    // Full names pick one column, and back.
    d->bookFullNamesCheckBox->checked = true;
    // Assigning checked does not run the handler, so the test calls it as a click would.
    d->bookFullNamesCheckBox->onCheckedChanged();
    EXPECT_EQ(d->bookColumnSpinner->getSelectedItemCode().toString(), QStringLiteral("1"));
    d->bookFullNamesCheckBox->checked = false;
    d->bookFullNamesCheckBox->onCheckedChanged();
    EXPECT_EQ(d->bookColumnSpinner->getSelectedItemCode().toString(), QStringLiteral("0"));
    // Set without calling the handler, so the column choice stays at 0 while full names are on;
    // the stored values below expect this pair.
    d->bookFullNamesCheckBox->checked = true;

    d->colorTypeSpinner->setSelectedItem(QStringLiteral("RED_BG"));
    d->bookSizeSpinner->setSelectedItem(QStringLiteral("DEFAULT"));
    d->chapterColumnSpinner->setSelectedItem(QStringLiteral("7"));
    d->openInDialogCheckBox->checked = false;
    // The window turning meanwhile changes nothing.
    window.resize(600, 900);
    flush();
    d->okButtonClicked();
    flush();
    EXPECT_FALSE(d->isShowing());
    // Values that were not touched are written too, such as N for the alphabetical order, while
    // the portrait entry keeps the 4 from above.
    const std::pair<const char*, const char*> stored[] = {
        {"VERSE_CHOOSER_COLOR_TYPE", "RED_BG"},
        {"VERSE_CHOOSER_BOOK_COLUMN_LANDSCAPE", "0"},
        {"VERSE_CHOOSER_CHAPTER_COLUMN_LANDSCAPE", "7"},
        {"VERSE_CHOOSER_BOOK_SIZE_LANDSCAPE", "DEFAULT"},
        {"VERSE_CHOOSER_CHAPTER_SIZE_LANDSCAPE", "odd"},
        {"VERSE_CHOOSER_BOOK_COLUMN_PORTRAIT", "4"},
        {"VERSE_CHOOSER_FULL_NAMES", "Y"},
        {"VERSE_CHOOSER_ALPHABETIC", "N"},
        {"VERSE_CHOOSER_TEXT_SHADOW", "Y"},
        {"VERSE_CHOOSER_OPEN_IN_DIALOG", "N"},
    };
    for (const auto& [key, value] : stored)
        EXPECT_EQ(setting(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    // Null means that no value was ever stored under the portrait name.
    EXPECT_TRUE(setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_SIZE_PORTRAIT")).isNull());
    // The chooser takes the scheme and shows its books again.
    EXPECT_EQ(chooser->colorType, QStringLiteral("RED_BG"));
    // The chooser was showing chapters when the dialog opened, so OK has brought it back to the
    // books.
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("BOOK"));
}

TEST_F(VerseChooserTest, CancelStoresNothing)
{
    make();
    chooser->selectVerse();
    auto d = std::make_shared<MyBibleVerseChooserParameterDialog>(chooser);
    d->show();
    flush();
    // Changed first, so that a value stored by mistake would show up in the checks below.
    d->colorTypeSpinner->setSelectedItem(QStringLiteral("GRAY"));
    clickButton(MyUtil::fordit2(QStringLiteral("Cancel")));
    EXPECT_FALSE(d->isShowing());
    EXPECT_TRUE(setting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE")).isNull());
    EXPECT_TRUE(setting(QStringLiteral("VERSE_CHOOSER_FULL_NAMES")).isNull());
    // Unlike OK, Cancel leaves the chooser in the grid it was showing.
    EXPECT_EQ(chooser->chooserMode, QStringLiteral("VERSE"));
}
