#pragma once

#include <QImage>

namespace gui {

/// The share of pixels that differ between two pictures of the same place (0 to 1); a shown
/// selection paints its whole text over. Pictures of different sizes count as all changed.
inline double changedShare(const QImage& before, const QImage& now)
{
    if (now.size() != before.size() || now.isNull())
        return 1.0;
    qint64 differ = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            differ += (now.pixel(x, y) | 0xFF000000u) != (before.pixel(x, y) | 0xFF000000u);
    return double(differ) / double(now.width() * now.height());
}

} // namespace gui
