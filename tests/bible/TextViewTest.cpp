/*
 * Exercises the text views and the layout that holds them: attributes and verses found at a
 * position, the fields set by the makers, the search for verse views, and the path of gestures and
 * menus to the owner. A view passes a touch to its layout, which remembers the view and calls the
 * owner's callbacks. The fixture creates one layout on first use and hands the same one to later
 * views, so flags and interfaces set on it apply to views made before or after.
 */
#include "TextViewFixture.h"

#include "bible/MyBibleDictTextPopupMenuInterface.h"
#include "uiutil/MyMenuItem.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/ViewState.h"

#include <gtest/gtest.h>

namespace {

// The fixture resets shared state such as the module opener and the open databases when it is
// built and again when it is destroyed, so a test cannot pass its modules on to the next one.
class TextView_ : public ::testing::Test {
protected:
    TextViewFixture f;
};

TEST_F(TextView_, AttributeSetOfAPositionTakesCoveringAndInnerRanges)
{
    auto doc = std::make_shared<MyDocument>();
    // Each span holds name, value, start and end, with the end exclusive. At position 5, A (3-8)
    // covers it, B (5-6) starts on it, and the empty C (5-5) still counts. D (3-5) has just ended
    // and E (6-9) has not begun. Both STRONG spans cover the position, and the set keeps one value
    // per name, here G2.
    doc->mySpanV = {
        {QStringLiteral("A"), QStringLiteral("3-8"), 3, 8},
        {QStringLiteral("B"), QStringLiteral("5-6"), 5, 6},
        {QStringLiteral("C"), QStringLiteral("5-5"), 5, 5},
        {QStringLiteral("D"), QStringLiteral("3-5"), 3, 5},
        {QStringLiteral("E"), QStringLiteral("6-9"), 6, 9},
        {QStringLiteral("STRONG"), QStringLiteral("G1"), 4, 7},
        {QStringLiteral("STRONG"), QStringLiteral("G2"), 5, 6},
    };
    const SimpleAttributeSet set = MyBibleDictText::getSimpleAttributeSet2(doc, 5, 5);
    EXPECT_TRUE(set.isDefined(QStringLiteral("A")));
    EXPECT_TRUE(set.isDefined(QStringLiteral("B")));
    EXPECT_TRUE(set.isDefined(QStringLiteral("C")));
    EXPECT_FALSE(set.isDefined(QStringLiteral("D")));
    EXPECT_FALSE(set.isDefined(QStringLiteral("E")));
    EXPECT_EQ(set.getAttribute(QStringLiteral("STRONG")).toString(), QStringLiteral("G2"));
    // Without a document the result is an empty set, so callers need no check of their own.
    EXPECT_EQ(MyBibleDictText::getSimpleAttributeSet2(nullptr, 5, 5).getAttributeCount(), 0);
}

TEST_F(TextView_, VerseAtPositionIsTheNearestMarkedVerseBefore)
{
    f.addBible();
    // The marks sit at offsets 6, 25 and 40. The view is given 2, 1, 3 so that its own verse
    // cannot be mistaken for one read from a mark. Rows count from 0, so row 1 of "KJV" is Genesis
    // 1:2.
    auto view = f.bibleView(TextViewFixture::document({
        {QStringLiteral("Title "), {}},
        {QStringLiteral("1"), {{QStringLiteral("BIBLE"), QStringLiteral("KJV\t0")}}},
        {QStringLiteral(" In the beginning "), {}},
        {QStringLiteral("2"), {{QStringLiteral("BIBLE"), QStringLiteral("KJV\t1;x")}}},
        {QStringLiteral(" And the earth"), {}},
        {QStringLiteral("3"), {{QStringLiteral("BIBLE"), QStringLiteral("NONE\t2")}}},
        {QStringLiteral(" gone"), {}},
    }), 2, 1, 3);
    struct Case {
        int position;
        VerseParam verse;
    };
    const Case cases[] = {
        {2, VerseParam(2, 1, 3)},                          // before any verse mark: the view's own
        {6, VerseParam(1, 1, 1, QStringLiteral("KJV"))},
        {15, VerseParam(1, 1, 1, QStringLiteral("KJV"))},
        {30, VerseParam(1, 1, 2, QStringLiteral("KJV"))},  // the row ends at ";"
        {42, VerseParam(2, 1, 3)},                         // a module that is not installed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const VerseParam v = view->getVerseAtPos(c.position);
        EXPECT_EQ(v.book, c.verse.book);
        EXPECT_EQ(v.chapter, c.verse.chapter);
        EXPECT_EQ(v.verse, c.verse.verse);
        EXPECT_EQ(v.moduleCode, c.verse.moduleCode);
    }
}

TEST_F(TextView_, ReferenceInABubblePageGivesTheReferencedVerse)
{
    auto layout = f.layout();
    // The layout returned here is the one that bibleView uses next, so the flag reaches the view.
    // Position 5 lies in "John", which covers 4 to 7.
    layout->isForBubbleDialog = true;
    auto view = f.bibleView(TextViewFixture::document({
        {QStringLiteral("see "), {}},
        {QStringLiteral("John"), {{QStringLiteral("BIBLEREF"), QStringLiteral("43.3.16/KJV")}}},
    }));
    const VerseParam v = view->getVerseAtPos(5);
    EXPECT_EQ(v.book, 43);
    EXPECT_EQ(v.verse, 16);
    EXPECT_EQ(v.moduleCode, QStringLiteral("KJV"));
    // The same position gives the view's own verse once the flag is off, so the reference is
    // looked at only in a bubble page, and the flag is read at the time of the call.
    layout->isForBubbleDialog = false;
    EXPECT_EQ(view->getVerseAtPos(5).book, 1);
}

// A verse view takes its text size and colour from the document and keeps row id 0. A dictionary
// view has a row id but book 0, and its last argument makes it editable. An empty view has neither
// text util nor layout, so code using one must check for both.
TEST_F(TextView_, FieldsOfTheMakers)
{
    auto layout = f.layout();
    auto doc = TextViewFixture::document({{QStringLiteral("text"), {}}});
    doc->fontSize = 31;
    doc->color = 0xFF112233;
    auto bible = MyBibleDictText::fromBible(layout, doc, QStringLiteral("KJV"), 43, 3, 16);
    EXPECT_TRUE(bible->isBible);
    EXPECT_EQ(bible->rowID, 0);
    EXPECT_EQ(bible->myBackgroundColor, qint64(FontProperty::getProgramBackground()));
    EXPECT_EQ(bible->textSize, 31);
    EXPECT_EQ(bible->myDefaultTextColor, 0xFF112233u);
    EXPECT_EQ(bible->getMyDocument(), doc);
    EXPECT_TRUE(bible->selectable);
    EXPECT_TRUE(bible->myBibleDictTextUtil);
    EXPECT_EQ(bible->paddingLeft, 4);
    EXPECT_EQ(bible->toString(),
              QStringLiteral("MyBibleDictText  isBible:true  rowID:0  book:43  chapter:3  verse:16 "));

    auto noDoc = MyBibleDictText::fromBible(layout, nullptr, QStringLiteral("KJV"), 1, 1, 0);
    EXPECT_EQ(noDoc->textSize, 20); // no document and no configured size
    EXPECT_EQ(noDoc->getMyDocument(), nullptr);

    auto dict = MyBibleDictText::fromDict(layout, doc, 7, QStringLiteral("STRONGS"), true);
    EXPECT_FALSE(dict->isBible);
    EXPECT_TRUE(dict->isEditable);
    EXPECT_EQ(dict->book, 0);
    EXPECT_EQ(dict->rowID, 7);

    auto empty = MyBibleDictText::fromEmpty();
    EXPECT_FALSE(empty->myBibleDictTextUtil);
    EXPECT_FALSE(empty->getLayout());
}

TEST_F(TextView_, LayoutFindsVerseViewsInRowsAndTables)
{
    auto layout = f.layout();
    // These views have no documents, because the layout finds them by module code and verse
    // numbers alone. The lambda leaves it to the caller to add the view to a layout or a table
    // row.
    auto verse = [&](const QString& code, int v) {
        return MyBibleDictText::fromBible(layout, nullptr, code, 43, 3, v);
    };
    auto title = std::make_shared<TextView>();
    layout->addView(title);
    auto single = verse(QStringLiteral("KJV"), 1);
    layout->addView(single);
    auto table = std::make_shared<TableLayout>();
    MyVector<std::shared_ptr<MyBibleDictText>> cells;
    for (int v = 2; v <= 4; ++v) {
        auto a = verse(QStringLiteral("KJV"), v);
        auto b = verse(QStringLiteral("WEB"), v);
        // The cells alternate between the two translations: even indexes are "KJV", odd ones
        // "WEB". Index 3 is therefore verse 3 in "WEB".
        cells.add(a);
        cells.add(b);
        table->rows.add(std::make_shared<TableRowA>(ViewList{a, b}));
    }
    layout->addView(table);
    layout->addView(MyBibleDictText::fromBible(layout, nullptr, QStringLiteral("KJV"), 0, 0, 0)); // footer

    const auto rows = layout->getBibleDictTextVector();
    // One row comes from the single view and three from the table. The title is no verse view, and
    // the footer with book, chapter and verse 0 is left out as well.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.get(0).size(), 1);
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(rows.get(r).size(), 2);

    // Running index: the single view 0, then the table row by row.
    EXPECT_EQ(layout->getBibleDictTextIndex(single), 0);
    EXPECT_EQ(layout->getBibleDictTextIndex(cells.get(3)), 4); // second translation, second table row
    EXPECT_EQ(layout->getBibleDictTextFromIndex(4), cells.get(3));
    // Seven views are counted, so 6 is the last valid index. An index outside the range gives a
    // null pointer, and a view that is not in the layout gives -1.
    EXPECT_EQ(layout->getBibleDictTextFromIndex(7), nullptr);
    EXPECT_EQ(layout->getBibleDictTextFromIndex(-1), nullptr);
    EXPECT_EQ(layout->getBibleDictTextIndex(MyBibleDictText::fromEmpty()), -1);

    // Without a module code the first view with that verse is taken, which is the "KJV" cell on
    // the left.
    EXPECT_EQ(layout->getBibleDictTextFromVerse(43, 3, 3), cells.get(2));
    EXPECT_EQ(layout->getBibleDictTextFromVerse(43, 3, 3, QStringLiteral("WEB")), cells.get(3));
    EXPECT_EQ(layout->getBibleDictTextFromVerse(43, 3, 9), nullptr);

    EXPECT_EQ(layout->getBibleDictText(), single);
    // The screen now reports view 2 as current. Index 0 is the single view, so 2 is the second
    // table cell. When the layout is no longer a Bible layout, the reported index is ignored and
    // the first view is returned.
    f.screens.onCurrentViewIndex = [] { return 2; };
    EXPECT_EQ(layout->getBibleDictText(), cells.get(1));
    layout->isBibleLayout = false;
    EXPECT_EQ(layout->getBibleDictText(), single);
}

TEST_F(TextView_, SetTextReplacesTheChildrenByOnePlainText)
{
    auto layout = f.layout();
    layout->addView(MyBibleDictText::fromBible(layout, nullptr, QStringLiteral("KJV"), 1, 1, 1));
    // The text is read as HTML, so the tags vanish from the result. The new child is a plain
    // TextView and not a verse view, which leaves the search for verse views with nothing to find.
    layout->setText(QStringLiteral("<b>No</b> text"));
    ASSERT_EQ(layout->getChildCount(), 1);
    auto text = std::dynamic_pointer_cast<TextView>(layout->getChildAt(0));
    ASSERT_TRUE(text);
    EXPECT_FALSE(std::dynamic_pointer_cast<MyBibleDictText>(text));
    EXPECT_FALSE(text->selectable);
    EXPECT_EQ(text->getText(), QStringLiteral("No text"));
    EXPECT_TRUE(layout->getBibleDictTextVector().empty());
    layout->setTextEmpty();
    // Emptying the text still leaves one child in the layout.
    EXPECT_EQ(layout->getChildCount(), 1);
}

TEST_F(TextView_, GesturesRecordTheTouchedViewAndReachTheOwner)
{
    auto first = f.bibleView(TextViewFixture::document({{QStringLiteral("one"), {}}}));
    auto second = f.bibleView(TextViewFixture::document({{QStringLiteral("two"), {}}}));
    // The touched view is recorded on the shared layout, so each gesture replaces the record of
    // the one before. The fixture's callbacks add one word per gesture, which shows both that the
    // owner was reached and in what order.
    second->handleSingleTap();
    EXPECT_EQ(f.layout()->lastTouchedText, second);
    first->handleLongPress();
    EXPECT_EQ(f.layout()->lastTouchedText, first);
    second->handleDoubleTap();
    EXPECT_EQ(f.gestures, (QStringList{QStringLiteral("single"), QStringLiteral("long"), QStringLiteral("double")}));

    // A view with no callbacks set still records itself.
    f.layout()->tapInterface = std::make_shared<MyBibleDictLayoutInterface2>();
    // The view touched before this was the second one, so finding the first shows that this tap
    // made the record.
    first->handleSingleTap();
    EXPECT_EQ(f.layout()->lastTouchedText, first);
}

TEST_F(TextView_, TapOnTheWidgetPlacesTheSelectionBeforeTheCallback)
{
    auto view = f.bibleView(TextViewFixture::document({{QStringLiteral("In the beginning"), {}}}));
    // The value -1 remains if the callback is not called or if no selection is set, so either
    // failure shows in the check for 7.
    int seenStart = -1;
    // The callback reads the view through lastTouchedText, so the layout must have recorded the
    // touch, and the selection must be in place, before the callback runs. It replaces the
    // fixture's own callback, so this tap is not added to the gestures.
    f.layout()->tapInterface->onSingleTapConfirmedCallback = [&](const std::shared_ptr<MyBibleDictLayout>& layout) {
        seenStart = layout->lastTouchedText->selectionStart.value_or(-1);
    };
    ViewState state;
    ViewWidget* widget = view->buildCustomWidget(&state);
    ASSERT_TRUE(widget);
    widget->resize(400, 100);
    view->setSelection(7);
    view->onTap(); // as the control calls it after placing the selection
    EXPECT_EQ(seenStart, 7);
    // Rebuilding keeps the same widget.
    EXPECT_EQ(view->buildCustomWidget(&state), widget);
}

TEST_F(TextView_, NoWordMenuInABubblePage)
{
    auto view = f.bibleView(TextViewFixture::document({{QStringLiteral("word"), {}}}));
    f.layout()->isForBubbleDialog = true;
    // In a bubble page the request ends before a menu is made, so lastPopupMenu stays unset.
    view->onCreateContextMenu();
    EXPECT_FALSE(view->lastPopupMenu);
}

// Plays the owner that adds entries to the word menu. It counts the requests and adds one item
// through the view's last menu, so a test has to give the view a menu before asking.
class RecordingMenu : public MyBibleDictTextPopupMenuInterface {
public:
    void beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>&) override
    {
        ++calls;
        view.addNewMenuItemToLastMenu()->title = QStringLiteral("item");
    }
    int calls = 0;
};

TEST_F(TextView_, WordMenuAsksTheOwnerForItems)
{
    f.addBible();
    auto menu = std::make_shared<RecordingMenu>();
    f.layout()->popupMenuInterface = menu;
    auto bibleView = f.bibleView(TextViewFixture::document({{QStringLiteral("word"), {}}}), 43, 3, 16);
    // The menu is set by hand because beforeCreateDefaultPopupMenu is called directly here,
    // without the step that would open a menu.
    bibleView->lastPopupMenu = std::make_shared<MyMenuItem>();
    EXPECT_FALSE(bibleView->beforeCreateDefaultPopupMenu());
    EXPECT_EQ(menu->calls, 1);
    EXPECT_EQ(bibleView->lastPopupMenu->subItems.size(), 1);

    // The layout already exists, so the dictionary view joins the same one and the false passed by
    // dictView for the layout kind has no effect. That is why the same menu object is asked again
    // and its count reaches 2.
    auto dictView = f.dictView(TextViewFixture::document({{QStringLiteral("entry"), {}}}));
    dictView->lastPopupMenu = std::make_shared<MyMenuItem>();
    dictView->beforeCreateDefaultPopupMenu();
    EXPECT_EQ(menu->calls, 2);
}

} // namespace
