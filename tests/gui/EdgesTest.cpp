#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/EditTextWidget.h"
#include "util/LegacyExtensions.h"

namespace gui {

class Edges : public GuiTest {};

// The heading of a list ("Categories" of the verse lists) keeps a gap to the list's left edge, as
// the arrow at its right does.
TEST_F(Edges, AListHeadingKeepsClearOfTheLeftEdge)
{
    start();
    tap(QStringLiteral("Verse list"));
    settle(400);
    TextLabel* heading = nullptr;
    for (auto* l : window()->findChildren<TextLabel*>())
        if (l->isVisible() && l->text() == QLatin1String("Categories"))
            heading = l;
    ASSERT_NE(heading, nullptr);
    QWidget* tile = heading;
    while (tile && tile->objectName() != QLatin1String("expandable_group_tile"))
        tile = tile->parentWidget();
    ASSERT_NE(tile, nullptr);
    shot(QStringLiteral("categories"));
    EXPECT_GE(heading->mapTo(tile, QPoint(0, 0)).x(), 8);
}

// The search field's outline runs round its rounded ends: from the left, a row above and one below
// the middle meet the outline first, not the field's fill.
TEST_F(Edges, TheSearchFieldIsOutlinedRoundItsEnds)
{
    start();
    tap(QStringLiteral("Search"));
    settle(300);
    auto* field = find<EditTextWidget>(QStringLiteral("searchEditText"), window());
    ASSERT_NE(field, nullptr);
    const QImage image = inWindowShot(field);
    shot(QStringLiteral("search-field"));
    const QColor outside = QColor::fromRgb(image.pixel(0, 0));
    const QColor line = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    const QColor fill = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    for (const int y : {image.height() / 4, image.height() * 3 / 4}) {
        SCOPED_TRACE(y);
        int x = 0;
        while (x < image.width() / 3 && qAbs(QColor::fromRgb(image.pixel(x, y)).lightness() - outside.lightness()) < 12)
            ++x;
        ASSERT_LT(x, image.width() / 3) << "the field has no left end";
        // The strongest pixel of the first few: the line itself, past its smoothed edge.
        int nearest = 255;
        for (int i = x; i < x + 4 && i < image.width(); ++i)
            nearest = std::min(nearest, qAbs(QColor::fromRgb(image.pixel(i, y)).lightness() - line.lightness()));
        EXPECT_LT(nearest, qAbs(fill.lightness() - line.lightness()) / 2)
            << "the left end shows the fill, not the outline, at x " << x;
    }
}

} // namespace gui
