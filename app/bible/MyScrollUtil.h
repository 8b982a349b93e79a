#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MyScrollUtilInterface2;
class MyToolBarButton;
class MyToolBarManager;
class PopupWindow;
class ScrollThread;
class ScrollViewA;
class View;
class ViewState;

/// Automatic scrolling of a host's scroll view: one pixel per step at one of
/// twenty speeds, with a small pop-up of a faster and a slower button while
/// it runs. The speed is stored per host prefix and screen orientation.
class MyScrollUtil {
public:
    /// A rectangle in content coordinates (scroll offset included).
    struct Probe {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    static constexpr int kSpeedCount = 20;
    /// The pause after a step in milliseconds, by speed step; 19 is the fastest.
    static const std::array<int, kSpeedCount>& scrollSleepMillisArray();
    /// A stored step brought into 0 to 19.
    static int clampScrollIndex(int index);

    MyScrollUtil();
    ~MyScrollUtil() noexcept;
    MyScrollUtil(const MyScrollUtil&) = delete;
    MyScrollUtil& operator=(const MyScrollUtil&) = delete;

    /// The pop-up's faster and slower buttons; null before its first opening.
    const std::shared_ptr<MyToolBarButton>& getScrollPlusButton() const { return scrollPlusButton; }
    const std::shared_ptr<MyToolBarButton>& getScrollMinusButton() const { return scrollMinusButton; }
    /// The running loop; null when no scroll runs.
    const std::shared_ptr<ScrollThread>& getScrollThread() const { return scrollThread; }
    /// The speed step, 0 to 19.
    int getScrollIndex() const { return scrollIndex; }
    /// The speed pop-up; null while closed.
    PopupWindow* getScrollPopupWindow() const { return scrollPopupWindow.get(); }

    /// Binds the utility to its host; the reading layout is not kept.
    void initLayout(const QString& prefix, std::shared_ptr<ScrollViewA> scrollView,
                    const std::shared_ptr<View>& readingLayout, std::shared_ptr<MyScrollUtilInterface2> callbacks);
    /// Starts a scroll, or stops the running one.
    void operation_START_STOP_SCROLL(const std::shared_ptr<ViewState>& hostState);
    void startScroll(const std::shared_ptr<ViewState>& hostState);
    void stopScroll();
    bool isScrolling() const { return scrollThread != nullptr; }

    void operation_DISPLAY_SCROLL_PLUS();
    void operation_DISPLAY_SCROLL_MINUS();

    void openScrollPopupWindow();
    void showPopupWindow();
    void closeScrollPopupWindow();

    /// The setting of the speed for the orientation of this moment.
    QString scrollIndexKey() const;
    QString scrollIndexDefault() const;
    bool isBibleHost() const { return propertyPrefix == QLatin1String("BIBLE"); }

    // ---- Verse tracking (the Bible sub-panel's views, read in reading order) ----

    /// Index of the first rectangle, counted over all rows in order, that
    /// overlaps the probe; -1 when none does.
    static int findFirstOverlapping(const std::vector<std::vector<Probe>>& rows, const Probe& probe);
    /// The visible part of the text.
    static Probe visibleProbe(double scrollY, double viewWidth, double viewHeight);
    /// A one-pixel line across the text at content position y.
    static Probe touchProbe(double y, double viewWidth);

private:
    friend class ScrollThread;
    /// The host's screen state of the last start; refreshed after a start and a stop.
    std::weak_ptr<ViewState> hostState;
    std::shared_ptr<MyToolBarButton> scrollPlusButton;
    std::shared_ptr<MyToolBarButton> scrollMinusButton;
    /// The running loop; none when no scroll runs.
    std::shared_ptr<ScrollThread> scrollThread;
    int scrollIndex = 0;
    /// "BIBLE" or "DICT": the start of the setting names; "BIBLE" also selects the verse tracking.
    QString propertyPrefix;
    std::shared_ptr<ScrollViewA> scrollView;
    std::shared_ptr<MyScrollUtilInterface2> scrollCallbacks;
    std::unique_ptr<PopupWindow> scrollPopupWindow;
    std::shared_ptr<MyToolBarManager> scrollPopupToolbarManager;

    void changeSpeed(int delta);
    void refreshHost();
};
