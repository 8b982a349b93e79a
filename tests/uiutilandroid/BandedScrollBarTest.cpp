#include "uiutilandroid/BandedScrollBar.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct BarCase {
    const char* name;
    Qt::Orientation orientation;
    QSize size;
    int value;
    /// Where the left button goes down, relative to the bar; none when null.
    QPoint press;
    /// Where the held button then moves to; none when null.
    QPoint move;
    QString styleSheet;
};

template <typename Bar>
QImage paintedBar(const BarCase& c)
{
    // Painted as a child of a window, as the bar is painted on screen.
    QWidget window;
    window.resize(c.size);
    Bar bar(c.orientation);
    bar.setParent(&window);
    bar.setStyleSheet(c.styleSheet);
    bar.setRange(0, 5000);
    bar.setPageStep(700);
    bar.setValue(c.value);
    bar.resize(c.size);
    if (!c.press.isNull())
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, c.press);
    if (!c.move.isNull())
        QTest::mouseMove(&bar, c.move);
    return window.grab().toImage();
}

} // namespace

// Painted band by band, the bar must look exactly as the toolkit's own: a
// band left out or clipped wrongly shows as a strip of another colour.
TEST(BandedScrollBar, PaintsEveryPixelAsTheToolkitsBar)
{
    // The program's own bars by day and by night, and a groove left to show what lies behind it.
    const QString day = BandedScrollBar::styleSheet(QColor(0xef, 0xef, 0xef), 12);
    const QString night = BandedScrollBar::styleSheet(QColor(0x1b, 0x1b, 0x1b), 12);
    const QString wide = BandedScrollBar::styleSheet(QColor(0x40, 0x40, 0x40), 16);
    const QString seeThrough = QStringLiteral("QScrollBar { width: 16px; background: transparent; } "
                                              "QScrollBar::handle { border-radius: 8px; min-height: 30px; background: #808080; } "
                                              "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }");
    const BarCase cases[] = {
        {"tall bar at the top", Qt::Vertical, QSize(16, 800), 0, {}, {}, {}},
        {"tall bar in the middle", Qt::Vertical, QSize(16, 800), 2300, {}, {}, {}},
        {"bar of an odd height", Qt::Vertical, QSize(16, 333), 5000, {}, {}, {}},
        {"slider held down", Qt::Vertical, QSize(16, 800), 0, QPoint(8, 60), {}, {}},
        {"slider held and dragged", Qt::Vertical, QSize(16, 800), 0, QPoint(8, 60), QPoint(8, 400), {}},
        {"arrow held down", Qt::Vertical, QSize(16, 800), 2300, QPoint(8, 795), {}, {}},
        {"arrow held, pointer moved off it", Qt::Vertical, QSize(16, 800), 2300, QPoint(8, 795), QPoint(8, 300), {}},
        {"sideways bar", Qt::Horizontal, QSize(600, 16), 2300, {}, {}, {}},
        {"day colours", Qt::Vertical, QSize(12, 800), 2300, {}, {}, day},
        {"night colours", Qt::Vertical, QSize(12, 800), 2300, {}, {}, night},
        {"sideways bar in day colours", Qt::Horizontal, QSize(600, 12), 2300, {}, {}, day},
        {"wide bar on a menu", Qt::Vertical, QSize(16, 800), 2300, {}, {}, wide},
        {"see-through groove", Qt::Vertical, QSize(16, 800), 2300, {}, {}, seeThrough},
        {"night colours, slider held down", Qt::Vertical, QSize(12, 800), 0, QPoint(6, 60), {}, night},
        {"day colours, slider dragged", Qt::Vertical, QSize(12, 800), 0, QPoint(6, 60), QPoint(6, 500), day},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage want = paintedBar<QScrollBar>(c);
        const QImage got = paintedBar<BandedScrollBar>(c);
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (got.pixel(x, y) != want.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

// The program's bar shows its thumb a shade off its track, which takes the colour the bar lies
// on: darker by day, lighter at night, so the thumb stands out in both.
TEST(BandedScrollBar, TheProgramsThumbStandsOutFromItsTrack)
{
    struct Case {
        const char* name;
        QColor ground;
        bool thumbDarker;
    };
    const Case cases[] = {{"day", QColor(0xef, 0xef, 0xef), true},
                          {"white", QColor(Qt::white), true},
                          {"night", QColor(0x1b, 0x1b, 0x1b), false},
                          {"menu", QColor(0x40, 0x40, 0x40), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarCase bar{c.name, Qt::Vertical, QSize(12, 800), 0, {}, {}, BandedScrollBar::styleSheet(c.ground, 12)};
        const QImage image = paintedBar<BandedScrollBar>(bar);
        const QColor thumb = QColor::fromRgb(image.pixel(6, 40));
        const QColor track = QColor::fromRgb(image.pixel(6, 700));
        EXPECT_EQ(track.rgb(), c.ground.rgb()) << track.name().toStdString();
        const int lift = thumb.lightness() - track.lightness();
        EXPECT_GE(c.thumbDarker ? -lift : lift, 10) << thumb.name().toStdString() << " on " << track.name().toStdString();
    }
}
