#pragma once
// A screen for the common controls: fake services, a virtual clock, a fresh
// data directory with the system database open, and a shown window that is
// the current screen context.

#include "support/FakeNativeServices.h"
#include "support/VirtualClock.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyDialog.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyMessageBar.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"
#include "uiutil/MyUtilDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyDbUtil::initPaths();
        AppUtil::getSysDataDb();
        MyUtil::setErrorLogName(errorLogPath());
        resetAppearance();
        MyErrorDialog::install();
        MyErrorDialog::reset();
        MyUtilDialogs::resetIdentityCache();
        window.resize(1000, 700);
        window.show();
        MyBuildContext::setCurrent(&window);
    }

    void TearDown() override
    {
        MyMessageBar::dismissCurrent();
        for (MyModalRoute* r : MyModalRoute::routesOf(&window))
            r->pop();
        flush();
        MyErrorDialog::reset();
        MyBuildContext::setCurrent(nullptr);
        resetAppearance();
        AppUtil::releaseDatabases();
        MyUtil::setErrorLogName(QString());
    }

    QString errorLogPath() const { return services.documents.path() + QStringLiteral("/errorlog.txt"); }

    static void resetAppearance()
    {
        SpecUtil::resetIconRelativeSize();
        SpecUtil::clearCachedNightMode();
        FontProperty::clearProgramColorCache();
    }

    /// Runs what was posted and deletes what was closed.
    static void flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void setting(const QString& name, const QString& value) { AppUtil::getSysDataDb()->setDbParameter(name, value); }
    QString setting(const QString& name) { return AppUtil::getSysDataDb()->getProperty(name); }

    QList<MyModalRoute*> routes() { return MyModalRoute::routesOf(&window); }
    MyModalRoute* top() { return MyModalRoute::topRoute(&window); }

    /// The widget of that object name on the top layer (or in the window without one).
    template <class W = QWidget>
    W* find(const QString& name)
    {
        QWidget* root = top() ? static_cast<QWidget*>(top()) : &window;
        return root->findChild<W*>(name);
    }

    /// The text a label shows, from a text view's widget.
    static QString textOf(QWidget* w)
    {
        if (auto* t = qobject_cast<TextViewWidget*>(w))
            return t->label() ? t->label()->text() : QString();
        if (auto* b = qobject_cast<ButtonWidget*>(w))
            return b->label()->text();
        if (auto* l = w ? w->findChild<TextLabel*>() : nullptr)
            return l->text();
        return QString();
    }

    /// The text of the message bar after its 100 ms delay; empty when none shows.
    QString toast()
    {
        clock.advance(100);
        MyMessageBar* bar = MyMessageBar::current();
        const QString text = bar ? textOf(bar->content()) : QString();
        MyMessageBar::dismissCurrent();
        return text;
    }

    static void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        if (auto* b = qobject_cast<ButtonWidget*>(w))
            w = b->button();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    /// The dialog object shown on the top layer when it is of that class.
    template <class D>
    std::shared_ptr<D> topDialog()
    {
        MyModalRoute* route = top();
        if (!route || !route->keepAlive)
            return nullptr;
        return std::dynamic_pointer_cast<D>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }

    /// Clicks the visible button with that label on the top layer.
    void clickButton(const QString& label)
    {
        ASSERT_NE(top(), nullptr);
        for (auto* b : top()->findChildren<ButtonWidget*>())
            if (b->isVisible() && b->label()->text() == label) {
                click(b);
                flush();
                return;
            }
        FAIL() << "no button " << label.toStdString();
    }

    void pressEscape() { QTest::keyClick(top() ? static_cast<QWidget*>(top()) : &window, Qt::Key_Escape); }

    /// A press on the barrier, far from the page.
    void tapBarrier() { QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(2, 2)); }

    FakeNativeServices services;
    VirtualClock clock;
    QWidget window;
};
