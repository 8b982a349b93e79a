/*
 * Grabs pictures of the running window and checks that its parts are light by day and dark by
 * night, with icons and titles that stand out, and that stacked modal layers shade the window only
 * once. The two colour tests run a day round and then a night round in the same window; the switch
 * is tapped at the start of the second round, so the order of the pair matters. The layer test
 * needs no mode and compares one pixel before and after a second layer opens.
 */
#include "gui/GuiFixture.h"

#include "uiutilandroid/ImageViewWidget.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace gui {

class NightMode : public GuiTest {};

// The toolbar, the dialog titles and the book icons read in both day and night colours.
TEST_F(NightMode, ToolbarAndDialogTitlesAreReadableInDayAndNight)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        QWidget* toolbar = find(QStringLiteral("bibleToolbarHost"));
        ASSERT_NE(toolbar, nullptr);
        // This is the dominant colour of the whole verse widget and is checked as a background:
        // dark at night, when letters would be light.
        const QColor text = dominantColour(verseWidget(43, 1, 1));
        EXPECT_EQ(isDark(dominantColour(toolbar)), night) << dominantColour(toolbar).name().toStdString();
        EXPECT_EQ(isDark(text), night) << text.name().toStdString();
        EXPECT_GT(contrastToBackground(toolbar), 90);
        shot(night ? QStringLiteral("night-main") : QStringLiteral("day-main"));

        for (const char* dialog : {"Translation chooser", "Verse history window"}) {
            SCOPED_TRACE(dialog);
            tap(QString::fromLatin1(dialog));
            ASSERT_NE(top(), nullptr);
            QWidget* title = find(QStringLiteral("dialogTitleLayout"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(isDark(dominantColour(title)), night) << dominantColour(title).name().toStdString();
            EXPECT_GT(contrastToBackground(title), 90);
            // Of the two names only "Translation chooser" starts with T, so the verse history
            // window skips the icon check and goes straight to Escape.
            if (QString::fromLatin1(dialog).startsWith(u'T')) {
                // The book icon of each translation row stands out from the row.
                QWidget* content = find(QStringLiteral("dialogContentLayout"));
                ASSERT_NE(content, nullptr);
                const QColor background = dominantColour(content);
                // The count keeps the loop from passing with nothing measured: hidden images and
                // those narrower than 16 pixels are skipped, and at least three must remain.
                int icons = 0;
                for (auto* icon : content->findChildren<ImageViewWidget*>())
                    if (icon->isVisible() && icon->width() >= 16) {
                        ++icons;
                        EXPECT_GT(contrastTo(icon, background), 90);
                    }
                EXPECT_GE(icons, 3);
                shot(night ? QStringLiteral("night-translation-chooser") : QStringLiteral("day-translation-chooser"));
            }
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

} // namespace gui

namespace gui {

// A chooser opened from a dialog does not darken the window a second time.
TEST_F(NightMode, ALayerOverADialogDimsTheWindowOnce)
{
    start();
    const auto dimmedLightness = [this] {
        settle(400);
        // Reads one pixel near the bottom left corner, at (5, 595) in a window 600 high, after the
        // wait above has let the layer appear.
        return QColor::fromRgb(window()->grab().toImage().pixel(5, window()->height() - 5)).lightness();
    };
    auto* first = new MyModalRoute(window());
    first->setPage(new QWidget);
    first->open();
    const int once = dimmedLightness();
    auto* second = new MyModalRoute(window());
    second->setPage(new QWidget);
    second->open();
    // Only the two readings against each other count: the first layer may darken by any amount,
    // but the second must leave the lightness exactly as it was.
    EXPECT_EQ(dimmedLightness(), once);
    // The routes are popped in reverse order, the upper one first.
    second->pop();
    first->pop();
}

} // namespace gui

namespace gui {

// The text's scroll bar beside the side toolbar strip takes the night colours, not the toolkit's light ones.
TEST_F(NightMode, TheTextsScrollBarIsDarkAtNight)
{
    // Book 19, chapter 119 is Psalm 119, whose 176 verses are long enough to need the scroll bar
    // that is asserted visible below.
    start(QStringLiteral("KJV"), 19, 119, 1);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        QWidget* text = find(QStringLiteral("bibleTextScrollView"), window());
        ASSERT_NE(text, nullptr);
        // The named widget may be the scroll area itself or a holder around it, so the cast is
        // tried first and the search among its children second.
        auto* area = qobject_cast<QAbstractScrollArea*>(text);
        if (!area)
            area = text->findChild<QAbstractScrollArea*>();
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        shot(night ? QStringLiteral("night-scroll-bar") : QStringLiteral("day-scroll-bar"));
        EXPECT_EQ(isDark(dominantColour(bar)), night) << dominantColour(bar).name().toStdString();
    }
}

} // namespace gui
