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
    QString pageTitle()
    {
        auto* title = find<TextViewWidget>(QStringLiteral("settingsTitle"), window());
        return title && title->label() ? title->label()->text() : QString();
    }
    void openSettings()
    {
        openDrawer();
        click(shownLabelStarting(QStringLiteral("Settings")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pageTitle().isEmpty(); }, 5000));
        settle(400);
    }
    /// Walks the rows with Down (then Up) until the focused row reads `text`.
    void walkTo(const QString& text)
    {
        for (int i = 0; i < 30 && focusedText() != text; ++i)
            press(Qt::Key_Down);
        for (int i = 0; i < 30 && focusedText() != text; ++i)
            press(Qt::Key_Up);
        ASSERT_EQ(focusedText(), text) << focusChain();
    }
    /// The page just shown holds the keys on a row with the ring, and Down moves them to another row.
    void expectKeysOnARow(const char* where)
    {
        SCOPED_TRACE(where);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(f), nullptr)
            << "the keys are on the scroll area: " << focusChain();
        bool inList = false;
        for (QWidget* w = f; w; w = w->parentWidget())
            inList = inList || w->objectName() == QLatin1String("settingsList") ||
                     w->objectName() == QLatin1String("listPickerList");
        EXPECT_TRUE(inList) << "the keys are outside the page's rows: " << focusChain();
        EXPECT_TRUE(ringShows()) << "no ring on " << focusChain();
        const QString first = focusedText();
        EXPECT_FALSE(first.isEmpty()) << focusChain();
        // The last row has no row below it: there Up moves.
        const bool last = first == focusedText() && [&] {
            press(Qt::Key_Down);
            const bool stayed = focusedText() == first;
            if (!stayed)
                press(Qt::Key_Up);
            return stayed;
        }();
        press(last ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_TRUE(ringShows()) << "no ring after moving on " << focusChain();
        EXPECT_NE(focusedText(), first) << "the arrows did not move: " << focusChain();
        press(last ? Qt::Key_Down : Qt::Key_Up);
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

// Every page pushed from the top page, and the list picker pushed from a page, take the keys at a
// row with the ring, opened by Return or by a click; Escape goes back a page with the keys on a row.
TEST_F(SettingsKeyboard, PushedPagesTakeTheKeysAtARowAndEscapeGoesBack)
{
    start();
    openSettings();
    const QString top = pageTitle();
    const QString pages[] = {
        MyUtil::fordit2(QStringLiteral("Foreground_color")) + QStringLiteral(" / ") +
            MyUtil::fordit2(QStringLiteral("Background_color")) + QStringLiteral(" >"),
        MyUtil::fordit2(QStringLiteral("Other")) + QStringLiteral(" >"),
        MyUtil::fordit2(QStringLiteral("Default_dictionaries")) + QStringLiteral(" >"),
        MyUtil::fordit2(QStringLiteral("Bible_pane_settings")) + QStringLiteral(" >"),
        MyUtil::fordit2(QStringLiteral("Dictionary_pane_settings")) + QStringLiteral(" >"),
    };
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        walkTo(page);
        press(Qt::Key_Return);
        QString shown = page;
        shown.chop(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == shown; }, 3000)) << pageTitle().toStdString();
        settle(500);
        expectKeysOnARow("pushed by Return");
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == top; }, 3000)) << "Escape did not go back";
        settle(500);
        expectKeysOnARow("back on the top page");
    }

    // By the mouse, then the list picker of the page's first list by Return.
    const QString other = MyUtil::fordit2(QStringLiteral("Other"));
    tapLast(other + QStringLiteral(" >"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == other; }, 3000));
    settle(500);
    expectKeysOnARow("pushed by a click");
    const QString list = MyUtil::fordit2(QStringLiteral("Bible_toolbar_visibility"));
    walkTo(list);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == list; }, 3000)) << pageTitle().toStdString();
    settle(500);
    expectKeysOnARow("the list picker");
    shot(QStringLiteral("settings-picker-keys"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == other; }, 3000));
    settle(500);
    expectKeysOnARow("back from the picker");
}

// The Language page, a list picker of the top page: Down walks its rows with the ring and Return chooses.
TEST_F(SettingsKeyboard, TheLanguagePickerWalksByDownAndReturnChooses)
{
    start();
    MyLanguageUtil::setSettingStore({});
    setting(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    MyLanguageUtil::clearCurLanguageCode();
    openSettings();
    const QString language = MyUtil::fordit2(QStringLiteral("Language"));
    walkTo(language);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle() == language; }, 3000)) << pageTitle().toStdString();
    settle(500);
    expectKeysOnARow("the language picker");
    walkTo(QStringLiteral("Deutsch (German)"));
    EXPECT_TRUE(ringShows()) << focusChain();
    shot(QStringLiteral("settings-language-keys"));
    press(Qt::Key_Return);
    // The choice is kept for the restart, which it asks about in German.
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("LANGUAGE")), QStringLiteral("de"));
    ASSERT_NE(top(), nullptr) << "Return chose nothing";
    tap(MyUtil::fordit2In(QStringLiteral("de"), QStringLiteral("No")));
}

} // namespace gui
