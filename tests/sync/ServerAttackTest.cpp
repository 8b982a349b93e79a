// The sync server tried as an attacker would, on loopback: each case is a
// way in that the server must close.
#include "support/RawHttp.h"
#include "SyncFixture.h"
#include "SyncTestDatabase.h"

#include "syncserver/SyncServer.h"
#include "syncserver/SyncServerStore.h"

#include "sync/MyRegWeb.h"
#include "sync/MySyncTables.h"
#include "util/MyUtilBase64.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using Fields = QList<QPair<QString, QString>>;
using Clock = std::chrono::steady_clock;

/// A server of its own for one attack, spoken to in the protocol's own requests.
class Target {
public:
    explicit Target(SyncServer::Settings settings = {})
    {
        // Set before the server is built, so that its first lines are caught too. The lock is
        // needed because the server may log from its own threads while a case reads the lines.
        settings.log = [this](const QString& line) {
            std::lock_guard lock(m_logMutex);
            m_log << line;
        };
        // The name is kept because one case later removes the database's files by it.
        m_database = SyncTestDatabase::fresh(m_dir.path());
        server = std::make_unique<SyncServer>(m_database, settings);
        // Throwing ends the test here; otherwise the cases would talk to a port that nobody serves
        // and fail for the wrong reason.
        if (!server->listen())
            throw std::runtime_error("the server cannot listen");
    }

    // Sends one request and returns the body of its answer. The HTTP status is dropped, so a case
    // that needs it calls RawHttp itself. from is the loopback address the request comes from,
    // which lets one case play several clients.
    QString ask(const QString& code, const QString& operation, Fields fields, const char* from = "127.0.0.1", bool post = false)
    {
        // Two prepends in this order put code first, then operation, then the caller's fields.
        fields.prepend({QStringLiteral("operation"), operation});
        fields.prepend({QStringLiteral("code"), code});
        const QByteArray request = post ? RawHttp::post(fields) : RawHttp::get(fields);
        return QString::fromUtf8(RawHttp::send(server->port(), request, from).body);
    }
    QString sync(const QString& operation, const Fields& fields, const char* from = "127.0.0.1", bool post = false)
    {
        return ask(QStringLiteral("prgsync"), operation, fields, from, post);
    }

    /// Creates the account; returns its login token (any text serves the server as one).
    QString account(const QString& email, const QString& password)
    {
        const QString pwbc = QStringLiteral("token of ") + email + password;
        const QString answer = login(email, password, pwbc);
        // An exception and not an ASSERT, because gtest's ASSERT macros need a function that
        // returns void, and callers use the returned token inside expressions.
        if (answer.contains(QLatin1String("error")))
            throw std::runtime_error(answer.toStdString());
        return pwbc;
    }
    // The same request logs in and makes accounts: for an address without one, account() relies on
    // it to create the account. Cases that just try a password leave pwbc empty.
    QString login(const QString& email, const QString& password, const QString& pwbc = QString(), const char* from = "127.0.0.1")
    {
        return ask(QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
                   {{QStringLiteral("email"), email},
                    {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(password)},
                    {QStringLiteral("pwbc"), pwbc}},
                   from);
    }

    // upId and random name a run together, and keys() puts both into the later requests of that
    // run. devId is the device number from the server's answer; handing it to another connect()
    // goes on as the same device.
    struct Run {
        QString upId, random, devId;
        Fields keys() const { return {{QStringLiteral("server_up_id"), upId}, {QStringLiteral("server_up_id_random"), random}}; }
    };
    // With devId 0 the server makes a new device. When the login is refused the elements are
    // missing from the answer and the run's three texts are empty, so a case that needs a run
    // should check one of them.
    Run connect(const QString& email, const QString& pwbc, const QString& devId = QStringLiteral("0"), const char* from = "127.0.0.1")
    {
        const QString answer = connectAnswer(email, pwbc, devId, from);
        return {element(answer, "server_up_id"), element(answer, "server_up_id_random"), element(answer, "dev_id")};
    }
    // Returns the answer as it came, for cases that expect a refusal or look at the table counts.
    // tables is a list joined with "|".
    QString connectAnswer(const QString& email, const QString& pwbc, const QString& devId = QStringLiteral("0"),
                          const char* from = "127.0.0.1", const QString& tables = QStringLiteral("NOTE_I"))
    {
        return sync(QStringLiteral("CONNECT"), {{QStringLiteral("email"), email},
                                               {QStringLiteral("pwbc"), pwbc},
                                               {QStringLiteral("all_short_table_names"), tables},
                                               {QStringLiteral("dev_id"), devId},
                                               {QStringLiteral("dev_up_id"), QStringLiteral("0")}},
                    from);
    }
    // maxId and count are texts, so that a case can send negative numbers, numbers beyond 64 bits
    // and text that is no number.
    QString reserve(const Run& run, const QString& table, const QString& maxId, const QString& count)
    {
        Fields f = run.keys();
        f << Fields{{QStringLiteral("table_max_id"), maxId}, {QStringLiteral("reserve_count"), count}, {QStringLiteral("short_table_name"), table}};
        return sync(QStringLiteral("PREPARE_UPLOAD_RESERVE"), f);
    }
    QString upload(const Run& run, const QString& form) { return upload(run, QStringList{form}); }
    /// One batch of forms, as the program sends it; deletion forms with DELETE_UPLOAD.
    QString upload(const Run& run, const QStringList& forms, bool deletions = false)
    {
        // Base64 is applied twice. The inner step keeps "|" out of the single forms, since its
        // alphabet lacks that sign, so the sign can join them; the outer step wraps the joined
        // batch.
        QStringList encoded;
        for (const QString& form : forms)
            encoded << MyUtilBase64::officialStringToBase64(form);
        QString batch = MyUtilBase64::officialStringToBase64(encoded.join(QLatin1Char('|')));
        // In a form-encoded body a bare plus sign is read as a space. The full stop is not in the
        // base64 alphabet, so it can stand for the plus without doubt.
        batch.replace(QLatin1Char('+'), QLatin1Char('.'));
        Fields f = run.keys();
        f << Fields{{QStringLiteral("xml_data"), batch}};
        return sync(deletions ? QStringLiteral("DELETE_UPLOAD") : QStringLiteral("UPLOAD"), f, "127.0.0.1", true);
    }
    /// A page of the run's download; a later page with next.
    QString download(const Run& run, bool next = false)
    {
        // The two extra fields mark a request for a later page. Their values are the same each
        // time, and still the second and third page of the row size case differ, so the place in
        // the download does not come from them.
        Fields f = run.keys();
        if (next)
            f << Fields{{QStringLiteral("last_short_table_name"), QStringLiteral("NOTE_I")},
                        {QStringLiteral("last_table_unique_code"), QStringLiteral("1")}};
        return sync(QStringLiteral("DOWNLOAD"), f);
    }

    // Finds the first element of that name which has no attributes and no child elements. A
    // missing element gives an empty text and no failure.
    static QString element(const QString& answer, const char* name)
    {
        const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name)));
        return re.match(answer).captured(1);
    }
    // The pattern takes a minus sign, so a negative id is read as such. An answer without the
    // attribute gives 0, because an empty text converts to 0; both fail a check for a positive id.
    static qint64 reservedFrom(const QString& answer)
    {
        return QRegularExpression(QStringLiteral("from=\"(-?\\d+)\"")).match(answer).captured(1).toLongLong();
    }
    int count(const QString& sql) { return server->store().value(sql).toInt(); }
    // Returns a copy made under the lock, so the caller can walk through it while the server goes
    // on logging.
    QStringList log()
    {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    QString database() const { return m_database; }

    std::unique_ptr<SyncServer> server;

private:
    QTemporaryDir m_dir;
    QString m_database;
    std::mutex m_logMutex;
    QStringList m_log;
};

