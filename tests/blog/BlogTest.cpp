/*
 * Runs the news feature from download to dialog against a web server on loopback. A test publishes
 * the start document with serve() and the feeds it lists with answer(), then runs refresh(), the
 * start-up check or the dialog. Results are read back from the system database, the server's
 * request counts, the collected error messages and the widgets on screen. A completed refresh
 * blocks another on the same day, and a feed with an unchanged date is not fetched again, so a
 * test that refreshes twice has to move the clock or call markAllBlogsToRefresh() in between.
 */
#include "uiutil/UiTestFixture.h"

#include "blog/MyBlogCheckThread.h"
#include "blog/MyBlogDialog.h"
#include "blog/MyDownloadBlog.h"
#include "db/MySysDataDbSQL.h"
#include "download/MyDownloadHost.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"
#include "support/ShownScreens.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MySpanDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/MyDataStore.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtilDate.h"
#include "util/MyUtilHttp.h"

#include <QScopeGuard>

namespace {

// Feed addresses are relative to the start document's folder: "a.xml" is requested as
// /download/module/a.xml. The values go into the attributes unescaped, so they must not hold
// quotes or ampersands.
QByteArray startDocument(const QList<QPair<QString, QString>>& feeds)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n";
    for (const auto& [url, date] : feeds)
        xml += "<blog url=\"" + url.toUtf8() + "\" date=\"" + date.toUtf8() + "\" />\n";
    return xml + "</source>\n";
}

// The inner part is inserted as raw markup, so a test can add fields, conditions or CDATA in
// whatever order it needs.
QByteArray item(const QString& code, const QString& inner)
{
    return ("<blog><code>" + code + "</code>" + inner + "</blog>\n").toUtf8();
}

// The source element is required: a feed without it makes the refresh fail with "Download error
// (blog url)".
QByteArray feed(const QByteArray& items) { return "<source>\n" + items + "</source>\n"; }

/// A news server on loopback, the download host pointed at it, and a fixed language.
class BlogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The store answers "en" to every key and drops what is written, so the language stays
        // English whatever the machine is set to. Conditions on language and locale rely on this
        // and on en_US below.
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_US"); });
        MyLanguageUtil::clearCurLanguageCode();
        // The presenter captures this fixture, so TearDown must remove it before the fixture is
        // destroyed. Collecting messages in a list lets tests check both their text and that there
        // were none.
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << title + QLatin1Char('|') + message;
        });
        MyDownloadHost::setRoot(server.url(QStringLiteral("")));
    }
    void TearDown() override
    {
        // These settings are reached through static calls and outlive the fixture, so each one is
        // undone here to keep it out of the next test.
        MyDownloadHost::setRoot(QString());
        MyUtil::setErrorPresenter(nullptr);
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::setLocaleNameSource(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
        UiTest::TearDown();
    }

    void serve(const QList<QPair<QString, QString>>& feeds) { answer("/download/module/blogs.xml", startDocument(feeds)); }
    // A later call for the same path replaces its answer, which is how tests publish a changed
    // feed.
    void answer(const char* path, const QByteArray& body, int status = 200)
    {
        LoopbackHttpServer::Answer a;
        a.status = status;
        a.body = body;
        server.setAnswer(QString::fromLatin1(path), a);
    }
    // An exception from the download passes through awaitTask to the caller, and the failure tests
    // depend on that.
    void refresh()
    {
        MyDownloadBlog feedObject = MyDownloadBlog::getDefSite();
        awaitTask(feedObject.downloadXML());
    }
    // Column 1 holds the item code. Hidden items are listed too, and sorting makes the result
    // independent of row order. Without a result set the list is empty.
    QStringList storedCodes()
    {
        QStringList codes;
        const auto rows = AppUtil::getSysDataDb()->getBlogs();
        for (int r = 0; rows && r < rows->getRowCount(); ++r)
            codes << rows->getStringValueAt2(r, 1);
        codes.sort();
        return codes;
    }
    // Reads the database anew on each call, so it shows the state after the latest refresh. An
    // unknown code records a failure and returns an empty item, so the test goes on to its next
    // check.
    MyBlog stored(const QString& code)
    {
        const auto rows = AppUtil::getSysDataDb()->getBlogs();
        for (int r = 0; rows && r < rows->getRowCount(); ++r)
            if (rows->getStringValueAt2(r, 1) == code)
                return MyBlog::fromDS(*rows, r);
        ADD_FAILURE() << "no item " << code.toStdString();
        return {};
    }
    // Counts from the program's own idea of now, so dates in a feed keep their distance from the
    // time the tested code sees. Negative days lie in the past.
    static QString stamp(qint64 daysFromNow)
    {
        return MyUtilDate::getInstallDateTimeString(QDateTime(MyUtilDate::getTodayNow()).addDays(daysFromNow));
    }

    LoopbackHttpServer server;
    QStringList errors;
    // Refers to the dialog weakly, so it has to be locked and checked before use.
    testsupport::ShownScreens opened;
};

