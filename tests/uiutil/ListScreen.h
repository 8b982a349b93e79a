/*
 * Serves as the state its root view is built with, and shows the result in a window of its own.
 * The constructor builds, shows and settles, so widgets can be read at once; after later changes
 * call rebuild().
 */
#pragma once
// A window that shows one view tree through its own screen state, for the
// list and toolbar tests.

#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewState.h"
#include "uiutilandroid/ViewWidget.h"

#include <QCoreApplication>
#include <QWidget>

class ListScreen : public ViewState {
public:
    explicit ListScreen(std::shared_ptr<View> root, QSize size = QSize(400, 600))
    {
        setRootView(root);
        window.resize(size);
        layout = new ViewLayout(ViewLayout::Mode::Fill, &window);
        layout->setWidgets({root->buildCustomWidget(this)});
        window.show();
        settle();
    }
    // processEvents() leaves deferred deletes alone, so they are sent separately. Several rounds
    // are run because handling one event can post others.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void rebuild()
    {
        requestRefresh();
        refreshNow();
        settle();
    }

    QWidget window;
    ViewLayout* layout = nullptr;
};
