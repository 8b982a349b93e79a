/*
 * Runs module catalogue refreshes and package downloads against HTTP servers inside the test
 * process, then compares what the user would see with what is on the disk. Packages are built in
 * memory by the helpers below, handed to a server as an answer, and fetched through a record that
 * points at that server. The content and site folders, the site's server and the collected errors
 * and percents come from the fixture, so a test that changes the content has to rebuild the site
 * before it downloads. Size and time limits are set for the whole program, which is why tests that
 * lower them put them back through a scope guard.
 */
#include "DownloadFixture.h"
#include "FullDisk.h"

#include "db/MySysDataDbSQL.h"
#include "download/MyModulePackage.h"
#include "support/DefaultContent.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <zip.h>

#include <list>
#include <optional>
#include <sys/stat.h>

namespace {

using Answer = LoopbackHttpServer::Answer;

// The status, body and delay are passed on as they are. A declared length larger than the body
// makes a transfer that ends too early, which the truncated package below relies on; -1 declares
// none.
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
    // The archive is made as a real file and read back whole; the folder goes when the function
    // returns, so the bytes must be read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    DownloadSiteBuilder::writeZip(path, entries);
    if (!symlink.isEmpty()) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &error);
        const zip_int64_t index = zip_name_locate(z, symlink.toUtf8().constData(), 0);
        // On Unix the upper 16 bits of the external attributes hold the file mode, so 0120777
        // becomes 0xA1FF0000. The entry's content is then the path the link points to. The cast to
        // unsigned comes before the shift because the value would not fit a signed 32-bit integer.
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        // The change reaches the file only on closing, so this has to come before the file is
        // read.
        zip_close(z);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

