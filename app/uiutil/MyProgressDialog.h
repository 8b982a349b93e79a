#pragma once

#include "uiutilandroid/PopupWindow.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

/// Covers the window with a dimmed layer and a spinning indicator while an
/// action runs, and removes it when the action has finished. A tap on the
/// layer removes it early; the action goes on. Hold it in a shared_ptr.
class MyProgressDialog : public PopupWindow, public std::enable_shared_from_this<MyProgressDialog> {
public:
    /// The stop flag of the grouped search-result sub-panel.
    class SearchPanel {
    public:
        virtual ~SearchPanel() noexcept = default;
        virtual bool isStop() const = 0;
        virtual void setStop(bool stop) = 0;
    };
    using Action = std::function<QCoro::Task<>()>;

    /// The named constructor: a panel (or none), the action, the after-cancel action (or none).
    static std::shared_ptr<MyProgressDialog> fullInit(std::shared_ptr<SearchPanel> searchPanel, Action action,
                                                      std::function<void()> afterCancelAction);
    /// fullInit without panel and without after-cancel action.
    static std::shared_ptr<MyProgressDialog> create(Action action);
    /// The same for an action that finishes at once.
    static std::shared_ptr<MyProgressDialog> create(std::function<void()> action);

    Action action;
    std::function<void()> afterCancelAction;
    std::shared_ptr<SearchPanel> searchPanel;
    bool closed = false;

    /// Starts the action, then shows the layer unless the dialog has closed by then.
    void show();
    /// Runs the action and waits for it; an error goes to the error dialog; then closes.
    QCoro::Task<> run();
    /// Closes once: the after-cancel action when the panel's stop flag is set,
    /// else sets that flag; then removes the layer.
    void closeMyDialog();
    /// The layer: the size of the window, grey at 40 %, the indicator in its centre.
    QWidget* build();

    MyProgressDialog();
};
