#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <functional>

class HorizontalScrollView;
class MyToolBarButton;
class ScrollViewA;

/// A toolbar: a strip of toolbar buttons sized by the icon size setting, in
/// a scrollable row or, in its portrait form, a scrollable column.
class MyToolBarManager : public LinearLayout {
public:
    MyToolBarManager();

    std::shared_ptr<LinearLayout> toolbarButtonLayout;
    std::shared_ptr<HorizontalScrollView> horizontalScrollView;
    std::shared_ptr<ScrollViewA> verticalScrollView;
    /// Top margin of each button added later.
    int buttonTopMargin = 0;
    bool portrait = false;
    /// The size factor of the last button added; none before the first.
    std::optional<double> iconFactor;

    void addToolBarButton(std::shared_ptr<MyToolBarButton> button, double factor = 0.7);
    /// 48 x factor plus the button's paddings, times the icon size multiplier.
    static void fillIconResizeParam(LayoutParams& params, View* button, double factor);
    /// Whether toolbars take the portrait (column) form now.
    static bool isToolbarPortrait();
    void changeOrientation(bool portrait);
    void changeOrientation2(bool toPortrait) { changeOrientation(toPortrait); }
    void changeNightMode() { changeOrientation(portrait); }
    void initLayout();
    /// With no text the first button of the bar (none on an empty bar); with a text none.
    std::shared_ptr<MyToolBarButton> getToolBarButtonByActionCommand(const std::optional<QString>& command) const;

    /// The shell's current split window type (empty without a second panel).
    static void setSplitWindowTypeSource(std::function<QString()> source);
    static QString currentSplitWindowType();
};
