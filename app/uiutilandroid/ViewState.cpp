#include "uiutilandroid/ViewState.h"

#include "uiutilandroid/View.h"
#include "util/MyUtil.h"

ViewState::ViewState() = default;
ViewState::~ViewState() noexcept = default;

void ViewState::setState(const std::function<void()>& change)
{
    // Asked for first, so that work the change defers to after the refresh
    // (a scroll jump to new content) is queued behind it.
    requestRefresh();
    try {
        if (change)
            change();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void ViewState::requestRefresh()
{
    if (m_pending)
        return;
    m_pending = true;
    MyUtil::postAfterEvent(&m_context, [this] {
        if (m_pending)
            runRefresh();
    });
}

void ViewState::refreshNow()
{
    if (m_pending)
        runRefresh();
}

void ViewState::runRefresh()
{
    m_pending = false;
    ++m_refreshCount;
    try {
        MyUtil::FramePhase frame;
        refresh();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void ViewState::refresh()
{
    if (m_root)
        m_root->buildCustomWidget(this);
}
