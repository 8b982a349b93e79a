#pragma once

#include "uiutilandroid/ScrollPhysics.h"
#include "uiutilandroid/View.h"

class ScrollController;

/// Content larger than its room, scrolled vertically (or horizontally). The
/// scroll controller lives as long as the view, so the offset survives rebuilds.
class ScrollViewA : public View {
public:
    ScrollViewA();
    ~ScrollViewA() noexcept override;

    std::shared_ptr<ScrollController> scrollController;
    std::optional<ScrollPhysics> scrollPhysics;
    bool vertical = true;
    /// Normally one view.
    ViewList children;

    void addView(std::shared_ptr<View> view);
    void removeAllViews();

    /// Whether the widget is on screen with its scroll position.
    bool hasScrollPosition() const;
    /// Jumps to the offset right after the current frame (at once outside one).
    void scrollTo(int offset);
    /// Animates to the offset over 300 ms, starting 50 ms later.
    void smoothScrollTo(int offset);
    /// One pixel further down from the current offset.
    void scrollBy();
    /// The offset; 0 when not on screen.
    int getScrollY() const;
    /// The largest offset; 0 when not on screen.
    int getScrollBottomPos() const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
