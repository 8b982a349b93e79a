#include "DownloadFixture.h"

#include "db/MySysDataDbSQL.h"

#include <zip.h>

#include <sys/stat.h>

namespace {

using Answer = LoopbackHttpServer::Answer;

Answer answer(int status, const QByteArray& body, int delayMs = 0, int declaredLength = -1)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.delayMs = delayMs;
    a.declaredLength = declaredLength;
    return a;
}

/// A ZIP archive in memory; symlink marks the entry of that name as one.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries, const QString& symlink = QString())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    DownloadSiteBuilder::writeZip(path, entries);
    if (!symlink.isEmpty()) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &error);
        const zip_int64_t index = zip_name_locate(z, symlink.toUtf8().constData(), 0);
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        zip_close(z);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

std::shared_ptr<MyModule> recordAt(const QString& code, const QString& url)
{
    auto record = std::make_shared<MyModule>(code);
    record->downloadUrl = url;
    return record;
}

} // namespace

TEST_F(DownloadTest, RefreshReadsTheSiteOnceADay)
{
    auto s = refreshedSite();
    ASSERT_EQ(s->moduleV.size(), 2);
    EXPECT_TRUE(s->getModule(QStringLiteral("KJV")));
    EXPECT_FALSE(s->getModule(QStringLiteral("kjv")));
    EXPECT_EQ(s->getModule(QStringLiteral("WEB"))->downloadUrl, QStringLiteral("download/Bible-WEB.zip"));
    EXPECT_GE(s->rowId, 1);
    EXPECT_TRUE(s->isTodayFreshedModule());
    const int requests = site->requestCount();
    // The same day: nothing is fetched, the stored catalogue is what a load shows.
    auto again = MyDownloadSite::getDefSite();
    awaitTask(again->downloadModuleXML(false));
    EXPECT_EQ(site->requestCount(), requests);
    again->loadModuleXML();
    ASSERT_EQ(again->moduleV.size(), 2);
    EXPECT_EQ(again->getModule(QStringLiteral("KJV"))->getModuleXML(), s->getModule(QStringLiteral("KJV"))->getModuleXML());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n'));
}

TEST_F(DownloadTest, RefreshOfAnErrorPageKeepsTheStoredCatalogue)
{
    refreshedSite();
    LoopbackHttpServer broken;
    MyDownloadHost::setRoot(broken.url(QString()));
    broken.setAnswer(QStringLiteral("/download/module/lv_modules.xml"), answer(500, "<html>oops</html>"));
    auto s = MyDownloadSite::getDefSite();
    s->rowId = -1;
    EXPECT_THROW(awaitTask(s->downloadModuleXML(true)), std::exception);
    s->rowId = AppUtil::getSysDataDb()->getDownloadId(MyDownloadHost::getName());
    s->loadModuleXML();
    EXPECT_TRUE(s->moduleV.empty()) << "the broken host has no stored rows of its own";
}

TEST_F(DownloadTest, TargetingRules)
{
    struct Case {
        const char* allow;
        const char* deny;
        const char* values;
        bool ok;
    };
    const Case cases[] = {
        {"de|fr", nullptr, "en", false}, {"DE", nullptr, "de", true},      {"en|||hu", nullptr, "en|hu", true},
        {"en|||hu", nullptr, "en", false}, {"en", "en", "en", true},      {nullptr, "hu", "", true},
        {nullptr, "hu", "hu", false},     {"en", nullptr, nullptr, false}, {nullptr, nullptr, nullptr, true},
    };
    const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    for (const Case& c : cases)
        EXPECT_EQ(MyDownloadSite::isOk(text(c.allow), text(c.deny), text(c.values)), c.ok)
            << (c.allow ? c.allow : "null") << " / " << (c.values ? c.values : "null");
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QStringLiteral("Windows|Linux"), QString()));
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QStringLiteral(""), QString()));
    EXPECT_TRUE(MyDownloadSite::isPlatformOk(QStringLiteral("Mac"), QString()));
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QString(), QStringLiteral("PC")));
    EXPECT_TRUE(MyDownloadSite::isPlatformOk(QString(), QStringLiteral("Android")));
}

