/*
 * Exercises the dialog that creates or changes a category, with its icon chooser and colour
 * palette, by comparing stored rows with what was entered. A verse-list category is stored as a
 * property row for name and look, an item row, and an item_property row linking them; in the note
 * and commentary databases only the property row is written. save() writes the rows and calls the
 * listener inside one transaction, so an exception from the listener undoes them all. An id of 0
 * stands for a category not stored yet, and the dialog takes over the real ids once a save has
 * succeeded.
 */
#include "bookmark/BookmarkTestFixture.h"

#include "bookmark/MyBookmarkCategoryAddListener2.h"
#include "bookmark/MyBookmarkIconChooserDialog.h"
#include "bookmark/MyBookmarkIconChooserListAdapter.h"

#include "prgutil/AppUtil.h"
#include "util/MyException.h"
#include "uiutil/MyColorSamplesDialog.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"

#include <vector>

namespace {

// One call of the category listener, with the ids it was given.
struct Told {
    int propertyId;
    int itemId;
    /// Rows of the saved category that the listener could read.
    int visibleRows;
};

// Adds a listener that records each successful save in told, helpers to open the dialog and choose
// a style, and a reader for the stored property row.
class CategoryDialogTest : public BookmarkTest {
protected:
    // Without a database the dialog works on the verse-list one. The flush() after show() lets the
    // dialog come up before a test touches its fields.
    std::shared_ptr<MyBookmarkCategoryAddDialog> openCategory(std::shared_ptr<MyDictDbSQL> database, int propertyId,
                                                              int itemId)
    {
        auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(database, categoryListener, propertyId, itemId);
        dialog->show();
        flush();
        return dialog;
    }
    // Opens on the verse-list database by item alone; the dialog finds the property that belongs
    // to the item itself.
    std::shared_ptr<MyBookmarkCategoryAddDialog> openCategory(int itemId = 0)
    {
        return openCategory(nullptr, 0, itemId);
    }

    // The listener is called by hand after the selection is set, so that the dialog reacts as it
    // does to a user's choice, for example by showing or hiding the colour button.
    static void chooseStyle(MyBookmarkCategoryAddDialog& dialog, int position)
    {
        dialog.styleComboBox->setSelection(position);
        dialog.styleComboBox->onItemSelectedListener();
    }
    static bool colourButtonShown(const MyBookmarkCategoryAddDialog& dialog)
    {
        // A visibility that was not set counts as visible.
        return dialog.styleColorButton->visibility.value_or(View::VISIBLE) == View::VISIBLE;
    }

