// What the user is told when a download site answers with an error, serves
// something that is no catalogue, or is a site of the user's own.

#include "DownloadFixture.h"

#include "download/MyDownloadRefreshDialog.h"

#include <QImage>
#include <QTcpServer>

namespace {

using Answer = LoopbackHttpServer::Answer;

// Sets the status and the body only; the other fields keep their defaults, and a test that needs a
// false length sets declaredLength afterwards.
Answer answer(int status, const QByteArray& body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}

// Lists its catalogue by a relative address, so the tests serve cat.xml beside the start document,
// under /download/module/.
const QByteArray kStart = "<?xml version=\"1.0\"?>\n<source>\n<module url=\"cat.xml\" date=\"2026-01-02 03:04:05\" />\n"
                          "</source>\n";
// A readable catalogue for the cases that spoil the start document: with this one in order, only
// the start document can be the cause of the message.
const QByteArray kCatalogue = "<source><module><moduleCode>ASV</moduleCode><title>American</title>"
                              "<downloadUrl>download/Bible-ASV.zip</downloadUrl></module></source>";

} // namespace

// Runs the refresh dialog against one faulty site after another and catches what the error
// presenter is given. A site that answers, however badly, must be named as the cause; only the
// last run, against a port where nobody answers, may blame the connection.
TEST_F(DownloadTest, ARefreshSaysWhatTheSiteAnsweredAndBlamesTheConnectionOnlyWhenItFailed)
{
    struct Shown {
        QString title;
        QString message;
        bool withException;
    };
    QList<Shown> shown;
    MyUtil::setErrorPresenter([&](const QString& title, const QString& message, bool withException) {
        shown << Shown{title, message, withException};
    });
    const QString connection = MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_");
    const QString unreadable = MyUtil::fordit2("The_site_s_catalogue_could_not_be_read_");
    struct Case {
        const char* name;
        Answer start;
        Answer catalogue;
        // What the message holds; the connection is blamed only for a dead host.
        QString says;
    };
    // Cases one, two, four and five spoil the start document; three and six serve a good one and
    // spoil the catalogue it lists. That is why the file named as lacking changes from
    // lv_modules.xml to cat.xml.
    const Case cases[] = {
        {"no start document", answer(404, "gone"), answer(200, kCatalogue),
         MyUtil::fordit2("The_site_has_no_file") + " lv_modules.xml."},
        {"server error", answer(500, "oops"), answer(200, kCatalogue), MyUtil::fordit2("The_site_answered") + " 500"},
        {"no catalogue listed", answer(200, kStart), answer(404, "gone"),
         MyUtil::fordit2("The_site_has_no_file") + " cat.xml."},
        {"an error page", answer(200, "<html><body>Welcome</body></html>"), answer(200, kCatalogue), unreadable},
        {"a garbled date", answer(200, "<source><module url=\"cat.xml\" date=\"yesterday-ish\" /></source>"),
         answer(200, kCatalogue), unreadable},
        {"a garbled catalogue", answer(200, kStart), answer(200, "random bytes, no catalogue"), unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so no answer set for an earlier case can be served in a
        // later one.
        LoopbackHttpServer host;
        host.setAnswer("/download/module/lv_modules.xml", c.start);
        host.setAnswer("/download/module/cat.xml", c.catalogue);
        // The root must be set before getDefSite is called, so that the site is made for this
        // server.
        MyDownloadHost::setRoot(host.url(QString()));
        shown.clear();
        auto s = MyDownloadSite::getDefSite();
        bool after = false;
        // The test keeps no pointer to the dialog, so the callback is its only sign that the
        // refresh has ended. The callback writes to a local variable by reference, hence the wait
        // before the loop goes on.
        std::make_shared<MyDownloadRefreshDialog>(s, true, [&] { after = true; })->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
        // One fault gives one message, not one for each step that failed after it. The check also
        // guards the access to shown[0] below.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].message.contains(c.says)) << shown[0].message;
        EXPECT_FALSE(shown[0].message.contains(connection)) << shown[0].message;
        EXPECT_FALSE(shown[0].withException) << "the site's fault is no bug to report: " << shown[0].message;
    }

    // A host that is not there at all: the connection it is.
    MyDownloadHost::setRoot("http://127.0.0.1:1");
    // Drops the message of the last case, which would otherwise make the count below 2.
    shown.clear();
    bool after = false;
    std::make_shared<MyDownloadRefreshDialog>(MyDownloadSite::getDefSite(), true, [&] { after = true; })->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].message.contains(connection)) << shown[0].message;
}

