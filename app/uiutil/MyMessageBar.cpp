/*
 * Shows one message at a time across the foot of a window and removes it after a delay. showBar
 * dismisses the previous bar, places the new one and starts its timer; an event filter on the
 * window places it again on resize. The shared pointer to the current bar becomes null by itself
 * when the bar is destroyed with its window.
 */
#include "uiutil/MyMessageBar.h"

#include "util/MyUtil.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<MyMessageBar>& currentBar()
{
    static QPointer<MyMessageBar> bar;
    return bar;
}
quint64 g_generation = 0;
} // namespace

MyMessageBar::MyMessageBar(QWidget* window, QWidget* content) : QWidget(window), m_window(window), m_content(content)
{
    setObjectName(QStringLiteral("messageBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    if (content)
        layout->addWidget(content);
    if (window)
        window->installEventFilter(this);
}

MyMessageBar* MyMessageBar::showBar(QWidget* context, QWidget* content, qint64 durationMs)
{
    dismissCurrent();
    QWidget* window = context ? context->window() : nullptr;
    if (!window) {
        // showBar takes over the content, so it is deleted when there is no window to hold it.
        delete content;
        return nullptr;
    }
    auto* bar = new MyMessageBar(window, content);
    currentBar() = bar;
    bar->place();
    bar->show();
    bar->raise();
    const quint64 generation = ++g_generation;
    QPointer<MyMessageBar> guard(bar);
    MyUtil::postDelayed(
        [guard, generation] {
            // A dismissed bar may still await deletion when its timer fires; the number then
            // differs if a newer bar is up, which stays.
            if (guard && generation == g_generation)
                dismissCurrent();
        },
        durationMs);
    return bar;
}

MyMessageBar* MyMessageBar::current() { return currentBar().data(); }

void MyMessageBar::dismissCurrent()
{
    if (MyMessageBar* bar = currentBar().data()) {
        currentBar() = nullptr;
        bar->hide();
        // Deferred, so a dismissal started from inside the bar's own event handling does not
        // destroy it midway.
        bar->deleteLater();
    }
}

void MyMessageBar::place()
{
    if (!m_window)
        return;
    QRect area = m_window->rect();
    // A window that reaches below its screen would carry the message off it: the message stands at
    // the foot of the part of the window that shows.
    if (const QScreen* screen = m_window->screen()) {
        const QRect available = screen->availableGeometry();
        const QRect shown = QRect(m_window->mapFromGlobal(available.topLeft()), available.size()) & area;
        if (!shown.isEmpty())
            area = shown;
    }
    // heightForWidth gives -1 when the layout's height does not depend on its width; the size hint
    // then decides.
    const int h = qMin(heightForWidth(area.width()) > 0 ? heightForWidth(area.width()) : sizeHint().height(),
                       area.height());
    // QRect::bottom() is the last row inside, hence the + 1: an area 600 high from 0 and a bar of
    // 50 give y 550.
    setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
}

bool MyMessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void MyMessageBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x32, 0x32, 0x32));
}