TEST_F(BlogTest, RefreshStoresTheFeedsItemsOncePerDayAndOnlyChangedFeedsAfterwards)
{
    serve({{"a.xml", "2026-01-01"}, {"b.xml", "2026-01-01"}});
    // With English set, the Hungarian title must not replace "First". A2 comes twice in one feed:
    // it gives one stored item, and the later title wins.
    answer("/download/module/a.xml",
           feed(item("A1", "<title>First</title><title lang=\"hu\">Első</title><subtitle>sub</subtitle>"
                           "<text><![CDATA[<p>Hello <b>you</b></p>]]></text>") +
                item("A2", "<title>Twice</title>") + item("A2", "<title>Twice, later</title>")));
    answer("/download/module/b.xml", feed(item("B1", "<title>Other feed</title><is_visible>no</is_visible>")));
    refresh();
    EXPECT_EQ(storedCodes(), (QStringList{"A1", "A2", "B1"})) << errors.join('\n').toStdString();
    EXPECT_EQ(stored("A1").title, "First");
    EXPECT_EQ(stored("A1").text, "<p>Hello <b>you</b></p>");
    EXPECT_EQ(stored("A2").title, "Twice, later");
    EXPECT_FALSE(stored("B1").is_visible);
    EXPECT_TRUE(MyDownloadBlog::isTodayFreshed());

    // Later the same day nothing is asked.
    const int before = int(server.requests().size());
    refresh();
    EXPECT_EQ(int(server.requests().size()), before);

    // Next day only the feed whose date moved is fetched, and nothing of the other is deleted.
    AppUtil::getSysDataDb()->setBlogRead(stored("A1").id);
    // This is 86,400,000 ms, one full day. It opens the once-a-day block while leaving the
    // remembered feed dates alone; forcing the refresh would fetch a.xml as well.
    clock.advance(24 * 3600 * 1000);
    serve({{"a.xml", "2026-01-01"}, {"b.xml", "2026-01-02"}});
    answer("/download/module/b.xml", feed(item("B2", "<title>New</title>") + item("B1", "<is_visible>yes</is_visible>")));
    const int aBefore = server.requestCount(QStringLiteral("/download/module/a.xml"));
    refresh();
    EXPECT_EQ(server.requestCount(QStringLiteral("/download/module/a.xml")), aBefore);
    EXPECT_EQ(storedCodes(), (QStringList{"A1", "A2", "B1", "B2"}));
    EXPECT_FALSE(stored("B1").is_visible) << "the feed can never show a hidden item again";

    // A forced refresh fetches every feed and deletes what no feed holds.
    MyDownloadBlog::markAllBlogsToRefresh();
    EXPECT_FALSE(MyDownloadBlog::isTodayFreshed());
    // Only A2 is gone from the feeds, since b.xml still answers with B2 and B1. So four stored
    // codes must shrink to three, although neither feed date has moved since the last refresh.
    answer("/download/module/a.xml", feed(item("A1", "<title>First</title>")));
    refresh();
    EXPECT_EQ(storedCodes(), (QStringList{"A1", "B1", "B2"}));
    EXPECT_TRUE(stored("A1").is_read) << "read flags survive every refresh";
}

