/*
 * Tells which widget new dialogs belong to and which control was pressed last. The screen set
 * through setCurrent() comes first, then the main window's content, then the active window;
 * current() prefers an open modal layer on top of it. Presses are noted by an event filter on the
 * application, installed at the first setCurrent() with a screen or the first pressedControl(), so
 * earlier ones are unknown.
 */
#include "uiutil/MyBuildContext.h"

#include "uiutil/MyModalRoute.h"

#include "entry/Native.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {
QPointer<QWidget>& currentScreen()
{
    // Guarded, so a destroyed screen reads as null and screen() moves on to its fallbacks.
    static QPointer<QWidget> screen;
    return screen;
}

/// Sees every press before its receiver does and keeps the control it went to.
class PressWatcher : public QObject {
public:
    QPointer<QWidget> control;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* w = nullptr;
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            w = static_cast<QWidget*>(watched);
            // A press a child left unused goes on to its parents: the child keeps it.
            const auto stamp = static_cast<QInputEvent*>(event)->timestamp();
            // The same timestamp on an ancestor means the same press: a label's press passed up to
            // its panel leaves the label noted.
            if (stamp == m_pressStamp && control && w->isAncestorOf(control))
                return false;
            m_pressStamp = stamp;
        }
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // These keys can press the focused button, so it counts as pressed.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
                w = QApplication::focusWidget();
        }
        if (w) {
            // The button, not the picture or label inside it.
            for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
                if (qobject_cast<QAbstractButton*>(p)) {
                    w = p;
                    break;
                }
            control = w;
        }
        // Watches only; the event still reaches its receiver.
        return false;
    }

private:
    quint64 m_pressStamp = 0;
};

PressWatcher* pressWatcher()
{
    static QPointer<PressWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new PressWatcher;
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
    }
    return watcher;
}
} // namespace

QWidget* MyBuildContext::screen()
{
    if (QWidget* s = currentScreen().data())
        return s;
    if (auto* window = Native::windowControl())
        if (QWidget* content = window->contentParent())
            return content;
    return QApplication::activeWindow();
}

QWidget* MyBuildContext::current()
{
    QWidget* base = screen();
    if (!base)
        return nullptr;
    // A layer without a page yet stands in itself.
    if (MyModalRoute* top = MyModalRoute::topRoute(base->window()))
        return top->page() ? top->page() : top;
    return base;
}

void MyBuildContext::setCurrent(QWidget* screen)
{
    currentScreen() = screen;
    if (screen)
        pressWatcher();
}

QWidget* MyBuildContext::pressedControl()
{
    PressWatcher* watcher = pressWatcher();
    return watcher ? watcher->control.data() : nullptr;
}
