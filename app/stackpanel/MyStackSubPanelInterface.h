#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;
class ViewState;

/// What every sub-panel of a main panel's stack implements, in the order the
/// framework uses it.
class MyStackSubPanelInterface {
public:
    virtual ~MyStackSubPanelInterface() noexcept = default;

    /// The exact class name: the open and get operations match on it, so a
    /// subclass never counts as its base.
    virtual QString getSubPanelClassName() const = 0;
    virtual void changeNightMode() {}
    virtual void fillStackSubPanelTitleLayout() {}
    virtual void activateSubPanel() {}
    /// Stops what must not run while hidden; pushing and closing do not wait for it.
    virtual QCoro::Task<> deactivateSubPanel() { co_return; }
    /// The control that shows the sub-panel; owned by the sub-panel.
    virtual QWidget* getStackSubPanelContentLayout(ViewState* state) = 0;
    virtual QString getStackSubPanelTitle() { return QString(); }
    virtual void refreshSubPanel() {}
    /// Releases what belongs to this sub-panel alone (first step of its close).
    virtual void beforeCloseSubPanel() {}
    /// Releases what the top sub-panel holds while it is the top.
    virtual void closeSubPanel() {}
    /// Escape on the top sub-panel: true when it stepped back itself.
    virtual bool onBackPressed() { return false; }
};

using MySubPanelPtr = std::shared_ptr<MyStackSubPanelInterface>;