TEST_F(DownloadTest, DownloadInstallsWithProgressAndTheReaderSeesIt)
{
    auto s = refreshedSite();
    auto row = download(s->getModule(QStringLiteral("KJV")));
    EXPECT_EQ(row->status, QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_TRUE(readable(QStringLiteral("KJV")));
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), bytes(content.filePath(QStringLiteral("KJV.bbl"))));
    EXPECT_FALSE(QFile::exists(MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR")) + "/downloadtemp.temp"));
    EXPECT_FALSE(QDir(MyDbUtil::getDatabasePath() + "/temp").exists());
    EXPECT_TRUE(percents.contains(0));
    EXPECT_TRUE(percents.contains(100));

    // Replacing an open module closes it and puts the new file in its place.
    writeBible(content.filePath(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("A new text."));
    DownloadSiteBuilder::build(content.path(), siteDir.path());
    row = download(s->getModule(QStringLiteral("KJV")));
    EXPECT_EQ(row->status, QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), bytes(content.filePath(QStringLiteral("KJV.bbl"))));
    EXPECT_TRUE(readable(QStringLiteral("KJV")));
}

TEST_F(DownloadTest, BrokenPackagesInstallNothingAndTheOldModuleKeepsWorking)
{
    // The installed module every case must leave alone.
    writeBible(installed(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("The old text."));
    MyDbUtil::openDatabases();
    ASSERT_TRUE(readable(QStringLiteral("KJV")));
    const QByteArray old = bytes(installed(QStringLiteral("KJV.bbl")));
    const QByteArray module = bytes(content.filePath(QStringLiteral("KJV.bbl")));
    const QByteArray good = zipOf({{QStringLiteral("KJV.bbl"), module}});
    QList<QPair<QString, QByteArray>> many;
    for (int i = 0; i <= 2000; ++i)
        many << qMakePair(QStringLiteral("f%1.txt").arg(i), QByteArray("x"));

    struct Case {
        const char* name;
        Answer answer;
    };
    const Case cases[] = {
        {"truncated", answer(200, good.left(good.size() / 2), 0, int(good.size()))},
        {"error status", answer(404, good)},
        {"server error page", answer(500, "<html>Internal error</html>")},
        {"not a ZIP", answer(200, "<html>Welcome</html>")},
        {"cut in the middle", answer(200, good.left(good.size() - 40))},
        {"zip slip", answer(200, zipOf({{QStringLiteral("../KJV.bbl"), module}}))},
        {"absolute name", answer(200, zipOf({{QStringLiteral("/tmp/KJV.bbl"), module}}))},
        {"backslash", answer(200, zipOf({{QStringLiteral("..\\KJV.bbl"), module}}))},
        {"in a folder", answer(200, zipOf({{QStringLiteral("sub/KJV.bbl"), module}}))},
        {"control character", answer(200, zipOf({{QStringLiteral("KJ\x01V.bbl"), module}}))},
        {"duplicate", answer(200, zipOf({{QStringLiteral("KJV.bbl"), module}, {QStringLiteral("kjv.BBL"), module}}))},
        {"symbolic link", answer(200, zipOf({{QStringLiteral("KJV.bbl"), "/etc/passwd"}}, QStringLiteral("KJV.bbl")))},
        {"too many entries", answer(200, zipOf(many + QList<QPair<QString, QByteArray>>{{"KJV.bbl", module}}))},
        {"no module file", answer(200, zipOf({{QStringLiteral("readme.txt"), "hello"}}))},
    };
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(QStringLiteral("/p.zip"), c.answer);
        errors.clear();
        const auto row = download(recordAt(QStringLiteral("KJV"), server.url(QStringLiteral("/p.zip"))));
        EXPECT_EQ(row->status, QStringLiteral("ERROR"));
        EXPECT_FALSE(errors.isEmpty());
        EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), old);
        EXPECT_TRUE(readable(QStringLiteral("KJV")));
        EXPECT_FALSE(QFile::exists(MyDbUtil::getDatabasePath() + "/../KJV.bbl"));
        EXPECT_FALSE(QDir(MyDbUtil::getDatabasePath() + "/temp").exists());
        EXPECT_EQ(QDir(MyDbUtil::getDatabasePath()).entryList(QDir::Files), QStringList{"KJV.bbl"});
    }
}

TEST_F(DownloadTest, StopInterruptsASlowTransferAtOnce)
{
    LoopbackHttpServer server;
    server.setAnswer(QStringLiteral("/slow.zip"),
                     answer(200, zipOf({{QStringLiteral("WEB.bbl"), bytes(content.filePath("WEB.bbl"))}}), 20000));
    auto row = std::make_shared<MyDownloadingItemLayout>(recordAt(QStringLiteral("WEB"), server.url("/slow.zip")));
    row->startDownload(MyDbUtil::getDatabasePath());
    QTest::qWait(200);
    ASSERT_EQ(row->status, QStringLiteral("RUNNING"));
    QElapsedTimer clock;
    clock.start();
    row->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->status == "ERROR"; }, 2000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFile::exists(installed(QStringLiteral("WEB.bbl"))));
}

TEST_F(DownloadTest, ARowWhoseScreenClosedIsLeftAlone)
{
    auto s = refreshedSite();
    auto row = std::make_shared<MyDownloadingItemLayout>(s->getModule(QStringLiteral("WEB")));
    int calls = 0;
    row->changed = [&calls] { ++calls; };
    row->startDownload(MyDbUtil::getDatabasePath());
    const std::weak_ptr<MyDownloadTask> task = row->downloadTask;
    const int before = calls;
    row.reset();
    // The task ends on its own; nothing reaches the dropped row.
    (void)QTest::qWaitFor([&] { return task.expired(); }, 20000);
    EXPECT_TRUE(task.expired());
    EXPECT_EQ(calls, before);
}

TEST_F(DownloadTest, PackageAndCounterAddresses)
{
    EXPECT_EQ(MyDownloadTask::getPackageUrl(QStringLiteral("download/Bible-KJV.zip")),
              site->url() + QStringLiteral("/download/Bible-KJV.zip"));
    for (const char* url : {"http://files.example.org/a.zip", "https://files.example.org/a.zip"})
        EXPECT_EQ(MyDownloadTask::getPackageUrl(QString::fromLatin1(url)), QString::fromLatin1(url));
    const QString counter = MyDownloadTask::getCounterUrl(QStringLiteral("download/Bible-KJV.zip"));
    EXPECT_TRUE(counter.startsWith(site->url() + QStringLiteral("/downloads.php?mobile="))) << counter;
    EXPECT_TRUE(counter.endsWith(QStringLiteral("&tmpl=component&filename=Bible-KJV.zip"))) << counter;
    EXPECT_TRUE(MyDownloadTask::getCounterUrl(QStringLiteral("a.zip&x=1")).endsWith("filename=a.zip%26x%3D1"));
}