// An HTTP error for one package is a fault of that package alone: the row ends in ERROR with the
// site's answer, and the callback for a failed network, which would give up the other downloads,
// must stay silent.
TEST_F(DownloadTest, APackageTheSiteLacksFailsAloneAndSaysWhatTheSiteAnswered)
{
    LoopbackHttpServer server;
    server.setAnswer("/gone.zip", answer(404, "Not Found"));
    server.setAnswer("/broken.zip", answer(503, "busy"));
    struct Case {
        const char* path;
        QString says;
    };
    const Case cases[] = {{"/gone.zip", MyUtil::fordit2("The_site_has_no_file") + " gone.zip."},
                          {"/broken.zip", MyUtil::fordit2("The_site_answered") + " 503"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.clear();
        auto row = std::make_shared<MyDownloadingItemLayout>(std::make_shared<MyModule>(QStringLiteral("KJV")));
        row->getModule()->downloadUrl = server.url(QString::fromLatin1(c.path));
        bool gaveUpTheOthers = false;
        row->setOnNetworkFailed([&] { gaveUpTheOthers = true; });
        row->startDownload(MyDbUtil::getDatabasePath());
        // Waits for either final status, so a download that wrongly succeeds fails at the next
        // check and not after the full ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "ERROR" || row->getStatus() == "OK"; }, 10000));
        EXPECT_EQ(row->getStatus(), "ERROR");
        EXPECT_FALSE(gaveUpTheOthers) << "the site answers the next module on its own";
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.says)) << errors[0];
        EXPECT_FALSE(errors[0].contains(MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_")))
            << errors[0];
    }
}

// A transfer cut off or never begun names the module and what failed, in the user's language.
TEST_F(DownloadTest, AConnectionThatFailsNamesTheModuleAndTheCause)
{
    QStringList titles;
    // Records the titles as well, since the module is named there and not in the message. Both
    // lists grow together, so the size check on errors below covers titles[0] too.
    MyUtil::setErrorPresenter([&](const QString& title, const QString& message, bool) {
        titles << title;
        errors << message;
    });
    LoopbackHttpServer server;
    Answer cut = answer(200, "PK partial");
    // The body holds 10 bytes while the header promises 100000, so the transfer ends before it is
    // complete.
    cut.declaredLength = 100000;
    server.setAnswer("/cut.zip", cut);
    QTcpServer closed;
    // Port 0 lets the system pick a free port. The address is built before close, because a server
    // that no longer listens reports port 0; after close the port refuses connections.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/none.zip").arg(closed.serverPort());
    closed.close();
    struct Case {
        QString url;
        QString cause;
    };
    const Case cases[] = {{server.url("/cut.zip"), MyUtil::fordit2("The_server_closed_the_connection")},
                          {refused, MyUtil::fordit2("Connection_refused")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        errors.clear();
        titles.clear();
        auto record = std::make_shared<MyModule>(QStringLiteral("KJV"));
        record->downloadUrl = c.url;
        auto row = std::make_shared<MyDownloadingItemLayout>(record);
        row->startDownload(MyDbUtil::getDatabasePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "ERROR" || row->getStatus() == "OK"; }, 15000));
        EXPECT_EQ(row->getStatus(), "ERROR");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(titles[0].startsWith(QStringLiteral("KJV - "))) << titles[0];
        EXPECT_TRUE(errors[0].contains(MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_")))
            << errors[0];
        // The cause must follow the general words directly, as in "Connection failed: Connection
        // refused", each part taken from the program's translated texts.
        EXPECT_TRUE(errors[0].contains(MyUtil::fordit2("Connection_failed") + QStringLiteral(": ") + c.cause))
            << errors[0];
    }
}

// First checks how a typed address is read, then takes one module the whole way from the user's
// site: start document, catalogue, package and a readable database.
TEST_F(DownloadTest, ASiteOfTheUsersOwnIsReadFromTheAddressItsToolPrints)
{
    struct Address {
        const char* typed;
        const char* read;
    };
    const Address addresses[] = {{"127.0.0.1:8400", "http://127.0.0.1:8400"},
                                 {"  http://127.0.0.1:8400/ ", "http://127.0.0.1:8400/"},
                                 {"https://example.org/cat.xml", "https://example.org/cat.xml"},
                                 {"ftp://example.org/cat.xml", nullptr},
                                 {"http://not an address", nullptr},
                                 {"", nullptr}};
    for (const Address& a : addresses)
        EXPECT_EQ(MyDownloadSite::userSiteUrl(a.typed), a.read ? QString::fromLatin1(a.read) : QString()) << a.typed;

    // The default host knows nothing: whatever is listed and fetched comes from the user's site.
    LoopbackHttpServer elsewhere;
    // This server is given no answers, so a listing or package wrongly asked of the default host
    // could not succeed unnoticed.
    MyDownloadHost::setRoot(elsewhere.url(QString()));
    const auto s = MyDownloadSite::getUserSite(site->url());
    EXPECT_EQ(s->name, site->url());
    EXPECT_EQ(s->startUrl, site->url() + "/download/module/lv_modules.xml");
    // The download must have ended before loadModuleXML reads what it fetched.
    awaitTask(s->downloadModuleXML(true));
    s->loadModuleXML();
    ASSERT_EQ(s->moduleV.size(), 2);
    const auto kjv = s->getModule("KJV");
    ASSERT_TRUE(kjv);
    EXPECT_TRUE(kjv->downloadUrl.startsWith(site->url() + "/download/")) << kjv->downloadUrl;
    EXPECT_TRUE(kjv->smallImageUrl.startsWith(site->url() + "/download/module/")) << kjv->smallImageUrl;
    const auto row = download(kjv);
    EXPECT_EQ(row->getStatus(), "OK") << errors.join('\n');
    EXPECT_TRUE(readable("KJV"));
    // The download counter stays the default host's.
    for (const auto& request : elsewhere.requests())
        EXPECT_EQ(request.path, "/downloads.php");
}

TEST_F(DownloadTest, ThumbnailsOfTheSiteToolShowTheWholeCode)
{
    // Outside the frame (3 pixels from each side) nothing but the kind's colour.
    for (const char* code : {"StrongsGreek", "StrongsHebrew", "NaturalEarth", "KJV", "Strong_HU_HEB2"}) {
        for (const QSize size : {QSize(55, 80), QSize(170, 250)}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(size.width()));
            const QImage image = DownloadSiteBuilder::picture(QString::fromLatin1(code), "DICT", size.width(), size.height());
            // The corner lies in the outer band, so it gives the plain colour that the rest of the
            // band is compared with.
            const QRgb background = image.pixel(0, 0);
            int stray = 0;
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // At a width of 55 these are the columns 0 to 2 and 52 to 54; the rows go by
                    // the height in the same way.
                    const bool outside = x < 3 || x > image.width() - 4 || y < 3 || y > image.height() - 4;
                    const bool light = qGray(image.pixel(x, y)) > 160;
                    stray += outside && image.pixel(x, y) != background;
                    // Counts light pixels from 6 pixels inside each edge, columns 6 to 48 at a
                    // width of 55, so that a frame drawn near the edge does not pass for
                    // lettering.
                    ink += !outside && x > 5 && x < image.width() - 6 && y > 5 && y < image.height() - 6 && light;
                }
            EXPECT_EQ(stray, 0) << "the code runs over the picture's edge";
            EXPECT_GT(ink, 10) << "the code is drawn";
        }
    }
}
