#include "gui/GuiFixture.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace gui {

class Keyboard : public GuiTest {
protected:
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    bool textHasFocus()
    {
        QWidget* f = QApplication::focusWidget();
        return f && textArea() && (f == textArea() || textArea()->isAncestorOf(f));
    }
    int scrollValue()
    {
        auto* scroll = textArea()->findChild<QAbstractScrollArea*>();
        return scroll ? scroll->verticalScrollBar()->value() : -1;
    }
    /// Page Down on whatever has the focus scrolls the text.
    void expectPageDownScrolls(const char* when)
    {
        EXPECT_TRUE(textHasFocus()) << when;
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << when;
        const int before = scrollValue();
        QTest::keyClick(f, Qt::Key_PageDown);
        settle();
        EXPECT_GT(scrollValue(), before) << when;
    }
    int chapter() { return AppUtil::getSysDataDb() ? currentChapter() : -1; }
    int currentChapter()
    {
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->getBibleDictText()->verse > 0)
                return w->getBibleDictText()->chapter;
        return -1;
    }
};

TEST_F(Keyboard, TheTextHasTheFocusAtStartAndAfterEveryChapterMove)
{
    start();
    window()->activateWindow();
    settle();
    expectPageDownScrolls("at start");

    click(button(QStringLiteral("Next chapter"), window()));
    settle(300);
    EXPECT_EQ(currentChapter(), 2);
    expectPageDownScrolls("after the chapter button");

    struct Case {
        QKeyCombination keys;
        int chapter;
    };
    const Case cases[] = {{Qt::ALT | Qt::Key_Right, 3}, {Qt::CTRL | Qt::Key_PageDown, 4},
                          {Qt::ALT | Qt::Key_Left, 3}, {Qt::CTRL | Qt::Key_PageUp, 2}};
    for (const Case& c : cases) {
        QTest::keyClick(QApplication::focusWidget(), c.keys.key(), c.keys.keyboardModifiers());
        settle(300);
        EXPECT_EQ(currentChapter(), c.chapter);
        EXPECT_TRUE(textHasFocus());
    }
}

TEST_F(Keyboard, TabShowsTheFocusRingOnEachStop)
{
    start();
    settle();
    int rings = 0;
    for (int i = 0; i < 6; ++i) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, Qt::Key_Tab);
        settle();
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        if (textArea()->isAncestorOf(f))
            continue;
        bool ring = false;
        for (QWidget* p = f; p && !ring; p = p->parentWidget())
            for (auto* frame : p->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                ring = ring || frame->isVisible();
        EXPECT_TRUE(ring) << f->metaObject()->className() << " " << f->toolTip().toStdString();
        rings += ring;
    }
    EXPECT_GE(rings, 3);
}

} // namespace gui
