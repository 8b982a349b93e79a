/*
 * Runs the HTTP helpers against a loopback server whose answers are set by path, so that both the
 * result and the request as sent can be checked. A test in the Http fixture sets or queues
 * answers, drives the coroutine to its end with awaitTask and then reads the recorded requests.
 * Failures arrive as exceptions, which failureOf turns into text and failedAs into a kind.
 * Time-out, limits and translation sources outlive a single test, so the tests that change them
 * put them back. The MyUtilHttpCoding tests at the end need no server.
 */
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Answer = LoopbackHttpServer::Answer;

QString q(const char* s) { return QString::fromUtf8(s); }

// Leaves status, headers and timing at the defaults of Answer; drop, endless and deflated start
// from this and change what they need.
Answer ok(const QByteArray& body)
{
    Answer a;
    a.body = body;
    return a;
}

// The connection closes in the middle of the body.
Answer drop()
{
    // Seven bytes are sent where 1000 are declared, so the client sees the connection end too
    // early.
    Answer a = ok("partial");
    a.declaredLength = 1000;
    return a;
}

// The failure text of a request that must fail; empty when it did not fail.
QString failureOf(QCoro::Task<QByteArray> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const MyException& e) {
        return e.message().isEmpty() ? q("(empty)") : e.message();
    }
    return QString();
}

class Http : public ::testing::Test {
protected:
    LoopbackHttpServer server;
};

} // namespace

TEST_F(Http, GetReturnsTheBodyAndSendsTheUrlAsBuilt)
{
    server.setAnswer(q("/catalog.xml"), ok("<modules/>"));
    // Just the value is encoded; the separators of the query are written as they are. The server
    // must therefore record "&", "=" and "+" of the value as escapes, and the space as %20, not as
    // a plus.
    const QString url = server.url(q("/catalog.xml?lang=hu&q=")) + MyUtil::getURLEncoded(q("a b&c=d+é"));
    EXPECT_EQ(awaitTask(MyUtil::getHttpUrlFile(url)), QByteArray("<modules/>"));
    ASSERT_EQ(server.requests().size(), 1);
    const auto& r = server.requests()[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, q("/catalog.xml"));
    EXPECT_EQ(r.query, q("lang=hu&q=a%20b%26c%3Dd%2B%C3%A9"));
}

TEST_F(Http, PostSendsTheQueryAsFormFields)
{
    server.setAnswer(q("/sync.php"), ok("done"));
    // The data value goes in escaped and must come out escaped once, not twice, while the bare
    // "x=y" becomes "x%3Dy". The name "c" without an equals sign is sent as a field with an empty
    // value.
    const QString url = server.url(q("/sync.php?a=1&b=x=y&c&data=")) + MyUtil::getURLEncoded(q("QUJD+/=")) +
                        q("&a=2&name=") + MyUtil::getURLEncoded(q("Kovács Éva"));
    EXPECT_EQ(awaitTask(MyUtilHttp::getHttpUrlFile(url, true, 2)), QByteArray("done"));
    ASSERT_EQ(server.requests().size(), 1);
    const auto& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, q("/sync.php"));
    // A POST moves the query into the body, so none may be left in the address.
    EXPECT_TRUE(r.query.isNull());
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    // A later "a" replaces the first in its place; "=" inside a value is kept.
    EXPECT_EQ(r.body, "a=2&b=x%3Dy&c=&data=QUJD%2B%2F%3D&name=Kov%C3%A1cs%20%C3%89va");

    // No query: a POST without fields.
    EXPECT_EQ(awaitTask(MyUtilHttp::getHttpUrlFile(server.url(q("/sync.php")), true, 0)), QByteArray("done"));
    EXPECT_EQ(server.requests().last().body, "");
}

