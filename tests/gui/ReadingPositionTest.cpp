#include "gui/GuiFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "stackpanel/MyPanels.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace gui {

class ReadingPosition : public GuiTest {
protected:
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); }
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    QScrollBar* scrollBar()
    {
        auto* scroll = textArea()->findChild<QAbstractScrollArea*>();
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }
    /// The verse whose text stands at the top of the text area.
    int topVerse()
    {
        const QRect area = inWindow(textArea());
        int best = -1;
        int bestTop = INT_MAX;
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>()) {
            if (!w->isVisible() || w->getBibleDictText()->verse <= 0)
                continue;
            const QRect r = inWindow(w);
            if (r.bottom() < area.top() + 12 || r.top() > area.bottom())
                continue;
            if (r.top() < bestTop) {
                bestTop = r.top();
                best = w->getBibleDictText()->verse;
            }
        }
        return best;
    }
    int headerVerse()
    {
        auto panel = std::dynamic_pointer_cast<MyBiblePanel>(AppUIUtil::myPanels().biblePanel);
        return panel ? panel->myBiblePanelUtil->currentVerse.verse : -1;
    }
    QString headerText()
    {
        for (auto* l : find(QStringLiteral("bibleTitleHost"), window())->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().contains(QLatin1Char(':')))
                return l->text();
        return QString();
    }
};

TEST_F(ReadingPosition, SwitchingStrongNumbersKeepsTheVerse)
{
    start(QStringLiteral("KJV"), 19, 119, 150);
    settle(400);
    EXPECT_EQ(topVerse(), 150);
    tap(QStringLiteral("Other"));
    tap(QStringLiteral("Settings (On/Off)"));
    tap(QStringLiteral("Turn on/off Strong's number displaying"));
    tap(QStringLiteral("All"));
    settle(600);
    EXPECT_EQ(topVerse(), 150);
    EXPECT_EQ(headerText(), QStringLiteral("Pss 119:150"));
}

TEST_F(ReadingPosition, TheHeaderFollowsTheTextScrolledByHand)
{
    start(QStringLiteral("KJV"), 19, 119, 1);
    settle(300);
    QScrollBar* bar = scrollBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    settle(600);
    const int shown = topVerse();
    EXPECT_GT(shown, 20);
    EXPECT_EQ(headerVerse(), shown);
    EXPECT_EQ(headerText(), QStringLiteral("Pss 119:%1").arg(shown));
}

TEST_F(ReadingPosition, ANarrowerOrWiderTextKeepsItsVerseAtTheTop)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    settle(400);
    ASSERT_EQ(topVerse(), 105);
    for (const QSize size : {QSize(1400, 900), QSize(800, 700), QSize(1024, 700)}) {
        SCOPED_TRACE(size.width());
        window()->resize(size);
        settle(600);
        EXPECT_EQ(topVerse(), 105);
        EXPECT_EQ(headerVerse(), 105);
    }
}

} // namespace gui
