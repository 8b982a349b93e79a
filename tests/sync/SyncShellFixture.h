#pragma once
// The real program offscreen with the sync server beside it: the drawer's
// synchronisation menu and its dialogs driven by mouse and keyboard events.

#include "stackpanel/ShellFixture.h"

#include "support/AwaitTask.h"
#include "support/VirtualClock.h"

#include "syncserver/SyncServer.h"
#include "syncserver/SyncServerStore.h"

#include "db/MyDictDbSQL.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncDisplayThread.h"
#include "uiutil/MyMessageBar.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SyncShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyTestSupport::get().useKeyring = false;
        server = std::make_unique<SyncServer>(serverDir.filePath(QStringLiteral("state.db")));
        ASSERT_TRUE(server->listen());
        MySyncConfig::setBaseUrlOverride(server->baseUrl());
        // A Bible, so the program starts on its reading screen.
        shell.seedDb();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                                    QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n43.1.1 In the beginning was the Word\n")))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
        ASSERT_EQ(shell.start(), 0);
        window = shell.showWindow();
        settle();
        // The start-up tasks, the sync check among them (nothing is due yet).
        clock.advance(1500);
        settle();
        ASSERT_EQ(topName(), QString());
    }

    void TearDown() override
    {
        for (MyModalRoute* r : MyModalRoute::routesOf(window))
            r->pop();
        MyMessageBar::dismissCurrent();
        settle();
        MySyncConfig::setBaseUrlOverride(QString());
        MySyncDisplayThread::resetForTests();
        MyRegLoginStore::reset();
    }

    static void settle()
    {
        ShellFixture::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellFixture::processEvents();
    }

    /// Lets the server answer until the condition holds.
    template <class Pred>
    static bool waitFor(Pred pred)
    {
        const bool ok = QTest::qWaitFor(pred, 15000);
        settle();
        return ok;
    }

    /// Whether a request's progress layer covers the window.
    bool busy() const
    {
        for (QWidget* layer : window->findChildren<QWidget*>(QStringLiteral("progressLayer")))
            if (layer->isVisible())
                return true;
        return false;
    }

    MyModalRoute* top() const { return MyModalRoute::topRoute(window); }
    /// The class of the dialog on top ("MyRegCodeLoginDialog", ...), or "".
    QString topName() const { return top() ? top()->objectName() : QString(); }

    /// A control of the dialog on top by its name.
    template <class W = QWidget>
    W* control(const QString& name) const
    {
        return top() ? top()->findChild<W*>(name) : nullptr;
    }
    QLineEdit* field(const QString& name) const
    {
        auto* w = control<EditTextWidget>(name);
        return w ? w->lineEdit() : nullptr;
    }
    QString textOf(const QString& name) const
    {
        auto* w = control<TextViewWidget>(name);
        return w && w->label() ? w->label()->text() : QString();
    }
    bool shown(const QString& name) const
    {
        QWidget* w = control(name);
        return w && w->isVisible();
    }

    static void clickWidget(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // A button view holds its button; a check box its tappable row.
        QWidget* target = w;
        if (!qobject_cast<QAbstractButton*>(w))
            if (auto* b = w->findChild<QAbstractButton*>())
                target = b;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }
    void click(const QString& name) const
    {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr) << name.toStdString() << " in " << topName().toStdString();
        clickWidget(w);
    }
    /// Keys go where the keyboard focus is, as the user's do.
    static void type(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        settle();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, modifiers);
        settle();
    }
    /// Replaces the text of the field that has the focus.
    static void retype(const QString& text)
    {
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    QString alertMessage() const { return textOf(QStringLiteral("alertMessage")); }
    void clickAlertButton(int i) const { click(QStringLiteral("alertButton%1").arg(i)); }

    /// The drawer's synchronisation entry, from the menu button of the screen.
    ViewWidget* syncEntry() const
    {
        for (auto* row : window->findChildren<ViewWidget*>())
            if (row->objectName().startsWith(QLatin1String("drawerEntry")) && row->isVisible())
                if (auto* text = row->findChild<TextViewWidget*>(); text && text->label() &&
                                                                  text->label()->text().startsWith(QLatin1String("Synchronization")))
                    return row;
        return nullptr;
    }
    void openDrawer() const
    {
        for (auto* button : window->findChildren<ViewWidget*>(QStringLiteral("titleLogoButton")))
            if (button->isVisible() && !MyModalRoute::routeOf(button)) {
                clickWidget(button);
                return;
            }
        for (auto* button : window->findChildren<ViewWidget*>(QStringLiteral("titleLogoButton")))
            qWarning() << button << button->isVisible() << MyModalRoute::routeOf(button) << button->window() << window;

        FAIL() << "no menu button";
    }
    QString syncEntryText() const
    {
        ViewWidget* row = syncEntry();
        return row ? row->findChild<TextViewWidget*>()->label()->text() : QString();
    }
    /// Drawer, "Synchronization", then the menu's choice (0 account, 1 settings, 2 start).
    void openSyncMenu(int choice) const
    {
        openDrawer();
        ViewWidget* row = syncEntry();
        ASSERT_NE(row, nullptr);
        clickWidget(row);
        ASSERT_EQ(topName(), QStringLiteral("MyAlert")) << "the synchronisation menu";
        clickAlertButton(choice);
    }

    std::shared_ptr<MySysDataDbSQL> sys() const { return AppUtil::getSysDataDb(); }
    QString setting(const char* name) const { return sys()->getProperty(QLatin1String(name)); }
    void setSetting(const char* name, const QString& value) const { sys()->setProperty(QLatin1String(name), value); }

    /// An account the server knows, made from another computer; returns its hash.
    QString registerElsewhere(const QString& email, const QString& password) const
    {
        MyRegWeb record;
        record.email = email;
        record.userName = QStringLiteral("Reader");
        awaitTask(record.registerUser(QString(), password));
        EXPECT_FALSE(record.isError()) << record.getErrors().toStdString();
        return record.pwbc;
    }
    /// The account stored on this computer, as the account dialog leaves it.
    void storeLogin(const QString& email, const QString& password) const
    {
        const QString hash = registerElsewhere(email, password);
        setSetting("USEREMAIL", email);
        setSetting("USERNAME", QStringLiteral("Reader"));
        MyRegLoginStore::set(hash);
    }
    int addNote(const QString& name) const
    {
        auto db = AppUtil::getNoteDb();
        const int id = db->setItem(0, name, -1);
        db->setItemContent(id, name + QStringLiteral(" text"));
        return id;
    }
    QStringList noteNames() const
    {
        QStringList out;
        for (const QVariantList& row : AppUtil::getNoteDb()->queryRows(QStringLiteral("SELECT name FROM item ORDER BY name")).rows)
            out << row.value(0).toString();
        return out;
    }
    int serverCount(const QString& sql) const { return server->store().value(sql).toInt(); }
    bool syncFinished() const { return !MySyncDisplayThread::isRunning(); }
    /// "Start synchronization" of the menu, waited for until the run is done.
    void syncFromMenu() const
    {
        openSyncMenu(2);
        ASSERT_TRUE(waitFor([&] { return syncFinished() && !setting("LAST_SYNC_DATETIME").isEmpty(); }))
            << shell.errors.join(QLatin1Char('\n')).toStdString();
    }

    // The start-up check and the toasts wait on this clock: nothing opens by itself.
    VirtualClock clock;
    QTemporaryDir serverDir;
    std::unique_ptr<SyncServer> server;
    ShellFixture shell;
    QWidget* window = nullptr;
};