TEST_F(Http, BadRequestsFailBeforeAnythingIsSent)
{
    struct Case {
        const char* url; // relative ones are on the loopback server
        bool asPost;
    };
    // For a POST, an empty field is refused: between two ampersands, after a last one, or after a
    // bare question mark. The GET cases cover an empty address, schemes other than web ones and an
    // address without a host.
    const Case cases[] = {
        {"/p?a=1&&b=2", true}, {"/p?a=1&", true},  {"/p?", true}, {"", false},
        {"ftp://127.0.0.1/x", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"http://", false},
    };
    for (const auto& c : cases) {
        // For the empty address the first character is the terminating zero, so it is passed on as
        // it is and not joined to the server's address.
        const QString url = c.url[0] == '/' ? server.url(q(c.url)) : q(c.url);
        EXPECT_FALSE(failureOf(MyUtilHttp::getHttpUrlFile(url, c.asPost, 2)).isEmpty()) << c.url;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Http, ErrorStatusIsAFailureWithoutTheQuery)
{
    struct Case {
        int status;
        const char* expected;
    };
    // The 302 is given no redirectTo, so there is nowhere to go and the status itself becomes the
    // failure.
    const Case cases[] = {{404, "HTTP 404 Not Found"}, {500, "HTTP 500 Internal Server Error"},
                          {403, "HTTP 403 Forbidden"}, {302, "HTTP 302"}};
    for (const auto& c : cases) {
        Answer a;
        a.status = c.status;
        a.body = "<html>error page</html>";
        server.setAnswer(q("/page"), a);
        const QString failure = failureOf(MyUtil::getHttpUrlFile(server.url(q("/page?user=me&password=secret"))));
        EXPECT_TRUE(failure.contains(q(c.expected))) << failure.toStdString();
        // The message may show the address up to the path. The query can carry passwords, and the
        // page body is of no use in a message, so both have to stay out.
        EXPECT_TRUE(failure.contains(server.url(q("/page")))) << failure.toStdString();
        EXPECT_FALSE(failure.contains(q("secret"))) << failure.toStdString();
        EXPECT_FALSE(failure.contains(q("error page"))) << failure.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 4); // status failures are not retried
}

TEST_F(Http, ConnectionFailuresAreTriedTwiceMore)
{
    // Queued answers are used up before the one from setAnswer applies: requests one and two are
    // cut off, and the third gets the full body.
    server.queueAnswer(q("/flaky"), drop());
    server.queueAnswer(q("/flaky"), drop());
    server.setAnswer(q("/flaky"), ok("third"));
    EXPECT_EQ(awaitTask(MyUtil::getHttpUrlFile(server.url(q("/flaky")))), QByteArray("third"));
    EXPECT_EQ(server.requestCount(q("/flaky")), 3);

    server.setAnswer(q("/down"), drop());
    const QString failure = failureOf(MyUtil::getHttpUrlFile(server.url(q("/down?token=abc123")), true));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.contains(q("abc123"))) << failure.toStdString();
    EXPECT_EQ(server.requestCount(q("/down")), 3); // never a fourth attempt

    // The third argument is the number of further tries. With 0 there is one request, which takes
    // the count for this path from 3 to 4.
    EXPECT_FALSE(failureOf(MyUtilHttp::getHttpUrlFile(server.url(q("/down")), false, 0)).isEmpty());
    EXPECT_EQ(server.requestCount(q("/down")), 4);
}

