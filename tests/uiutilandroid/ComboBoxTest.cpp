/*
 * Checks a list of coded items and the drop-down that shows it. The selection is kept in the view
 * as an item with a code, and the widget's box follows it, both when a row is picked and when the
 * screen is rebuilt. The last test opens the real popup and measures it, so it needs an active
 * window and settled events.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/ComboBoxWidget.h"
#include "uiutilandroid/LinearLayout.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>

TEST(ComboBox, ItemsAndSelection)
{
    ComboBox c;
    EXPECT_EQ(c.getSelectedItemPosition(), -1);
    EXPECT_FALSE(c.getSelectedItemCode().isValid());
    // An item without a text shows its code as text, so 5 becomes "5". A ready-made item is stored
    // as the same object, whether it is passed directly or inside a variant.
    c.addItem(QVariant(5));
    c.addItem(QVariant(6), QStringLiteral("six"));
    auto own = std::make_shared<MyCodeString>(QStringLiteral("x"), QStringLiteral("Ex"));
    c.addItem(own);
    c.addItem(QVariant::fromValue(own));
    ASSERT_EQ(c.getCount(), 4);
    EXPECT_EQ(c.items.get(0)->text, "5");
    EXPECT_EQ(c.items.get(1)->text, "six");
    EXPECT_EQ(c.items.get(2), own);
    EXPECT_EQ(c.items.get(3), own);

    c.setSelectedItem(QVariant(6));
    EXPECT_EQ(c.getSelectedItemPosition(), 1);
    // A code that no item has leaves the old selection.
    c.setSelectedItem(QVariant(99));
    EXPECT_EQ(c.getSelectedItemCode(), QVariant(6));
    // Both the item itself and its plain code find it, and the first match wins: the object sits
    // at 2 and 3, and 2 is returned. An invalid code gives -1.
    EXPECT_EQ(c.getArrayAdapterCodePosition(QVariant::fromValue(own)), 2);
    EXPECT_EQ(c.getArrayAdapterCodePosition(QStringLiteral("x")), 2);
    EXPECT_EQ(c.getArrayAdapterCodePosition(QVariant()), -1);
    c.setSelection(0);
    EXPECT_EQ(c.getSelectedItemCode(), QVariant(5));

    // One occurrence is removed at a time, so the second copy moves from position 3 to 2.
    c.remove(own);
    EXPECT_EQ(c.getCount(), 3);
    EXPECT_EQ(c.items.get(2), own);
    // Clearing keeps the selected item selected.
    c.clear();
    EXPECT_EQ(c.getSelectedItemCode(), QVariant(5));
    // Selecting a position in the now empty list is ignored, so the kept item with code 5 remains.
    c.setSelection(0);
    EXPECT_EQ(c.getSelectedItemCode(), QVariant(5));
}

TEST(ComboBoxWidget, PickingSelectsBeforeTheCallbackRuns)
{
    auto root = std::make_shared<LinearLayout>();
    auto combo = std::make_shared<ComboBox>();
    combo->addItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    // A null text is shown as "<null>", so the row can still be seen and picked.
    combo->addItem(QStringLiteral("b"), QString());
    combo->setSelection(0);
    QVariant seen;
    combo->onItemSelectedListener = [&] { seen = combo->getSelectedItemCode(); };
    root->addView(combo);
    TestScreen screen(root);
    auto* w = static_cast<ComboBoxWidget*>(combo->widget());
    QComboBox* box = w->comboBox();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "<null>");
    EXPECT_EQ(box->currentIndex(), 0);
    // Emitting the signal stands in for a user's pick and does not move the box's index by itself.
    // Index 1 below therefore proves that the widget took the selection over from the view.
    Q_EMIT box->activated(1);
    EXPECT_EQ(seen, QVariant(QStringLiteral("b")));
    EXPECT_EQ(box->currentIndex(), 1);

    combo->enabled = false;
    screen.rebuild();
    EXPECT_FALSE(box->isEnabled());
}

// A narrow box opens a list wide enough for its long rows where the window has room.
TEST(ComboBoxWidget, TheOpenListWidensForLongRowsWithinTheWindow)
{
    auto root = std::make_shared<LinearLayout>();
    auto combo = std::make_shared<ComboBox>();
    const QString longRow = QStringLiteral("Dictionary: In transliteration");
    combo->addItem(QStringLiteral("a"), QStringLiteral("Dictionary: In text"));
    combo->addItem(QStringLiteral("b"), longRow);
    combo->layout_width = 90;
    combo->setSelection(0);
    root->addView(combo);
    TestScreen screen(root, QSize(400, 300));
    screen.activate();
    QComboBox* box = static_cast<ComboBoxWidget*>(combo->widget())->comboBox();
    // The precondition: at a width of 90 the box must be too narrow for the long row, or the test
    // would prove nothing.
    ASSERT_LT(box->width(), box->fontMetrics().horizontalAdvance(longRow));

    box->showPopup();
    // The popup's size and place are final only after its pending events have run.
    TestScreen::settle();
    QAbstractItemView* list = box->view();
    const QModelIndex row = list->model()->index(1, 0);
    EXPECT_GE(list->visualRect(row).width(), box->fontMetrics().horizontalAdvance(longRow))
        << "the list is not widened for its long row";
    // The popup is a window of its own, so its edge is compared with the screen window's edge,
    // with one pixel of tolerance.
    EXPECT_LE(list->window()->geometry().right(), screen.window.geometry().right() + 1) << "past the window";

    // Closed here so that no open popup outlives the screen.
    box->hidePopup();
}
