/*
 * Opens the verse comparison pop-up from a clicked verse, first in day and then in night colours,
 * and fails if a visible text in it wraps inside a word. The check compares the laid-out boxes of
 * neighbouring letters, and the split words it finds become the failure message.
 */
#include "gui/GuiFixture.h"

namespace gui {

class PopupText : public GuiTest {
protected:
    /// The words of a text that a line break cuts in two.
    static QStringList brokenWords(MyBibleDictTextWidget* w)
    {
        QStringList out;
        const QString text = w->plainText();
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (!text[i].isLetter() || !text[i + 1].isLetter())
                continue;
            const QRect a = w->characterRect(i);
            const QRect b = w->characterRect(i + 1);
            // QRect::bottom() is top + height - 1: a letter box at top 0 and 20 high ends at 19,
            // so a next letter at top 20 counts as wrapped. Empty boxes give no position to
            // compare.
            if (!a.isEmpty() && !b.isEmpty() && b.top() >= a.bottom()) {
                int s = i, e = i + 1;
                while (s > 0 && text[s - 1].isLetter())
                    --s;
                while (e + 1 < text.size() && text[e + 1].isLetter())
                    ++e;
                // With "table" cut after its second letter, i = 1, s = 0 and e = 4, which gives
                // "ta / ble".
                out << text.mid(s, i + 1 - s) + QStringLiteral(" / ") + text.mid(i + 1, e - i);
            }
        }
        return out;
    }
};

// The verse comparison pop-up wraps its long verses between words, in day and night colours.
TEST_F(PopupText, LinesBreakBetweenWords)
{
    start(QStringLiteral("KJV"), 19, 119, 1);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        auto* verse = verseWidget(19, 119, 1);
        ASSERT_NE(verse, nullptr);
        click(verse, verse->characterRect(0).center());
        settle(300);
        ASSERT_NE(top(), nullptr);
        MyBibleDictTextWidget* menu = nullptr;
        for (auto* w : top()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->plainText().contains(QStringLiteral("Comparison")))
                menu = w;
        ASSERT_NE(menu, nullptr) << topText().toStdString();
        clickText(menu, QStringLiteral("Pss 119:1"), 2);
        settle(400);
        ASSERT_TRUE(topText().contains(QStringLiteral("(RV1909)"))) << topText().toStdString();
        for (auto* w : top()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible()) {
                EXPECT_EQ(brokenWords(w).join(QStringLiteral(", ")).toStdString(), "");
            }
        shot(night ? QStringLiteral("night-comparison") : QStringLiteral("day-comparison"));
        // Pop-ups can be stacked, so Escape is repeated until none is left and the night pass
        // starts from the verse again.
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

} // namespace gui
