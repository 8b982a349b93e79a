#include "gui/GuiFixture.h"

namespace gui {

class Drawer : public GuiTest {
protected:
    void openDrawer()
    {
        QWidget* menu = nullptr;
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip().endsWith(QStringLiteral(" - Bible")))
                menu = b;
        ASSERT_NE(menu, nullptr);
        click(menu);
        settle(400);
    }
    TextLabel* entry(const QString& start)
    {
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(start))
                return l;
        return nullptr;
    }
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
    TextLabel* bubble = entry(QStringLiteral("Show bubble help"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isElided()) << bubble->text().toStdString();
    shot(QStringLiteral("drawer"));

    // Settings: the settings screen, left by its own close button.
    click(entry(QStringLiteral("Settings")));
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
    click(entry(QStringLiteral("About")));
    settle(300);
    ASSERT_NE(top(), nullptr) << "no about dialog";
    ASSERT_NE(find(QStringLiteral("aboutText")), nullptr);
    shot(QStringLiteral("drawer-about"));
    click(find(QStringLiteral("aboutCloseButton")));
    settle(300);
    EXPECT_EQ(top(), nullptr);
    EXPECT_NE(verseWidget(43, 1, 1), nullptr);
}

} // namespace gui
