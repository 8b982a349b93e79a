/*
 * Checks boxes and radio buttons, both as plain view objects and through clicks on their rows. The
 * checked state lives in the view and the row mirrors it, so the tests compare the two after each
 * click. Radio buttons also share a group, whose current value is the number of the checked
 * member.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/RadioButtonWidget.h"
#include "util/MyColor.h"

#include <gtest/gtest.h>

TEST(RadioButton, GroupsNumberTheirButtonsAndKeepOneChecked)
{
    auto a = std::make_shared<RadioButton>();
    auto b = std::make_shared<RadioButton>();
    auto c = std::make_shared<RadioButton>();
    // Numbers follow the order of the list and start at 1, so a, b and c get 1, 2 and 3. The
    // group's value is -1 while none is checked.
    RadioButton::setGroup({a, b, c});
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(c->value, 3);
    EXPECT_EQ(a->getGroupCurValue(), -1);
    a->setChecked(true);
    // Checking b clears a, and the group's value can be read through any member: c answers 2. The
    // checked field may be unset, which counts as off here.
    b->setChecked(true);
    EXPECT_FALSE(a->checked.value_or(false));
    EXPECT_TRUE(b->checked.value_or(false));
    EXPECT_FALSE(c->checked.value_or(false));
    EXPECT_EQ(c->getGroupCurValue(), 2);
    // Setting the group's value works in the other direction and checks the member with that
    // number.
    c->setGroupCurValue(3);
    EXPECT_EQ(a->getGroupCurValue(), 3);
}

TEST(CheckBox, TapTogglesAndRunsTheChangeCallback)
{
    auto root = std::make_shared<LinearLayout>();
    auto box = std::make_shared<CheckBox>();
    box->text = QStringLiteral("Remember");
    int changes = 0;
    box->onCheckedChanged = [&] { ++changes; };
    root->addView(box);
    TestScreen screen(root);
    auto* w = static_cast<CheckBoxWidget*>(box->widget());
    EXPECT_FALSE(w->row()->isOn());
    QTest::mouseClick(w->row(), Qt::LeftButton);
    EXPECT_EQ(box->checked, true);
    EXPECT_TRUE(w->row()->isOn());
    EXPECT_EQ(changes, 1);
    // The second tap raises the count to 2, the number that must still stand after the tap on the
    // disabled box.
    QTest::mouseClick(w->row(), Qt::LeftButton);
    EXPECT_EQ(box->checked, false);

    box->enabled = false;
    screen.rebuild();
    QTest::mouseClick(w->row(), Qt::LeftButton);
    EXPECT_EQ(changes, 2);
}

TEST(CheckBox, CheckedOptionActsOnceAndColoursFollowTheLabel)
{
    CheckBox box;
    CheckBoxWidgetOptions o;
    o.checked = true;
    // Building the widget writes the option into the box itself, which had no checked state of its
    // own.
    CheckBoxWidget w(&box, nullptr, {}, o);
    EXPECT_EQ(box.checked, true);
    // The user unchecks it; building again with the same option keeps it unchecked.
    box.checked = false;
    // The option is a starting value. If a rebuild applied it again, the user's choice would be
    // lost with each refresh.
    w.rebuild();
    EXPECT_EQ(box.checked, false);
    // -1 stands for no fixed width, as the box was given none.
    EXPECT_EQ(w.getWidthConstraint(), -1);

    const QColor dark(0x20, 0x20, 0x20);
    const QColor bright(0xF0, 0xF0, 0xF0);
    // The mark must contrast with the label colour that fills the box: bright on dark, dark on
    // bright. The box takes the label colour unchanged when the second argument is true and a
    // different one when it is false.
    EXPECT_TRUE(MyColor::isBrightColor(CheckBoxWidget::markColor(dark).rgb()));
    EXPECT_TRUE(MyColor::isDarkColor(CheckBoxWidget::markColor(bright).rgb()));
    EXPECT_EQ(CheckBoxWidget::boxColor(dark, true), dark);
    EXPECT_NE(CheckBoxWidget::boxColor(bright, false), bright);
}

TEST(RadioButtonWidget, TappingTheCurrentChoiceChangesNothing)
{
    auto root = std::make_shared<LinearLayout>();
    root->setOrientation(LinearLayout::VERTICAL);
    auto a = std::make_shared<RadioButton>();
    auto b = std::make_shared<RadioButton>();
    RadioButton::setGroup({a, b});
    // Both buttons count into one variable, so a tap that ran two callbacks would show as 2.
    int changes = 0;
    a->onCheckedChanged = [&] { ++changes; };
    b->onCheckedChanged = [&] { ++changes; };
    root->addView(a);
    root->addView(b);
    TestScreen screen(root);
    auto* wa = static_cast<RadioButtonWidget*>(a->widget());
    auto* wb = static_cast<RadioButtonWidget*>(b->widget());
    QTest::mouseClick(wb->row(), Qt::LeftButton);
    EXPECT_EQ(a->getGroupCurValue(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(wb->row()->isOn());
    EXPECT_FALSE(wa->row()->isOn());
    // A radio button cannot be tapped off: it stays on, and the callback stays silent because the
    // group's value is still 2.
    QTest::mouseClick(wb->row(), Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(wa->row(), Qt::LeftButton);
    EXPECT_EQ(a->getGroupCurValue(), 1);
    EXPECT_TRUE(wa->row()->isOn());
    EXPECT_FALSE(wb->row()->isOn());
}