/// A ZIP archive whose entry names are stored byte for byte, without the
/// flag that marks them as UTF-8 (as old archivers write them).
QByteArray zipOfRaw(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("p.zip")));
    int error = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip reads the buffers only when the archive is closed.
    std::list<QByteArray> kept;
    for (const auto& [name, bytes] : entries) {
        // The list keeps each buffer alive until the close, and adding to it never moves earlier
        // elements. The last argument of zip_source_buffer, 0, leaves freeing the bytes to the
        // list.
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(z, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        // Naming the encoding as CP437 keeps libzip from treating the name as UTF-8. Once added,
        // the source belongs to the archive; only after a failed add does the caller still have to
        // free it.
        if (zip_file_add(z, name.constData(), source, ZIP_FL_ENC_CP437) < 0)
            zip_source_free(source);
    }
    zip_close(z);
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray randomBytes(qsizetype size)
{
    // Leaving the bytes uninitialized is fine because the loop overwrites every one with a value
    // from 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(44);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A body sent again and again: with a length, that is announced and the body ends there.
Answer endless(qint64 declared = -1, int bytesPerSecond = 0)
{
    // The server repeats this 4096-byte block, so a body far beyond a limit needs no memory of
    // that size.
    Answer a = answer(200, QByteArray(4096, 'P'));
    a.endless = true;
    a.declaredLength = declared;
    a.bytesPerSecond = bytesPerSecond;
    return a;
}

// Builds a record with just a code and an address, so a test can download any package without a
// catalogue that lists it.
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
    // Module codes are matched with their case: KJV is found and kjv is not.
    EXPECT_FALSE(s->getModule(QStringLiteral("kjv")));
    EXPECT_EQ(s->getModule(QStringLiteral("WEB"))->downloadUrl, QStringLiteral("download/Bible-WEB.zip"));
    EXPECT_GE(s->rowId, 1);
    EXPECT_TRUE(s->isTodayFreshedModule());
    // Counted after the first refresh, so that any further request shows up as a difference.
    const int requests = site->requestCount();
    // The same day: nothing is fetched, the stored catalogue is what a load shows.
    auto again = MyDownloadSite::getDefSite();
    // With false a refresh is skipped once the day's one is done; tests that need a fetch on the
    // same day pass true.
    awaitTask(again->downloadModuleXML(false));
    EXPECT_EQ(site->requestCount(), requests);
    again->loadModuleXML();
    ASSERT_EQ(again->moduleV.size(), 2);
    // Comparing the XML of both records shows that a record comes back from the store unchanged,
    // not merely that one with the same code exists.
    EXPECT_EQ(again->getModule(QStringLiteral("KJV"))->getModuleXML(), s->getModule(QStringLiteral("KJV"))->getModuleXML());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n'));
}

// A module the built-in catalogue does not know is described on the site by its own text, so
// its information says something before it is installed and after it is deleted.
TEST_F(DownloadTest, TheSiteDescribesAnUnknownModuleByItsOwnText)
{
    // The module must be in the content folder before the site is built from it, and the site must
    // be built before the refresh reads it.
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                                QStringLiteral("param BIBLE_TYPE = ZZDESC\nparam LANGUAGE = es\nparam LICENSE_TEXT = "
                                               "Santa Biblia<br>Public Domain\n1.1.1 En el principio.\n")))
        .write(content.filePath(QStringLiteral("ZZDESC.bbl")));
    DownloadSiteBuilder::build(content.path(), siteDir.path());
    auto s = refreshedSite();
    const auto record = s->getModule(QStringLiteral("ZZDESC"));
    ASSERT_TRUE(record);
    // The description is the module's LICENSE_TEXT parameter, with its markup kept.
    EXPECT_EQ(record->htmlDescription, QStringLiteral("Santa Biblia<br>Public Domain"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n'));
}

TEST_F(DownloadTest, RefreshOfAnErrorPageKeepsTheStoredCatalogue)
{
    refreshedSite();
    LoopbackHttpServer broken;
    // From here on the program talks to the second server, which has an answer set only for the
    // start document, a 500 page.
    MyDownloadHost::setRoot(broken.url(QString()));
    broken.setAnswer(QStringLiteral("/download/module/lv_modules.xml"), answer(500, "<html>oops</html>"));
    auto s = MyDownloadSite::getDefSite();
    s->rowId = -1;
    EXPECT_THROW(awaitTask(s->downloadModuleXML(true)), std::exception);
    // The row is looked up by the host now in use, so the load below shows what is stored for the
    // broken host and not the two modules of the first refresh.
    s->rowId = AppUtil::getSysDataDb()->getDownloadId(MyDownloadHost::getName());
    s->loadModuleXML();
    EXPECT_TRUE(s->moduleV.empty()) << "the broken host has no stored rows of its own";
}

// A site that turns hostile (a start document or catalogue without end) fails
// the refresh with the size, and the catalogue stored before stays whole.
TEST_F(DownloadTest, ACatalogueWithoutEndKeepsTheStoredOne)
{
    // This server first hands out copies of the good documents, so that a catalogue is stored
    // under its own address before it turns bad.
    LoopbackHttpServer hostile;
    const QString folder = siteDir.filePath(QStringLiteral("download/module"));
    for (const char* name : {"lv_modules.xml", "lv_modules_all.xml"})
        hostile.setAnswer(QStringLiteral("/download/module/") + QLatin1String(name),
                          answer(200, bytes(folder + QLatin1Char('/') + QLatin1String(name))));
    MyDownloadHost::setRoot(hostile.url(QString()));
    ASSERT_EQ(refreshedSite()->moduleV.size(), 2);
    // The endless answer comes in blocks of 4096 bytes: sixteen fill the 64 KiB exactly and the
    // next one breaks the limit. The expected exception is the one for size, so the time limit
    // must not be reached first.
    MyUtilHttp::setLimit(MyHttpAnswer::Catalogue, MyHttpLimit{64 * 1024, 1500});
    // The limit outlives the test object, so the guard clears it on every way out, including an
    // ASSERT that returns early.
    const auto limitRestored = qScopeGuard([] { MyUtilHttp::setLimit(MyHttpAnswer::Catalogue, std::nullopt); });
    // The answers are not put back between the passes. With lv_modules.xml first, its endless
    // answer would still be there in the second pass and could be what fails, instead of
    // lv_modules_all.xml.
    for (const char* name : {"lv_modules_all.xml", "lv_modules.xml"}) {
        SCOPED_TRACE(name);
        hostile.setAnswer(QStringLiteral("/download/module/") + QLatin1String(name), endless());
        // A new site object holds no modules from the earlier refresh, so the two found after the
        // failure can only come from the store.
        auto again = MyDownloadSite::getDefSite();
        EXPECT_THROW(awaitTask(again->downloadModuleXML(true)), MyHttpTooLargeError);
        again->loadModuleXML();
        EXPECT_EQ(again->moduleV.size(), 2);
        EXPECT_TRUE(again->getModule(QStringLiteral("KJV")));
    }
}

TEST_F(DownloadTest, TargetingRules)
{
    struct Case {
        const char* allow;
        const char* deny;
        const char* values;
        bool ok;
    };
    // The rows fix the rules. Codes match without regard to case: DE accepts de. One bar means
    // either: de|fr refuses en. Three bars mean both sides must match: en|||hu accepts en|hu but
    // refuses en alone. An allow list that matches wins over a deny list, so en in both is
    // accepted. An allow list refuses missing values, and with no lists at all everything passes.
    const Case cases[] = {
        {"de|fr", nullptr, "en", false}, {"DE", nullptr, "de", true},      {"en|||hu", nullptr, "en|hu", true},
        {"en|||hu", nullptr, "en", false}, {"en", "en", "en", true},      {nullptr, "hu", "", true},
        {nullptr, "hu", "hu", false},     {"en", nullptr, nullptr, false}, {nullptr, nullptr, nullptr, true},
    };
    // Keeps a missing list a null string, so that it is not turned into an empty one on the way.
    const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    for (const Case& c : cases)
        EXPECT_EQ(MyDownloadSite::isOk(text(c.allow), text(c.deny), text(c.values)), c.ok)
            << (c.allow ? c.allow : "null") << " / " << (c.values ? c.values : "null");
    // The program counts itself as both Mac and PC: allowing Mac lets it in and denying PC keeps
    // it out. Windows, Linux and Android are not its names, so allowing the first two does not
    // help and denying the last does no harm.
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QStringLiteral("Windows|Linux"), QString()));
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QStringLiteral(""), QString()));
    EXPECT_TRUE(MyDownloadSite::isPlatformOk(QStringLiteral("Mac"), QString()));
    EXPECT_FALSE(MyDownloadSite::isPlatformOk(QString(), QStringLiteral("PC")));
    EXPECT_TRUE(MyDownloadSite::isPlatformOk(QString(), QStringLiteral("Android")));
}

