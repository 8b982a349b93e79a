#pragma once

#include "uiutilandroid/EdgeInsets.h"
#include "uiutilandroid/ScrollPhysics.h"
#include "uiutilandroid/ViewWidget.h"

class QAbstractScrollArea;
class ScrollViewA;
class ViewLayout;

/// The options of a ScrollViewWidget beside the common parameters.
struct ScrollViewWidgetOptions {
    /// The children when there is no view.
    QList<QWidget*> children;
    std::optional<ScrollPhysics> scrollPhysics;
    std::optional<bool> isScrollBarAlwaysShown;
    std::optional<EdgeInsets> scrollInnerPadding;
};

/// The widget of a ScrollViewA: a scroll area whose content takes the full
/// width (vertical) or height (horizontal) of its viewport. A vertical scroll
/// view without a fixed height fills its parent's height; a child that wants
/// the full height of a scrolling parent gets 150 pixels and a pink marker.
class ScrollViewWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ScrollViewWidgetOptions;

    ScrollViewWidget(ViewState* state, ScrollViewA* view, ViewWidgetParams params = {}, Options options = {},
                     QWidget* parent = nullptr);
    ~ScrollViewWidget() noexcept override;

    ScrollViewA* getScrollView() const;
    bool isVertical() const;
    ScrollPhysics physics() const;
    QAbstractScrollArea* scrollArea() const;
    /// The widget that holds the children inside the scroll area.
    QWidget* contentHolder() const { return m_holder; }
    /// Lays the content out now and sizes it to the viewport.
    void updateContentSize();
    Options& options() { return m_options; }

protected:
    void syncContent(bool deep) override;

private:
    class Area;
    Options m_options;
    Area* m_area = nullptr;
    QWidget* m_holder = nullptr;
    ViewLayout* m_holderLayout = nullptr;
    bool m_singleChild = false;
};
