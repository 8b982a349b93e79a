/*
 * Drives the highlight pop-up the way a user does and checks what gets stored and what the verse
 * then shows. A kind is chosen in the quick pop-up, which opens the highlight tool; taps on words
 * of the verse view then go through the tool's click type (whole verse, word or range) and set or
 * clear ranges. The tests read the result twice, as ranges from the module's stored highlights and
 * as formatting in the redrawn document. Everything happens on verse 2 of a three-verse Bible, so
 * the neighbouring verse can prove that nothing spills over.
 */
#include "bible/BibleSubPanelUiFixture.h"

#include "bible/MyBibleHighlightUtil.h"
#include "bible/MyQuickActionItemView.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyScrollUtil.h"
#include "highlight/MyHighlight.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyDocumentSpan.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/PopupWindow.h"
#include "util/MyColor.h"

namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

// Adds the real highlight tool to the sub-panel fixture, with its own KJV module, and keeps the
// sub-panel, the Bible and the row of verse 2 for the helpers. They rely on SetUp() having filled
// these members.
class BibleHighlightPopupTest : public BibleSubPanelUiTest {
protected:
    void SetUp() override
    {
        BibleSubPanelUiTest::SetUp();
        // The fixture logs the pop-up instead of opening it.
        MyBibleHighlightUtil::installHooks();
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral(
                                    "param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n"
                                    "43.1.1 In the beginning was the Word.\n"
                                    "43.1.2 Jesus wept, and said: amen!\n"
                                    "43.1.3 The end.\n")))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
        // Drops the module registry, so that the next lookup scans the folder and finds the file
        // just written. It has to come before showing() asks for KJV.
        MyDbUtil::releaseInstance();
        sub = showing(QStringLiteral("KJV"), 43, 1, 2);
        // The hooks reach the tool through the registry's Bible panel.
        AppUIUtil::myPanels().biblePanel = panel();
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
        row = bible->searchStartRowID(43, 1, 2);
    }
    void TearDown() override
    {
        // Released before the base class cleans up, so that this test holds neither a sub-panel
        // nor an open Bible through that cleanup.
        sub.reset();
        bible.reset();
        BibleSubPanelUiTest::TearDown();
    }

    MyBibleHighlightUtil& tool() { return *sub->myHighlightUtil; }

    /// Opens the quick pop-up and chooses the kind, as the user does.
    void choose(int kind)
    {
        // Kinds count from 1 and the pop-up's items from 0: kind 1 is the background colour, 2 the
        // foreground colour, 3 bold, 4 italic, 5 underline. A failed assertion leaves just this
        // helper, not the calling test.
        MyHighlightToolInterface::instance().openBibleHighlightPopup();
        auto* quick = MyQuickPopupWindow::lastMyQuickPopupWindow();
        ASSERT_NE(quick, nullptr);
        quick->actionItemList.get(kind - 1)->onClickListener();
        flush();
    }

    std::shared_ptr<MyBibleDictText> verseView(int verse = 2)
    {
        return sub->readingLayout->getBibleDictTextFromVerse(43, 1, verse, QStringLiteral("KJV"));
    }

    /// A tap on the character of the shown verse text where `word` starts (plus `into`).
    void tapWord(const QString& word, int into = 1, int verse = 2)
    {
        auto view = verseView(verse);
        ASSERT_NE(view, nullptr);
        // An offset in the text the view shows, which is not to be mixed with the positions in the
        // verse that stored() returns. The first occurrence counts, and a missing word gives -1
        // and fails below.
        const int at = view->getText().value_or(QString()).indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        // handleSingleTap() takes no coordinates, so the selection stands in for the touched
        // place. With the default of 1 it lies just after the word's first letter, inside the word
        // and not on its edge.
        view->setSelection(at + into);
        view->handleSingleTap();
        flush();
    }

    /// The stored ranges of a kind on the verse, as (pos, posEnd) pairs.
    QList<QPair<int, int>> stored(int kind)
    {
        QList<QPair<int, int>> out;
        // The same row as start and end limits the query to verse 2. The -9 for a missing position
        // cannot be mistaken for a real one, so such a highlight fails the comparison.
        for (const auto& m : MyHighlight::getModuleHighlights(bible.get(), row, row, kind, false, true))
            out << qMakePair(m->pos.value_or(-9), m->posEnd.value_or(-9));
        return out;
    }

    /// The run of the verse view's document that shows the first letter of the word.
    const MyDocumentSpan* runOf(const QString& word, int verse = 2)
    {
        auto view = verseView(verse);
        auto doc = view ? view->getMyDocument() : nullptr;
        if (!doc)
            return nullptr;
        // Walks the runs while p holds the offset where the current one starts. With runs of 6 and
        // 4 characters and a word at 6, the first run ends too early (6 < 6 fails) and the second
        // is returned. The word must occur in the verse. The pointer leads into the current
        // document, so the tests ask again after each tap instead of keeping it.
        const int at = view->getText().value_or(QString()).indexOf(word);
        int p = 0;
        for (const auto& s : doc->textSpanList) {
            if (at < p + s->length())
                return s.get();
            p += s->length();
        }
        return nullptr;
    }

    std::shared_ptr<MyStackBibleSubPanel> sub;
    std::shared_ptr<MyBibleDb> bible;
    int row = -1;
};

} // namespace