TEST_F(DownloadTest, DownloadInstallsWithProgressAndTheReaderSeesIt)
{
    auto s = refreshedSite();
    // The helper gives back the row once the download is over, so its status is final here.
    auto row = download(s->getModule(QStringLiteral("KJV")));
    EXPECT_EQ(row->getStatus(), QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_TRUE(readable(QStringLiteral("KJV")));
    // Byte equality shows that the module went through packing, transfer and unpacking without a
    // change.
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), bytes(content.filePath(QStringLiteral("KJV.bbl"))));
    EXPECT_FALSE(QFile::exists(MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR")) + "/downloadtemp.temp"));
    EXPECT_FALSE(QDir(MyDbUtil::getDatabasePath() + "/temp").exists());
    EXPECT_TRUE(percents.contains(0));
    EXPECT_TRUE(percents.contains(100));

    // Replacing an open module closes it and puts the new file in its place.
    writeBible(content.filePath(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("A new text."));
    // The packages are made from the content folder, so the rewritten module reaches the server
    // only through a new build. The catalogue need not be read again, because the old record still
    // has the right address.
    DownloadSiteBuilder::build(content.path(), siteDir.path());
    row = download(s->getModule(QStringLiteral("KJV")));
    EXPECT_EQ(row->getStatus(), QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), bytes(content.filePath(QStringLiteral("KJV.bbl"))));
    EXPECT_TRUE(readable(QStringLiteral("KJV")));
}

TEST_F(DownloadTest, BrokenPackagesInstallNothingAndTheOldModuleKeepsWorking)
{
    // The installed module every case must leave alone.
    writeBible(installed(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("The old text."));
    // Opens the installed module, so every failed install below happens while that file is in use.
    MyDbUtil::openDatabases();
    ASSERT_TRUE(readable(QStringLiteral("KJV")));
    const QByteArray old = bytes(installed(QStringLiteral("KJV.bbl")));
    const QByteArray module = bytes(content.filePath(QStringLiteral("KJV.bbl")));
    const QByteArray good = zipOf({{QStringLiteral("KJV.bbl"), module}});
    QList<QPair<QString, QByteArray>> many;
    // The loop makes 2001 entries. The case below adds a valid KJV.bbl to them, so the package can
    // be refused for its number of entries but not for lacking a module.
    for (int i = 0; i <= 2000; ++i)
        many << qMakePair(QStringLiteral("f%1.txt").arg(i), QByteArray("x"));
    QByteArray zeroedHeader = module;
    // Replaces 64 bytes with 64 others, so the file keeps its size and only its start is wrong.
    zeroedHeader.replace(0, 64, QByteArray(64, '\0'));
    // It opens, but its first verse cannot be read.
    auto garbled = ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\n1.1.1 In the beginning.\n1.1.2 And the earth.\n")));
    garbled.table(QStringLiteral("ITEM")).rows[0] = {ModuleValue::raw(QByteArray("\x7f\x7f\x7f\x7f"))};
    const QString damaged = QStringLiteral("This module in the package is damaged: KJV.bbl (p.zip)\n"
                                           "Nothing was installed. Your installed module is unchanged: KJV");
    // The same name in two spellings: one character U+00D6, or an O followed by the combining mark
    // U+0308. As strings they differ, so a plain comparison would miss the duplicate.
    const QString composed = QString::fromUtf8("\u00d6T.bbl");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);

    // A package may be 1 MiB and take 1.5 s here.
    MyUtilHttp::setLimit(MyHttpAnswer::Package, MyHttpLimit{1 << 20, 1500});
    // Clears the lowered package limit however the test ends, so later tests download under the
    // usual one.
    const auto limitRestored = qScopeGuard([] { MyUtilHttp::setLimit(MyHttpAnswer::Package, std::nullopt); });
    // One broken package and what must come of it. Rows give only the fields they need and the
    // defaults fill the rest; as fields are set by position, a new one belongs at the end.
    struct Case {
        const char* name;
        Answer answer;
        /// The start of the one message the user gets; null: any message.
        QString message = QString();
        /// The free space the module folder's disk has; -1: as it is.
        qint64 freeBytes = -1;
        /// What the message says of a transfer the program cut off; null: nothing.
        QString cutOff = QString();
    };
    // Each package is meant to fail for one reason. The truncated one announces its full length
    // but sends half, so the transfer itself fails. The one cut by 40 bytes arrives complete as
    // far as HTTP can tell, but has lost the ZIP end record, which is 22 bytes long and stands
    // last. The 404 carries a good archive, so only the status can refuse it. The archive with one
    // good and one damaged module shows that a package is installed whole or not at all.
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
        // Whole archives of modules that do not open.
        {"random bytes", answer(200, zipOf({{QStringLiteral("KJV.bbl"), randomBytes(module.size())}})), damaged},
        {"module cut short", answer(200, zipOf({{QStringLiteral("KJV.bbl"), module.left(module.size() / 2)}})),
         damaged},
        {"zeroed header", answer(200, zipOf({{QStringLiteral("KJV.bbl"), zeroedHeader}})), damaged},
        {"empty module", answer(200, zipOf({{QStringLiteral("KJV.bbl"), QByteArray()}})), damaged},
        {"first verse garbled", answer(200, zipOf({{QStringLiteral("KJV.bbl"), garbled.toBytes()}})), damaged},
        {"one good, one damaged",
         answer(200, zipOf({{QStringLiteral("KJV.bbl"), module}, {QStringLiteral("WEB.bbl"), randomBytes(4000)}})),
         QStringLiteral("This module in the package is damaged: WEB.bbl (p.zip)\n"
                        "Nothing was installed. Your installed module is unchanged: KJV")},
        // Names.
        {"name not UTF-8", answer(200, zipOfRaw({{QByteArray("KJV\xe9.bbl"), module}}))},
        {"composed and decomposed", answer(200, zipOf({{composed, module}, {decomposed, module}}))},
        {"no name before the extension", answer(200, zipOf({{QStringLiteral(".bbl"), module}}))},
        {"hidden name", answer(200, zipOf({{QStringLiteral(".KJV.bbl"), module}}))},
        // 8 MiB of zeros in an 8 KiB package, on a disk with 4 MiB left.
        {"more than the disk holds", answer(200, zipOf({{QStringLiteral("KJV.bbl"), QByteArray(8 << 20, '\0')}})),
         QStringLiteral("There is not enough free space on the disk to install this package: p.zip\n"),
         qint64(4) << 20},
        // A hostile site: four bytes of a gigabyte announced, a package without end, one that trickles.
        {"announced larger than a package may be", answer(200, "PK\x03\x04", 0, 1 << 30), QString(), -1,
         QStringLiteral("The server's answer is larger than 1 MB")},
        {"without end", endless(), QString(), -1, QStringLiteral("The server's answer is larger than 1 MB")},
        {"trickling past the time", endless(1 << 19, 20000), QString(), -1,
         QStringLiteral("The server did not answer in time")},
    };
    // One server does for all cases, because each pass replaces the answer for the same address.
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(QStringLiteral("/p.zip"), c.answer);
        // Cleared for each case, so the count of exactly one message below belongs to this package
        // alone.
        errors.clear();
        // Only a case that sets its free space gets the simulated disk. It has to be in place
        // before the download starts and is taken away before the next pass.
        std::optional<FullDisk> disk;
        if (c.freeBytes >= 0)
            disk.emplace(MyDbUtil::getDatabasePath(), c.freeBytes);
        const auto row = download(recordAt(QStringLiteral("KJV"), server.url(QStringLiteral("/p.zip"))));
        if (disk) {
            // The package would unpack to 8 MiB where 4 MiB are free, so it must be refused before
            // the first byte goes to the disk.
            EXPECT_EQ(FullDisk::written(), 0) << "the room is known before anything is written";
        }
        disk.reset();
        EXPECT_EQ(row->getStatus(), QStringLiteral("ERROR"));
        EXPECT_EQ(errors.size(), 1) << errors.join(QStringLiteral("\n---\n"));
        // A null message means any text will do. The check for an empty list is needed because
        // EXPECT_EQ carries on after a failure, and first() must not be called on an empty list.
        if (!c.message.isNull() && !errors.isEmpty()) {
            EXPECT_TRUE(errors.first().startsWith(c.message)) << errors.first();
        }
        // The trickling answer announces 512 KiB, which is within the 1 MiB limit, but at 20000
        // bytes a second it would take about 26 seconds. So it is the limit of 1.5 seconds that
        // cuts it off.
        if (!c.cutOff.isNull() && !errors.isEmpty()) {
            EXPECT_TRUE(errors.first().contains(c.cutOff)) << errors.first();
            EXPECT_FALSE(QFile::exists(MyDownloadTask::getTempZipFileName())) << "what came is not left on the disk";
        }
        EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), old);
        EXPECT_TRUE(readable(QStringLiteral("KJV")));
        // The place where the entry ../KJV.bbl would land if its name were followed.
        EXPECT_FALSE(QFile::exists(MyDbUtil::getDatabasePath() + "/../KJV.bbl"));
        EXPECT_FALSE(QDir(MyDbUtil::getDatabasePath() + "/temp").exists());
        // Hidden files are listed too, so that .KJV.bbl or a forgotten working file would be
        // noticed. Folders are not in this list, hence the separate check for temp.
        EXPECT_EQ(QDir(MyDbUtil::getDatabasePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"KJV.bbl"});
    }
}