    /// The stored property row: name, type1, value1, type2, value2 ("NULL" for null).
    static QStringList propertyRow(MyDbSQL& database, int id)
    {
        // mod_up_id comes along as a sixth entry, so a full row compares against six strings.
        const auto rows = database.queryRows(QStringLiteral("SELECT name, highlight_type1, highlight_value1, "
                                                            "highlight_type2, highlight_value2, mod_up_id FROM property "
                                                            "WHERE id=?"),
                                             {id});
        QStringList out;
        // An unknown id gives an empty list, which differs from any stored row.
        if (rows.rowCount() == 0)
            return out;
        for (int c = 0; c < 6; ++c) {
            // NULL is spelled out because an empty string is also a stored value: a missing colour
            // is NULL, while style 0 stores "".
            const QVariant v = rows.value(0, c);
            out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        return out;
    }

    std::vector<Told> told;
    // The row count is taken while the listener runs, not afterwards, which lets a test check that
    // the row is already visible at that moment.
    std::shared_ptr<MyBookmarkCategoryAddListener2> categoryListener =
        std::make_shared<MyBookmarkCategoryAddListener2>([this](int propertyId, int itemId) {
            told.push_back({propertyId, itemId,
                            count(QStringLiteral("SELECT count(*) FROM property WHERE id=?"), {propertyId})});
        });
};

// Saves a category with icon, style and colour, and follows it into all three tables.
TEST_F(CategoryDialogTest, ANewVerseListCategoryStoresItsLookItemAndLink)
{
    auto dialog = openCategory();
    EXPECT_EQ(dialog->dialogTitleTextView->text, tr("Verse_list") + " - " + tr("New_category"));
    EXPECT_EQ(dialog->okButton->text, tr("New_category"));
    EXPECT_TRUE(dialog->isBookmarkDb);
    // A new category has no style, so no colour to choose.
    EXPECT_EQ(dialog->styleComboBox->getSelectedItemPosition(), 0);
    EXPECT_FALSE(colourButtonShown(*dialog));

    dialog->nameTextField->setText(QStringLiteral("Promises"));
    dialog->setIconName(QStringLiteral("star_red"));
    chooseStyle(*dialog, 1);
    EXPECT_TRUE(colourButtonShown(*dialog));
    // Stored below as "#ffdcb8": the alpha byte is dropped and the rest written as lower-case hex.
    dialog->styleColorButton->setColor(0xFFFFDCB8u);
    dialog->save();
    settle();

    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Must stop the test on failure, as the first entry is read next.
    ASSERT_EQ(told.size(), 1u);
    const int propertyId = told[0].propertyId;
    const int itemId = told[0].itemId;
    // The listener is told inside the save and already sees the new row.
    EXPECT_EQ(told[0].visibleRows, 1);
    // Type 6 goes with an icon name in the first pair, and type 1 is the chosen style with its
    // colour in the second.
    EXPECT_EQ(propertyRow(*db(), propertyId),
              (QStringList{"Promises", "6", "star_red", "1", "#ffdcb8", "0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item WHERE id=? and name='Promises'"), {itemId}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_property WHERE item_id=? and property_id=?"),
                    {itemId, propertyId}),
              1);
    // The new category becomes the last used one, which is what the add dialog opens on.
    EXPECT_EQ(lastUsed(), QString::number(itemId));
    // The dialog now holds the stored ids, so it stands for the saved category and no longer for a
    // new one.
    EXPECT_EQ(dialog->propertyId, propertyId);
    EXPECT_EQ(dialog->itemId, itemId);
}

// The position in the style list is stored as the kind. Positions 1 and 2 take the colour as
// value, or NULL if none is set; 3 to 5 store "true"; 0 stores an empty string.
TEST_F(CategoryDialogTest, EachStyleIsStoredAsItsKindAndValue)
{
    struct Case {
        int position;
        // Left empty for a style saved without a colour.
        std::optional<quint32> colour;
        const char* type2;
        const char* value2;
    };
    // Positions 0 and 3 are also given a colour, to show that the save ignores it for styles that
    // have none: they still store "" and "true".
    const Case cases[] = {
        {0, 0xFF112233u, "0", ""},       {1, std::nullopt, "1", "NULL"}, {1, 0xFF0C2BFFu, "1", "#0c2bff"},
        {2, 0xFFA63627u, "2", "#a63627"}, {3, 0xFF112233u, "3", "true"}, {4, std::nullopt, "4", "true"},
        {5, std::nullopt, "5", "true"},
    };
    int made = 0;
    for (const Case& c : cases) {
        auto dialog = openCategory();
        // Each case a new category: a name taken is refused.
        dialog->nameTextField->setText(QStringLiteral("Style %1").arg(++made));
        chooseStyle(*dialog, c.position);
        // Set on the button directly, even where the style keeps it hidden.
        dialog->styleColorButton->setColor(c.colour);
        dialog->save();
        settle();
        ASSERT_FALSE(told.empty());
        const QStringList row = propertyRow(*db(), told.back().propertyId);
        ASSERT_EQ(row.size(), 6) << c.position;
        // No icon was chosen, which is stored as type 0 with an empty value.
        EXPECT_EQ(row[1], "0") << c.position;
        EXPECT_EQ(row[2], "") << c.position;
        EXPECT_EQ(row[3], c.type2) << c.position;
        EXPECT_EQ(row[4], c.value2) << c.position;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The way back: rows are written straight to the database and the dialog must show them. Icon,
// style and colour are read independently, so an unknown value in one does not spoil the others.
TEST_F(CategoryDialogTest, AStoredLookOpensAsItWasSaved)
{
    const int item = addCategory(QStringLiteral("Odd"));
    // The two stored pairs, followed by what the dialog should show for them.
    struct Case {
        int type1;
        const char* value1;
        int type2;
        QString value2;
        int position;
        bool colourShown;
        std::optional<quint32> colour;
        bool hasImage;
    };
    // Kind 9 is not in the style list, so the dialog opens on position 0 without a colour. An icon
    // type of 0 gives no name but still a blank picture, while type 6 with "None" keeps that name
    // and has no picture.
    const Case cases[] = {
        {6, "idea_green", 1, QStringLiteral("#99ff9d"), 1, true, 0xFF99FF9Du, true},
        {6, "idea_green", 2, QString(), 2, true, std::nullopt, true},
        {0, "", 9, QStringLiteral("true"), 0, false, std::nullopt, true},
        {6, "None", 3, QStringLiteral("true"), 3, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The id 0 makes a new property in each pass, and the link is then set to it; the check of
        // propertyId shows that the dialog follows the current link.
        const int property = db()->setPropertyType(0, QStringLiteral("Odd"), c.type1, QString::fromLatin1(c.value1),
                                                   c.type2, c.value2, -1);
        db()->setItemProperty(item, property);
        auto dialog = openCategory(item);
        EXPECT_EQ(dialog->propertyId, property);
        EXPECT_EQ(dialog->dialogTitleTextView->text, tr("Verse_list") + " - " + tr("Modify_category"));
        EXPECT_EQ(dialog->nameTextField->getText(), QStringLiteral("Odd"));
        EXPECT_EQ(dialog->iconName(), c.type1 == 6 ? QString::fromLatin1(c.value1) : QString()) << c.value1;
        EXPECT_EQ(!dialog->iconButton->baseImage.isNull(), c.hasImage) << c.value1;
        EXPECT_EQ(dialog->styleComboBox->getSelectedItemPosition(), c.position) << c.type2;
        EXPECT_EQ(colourButtonShown(*dialog), c.colourShown) << c.type2;
        EXPECT_EQ(dialog->styleColorButton->getColor(), c.colour) << c.type2;
        // Closed before the next pass opens another dialog on the same item.
        MyUtil::launch(dialog->dismiss());
        settle();
    }
}

// Changing a category must update its rows in place: same ids, same property order, one link. Only
// the item's place in the name order moves.
TEST_F(CategoryDialogTest, ChangingAVerseListCategoryUpdatesBothRowsAndKeepsTheOrder)
{
    const int zeta = addCategory(QStringLiteral("Zeta"));
    addCategory(QStringLiteral("Mid"));
    const int property = db()->setPropertyType(0, QStringLiteral("Zeta"), 0, QStringLiteral(""), 3,
                                               QStringLiteral("true"), -1);
    db()->setItemProperty(zeta, property);
    // Read before the save, to be compared with the value afterwards.
    const int order = count(QStringLiteral("SELECT order_num FROM property WHERE id=?"), {property});
    // Given a value other than 0 so that the check below can show the save setting it back to 0.
    db()->execSQL(QStringLiteral("UPDATE property SET mod_up_id=5"));

    auto dialog = openCategory(zeta);
    dialog->nameTextField->setText(QStringLiteral("Alpha"));
    chooseStyle(*dialog, 2);
    dialog->styleColorButton->setColor(0xFF0CB2FFu);
    dialog->save();
    settle();

    EXPECT_EQ(propertyRow(*db(), property), (QStringList{"Alpha", "0", "", "2", "#0cb2ff", "0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT order_num FROM property WHERE id=?"), {property}), order);
    // Still one property row, so the save updated it and did not add another.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_property WHERE item_id=?"), {zeta}), 1);
    // Renamed to the front of the name order.
    EXPECT_EQ(count(QStringLiteral("SELECT order_num FROM item WHERE id=? and name='Alpha'"), {zeta}), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].propertyId, property);
    EXPECT_EQ(told[0].itemId, zeta);
}

// A null name and one of blanks only are refused alike, with one message each and no row written.
TEST_F(CategoryDialogTest, AMissingNameStoresNothingAndKeepsTheDialogOpen)
{
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        auto dialog = openCategory();
        dialog->nameTextField->setText(name);
        dialog->save();
        settle();
        EXPECT_TRUE(dialog->isShowing());
        // The refused save leaves the dialog open, so the test closes it before the next pass.
        MyUtil::launch(dialog->dismiss());
        settle();
    }
    EXPECT_EQ(errors, (QStringList{tr("You_must_fill_in_this_field_"), tr("You_must_fill_in_this_field_")}));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item")), 0);
}

// A name another category has is refused, so that no two entries of a list read alike;
// a category saved again under its own name is not.
TEST_F(CategoryDialogTest, ANameAnotherCategoryHasIsRefused)
{
    // Writes the property, the item and the link under one name, as a saved category has them. The
    // refusal is then tested against complete categories.
    const auto stored = [this](const QString& name) {
        const int item = db()->setItem(0, name, -1);
        db()->setItemProperty(item, db()->setPropertyType(0, name, 0, QStringLiteral(""), 0, QStringLiteral(""), -1));
        return item;
    };
    const int faith = stored(QStringLiteral("Faith"));
    const int hope = stored(QStringLiteral("Hope"));
    // The item the dialog opens on, 0 for a new category, the name typed in, and whether the save
    // is turned down.
    struct Case {
        int item;
        const char* name;
        bool refused;
    };
    // " Faith " is refused as well because the name is trimmed before it is compared. Renaming
    // Hope to Faith is refused, while Faith may keep its own name.
    const Case cases[] = {
        {0, "Faith", true},
        {0, " Faith ", true},
        {hope, "Faith", true},
        {faith, "Faith", false},
        {0, "Love", false},
    };
    for (const Case& c : cases) {
        // Adds the typed name to the failure messages of this pass.
        SCOPED_TRACE(c.name);
        // The messages gather over the test, and each pass expects either exactly one or none.
        errors.clear();
        auto dialog = openCategory(c.item);
        dialog->nameTextField->setText(QString::fromLatin1(c.name));
        dialog->save();
        settle();
        EXPECT_EQ(dialog->isShowing(), c.refused);
        // The message ends with the trimmed name, so the first three cases all read "Faith".
        if (c.refused)
            EXPECT_EQ(errors, QStringList{tr("This_identification_already_exists_") + QStringLiteral("\n\nFaith")});
        else
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
        // Only a refused dialog is still open here; a successful save has closed its own.
        if (dialog->isShowing())
            MyUtil::launch(dialog->dismiss());
        settle();
    }
    // Faith was saved again under its own name, and that must not leave a second row. Hope must
    // still have its old name after the refused rename.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property WHERE name='Faith'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item WHERE name='Faith'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property WHERE name='Hope'")), 1);
}

TEST_F(CategoryDialogTest, CancelStoresNothing)
{
    auto dialog = openCategory();
    dialog->nameTextField->setText(QStringLiteral("Never"));
    // Clicks the real button, found by its object name, and so covers the way from the button to
    // the handler too.
    click(find<ButtonWidget>(QStringLiteral("cancelButton")));
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property")), 0);
}

// The listener is part of the save. If it throws, all three tables are rolled back, the dialog
// stays open with what was typed, and a second try must store the category once.
TEST_F(CategoryDialogTest, AFailingListenerRollsTheSaveBackAndASecondTryStoresOnce)
{
    bool fail = true;
    // Replaces the recording listener for this test. The lambda refers to fail, so clearing that
    // flag later is enough to let the second save through.
    categoryListener->run = [&](int propertyId, int itemId) {
        if (fail)
            throw MyException(QStringLiteral("listener failed"));
        told.push_back({propertyId, itemId, 1});
    };
    auto dialog = openCategory();
    dialog->nameTextField->setText(QStringLiteral("Retry"));
    dialog->save();
    settle();
    EXPECT_TRUE(dialog->isShowing());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("listener failed")));
    // The rows were already written when the listener threw, so empty tables here show that they
    // were rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_property")), 0);
    // The id has to stay 0. Had the dialog kept the id from the undone save, the second try would
    // update a row that is not there.
    EXPECT_EQ(dialog->propertyId, 0);
    // The failed save must not leave its transaction open.
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), 0);

    fail = false;
    dialog->save();
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM property WHERE name='Retry'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item WHERE name='Retry'")), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_property WHERE item_id=? and property_id=?"),
                    {told[0].itemId, told[0].propertyId}),
              1);
}