// Wrong passwords, wrong tokens and locked clients share this text. Cases that test a lock
// therefore send the right password and expect this message all the same.
const QString kRefused = QStringLiteral("Incorrect password");
// The answer for a run that has expired, one ended by a change of password and one whose account
// is gone.
const QString kNoRun = QStringLiteral("Unknown synchronization run");

/// A note row of about size bytes in the row form.
QString noteForm(int id, int size = 0)
{
    // size counts the characters of the whole form, and the x signs fill what head and tail leave.
    // For id 1 these take 87 characters, so size 1200 adds 1113 signs. With size 0 the rest is
    // negative, and std::max turns it into no filling.
    const QString head = QStringLiteral("<c n=\"id\">%1</c>\n<c n=\"text\">'").arg(id);
    const QString tail = QStringLiteral("'</c>\n<short_table>NOTE_I</short_table>\n<unique>%1</unique>").arg(id);
    return head + QString(std::max<qsizetype>(0, size - head.size() - tail.size()), QLatin1Char('x')) + tail;
}

// A deletion names its row by table and key and carries no columns.
QString deletionForm(int id) { return QStringLiteral("<short_table>NOTE_I</short_table><unique>%1</unique>").arg(id); }

// Counts opening tags: a closing tag starts with "</" and does not match.
int rowsOf(const QString& page) { return int(page.count(QLatin1String("<xml_data"))); }

bool isError(const QString& answer) { return answer.contains(QLatin1String("<error")); }

// One entry of the table below. name states the harm that must not happen, not what the server
// does, and is shown when a check fails. settings is called before the server starts, because the
// limits are handed to its constructor; run then plays the clients.
struct Attack {
    const char* name;
    std::function<SyncServer::Settings()> settings;
    std::function<void(Target&)> run;
};

SyncServer::Settings defaults() { return {}; }

const QString anna = QStringLiteral("anna@example.org");
const QString ben = QStringLiteral("ben@example.org");

/// Holds every password check that reaches it until opened: a bcrypt as slow as the case needs.
class Gate {
public:
    // Counts the caller before it blocks, so waitEntered() can tell that a check has really
    // arrived and is held. m_open is never set back, so callers that come after open() pass at
    // once.
    void enter()
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // The limit of ten seconds makes a check that never arrives a failed test and not a hanging
    // one.
    bool waitEntered(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_entered >= count; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        // Changed under the lock: a thread that has just seen false and is about to sleep cannot
        // miss the notification.
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_open = false;
};

/// The first count of the connections that the server answers; fewer when it does not within 10 s.
std::vector<int> firstAnswered(const std::vector<int>& fds, size_t count)
{
    std::vector<int> answered;
    // The end is fixed once, and each poll waits 100 ms at most, so the limit is looked at again
    // even when nothing arrives.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (answered.size() < count && Clock::now() < end) {
        std::vector<pollfd> waiting;
        for (const int fd : fds)
            if (std::find(answered.begin(), answered.end(), fd) == answered.end())
                waiting.push_back({fd, POLLIN, 0});
        // Any event counts as an answer, a closed connection too. Several connections can become
        // ready in one poll, so the result can hold more than count entries.
        if (::poll(waiting.data(), waiting.size(), 100) > 0)
            for (const pollfd& p : waiting)
                if (p.revents)
                    answered.push_back(p.fd);
    }
    return answered;
}