TEST_F(DownloadTest, ADiskThatFillsDuringUnpackingFailsCleanly)
{
    writeBible(installed(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("The old text."));
    MyDbUtil::openDatabases();
    const QByteArray old = bytes(installed(QStringLiteral("KJV.bbl")));
    LoopbackHttpServer server;
    // The module comes first and fits; the font after it does not.
    server.setAnswer(QStringLiteral("/Bible-KJV.zip"),
                     answer(200, zipOf({{QStringLiteral("KJV.bbl"), bytes(content.filePath("KJV.bbl"))},
                                        {QStringLiteral("Gentium.ttf"), randomBytes(1 << 20)}})));
    // Declared outside the block so that the result can be checked after the simulated disk is
    // gone.
    std::shared_ptr<MyDownloadingItemLayout> row;
    {
        // Another program fills the disk after the free space was asked.
        const FullDisk disk(MyDbUtil::getDatabasePath(), 256 << 10, qint64(1) << 30);
        row = download(recordAt(QStringLiteral("KJV"), server.url(QStringLiteral("/Bible-KJV.zip"))));
        // Shows that a write was really refused; without it, an error from some earlier step could
        // pass for this one.
        EXPECT_GT(FullDisk::refusals(), 0);
    }
    EXPECT_EQ(row->getStatus(), QStringLiteral("ERROR"));
    ASSERT_EQ(errors.size(), 1) << errors.join(QStringLiteral("\n---\n"));
    EXPECT_EQ(errors.first(), QStringLiteral("There is not enough free space on the disk to install this package: "
                                             "Bible-KJV.zip\nNothing was installed."));
    // The package's own KJV.bbl had fitted on the disk before the font failed, yet it must not
    // replace the old one.
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), old);
    EXPECT_TRUE(readable(QStringLiteral("KJV")));
    EXPECT_FALSE(QDir(MyDbUtil::getDatabasePath() + "/temp").exists());
    EXPECT_EQ(QDir(MyDbUtil::getDatabasePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"KJV.bbl"});
}

