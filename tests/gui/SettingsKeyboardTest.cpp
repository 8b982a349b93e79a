// Settings from the keyboard: Tab walks the page's rows with the focus ring, Return opens one.

#include "gui/GuiFixture.h"

#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/TextViewWidget.h"

namespace gui {

class SettingsKeyboard : public GuiTest {
protected:
    static std::string focusChain()
    {
        std::string chain;
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            chain += std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() +
                     (w->isVisible() ? " " : "(hidden) ");
        return chain;
    }
    static bool ringShows()
    {
        // A check mark paints its own focus look.
        if (qobject_cast<CheckMarkRow*>(QApplication::focusWidget()))
            return true;
        for (QWidget* p = QApplication::focusWidget(); p; p = p->parentWidget())
            for (auto* frame : p->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                if (frame->isVisible())
                    return true;
        return false;
    }
    /// The text of the label inside the focused widget, or empty.
    static QString focusedText()
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return {};
        for (auto* l : f->findChildren<TextLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                return l->text();
        return {};
    }
    static void press(Qt::Key key)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, key);
        settle(300);
    }
};

TEST_F(SettingsKeyboard, TabWalksTheRowsWithTheRingAndReturnOpensOne)
{
    start();
    openDrawer();
    click(shownLabelStarting(QStringLiteral("Settings")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("settingsTitle"), window()); }, 5000));
    settle(400);
    for (const Qt::Key walk : {Qt::Key_Tab, Qt::Key_Down}) {
        SCOPED_TRACE(walk == Qt::Key_Tab ? "Tab" : "Down");
        QStringList rows;
        for (int i = 0; i < 8 && rows.size() < 3; ++i) {
            press(walk);
            const QString text = focusedText();
            EXPECT_TRUE(ringShows()) << "no ring on " << focusChain();
            if (!text.isEmpty() && !rows.contains(text))
                rows << text;
        }
        EXPECT_GE(rows.size(), 3) << rows.join(u'|').toStdString() << " / " << focusChain();
        if (walk == Qt::Key_Down)
            shot(QStringLiteral("settings-keys"));
    }
    // Return on "Other >" opens that page.
    const QString other = MyUtil::fordit2(QStringLiteral("Other")) + QStringLiteral(" >");
    for (int i = 0; i < 12 && focusedText() != other; ++i)
        press(Qt::Key_Up);
    ASSERT_EQ(focusedText(), other) << focusChain();
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto* title = find<TextViewWidget>(QStringLiteral("settingsTitle"), window());
            return title && title->label() && title->label()->text() == MyUtil::fordit2(QStringLiteral("Other"));
        },
        3000))
        << "Return opened nothing";
}

} // namespace gui