// Outside the verse-list database a category is just a property row: the listener gets item id 0
// and the item table stays empty. A note category offers only the name, a commentary one also icon
// and style.
TEST_F(CategoryDialogTest, NoteCategoriesHaveANameOnlyAndCommentaryOnesALook)
{
    struct Case {
        // Held as a function so that each database is opened only when its pass begins.
        std::shared_ptr<MyDictDbSQL> (*open)();
        const char* code;
        bool lookShown;
    };
    const Case cases[] = {{&AppUtil::getNoteDb, "MyNote", false}, {&AppUtil::getCommentaryDb, "MyCommentary", true}};
    for (const Case& c : cases) {
        auto database = c.open();
        // Emptied so that the size check below counts this pass alone.
        told.clear();
        auto dialog = openCategory(database, 0, 0);
        EXPECT_FALSE(dialog->isBookmarkDb);
        EXPECT_EQ(dialog->dialogTitleTextView->text, database->getDictModuleCode() + " - " + tr("New_category"));
        // A row that cannot be found counts as not shown, the same as a hidden one.
        auto rowShown = [&](const char* id) {
            auto* w = find<QWidget>(QString::fromLatin1(id));
            return w && w->isVisible();
        };
        EXPECT_TRUE(rowShown("categoryLayout")) << c.code;
        EXPECT_EQ(rowShown("iconLayout"), c.lookShown) << c.code;
        EXPECT_EQ(rowShown("styleLayout"), c.lookShown) << c.code;

        dialog->nameTextField->setText(QStringLiteral("Sermons"));
        dialog->save();
        settle();
        ASSERT_EQ(told.size(), 1u) << c.code;
        EXPECT_EQ(told[0].itemId, 0) << c.code;
        // For both databases the untouched look is stored as type 0 with an empty value in both
        // pairs, although only one of them showed the fields for it.
        EXPECT_EQ(propertyRow(*database, told[0].propertyId), (QStringList{"Sermons", "0", "", "0", "", "0"}))
            << c.code;
        EXPECT_EQ(database->queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt(), 0) << c.code;
    }
    // Only verse-list categories are remembered for the add dialog.
    EXPECT_EQ(lastUsed(), QString());
}