// A feed that turns hostile fails by its size, soon, and the news stored
// before stay as they were, to be refreshed at the next start.
TEST_F(BlogTest, AFeedWithoutEndFailsBySizeAndLeavesTheStoredItems)
{
    serve({{"a.xml", "2026-01-01"}});
    answer("/download/module/a.xml", feed(item("A1", "<title>First</title>")));
    refresh();
    ASSERT_EQ(storedCodes(), QStringList{"A1"});
    // Lowers the size limit for news to 65,536 bytes, so the endless answer runs into it quickly.
    MyUtilHttp::setLimit(MyHttpAnswer::News, MyHttpLimit{64 * 1024, 1500});
    // The limit is set through a static call, so the guard puts the default back however the test
    // ends.
    const auto limitRestored = qScopeGuard([] { MyUtilHttp::setLimit(MyHttpAnswer::News, std::nullopt); });
    // The order matters because an endless answer stays set. In the first round the start document
    // is still good and the failure comes from the feed. The other way round, the start document
    // would fail both times and the feed would never be reached.
    for (const char* path : {"/download/module/a.xml", "/download/module/blogs.xml"}) {
        SCOPED_TRACE(path);
        MyDownloadBlog::markAllBlogsToRefresh();
        LoopbackHttpServer::Answer endless;
        // The 64 copies are 4,288 bytes, well below the limit, so only the lack of an end can
        // exceed it. Each copy is a complete feed with item X, so anything stored from a partial
        // answer would show up in the codes.
        endless.body = feed(item("X", "<title>Again</title>")).repeated(64);
        endless.endless = true;
        server.setAnswer(QString::fromLatin1(path), endless);
        EXPECT_THROW(refresh(), MyHttpTooLargeError);
        EXPECT_EQ(storedCodes(), QStringList{"A1"});
        EXPECT_EQ(stored("A1").title, "First");
        EXPECT_FALSE(MyDownloadBlog::isTodayFreshed());
    }
}

TEST_F(BlogTest, BadAnswersStoreNothingAndKeepTheMarkers)
{
    struct Case {
        const char* name;
        QByteArray start;
        int startStatus;
        QByteArray feedBody;
        // Null means that a MyDownloadNetworkFailure is expected and not an error with a known
        // text.
        const char* error;
    };
    const Case cases[] = {
        {"start document without source", "<html>moved</html>", 200, feed(item("X", "")), "Download error (start blog url)"},
        {"feed without source", startDocument({{"a.xml", ""}}), 200, "<html>oops</html>", "Download error (blog url)"},
        {"error status", "<source/>", 500, feed(item("X", "")), nullptr},
    };
    for (const Case& c : cases) {
        // Emptied before each row, so that every row starts from the same marker whatever the one
        // before it left.
        AppUtil::getSysDataDb()->setProperty(QStringLiteral("BLOG_REFRESH_PRGVERSION"), QStringLiteral(""));
        answer("/download/module/blogs.xml", c.start, c.startStatus);
        answer("/download/module/a.xml", c.feedBody);
        bool failed = false;
        // The row with status 500 must end in the network failure, the other two in an exception
        // whose text contains the expected error. The specific handler comes first so that the
        // general one cannot take its exception. If nothing is thrown, failed stays false and the
        // row fails.
        try {
            refresh();
        } catch (const MyDownloadNetworkFailure&) {
            failed = c.error == nullptr;
        } catch (const std::exception& e) {
            failed = c.error && QString::fromUtf8(e.what()).contains(QLatin1String(c.error));
        }
        EXPECT_TRUE(failed) << c.name;
        EXPECT_TRUE(storedCodes().isEmpty()) << c.name;
        EXPECT_FALSE(MyDownloadBlog::isTodayFreshed()) << c.name;
    }
}

