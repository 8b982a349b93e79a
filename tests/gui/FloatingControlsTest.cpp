#include "gui/GuiFixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace gui {

class FloatingControls : public GuiTest {
protected:
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); }
    QScrollBar* textScrollBar()
    {
        QWidget* area = find(QStringLiteral("bibleTextArea"));
        auto* scroll = area ? area->findChild<QScrollArea*>() : nullptr;
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }
};

TEST_F(FloatingControls, TheLastVerseScrollsClearOfTheChapterButtons)
{
    start(QStringLiteral("KJV"), 19, 119, 176);
    QScrollBar* bar = textScrollBar();
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    settle(300);
    MyBibleDictTextWidget* last = verseWidget(19, 119, 176);
    ASSERT_NE(last, nullptr);
    shot(QStringLiteral("psalm119-end"));
    const QRect text = inWindow(last).adjusted(0, 0, 0, -last->contentsMargins().bottom());
    for (const char* name : {"Previous chapter", "Next chapter"}) {
        QWidget* b = button(QString::fromLatin1(name), window());
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(inWindow(b).intersects(text)) << name;
    }
}

TEST_F(FloatingControls, TheScrollSpeedButtonsSitAtTheWindowsFootOffTheText)
{
    start();
    tap(QStringLiteral("Other"));
    tap(QStringLiteral("Start scrolling"));
    settle(500);
    QWidget* plus = button(QStringLiteral("Increase scrolling speed"), window());
    ASSERT_NE(plus, nullptr);
    shot(QStringLiteral("scrolling"));
    // At the foot of the window's right side: beside the split panel, off the Bible text.
    QWidget* text = find(QStringLiteral("bibleTextArea"), window());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(inWindow(text).intersects(inWindow(plus)));
    EXPECT_GT(inWindow(plus).left(), window()->width() / 2);
    EXPECT_GT(inWindow(plus).top(), window()->height() / 2);
}

} // namespace gui
