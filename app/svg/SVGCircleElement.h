#pragma once

#include "svg/SVGCircleElementData.h"

#include <QImage>
#include <QString>

#include <memory>

class SVGDoc;

/// A place of a layer: a dot and a label at a longitude and latitude.
class SVGCircleElement {
public:
    SVGCircleElement(std::weak_ptr<SVGDoc> svgDoc, int svg_elem_id, QString name);

    double lonX = 0;
    double latY = 0;
    int minZoom = 0;
    int maxZoom = 99;
    std::unique_ptr<SVGCircleElementData> data;
    std::weak_ptr<SVGDoc> svgDoc;
    int svg_elem_id = -1;
    /// The label; a final ">" marks a capital.
    QString name;
    bool isVisible = true;
    bool isShown = true;
    bool failed = false;
    /// A place of the chapter the map follows (a copy in its "Chapter"
    /// layer): it is what the map is about, so it always shows its dot (the
    /// colour of its mark), for a capital or a region too, and yields only
    /// to another dot; its label goes above, below, right or left of the
    /// dot, wherever it is free first.
    bool pinned = false;
    /// For a pinned place: whether this paint found room for its dot, set before any label is drawn.
    bool dotPlaced = false;

    /// A name as a list shows it: without the marks "<", ">", "~" and "?"
    /// that tell the painting how to draw it.
    static QString withoutMarks(QString name);

    /// Loads the style record once; throws for a module that lacks its columns.
    void checkData();
    /// A copy with its own style record (a copy of this one's, when loaded).
    std::shared_ptr<SVGCircleElement> clone() const;
    QString toString() const;

    /// The drawn label (halo and text) of the last paint, kept while its look stays the same.
    struct LabelImage {
        QImage image;
        QString text;
        int size = 0;
        double outlineWidth = 0;
        quint32 color = 0;
        quint32 outlineColor = 0;
        bool withOutline = false;
        bool underline = false;
        int width = 0;
        int height = 0;
    };
    mutable LabelImage labelImage;
};
