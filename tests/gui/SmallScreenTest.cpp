#include "gui/GuiFixture.h"

namespace gui {

// A new user on a small screen: the window comes up inside the screen's free area, title row
// and edges included, and its panels fit in it; restored from maximised it stays inside.
class SmallScreen : public GuiTest {
protected:
    void onAScreenOf(const QRectF& area)
    {
        services().displayInfo.screens = {area};
        services().windowControl.displayArea = area;
    }
    /// The content laid out at the window control's size, as the host's window lays it out.
    void followTheWindowsSize()
    {
        window()->resize(services().windowControl.bounds().size().toSize());
        settle(300);
    }
};

TEST_F(SmallScreen, TheWindowAndItsPanelsFitTheScreen)
{
    for (const QRectF area : {QRectF(0, 0, 1024, 640), QRectF(0, 0, 800, 600)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        onAScreenOf(area);
        start(QStringLiteral("KJV"), 43, 1, 1);
        const QRectF bounds = services().windowControl.bounds();
        EXPECT_TRUE(area.contains(bounds)) << "the window lies at " << bounds.x() << "," << bounds.y() << " "
                                           << bounds.width() << "x" << bounds.height();
        followTheWindowsSize();
        const QSize least = window()->minimumSizeHint();
        EXPECT_LE(least.width(), area.width()) << "the panels need more room than the screen has";
        EXPECT_LE(least.height(), area.height()) << "the panels need more room than the screen has";
        // The title row with the translation and the verse, and the text under it, show whole.
        QWidget* title = find(QStringLiteral("bibleTitleHost"), window());
        ASSERT_NE(title, nullptr);
        const QRect inWindow(title->mapTo(window(), QPoint(0, 0)), title->size());
        EXPECT_TRUE(window()->rect().contains(inWindow));
        EXPECT_NE(verseWidget(43, 1, 1), nullptr);
        shot(QStringLiteral("small-screen-%1").arg(int(area.width())));

        // Restored from maximised with the bounds of a larger screen, it comes back inside.
        services().windowControl.userMaximize(true);
        services().windowControl.userSetGeometry(QRectF(-30, -40, 1400, 900));
        services().windowControl.userMaximize(false);
        settle(300);
        EXPECT_TRUE(area.contains(services().windowControl.bounds())) << "restored outside the screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

} // namespace gui
