#include "gui/GuiFixture.h"


namespace gui {

class Drawer : public GuiTest {
protected:
};

TEST_F(Drawer, SettingsAndAboutOpenTheirScreensWithAWayBackAndLongEntriesShowWhole)
{
    start();
    // Tall enough for the whole drawer.
    window()->resize(1024, 1000);
    settle(300);
    // A bubble opened once adds its entry to the drawer.
    showStrongNumbers();
    clickStrong(verseWidget(43, 1, 1), QStringLiteral("746"));
    settle(300);
    ASSERT_TRUE(topText().contains(QStringLiteral("beginning"))) << topText().toStdString();
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(300);

    openDrawer();
    TextLabel* bubble = shownLabelStarting(QStringLiteral("Show bubble help"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isElided()) << bubble->text().toStdString();
    shot(QStringLiteral("drawer"));

    // Settings: the settings screen, left by its own close button.
    click(shownLabelStarting(QStringLiteral("Settings")));
    settle(300);
    QWidget* title = find(QStringLiteral("settingsTitle"), window());
    ASSERT_NE(title, nullptr) << "no settings screen";
    EXPECT_NE(find(QStringLiteral("settingsAppBar"), window()), nullptr);
    shot(QStringLiteral("drawer-settings"));
    click(find(QStringLiteral("settingsCloseButton"), window()));
    settle(300);
    EXPECT_EQ(find(QStringLiteral("settingsTitle"), window()), nullptr);
    EXPECT_NE(verseWidget(43, 1, 1), nullptr) << "the Bible text is back";

    // About: the about dialog, left by its Close button.
    openDrawer();
    click(shownLabelStarting(QStringLiteral("About")));
    settle(300);
    ASSERT_NE(top(), nullptr) << "no about dialog";
    ASSERT_NE(find(QStringLiteral("aboutText")), nullptr);
    shot(QStringLiteral("drawer-about"));
    click(find(QStringLiteral("aboutCloseButton")));
    settle(300);
    EXPECT_EQ(top(), nullptr);
    EXPECT_NE(verseWidget(43, 1, 1), nullptr);
}

// The open drawer dims the whole window behind it, the second panel too, and a click there only
// closes it: nothing under the dim layer gets the click.
TEST_F(Drawer, DimsTheWindowBehindItAndAClickThereOnlyClosesIt)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        const QImage bare = window()->grab().toImage();
        openDrawer();
        QWidget* drawer = find(QStringLiteral("drawer"), window());
        ASSERT_NE(drawer, nullptr);
        const QRect drawn(drawer->mapTo(window(), QPoint(0, 0)), drawer->size());
        const QImage now = window()->grab().toImage();
        shot(night ? QStringLiteral("night-drawer") : QStringLiteral("day-drawer"));
        int bright = 0, pixels = 0;
        for (int y = 0; y < bare.height(); y += 3)
            for (int x = drawn.right() + 4; x < bare.width(); x += 3) {
                const int was = QColor::fromRgb(bare.pixel(x, y)).lightness();
                if (was < 60)
                    continue;
                ++pixels;
                if (QColor::fromRgb(now.pixel(x, y)).lightness() > was * 0.8)
                    ++bright;
            }
        ASSERT_GT(pixels, 1000);
        EXPECT_LE(bright, pixels / 200) << bright << " of " << pixels << " pixels beside the drawer are not dimmed";

        // Whatever lies beside the drawer is under the dim layer: the layer takes the click.
        const QPoint at(window()->width() - 60, window()->height() / 2);
        ASSERT_GT(at.x(), drawn.right());
        QWidget* hit = window()->childAt(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName(), QStringLiteral("drawerScrim")) << "the click would reach " << hit->objectName().toStdString();
        QWidget* focused = QApplication::focusWidget();
        click(hit, hit->mapFrom(window(), at));
        settle(300);
        EXPECT_FALSE(drawer->isVisible()) << "the drawer stays open";
        EXPECT_EQ(QApplication::focusWidget(), focused) << "the click reached a control under the layer";
    }
}

} // namespace gui

namespace gui {

// Escape closes the drawer also once its entries were walked with the arrow keys.
TEST_F(Drawer, EscapeClosesItAfterArrowKeys)
{
    start();
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
    } cases[] = {{"at once", {}},
                 {"after Down", {Qt::Key_Down}},
                 {"after Down, Down, Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDrawer();
        QWidget* drawer = find(QStringLiteral("drawer"), window());
        ASSERT_TRUE(drawer && drawer->isVisible());
        for (const Qt::Key key : c.keys) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f ? f : window(), key);
            settle(100);
        }
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f ? f : window(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !drawer->isVisible(); }, 3000)) << "the drawer stays open";
        settle(200);
        if (drawer->isVisible())
            QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(window()->width() - 5, window()->height() / 2));
        settle(200);
    }
}

} // namespace gui
