#include "gui/GuiFixture.h"

#include "uiutil/MyMessageBar.h"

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
    /// The message bar's text, once it shows.
    QString message()
    {
        settle(300);
        MyMessageBar* bar = MyMessageBar::current();
        if (!bar || !bar->content())
            return QString();
        QStringList texts;
        for (auto* l : bar->content()->findChildren<TextLabel*>())
            texts << l->text();
        MyMessageBar::dismissCurrent();
        return texts.join(QLatin1Char(' '));
    }
};

TEST_F(Drawer, SettingsAndAboutSayTheyAreNotThereYetAndLongEntriesShowWhole)
{
    start();
    // A bubble opened once adds its entry to the drawer.
    clickText(verseWidget(43, 1, 1), QStringLiteral("beginning"), 2);
    ASSERT_NE(top(), nullptr);
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(300);

    for (const char* what : {"Settings", "About"}) {
        SCOPED_TRACE(what);
        openDrawer();
        TextLabel* bubble = entry(QStringLiteral("Show bubble help"));
        ASSERT_NE(bubble, nullptr);
        EXPECT_FALSE(bubble->isElided()) << bubble->text().toStdString();
        shot(QStringLiteral("drawer"));
        TextLabel* row = entry(QString::fromLatin1(what));
        ASSERT_NE(row, nullptr);
        click(row);
        EXPECT_EQ(message(), QString::fromLatin1(what) + QStringLiteral(": This part of the program is not available yet."));
        // The Bible text is still there to read.
        EXPECT_NE(verseWidget(43, 1, 1), nullptr);
    }
}

} // namespace gui
