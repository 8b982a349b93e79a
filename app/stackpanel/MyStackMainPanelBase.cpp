/*
 * Keeps a main panel's sub-panels as a stack whose last element is the one on top. Pushing or
 * closing a sub-panel deactivates the old top, rebuilds the title and activates the new top, so
 * stack changes should go through these methods and not touch the list directly. Changes in user
 * data only raise a shared pending flag, which is consumed when the panel is activated, when a top
 * sub-panel is closed, or by one queued reload. Back requests are offered to the top sub-panel
 * first and end in closing the panel or asking to quit.
 */
#include "stackpanel/MyStackMainPanelBase.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyStackMainPanelBase::MyStackMainPanelBase()
    : titleRowLayout(std::make_shared<LinearLayout>()), rootLayout(std::make_shared<LinearLayout>()),
      contentLayout(std::make_shared<LinearLayout>())
{
    rootLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
}

MyStackMainPanelBase::~MyStackMainPanelBase() noexcept = default;

void MyStackMainPanelBase::activateParentEvents() { checkRefreshPanel(); }

// Here `shows` picks the databases that matter, and `code` is compared with the current panel and
// split names to decide whether the panel reloads at once.
void MyStackMainPanelBase::followUserData(std::function<bool(const QString& database)> shows, const QString& code)
{
    m_userData =
        MyUserDataEvents::instance().listen([this, shows = std::move(shows), code](const MyUserDataChange& change) {
            if (!shows(change.database))
                return;
            // Set even for a hidden panel, so that activateParentEvents() reloads it later.
            refreshPending = true;
            // One reload after the whole store, however many commits it took.
            if (m_userDataReloadPosted)
                return;
            m_userDataReloadPosted = true;
            // The queued call runs once control is back in the event loop: of three commits in a
            // row, the first posts it and the other two only set the flag. Qt drops the call if
            // the context object, m_userData, is destroyed first.
            QMetaObject::invokeMethod(
                m_userData.get(),
                [this, code] {
                    m_userDataReloadPosted = false;
                    // A list shown beside the text or alone reloads now; a hidden one when it is shown.
                    // Its root widget may be held by the split view, so the panel names count too.
                    ViewWidget* w = rootLayout ? rootLayout->widget() : nullptr;
                    if ((w && w->isVisible()) || AppUIUtil::currentPanelName == code || AppUIUtil::splitType == code)
                        MyUtil::runGuarded([this] { checkRefreshPanel(); });
                },
                Qt::QueuedConnection);
        });
}

// initState() comes first because changeNightMode() walks the stack and so also colours sub-panels
// stacked there.
void MyStackMainPanelBase::openParentEvents()
{
    initState();
    changeNightMode();
    fillTitleStackLayout();
}

