#include "gui/GuiFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "stackpanel/MyPanels.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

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

// The heights below the screen are estimates until the text comes near: a
// thumb dragged to the end must still land on the chapter's last line.
TEST_F(ReadingPosition, TheThumbDraggedToTheEndShowsTheLastLine)
{
    for (const QString& selection : {QStringLiteral("1\tKJV\tWEB\tRV1909"), QStringLiteral("2\tKJV\tWEB\tRV1909")}) {
        SCOPED_TRACE(selection.toStdString());
        start(selection, 19, 119, 1);
        settle(300);
        ASSERT_NE(verseWidget(19, 119, 1, QStringLiteral("RV1909")), nullptr);
        QScrollBar* bar = scrollBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_GT(bar->maximum(), 0);
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Vertical;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        opt.subControls = QStyle::SC_All;
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        ASSERT_FALSE(thumb.isEmpty());
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        for (int y = thumb.center().y(); y < bar->height() + 40; y += 40)
            QTest::mouseMove(bar, QPoint(thumb.center().x(), y));
        QTest::mouseMove(bar, QPoint(thumb.center().x(), bar->height() + 40));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), bar->height() + 40));
        settle(600);
        EXPECT_EQ(bar->value(), bar->maximum());
        const QRect area = inWindow(textArea());
        for (const QString& module : {QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("RV1909")}) {
            MyBibleDictTextWidget* last = verseWidget(19, 119, 176, module);
            ASSERT_NE(last, nullptr) << module.toStdString();
            EXPECT_TRUE(last->isLaidOut());
            EXPECT_LE(inWindow(last).bottom(), area.bottom()) << module.toStdString();
        }
        TearDown();
        SetUp();
    }
}

} // namespace gui
