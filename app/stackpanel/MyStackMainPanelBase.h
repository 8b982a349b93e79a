#pragma once

#include "stackpanel/MyStackMainPanelInterface.h"
#include "stackpanel/MyStackMainStatefulWidget.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include "db/MyUserDataEvents.h"

#include <functional>
#include <memory>

class LinearLayout;
class MyTitleStackLayout;

/// A main panel with its stack of sub-panels (only the top one is shown),
/// the list of recently closed sub-panels and the refresh-pending flag.
class MyStackMainPanelBase : public MyStackMainStatefulWidget, public MyStackMainPanelInterface {
public:
    MyStackMainPanelBase();
    ~MyStackMainPanelBase() noexcept override;

    MySubPanelPtr currentSubPanel;
    /// Set by whatever changed data this panel shows; cleared by checkRefreshPanel.
    bool refreshPending = false;
    /// Index 0 is the root sub-panel, the last element the top.
    MyVector<MySubPanelPtr> stackV;
    /// Sub-panels taken off the stack, kept alive: at most four grouped
    /// search results and the one closed last.
    MyVector<MySubPanelPtr> closedV;
    std::shared_ptr<LinearLayout> titleRowLayout;
    std::unique_ptr<MyTitleStackLayout> titleBar;
    std::shared_ptr<LinearLayout> rootLayout;
    std::shared_ptr<LinearLayout> contentLayout;

    bool isMainPanel() const override { return true; }
    void activateParentEvents() override;
    void openParentEvents() override;
    bool onBackRequest() override;

    void addStackSubPanel(const MySubPanelPtr& subPanel);
    void deactivateLastSubPanel();
    /// The top sub-panel, or null when the stack is empty.
    MySubPanelPtr getLastStackSubPanel() const;
    int getStackSubPanelCount() const { return stackV.size(); }
    MySubPanelPtr getStackSubPanel(int index) const { return stackV.get(index); }
    /// -1 when absent.
    int getStackSubPanelIndex(const MySubPanelPtr& subPanel) const;
    /// The first stacked sub-panel of exactly that class, or null.
    MySubPanelPtr getStackSubPanelByClass(const QString& subPanelClass) const;
    int getStackSubPanelIndexByClass(const QString& subPanelClass) const;
    bool isLastStackSubPanel(const MySubPanelPtr& subPanel) const;
    virtual void closeStackSubPanel(int index);
    void closeLastSubPanel();
    /// Closes every sub-panel above the given one, which must be on the stack.
    void closeStackSubPanelsAfter(const MySubPanelPtr& subPanel);
    void goBack();
    bool canGoBack() const { return stackV.size() > 1; }
    void checkRefreshPanel() override;
    void changeNightMode() override;
    void fillTitleStackLayout() override {}
    /// Runs the close button's action, when set.
    void closeMainPanel();
    /// The close button's click action.
    std::function<void()> closeButtonAction;

protected:
    /// Asks the panel's current showing to redraw.
    void redrawPanel();
    /// Marks the panel for refresh at every change of a user database that
    /// shows passes; a panel on show (code: its name among the panels)
    /// reloads once, after the change.
    void followUserData(std::function<bool(const QString& database)> shows, const QString& code);

private:
    MyUserDataEvents::Subscription m_userData;
    bool m_userDataReloadPosted = false;
};
