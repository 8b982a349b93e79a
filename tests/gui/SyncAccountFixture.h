#pragma once
// The sync and account server in-process, with an account on it, for the journeys through the
// login and synchronisation screens.

#include "gui/GuiFixture.h"

#include "support/AwaitTask.h"
#include "syncserver/SyncServer.h"
#include "syncserver/SyncServerStore.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncDisplayThread.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutilandroid/EditTextWidget.h"
#include "util/MyTestSupport.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace gui {

class SyncAccountTest : public GuiTest {
protected:
    void TearDown() override
    {
        GuiTest::TearDown();
        MyErrorDialog::reset();
        MySyncConfig::setBaseUrlOverride(QString());
        MySyncDisplayThread::resetForTests();
        MyRegLoginStore::reset();
        MyTestSupport::get().useKeyring = true;
    }

    /// Waits for the entrance of the layer on top.
    void entered() { settle(400); }

    /// An account on the server and this computer logged out.
    void serveAccount(const QString& email, const QString& password, const QString& name = QStringLiteral("Reader"))
    {
        MyTestSupport::get().useKeyring = false;
        server = std::make_unique<SyncServer>(serverDir.filePath(QStringLiteral("state.db")));
        ASSERT_TRUE(server->listen());
        MySyncConfig::setBaseUrlOverride(server->baseUrl());
        MyRegWeb record;
        record.email = email;
        record.userName = name;
        awaitTask(record.registerUser(QString(), password));
        ASSERT_FALSE(record.isError()) << record.getErrors().toStdString();
        hash = record.pwbc;
    }

    /// This computer logged in to the account served.
    void loggedIn(const QString& email)
    {
        setting(QStringLiteral("USEREMAIL"), email);
        setting(QStringLiteral("USERNAME"), QStringLiteral("Reader"));
        MyRegLoginStore::set(hash);
    }

    /// The drawer's synchronisation menu, then its choice (0 account, 2 start).
    void syncMenu(int choice)
    {
        openDrawer();
        TextLabel* entry = nullptr;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("Synchronization")))
                entry = l;
        ASSERT_NE(entry, nullptr);
        click(entry);
        entered();
        ASSERT_NE(top(), nullptr);
        click(find(QStringLiteral("alertButton%1").arg(choice)));
        entered();
    }

    /// The login dialog from the drawer, filled in for an existing account; returns its layer.
    MyModalRoute* fillInLogin(const QString& email, const QString& name, const QString& password)
    {
        syncMenu(0);
        if (!field(QStringLiteral("emailEditText"))) {
            ADD_FAILURE() << "no login dialog";
            return nullptr;
        }
        MyModalRoute* login = top();
        QTest::keyClicks(field(QStringLiteral("emailEditText")), email);
        QTest::keyClick(field(QStringLiteral("emailEditText")), Qt::Key_Tab);
        if (!QTest::qWaitFor([&] { return field(QStringLiteral("passwordEditText")) != nullptr; }, 15000)) {
            ADD_FAILURE() << "no password field";
            return nullptr;
        }
        settle(500);
        QTest::keyClicks(field(QStringLiteral("nameEditText")), name);
        QTest::keyClicks(field(QStringLiteral("passwordEditText")), password);
        return login;
    }

    /// Save in the login dialog, then waits for the question that follows; false when none came.
    bool saveForQuestion(MyModalRoute* login)
    {
        click(find(QStringLiteral("saveButton")));
        const bool asked = QTest::qWaitFor(
            [&] { return top() != login && top() && top()->objectName() == QLatin1String("MyAlert"); }, 15000);
        entered();
        return asked;
    }

    QLineEdit* field(const QString& name)
    {
        auto* w = find<EditTextWidget>(name);
        return w ? w->lineEdit() : nullptr;
    }

    QTemporaryDir serverDir;
    std::unique_ptr<SyncServer> server;
    QString hash;
};

} // namespace gui
