#pragma once

#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewState.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

/// A window that shows one view tree through its own screen state.
class TestScreen : public ViewState {
public:
    explicit TestScreen(std::shared_ptr<View> root, QSize size = QSize(400, 300))
    {
        setRootView(root);
        window.resize(size);
        layout = new ViewLayout(ViewLayout::Mode::Fill, &window);
        if (root)
            layout->setWidgets({root->buildCustomWidget(this)});
        window.show();
        settle();
    }
    /// Lets posted refreshes, layouts and deferred deletions run.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    /// Makes the window the active one, so that focus requests take effect.
    void activate()
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        settle();
    }
    /// Rebuilds from the views now.
    void rebuild()
    {
        requestRefresh();
        refreshNow();
        settle();
    }
    /// A widget's rectangle in window coordinates.
    QRect rectOf(const QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }
    QRect rectOf(const View& v) const { return rectOf(v.widget()); }

    QWidget window;
    ViewLayout* layout = nullptr;
};

/// Collects what reaches the error dialog and the console while it lives.
class Captured {
public:
    Captured()
    {
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << (title + QStringLiteral(": ") + message);
        });
        MyUtil::setErrorLogName(m_dir.filePath(QStringLiteral("errorlog.txt")));
        s_current = this;
        m_previous = qInstallMessageHandler(&Captured::handler);
    }
    ~Captured()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        MyUtil::setErrorPresenter(nullptr);
    }
    /// Console lines that contain the text.
    int noticesWith(const QString& text) const
    {
        int n = 0;
        for (const QString& l : console)
            if (l.contains(text))
                ++n;
        return n;
    }

    QStringList errors;
    QStringList console;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (s_current)
            s_current->console << msg;
    }
    static inline Captured* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QTemporaryDir m_dir;
};
