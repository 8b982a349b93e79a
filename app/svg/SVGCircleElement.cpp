/*
 * Represents a labelled map element whose style is loaded on demand. Construction stores only the
 * document link, id and name; checkData reads the style cells on its first call, and clone makes a
 * copy that shares no style data. The document is held weakly, so elements do not keep it alive.
 */
#include "svg/SVGCircleElement.h"

#include "db/MyMapDb.h"
#include "svg/SVGDoc.h"
#include "svg/SVGStyleCells.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"

SVGCircleElement::SVGCircleElement(std::weak_ptr<SVGDoc> doc, int elemId, QString label)
    : svgDoc(std::move(doc)), svg_elem_id(elemId), name(std::move(label))
{
}

QString SVGCircleElement::withoutMarks(QString name)
{
    // For example, "<Sinai?>" becomes "Sinai".
    for (const QChar mark : {u'<', u'>', u'~', u'?'})
        name.remove(mark);
    return name;
}

void SVGCircleElement::checkData()
{
    if (data)
        return;
    // Created before the lookup, so an element without cells keeps the defaults and is not looked
    // up again.
    data = std::make_unique<SVGCircleElementData>();
    const auto doc = svgDoc.lock();
    auto cells = SVGStyleCells::ofElement(doc.get(), svg_elem_id);
    if (!cells)
        return;
    MyMapDb& db = *doc->mapDb;
    SVGCircleElementData& d = *data;
    d.widthZoom = cells->integer(db.getSVGELEMOTHER_WIDTH_ZOOM(), 0);
    d.fillColor = cells->optionalColor(db.getSVGELEMOTHER_FILL_COLOR());
    d.fillColorAlpha = cells->optionalLong(db.getSVGELEMOTHER_FILL_COLOR_ALPHA());
    d.labelFontName = cells->optionalText(db.getSVGELEMOTHER_LABEL_FONTNAME());
    d.labelFontSize = cells->integer(db.getSVGELEMOTHER_LABEL_FONTSIZE(), 0);
    d.labelColor = cells->optionalColor(db.getSVGELEMOTHER_LABEL_COLOR());
    d.labelColorAlpha = cells->optionalLong(db.getSVGELEMOTHER_LABEL_COLOR_ALPHA());
    d.labelOutlineColor = cells->optionalLong(db.getSVGELEMOTHER_LABEL_OUTLINE_COLOR());
    d.labelRotation = cells->integer(db.getSVGELEMOTHER_LABEL_ROTATION(), 0);
    // Runs after both colours and their alpha values have been read, as it combines them.
    d.fillColor = SVGStyleCells::withAlpha(d.fillColor, d.fillColorAlpha);
    d.labelColor = SVGStyleCells::withAlpha(d.labelColor, d.labelColorAlpha);
    // The outline has no alpha of its own and takes the label's. An outline of -1 is left alone;
    // cast to quint32 it would become 4294967295 and pass for a colour.
    if (d.labelOutlineColor && *d.labelOutlineColor != -1)
        d.labelOutlineColor = qint64(*SVGStyleCells::withAlpha(quint32(*d.labelOutlineColor), d.labelColorAlpha));
}

std::shared_ptr<SVGCircleElement> SVGCircleElement::clone() const
{
    auto copy = std::make_shared<SVGCircleElement>(svgDoc, svg_elem_id, name);
    copy->lonX = lonX;
    copy->latY = latY;
    copy->minZoom = minZoom;
    copy->maxZoom = maxZoom;
    copy->isVisible = isVisible;
    copy->isShown = isShown;
    copy->failed = failed;
    copy->pinned = pinned;
    // Copies the style by value; if none is loaded yet, the copy loads its own through checkData.
    if (data)
        copy->data = std::make_unique<SVGCircleElementData>(*data);
    return copy;
}

QString SVGCircleElement::toString() const
{
    return QStringLiteral("lonX: ") + QString::number(lonX) + QStringLiteral(" latY: ") + QString::number(latY)
         + QStringLiteral(" isVisible: ") + (isVisible ? QStringLiteral("true") : QStringLiteral("false"));
}
