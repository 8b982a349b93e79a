/*
 * Checks the button view and the widget that draws it. Colour choice is tested as a plain function
 * of style, given colours and night mode. Clicks go through a screen, where the view's fields
 * reach the widget on a rebuild, while the setters used in the size test change a built widget
 * directly.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/Button.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextLabel.h"
#include "util/MyColor.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

// Style names match in any letter case, and a named colour such as blue overrides the colours
// passed in. An unknown name yields no colours at all, even when some were given. With flat, a
// given background is kept and a missing pressed colour falls back to MyGray3 by day; the last
// field is true for flat alone.
TEST(ButtonWidget, StyleTable)
{
    using S = ButtonWidget::StyleColors;
    const QColor bg(1, 2, 3);
    const QColor pressed(4, 5, 6);
    struct Case {
        std::optional<QString> style;
        std::optional<QColor> bg, pressed;
        bool night;
        S expected;
    };
    const Case cases[] = {
        {QStringLiteral("Blue"), bg, pressed, false, {MyColor::MyBlue3, MyColor::MyBlue2, false}},
        {QStringLiteral("BLUE"), std::nullopt, std::nullopt, false, {MyColor::MyBlue3, MyColor::MyBlue2, false}},
        {QStringLiteral("lightgray"), std::nullopt, std::nullopt, false, {MyColor::MyWhite2, MyColor::MyWhite1, false}},
        {QStringLiteral("white"), std::nullopt, std::nullopt, true, {MyColor::MyWhite4, MyColor::MyWhite2, false}},
        {QStringLiteral("fancy"), bg, pressed, false, {std::nullopt, std::nullopt, false}},
        {std::nullopt, std::nullopt, std::nullopt, false, {std::nullopt, MyColor::MyWhite1, false}},
        {QString(), bg, pressed, false, {bg, pressed, false}},
        {QStringLiteral("flat"), bg, std::nullopt, false, {bg, MyColor::MyGray3, true}},
        {QStringLiteral("flat"), std::nullopt, std::nullopt, false, {MyColor::MyWhite4, MyColor::MyGray3, true}},
        {QStringLiteral("flat"), std::nullopt, std::nullopt, true, {MyColor::MyGray2, MyColor::MyGray2, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonWidget::styleColors(c.style, c.bg, c.pressed, c.night), c.expected)
            << c.style.value_or("none").toStdString();
}

TEST(Button, ClickRunsInTheStateAndDisabledButtonsDoNot)
{
    auto root = std::make_shared<LinearLayout>();
    auto button = std::make_shared<Button>();
    button->text = QStringLiteral("Ok");
    button->buttonStyle = QStringLiteral("blue");
    int clicks = 0;
    button->setOnClickListener([&] { ++clicks; });
    root->addView(button);
    TestScreen screen(root);
    auto* w = static_cast<ButtonWidget*>(button->widget());
    EXPECT_EQ(w->label()->text(), "Ok");
    EXPECT_EQ(w->effectiveColors().background, MyColor::MyBlue3);
    QTest::mouseClick(w->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The listener ran inside the screen's state change, which is why a refresh is now waiting.
    EXPECT_TRUE(screen.isRefreshPending());

    // Writing the field does not reach the widget by itself; the rebuild carries it over and keeps
    // the same widget, so w stays valid.
    button->enabled = false;
    screen.rebuild();
    EXPECT_FALSE(w->button()->isEnabled());
    QTest::mouseClick(w->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // performClick runs the listener at once, and nothing without one.
    button->performClick();
    // The button is still disabled here: performClick does not look at enabled, unlike a mouse
    // click, so the count goes from 1 to 2.
    EXPECT_EQ(clicks, 2);
    Button silent;
    silent.performClick();
}

TEST(Button, SizesLinesAndImages)
{
    Button b;
    b.text = QStringLiteral("a rather long label for a small button");
    auto& w = *static_cast<ButtonWidget*>(b.buildCustomWidget(nullptr));
    w.options().fontSize = 13;
    // Options are read when the widget is built, so the new font size needs a rebuild.
    w.rebuild();
    EXPECT_EQ(w.label()->textFont().pixelSize(), 13);
    // A size of 0 is ignored and the option's 13 stays, whereas 18 below replaces it at once
    // without a rebuild.
    b.setTextSize(0);
    EXPECT_EQ(w.label()->textFont().pixelSize(), 13);
    b.setTextSize(18);
    EXPECT_EQ(w.label()->textFont().pixelSize(), 18);
    b.setSingleLine();
    EXPECT_EQ(w.label()->maxLines(), 1);
    EXPECT_EQ(w.label()->overflow(), TextOverflow::Ellipsis);

    QPixmap pm(4, 4);
    pm.fill(Qt::black);
    // The 4 by 4 pixmap ends up in a 32 by 32 label, so the drawable's own size does not decide
    // the space it takes. The null right icon creates no label.
    b.setCompoundDrawablesWithIntrinsicBounds(QIcon(pm), QIcon());
    auto* left = w.findChild<QLabel*>(QStringLiteral("drawableLeft"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->size(), QSize(32, 32));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("drawableRight")), nullptr);

    // A widget with no button behind it must still build, using the default text size and gravity.
    ButtonWidget plain(nullptr, nullptr);
    EXPECT_EQ(plain.label()->textFont().pixelSize(), int(ViewWidget::defaultTextSize()));
    EXPECT_EQ(plain.params().gravity, "center|");
}
