#include "gui/GuiFixture.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>

namespace gui {

class DrawerScroll : public GuiTest {
protected:
    /// Turns the mouse wheel down over the drawer's list.
    void wheelDown(int steps)
    {
        QWidget* drawer = find(QStringLiteral("drawer"), window());
        ASSERT_NE(drawer, nullptr);
        auto* area = drawer->findChild<QAbstractScrollArea*>();
        ASSERT_NE(area, nullptr);
        QWidget* target = area->viewport();
        const QPoint local = target->rect().center();
        for (int i = 0; i < steps; ++i) {
            QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            settle(50);
        }
        settle(300);
    }
};

// A drawer scrolled down opens at its top the next time: each entry is where it was, so a click
// lands on the entry the user aims at.
TEST_F(DrawerScroll, EveryOpeningStartsAtTheTop)
{
    start();
    window()->resize(1024, 500);
    settle(300);
    openDrawer();
    TextLabel* help = shownLabelStarting(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    const QPoint first = help->mapTo(window(), QPoint(0, 0));
    wheelDown(10);
    ASSERT_NE(shownLabelStarting(QStringLiteral("Exit")), nullptr);
    ASSERT_LT(shownLabelStarting(QStringLiteral("Exit"))->mapTo(window(), QPoint(0, 0)).y(), window()->height()) << "not scrolled";
    ASSERT_NE(help->mapTo(window(), QPoint(0, 0)), first) << "not scrolled";

    click(shownLabelStarting(QStringLiteral("History")));
    settle(300);
    ASSERT_NE(top(), nullptr) << "no history window";
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(300);

    openDrawer();
    help = shownLabelStarting(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->mapTo(window(), QPoint(0, 0)), first);
    shot(QStringLiteral("drawer-reopened"));
}

} // namespace gui