// Verse 2 reads "Jesus wept, and said: amen!": Jesus 0-4, wept 6-9, and 12-14,
// said 16-19, amen 22-25, "!" 26, in the verse's own positions.
TEST_F(BibleHighlightPopupTest, AWordTapStoresTheWordAndASecondTapClearsIt)
{
    // Opened by hand and not through choose(), to check the labels and their order, on which
    // choose() depends.
    MyHighlightToolInterface::instance().openBibleHighlightPopup();
    auto* quick = MyQuickPopupWindow::lastMyQuickPopupWindow();
    ASSERT_NE(quick, nullptr);
    QStringList labels;
    for (const auto& item : quick->actionItemList)
        labels << item->tooltipText.value_or(QString());
    EXPECT_EQ(labels, (QStringList{tr("Background_color"), tr("Foreground_color"), tr("Bold"), tr("Italic"),
                                   tr("Underline")}));
    // Item 3 is the italic one, kind 4.
    quick->actionItemList.get(3)->onClickListener();
    flush();
    ASSERT_TRUE(tool().isPopupOpen());
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    EXPECT_EQ(tool().highlightType, 4);
    EXPECT_EQ(tool().clickType, QStringLiteral("ALL"));

    tool().wordButton->onClickListener();
    EXPECT_TRUE(tool().isPopupOpen()) << "switching the click type keeps the pop-up";
    EXPECT_EQ(tool().clickType, QStringLiteral("WORD"));
    EXPECT_EQ(tool().highlightType, 4);

    ASSERT_NE(runOf(QStringLiteral("wept")), nullptr);
    // Checked before the tap, so that the italic found afterwards can come just from the
    // highlight.
    EXPECT_FALSE(runOf(QStringLiteral("wept"))->italic);
    tapWord(QStringLiteral("wept"));
    EXPECT_EQ(stored(4), (QList<QPair<int, int>>{{6, 9}})) << "the word alone, no separators";
    ASSERT_NE(runOf(QStringLiteral("wept")), nullptr);
    EXPECT_TRUE(runOf(QStringLiteral("wept"))->italic) << "the redrawn verse carries the highlight";
    EXPECT_FALSE(runOf(QStringLiteral("Jesus"))->italic);

    // Lands one letter further into the word than the first tap: clearing goes by the word, not by
    // the exact character.
    tapWord(QStringLiteral("wept"), 2);
    EXPECT_TRUE(stored(4).isEmpty());
    EXPECT_FALSE(runOf(QStringLiteral("wept"))->italic);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleHighlightPopupTest, WordModeWidensOverNeighboursOfTheSameKind)
{
    choose(5);
    tool().setHighlightClickType(QStringLiteral("WORD"));
    using Ranges = QList<QPair<int, int>>;
    struct Step {
        const char* word;
        Ranges after;
    };
    // The steps build on each other, so their order matters. "wept" (6-9) takes the blank at 5
    // because "Jesus" is highlighted, and "and" (12-14) takes 10 and 11. Clearing "wept" removes
    // 5-9 and also 10-11 from the range of "and". "amen" does not reach back to "and", as "said"
    // between them is plain, but it takes the "!" at 26. Ranges that touch stay separate entries.
    const Step steps[] = {
        {"Jesus", {{0, 4}}},
        {"wept", {{0, 4}, {5, 9}}},          // the blank to the highlighted word joins
        {"and", {{0, 4}, {5, 9}, {10, 14}}}, // and so do ", "
        {"wept", {{0, 4}, {12, 14}}},        // clearing takes the separators on both sides
        {"amen", {{0, 4}, {12, 14}, {22, 26}}}, // the last word reaches the end of the verse
    };
    for (const Step& step : steps) {
        tapWord(QString::fromLatin1(step.word));
        EXPECT_EQ(stored(5), step.after) << step.word;
    }
    EXPECT_TRUE(stored(1).isEmpty()) << "another kind is never touched";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleHighlightPopupTest, WholeVerseModeSetsAndClears)
{
    choose(1);
    EXPECT_EQ(tool().clickType, QStringLiteral("ALL"));
    const QString colour = MyColor::getColorHexString(MyHighlight::getLastBackgroundColor());
    tapWord(QStringLiteral("and"));
    // Read directly, since stored() leaves out the colour value.
    const auto whole = MyHighlight::getModuleHighlights(bible.get(), row, row, 1, false, true);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole.elementAt(0)->pos, 0);
    EXPECT_EQ(whole.elementAt(0)->posEnd, 26);
    EXPECT_EQ(whole.elementAt(0)->highlightValue, colour) << "the swatch colour as hex";
    ASSERT_NE(runOf(QStringLiteral("Jesus")), nullptr);
    EXPECT_TRUE(runOf(QStringLiteral("Jesus"))->background.has_value());
    EXPECT_TRUE(MyHighlight::getModuleHighlights(bible.get(), row + 1, 0, 1, false, true).empty())
        << "only the tapped verse";

    // A different word than the first tap: in this mode the whole verse counts, wherever it is
    // touched.
    tapWord(QStringLiteral("Jesus"));
    EXPECT_TRUE(stored(1).isEmpty()) << "a verse with a highlight of the kind is cleared";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleHighlightPopupTest, RangeModeFillsBetweenTwoTapsOfOneVerseAndKind)
{
    using Ranges = QList<QPair<int, int>>;
    choose(4);
    tool().selectRangeButton->onClickListener();
    EXPECT_EQ(tool().clickType, QStringLiteral("RANGE"));
    tapWord(QStringLiteral("Jesus"));
    EXPECT_EQ(stored(4), (Ranges{{0, 4}}));
    tapWord(QStringLiteral("and"));
    // The second word is stored, then the pending action fills from the first tap on.
    EXPECT_EQ(stored(4), (Ranges{{0, 14}}));
    // The fill has used up the pending first tap, so a third tap would not extend the same range.
    EXPECT_FALSE(tool().selectRangeButton->tag1.has_value());

    // The next word touches the last selection: nothing is filled.
    choose(3);
    tool().selectRangeButton->onClickListener();
    tapWord(QStringLiteral("wept"));
    tapWord(QStringLiteral("and"));
    // "wept" starts at 6 and not at 5, because the range on "Jesus" is of kind 4 and does not
    // count for kind 3. "and" then takes the ", " before it and starts at 10, right after 9, which
    // leaves no gap to fill.
    EXPECT_EQ(stored(3), (Ranges{{6, 9}, {10, 14}}));

    // A change of kind between the taps fills nothing.
    choose(5);
    tool().selectRangeButton->onClickListener();
    tapWord(QStringLiteral("Jesus"));
    choose(2);
    tool().selectRangeButton->onClickListener();
    tapWord(QStringLiteral("amen"));
    // Had the two taps been joined, one of the kinds would span from "Jesus" to "amen"; instead
    // each keeps its own word.
    EXPECT_EQ(stored(5), (Ranges{{0, 4}}));
    EXPECT_EQ(stored(2), (Ranges{{22, 26}}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleHighlightPopupTest, ClosingEndsHighlightMode)
{
    choose(3);
    ASSERT_TRUE(tool().isPopupOpen());
    AppUIUtil::closeHighlight();
    EXPECT_FALSE(tool().isPopupOpen());
    // The second close goes to the tool itself, after the first one went through the general entry
    // point.
    tool().closeHighlightPopupWindow();
    EXPECT_FALSE(tool().isPopupOpen()) << "closing a closed pop-up does nothing";

    // Without the pop-up a tap is an ordinary tap.
    tapWord(QStringLiteral("wept"));
    EXPECT_TRUE(stored(3).isEmpty());

    choose(3);
    sub->beforeClick();
    EXPECT_FALSE(tool().isPopupOpen()) << "the sub-panel's own clicks close it";
}

TEST_F(BibleHighlightPopupTest, DoubleTapAndTurningTheScreenWhileHighlighting)
{
    // Scrolling needs the panel on screen.
    std::unique_ptr<QWidget> page(panel()->createPage(nullptr));
    page->resize(700, 500);
    page->show();
    flush();
    // Fetched once and used for both double taps below, so the pop-up is what makes the difference
    // between them.
    auto view = verseView();
    ASSERT_NE(view, nullptr);

    choose(3);
    view->handleDoubleTap();
    flush();
    EXPECT_FALSE(sub->myScrollUtil->isScrolling()) << "a double tap while highlighting is not a scroll toggle";
    EXPECT_TRUE(tool().isPopupOpen());

    sub->changeOrientation();
    flush();
    EXPECT_FALSE(tool().isPopupOpen()) << "turning the screen closes the pop-up";

    view->handleDoubleTap();
    flush();
    EXPECT_TRUE(sub->myScrollUtil->isScrolling()) << "without the pop-up a double tap starts scrolling";
    // Turning the screen ends scrolling as well, just as it closed the pop-up above.
    sub->changeOrientation();
    EXPECT_FALSE(sub->myScrollUtil->isScrolling());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
