/*
 * Shows a pop-up as an overlay widget in the window of a context widget. showAtLocation stores the
 * place and size and, at once or after a delay, calls _ensureVisible, which waits for a frame
 * callback before insertEntry creates and fills the widget. The deferred steps carry the value of
 * m_showGeneration from when they were queued and do nothing once a later show or dismiss has
 * raised it.
 */
#include "uiutilandroid/PopupWindow.h"

#include "uiutilandroid/PopupWindowWidget.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

PopupWindow::PopupWindow() = default;

PopupWindow::~PopupWindow() noexcept
{
    ++m_showGeneration;
    // The entry's callbacks hold `this`, so it goes at once instead of through deleteLater.
    delete overlayEntry.data();
}

void PopupWindow::showAtLocation(QWidget* ctx, double x, double y, std::optional<int> width,
                                 std::optional<int> height, std::optional<int> waitMs)
{
    context = ctx;
    const quint64 generation = ++m_showGeneration; // cancels a pending show
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_entryCreated = true;
    if (!waitMs) {
        _ensureVisible();
        return;
    }
    MyUtil::postDelayed(
        [this, generation] {
            if (generation == m_showGeneration)
                _ensureVisible();
        },
        *waitMs);
}

void PopupWindow::_ensureVisible()
{
    showing = true;
    const quint64 generation = m_showGeneration;
    MyUtil::addPostFrameCallback([this, generation] {
        if (generation == m_showGeneration && showing)
            insertEntry();
    });
}

void PopupWindow::insertEntry()
{
    if (!context || !m_entryCreated)
        return;
    QWidget* overlay = context->window();
    if (!overlayEntry) {
        auto* entry = new PopupWindowWidget(overlay, m_x, m_y, m_width, m_height);
        entry->onOutsidePress = [this] {
            if (!dismissOnOutsideTap)
                return;
            if (onOutsideTap)
                MyUtil::runGuarded(onOutsideTap);
            // After the press is delivered, so the control beneath still gets it.
            const quint64 generation = m_showGeneration;
            QMetaObject::invokeMethod(
                overlayEntry.data(), [this, generation] {
                    if (generation == m_showGeneration)
                        dismiss();
                },
                Qt::QueuedConnection);
        };
        entry->onEscape = [this] {
            // After the key is handled: the owner may delete this pop-up.
            const quint64 generation = m_showGeneration;
            std::weak_ptr<int> life = m_life;
            QMetaObject::invokeMethod(
                overlayEntry.data(), [this, generation, life] {
                    if (life.expired() || generation != m_showGeneration)
                        return;
                    if (onEscape) {
                        // Run from a copy, since the callback may delete this pop-up and its
                        // members with it; nothing here touches them afterwards.
                        const auto cb = onEscape;
                        MyUtil::runGuarded(cb);
                    } else {
                        dismiss();
                    }
                },
                Qt::QueuedConnection);
        };
        overlayEntry = entry;
    }
    overlayEntry->setBackground(backgroundColor);
    overlayEntry->setContent(_overlayEntryWidgetRunnable ? _overlayEntryWidgetRunnable() : nullptr);
    overlayEntry->show();
    overlayEntry->raise();
}

void PopupWindow::dismiss()
{
    // Raised before the check on showing, so a show still waiting for its delay is cancelled too.
    ++m_showGeneration;
    if (!showing)
        return;
    if (PopupWindowWidget* e = overlayEntry.data()) {
        // Hidden now but deleted later, as the call may come from the entry's own event handling.
        e->hide();
        e->deleteLater();
    }
    overlayEntry = nullptr;
    m_entryCreated = false;
    showing = false;
}

void PopupWindow::setState(const std::function<void()>& fn)
{
    try {
        if (fn)
            fn();
    } catch (...) {
        // An exception is reported and the content is still refreshed below.
        MyUtil::msgError(std::current_exception());
    }
    if (overlayEntry) {
        overlayEntry->setBackground(backgroundColor);
        overlayEntry->setContent(_overlayEntryWidgetRunnable ? _overlayEntryWidgetRunnable() : nullptr);
    }
}
