/*
 * Drives the Bible text the way a user does, with menus, keys, the scroll bar and window sizes,
 * and checks which verse stays in view. Every test opens Psalm 119 with start(), acts, and lets
 * the window settle before it measures, since geometry read earlier could belong to the old
 * layout. The verse at the top is worked out from the positions of the text widgets, so it can be
 * held against the one the panel itself reports. Loops over several selections end each round with
 * TearDown() and SetUp(), so that the next start() meets a fresh fixture. The second fixture
 * builds on the first and adds line heights and colours.
 */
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
    // Window coordinates are the common ground: rectangles of widgets with different parents can
    // only be compared after this mapping.
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); }
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    QScrollBar* scrollBar()
    {
        // Null when the text area holds no scroll area, so callers assert on the result before
        // using it.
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
            // Hidden widgets and texts without a positive verse number cannot be the verse being
            // read.
            if (!w->isVisible() || w->getBibleDictText()->verse <= 0)
                continue;
            const QRect r = inWindow(w);
            // A row that reaches less than 12 pixels below the area's top edge counts as scrolled
            // past. With the top at 100, a row ending at 111 is skipped and one ending at 112
            // still counts.
            if (r.bottom() < area.top() + 12 || r.top() > area.bottom())
                continue;
            // Strictly less, so of several rows with the same top, such as translations side by
            // side, the one found first stays. If no row qualifies, the result remains -1.
            if (r.top() < bestTop) {
                bestTop = r.top();
                best = w->getBibleDictText()->verse;
            }
        }
        return best;
    }
    // Asks the panel's own state and not the widgets, so a comparison with topVerse() shows
    // whether the two have drifted apart. Gives -1 when the current Bible panel is not a
    // MyBiblePanel.
    int headerVerse()
    {
        auto panel = std::dynamic_pointer_cast<MyBiblePanel>(AppUIUtil::myPanels().biblePanel);
        return panel ? panel->myBiblePanelUtil->getCurrentVerse().verse : -1;
    }
    QString headerText()
    {
        // The reference is recognised by its colon, as in "Pss 119:150"; other labels in the title
        // are passed over.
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
    // Proves that the paging moved the text. Without it the comparisons below could pass with
    // everything still at verse 1.
    EXPECT_GT(shown, 20);
    EXPECT_EQ(headerVerse(), shown);
    EXPECT_EQ(headerText(), QStringLiteral("Pss 119:%1").arg(shown));
}

TEST_F(ReadingPosition, ANarrowerOrWiderTextKeepsItsVerseAtTheTop)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    settle(400);
    ASSERT_EQ(topVerse(), 105);
    // The sizes follow one another without a new start(), wider, then narrower, then between the
    // two, so a small shift at one step would carry over into the next.
    for (const QSize size : {QSize(1400, 900), QSize(800, 700), QSize(1024, 700)}) {
        SCOPED_TRACE(size.width());
        window()->resize(size);
        settle(600);
        EXPECT_EQ(topVerse(), 105);
        EXPECT_EQ(headerVerse(), 105);
    }
}