TEST_F(DownloadTest, APackageOfEveryKindInstallsAndEachModuleOpens)
{
    // These are the smallest modules that still open, one for each kind. An installed module is
    // looked up by the type parameter inside it and not by its file name: Easton.dic is found as
    // EASTON and BibleMaps.map as BIBLEMAP.
    ModuleKindWriter::Dictionary dictionary;
    dictionary.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EASTON")}};
    dictionary.entries = {ModuleKindWriter::Entry{QStringLiteral("Aaron"), {}, QStringLiteral("The brother of Moses."), {}}};
    // Written in the same way as the dictionary above; the .transl extension is what sets it apart
    // in the package.
    ModuleKindWriter::Dictionary translation;
    translation.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("ENHU")}};
    translation.entries = {ModuleKindWriter::Entry{QStringLiteral("word"), {}, QStringLiteral("szó"), {}}};
    ModuleKindWriter::CrossReference refs;
    refs.params = {{QStringLiteral("REF_TYPE"), QStringLiteral("TSK")}};
    // Two places joined by a bar, each as book, chapter and verse. Book 43 is John, as in the
    // audio timing below.
    refs.items = {ModuleKindWriter::RefItem{QStringLiteral("Love"), QStringLiteral("43.3.16|62.4.9")}};
    ModuleKindWriter::AudioTiming audio;
    audio.params = {{QStringLiteral("AUDIO_TYPE"), QStringLiteral("KJV_AUDIO")}};
    audio.verses = {ModuleKindWriter::AudioVerse{43, 1, 1, 0, 30000}};
    audio.chapters = {{43, 1, QStringLiteral("john1.mp3")}};
    ModuleKindWriter::Map map;
    map.params = {{QStringLiteral("MAP_TYPE"), QStringLiteral("BIBLEMAP")}};
    map.stores = {ModuleKindWriter::typedTable(QStringLiteral("RELIEF"), QStringLiteral("RELIEF_ID:I"), {QStringLiteral("0")})};

    LoopbackHttpServer server;
    server.setAnswer(QStringLiteral("/all.zip"),
                     answer(200, zipOf({{QStringLiteral("WEB.bbl"), bytes(content.filePath("WEB.bbl"))},
                                        {QStringLiteral("Easton.dic"), ModuleKindWriter::dictionary(dictionary).toBytes()},
                                        {QStringLiteral("EnHu.transl"), ModuleKindWriter::dictionary(translation).toBytes()},
                                        {QStringLiteral("TSK.ref"), ModuleKindWriter::crossReference(refs).toBytes()},
                                        {QStringLiteral("KJV.audio"), ModuleKindWriter::audio(audio).toBytes()},
                                        {QStringLiteral("BibleMaps.map"), ModuleKindWriter::map(map).toBytes()}})));
    // The record names only WEB, but every module in the package is installed and opened.
    const auto row = download(recordAt(QStringLiteral("WEB"), server.url(QStringLiteral("/all.zip"))));
    ASSERT_EQ(row->getStatus(), QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_TRUE(readable(QStringLiteral("WEB")));
    EXPECT_TRUE(MyDbUtil::getDictDb(QStringLiteral("EASTON")));
    EXPECT_TRUE(MyDbUtil::getTransDb(QStringLiteral("ENHU")));
    EXPECT_TRUE(MyDbUtil::getRefDb(QStringLiteral("TSK")));
    EXPECT_TRUE(MyDbUtil::getAudioDb(QStringLiteral("KJV_AUDIO")));
    EXPECT_TRUE(MyDbUtil::getMapDb(QStringLiteral("BIBLEMAP")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n'));
}

// The modules users get from the real sites must never be refused.
TEST_F(DownloadTest, TheDefaultModulesPassTheInstallCheck)
{
    const QString folder = defaultcontent::folder();
    // The content may be absent where the tests are run; the test is then skipped and does not
    // fail.
    if (folder.isEmpty())
        GTEST_SKIP() << "no default content";
    int checked = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // Passes over files that an install would not take from a package either.
        if (!MyModulePackage::isInstalledEntry(name))
            continue;
        // The check throws for a module it refuses. EXPECT lets the loop go on, so one run names
        // every refused file.
        EXPECT_NO_THROW(MyModulePackage::checkModuleFile(folder + QLatin1Char('/') + name)) << name;
        ++checked;
    }
    // Without a lower bound, a folder with no matching files would pass without a single check.
    EXPECT_GE(checked, 5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n'));
}

TEST_F(DownloadTest, AModuleNamedInAnotherSpellingReplacesItsTwin)
{
    // A file an older install left under the decomposed spelling of the name.
    const QString composed = QString::fromUtf8("\u00d6T.bbl");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    writeBible(installed(decomposed), QStringLiteral("OT"), QStringLiteral("The old text."));
    MyDbUtil::openDatabases();
    ASSERT_TRUE(MyDbUtil::getBibleDb(QStringLiteral("OT")));
    // The file name new.bbl matters only in the content folder; the package carries these bytes
    // under the decomposed name.
    writeBible(content.filePath(QStringLiteral("new.bbl")), QStringLiteral("OT"), QStringLiteral("A new text."));
    LoopbackHttpServer server;
    server.setAnswer(QStringLiteral("/ot.zip"),
                     answer(200, zipOf({{decomposed, bytes(content.filePath(QStringLiteral("new.bbl")))}})));
    const auto row = download(recordAt(QStringLiteral("OT"), server.url(QStringLiteral("/ot.zip"))));
    ASSERT_EQ(row->getStatus(), QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    // The package and the old file both use the decomposed spelling, yet a single file under the
    // composed one must remain. This shows that the install settles on one spelling and removes
    // the twin.
    EXPECT_EQ(QDir(MyDbUtil::getDatabasePath()).entryList(QDir::Files), QStringList{composed});
    EXPECT_EQ(bytes(installed(composed)), bytes(content.filePath(QStringLiteral("new.bbl"))));
    // The code must be listed once: a second entry would mean that the replaced file is still
    // registered beside the new one.
    EXPECT_EQ(MyDbUtil::getInstance()->bibleCodeV.list, QList<QString>{QStringLiteral("OT")});
}

TEST_F(DownloadTest, LeftoversOfAnInterruptedInstallGoAndModulesStay)
{
    const QString folder = MyDbUtil::getDatabasePath();
    writeBible(installed(QStringLiteral("KJV.bbl")), QStringLiteral("KJV"), QStringLiteral("The old text."));
    const QByteArray kept = bytes(installed(QStringLiteral("KJV.bbl")));
    const QString package = MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR")) + QStringLiteral("/downloadtemp.temp");
    // A folder outside the program's own, used as the target of the link below, to show that the
    // cleanup does not reach through it.
    QTemporaryDir outside;
    const QString mine = outside.filePath(QStringLiteral("mine.bbl"));
    // Puts back the state of an interrupted install: an unpacking folder, or a link in its place,
    // and a package file of 3 MiB. It is called anew before each cleanup because the cleanup
    // removes all of it.
    const auto leave = [&](bool asLink) {
        QDir().mkpath(folder + QStringLiteral("/temp/sub"));
        if (asLink) {
            // A link cannot be created under a name that is taken, so the folder made above has to
            // go first.
            QDir(folder + QStringLiteral("/temp")).removeRecursively();
            QFile::link(outside.path(), folder + QStringLiteral("/temp"));
        } else {
            QFile half(folder + QStringLiteral("/temp/KJV.bbl"));
            half.open(QIODevice::WriteOnly);
            half.write(kept.left(kept.size() / 2));
        }
        QFile file(package);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(3 << 20, 'z'));
    };
    QFile own(mine);
    own.open(QIODevice::WriteOnly);
    own.write("not the program's");
    // Closing writes the buffered text to the disk; the comparisons in the loop read the file
    // through its path.
    own.close();

    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "the unpacking folder is a link" : "a half-unpacked module");
        leave(asLink);
        MyDownloadTask::removeLeftovers();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/temp")));
        // QFileInfo::exists follows links, so a link whose target is gone would count as missing.
        // This check looks at the link itself.
        EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/temp")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(package));
        EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), kept);
        EXPECT_EQ(bytes(mine), QByteArray("not the program's")) << "what a link points to is not ours";
    }

    // A download clears them before it starts, whether it succeeds or not.
    leave(false);
    LoopbackHttpServer server;
    // The download is made to fail, so the leftovers cannot have been cleared by a successful
    // install.
    server.setAnswer(QStringLiteral("/gone.zip"), answer(404, "<html>Not found</html>"));
    const auto row = download(recordAt(QStringLiteral("WEB"), server.url(QStringLiteral("/gone.zip"))));
    EXPECT_EQ(row->getStatus(), QStringLiteral("ERROR"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/temp")));
    EXPECT_EQ(bytes(installed(QStringLiteral("KJV.bbl"))), kept);
}

TEST_F(DownloadTest, StopInterruptsASlowTransferAtOnce)
{
    LoopbackHttpServer server;
    // The server holds the answer back for 20 seconds, so the transfer is certain to be waiting
    // when it is stopped.
    server.setAnswer(QStringLiteral("/slow.zip"),
                     answer(200, zipOf({{QStringLiteral("WEB.bbl"), bytes(content.filePath("WEB.bbl"))}}), 20000));
    // The row is started by hand because the fixture's helper returns only when the download is
    // over.
    auto row = std::make_shared<MyDownloadingItemLayout>(recordAt(QStringLiteral("WEB"), server.url("/slow.zip")));
    row->startDownload(MyDbUtil::getDatabasePath());
    // Keeps the event loop running, so the transfer gets under way before the status is read.
    QTest::qWait(200);
    ASSERT_EQ(row->getStatus(), QStringLiteral("RUNNING"));
    QElapsedTimer clock;
    clock.start();
    row->stop();
    // Stopping takes effect through the event loop, so the status is polled. The wait allows 2
    // seconds, but the next check accepts less than one, far below the 20 seconds of the held
    // answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "ERROR"; }, 2000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFile::exists(installed(QStringLiteral("WEB.bbl"))));
}

TEST_F(DownloadTest, ARowWhoseScreenClosedIsLeftAlone)
{
    auto s = refreshedSite();
    auto row = std::make_shared<MyDownloadingItemLayout>(s->getModule(QStringLiteral("WEB")));
    int calls = 0;
    row->setOnChanged([&calls] { ++calls; });
    row->startDownload(MyDbUtil::getDatabasePath());
    // A weak pointer does not keep the task alive, so its expiry tells that the task has ended and
    // been released.
    const std::weak_ptr<MyDownloadTask> task = row->getDownloadTask();
    // Taken after the start, since starting may itself report a change; only calls made after the
    // row is dropped would raise the count.
    const int before = calls;
    // Gives up the test's hold on the row while the task may still be running, as closing the
    // screen would.
    row.reset();
    // The task ends on its own; nothing reaches the dropped row.
    (void)QTest::qWaitFor([&] { return task.expired(); }, 20000);
    EXPECT_TRUE(task.expired());
    EXPECT_EQ(calls, before);
}

TEST_F(DownloadTest, PackageAndCounterAddresses)
{
    // A relative address is completed with the site's root, while one that already has http or
    // https is used as it stands.
    EXPECT_EQ(MyDownloadTask::getPackageUrl(QStringLiteral("download/Bible-KJV.zip")),
              site->url() + QStringLiteral("/download/Bible-KJV.zip"));
    for (const char* url : {"http://files.example.org/a.zip", "https://files.example.org/a.zip"})
        EXPECT_EQ(MyDownloadTask::getPackageUrl(QString::fromLatin1(url)), QString::fromLatin1(url));
    // The counter is told only the file name: the download/ folder is dropped.
    const QString counter = MyDownloadTask::getCounterUrl(QStringLiteral("download/Bible-KJV.zip"));
    EXPECT_TRUE(counter.startsWith(site->url() + QStringLiteral("/downloads.php?mobile="))) << counter;
    EXPECT_TRUE(counter.endsWith(QStringLiteral("&tmpl=component&filename=Bible-KJV.zip"))) << counter;
    // The & and = in a name are escaped as %26 and %3D; left as they are, they would end the file
    // name and start a parameter x of their own.
    EXPECT_TRUE(MyDownloadTask::getCounterUrl(QStringLiteral("a.zip&x=1")).endsWith("filename=a.zip%26x%3D1"));
}
