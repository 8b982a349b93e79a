/*
 * Gives a test a real sync server on a fresh database and lets it switch the program between two
 * data directories. SetUp() starts the server, directs the sync code to it and makes directory a
 * current; use() changes to the other one. The program's databases are global, so one device is
 * open at a time and use() closes the old one first. login() and sync() then act for the current
 * device, and rows() turns its tables into text that can be compared between devices.
 */
#pragma once
// Two data directories and the sync server: each "device" is a data
// directory the program is switched to, with its own system database.

#include "SyncTestDatabase.h"

#include "support/AwaitTask.h"
#include "support/FakeNativeServices.h"

#include "syncserver/SyncServer.h"
#include "syncserver/SyncServerStore.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncDisplayThread.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Without this GoogleTest would print a QString in a failure message in a form that is hard to
// read. It is found through the argument's type, so it has to stand in QString's own namespace,
// the global one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyTestSupport::get().useKeyring = false;
        // Tests compare visible texts, so the language is fixed to English. The remembered code is
        // cleared so that this store is asked.
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << (title.isEmpty() ? message : title + QStringLiteral(": ") + message);
        });
        // GTEST_SKIP() returns from SetUp() at once, so server is still null when TearDown() runs.
        if (!SyncTestDatabase::missing().isEmpty())
            GTEST_SKIP() << SyncTestDatabase::missing().toStdString();
        serverDatabase = SyncTestDatabase::fresh(serverDir.path());
        server = std::make_unique<SyncServer>(serverDatabase);
        ASSERT_TRUE(server->listen());
        MySyncConfig::setBaseUrlOverride(server->baseUrl());
        use(a);
    }

    void TearDown() override
    {
        if (!server)
            return;
        release();
        MySyncConfig::setBaseUrlOverride(QString());
        MySyncDisplayThread::resetForTests();
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
        MyUtilHttp::setTransferTimeout(30000);
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
    }

    static void release()
    {
        AppUtil::releaseDatabases();
        MyHighlight::releaseDatabases();
        MyRegLoginStore::reset();
    }

    /// Makes the device's data directory the program's.
    void use(QTemporaryDir& device)
    {
        // The old databases have to be closed before the folder changes; initPaths() then works
        // out the paths from the new folder, so it must come after that assignment.
        release();
        services.standardFolders.documents = device.path();
        MyDbUtil::initPaths();
        MyUtil::setErrorLogName(device.filePath(QStringLiteral("errorlog.txt")));
        MySyncDisplayThread::resetForTests();
    }

    std::shared_ptr<MySysDataDbSQL> sys() { return AppUtil::getSysDataDb(); }
    QString setting(const char* name) { return sys()->getProperty(QLatin1String(name)); }
    void setSetting(const char* name, const QString& value) { sys()->setProperty(QLatin1String(name), value); }

    /// Registers (or logs in to) the account and stores it as the account dialog does.
    void login(const QString& email = QStringLiteral("reader@example.org"), const QString& password = QStringLiteral("s3cret"),
               bool newAccount = false)
    {
        MyRegWeb record = MyRegWeb::getDefRegWeb();
        record.email = email;
        record.userName = QStringLiteral("Reader");
        // registerUser() takes the current password first and the new one second: a new account
        // has no current one, and a login sets no new one.
        awaitTask(newAccount ? record.registerUser(QString(), password) : record.registerUser(password, QString()));
        // On failure this returns from login(), so a refused account is not stored.
        ASSERT_FALSE(record.isError()) << record.getErrors().toStdString();
        setSetting("USEREMAIL", email);
        setSetting("USERNAME", QStringLiteral("Reader"));
        setSetting("EMAIL_RANDOM", QStringLiteral(""));
        MyRegLoginStore::set(record.pwbc);
    }

    /// One run of the runner, as the menu starts it.
    void sync()
    {
        MySyncDisplayThread runner(false);
        awaitTask(runner.run());
    }

    // ---- Data written through the stores ----
    int addNote(const QString& name, const QString& text)
    {
        auto db = AppUtil::getNoteDb();
        const int id = db->setItem(0, name, -1);
        db->setItemContent(id, text);
        return id;
    }

    /// Every row of a table as text, the bookkeeping columns left out.
    QStringList rows(const std::shared_ptr<MyDictDbSQL>& db, const QString& sql)
    {
        QStringList out;
        for (const QVariantList& row : db->queryRows(sql).rows) {
            QStringList cells;
            // A missing value is written as "null" to differ from empty text: a note without
            // content gives "Mine|null", one with empty content "Mine|".
            for (const QVariant& v : row)
                cells << (v.isValid() ? v.toString() : QStringLiteral("null"));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList notes()
    {
        // The left join keeps notes that have no content row. Sorting by name makes the lists of
        // two devices comparable even if their ids differ.
        return rows(AppUtil::getNoteDb(),
                    QStringLiteral("SELECT i.name, c.data FROM item i LEFT JOIN item_content c ON c.item_id = i.id ORDER BY i.name"));
    }

    FakeNativeServices services;
    QTemporaryDir a, b, serverDir;
    /// Where the server keeps its state: an SQLite file or a PostgreSQL URI.
    QString serverDatabase;
    // Declared after serverDir, so it is destroyed before the directory that can hold its
    // database.
    std::unique_ptr<SyncServer> server;
    QStringList errors;
};
