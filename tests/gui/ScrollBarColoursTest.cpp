#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "util/LegacyExtensions.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace gui {

class ScrollBarColours : public GuiTest {
protected:
    static QScrollBar* shownBar(QWidget* root)
    {
        if (!root)
            return nullptr;
        for (auto* area : root->findChildren<QAbstractScrollArea*>())
            if (area->isVisible() && area->verticalScrollBar()->isVisible())
                return area->verticalScrollBar();
        return nullptr;
    }
    struct Drawn {
        QColor track;
        QColor thumb;
    };
    /// The colours of a bar's track (away from the thumb) and of its thumb, as the window shows them.
    Drawn drawn(QScrollBar* bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QImage image = inWindowShot(bar);
        const int trackY = thumb.bottom() + 12 < bar->height() - 4 ? thumb.bottom() + 12 : thumb.top() - 12;
        return {QColor::fromRgb(image.pixel(bar->width() / 2, trackY)),
                QColor::fromRgb(image.pixel(bar->width() / 2, thumb.center().y()))};
    }
};

// Every scroll bar stands out from what it lies on, by day and by night: its thumb a shade off its
// track (darker by day, lighter at night), its track the colour of the list it scrolls, so the
// drawer's bar shows no strip of another colour along the menu.
TEST_F(ScrollBarColours, ThumbsStandOutFromTheirTracks)
{
    start();
    // Low enough for the drawer's list to scroll.
    window()->resize(1024, 500);
    settle(300);
    struct Case {
        const char* what;
        std::function<QWidget*()> open;
        bool menuColours;
    };
    const Case cases[] = {
        {"Bible text", [&] { return window(); }, false},
        {"menu", [&] {
             tap(QStringLiteral("Other"));
             settle(300);
             return static_cast<QWidget*>(top());
         }, false},
        {"drawer", [&] {
             openDrawer();
             return find(QStringLiteral("drawer"), window());
         }, true},
    };
    for (const bool night : {false, true}) {
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (night ? ", night" : ", day"));
            QScrollBar* bar = shownBar(c.open());
            ASSERT_NE(bar, nullptr) << "no scroll bar shows";
            const Drawn d = drawn(bar);
            const QColor ground = LegacyExtensions::toColor(c.menuColours ? FontProperty::getMenuBackground()
                                                                          : FontProperty::getProgramBackground());
            EXPECT_LE(qAbs(d.track.lightness() - ground.lightness()), 4)
                << "track " << d.track.name().toStdString() << " on " << ground.name().toStdString();
            const int lift = d.thumb.lightness() - d.track.lightness();
            if (isDark(ground))
                EXPECT_GE(lift, 10) << "thumb " << d.thumb.name().toStdString() << " on " << d.track.name().toStdString();
            else
                EXPECT_LE(lift, -10) << "thumb " << d.thumb.name().toStdString() << " on " << d.track.name().toStdString();
            if (std::string(c.what) == "drawer")
                shot(night ? QStringLiteral("night-drawer-bar") : QStringLiteral("day-drawer-bar"));
            while (top()) {
                QTest::keyClick(top(), Qt::Key_Escape);
                settle(300);
            }
            if (QWidget* scrim = find(QStringLiteral("drawerScrim"), window()))
                click(scrim, QPoint(scrim->width() - 20, scrim->height() / 2));
        }
    }
}

} // namespace gui
