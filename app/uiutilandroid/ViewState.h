#pragma once

#include <QObject>

#include <functional>
#include <memory>

class View;

/// The owning screen state of a view tree. Callbacks of views run inside
/// setState, which then brings the widgets in line with their views: one
/// posted refresh however many changes come before it.
class ViewState {
public:
    ViewState();
    virtual ~ViewState() noexcept;
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

    /// Runs the change (an error goes to the error dialog) and asks for a refresh.
    virtual void setState(const std::function<void()>& change);
    /// Schedules one refresh after the current event; repeated requests coalesce.
    void requestRefresh();
    /// Runs a pending refresh now.
    void refreshNow();
    bool isRefreshPending() const { return m_pending; }
    /// How many refreshes ran.
    int refreshCount() const { return m_refreshCount; }

    /// The view tree this state keeps up to date; may be null.
    void setRootView(std::shared_ptr<View> root) { m_root = std::move(root); }
    const std::shared_ptr<View>& rootView() const { return m_root; }

protected:
    /// Brings the widgets in line with the views. The default rebuilds the
    /// root view's widgets; screens with more than one tree override it.
    virtual void refresh();

private:
    void runRefresh();

    QObject m_context;
    std::shared_ptr<View> m_root;
    bool m_pending = false;
    int m_refreshCount = 0;
};
