// The path data of a map module's lines and areas, read and built into a path.
#include "FuzzTarget.h"

#include "svg/SVGPathElement.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <exception>
#include <memory>

LV_FUZZ_TARGET(MapPath)
{
    SVGPathElement path;
    // Plain lines and the two arrow kinds, whose end is shortened.
    path.data = std::make_unique<SVGPathElementData>();
    path.data->pathType = int(data.size() % 3);
    path.data->pathArrowRotation = 45;
    path.pathData = QString::fromUtf8(data);
    try {
        path.buildPath2(3.0);
        // Drawn as the map draws it: huge or broken coordinates must not stall the painter.
        if (path.generalPath) {
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 3.0));
            painter.drawPath(*path.generalPath);
        }
    } catch (const std::exception&) {
    }
}