// Paged down by hand to a verse deep in the chapter, one or more translations: a side panel
// opened from the menu, or a narrower window, leaves the verse that held the top line there.
TEST_F(ReadingPosition, ANewWidthKeepsTheVerseThatWasAtTheTop)
{
    // A selection is either a single module code or a digit followed by module codes, all
    // separated by tabs.
    struct Case {
        const char* selection;
        bool sidePanel; ///< else the window becomes narrower
    };
    const Case cases[] = {
        {"KJV", true},
        {"1\tKJV\tWEB\tRV1909", true},
        {"2\tKJV\tWEB\tRV1909", true},
        {"2\tKJV\tWEB\tRV1909", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QString::fromLatin1(c.selection), c.sidePanel ? u"panel" : u"window")
                         .toStdString());
        start(QString::fromLatin1(c.selection), 19, 119, 1);
        settle(300);
        // The Bible first fills the window.
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip() == QLatin1String("Close") &&
                b->mapTo(window(), QPoint(0, 0)).x() > window()->width() / 2) {
                click(b);
                // One panel is enough, and the list was taken before the click, so it may name
                // widgets that closing the panel removes.
                break;
            }
        settle(500);
        ASSERT_GT(textArea()->width(), window()->width() * 3 / 4);
        // Clicks just inside the top right corner, before the paging, because the keys below go to
        // whichever widget holds the focus.
        QTest::mouseClick(textArea(), Qt::LeftButton, {}, QPoint(textArea()->width() - 2, 2));
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            settle(60);
        }
        settle(600);
        const int before = topVerse();
        // Kept apart from the verse measured at the top: each value is later compared with its own
        // earlier one, so the two need not agree here.
        const int header = headerVerse();
        ASSERT_GT(before, 10);

        if (c.sidePanel) {
            tap(QStringLiteral("Other"));
            tap(QStringLiteral("Window layout"));
            tap(QStringLiteral("+ Verse list"));
        } else {
            window()->resize(700, 700);
        }
        settle(800);
        EXPECT_EQ(topVerse(), before);
        EXPECT_EQ(headerVerse(), header);
        // The test framework calls SetUp() once before the test and TearDown() once after it.
        // Closing the round in this order keeps the calls paired, also when an assertion leaves
        // the test early.
        TearDown();
        SetUp();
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
        // The option is filled by hand because QScrollBar keeps its own initStyleOption()
        // protected. Range, value and page step together decide where the style places the thumb.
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
        // Moves in steps of 40 pixels, as a hand would, to beyond the bar's lower end. With the
        // thumb's centre at 30 and a bar 600 high, y runs 30, 70 and so on to 630, and the move
        // after the loop goes to 640.
        for (int y = thumb.center().y(); y < bar->height() + 40; y += 40)
            QTest::mouseMove(bar, QPoint(thumb.center().x(), y));
        QTest::mouseMove(bar, QPoint(thumb.center().x(), bar->height() + 40));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), bar->height() + 40));
        settle(600);
        // The maximum is read again here, after settling, because it can change during the drag
        // when real heights replace estimates.
        EXPECT_EQ(bar->value(), bar->maximum());
        const QRect area = inWindow(textArea());
        // Each translation has its own widget for the last verse, and one may end lower than
        // another, so all three must be laid out and end within the area.
        for (const QString& module : {QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("RV1909")}) {
            MyBibleDictTextWidget* last = verseWidget(19, 119, 176, module);
            ASSERT_NE(last, nullptr) << module.toStdString();
            EXPECT_TRUE(last->isLaidOut());
            EXPECT_LE(inWindow(last).bottom(), area.bottom()) << module.toStdString();
        }
        TearDown();
        SetUp();
        ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/ASV.bbl"));
        MyDbUtil::releaseInstance();
    }
}

} // namespace gui

namespace gui {

// Adds what is needed to judge the look of whole rows, while finding the verse being read stays
// with the base class.
class LongChapterLook : public ReadingPosition {
protected:
    /// The verse texts on screen in the text area.
    std::vector<MyBibleDictTextWidget*> shownVerses()
    {
        const QRect area = inWindow(textArea());
        std::vector<MyBibleDictTextWidget*> out;
        // Rows partly in view count too, without the 12 pixel margin of topVerse(). Each
        // translation of a verse is an entry of its own.
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->getBibleDictText()->verse > 0 && inWindow(w).intersects(area))
                out.push_back(w);
        return out;
    }
    /// The height of a text line of a verse, where its words begin.
    /// The height of a line of the verse's words: its last line, below any heading it starts with.
    static int lineHeight(MyBibleDictTextWidget* w)
    {
        // Trailing white space is cut so that the index names a visible character: "word" followed
        // by two blanks shrinks from 6 to 4 characters and index 3 is measured. An empty text
        // falls back to index 0.
        QString text = w->plainText();
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        return w->characterRect(qMax(0, int(text.size()) - 1)).height();
    }
    void pageDown(int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        settle(600);
    }
};