TEST_F(BlogTest, ConditionsDecideWhetherAnItemIsStored)
{
    // The email, notemail and emailempty rows are all judged against this address.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("USEREMAIL"), QStringLiteral("me@example.org"));
    struct Case {
        const char* condition;
        bool kept;
    };
    // A bar separates alternatives, of which one has to match: "en|de" fits English. Several
    // attributes in one condition must all hold, so the last row is dropped for its hostlang
    // although its prglang fits.
    const Case cases[] = {{"lang=\"en|de\"", true},
                          {"lang=\"hu\"", false},
                          {"notlang=\"en\"", false},
                          {"platform=\"Android|iOS\"", false},
                          {"platform=\"PC\"", true},
                          {"minimumprogramversion=\"10.0.0\"", true},
                          {"minimumprogramversion=\"9.6.0\"", false},
                          {"maximumprogramversion=\"9.4.0\"", false},
                          {"email=\"me@example.org\"", true},
                          {"notemail=\"me@example.org\"", false},
                          {"emailempty=\"yes\"", false},
                          {"emailempty=\"no\"", true},
                          {"locale=\"en_US\"", true},
                          {"country3=\"???\"", true},
                          {"moduledownloaded=\"KJV\"", false},
                          {"prglang=\"en\" hostlang=\"de\"", false}};
    for (const Case& c : cases) {
        MyHTMLParser parser;
        parser.parse(QStringLiteral("<condition ") + QString::fromLatin1(c.condition) + QStringLiteral(" />"));
        // Stops the test if nothing was parsed, because the next line dereferences the first
        // element.
        ASSERT_FALSE(parser.elemV.empty());
        EXPECT_EQ(MyDownloadBlog::isImportedElemOk(*parser.elemV.elementAt(0)), c.kept) << c.condition;
    }
    // A failing condition drops its item whatever came before it.
    const MyVector<MyBlog> kept = MyDownloadBlog::importXML(QString::fromUtf8(feed(
        item("KEEP", "<title>k</title>") + item("DROP", "<title>d</title><condition lang=\"hu\"/><text>t</text>"))));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.elementAt(0).code, "KEEP");
}

TEST_F(BlogTest, StartUpCheckHidesExpiredItemsAndPopsUpTheLastDueOne)
{
    // Installed three days ago, so the item that asks for seven days since installation is not
    // due, even though its pop-up date has passed.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("INSTALL_DATETIME"), stamp(-3));
    serve({{"a.xml", ""}});
    // Only DUE1 and DUE2 can pop up: NOPOP has no pop-up date and LATER's is still to come. DUE2
    // is the later of the two both by date and by place in the feed.
    answer("/download/module/a.xml",
           feed(item("EXPIRED", "<title>Old</title><valid_to_datetime>" + stamp(-1) + "</valid_to_datetime>") +
                item("NOPOP", "<title>No pop-up date</title>") +
                item("WEEK", "<title>After a week</title><popup_from_datetime>" + stamp(-2) +
                                 "</popup_from_datetime><popup_days_from_install>7</popup_days_from_install>") +
                item("DUE1", "<title>Due one</title><popup_from_datetime>" + stamp(-2) + "</popup_from_datetime>") +
                item("DUE2", "<title>Due two</title><popup_from_datetime>" + stamp(-1) + "</popup_from_datetime>") +
                item("LATER", "<title>Later</title><popup_from_datetime>" + stamp(1) + "</popup_from_datetime>")));
    MyBlogCheckThread check;
    awaitTask(check.run());
    // Lets the posted screen work run, so that the dialog is there to be found.
    flush();
    ASSERT_TRUE(check.chosen);
    EXPECT_EQ(check.chosen->code, "DUE2");
    EXPECT_FALSE(stored("EXPIRED").is_visible);
    auto dialog = opened.blogDialog.lock();
    ASSERT_TRUE(dialog && dialog->isShowing());
    ASSERT_TRUE(dialog->shownItem);
    EXPECT_EQ(dialog->shownItem->code, "DUE2");
    EXPECT_TRUE(stored("DUE2").is_read) << "showing an item marks it read";

    // A second start on the same day asks nothing and pops nothing up.
    MyUtil::launch(dialog->dismiss());
    flush();
    const int before = int(server.requests().size());
    // DUE1 was due as well and has not been shown, yet it is not chosen now: a second start on the
    // same day gives no pop-up.
    MyBlogCheckThread again;
    awaitTask(again.run());
    EXPECT_EQ(int(server.requests().size()), before);
    EXPECT_FALSE(again.chosen);
}