// The entries run in this order, each against a server and a database of its own, so accounts,
// clock shifts and locks do not carry over from one to the next.
const Attack attacks[] = {
    {"a run outlives a password change", defaults,
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("old"));
         const Target::Run run = t.connect(anna, pwbc);
         ASSERT_FALSE(run.random.isEmpty());
         // A change of password sends the old password with its token and the new password with a
         // new token.
         const QString answer = t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
                                      {{QStringLiteral("email"), anna},
                                       {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(QStringLiteral("old"))},
                                       {QStringLiteral("pwbc"), pwbc},
                                       {QStringLiteral("newpw"), MyRegWeb::getEncryptedEmailPassword(QStringLiteral("new"))},
                                       {QStringLiteral("newpwbc"), MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("new"))}});
         ASSERT_FALSE(answer.contains(QLatin1String("error"))) << answer.toStdString();
         // The keys are those of a run that was open before the change, so the refusals come from
         // the change itself. The old token must not open a new run either.
         EXPECT_TRUE(t.sync(QStringLiteral("DOWNLOAD"), run.keys()).contains(kNoRun));
         EXPECT_TRUE(t.reserve(run, QStringLiteral("NOTE_I"), QStringLiteral("0"), QStringLiteral("1")).contains(kNoRun));
         EXPECT_TRUE(t.upload(run, QStringLiteral("<c n=\"id\">1</c>\n<short_table>NOTE_I</short_table>\n<unique>1</unique>")).contains(kNoRun));
         EXPECT_TRUE(t.connectAnswer(anna, pwbc).contains(kRefused));
     }},
    {"a run never expires, nor outlives its account", defaults,
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         const Target::Run fresh = t.connect(anna, pwbc);
         // The same keys work before the clock is moved, which shows that the refusal below comes
         // from the run's age.
         EXPECT_FALSE(t.sync(QStringLiteral("DOWNLOAD"), fresh.keys()).contains(QLatin1String("error")));
         // clockOffset moves the server's clock by seconds without any waiting. The value is one
         // second more than a day.
         t.server->clockOffset += 24 * 3600 + 1;
         EXPECT_TRUE(t.sync(QStringLiteral("DOWNLOAD"), fresh.keys()).contains(kNoRun));
         const Target::Run next = t.connect(anna, pwbc);
         // This run is new, so its age cannot be the reason when it is refused after the account
         // is deleted.
         ASSERT_TRUE(t.server->deleteAccount(anna));
         EXPECT_TRUE(t.sync(QStringLiteral("DOWNLOAD"), next.keys()).contains(kNoRun));
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM token")), 0);
     }},
    {"one account moves the ids of another, or past the id range", defaults,
     [](Target& t) {
         const Target::Run a = t.connect(anna, t.account(anna, QStringLiteral("pw")));
         const Target::Run b = t.connect(ben, t.account(ben, QStringLiteral("pw")));
         struct Case {
             const char* maxId;
             const char* count;
             bool granted;
         };
         // The whole reservation has to stay within 31 bits: 2147483000 plus 5 is below
         // 2147483647, while 2147483646 plus 5 is above it. 4294967296 is 2 to the power of 32 and
         // would become 0 if cut to 32 bits; 9223372036854775806 plus 5 would overflow 64 bits.
         const Case cases[] = {{"4294967296", "1", false},          {"9223372036854775806", "5", false},
                               {"-5", "1", false},                  {"1", "0", false},
                               {"1", "99999999999", false},         {"2147483000", "5", true},
                               {"2147483646", "5", false},          {"x", "1", false}};
         for (const Case& c : cases) {
             const QString answer = t.reserve(a, QStringLiteral("NOTE_I"), QLatin1String(c.maxId), QLatin1String(c.count));
             EXPECT_EQ(answer.contains(QLatin1String("<reserve")), c.granted) << c.maxId << " " << c.count << ": " << answer.toStdString();
             if (answer.contains(QLatin1String("<reserve"))) {
                 EXPECT_GT(Target::reservedFrom(answer), 0);
             }
         }
         // The other account's ids start where its own rows are.
         EXPECT_EQ(Target::reservedFrom(t.reserve(b, QStringLiteral("NOTE_I"), QStringLiteral("0"), QStringLiteral("3"))), 1);
         // The first call took the ids 1 to 3, so this one starts at 4 although it sends 0 as its
         // maximum again. The high ids granted to the other account have not moved this counter.
         EXPECT_EQ(Target::reservedFrom(t.reserve(b, QStringLiteral("NOTE_I"), QStringLiteral("0"), QStringLiteral("3"))), 4);
     }},
    {"guesses at a password are never slowed",
     [] {
         SyncServer::Settings s;
         // Two failures are free, so the three guesses below are enough to lock the client.
         s.freeAccountFailures = 2;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("right"));
         for (int i = 0; i < 3; ++i)
             EXPECT_TRUE(t.login(anna, QStringLiteral("guess %1").arg(i)).contains(kRefused));
         // Locked: the right password and the right token fare like a guess, with the usual message.
         EXPECT_TRUE(t.login(anna, QStringLiteral("right")).contains(kRefused));
         EXPECT_TRUE(t.connectAnswer(anna, pwbc).contains(kRefused));
         // Three seconds are enough to end the lock after these guesses. The two tries made while
         // it was locked have not stretched it beyond that.
         t.server->clockOffset += 3;
         EXPECT_FALSE(t.login(anna, QStringLiteral("right")).contains(QLatin1String("error")));
         EXPECT_FALSE(t.connectAnswer(anna, pwbc).contains(QLatin1String("error")));
         // The answers hide the lock behind the usual message, so the log is the place where it
         // shows.
         EXPECT_FALSE(t.log().filter(QStringLiteral("locked")).isEmpty());
     }},
    {"one address guesses at many accounts", defaults,
     [](Target& t) {
         const QString annaToken = t.account(anna, QStringLiteral("pw"));
         const QString benToken = t.account(ben, QStringLiteral("pw"));
         // Of these 21 forged tokens 11 go to one account and 10 to the other, while all come from
         // one address, whose failures have to be added up across accounts.
         for (int i = 0; i < 21; ++i)
             t.connectAnswer(i % 2 ? anna : ben, QStringLiteral("forged %1").arg(i), QStringLiteral("0"), "127.0.0.3");
         // This account is new and has no failures of its own, so the refusal of its right token
         // can only be due to the address. The same token works from another one.
         const QString carl = QStringLiteral("carl@example.org");
         const QString carlToken = t.account(carl, QStringLiteral("pw"));
         EXPECT_TRUE(t.connectAnswer(carl, carlToken, QStringLiteral("0"), "127.0.0.3").contains(kRefused));
         EXPECT_FALSE(t.connectAnswer(carl, carlToken, QStringLiteral("0"), "127.0.0.1").contains(QLatin1String("error")));
     }},
    {"behind a load balancer one client's guesses lock out everyone",
     [] {
         SyncServer::Settings s;
         // Every request of this case that goes through viaProxy comes from this address, so the
         // client has to be told apart by the forwarded header.
         s.trustedProxy = QStringLiteral("127.0.0.4");
         // Set far above the 21 guesses, so the limit per account stays out of play and the limit
         // per client address is what refuses.
         s.freeAccountFailures = 1000;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         // The header is put in by replacing the Connection line, so this relies on RawHttp::get
         // writing that line exactly so; otherwise the request would go out without a client
         // address.
         const auto viaProxy = [&](const QString& token, const char* client) {
             const QByteArray request = RawHttp::get({{QStringLiteral("code"), QStringLiteral("prgsync")},
                                                      {QStringLiteral("operation"), QStringLiteral("CONNECT")},
                                                      {QStringLiteral("email"), anna},
                                                      {QStringLiteral("pwbc"), token}})
                                            .replace("Connection: close\r\n", "Connection: close\r\nX-Forwarded-For: " + QByteArray(client) + "\r\n");
             return QString::fromUtf8(RawHttp::send(t.server->port(), request, "127.0.0.4").body);
         };
         for (int i = 0; i < 21; ++i)
             viaProxy(QStringLiteral("forged"), "203.0.113.7");
         EXPECT_TRUE(viaProxy(pwbc, "203.0.113.7").contains(kRefused));
         // The second client reaches the server through the same proxy with the same token. It
         // gets in because the 21 failures were counted for the first client's address.
         EXPECT_FALSE(viaProxy(pwbc, "203.0.113.8").contains(QLatin1String("error")));
     }},
    {"password work holds up the other clients",
     [] {
         SyncServer::Settings s;
         // High limits keep the locks out of this case, which is about the time that password
         // checks take.
         s.freeAccountFailures = s.freeAddressFailures = 1000;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         t.account(ben, QStringLiteral("pw"));
         const auto start = Clock::now();
         // Each thread writes its own element of a vector that already has its full size, and the
         // elements are read after the joins, so no lock is needed.
         std::vector<Clock::duration> guessed(8);
         std::vector<std::thread> guessers;
         for (int i = 0; i < 8; ++i)
             guessers.emplace_back([&t, &guessed, start, i] {
                 t.login(ben, QStringLiteral("guess %1").arg(i));
                 guessed[size_t(i)] = Clock::now() - start;
             });
         // Gives the guesses time to reach the password work before the sync request is sent.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         const QString answer = t.connectAnswer(anna, pwbc);
         const Clock::duration honest = Clock::now() - start;
         for (auto& g : guessers)
             g.join();
         EXPECT_FALSE(answer.contains(QLatin1String("error"))) << answer.toStdString();
         // Compared with the slowest of the eight guesses and not with a fixed time, so the check
         // does not depend on the machine's speed. All times count from the same start.
         EXPECT_LT(honest, *std::max_element(guessed.begin(), guessed.end())) << "the sync request waited for the guesses";
     }},
    {"guesses that hide their kind or fill the password queue hold up the syncs",
     [] {
         SyncServer::Settings s;
         // One worker of each kind makes a held password check take up the whole account side, and
         // a check that landed on the sync side would block it visibly.
         s.accountWorkers = s.syncWorkers = 1;
         s.maxWaiting = 3;
         s.freeAccountFailures = s.freeAddressFailures = 1000;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         const auto gate = std::make_shared<Gate>();
         // Opens the gate when the case ends early at an ASSERT, since the held server thread
         // would otherwise wait for ever. The deleter opens and frees nothing; the shared pointer
         // owns the gate.
         const std::unique_ptr<Gate, std::function<void(Gate*)>> opened(gate.get(), [](Gate* g) { g->open(); });
         // The hook is set after the account was made, so that request is not held. It returns no
         // fault, so once the gate is open the request goes on as usual; sync operations pass
         // without stopping.
         t.server->setFault([gate](const QString& operation) -> std::optional<SyncServer::Fault> {
             if (operation == QLatin1String("REG_USER"))
                 gate->enter();
             return std::nullopt;
         });
         const QByteArray guess = RawHttp::get({{QStringLiteral("code"), QStringLiteral("prgreg")},
                                                {QStringLiteral("operation"), QStringLiteral("REG_USER")},
                                                {QStringLiteral("email"), anna},
                                                {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(QStringLiteral("guess"))}});
         // Percent-encoded, the service's name no longer reads as an account request's.
         std::vector<int> fds{RawHttp::open(t.server->port(), QByteArray(guess).replace("code=prgreg", "code=prg%72eg"), "127.0.0.5")};
         // Waits until the first guess is held, because the next check would prove nothing if the
         // worker were still free.
         ASSERT_TRUE(gate->waitEntered(1));
         EXPECT_TRUE(t.connectAnswer(anna, pwbc).contains(QLatin1String("<server_up_id>"))) << "a password check took the sync worker";
         // The one password worker is held: three guesses wait, two more are turned away.
         for (int i = 0; i < 5; ++i)
             fds.push_back(RawHttp::open(t.server->port(), guess, "127.0.0.5"));
         // The first connection is the guess already held, so it is left out. Of the five sent
         // after it three may wait, so 5 - 3 = 2 are answered while the gate is shut.
         const std::vector<int> turnedAway = firstAnswered(std::vector<int>(fds.begin() + 1, fds.end()), 2);
         ASSERT_EQ(turnedAway.size(), 2u);
         for (const int fd : turnedAway) {
             EXPECT_TRUE(RawHttp::finish(fd).body.contains("busy"));
             // Answered connections are taken out of the list, so the loop at the end reads the
             // one held guess and the three that waited.
             fds.erase(std::find(fds.begin(), fds.end(), fd));
         }
         const QString honest = t.connectAnswer(anna, pwbc);
         EXPECT_TRUE(honest.contains(QLatin1String("<server_up_id>"))) << honest.toStdString();
         // Once the checks end, every guess that waited gets its answer.
         gate->open();
         for (const int fd : fds)
             EXPECT_TRUE(QString::fromUtf8(RawHttp::finish(fd).body).contains(kRefused));
     }},
    {"half-sent requests and idle connections are kept open",
     [] {
         SyncServer::Settings s;
         s.http.idleTimeoutSeconds = 1;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         std::vector<int> open;
         // Each request stops after the Host line without the empty line that ends the headers, so
         // the server has to go on waiting for the rest.
         for (int i = 0; i < 300; ++i)
             open.push_back(RawHttp::open(t.server->port(), "GET /index.php?code=prgsync HTTP/1.1\r\nHost: 127.0.0.1\r\n", "127.0.0.2"));
         const auto start = Clock::now();
         EXPECT_FALSE(t.connectAnswer(anna, pwbc).contains(QLatin1String("error")));
         // Far less than it would take to wait for the 300 connections one after another at one
         // second each.
         EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
         int closed = 0;
         // A connection that could not be opened has a negative descriptor and counts as closed,
         // since the case asks that none of the 300 stays open.
         for (const int fd : open)
             if (fd >= 0) {
                 closed += RawHttp::closedByServer(fd, 4000) ? 1 : 0;
                 ::close(fd);
             } else {
                 ++closed;
             }
         EXPECT_EQ(closed, 300);
     }},
    {"large bodies at once fill the memory", defaults,
     [](Target& t) {
         // Each request announces 32505856 bytes, which is 31 MiB, and sends the first one of
         // them. The room has to be reckoned by the announced length, as the bytes that arrive
         // come to 20 MiB in all.
         const QByteArray part(1024 * 1024, 'a');
         std::vector<int> uploads;
         for (int i = 0; i < 20; ++i)
             uploads.push_back(RawHttp::open(t.server->port(),
                                             "POST /index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                             "Content-Length: 32505856\r\n\r\n" + part));
         int refused = 0;
         for (const int fd : uploads) {
             // An accepted body is never completed here, so its connection gives no 503 and is not
             // counted. Three bodies of 31 MiB make 93 MiB, a fourth would pass 96, so at least 20
             // - 3 = 17 are refused.
             if (RawHttp::finish(fd, 300).status == 503)
                 ++refused;
         }
         // 96 MiB in flight at most: three such bodies.
         EXPECT_GE(refused, 17);
         // No body is sent at all: the announced length alone is over the limit for one request
         // and brings the 413.
         EXPECT_EQ(RawHttp::send(t.server->port(), "POST /index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40000000\r\n\r\n").status, 413);
     }},
    {"a password with a full stop breaks the server", defaults,
     [](Target& t) {
         t.account(anna, QStringLiteral("pw"));
         // The password is sent as plain text and not in the client's encoding. With an account it
         // counts as a wrong password, and without one there is no password to make the account
         // with.
         for (const QString& email : {anna, ben}) {
             const QString answer = t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
                                          {{QStringLiteral("email"), email}, {QStringLiteral("pw"), QStringLiteral("abc.")},
                                           {QStringLiteral("pwbc"), QStringLiteral("token")}});
             EXPECT_TRUE(answer.contains(email == anna ? kRefused : QStringLiteral("needs a password"))) << answer.toStdString();
         }
     }},
    {"any text is taken for a table", defaults,
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         const Target::Run run = t.connect(anna, pwbc);
         EXPECT_TRUE(t.reserve(run, QStringLiteral("JUNK"), QStringLiteral("0"), QStringLiteral("1")).contains(QLatin1String("error")));
         EXPECT_TRUE(t.upload(run, QStringLiteral("<c n=\"id\">1</c>\n<short_table>JUNK</short_table>\n<unique>1</unique>"))
                         .contains(QLatin1String("error")));
         // An unknown name in the table list is left out of the answer and does not fail the
         // connect, while the known table beside it is still counted.
         const QString counts = t.connectAnswer(anna, pwbc, QStringLiteral("0"), "127.0.0.1", QStringLiteral("JUNK|NOTE_I"));
         EXPECT_TRUE(counts.contains(QLatin1String("short_table=\"NOTE_I\"")));
         EXPECT_FALSE(counts.contains(QLatin1String("JUNK")));
         // The refused requests must leave nothing behind, neither an id counter for the unknown
         // table nor a row.
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM id_counter")), 0);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row")), 0);
     }},
    {"runs and devices pile up",
     [] {
         SyncServer::Settings s;
         // Connecting with device id 0 makes a new device each time, so the five connects below go
         // two past this limit.
         s.devicesPerAccount = 3;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         for (int i = 0; i < 5; ++i)
             t.connect(anna, pwbc);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM device")), 3);
         // Keeps the device's number, so that the next five connects belong to one device; its
         // runs replace each other and one remains.
         const QString device = t.connect(anna, pwbc).devId;
         for (int i = 0; i < 5; ++i)
             t.connect(anna, pwbc, device);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM run WHERE device_id = ") + device), 1);
         // On the moved clock 200 days have passed, long enough for prune() to drop both the run
         // and the devices.
         t.server->clockOffset += 200 * 24 * 3600;
         t.server->prune();
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM run")), 0);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM device")), 0);
     }},
    {"the log names the account's e-mail address",
     [] {
         SyncServer::Settings s;
         s.freeAccountFailures = 1;
         return s;
     },
     [](Target& t) {
         t.account(anna, QStringLiteral("pw"));
         for (int i = 0; i < 2; ++i)
             t.login(anna, QStringLiteral("guess"));
         EXPECT_FALSE(t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"), {{QStringLiteral("email"), anna}})
                          .contains(QLatin1String("error")));
         // Without this check an empty log would pass the loop below and prove nothing.
         ASSERT_GE(t.log().size(), 2);
         // The @ sign stands for any spelling of an address, so the check does not depend on how a
         // line would write it.
         for (const QString& line : t.log())
             EXPECT_FALSE(line.contains(QLatin1Char('@'))) << line.toStdString();
     }},
    {"one large row, or a page of them, fills the memory",
     [] {
         SyncServer::Settings s;
         // The row limit is above the page limit on purpose: a row of 3500 bytes may be kept
         // though it does not fit a page.
         s.maxRowBytes = 4000;
         s.pageBytes = 3000;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         const Target::Run a = t.connect(anna, pwbc);
         const QString tooLarge = t.upload(a, noteForm(1, 4100));
         EXPECT_TRUE(tooLarge.contains(QLatin1String("larger than the sync server keeps"))) << tooLarge.toStdString();
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row")), 0);
         // Rows 1 and 2 take 2400 bytes, and the 3500 of row 3 would pass the page limit of 3000,
         // so the first page ends there. Row 3 is over the limit by itself but must still be sent,
         // or the download could never get past it. Row 4 makes the last page.
         ASSERT_FALSE(
             isError(t.upload(a, {noteForm(1, 1200), noteForm(2, 1200), noteForm(3, 3500), noteForm(4, 1200)})));
         // Another device's pages: two rows, then the large one alone, then the last.
         const Target::Run b = t.connect(anna, pwbc);
         const QString first = t.download(b);
         EXPECT_EQ(rowsOf(first), 2);
         EXPECT_TRUE(first.contains(QLatin1String("<mustcontinue/>")));
         const QString second = t.download(b, true);
         EXPECT_EQ(rowsOf(second), 1);
         EXPECT_TRUE(second.contains(QLatin1String("<mustcontinue/>")));
         const QString third = t.download(b, true);
         EXPECT_EQ(rowsOf(third), 1);
         EXPECT_FALSE(third.contains(QLatin1String("<mustcontinue/>")));
     }},
    {"the sync token alone changes the password", defaults,
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("right"));
         // The token sent is the right one in this case, and current is what stands in for the old
         // password.
         const auto change = [&](const QString& current) {
             return t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
                          {{QStringLiteral("email"), anna},
                           {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(current)},
                           {QStringLiteral("pwbc"), pwbc},
                           {QStringLiteral("newpw"), MyRegWeb::getEncryptedEmailPassword(QStringLiteral("taken"))},
                           {QStringLiteral("newpwbc"), QStringLiteral("thief's token")}});
         };
         // An empty password beside a right token must not be enough for a change. The two checks
         // after it show that the old password has stayed and the new one was not taken.
         EXPECT_TRUE(change(QString()).contains(kRefused));
         EXPECT_TRUE(t.login(anna, QStringLiteral("taken")).contains(kRefused));
         EXPECT_FALSE(isError(t.login(anna, QStringLiteral("right"))));
         EXPECT_FALSE(isError(t.connectAnswer(anna, pwbc)));
         // The token still logs its device in while nothing changes.
         EXPECT_FALSE(isError(t.login(anna, QString(), pwbc)));
     }},
    {"guesses from elsewhere lock the owner's devices out",
     [] {
         SyncServer::Settings s;
         s.freeAccountFailures = 2;
         return s;
     },
     [](Target& t) {
         const QString pwbc = t.account(anna, QStringLiteral("right"));
         // Each round sends a wrong password and a wrong token, so eight failures against the
         // account come from one address, well over the two free ones.
         for (int i = 0; i < 4; ++i) {
             t.login(anna, QStringLiteral("guess %1").arg(i), QString(), "127.0.0.7");
             t.connectAnswer(anna, QStringLiteral("forged %1").arg(i), QStringLiteral("0"), "127.0.0.7");
         }
         EXPECT_FALSE(isError(t.connectAnswer(anna, pwbc, QStringLiteral("0"), "127.0.0.1")));
         EXPECT_FALSE(isError(t.login(anna, QStringLiteral("right"), QString(), "127.0.0.1")));
         // The guesser's own address stays locked, and hears the ordinary failure.
         const QString locked = t.login(anna, QStringLiteral("right"), QString(), "127.0.0.7");
         EXPECT_TRUE(locked.contains(kRefused)) << locked.toStdString();
         // A wrong password from an address without failures gives the text to compare with. It
         // has to be equal to the letter, so the locked client cannot learn that its last guess
         // was right.
         EXPECT_EQ(locked, t.login(anna, QStringLiteral("wrong"), QString(), "127.0.0.9"));
     }},
    {"one address makes accounts without end",
     [] {
         SyncServer::Settings s;
         s.newAccountsPerAddressPerHour = 3;
         return s;
     },
     [](Target& t) {
         const auto create = [&](int n, const char* from) {
             return t.login(QStringLiteral("user%1@example.org").arg(n), QStringLiteral("pw"), QStringLiteral("token"),
                            from);
         };
         for (int n = 0; n < 3; ++n)
             EXPECT_FALSE(isError(create(n, "127.0.0.8")));
         // The fourth account from this address within the hour is refused, while the next line
         // makes one from another address.
         EXPECT_TRUE(isError(create(3, "127.0.0.8")));
         EXPECT_FALSE(isError(create(4, "127.0.0.9")));
         // Three accounts from the first address and one from the second; the refused request has
         // made none.
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM account")), 4);
         // One second more than an hour, after which the first address may make accounts again.
         t.server->clockOffset += 3601;
         EXPECT_FALSE(isError(create(5, "127.0.0.8")));
     }},
    {"new accounts take every password worker from the logins",
     [] {
         SyncServer::Settings s;
         s.accountWorkers = 2;
         return s;
     },
     [](Target& t) {
         t.account(ben, QStringLiteral("pw"));
         const auto gate = std::make_shared<Gate>();
         const std::unique_ptr<Gate, std::function<void(Gate*)>> opened(gate.get(), [](Gate* g) { g->open(); });
         // Set after the login's account was made, which would otherwise hang here. The gate holds
         // the hashing for new accounts, so a login to an existing one does not stop at it.
         t.server->setNewAccountHashing([gate] { gate->enter(); });
         // Opens the connection and returns its descriptor without waiting for the answer, so
         // several requests can be under way at once. Each call uses its own address to keep the
         // limits per address out of the case.
         const auto reg = [&](const QString& email, const char* from) {
             return RawHttp::open(
                 t.server->port(),
                 RawHttp::get({{QStringLiteral("code"), QStringLiteral("prgreg")},
                               {QStringLiteral("operation"), QStringLiteral("REG_USER")},
                               {QStringLiteral("email"), email},
                               {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(QStringLiteral("pw"))},
                               {QStringLiteral("pwbc"), QStringLiteral("token")}}),
                 from);
         };
         const int first = reg(QStringLiteral("new1@example.org"), "127.0.0.11");
         // The first new account has to hold its worker before the other two requests are sent, or
         // their order would be left to chance.
         ASSERT_TRUE(gate->waitEntered(1));
         const int second = reg(QStringLiteral("new2@example.org"), "127.0.0.12");
         const int login = reg(ben, "127.0.0.13");
         // The second new account waits for the first; the login does not.
         EXPECT_EQ(firstAnswered({second, login}, 1), std::vector<int>{login})
             << "the login waited for the new accounts";
         EXPECT_FALSE(isError(QString::fromUtf8(RawHttp::finish(login).body)));
         gate->open();
         EXPECT_FALSE(isError(QString::fromUtf8(RawHttp::finish(second).body)));
         EXPECT_FALSE(isError(QString::fromUtf8(RawHttp::finish(first).body)));
     }},
    {"password reminders without end, and to any spelling of the address",
     [] {
         SyncServer::Settings s;
         s.remindersPerAddressPerHour = 3;
         s.reminderIntervalSeconds = 600;
         return s;
     },
     [](Target& t) {
         t.account(anna, QStringLiteral("pw"));
         const auto remind = [&](const QString& email, const char* from = "127.0.0.1") {
             return t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"),
                          {{QStringLiteral("email"), email}}, from);
         };
         // Spaces and capital letters differ from the stored spelling, and the account has to be
         // found all the same.
         const QString sent = remind(QStringLiteral(" ANNA@Example.ORG"));
         EXPECT_FALSE(isError(sent));
         EXPECT_EQ(remind(anna), sent);
         // An address without an account hears the same.
         EXPECT_EQ(remind(QStringLiteral("nobody@example.org")), sent);
         // The fourth request of this address within the hour, after the two for the account and
         // the one for an unknown address, is over the limit of three.
         EXPECT_TRUE(isError(remind(anna)));
         const auto outbox = t.server->store().rows(QStringLiteral("SELECT email FROM outbox"));
         // Two requests named the account but one message was queued, because the second came
         // within the 600 seconds. Its answer was still the same as the first.
         ASSERT_EQ(outbox.size(), 1);
         // The message goes to the address as the account holds it, not as the request spelt it.
         EXPECT_EQ(outbox.first().value(0).toString(), anna);
         // This passes the 600 seconds between two messages but not the hour of the limit per
         // address, so the next request comes from another address.
         t.server->clockOffset += 601;
         EXPECT_EQ(remind(anna, "127.0.0.2"), sent);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM outbox")), 2);
     }},
    {"account checks and logins tell which addresses have accounts",
     [] {
         SyncServer::Settings s;
         s.emailChecksPerAddressPerHour = 5;
         return s;
     },
     [](Target& t) {
         t.account(anna, QStringLiteral("pw"));
         const auto check = [&](int n, const char* from) {
             return t.ask(QStringLiteral("prgreg"), QStringLiteral("REG_CHECK_EMAIL"),
                          {{QStringLiteral("email"), QStringLiteral("who%1@example.org").arg(n)}}, from);
         };
         // Addresses without accounts are enough here: what is limited is the number of checks,
         // whatever they find. The sixth is refused, and another address starts with a count of
         // its own.
         for (int n = 0; n < 5; ++n)
             EXPECT_FALSE(isError(check(n, "127.0.0.3")));
         EXPECT_TRUE(isError(check(5, "127.0.0.3")));
         EXPECT_FALSE(isError(check(6, "127.0.0.4")));
         // A sync login for an address without an account hears what a wrong token does.
         EXPECT_EQ(t.connectAnswer(QStringLiteral("nobody@example.org"), QStringLiteral("token")),
                   t.connectAnswer(anna, QStringLiteral("forged")));
     }},
    {"one account's uploads hold the writer, or fill the disk",
     [] {
         SyncServer::Settings s;
         s.maxRowsPerUpload = 10;
         s.rowsPerTransaction = 3;
         s.accountRowQuota = 12;
         s.accountByteQuota = 6000;
         return s;
     },
     [](Target& t) {
         const Target::Run run = t.connect(anna, t.account(anna, QStringLiteral("pw")));
         // Makes one form for each id from the first to the last, both included, each of the given
         // size.
         const auto forms = [](int from, int to, int size) {
             QStringList out;
             for (int id = from; id <= to; ++id)
                 out << noteForm(id, size);
             return out;
         };
         // Eleven forms are one over the limit, and the upload is refused as a whole: not even the
         // first ten are kept.
         EXPECT_TRUE(t.upload(run, forms(1, 11, 100)).contains(QLatin1String("more than 10 rows")));
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row")), 0);
         // Taken just before the upload, because the account and the connect have used
         // transactions too. Seven rows in parts of three need 3 + 3 + 1, so three transactions.
         const qint64 before = t.server->store().transactions();
         ASSERT_FALSE(isError(t.upload(run, forms(1, 7, 500))));
         EXPECT_EQ(t.server->store().transactions() - before, 3) << "seven rows in parts of three";
         const QString full = QStringLiteral("The account is full");
         // Seven rows of 500 bytes take 3500, and 3000 more would make 6500, over the quota of
         // 6000, although the eighth row would fit the quota of twelve.
         EXPECT_TRUE(t.upload(run, forms(8, 8, 3000)).contains(full));
         // Five small rows bring the account to exactly twelve rows and 4000 bytes, so the next
         // upload fails by its row count and not by its bytes.
         ASSERT_FALSE(isError(t.upload(run, forms(8, 12, 100))));
         EXPECT_TRUE(t.upload(run, forms(13, 13, 100)).contains(full));
         // A full account still changes and deletes what it keeps.
         EXPECT_FALSE(isError(t.upload(run, forms(1, 1, 500))));
         // A deleted row stays as a mark in the table, so the count below is still twelve after
         // two deletions.
         EXPECT_FALSE(isError(t.upload(run, {deletionForm(2), deletionForm(3)}, true)));
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row")), 12);
         EXPECT_EQ(t.count(QStringLiteral("SELECT used_rows FROM account")), 12);
         // The account keeps its use as a running total. It must match the sum over the rows even
         // after a row was replaced and two were deleted.
         EXPECT_EQ(t.count(QStringLiteral("SELECT used_bytes FROM account")),
                   t.count(QStringLiteral("SELECT sum(form_bytes) FROM row")));
     }},
    {"the database file removed under the running server", defaults,
     [](Target& t) {
         // The case removes files, which just the SQLite database has here.
         if (SyncTestDatabase::onPostgres())
             return;
         const QString pwbc = t.account(anna, QStringLiteral("pw"));
         const Target::Run run = t.connect(anna, pwbc);
         // SQLite in WAL mode keeps two files beside the database, and all three go. On POSIX
         // systems an open file can still be written after its name is gone, so the server has to
         // notice the loss itself: a plain write could succeed and be lost.
         for (const char* suffix : {"", "-wal", "-shm"})
             QFile::remove(t.database() + QLatin1String(suffix));
         EXPECT_TRUE(isError(t.upload(run, noteForm(1, 100))));
         EXPECT_FALSE(t.log().filter(QStringLiteral("database is lost")).isEmpty());
         EXPECT_TRUE(isError(t.connectAnswer(anna, pwbc)));
         // An account that did not exist before is refused as well, so no request brings a new
         // database into being.
         EXPECT_TRUE(isError(t.login(ben, QStringLiteral("pw"), QStringLiteral("token"))));
         EXPECT_FALSE(QFile::exists(t.database())) << "an empty database took the old one's place";
     }},
    {"one e-mail address spelt two ways makes two accounts", defaults,
     [](Target& t) {
         // The two texts look alike: the first has é as one character, the second an e followed by
         // a combining accent. They are equal after Unicode normalization but not when compared as
         // they stand.
         const QString composed = QStringLiteral("andr\u00e9@example.org");
         const QString decomposed = QStringLiteral("andre\u0301@example.org");
         const QString pwbc = t.account(composed, QStringLiteral("pw"));
         // If the spellings counted as two addresses, this request would make a second account
         // with its password and token. The refusal shows that the first account was found.
         EXPECT_TRUE(t.login(decomposed, QStringLiteral("another"), QStringLiteral("token")).contains(kRefused));
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM account")), 1);
         EXPECT_FALSE(isError(t.connectAnswer(decomposed, pwbc)));
     }},
    {"control characters of a request reach the answer raw", defaults,
     [](Target& t) {
         // The address holds a NUL, two other control characters and a line feed. It is built with
         // QChar(0) because a NUL inside a plain literal is easily cut off.
         const QString email = QStringLiteral("a") + QChar(0) + QStringLiteral("b\x01\x1f\nc@example.org");
         const QByteArray answer =
             RawHttp::send(t.server->port(),
                           RawHttp::get({{QStringLiteral("code"), QStringLiteral("prgreg")},
                                         {QStringLiteral("operation"), QStringLiteral("REG_CHECK_EMAIL")},
                                         {QStringLiteral("email"), email}}))
                 .body;
         // Checked first, so that the search for control characters runs over an answer that
         // really has the email element.
         ASSERT_TRUE(answer.contains("<email"));
         EXPECT_FALSE(std::any_of(answer.cbegin(), answer.cend(), [](char c) {
             // The cast is needed where char is signed: bytes of UTF-8 from 0x80 up would be
             // negative there and would count as control characters.
             return static_cast<unsigned char>(c) < 0x20;
         })) << answer.toStdString();
         EXPECT_TRUE(
             t.login(email, QStringLiteral("pw"), QStringLiteral("token")).contains(QLatin1String("not valid")));
     }},
    {"passwords alike in their first 72 bytes, or up to a NUL, are one", defaults,
     [](Target& t) {
         // bcrypt reads no more than 72 bytes of its input. The two passwords differ after that
         // point, so they can be told apart only because SHA-256 is taken over the whole password
         // first.
         const QString longer(72, QLatin1Char('a'));
         t.account(anna, longer + QStringLiteral("one"));
         EXPECT_TRUE(t.login(anna, longer + QStringLiteral("two")).contains(kRefused));
         EXPECT_FALSE(isError(t.login(anna, longer + QStringLiteral("one"))));
         // A bcrypt that takes C strings would see just abc. A new account with such a password is
         // refused with a message that names the NUL, and a login with it counts as wrong even
         // where abc is the password.
         const QString nul = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
         EXPECT_TRUE(t.login(ben, nul, QStringLiteral("token")).contains(QLatin1String("NUL")));
         t.account(ben, QStringLiteral("abc"));
         EXPECT_TRUE(t.login(ben, nul).contains(kRefused));
         // A hash kept from before goes on working, and is renewed at the login.
         const QString carl = QStringLiteral("carl@example.org");
         t.account(carl, QStringLiteral("new"));
         // Writes a bare bcrypt hash of another password past the server, so the logins below
         // succeed or fail by this hash alone and not by the one made with the account.
         t.server->store().exec(QStringLiteral("UPDATE account SET pw_hash = ? WHERE email_key = ?"),
                                {MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("old")), carl});
         EXPECT_FALSE(isError(t.login(carl, QStringLiteral("old"))));
         EXPECT_TRUE(t.server->store()
                         .value(QStringLiteral("SELECT pw_hash FROM account WHERE email_key = ?"), {carl})
                         .toString()
                         .startsWith(QLatin1String("sha256$")));
         // The second login runs against the renewed hash, which shows that the renewal took the
         // password just given and did not lock its holder out.
         EXPECT_FALSE(isError(t.login(carl, QStringLiteral("old"))));
         EXPECT_TRUE(t.login(carl, QStringLiteral("new")).contains(kRefused));
     }},
};

} // namespace

