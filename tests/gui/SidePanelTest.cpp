#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "uiutil/SplitView.h"
#include "util/LegacyExtensions.h"

#include <QLabel>

namespace gui {

class SidePanel : public GuiTest {
protected:
    int sideWidth()
    {
        auto* view = find<SplitView>(QStringLiteral("bibleSplitView"), window());
        return view && view->splitChildren().size() == 2 ? view->splitChildren().at(1)->width() : -1;
    }
};

// A divider left at 600 px comes back there when the window takes its size after the start
// (a restored or maximised window), and stays stored there.
TEST_F(SidePanel, TheDividerComesBackWhereItWasLeft)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    setting(QStringLiteral("SPLIT_DIVIDER_LANDSCAPE_POSITION"), QStringLiteral("600"));
    start();
    for (const int width : {1400, 1300}) {
        SCOPED_TRACE(width);
        window()->resize(width, 900);
        settle(400);
        EXPECT_NEAR(sideWidth(), width - 600, 40);
        EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("SPLIT_DIVIDER_LANDSCAPE_POSITION")),
                  QStringLiteral("600"));
    }
    shot(QStringLiteral("side-panel-restored"));

    // Moved by hand, it is stored where it was let go.
    auto* view = find<SplitView>(QStringLiteral("bibleSplitView"), window());
    ASSERT_NE(view, nullptr);
    QWidget* divider = view->dividers().at(0);
    const QPoint from = divider->rect().center();
    QTest::mousePress(divider, Qt::LeftButton, {}, from);
    QTest::mouseMove(divider, from - QPoint(100, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, {}, from - QPoint(100, 0));
    settle(300);
    EXPECT_NEAR(sideWidth(), 1300 - 500, 40);
    const int stored = AppUtil::getSysDataDb()->getProperty(QStringLiteral("SPLIT_DIVIDER_LANDSCAPE_POSITION")).toInt();
    EXPECT_NEAR(stored, 500, 40);
}

} // namespace gui

namespace gui {

// The divider beside the side panel is painted in the pressed-row colour of the
// mode, day and night, not left clear over the window's own light background.
TEST_F(SidePanel, TheDividerTakesTheColoursOfDayAndNight)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        auto* view = find<SplitView>(QStringLiteral("bibleSplitView"), window());
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->dividers().isEmpty());
        QWidget* divider = view->dividers().at(0);
        // Near the top, away from the grip line in the middle.
        const QPoint at = divider->mapTo(window(), QPoint(divider->width() / 2, 20));
        // A pointer left over the divider by an earlier test shows its hover colour instead; the
        // display may never report it leaving, as the pointer does not move on a virtual screen.
        QTest::mouseMove(window(), QPoint(20, window()->height() / 2));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(divider, &leave);
        QColor painted;
        QColor expected;
        // The mode switch repaints through a posted refresh: wait for the divider to take it.
        (void)QTest::qWaitFor(
            [&] {
                painted = QColor::fromRgb(window()->grab().toImage().pixel(at));
                expected = LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor());
                return painted.name() == expected.name() && isDark(painted) == night;
            },
            5000);
        shot(night ? QStringLiteral("night-divider") : QStringLiteral("day-divider"));
        EXPECT_EQ(painted.name(), expected.name());
        EXPECT_EQ(isDark(painted), night) << painted.name().toStdString();
    }
}

} // namespace gui

namespace gui {

// The side panel's ✕ closes the side panel, as its tooltip says, and it stays closed.
TEST_F(SidePanel, TheCloseButtonClosesTheSidePanel)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    ASSERT_GT(sideWidth(), 0);
    QWidget* close = nullptr;
    for (auto* b : window()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->toolTip() == QLatin1String("Close")
            && b->mapTo(window(), QPoint(0, 0)).x() > window()->width() / 2)
            close = b;
    ASSERT_NE(close, nullptr);
    click(close);
    settle(500);
    shot(QStringLiteral("side-panel-closed"));
    EXPECT_EQ(top(), nullptr) << "a chooser opened instead";
    EXPECT_EQ(sideWidth(), -1);
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("MAINSPLITWINDOWTYPE")), QString());
}

} // namespace gui

namespace gui {

// The side panel's title buttons explain themselves: the ✕ with its whole word, the arrow
// that steps back with "Back" rather than the program's name.
TEST_F(SidePanel, ItsTitleButtonsTooltipsSayWhatTheyDoInFull)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    const auto sideButton = [this](const QString& tooltip) -> QAbstractButton* {
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip() == tooltip && b->mapTo(window(), QPoint(0, 0)).x() > window()->width() / 2)
                return b;
        return nullptr;
    };
    // The tooltip as the pointer resting on the button brings it up.
    const auto shownTip = [this](QWidget* b) -> QLabel* {
        QTest::mouseMove(b, b->rect().center() + QPoint(1, 0));
        QTest::mouseMove(b, b->rect().center());
        QLabel* tip = nullptr;
        (void)QTest::qWaitFor(
            [&tip] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("QTipLabel"))
                        tip = qobject_cast<QLabel*>(w);
                return tip != nullptr;
            },
            5000);
        return tip;
    };
    QAbstractButton* close = sideButton(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    QLabel* tip = shownTip(close);
    ASSERT_NE(tip, nullptr) << "no tooltip shows";
    shot(QStringLiteral("close-tooltip"));
    EXPECT_EQ(tip->text(), QStringLiteral("Close"));
    EXPECT_GE(tip->contentsRect().width() - 2 * tip->margin(), tip->fontMetrics().horizontalAdvance(tip->text()))
        << "the word is cut";
    QTest::mouseMove(window(), QPoint(10, window()->height() / 2));
    settle(300);

    tap(QStringLiteral("E-book"));
    tap(QStringLiteral("Dictionaries (Strong number)"));
    tap(QStringLiteral("StrongsGreek"));
    settle(300);
    QAbstractButton* back = sideButton(QStringLiteral("Back"));
    ASSERT_NE(back, nullptr) << "no button says Back";
    for (auto* b : window()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->mapTo(window(), QPoint(0, 0)).x() > window()->width() / 2) {
            EXPECT_FALSE(b->toolTip().startsWith(QStringLiteral("Lumenverse"))) << b->toolTip().toStdString();
        }
    click(back);
    settle(300);
    EXPECT_EQ(sideButton(QStringLiteral("Back")), nullptr) << "the list of modules is the first step";
}

} // namespace gui