TEST_F(BlogTest, NoNetworkAtStartSaysNothing)
{
    // Nothing is expected to listen on port 1, so the connection is refused at once and no outside
    // network is needed.
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    MyBlogCheckThread check;
    // The check has to deal with the failed download itself: an exception would leave awaitTask
    // and fail the test. The dialog, in contrast, reports the same failure to the user.
    awaitTask(check.run());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(check.chosen);
}

TEST_F(BlogTest, PlaceholdersAreEncodedAndTheUsersDataGoesOnlyToTheDownloadHost)
{
    // The blank and the accented letters show the encoding: the name is taken as UTF-8 and
    // percent-encoded, so a blank becomes %20 and á becomes %C3%A1.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("USERNAME"), QString::fromUtf8("Kis Ádám"));
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("USEREMAIL"), QStringLiteral("a@b.hu"));
    const QString own = MyDownloadHost::getRoot();
    struct Case {
        QString text;
        QString expected;
    };
    // In a link to the download host placeholders are filled, and in a link elsewhere they are
    // emptied, the language included. The host must match as a whole: the fourth row begins with
    // the download host's name but goes on to another domain, so it gets nothing. Unknown names in
    // brackets stay as written.
    const Case cases[] = {
        {QStringLiteral("Hi [FULLNAME], [FULLNAME]!"),
         QStringLiteral("Hi Kis%20%C3%81d%C3%A1m, Kis%20%C3%81d%C3%A1m!")},
        {QStringLiteral("<a href=\"") + own + QStringLiteral("/p?e=[EMAIL]&l=[SYSTEM_PRGLANG]\">x</a>"),
         QStringLiteral("<a href=\"") + own + QStringLiteral("/p?e=a@b.hu&l=en\">x</a>")},
        {QStringLiteral("<a href='https://elsewhere.example/p?e=[EMAIL]&n=[FULLNAME]&l=[SYSTEM_PRGLANG]'>x</a>"),
         QStringLiteral("<a href='https://elsewhere.example/p?e=&n=&l='>x</a>")},
        {QStringLiteral("<a href=\"https://") + MyDownloadHost::getName() +
             QStringLiteral(".elsewhere.example/p?e=[EMAIL]\">x</a>"),
         QStringLiteral("<a href=\"https://") + MyDownloadHost::getName() +
             QStringLiteral(".elsewhere.example/p?e=\">x</a>")},
        {QStringLiteral("[UNKNOWN] [SYSTEM_ISMACOSPLATFORM]"), QStringLiteral("[UNKNOWN] true")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyBlogDialog::fillPlaceholders(c.text), c.expected) << c.text.toStdString();
    // No value at all is not the same as an empty one: the placeholder is left in the text.
    EXPECT_EQ(MyBlogDialog::urlReplace(QStringLiteral("a [X] b"), QStringLiteral("[X]"), std::nullopt),
              QStringLiteral("a [X] b"));
}

