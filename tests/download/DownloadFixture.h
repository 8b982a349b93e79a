/*
 * Gives download tests a complete local round trip, from catalogue to installed module. A test
 * takes a record from refreshedSite, passes it to download and checks the outcome through the
 * row's status, the recorded percentages and the files in the data directory. The hooks for
 * errors, language, locale and download root are global, so SetUp replaces them and TearDown puts
 * them back to empty.
 */
#pragma once

#include "support/AwaitTask.h"
#include "support/FakeNativeServices.h"
#include "support/LoopbackHttpServer.h"

#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadSite.h"
#include "download/MyDownloadTask.h"
#include "download/MyDownloadingItemLayout.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"
#include "modulefixtures/ModuleKindWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Lets the test framework print a QString as text in failure messages. It is inline because the
// header may be included by several test sources.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

/// A data directory in a temporary documents folder, a download site built
/// by the site tool from two generated Bibles and served on loopback, and
/// errors collected instead of shown.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setErrorLogName(services.documents.path() + QStringLiteral("/errorlog.txt"));
        // The handler captures this fixture, so TearDown has to remove it before the object goes
        // away.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_US"); });
        // Cleared after both sources are replaced, so that the next query works the language out
        // from them and not from a remembered value.
        MyLanguageUtil::clearCurLanguageCode();
        MyDbUtil::initPaths();
        MyDbFileModuleOpener::install();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        writeBible(content.filePath(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("In the beginning."));
        writeBible(content.filePath(QStringLiteral("WEB.bbl")), QStringLiteral("WEB"), QStringLiteral("In the start."));
        // The order is fixed from here: the Bibles must exist before the site is built, the site
        // before it is served, and the server before its address can become the root.
        DownloadSiteBuilder::build(content.path(), siteDir.path());
        site = std::make_unique<DownloadSiteServer>(siteDir.path());
        MyDownloadHost::setRoot(site->url());
        MyTestSupport::get().afterInstall = nullptr;
    }
    void TearDown() override
    {
        MyDownloadHost::setRoot(QString());
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyUtil::setErrorPresenter(nullptr);
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::setLocaleNameSource(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
    }

    static void writeBible(const QString& path, const QString& code, const QString& text)
    {
        // Builds the text form with two parameter lines and one verse, 1.1.1. Its book number 1 is
        // what readable looks for later.
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = ") + code +
                                                                  QStringLiteral("\nparam LANGUAGE = en\n1.1.1 ") +
                                                                  text + QLatin1Char('\n')))
            .write(path);
    }

    /// The refreshed default site.
    std::shared_ptr<MyDownloadSite> refreshedSite()
    {
        auto s = MyDownloadSite::getDefSite();
        // Waits for the task, so the catalogue is loaded or has failed by the time the site is
        // returned.
        awaitTask(s->downloadModuleXML(false));
        return s;
    }

    /// Queues one record as the screen does and waits for its end; the
    /// percentages the row went through are kept.
    std::shared_ptr<MyDownloadingItemLayout> download(std::shared_ptr<MyModule> record, int timeoutMs = 20000)
    {
        auto row = std::make_shared<MyDownloadingItemLayout>(std::move(record));
        percents.clear();
        // The row keeps this callback, so it captures a raw pointer: a shared one would make the
        // row own itself and never be freed.
        row->setOnChanged([this, raw = row.get()] { percents << raw->getPercent(); });
        row->startDownload(MyDbUtil::getDatabasePath());
        // A timeout is recorded as a failure but the row is still returned, so callers should
        // check its status.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return row->getStatus() == "OK" || row->getStatus() == "ERROR"; }, timeoutMs));
        // Gives events queued around the final status a moment to arrive before the caller looks
        // at percents or files.
        QTest::qWait(20);
        return row;
    }

    /// Whether the registry has the Bible open and its first verse reads.
    static bool readable(const QString& code)
    {
        // A code that is not registered as a Bible gives null and so false, without a failure of
        // its own.
        auto db = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
        return db && db->getVerseParam(0).book == 1;
    }
    static QByteArray bytes(const QString& path)
    {
        // A file that cannot be opened gives the same empty result as an empty file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString installed(const QString& name) { return MyDbUtil::getDatabasePath() + QLatin1Char('/') + name; }

    FakeNativeServices services;
    QTemporaryDir content;
    QTemporaryDir siteDir;
    // Declared after the directories, so it is destroyed before the folder it serves is removed.
    std::unique_ptr<DownloadSiteServer> site;
    QStringList errors;
    QList<int> percents;
};
