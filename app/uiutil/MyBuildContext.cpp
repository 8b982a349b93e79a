#include "uiutil/MyBuildContext.h"

#include "uiutil/MyModalRoute.h"

#include "entry/Native.h"

#include <QApplication>

namespace {
QPointer<QWidget>& currentScreen()
{
    static QPointer<QWidget> screen;
    return screen;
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
    if (MyModalRoute* top = MyModalRoute::topRoute(base->window()))
        return top->page() ? top->page() : top;
    return base;
}

void MyBuildContext::setCurrent(QWidget* screen) { currentScreen() = screen; }