// Deep in Psalm 119 with four translations, zooming and night mode keep the
// verse being read, and every row, those built later too, takes the new
// size and colours.
TEST_F(LongChapterLook, ZoomAndNightModeKeepTheVerseAndReachEveryRow)
{
    // The module has to be in the database folder, and the database instance released, before
    // start() opens a selection that names ASV.
    ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
        .write(MyDbUtil::getDatabasePath() + QStringLiteral("/ASV.bbl"));
    MyDbUtil::releaseInstance();
    for (const QString& selection :
         {QStringLiteral("1\tKJV\tWEB\tRV1909\tASV"), QStringLiteral("2\tKJV\tWEB\tRV1909\tASV")}) {
        SCOPED_TRACE(selection.toStdString());
        start(selection, 19, 119, 1);
        settle(300);
        ASSERT_NE(verseWidget(19, 119, 1, QStringLiteral("ASV")), nullptr) << "not four translations";
        pageDown(selection.startsWith(u'1') ? 60 : 30);
        // The verse reached depends on the layout, so it is measured and not fixed. It only has to
        // lie deep in the chapter and agree with the header.
        const int reading = topVerse();
        ASSERT_GT(reading, 40);
        ASSERT_EQ(headerVerse(), reading);
        // Measured on the KJV row but later compared with rows of every translation, which relies
        // on all of them sharing one line height.
        const int before = lineHeight(verseWidget(19, 119, reading, QStringLiteral("KJV")));
        ASSERT_GT(before, 0);

        // Each step: the keys or the button a user takes, then what every row on screen must show.
        struct Step {
            const char* name;
            std::function<void()> act;
            std::function<void(MyBibleDictTextWidget*)> check;
        };
        // Zero means not measured yet. The first row checked after zooming in sets it, and later
        // rows must match: if that row gives 24, all others must give 24, in night mode too.
        int zoomed = 0;
        const Step steps[] = {
            {"zoom in",
             [&] {
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
             },
             [&](MyBibleDictTextWidget* w) {
                 if (zoomed == 0)
                     zoomed = lineHeight(w);
                 EXPECT_GT(lineHeight(w), before);
                 EXPECT_EQ(lineHeight(w), zoomed);
             }},
            {"night mode", [&] { tap(QStringLiteral("Night mode: Turn on")); },
             [&](MyBibleDictTextWidget* w) {
                 EXPECT_TRUE(isDark(dominantColour(w))) << dominantColour(w).name().toStdString();
                 EXPECT_GT(contrastToBackground(w), 90);
                 EXPECT_EQ(lineHeight(w), zoomed);
             }},
            {"zoom out",
             [&] {
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
             },
             [&](MyBibleDictTextWidget* w) {
                 // Two steps out undo the two steps in, so the height must return exactly to the
                 // starting value, while the night colours stay.
                 EXPECT_EQ(lineHeight(w), before);
                 EXPECT_TRUE(isDark(dominantColour(w)));
             }},
        };
        // The steps build on each other: night mode is checked at the zoomed size and zooming out
        // is checked at night, so their order matters.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            settle(600);
            EXPECT_EQ(topVerse(), reading);
            EXPECT_EQ(headerVerse(), reading);
            // The rows on screen, then rows built after the change.
            for (int page = 0; page < 2; ++page) {
                const auto shown = shownVerses();
                ASSERT_GE(shown.size(), 4u);
                for (MyBibleDictTextWidget* w : shown) {
                    SCOPED_TRACE(QStringLiteral("%1 %2").arg(w->getBibleDictText()->moduleCode).arg(w->getBibleDictText()->verse).toStdString());
                    step.check(w);
                }
                if (page == 0)
                    pageDown(2);
            }
            // Takes back the two pages from the loop above. The next step compares against the
            // same verse, so a miss here ends the test at once.
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            settle(600);
            ASSERT_EQ(topVerse(), reading) << "paging back did not return to the verse being read";
        }
        shot(selection.startsWith(u'1') ? QStringLiteral("long-chapter-compare-night")
                                        : QStringLiteral("long-chapter-columns-night"));
        TearDown();
        SetUp();
        // The next selection names ASV as well, so the fresh fixture is given the module again, as
        // before the loop.
        ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/ASV.bbl"));
        MyDbUtil::releaseInstance();
    }
}

} // namespace gui