// The button opens the palette only for a style that has a colour: nothing comes up for style 3,
// and for style 2 the palette does.
TEST_F(CategoryDialogTest, TheColourPaletteAnswersIntoTheColourButton)
{
    auto dialog = openCategory();
    chooseStyle(*dialog, 3);
    dialog->styleColorButtonClicked();
    flush();
    EXPECT_EQ(topDialog<MyColorSamplesDialog>(), nullptr);

    chooseStyle(*dialog, 2);
    dialog->styleColorButtonClicked();
    flush();
    auto palette = topDialog<MyColorSamplesDialog>();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isForeground);
    // No colour has been chosen yet, so the palette starts on this grey.
    EXPECT_EQ(palette->currentColor, 0xFF9E9E9Eu);
    // Stands for the user's choice; the palette must pass it on to the button of the dialog that
    // opened it.
    palette->colorChanged(0xFFEC4D38u);
    settle();
    EXPECT_EQ(dialog->styleColorButton->getColor(), 0xFFEC4D38u);
}

// The chooser shows one group per shape, named by its blue icon, and a last group for no icon.
// Clicking a child closes the chooser and puts the icon's name into the category dialog.
TEST_F(CategoryDialogTest, TheIconChooserListsEveryShapeAndPutsTheChoiceIntoTheDialog)
{
    auto dialog = openCategory();
    // The chooser is given the dialog, which is where it puts its answer.
    auto chooser = std::make_shared<MyBookmarkIconChooserDialog>(dialog);
    chooser->show();
    flush();
    auto& adapter = *chooser->adapter;
    // Eight shapes and the group "None".
    ASSERT_EQ(adapter.getGroupCount(), 9);
    QStringList groups;
    for (int g = 0; g < adapter.getGroupCount(); ++g)
        groups << adapter.getGroup(g);
    EXPECT_EQ(groups, (QStringList{"default_blue", "checkmark_blue", "favorite_blue", "idea_blue", "pointer_blue",
                                   "pushpin_blue", "question_blue", "star_blue", tr("None")}));
    // Group 7 is the star; it lists all eight colours, with blue, the one that names the group, at
    // the end.
    QStringList stars;
    for (int c = 0; c < adapter.getChildrenCount(7); ++c)
        stars << adapter.getChild(7, c);
    EXPECT_EQ(stars, (QStringList{"star_black", "star_gray", "star_purple", "star_red", "star_orange", "star_yellow",
                                  "star_green", "star_blue"}));
    EXPECT_EQ(adapter.getChildrenCount(8), 1);
    EXPECT_TRUE(chooser->listView->isGroupExpanded(0));

    // Group 7 is the star and child 3 is red, counted from 0: black, gray, purple, red.
    chooser->listView->onChildClickListener(7, 3);
    settle();
    EXPECT_FALSE(chooser->isShowing());
    EXPECT_EQ(dialog->iconName(), QStringLiteral("star_red"));
    EXPECT_FALSE(dialog->iconButton->baseImage.isNull());

    // "None" is stored as no icon, whatever the word reads in the user's language.
    chooser = std::make_shared<MyBookmarkIconChooserDialog>(dialog);
    chooser->show();
    flush();
    // Group 8 is "None" and has a single child. It is clicked after an icon was chosen, so it also
    // shows that a choice can be taken back.
    chooser->listView->onChildClickListener(8, 0);
    settle();
    EXPECT_EQ(dialog->iconName(), QString());
    EXPECT_FALSE(dialog->iconButton->baseImage.isNull()) << "the blank icon shows";
    dialog->nameTextField->setText(QStringLiteral("Plain"));
    dialog->save();
    settle();
    ASSERT_EQ(told.size(), 1u);
    // Takes the second and third entries of the row, the icon's type and value; without an icon
    // these are 0 and an empty string.
    EXPECT_EQ(propertyRow(*db(), told[0].propertyId).mid(1, 2), (QStringList{"0", ""}));
}

// A name is a shape and a colour joined by an underscore, 8 times 8 in all. This needs neither
// database nor dialog, so it runs without the fixture.
TEST(BookmarkNoteIcon, OnlyTheSixtyFourNamesHaveAnImage)
{
    for (const QString& shape : MyBookmarkIconChooserDialog::shapes())
        for (const QString& colour : MyBookmarkIconChooserDialog::colours())
            EXPECT_FALSE(MyBookmarkIconChooserDialog::getBookmarkNoteIcon(shape + "_" + colour).isNull())
                << (shape + "_" + colour).toStdString();
    // The match is exact: other letter case, an unknown colour, a missing half, a trailing
    // underscore, and empty or null names all give a null image.
    for (const QString& name : {QStringLiteral("Star_red"), QStringLiteral("STAR_RED"), QStringLiteral("star_pink"),
                                QStringLiteral("star"), QStringLiteral("_red"), QStringLiteral("star_red_"),
                                QStringLiteral(""), QString()})
        EXPECT_TRUE(MyBookmarkIconChooserDialog::getBookmarkNoteIcon(name).isNull()) << name.toStdString();
}

} // namespace