// Every way a news text may try to get a filled placeholder to another host:
// the links the reader makes of the filled text never carry the user's data
// anywhere but to the download host.
TEST_F(BlogTest, NoPlaceholderIsFilledInALinkToAnotherHost)
{
    // The name holds a "/", which stays as it is in an address.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("USERNAME"), QString::fromUtf8("Kis/Ádám"));
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("USEREMAIL"), QStringLiteral("a@b.hu"));
    const QString own = MyDownloadHost::getRoot();
    const QString hostAndPort = MyDownloadHost::getName();
    // These are the values as they look once filled in. Each is searched for anywhere in the
    // address, even one as short as "en", so the addresses in the rows below must not happen to
    // contain it.
    QStringList secrets{QStringLiteral("a@b.hu"), QStringLiteral("Kis/%C3%81d%C3%A1m"),
                        MyLanguageUtil::getCurLanguageCode()};
    // An empty id is left out because every string contains the empty string, and each row would
    // then fail.
    if (!MyUtil::getHostNameRandomID().isEmpty())
        secrets << MyUtil::getHostNameRandomID();
    const QString elsewhere = QStringLiteral("https://elsewhere.example/?");
    // Each row must yield exactly one link. In the nested rows, taking [EMAIL] out of
    // [EMA[EMAIL]IL] leaves [EMAIL], so a filler that went over its own result again would put the
    // address in.
    const QString attacks[] = {
        // Nested: what is left when the inner one goes is a placeholder again.
        QStringLiteral("<a href='") + elsewhere + QStringLiteral("e=[EMA[EMAIL]IL]'>x</a>"),
        QStringLiteral("<a href='") + elsewhere +
            QStringLiteral("n=[FULL[FULLNAME]NAME]&d=[DEVICE_[DEVICE_RANDOM]RANDOM]'>x</a>"),
        QStringLiteral("<a href='") + elsewhere + QStringLiteral("e=[EMA[DEVICE_ID]IL][EMA[SYSTEM_COUNTRY]IL]'>x</a>"),
        QStringLiteral("<a href='") + elsewhere + QStringLiteral("l=[SYSTEM_PRG[SYSTEM_PRGLANG]LANG]'>x</a>"),
        QStringLiteral("<a href='") + elsewhere + QStringLiteral("e=[[EMAIL]EMAIL]]'>x</a>"),
        // The host as it reads once filled: the name's "/" ends the authority before the "@".
        QStringLiteral("<a href=\"http://elsewhere.example[FULLNAME]@") + hostAndPort +
            QStringLiteral("/?e=[EMAIL]\">x</a>"),
        // The download host's address as the start of another one.
        QStringLiteral("<a href=\"") + own + QStringLiteral(".elsewhere.example/?e=[EMAIL]\">x</a>"),
        QStringLiteral("<a href=\"") + own + QStringLiteral("@elsewhere.example/?e=[EMAIL]\">x</a>"),
        QStringLiteral("<a href=\"") + own + QStringLiteral("\\@elsewhere.example/?e=[EMAIL]\">x</a>"),
        // Spellings of the attribute.
        QStringLiteral("<A HREF=\"") + elsewhere + QStringLiteral("e=[EMAIL]\" >x</A>"),
        QStringLiteral("<a href=\"") + elsewhere + QStringLiteral("e=[EMAIL]\" href=\"") + own +
            QStringLiteral("/\">x</a>"),
        QStringLiteral("<a title='\" href=\"") + own + QStringLiteral("/' href='") + elsewhere +
            QStringLiteral("e=[EMAIL]'>x</a>"),
        QStringLiteral("<a href=\"") + elsewhere + QStringLiteral("e=[EMAIL]&amp;n=[FULLNAME]\">x</a>"),
        // A forged mark of the filler itself.
        QStringLiteral("<a href='") + elsewhere + QStringLiteral("e=&#xE000;0&#xE001;'>x</a> [EMAIL]"),
    };
    for (const QString& attack : attacks) {
        SCOPED_TRACE(attack.toStdString());
        const QString filled = MyBlogDialog::fillPlaceholders(attack);
        // The check is made on the links the reader builds and not on the filled text, since
        // quoting, repeated attributes and entities decide which address a tap would open.
        const auto span = MyDocument::fromHtml(filled, std::nullopt, std::nullopt, std::nullopt, true);
        int links = 0;
        for (const MySpanDocument& range : span->myDocument->mySpanV) {
            if (range.key != QLatin1String("INTERNET"))
                continue;
            ++links;
            const QString address = range.value.toString();
            for (const QString& secret : secrets)
                EXPECT_FALSE(address.contains(secret)) << address.toStdString() << " holds " << secret.toStdString();
        }
        // Without this a row whose link was lost in parsing would pass, as no address would have
        // been searched.
        EXPECT_EQ(links, 1) << filled.toStdString();
    }
    // Filled where it stays: in the text and in a link to the download host.
    EXPECT_EQ(MyBlogDialog::fillPlaceholders(QStringLiteral("<a href='") + own +
                                             QStringLiteral("/?n=[FULLNAME]'>[EMAIL]</a>")),
              QStringLiteral("<a href='") + own + QStringLiteral("/?n=Kis/%C3%81d%C3%A1m'>a@b.hu</a>"));
}