TEST_F(Http, RefusedConnectionFailsWithoutTheQuery)
{
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the listener again leaves an address
    // where nothing accepts connections, so the request is refused at once.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const QString failure =
        failureOf(MyUtil::getHttpUrlFile(q("http://127.0.0.1:%1/x.php?pass=hunter2").arg(port)));
    EXPECT_TRUE(failure.contains(q("Connection failed"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(q("hunter2"))) << failure.toStdString();
}

// A host in other letters than Latin is named as the user typed it, not in its encoded request form.
TEST_F(Http, AnUnknownHostIsNamedInTheLettersTyped)
{
    // The top-level name "invalid" is reserved and does not resolve, so the request fails at name
    // lookup whatever network the test runs in. "xn--" is the prefix of the encoded host form,
    // which must not reach the message.
    const QString failure = failureOf(MyUtil::getHttpUrlFile(q("http://пример.invalid/download/lv_modules.xml")));
    EXPECT_TRUE(failure.contains(q("http://пример.invalid/download/lv_modules.xml"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(q("xn--"))) << failure.toStdString();
}

// A refused connection is told in the user's language, not in the network library's English.
TEST_F(Http, ARefusedConnectionIsToldInTheUsersLanguage)
{
    // Static, so that the lambda below can use it without a capture and the reference it returns
    // stays valid. The keys are the English texts with underscores for spaces.
    static const QHash<QString, QString> german{{q("Connection_failed"), q("Verbindung fehlgeschlagen")},
                                                {q("Connection_refused"), q("Verbindung abgelehnt")}};
    // The first function names the language, the second gives the table of texts for it.
    MyUtil::setTranslationSources([] { return q("de"); },
                                  [](const QString&) -> const QHash<QString, QString>& { return german; });
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const QString failure = failureOf(MyUtil::getHttpUrlFile(q("http://127.0.0.1:%1/x.php").arg(port)));
    // Put back before the result is checked, since other tests here expect the English texts.
    MyUtil::setTranslationSources(nullptr, nullptr);
    EXPECT_EQ(failure, q("Verbindung fehlgeschlagen: Verbindung abgelehnt (http://127.0.0.1:%1/x.php)").arg(port));
}

TEST_F(Http, StalledTransferTimesOut)
{
    // The setting is shared by later requests, so it is saved and put back as soon as this one has
    // ended. The server waits 3000 ms and the client allows 200, so the time-out comes long before
    // the answer.
    const int saved = MyUtilHttp::getTransferTimeout();
    MyUtilHttp::setTransferTimeout(200);
    Answer slow = ok("late");
    slow.delayMs = 3000;
    server.setAnswer(q("/slow"), slow);
    const QString failure = failureOf(MyUtil::getHttpUrlFile(server.url(q("/slow?k=v"))));
    MyUtilHttp::setTransferTimeout(saved);
    EXPECT_TRUE(failure.contains(q("did not answer in time"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(q("k=v")));
    // A time-out is not tried again, although the same call repeats a request after a broken
    // connection.
    EXPECT_EQ(server.requestCount(q("/slow")), 1);
}

TEST_F(Http, RedirectsAreFollowedOnlyToWebAddresses)
{
    Answer move;
    move.redirectTo = q("/new");
    server.setAnswer(q("/old"), move);
    server.setAnswer(q("/new"), ok("moved here"));
    EXPECT_EQ(awaitTask(MyUtil::getHttpUrlFile(server.url(q("/old?x=1")))), QByteArray("moved here"));
    EXPECT_EQ(server.requestCount(q("/old")), 1);
    EXPECT_EQ(server.requestCount(q("/new")), 1);

    Answer toFile;
    // A file target would make the client read the local disk on the server's word, so the
    // redirect has to end in a failure.
    toFile.redirectTo = q("file:///etc/passwd");
    server.setAnswer(q("/evil"), toFile);
    QString failure = failureOf(MyUtil::getHttpUrlFile(server.url(q("/evil"))));
    EXPECT_FALSE(failure.isEmpty());

    Answer loop;
    // The path leads back to itself, so nothing but the client's own limit on redirects ends the
    // request.
    loop.redirectTo = q("/loop");
    server.setAnswer(q("/loop"), loop);
    failure = failureOf(MyUtilHttp::getHttpUrlFile(server.url(q("/loop")), false, 0));
    EXPECT_FALSE(failure.isEmpty());
    // Ten redirects at most; the HTTP client may resend a request on a connection the server just closed.
    EXPECT_LE(server.requestCount(q("/loop")), 40);
}

TEST_F(Http, TruncatedBodyIsAFailure)
{
    Answer cut = ok("12345");
    // Five bytes arrive of 100 declared. Handing them out as a result would pass off half a
    // package as a complete one; with no further tries the first cut answer decides.
    cut.declaredLength = 100;
    server.setAnswer(q("/module.zip"), cut);
    EXPECT_FALSE(failureOf(MyUtilHttp::getHttpUrlFile(server.url(q("/module.zip")), false, 0)).isEmpty());
}

TEST_F(Http, TextAnswersAreUtf8)
{
    server.setAnswer(q("/t"), ok("Sz\xc3\xa9p"));
    EXPECT_EQ(awaitTask(MyUtil::getHttpUrlData(server.url(q("/t")))), q("Szép"));
    server.setAnswer(q("/empty"), ok(""));
    const QString empty = awaitTask(MyUtil::getHttpUrlData(server.url(q("/empty"))));
    EXPECT_TRUE(empty.isEmpty());
    // An empty answer is a valid text and must differ from null. QString treats the two as equal
    // in comparisons, hence the separate check.
    EXPECT_FALSE(empty.isNull());
    server.setAnswer(q("/bad"), ok("ab\xff\xfe"));
    EXPECT_THROW(awaitTask(MyUtilHttp::getHttpUrlData(server.url(q("/bad")), q("UTF-8"))), MyException);
}

namespace {

enum class Failed { No, TooLarge, Late, Status, Other };

// Sorts a failure by its exception type, so that tests can check the cause without comparing
// messages. The first matching handler wins in C++, so the general std::exception has to stay
// last, or it would take the special kinds as well.
Failed failedAs(QCoro::Task<QByteArray> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const MyHttpTooLargeError&) {
        return Failed::TooLarge;
    } catch (const MyHttpTimeoutError&) {
        return Failed::Late;
    } catch (const MyHttpStatusError&) {
        return Failed::Status;
    } catch (const std::exception&) {
        return Failed::Other;
    }
    return Failed::No;
}

// The body sent again and again; with a length, that is announced and the
// body ends there.
Answer endless(qint64 declared = -1, int bytesPerSecond = 0, int status = 200)
{
    // A block of 4096 bytes is repeated. With the default of -1 no length is announced, so the
    // client has to count what arrives.
    Answer a = ok(QByteArray(4096, 'x'));
    a.status = status;
    a.endless = true;
    a.declaredLength = declared;
    a.bytesPerSecond = bytesPerSecond;
    return a;
}

// A body the client unpacks to many times its size.
Answer deflated(const QByteArray& plain)
{
    // The "deflate" coding of HTTP is a zlib stream, so the four length bytes that Qt adds in
    // front have to go or the client could not unpack the body.
    Answer a = ok(qCompress(plain, 9).mid(4)); // qCompress puts the length before the zlib stream
    a.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    return a;
}

// Takes back the limits when it goes out of scope, also when a test stops early or throws.
// EachKindOfAnswerHasItsOwnCap relies on finding no limits left by another test.
struct LimitsRestored {
    ~LimitsRestored()
    {
        // A kind missing from this list would keep its test limit in later tests, so a new kind
        // has to be added here.
        for (MyHttpAnswer kind : {MyHttpAnswer::Short, MyHttpAnswer::News, MyHttpAnswer::Catalogue,
                                  MyHttpAnswer::SyncPage, MyHttpAnswer::Package, MyHttpAnswer::Image})
            MyUtilHttp::setLimit(kind, std::nullopt);
    }
};

} // namespace

// A hostile server's answer fails as what it is, soon, and is never held past
// the cap: a length over it is refused before the body is read, a body that
// grows past it is cut off, and one that trickles is bounded by a whole time.
TEST_F(Http, HostileAnswersAreHeldToTheCapAndTimeOfTheirKind)
{
    const LimitsRestored restored;
    constexpr qint64 cap = 64 * 1024;
    // The limit holds bytes first, then milliseconds for the entire transfer. Both kinds used in
    // the cases get the same one.
    MyUtilHttp::setLimit(MyHttpAnswer::News, MyHttpLimit{cap, 1500});
    MyUtilHttp::setLimit(MyHttpAnswer::SyncPage, MyHttpLimit{cap, 1500});
    // Four bytes of a gigabyte announced: only a look at the length tells it from a cut answer.
    Answer announced = ok("tiny");
    announced.declaredLength = qint64(1) << 30;
    struct Case {
        const char* name;
        MyHttpAnswer kind;
        bool asPost;
        Answer answer;
        Failed failed;
    };
    // The cap itself still passes: 65536 bytes succeed and 65537 fail. Packed bodies are measured
    // after unpacking: 262144 equal bytes shrink to far less than the cap on the wire and still
    // have to fail. For an error page the status is reported, not the size.
    const Case cases[] = {
        {"announced over the cap", MyHttpAnswer::News, false, announced, Failed::TooLarge},
        {"one byte over the cap", MyHttpAnswer::News, false, ok(QByteArray(cap + 1, 'x')), Failed::TooLarge},
        {"exactly the cap", MyHttpAnswer::News, false, ok(QByteArray(cap, 'x')), Failed::No},
        {"without end", MyHttpAnswer::News, false, endless(), Failed::TooLarge},
        {"a sync page without end", MyHttpAnswer::SyncPage, true, endless(), Failed::TooLarge},
        {"unpacked past the cap", MyHttpAnswer::News, false, deflated(QByteArray(4 * cap, 'x')), Failed::TooLarge},
        {"unpacked under the cap", MyHttpAnswer::News, false, deflated(QByteArray(cap / 2, 'x')), Failed::No},
        // Under the cap, but 15 s long, and never still for the client's own time-out.
        {"trickling past the time", MyHttpAnswer::News, false, endless(60000, 4000), Failed::Late},
        {"an error page without end", MyHttpAnswer::News, false, endless(-1, 0, 500), Failed::Status},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own: what one answer leaves behind never slows the next.
        LoopbackHttpServer hostile;
        hostile.setAnswer(q("/feed.xml"), c.answer);
        QElapsedTimer clock;
        clock.start();
        // Two further tries are allowed here on purpose; without them the count of one request
        // below would prove nothing.
        EXPECT_EQ(failedAs(MyUtilHttp::getHttpUrlFile(hostile.url(q("/feed.xml?k=v")), c.asPost, 2, c.kind)), c.failed);
        // Leaves ample room above the limit of 1500 ms, yet is well under the 15 s the trickling
        // body would take if it were read to its end.
        EXPECT_LT(clock.elapsed(), 6000);
        // Neither the size nor the time is a fault of the connection: never tried again.
        EXPECT_EQ(hostile.requestCount(q("/feed.xml")), 1);
    }
    // The failure names the cap and the address, not the query.
    server.setAnswer(q("/feed.xml"), endless());
    const QString failure =
        failureOf(MyUtilHttp::getHttpUrlFile(server.url(q("/feed.xml?k=v")), false, 2, MyHttpAnswer::News));
    // 65536 bytes are told as 64 KB.
    EXPECT_EQ(failure, q("The server's answer is larger than 64 KB (%1)").arg(server.url(q("/feed.xml"))));
}

TEST_F(Http, EachKindOfAnswerHasItsOwnCap)
{
    // 3 << 20 is 3145728 bytes: too much for News and Short, but accepted for Catalogue and Image.
    // No test limits are set here, so these are the caps the kinds come with.
    const QByteArray three = QByteArray(3 << 20, 'x');
    server.setAnswer(q("/big.xml"), ok(three));
    EXPECT_EQ(failedAs(MyUtilHttp::getHttpUrlFile(server.url(q("/big.xml")), false, 0, MyHttpAnswer::News)),
              Failed::TooLarge);
    EXPECT_EQ(failedAs(MyUtilHttp::getHttpUrlFile(server.url(q("/big.xml")), false, 0, MyHttpAnswer::Short)),
              Failed::TooLarge);
    EXPECT_EQ(awaitTask(MyUtilHttp::getHttpUrlFile(server.url(q("/big.xml")), false, 0, MyHttpAnswer::Catalogue)),
              three);
    EXPECT_EQ(awaitTask(MyUtilHttp::getHttpUrlFile(server.url(q("/big.xml")), false, 0, MyHttpAnswer::Image)), three);
}

TEST(MyUtilHttpCoding, EncodesValuesAsUriComponents)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Letters, digits and the marks of the fourth case stay as they are, the same set as in
    // JavaScript's encodeURIComponent. Everything else is escaped by UTF-8 byte, so one character
    // can give two, three or four escapes.
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"é", "%C3%A9"},
        {"QUJD+/=", "QUJD%2B%2F%3D"},
        {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
        {"a?b#c;d:e@f$g,h", "a%3Fb%23c%3Bd%3Ae%40f%24g%2Ch"},
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "%E2%82%AC%F0%9F%98%80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtilHttp::getURLEncoded(q(c.in)), q(c.out)) << c.in;
        EXPECT_EQ(MyUtilHttp::getURLDecoded(q(c.out)), q(c.in)) << c.out;
    }
    // Null stays null in both directions, while the empty text in the cases stays empty.
    EXPECT_TRUE(MyUtilHttp::getURLEncoded(QString()).isNull());
    EXPECT_TRUE(MyUtilHttp::getURLDecoded(QString()).isNull());
}

TEST(MyUtilHttpCoding, DecodesPercentEscapes)
{
    // A plus stays a plus: these are URI components, not form data, where it would mean a space.
    EXPECT_EQ(MyUtilHttp::getURLDecoded(q("a+b%20c")), q("a+b c"));
    EXPECT_EQ(MyUtilHttp::getURLDecoded(q("%c3%a9")), q("é"));
    // The first four are cut short or hold digits that are not hexadecimal. The last two are
    // well-formed escapes but not UTF-8: FF cannot occur in it, and C3 needs a second byte.
    for (const char* bad : {"%", "%4", "a%zz", "%G0", "%FF", "%C3"})
        EXPECT_THROW(MyUtilHttp::getURLDecoded(q(bad)), MyException) << bad;
}
