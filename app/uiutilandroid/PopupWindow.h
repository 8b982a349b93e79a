#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PopupWindowWidget;

/// Content floating above the current window at a given point, optionally
/// after a delay, until dismissed. A builder given by the creator makes the
/// content; the pop-up keeps it on screen (narrowed at the right edge,
/// flipped above the point at the bottom). With dismissOnOutsideTap a tap
/// elsewhere runs the outside-tap callback, closes the pop-up and still
/// reaches what lies beneath.
class PopupWindow {
public:
    PopupWindow();
    virtual ~PopupWindow() noexcept;
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    bool showing = false;
    /// The widget given to showAtLocation; its window hosts the pop-up.
    QPointer<QWidget> context;
    /// Hosts the pop-up while it is shown.
    QPointer<PopupWindowWidget> overlayEntry;
    /// Builds the content; set before the pop-up is shown. A view's widget
    /// goes back to its view when the pop-up closes; other widgets are deleted.
    std::function<QWidget*()> _overlayEntryWidgetRunnable;
    bool dismissOnOutsideTap = false;
    std::function<void()> onOutsideTap;
    /// Escape closes the pop-up; when set this runs instead (an owner that forgets it too).
    std::function<void()> onEscape;
    std::optional<QColor> backgroundColor;

    /// Shows the pop-up at (x, y) of the window, at once or after waitMs.
    void showAtLocation(QWidget* context, double x, double y, std::optional<int> width = std::nullopt,
                        std::optional<int> height = std::nullopt, std::optional<int> waitMs = std::nullopt);
    /// Makes the pop-up visible: showing at once, the entry after the current frame.
    void _ensureVisible();
    /// Cancels a pending show and closes the pop-up.
    virtual void dismiss();
    /// Runs fn and rebuilds the content.
    void setState(const std::function<void()>& fn);
    bool isShowing() const { return showing; }

private:
    void insertEntry();

    double m_x = 0;
    double m_y = 0;
    std::optional<int> m_width;
    std::optional<int> m_height;
    quint64 m_showGeneration = 0;
    bool m_entryCreated = false;
    /// Expires with the pop-up, for work queued by its entry.
    std::shared_ptr<int> m_life = std::make_shared<int>();
};
