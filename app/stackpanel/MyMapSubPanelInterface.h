#pragma once

#include "bible/VerseParam.h"

#include <QPoint>

#include <qcoro/qcorotask.h>

/// What the shell asks of the map sub-panel: build the map once, follow a
/// verse, place the view and re-apply its toolbar's visibility.
class MyMapSubPanelInterface {
public:
    virtual ~MyMapSubPanelInterface() noexcept = default;

    /// Whether initTree has built the map from the installed map modules.
    virtual bool isMapBuilt() const = 0;
    virtual QCoro::Task<> initTree() = 0;
    /// Shows the places of the verse's chapter.
    virtual QCoro::Task<> setMapOnlyOneChapterVerseParam(VerseParam verse, bool flag) = 0;
    virtual void toolbarVisibility() = 0;

    // The map canvas.
    /// The top-left point of the view.
    virtual QPoint getMapPosition() const = 0;
    /// Whether the view was ever placed; a view at (0, 0) may well be placed.
    virtual bool isMapPositioned() const { return getMapPosition() != QPoint(0, 0); }
    virtual void setZoom(int level) = 0;
    virtual void setMapPosition2(QPoint position) = 0;
    virtual void invalidate() = 0;
    /// Whether any relief tile source is known.
    virtual bool hasReliefTileSource() const = 0;
};
