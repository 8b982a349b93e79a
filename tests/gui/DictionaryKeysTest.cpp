#include "gui/GuiFixture.h"

namespace gui {

// The dictionary window beside the text, walked by the keys that turn the Bible's chapters.
class DictionaryKeys : public GuiTest {
protected:
    /// The entry shown in the dictionary window's entry page, or an empty text.
    QString shownEntry()
    {
        QWidget* page = find(QStringLiteral("dictItemSubPanel"), window());
        if (!page)
            return QString();
        for (auto* w : page->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible())
                return w->plainText();
        return QString();
    }
    static void press(QKeyCombination keys)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, keys.key(), keys.keyboardModifiers());
        settle(400);
    }
};

// Alt+Right and Ctrl+Page Down go to the next entry, Alt+Left and Ctrl+Page Up back, as the
// entry's corner buttons do: the result list moves on and its row's menu opens the text.
TEST_F(DictionaryKeys, TheChapterKeysStepThroughTheEntries)
{
    start();
    tap(MyUtil::fordit2("E_book"));
    tap(MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Strong_number") +
        QStringLiteral(")"));
    tap(QStringLiteral("StrongsGreek"));
    settle(400);
    TextLabel* row = shownLabelStarting(QStringLiteral("StrongsGreek / G575 "));
    ASSERT_NE(row, nullptr) << "no row of G575";
    click(row);
    tap(MyUtil::fordit2("Text"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownEntry().contains(QStringLiteral("off, away from")); }, 5000))
        << "no entry G575: " << shownEntry().toStdString();
    QWidget* page = find(QStringLiteral("dictItemSubPanel"), window());
    ASSERT_NE(page, nullptr);
    click(page->findChild<MyBibleDictTextWidget*>(), QPoint(4, 4));
    settle(300);
    struct Case {
        QKeyCombination keys;
        const char* shows;
    };
    const Case cases[] = {{Qt::ALT | Qt::Key_Right, "to disembark"},
                          {Qt::ALT | Qt::Key_Left, "off, away from"},
                          {Qt::CTRL | Qt::Key_PageDown, "to disembark"},
                          {Qt::CTRL | Qt::Key_PageUp, "off, away from"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        press(c.keys);
        // As after the corner buttons, the list's next row is tapped again: its menu asks what to open.
        tap(MyUtil::fordit2("Text"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntry().contains(QString::fromLatin1(c.shows)); }, 5000))
            << shownEntry().toStdString();
        page = find(QStringLiteral("dictItemSubPanel"), window());
        ASSERT_NE(page, nullptr);
        click(page->findChild<MyBibleDictTextWidget*>(), QPoint(4, 4));
        settle(300);
        EXPECT_TRUE(shownEntry().contains(QString::fromLatin1(c.shows))) << shownEntry().toStdString();
    }
    shot(QStringLiteral("dictionary-keys"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// At the first and the last entry of a module's list there is nothing to step to: the entry
// stays on the screen instead of closing onto the list (or asking about the same row again).
TEST_F(DictionaryKeys, TheEntryStaysAtTheEndsOfTheList)
{
    start();
    tap(MyUtil::fordit2("E_book"));
    tap(MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Strong_number") +
        QStringLiteral(")"));
    tap(QStringLiteral("StrongsHebrew"));
    settle(400);
    struct Case {
        const char* row;
        QKeyCombination keys;
        const char* shows;
    };
    const Case cases[] = {{"StrongsHebrew / H835 ", Qt::ALT | Qt::Key_Left, "happiness"},
                          {"StrongsHebrew / H835 ", Qt::CTRL | Qt::Key_PageUp, "happiness"},
                          {"StrongsHebrew / H8549 ", Qt::ALT | Qt::Key_Right, "without blemish"},
                          {"StrongsHebrew / H8549 ", Qt::CTRL | Qt::Key_PageDown, "without blemish"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        TextLabel* row = shownLabelStarting(QString::fromLatin1(c.row));
        ASSERT_NE(row, nullptr) << "no row " << c.row;
        click(row);
        tap(MyUtil::fordit2("Text"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntry().contains(QString::fromLatin1(c.shows)); }, 5000))
            << shownEntry().toStdString();
        QWidget* page = find(QStringLiteral("dictItemSubPanel"), window());
        ASSERT_NE(page, nullptr);
        click(page->findChild<MyBibleDictTextWidget*>(), QPoint(4, 4));
        settle(300);
        press(c.keys);
        EXPECT_EQ(top(), nullptr) << "a menu: " << topText().toStdString();
        page = find(QStringLiteral("dictItemSubPanel"), window());
        ASSERT_NE(page, nullptr) << "the entry closed";
        EXPECT_TRUE(page->isVisible()) << "the entry closed";
        EXPECT_TRUE(shownEntry().contains(QString::fromLatin1(c.shows))) << shownEntry().toStdString();
        // Back to the list for the next case.
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
        tap(MyUtil::fordit2("Back"));
        settle(400);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
