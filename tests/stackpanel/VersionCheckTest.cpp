/*
 * Checks when the program asks the site for a newer version, what it accepts as an offer, and
 * which web pages it names for each language. The version tests point the site root at a loopback
 * server, store a last check day in the database, run checkNewerVersion to its end and then look
 * at the server's requests, the stored day and the offers shown. The home page test needs no
 * server, since it only compares addresses built from the current language.
 */
#include "stackpanel/ShellFixture.h"

#include "stackpanel/MyHomePageUtil.h"
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"
#include "util/MyTestSupport.h"
#include "util/MyUtilDate.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Gives both the stored days and the expected ones, so both sides of a comparison go through the
// same conversion.
QString daysAgo(int days) { return MyUtilDate::covertInstallDateToString(QDateTime::currentDateTime().addDays(-days)); }

// Opens the system database without starting the program, so no check runs other than the one a
// test awaits.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = shell.seedDb();
        MyTestSupport::get().siteRoot = server.url(QString());
        shell.shell.onOfferNewerVersion = [this](const QString& html) { offers << html; };
    }
    // The site root lives in a process-wide object, so it is cleared or a later test would still
    // point to this server.
    void TearDown() override { MyTestSupport::get().siteRoot.clear(); }

    void answer(const QByteArray& body)
    {
        LoopbackHttpServer::Answer a;
        a.body = body;
        server.setAnswer(QStringLiteral("/checkversion.php"), a);
    }
    QString lastCheck() { return db->getProperty(QStringLiteral("LASTCHECK")); }

    // Members are destroyed in reverse order, so the database handle and the server are gone
    // before the shell fixture resets the program state.
    ShellFixture shell;
    LoopbackHttpServer server;
    std::shared_ptr<MySysDataDbSQL> db;
    QStringList offers;
};

} // namespace

// With no day stored there is nothing to measure seven days from, so today is recorded and the
// server is not asked.
TEST_F(VersionCheck, TheFirstStartOnlyRecordsTheDay)
{
    awaitTask(AppUIUtil::checkNewerVersion());
    EXPECT_EQ(lastCheck(), daysAgo(0));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(VersionCheck, AsksAtMostOnceInSevenDays)
{
    answer("<a name=\"x\"></a>A newer version is here");
    struct Case {
        QString stored;
        bool asks;
    };
    // Six days is still too soon and leaves the stored day alone; seven days is due. A text that
    // is no date counts as due and is replaced by today.
    const Case cases[] = {{daysAgo(6), false}, {daysAgo(7), true}, {QStringLiteral("not a date"), true}};
    for (const auto& c : cases) {
        db->setDbParameter(QStringLiteral("LASTCHECK"), c.stored);
        // Requests pile up over the cases, so each one compares with the count taken just before
        // its own check.
        const auto before = server.requests().size();
        awaitTask(AppUIUtil::checkNewerVersion());
        EXPECT_EQ(server.requests().size() > before, c.asks) << c.stored.toStdString();
        EXPECT_EQ(lastCheck(), c.asks ? daysAgo(0) : c.stored) << c.stored.toStdString();
    }
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(server.requests().isEmpty());
    const auto& request = server.requests().last();
    EXPECT_EQ(request.path, QStringLiteral("/checkversion.php"));
    EXPECT_TRUE(request.query.startsWith(QStringLiteral("ver=9.5&hostlang="))) << request.query.toStdString();
    EXPECT_TRUE(request.query.contains(QStringLiteral("&prglang=en&pc="))) << request.query.toStdString();
}

TEST_F(VersionCheck, OnlyAnOfferWithAnAnchorIsShown)
{
    // A null text in shown means that no offer may appear.
    struct Case {
        QByteArray body;
        QString shown;
    };
    // An answer that is too short or has no anchor is dropped. One without an html tag is wrapped
    // in html and body, while one that already has the tag is passed on unchanged.
    const Case cases[] = {
        {"  <a name=x>1234567  ", QString()}, // 19 characters after trimming
        {"a long answer without any anchor in it", QString()},
        {"<a name=\"v\"></a> version 10 is out", QStringLiteral("<html><body><a name=\"v\"></a> version 10 is out</body></html>")},
        {"<html><a name=\"v\"></a> version 10</html>", QStringLiteral("<html><a name=\"v\"></a> version 10</html>")},
    };
    for (const auto& c : cases) {
        offers.clear();
        answer(c.body);
        // A successful check records today, so the day is set back each time or the next case
        // would not ask at all.
        db->setDbParameter(QStringLiteral("LASTCHECK"), daysAgo(30));
        awaitTask(AppUIUtil::checkNewerVersion());
        EXPECT_EQ(offers, c.shown.isNull() ? QStringList() : QStringList{c.shown}) << c.body.constData();
    }
}

TEST_F(VersionCheck, AnUnreachableServerLeavesTheLastCheck)
{
    MyTestSupport::get().siteRoot = QStringLiteral("http://127.0.0.1:1");
    db->setDbParameter(QStringLiteral("LASTCHECK"), daysAgo(10));
    awaitTask(AppUIUtil::checkNewerVersion());
    // The old day stays, so after 10 days the check is still due and the next one asks again.
    EXPECT_EQ(lastCheck(), daysAgo(10));
    EXPECT_TRUE(offers.isEmpty());
}

TEST(HomePage, AddressesByLanguage)
{
    ShellFixture shell;
    struct Case {
        const char* language;
        QString download;
        QString privacy;
    };
    const QString main = QStringLiteral("https://www.") + MyHomePageUtil::mainHost;
    const QString hu = QStringLiteral("https://www.") + MyHomePageUtil::hungarianHost;
    // German has its own download page but shares the privacy page, French gets the general pages,
    // and Hungarian uses its own host for both.
    const Case cases[] = {
        {"de", main + "/de/bibel-herunterladen.php", main + "/privacy-policy.php"},
        {"fr", main + "/bible-download.php", main + "/privacy-policy.php"},
        {"hu", hu + "/biblia-letoltes.php", hu + "/jognyilatkozat.php"},
    };
    for (const auto& c : cases) {
        const QString lang = QString::fromLatin1(c.language);
        // The language is captured by value because the store stays installed after this pass of
        // the loop has ended.
        MyLanguageUtil::setSettingStore({[lang](const QString&) { return lang; }, [](const QString&) {}});
        // The language code is remembered once read, so it must be forgotten before the new store
        // takes effect.
        MyLanguageUtil::clearCurLanguageCode();
        EXPECT_EQ(MyHomePageUtil::getMyDownloadHomePage(), c.download) << c.language;
        EXPECT_EQ(MyHomePageUtil::getMyHomePagePrivacyPolicy(), c.privacy) << c.language;
    }
    EXPECT_EQ(AppUIUtil::getProgramVersion(), QStringLiteral("9.5"));
}
