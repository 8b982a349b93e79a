#pragma once

/// What other screens ask of the Bible panel and its Bible sub-panel. The
/// Bible subsystem serves it once its classes are registered; before that
/// (and in a test without it) the null object MyBiblePanelNull answers.
class MyBiblePanelInterface {
public:
    virtual ~MyBiblePanelInterface() noexcept = default;

    // ---- For the scroll utilities of every host ----
    /// Closes the sub-panel's pop-ups and stops a running Bible scroll.
    virtual void beforeClick() = 0;
    /// Whether the user is dragging the Bible text by hand.
    virtual bool isUserScrolling() = 0;
    /// Makes the first visible verse the current one.
    virtual void checkScrollVisibleObject() = 0;

    /// The Bible panel's services, or the null object.
    static MyBiblePanelInterface& instance();
    /// Hands the callers the Bible panel's services (not owned); null puts the null object back.
    static void setInstance(MyBiblePanelInterface* panel);
};