// Returns true only when an open navigation drawer is being dismissed; every other path returns
// false, whether or not something was closed.
bool MyStackMainPanelBase::onBackRequest()
{
    // A screen with a way back of its own (its close button, its own lists) takes it.
    if (auto top = getLastStackSubPanel(); top && top->onBackPressed())
        return false;
    if (stackV.size() > 1) {
        goBack();
        return false;
    }
    if (getClassName() == QLatin1String("MyBiblePanel")) {
        if (auto* drawer = MyNavigationDrawerManager::instance(); drawer && drawer->isMenuShowing()) {
            // Runs later, outside this call, so it looks the drawer up again and handles its own
            // exceptions.
            MyUtil::post([] {
                try {
                    auto* d = MyNavigationDrawerManager::instance();
                    if (d && d->isMenuShowing())
                        d->showContent();
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            });
            return true;
        }
        // A page opened beside the text (an editor, an entry) goes back first; the side panel's
        // own first page stays, as the question to quit is the Bible view's.
        const auto side = AppUIUtil::splitType.isEmpty() ? nullptr : AppUIUtil::myPanels().get(AppUIUtil::splitType);
        if (side && side.get() != this && side->stackV.size() > 1) {
            side->onBackRequest();
            return false;
        }
        if (MyAppActivity::backFromSearchField())
            return false;
        // With the keys in the panel beside the text, Escape brings them back to the text first.
        if (MyAppActivity::keysBackToTheText())
            return false;
        MyAlert::askToExit(MyUtil::fordit2(QStringLiteral("Are_you_sure_that_you_want_to_exit_")),
                           [] { AppUIUtil::windowClosing(true); });
        return false;
    }
    if (MyAppActivity::backFromSearchField())
        return false;
    closeMainPanel();
    return false;
}

// The coroutine is not awaited, so callers carry on even if deactivateSubPanel() suspends.
void MyStackMainPanelBase::deactivateLastSubPanel()
{
    if (auto top = getLastStackSubPanel())
        MyUtil::launch([top]() -> QCoro::Task<> { co_await top->deactivateSubPanel(); });
    SpecUtil::hideKeyboard();
}

MySubPanelPtr MyStackMainPanelBase::getLastStackSubPanel() const
{
    return stackV.empty() ? nullptr : stackV.get(stackV.size() - 1);
}

int MyStackMainPanelBase::getStackSubPanelIndex(const MySubPanelPtr& subPanel) const
{
    for (int i = 0; i < stackV.size(); ++i)
        if (stackV.get(i) == subPanel)
            return i;
    return -1;
}

MySubPanelPtr MyStackMainPanelBase::getStackSubPanelByClass(const QString& subPanelClass) const
{
    const int i = getStackSubPanelIndexByClass(subPanelClass);
    return i < 0 ? nullptr : stackV.get(i);
}

// Searches from the bottom, so of two sub-panels of one class the lower is found; -1 means none.
int MyStackMainPanelBase::getStackSubPanelIndexByClass(const QString& subPanelClass) const
{
    for (int i = 0; i < stackV.size(); ++i)
        if (stackV.get(i)->getSubPanelClassName() == subPanelClass)
            return i;
    return -1;
}

// Without the null check, a null argument would match the null top of an empty stack.
bool MyStackMainPanelBase::isLastStackSubPanel(const MySubPanelPtr& subPanel) const
{
    return subPanel && getLastStackSubPanel() == subPanel;
}

void MyStackMainPanelBase::addStackSubPanel(const MySubPanelPtr& subPanel)
{
    // Must precede the add, since it acts on whichever sub-panel is last.
    deactivateLastSubPanel();
    currentSubPanel = subPanel;
    stackV.add(subPanel);
    // A reopened sub-panel no longer counts as closed. Going backwards keeps the remaining indices
    // valid after a removal.
    for (int i = closedV.size() - 1; i >= 0; --i)
        if (closedV.get(i) == subPanel)
            closedV.removeAt(i);
    subPanel->changeNightMode();
    fillTitleStackLayout();
    subPanel->fillStackSubPanelTitleLayout();
    subPanel->activateSubPanel();
}

// Needs a valid index, as it is not checked here.
void MyStackMainPanelBase::closeStackSubPanel(int index)
{
    const MySubPanelPtr closing = stackV.get(index);
    const bool isTop = index == stackV.size() - 1;
    closing->beforeCloseSubPanel();
    // Only the top's own resources are released: a sub-panel below it was
    // already deactivated when it was covered, and the visible top stays as it is.
    if (isTop) {
        // Both calls work on the last stack element, so they must run before removeAt() below.
        deactivateLastSubPanel();
        closeLastSubPanel();
    }
    // Only search group sub-panels survive from earlier closings; the one closing now is added
    // whatever its class.
    for (int i = closedV.size() - 1; i >= 0; --i)
        if (closedV.get(i)->getSubPanelClassName() != QLatin1String("MyStackSearchGroupSubPanel"))
            closedV.removeAt(i);
    // Trimmed before the add, so up to five remain: with five kept, the oldest goes and the new
    // one makes five again.
    while (closedV.size() > 4)
        closedV.removeAt(0);
    bool listed = false;
    for (const auto& c : closedV)
        listed = listed || c == closing;
    if (!listed)
        closedV.add(closing);
    stackV.removeAt(index);
    // With nothing left, or the visible top unchanged, there is no sub-panel to activate.
    if (stackV.empty() || !isTop) {
        redrawPanel();
        return;
    }
    auto top = getLastStackSubPanel();
    currentSubPanel = top;
    fillTitleStackLayout();
    top->fillStackSubPanelTitleLayout();
    if (refreshPending)
        top->refreshSubPanel();
    checkRefreshPanel();
    top->activateSubPanel();
    redrawPanel();
}

void MyStackMainPanelBase::closeLastSubPanel()
{
    if (auto top = getLastStackSubPanel())
        top->closeSubPanel();
}

// Closes from the top down, so each step removes the current top: with four stacked and index 1,
// positions 3 and then 2 go. A sub-panel not in the stack gives -1, which closes them all.
void MyStackMainPanelBase::closeStackSubPanelsAfter(const MySubPanelPtr& subPanel)
{
    const int index = getStackSubPanelIndex(subPanel);
    for (int i = stackV.size() - 1; i > index; --i)
        closeStackSubPanel(i);
}

// The last remaining sub-panel is never closed here.
void MyStackMainPanelBase::goBack()
{
    if (stackV.size() > 1)
        closeStackSubPanel(stackV.size() - 1);
}

void MyStackMainPanelBase::checkRefreshPanel()
{
    if (!refreshPending)
        return;
    for (const auto& s : stackV)
        s->refreshSubPanel();
    // Cleared only after the loop, so the reload stays pending if a refresh throws.
    refreshPending = false;
}

void MyStackMainPanelBase::changeNightMode()
{
    if (titleBar)
        titleBar->changeNightMode();
    rootLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    // Covered sub-panels are recoloured too, so they already match when uncovered.
    for (const auto& s : stackV)
        s->changeNightMode();
}

// Does nothing until both the title bar and its close action are set.
void MyStackMainPanelBase::closeMainPanel()
{
    if (titleBar && closeButtonAction)
        closeButtonAction();
}

void MyStackMainPanelBase::redrawPanel()
{
    if (state && state->isMounted())
        state->redraw();
}
