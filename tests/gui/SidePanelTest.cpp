#include "gui/GuiFixture.h"

#include "uiutil/SplitView.h"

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