TEST(ServerAttacks, EveryWayInIsClosed)
{
    // missing() returns the reason why no test database can be used, or an empty text when there
    // is one.
    if (!SyncTestDatabase::missing().isEmpty())
        GTEST_SKIP() << SyncTestDatabase::missing().toStdString();
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        Target target(attack.settings());
        // The case is a function of its own, so an ASSERT that fails inside it ends this case and
        // the loop goes on to the next.
        attack.run(target);

    }
}

TEST_F(SyncTest, TheServerKeepsTheClientsTables)
{
    MySyncTables tables;
    QStringList names;
    for (const auto& table : tables.syncTableV)
        names << table->shortTableName;
    // Lists are compared with their order, so the server has to name the same tables in the same
    // sequence as the client.
    EXPECT_EQ(names, SyncServer::syncTableNames());
}

TEST(ServerForms, TheTableAndKeyOfAnUploadedRow)
{
    if (!SyncTestDatabase::missing().isEmpty())
        GTEST_SKIP() << SyncTestDatabase::missing().toStdString();
    Target t;
    const Target::Run run = t.connect(anna, t.account(anna, QStringLiteral("pw")));
    struct Case {
        const char* name;
        QByteArray form;
        /// Null: refused.
        const char* unique;
        /// Part of the form as it is kept.
        const char* kept;
    };
    // In the CDATA case the first section holds 'a]] and the second >b', which gives the key
    // 'a]]>b' when joined. In the broken UTF-8 case the byte ff is kept as the replacement
    // character, which is ef bf bd in UTF-8.
    const Case cases[] = {
        {"plain", "<c n=\"id\">7</c>\n<short_table>NOTE_I</short_table>\n<unique>7</unique>", "7", "<unique>7</unique>"},
        {"table in small letters", "<short_table>note_i</short_table><unique>8</unique>", "8", "note_i"},
        {"key split over CDATA sections", "<short_table>NOTE_I</short_table><unique><![CDATA['a]]]]><![CDATA[>b']]></unique>", "'a]]>b'",
         "CDATA"},
        {"first of two keys", "<short_table>NOTE_I</short_table><unique>9</unique><unique>10</unique>", "9", "<unique>10</unique>"},
        {"text beyond ASCII", "<c n=\"name\">'Gr\xc3\xbc\xc3\x9f" "e'</c><short_table>NOTE_I</short_table><unique>11</unique>", "11",
         "Gr\xc3\xbc\xc3\x9f" "e"},
        {"broken UTF-8", "<c n=\"name\">'Gr\xff'</c><short_table>NOTE_I</short_table><unique>12</unique>", "12", "Gr\xef\xbf\xbd'"},
        {"key never closed", "<short_table>NOTE_I</short_table><unique>13", nullptr, nullptr},
        {"no table", "<unique>14</unique>", nullptr, nullptr},
        {"empty table", "<short_table></short_table><unique>15</unique>", nullptr, nullptr},
        {"table never closed", "<unique>16</unique><short_table>NOTE_I", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each form in base64, the batch once more: as the client sends it.
        QByteArray batch = c.form.toBase64().toBase64();
        batch.replace('+', '.');
        Fields f = run.keys();
        f << Fields{{QStringLiteral("xml_data"), QString::fromLatin1(batch)}};
        // Rows of the earlier cases stay in the table, so a refused form is checked by an
        // unchanged count and not by an empty table.
        const int before = t.count(QStringLiteral("SELECT count(*) FROM row"));
        const QString answer = t.sync(QStringLiteral("UPLOAD"), f, "127.0.0.1", true);
        if (!c.unique) {
            EXPECT_TRUE(answer.contains(QLatin1String("error"))) << answer.toStdString();
            EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row")), before);
            continue;
        }
        ASSERT_FALSE(answer.contains(QLatin1String("error"))) << answer.toStdString();
        // The highest seq belongs to the row changed last, which is the one just uploaded.
        const auto row = t.server->store().rows(QStringLiteral("SELECT short_table, unique_code, form FROM row ORDER BY seq DESC LIMIT 1"));
        ASSERT_EQ(row.size(), 1);
        // The table column has the server's own spelling even for the form that wrote note_i,
        // while the kept form still holds the small letters.
        EXPECT_EQ(row.first().value(0).toString(), QStringLiteral("NOTE_I"));
        EXPECT_EQ(row.first().value(1).toString(), QString::fromUtf8(c.unique));
        EXPECT_TRUE(row.first().value(2).toString().contains(QString::fromUtf8(c.kept))) << row.first().value(2).toString().toStdString();
    }
    // The batch's own base64: the client's "." for "+", padding left out or not.
    const QByteArray form = "<c n=\"name\">'>>>?'</c><short_table>NOTE_I</short_table><unique>20</unique>";
    // Takes the padding off; the unpadded case uses it on the inner and on the outer base64, so
    // both steps have to do without it.
    const auto unpadded = [](QByteArray b) { return b.replace('=', QByteArray()); };
    struct Batch {
        const char* name;
        QByteArray data;
        bool read;
    };
    // An empty batch is read as no forms and is no error. In the last case QUJD is a full group of
    // three bytes, and the single R after it carries 6 bits, too few for a byte.
    const Batch batches[] = {
        {"padded", form.toBase64().toBase64().replace('+', '.'), true},
        {"unpadded", unpadded(unpadded(form.toBase64()).toBase64()).replace('+', '.'), true},
        {"a plus sign", form.toBase64().toBase64(), true},
        {"empty", "", true},
        {"not base64", "***", false},
        {"text after the padding", form.toBase64().toBase64() + "A", false},
        {"a lone sixth of a byte", "QUJD" "R", false},
    };
    for (const Batch& b : batches) {
        SCOPED_TRACE(b.name);
        Fields f = run.keys();
        f << Fields{{QStringLiteral("xml_data"), QString::fromLatin1(b.data)}};
        const QString answer = t.sync(QStringLiteral("UPLOAD"), f, "127.0.0.1", true);
        EXPECT_EQ(!answer.contains(QLatin1String("error")), b.read) << answer.toStdString();
    }
    // Three of the batches hold this form with the same key, so they replace one another and leave
    // one row. Its text shows that the signs came through the encoding unchanged.
    EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM row WHERE unique_code = '20' AND form LIKE '%>>>?%'")), 1);
}

TEST(ServerStore, TransactionsOfManyThreadsAtOnce)
{
    if (!SyncTestDatabase::missing().isEmpty())
        GTEST_SKIP() << SyncTestDatabase::missing().toStdString();
    QTemporaryDir dir;
    const QString database = SyncTestDatabase::fresh(dir.path());
    const auto store = SyncServerStore::open(database);
    // Another store on the same database sees only what was committed.
    const auto reader = SyncServerStore::open(database);
    constexpr int kThreads = 12, kEach = 25;
    enum Outcome { Kept, Refused, BadStatement };
    // The first condition wins where both hold: 3 and 10 are refused, 5 and 16 run a bad
    // statement, and 38, which meets both conditions, is refused.
    const auto outcomeOf = [](int n) { return n % 7 == 3 ? Refused : n % 11 == 5 ? BadStatement : Kept; };
    // The threads just count what goes wrong; the checks are made once, after all of them have
    // been joined.
    std::atomic<int> unseen{0}, wrongError{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Gives each transaction a number of its own from 0 to 299. It is written as the
                // e-mail, so every row tells which transaction it came from.
                const int n = t * kEach + i;
                const Outcome outcome = outcomeOf(n);
                try {
                    // Both rows are written before anything fails, so a rollback that is missing
                    // or partial would leave rows behind.
                    store->transaction([&](SyncServerStore::Connection& db) {
                        db.exec(QStringLiteral("INSERT INTO outbox (email, created, text) VALUES (?, 'now', 'first')"), {QString::number(n)});
                        db.exec(QStringLiteral("INSERT INTO outbox (email, created, text) VALUES (?, 'now', 'second')"), {QString::number(n)});
                        if (outcome == Refused)
                            throw std::runtime_error("refused");
                        if (outcome == BadStatement)
                            db.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
                    });
                    // Reaching this line means that transaction() returned, which just the
                    // transactions meant to be kept may do.
                    if (outcome != Kept)
                        ++wrongError;
                    // Returned means committed.
                    else if (reader->value(QStringLiteral("SELECT count(*) FROM outbox WHERE email = ?"), {QString::number(n)}).toInt() != 2)
                        ++unseen;
                } catch (const SyncStoreError&) {
                    if (outcome != BadStatement)
                        ++wrongError;
                } catch (const std::runtime_error&) {
                    // The exception thrown by the callback has to come out of transaction() as it
                    // is and not as a store error.
                    if (outcome != Refused)
                        ++wrongError;
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(wrongError, 0);
    // A failed transaction leaves nothing, and takes nobody else's writes with it.
    QStringList expected, stored;
    // Each kept transaction wrote two rows, so its number is expected twice.
    for (int n = 0; n < kThreads * kEach; ++n)
        if (outcomeOf(n) == Kept)
            expected << QString::number(n) << QString::number(n);
    for (const auto& row : reader->rows(QStringLiteral("SELECT email FROM outbox")))
        stored << row.value(0).toString();
    // The threads commit in an order that changes from run to run, so both lists are sorted, as
    // texts, before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

namespace {

/// Statements run on a database as they stand, past the server's own schema work.
void runRaw(const QString& database, const QStringList& statements)
{
    if (SyncTestDatabase::onPostgres()) {
        PGconn* c = PQconnectdb(database.toUtf8().constData());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        // The statement is taken by value because the replacements below change it.
        for (QString sql : statements) {
            // The longer phrase has to be replaced first: after INTEGER had become BIGINT
            // everywhere, the primary key would no longer be found and its column would get no
            // numbers of its own.
            sql.replace(QLatin1String("INTEGER PRIMARY KEY"),
                        QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"))
                .replace(QLatin1String("INTEGER"), QLatin1String("BIGINT"));
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
                << PQerrorMessage(c);
            PQclear(r);
        }
        PQfinish(c);
        return;
    }
    sqlite3* db = nullptr;
    // The file is opened through SQLite itself and closed again at the end, so the tables stand
    // before any server sees the database.
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    for (const QString& sql : statements)
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST(ServerStore, AnOlderDatabaseKeepsItsAccountsAndRows)
{
    if (!SyncTestDatabase::missing().isEmpty())
        GTEST_SKIP() << SyncTestDatabase::missing().toStdString();
    QTemporaryDir dir;
    const QString database = SyncTestDatabase::fresh(dir.path());
    // The layout of the version before, with an account made then: its key
    // in the decomposed spelling it was typed in, its hash without the SHA-256 step.
    const QString decomposed = QStringLiteral("andre\u0301@example.org");
    const QString form =
        QStringLiteral("<c n=\"name\">'Gr\u00fc\u00dfe'</c><short_table>NOTE_I</short_table><unique>1</unique>");
    // The statements leave out tables and columns that are read after the upgrade, such as
    // form_bytes, used_rows and used_bytes. One row is live and one is marked as deleted but still
    // has a text. Quotes inside the form are doubled, as an SQL literal needs.
    runRaw(
        database,
        {QStringLiteral("CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
         QStringLiteral(
             "CREATE TABLE account (id INTEGER PRIMARY KEY, email TEXT NOT NULL, email_key TEXT UNIQUE, fullname TEXT,"
             " pw_hash TEXT, email_random TEXT, generation INTEGER NOT NULL DEFAULT 1, seq INTEGER NOT NULL DEFAULT "
             "0)"),
         QStringLiteral("CREATE TABLE token (account_id INTEGER NOT NULL, token_hash TEXT NOT NULL, UNIQUE(account_id, "
                        "token_hash))"),
         QStringLiteral(
             "CREATE TABLE row (account_id INTEGER NOT NULL, short_table TEXT NOT NULL, unique_code TEXT NOT NULL,"
             " deleted INTEGER NOT NULL DEFAULT 0, form TEXT NOT NULL, seq INTEGER NOT NULL, run_up_id INTEGER NOT "
             "NULL,"
             " PRIMARY KEY(account_id, short_table, unique_code))"),
         QStringLiteral("CREATE INDEX row_changes ON row(account_id, seq, run_up_id)"),
         QStringLiteral("INSERT INTO meta VALUES ('schema', '2')"),
         QStringLiteral("INSERT INTO account (id, email, email_key, fullname, pw_hash, email_random, seq)"
                        " VALUES (1, '%1', '%1', 'Reader', '%2', 'r', 2)")
             .arg(decomposed, MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("pw"))),
         QStringLiteral("INSERT INTO row VALUES (1, 'NOTE_I', '1', 0, '%1', 1, 1)")
             .arg(QString(form).replace(QLatin1Char('\''), QLatin1String("''"))),
         QStringLiteral("INSERT INTO row VALUES (1, 'NOTE_I', '2', 1, 'gone', 2, 1)")});
    // Constructing the server is what upgrades the database from layout 2 to 4. It never listens
    // here; the login below goes straight to answer().
    SyncServer server(database);
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT value FROM meta WHERE name = 'schema'")).toString(),
              QStringLiteral("4"));
    // Counted in UTF-8 bytes and not in characters: ü and ß take two bytes each, so the number is
    // two higher than the length of the text.
    const int formBytes = int(form.toUtf8().size());
    // A deleted row keeps only its key.
    const QByteArray deleted = SyncServerStore::deletedForm(QStringLiteral("NOTE_I"), QStringLiteral("2"));
    // The upgrade has replaced the old text of the deleted row by the form that names just its
    // table and key.
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT form FROM row WHERE unique_code = '2'")).toByteArray(),
              deleted);
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT form_bytes FROM row WHERE unique_code = '1'")).toInt(),
              formBytes);
    // The deleted row counts too, and the bytes below include its short form, so the totals start
    // out equal to what the rows hold.
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT used_rows FROM account")).toInt(), 2);
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT used_bytes FROM account")).toInt(),
              formBytes + deleted.size());
    // The composed spelling finds the account, and its old password still opens it.
    const QString login =
        QString::fromUtf8(server.answer({{"code", "prgreg"},
                                         {"operation", "REG_USER"},
                                         {"email", QStringLiteral("andr\u00e9@example.org").toUtf8()},
                                         {"pw", MyRegWeb::getEncryptedEmailPassword(QStringLiteral("pw")).toUtf8()},
                                         {"pwbc", "token"}}));
    // With another key for this spelling the request would have made a second account without an
    // error, so the count that follows is needed as well.
    EXPECT_FALSE(isError(login)) << login.toStdString();
    EXPECT_EQ(server.store().value(QStringLiteral("SELECT count(*) FROM account")).toInt(), 1);
}
