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
    const char* styleSheet;
};

template <typename Bar>
QImage paintedBar(const BarCase& c)
{
    // Painted as a child of a window, as the bar is painted on screen.
    QWidget window;
    window.resize(c.size);
    Bar bar(c.orientation);
    bar.setParent(&window);
    bar.setStyleSheet(QString::fromLatin1(c.styleSheet));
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
    const char* night = "QScrollBar { width: 12px; background: #202020; } "
                        "QScrollBar::handle { border-radius: 6px; min-height: 30px; background: #505050; } "
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }";
    const char* seeThrough = "QScrollBar { width: 16px; background: transparent; } "
                             "QScrollBar::handle { border-radius: 8px; min-height: 30px; background: #808080; } "
                             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }";
    const BarCase cases[] = {
        {"tall bar at the top", Qt::Vertical, QSize(16, 800), 0, {}, {}, ""},
        {"tall bar in the middle", Qt::Vertical, QSize(16, 800), 2300, {}, {}, ""},
        {"bar of an odd height", Qt::Vertical, QSize(16, 333), 5000, {}, {}, ""},
        {"slider held down", Qt::Vertical, QSize(16, 800), 0, QPoint(8, 60), {}, ""},
        {"slider held and dragged", Qt::Vertical, QSize(16, 800), 0, QPoint(8, 60), QPoint(8, 400), ""},
        {"arrow held down", Qt::Vertical, QSize(16, 800), 2300, QPoint(8, 795), {}, ""},
        {"arrow held, pointer moved off it", Qt::Vertical, QSize(16, 800), 2300, QPoint(8, 795), QPoint(8, 300), ""},
        {"sideways bar", Qt::Horizontal, QSize(600, 16), 2300, {}, {}, ""},
        {"night colours", Qt::Vertical, QSize(12, 800), 2300, {}, {}, night},
        {"see-through groove", Qt::Vertical, QSize(16, 800), 2300, {}, {}, seeThrough},
        {"night colours, slider held down", Qt::Vertical, QSize(12, 800), 0, QPoint(6, 60), {}, night},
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
