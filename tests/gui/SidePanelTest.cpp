#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "uiutil/SplitView.h"
#include "util/LegacyExtensions.h"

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
            tap(QStringLiteral("Night mode: On"));
        settle(300);
        auto* view = find<SplitView>(QStringLiteral("bibleSplitView"), window());
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->dividers().isEmpty());
        QWidget* divider = view->dividers().at(0);
        // Near the top, away from the grip line in the middle.
        const QPoint at = divider->mapTo(window(), QPoint(divider->width() / 2, 20));
        const QColor painted = QColor::fromRgb(shot(night ? QStringLiteral("night-divider") : QStringLiteral("day-divider"))
                                                   .pixel(at));
        const QColor expected = LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor());
        EXPECT_EQ(painted.name(), expected.name());
        EXPECT_EQ(isDark(painted), night) << painted.name().toStdString();
    }
}

} // namespace gui