TEST_F(BlogTest, DialogListsItemsOpensOneAndGoesBackWithItMarkedRead)
{
    serve({{"a.xml", ""}});
    answer("/download/module/a.xml",
           feed(item("ONE", "<title>First news</title><subtitle>small print</subtitle>"
                            "<text><![CDATA[<p>See <a href=\"#OP;DOWNLOADPANEL;DICT\">modules</a></p>]]></text>") +
                item("TWO", "<title>Second news</title>")));
    refresh();
    // Without an item the dialog opens on the list.
    auto dialog = MyBlogDialog::fromBlog(std::nullopt);
    dialog->show();
    flush();
    // Looks the widgets up on each call, because the list has to be read again after coming back
    // from an item.
    const auto titles = [&] {
        QStringList out;
        for (auto* w : top()->findChildren<TextViewWidget*>(QStringLiteral("blogRowTitle")))
            out << textOf(w);
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{"First news", "Second news"}));
    EXPECT_EQ(textOf(find(QStringLiteral("blogTitle"))), "Blog, news");

    auto rows = top()->findChildren<ViewWidget*>(QStringLiteral("blogRow"));
    // Stops here if rows are missing, since the click below takes the first one by index.
    ASSERT_EQ(rows.size(), 2);
    click(rows.at(0));
    flush();
    EXPECT_EQ(textOf(find(QStringLiteral("blogTitle"))), "First news");
    EXPECT_TRUE(stored("ONE").is_read);
    dialog->onLinkTap(QStringLiteral("#OP;DOWNLOADPANEL;DICT"));
    EXPECT_EQ(AppUIUtil::downloadStartParameters.category, "BIBLE") << "the link opens the Bible category";
    EXPECT_FALSE(AppUIUtil::downloadStartParameters.bibles);
    // Cleared so that the check below sees only what the mail link does: it must not reach the
    // address opener.
    services.urlOpener.opened.clear();
    dialog->onLinkTap(QStringLiteral("mailto:a@b.hu"));
    EXPECT_TRUE(services.urlOpener.opened.isEmpty());

    // Going back shows both items again; one that has been read stays in the list.
    click(find(QStringLiteral("blogBackRow")));
    flush();
    EXPECT_EQ(titles(), (QStringList{"First news", "Second news"}));
}

TEST_F(BlogTest, DialogWithoutItemsSaysSoAndTellsOnceThatTheNetworkIsMissing)
{
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    MyBlogDialog::openFromDrawer();
    // The refused request may end in the last turn of a flush: the refilled
    // list is drawn one posted turn after the error, so wait for both.
    for (int i = 0; i < 50 && (errors.isEmpty() || !find(QStringLiteral("blogNoNewMessage"))); ++i) {
        // At most 50 rounds of 20 ms, about one second of waiting, so a message that never comes
        // ends in a failed check and not in a hang.
        QTest::qWait(20);
        flush();
    }
    EXPECT_TRUE(find(QStringLiteral("blogNoNewMessage")));
    // Exactly one message is allowed, and the next line needs it to be there.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))));
}

TEST_F(BlogTest, DialogWithoutItemsSaysWhatTheSiteAnsweredWhenItWasReached)
{
    // The site is up but has no news start document.
    MyBlogDialog::openFromDrawer();
    // No answer was set for blogs.xml, but the server is running, so the request reaches the site
    // and only the file is missing.
    for (int i = 0; i < 50 && (errors.isEmpty() || !find(QStringLiteral("blogNoNewMessage"))); ++i) {
        QTest::qWait(20);
        flush();
    }
    ASSERT_EQ(errors.size(), 1);
    // The message has to name the missing file and must not blame the connection, which would send
    // the user looking in the wrong place.
    EXPECT_TRUE(errors.at(0).contains(MyUtil::fordit2(QStringLiteral("The_site_has_no_file")) + QStringLiteral(" blogs.xml.")))
        << errors.at(0).toStdString();
    EXPECT_FALSE(errors.at(0).contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))));
}

} // namespace
