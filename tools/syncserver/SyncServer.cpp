#include "SyncServer.h"

#include "SyncServerStore.h"

#include "sync/MyRegWeb.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <limits>
#include <future>
#include <stdexcept>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

/// Ids of the synchronised tables are the client's int ids.
constexpr qint64 kMaxId = std::numeric_limits<qint32>::max();
/// More new rows than one device writes between two syncs by far.
constexpr qint64 kMaxReserve = 1000000;

using Connection = SyncServerStore::Connection;

/// A refusal the client shows as it stands.
struct Refused : std::runtime_error {
    explicit Refused(const QString& text) : std::runtime_error(text.toStdString()) {}
};

QString attr(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

QByteArray wrap(const QString& body) { return (QStringLiteral("<answer>") + body + QStringLiteral("</answer>")).toUtf8(); }

QByteArray error(const QString& text) { return wrap(QStringLiteral("<error error=\"") + attr(text) + QStringLiteral("\"/>")); }

qint64 toLong(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

/// A whole number in [low, high], or nothing.
std::optional<qint64> number(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

QString tokenHash(const QString& pwbc)
{
    return QString::fromLatin1(QCryptographicHash::hash(pwbc.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString emailKey(const QString& email) { return email.trimmed().toLower(); }

/// Enough for the operator to follow one account through the log, without its address.
QString accountTag(const QString& email)
{
    return QString::fromLatin1(QCryptographicHash::hash(emailKey(email).toUtf8(), QCryptographicHash::Sha256).toHex().left(10));
}

QString randomText()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

/// A field as text; empty when absent.
QString field(const SyncServer::Fields& f, const char* name) { return QString::fromUtf8(f.value(QByteArray(name))); }

/// Adds the fields of a form (a query or a posted body); a later field of a name wins.
void addForm(const QByteArray& text, SyncServer::Fields& fields)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('&', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView part(text.constData() + start, end - start);
        start = end + 1;
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        QByteArray name = (eq < 0 ? part : part.first(eq)).toByteArray();
        QByteArray value = eq < 0 ? QByteArray() : part.sliced(eq + 1).toByteArray();
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(QByteArray::fromPercentEncoding(name), QByteArray::fromPercentEncoding(value));
    }
}

/// The text of the first element of that name in a row form, CDATA sections
/// joined; nothing when absent.
std::optional<QByteArray> formElement(QByteArrayView form, QByteArrayView open, QByteArrayView close)
{
    const qsizetype start = form.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = form.indexOf(close, start + open.size());
    if (end < 0)
        return std::nullopt;
    const QByteArrayView inner = form.sliced(start + open.size(), end - start - open.size());
    constexpr QByteArrayView cdataOpen("<![CDATA[");
    constexpr QByteArrayView cdataClose("]]>");
    if (!inner.contains(cdataOpen))
        return inner.toByteArray();
    // Only the sections' contents count; anything between them is dropped.
    QByteArray joined;
    for (qsizetype at = 0;;) {
        const qsizetype a = inner.indexOf(cdataOpen, at);
        if (a < 0)
            break;
        const qsizetype b = inner.indexOf(cdataClose, a + cdataOpen.size());
        if (b < 0)
            break;
        joined += inner.sliced(a + cdataOpen.size(), b - a - cdataOpen.size());
        at = b + cdataClose.size();
    }
    return joined;
}

/// The client's base64 ("." for "+", padding optional) to bytes; decoded
/// straight from the request's own bytes, without copies to mend the alphabet.
QByteArray decodeBase64(QByteArrayView text)
{
    static const auto values = [] {
        std::array<qint8, 256> v;
        v.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            v[static_cast<unsigned char>(alphabet[i])] = qint8(i);
        v['.'] = 62;
        return v;
    }();
    qsizetype n = text.size();
    for (int pad = 0; pad < 2 && n > 0 && text[n - 1] == '='; ++pad)
        --n;
    if (n % 4 == 1)
        throw Refused(QStringLiteral("The uploaded data could not be read"));
    QByteArray out(n / 4 * 3 + (n % 4 ? n % 4 - 1 : 0), Qt::Uninitialized);
    char* o = out.data();
    quint32 bits = 0;
    int held = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qint8 v = values[static_cast<unsigned char>(text[i])];
        if (v < 0)
            throw Refused(QStringLiteral("The uploaded data could not be read"));
        bits = (bits << 6) | quint32(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *o++ = char((bits >> held) & 0xff);
        }
    }
    return out;
}

/// Bytes as the database keeps text: broken UTF-8 mended as reading it as text would.
QByteArray validUtf8(QByteArray bytes)
{
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? bytes : QString::fromUtf8(bytes).toUtf8();
}

/// The password the account dialog sent in its reversible encoding; null when it cannot be read.
QString decodedPassword(const QString& encoded)
{
    try {
        return MyRegWeb::getDecryptedEmailPassword(encoded);
    } catch (const std::exception&) {
        return QString();
    }
}

/// Locks the account's row for the transaction, so the account's changes are
/// numbered in the order they commit; returns its sequence and password generation.
std::pair<qint64, qint64> lockAccount(Connection& db, bool postgres, qint64 accountId)
{
    const auto found = db.rows(QStringLiteral("SELECT seq, generation FROM account WHERE id = ?") +
                                   (postgres ? QStringLiteral(" FOR UPDATE") : QString()),
                               {accountId});
    if (found.isEmpty())
        throw Refused(QStringLiteral("Unknown synchronization run"));
    return {found.first().value(0).toLongLong(), found.first().value(1).toLongLong()};
}

/// The account's next numbers in sequence: returns the last of count new ones.
qint64 takeSeq(Connection& db, qint64 accountId, qint64 count)
{
    return db.value(QStringLiteral("UPDATE account SET seq = seq + ? WHERE id = ? RETURNING seq"), {count, accountId}).toLongLong();
}

/// Lowers the calling thread's priority for good (raising it again takes privileges).
void lowerPriority()
{
#ifdef __linux__
    static thread_local bool lowered = false;
    if (!lowered) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        lowered = true;
    }
#endif
}

} // namespace

struct SyncServer::Run {
    qint64 upId = 0;
    qint64 accountId = 0;
    qint64 position = 0;
    qint64 cursor = 0;
};

const QStringList& SyncServer::syncTableNames()
{
    static const QStringList names{
        QStringLiteral("NOTE_I"),  QStringLiteral("NOTE_F"),  QStringLiteral("NOTE_IC"), QStringLiteral("NOTE_IP"),
        QStringLiteral("NOTE_P"),  QStringLiteral("CMT_C"),   QStringLiteral("CMT_I"),   QStringLiteral("CMT_F"),
        QStringLiteral("CMT_IC"),  QStringLiteral("CMT_IP"),  QStringLiteral("CMT_P"),   QStringLiteral("BM_I"),
        QStringLiteral("BM_IV"),   QStringLiteral("BM_IP"),   QStringLiteral("BM_P"),    QStringLiteral("HL_I"),
        QStringLiteral("HL_IH"),   QStringLiteral("HL_M")};
    return names;
}

SyncServer::SyncServer(const QString& database) : SyncServer(database, Settings()) {}

SyncServer::SyncServer(const QString& database, const Settings& settings)
    : m_settings(settings), m_store(SyncServerStore::open(database))
{
    const int cores = std::max(1, QThread::idealThreadCount());
    m_accountPool = std::make_unique<QThreadPool>();
    m_accountPool->setMaxThreadCount(settings.accountWorkers > 0 ? settings.accountWorkers : std::max(2, cores / 2));
    m_hashPool = std::make_unique<QThreadPool>();
    m_hashPool->setMaxThreadCount(m_accountPool->maxThreadCount());
    m_syncPool = std::make_unique<QThreadPool>();
    m_syncPool->setMaxThreadCount(settings.syncWorkers > 0 ? settings.syncWorkers : std::max(4, cores * 2));
    m_pruner = std::thread([this] {
        std::unique_lock lock(m_pruneMutex);
        while (!m_stopping) {
            lock.unlock();
            try {
                prune();
            } catch (const std::exception& e) {
                QTextStream(stderr) << "clean-up failed: " << e.what() << Qt::endl;
            }
            lock.lock();
            m_pruneWake.wait_for(lock, std::chrono::seconds(std::max(1, m_settings.pruneIntervalSeconds)),
                                 [this] { return m_stopping; });
        }
    });
}

SyncServer::~SyncServer() noexcept
{
    // The network stops first; requests still in the pools find their connection gone.
    m_http.reset();
    m_accountPool->clear();
    m_syncPool->clear();
    // In the order work moves on: a sync worker may hand a request to the
    // account pool, and that hands password work to the hash pool.
    m_syncPool->waitForDone();
    m_accountPool->waitForDone();
    m_hashPool->waitForDone();
    {
        std::lock_guard lock(m_pruneMutex);
        m_stopping = true;
    }
    m_pruneWake.notify_all();
    m_pruner.join();
}

bool SyncServer::listen(quint16 port)
{
    HttpService::Limits limits = m_settings.http;
    limits.port = port;
    limits.workers = 0;
    try {
        m_http = std::make_unique<HttpService>(limits, [this](const std::shared_ptr<HttpService::Exchange>& exchange) {
            const HttpService::Request& request = exchange->request();
            // A first guess from the raw text; serve() checks it once the fields are decoded.
            const bool account = request.query.contains(QLatin1String("code=prgreg")) || request.body.contains("code=prgreg");
            dispatch(exchange, account);
        });
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return false;
    }
    return true;
}

quint16 SyncServer::port() const { return m_http ? m_http->port() : 0; }

QString SyncServer::baseUrl() const { return QStringLiteral("http://%1:%2/").arg(m_settings.http.host).arg(port()); }

int SyncServer::operationCount(const QString& operation) const
{
    std::lock_guard lock(m_mutex);
    return m_operationCounts.value(operation);
}

void SyncServer::setFault(std::function<std::optional<Fault>(const QString&)> fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = std::move(fault);
}

void SyncServer::log(const QString& line) const
{
    if (m_settings.log)
        m_settings.log(line);
    else
        QTextStream(stdout) << line << Qt::endl;
}

qint64 SyncServer::now() const { return QDateTime::currentSecsSinceEpoch() + clockOffset.load(); }

QString SyncServer::clientOf(const HttpService::Request& request) const
{
    if (m_settings.trustedProxy.isEmpty() || request.clientAddress != m_settings.trustedProxy)
        return request.clientAddress;
    const QByteArray forwarded = request.header("X-Forwarded-For");
    if (forwarded.isEmpty())
        return request.clientAddress;
    // The proxy appends the address it saw last; anything before it is the client's own word.
    return QString::fromLatin1(forwarded.split(',').last().trimmed());
}

void SyncServer::dispatch(const std::shared_ptr<HttpService::Exchange>& exchange, bool account)
{
    // Each pool has a queue of its own: guesses that pile up for the password
    // workers never make the server busy for the syncs.
    std::atomic<int>& waiting = account ? m_accountWaiting : m_syncWaiting;
    if (++waiting > m_settings.maxWaiting) {
        --waiting;
        HttpService::Response busy;
        busy.body = error(QStringLiteral("The sync server is busy. Please try it again in a minute."));
        busy.addHeader("Content-Type", "text/xml; charset=utf-8");
        exchange->reply(busy);
        return;
    }
    (account ? m_accountPool : m_syncPool)->start([this, exchange, account, &waiting] {
        --waiting;
        serve(exchange, account);
    });
}

void SyncServer::serve(const std::shared_ptr<HttpService::Exchange>& exchange, bool onAccountPool)
{
    const HttpService::Request& request = exchange->request();
    HttpService::Response response;
    response.addHeader("Content-Type", "text/xml; charset=utf-8");
    if (request.method != "GET" && request.method != "POST") {
        response.status = 405;
        response.body = "GET or POST";
        exchange->reply(response);
        return;
    }
    Fields fields;
    addForm(request.query.toLatin1(), fields);
    addForm(request.body, fields);
    // An account request spelt so that the first guess missed it (percent-encoded,
    // say) would hold a sync worker through its password check.
    if (!onAccountPool && field(fields, "code") == QLatin1String("prgreg")) {
        dispatch(exchange, true);
        return;
    }
    std::function<std::optional<Fault>(const QString&)> fault;
    {
        std::lock_guard lock(m_mutex);
        fault = m_fault;
    }
    if (fault)
        if (const auto broken = fault(field(fields, "operation"))) {
            if (broken->silent)
                return;
            response.closeWithoutAnswer = broken->drop;
            response.body = broken->body;
            exchange->reply(response);
            return;
        }
    response.body = answer(fields, clientOf(request));
    exchange->reply(response);
}

QByteArray SyncServer::answer(const Fields& f, const QString& clientAddress)
{
    const QString operation = field(f, "operation");
    const QString code = field(f, "code");
    {
        std::lock_guard lock(m_mutex);
        m_operationCounts[operation] += 1;
    }
    try {
        if (code == QLatin1String("prgsync")) {
            if (operation == QLatin1String("CONNECT"))
                return connectRun(f, clientAddress);
            if (operation == QLatin1String("PREPARE_UPLOAD_RESERVE"))
                return reserve(f);
            if (operation == QLatin1String("DELETE_UPLOAD"))
                return upload(f, true);
            if (operation == QLatin1String("UPLOAD"))
                return upload(f, false);
            if (operation == QLatin1String("DOWNLOAD"))
                return download(f);
        } else if (code == QLatin1String("prgreg")) {
            if (operation == QLatin1String("REG_CHECK_EMAIL"))
                return checkEmail(f);
            if (operation == QLatin1String("REG_USER"))
                return registerUser(f, clientAddress);
            if (operation == QLatin1String("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"))
                return forgottenPassword(f);
        }
        return error(QStringLiteral("Unknown operation: ") + operation.left(40));
    } catch (const Refused& e) {
        return error(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "error in " << operation.left(40) << ": " << e.what() << Qt::endl;
        return error(QStringLiteral("Internal error of the sync server"));
    }
}

// ---- The brake on guessing ----
//
// Failed logins are counted per account and per client address in the
// database, so every server process on it sees them. Past the free ones each
// failure locks the key for twice as long as the one before; while locked,
// every login is refused at once with the ordinary failure, the right
// password too. Knocks on a locked account count for the address only, so
// nobody can stretch another's lock.

bool SyncServer::locked(qint64 accountId, const QString& client)
{
    const qint64 t = now();
    const auto until = [&](const QString& key) {
        return m_store->value(QStringLiteral("SELECT locked_until FROM login_failure WHERE key = ?"), {key}).toLongLong();
    };
    if (until(QStringLiteral("address:") + client) > t)
        return true;
    if (until(QStringLiteral("account:%1").arg(accountId)) <= t)
        return false;
    // Knocking on a locked account still counts against the address.
    failed(0, client);
    return true;
}

void SyncServer::failed(qint64 accountId, const QString& client)
{
    const qint64 t = now();
    const auto count = [&](const QString& key, int free, const QString& what) {
        m_store->transaction([&](Connection& db) {
            const auto found = db.rows(QStringLiteral("SELECT failures, last_failure FROM login_failure WHERE key = ?"), {key});
            qint64 failures = 1;
            if (!found.isEmpty() && t - found.first().value(1).toLongLong() < m_settings.failureMemorySeconds)
                failures = found.first().value(0).toLongLong() + 1;
            qint64 until = 0;
            if (failures > free) {
                const qint64 doublings = std::min<qint64>(failures - free - 1, 30);
                until = t + std::min(m_settings.longestLockSeconds, m_settings.firstLockSeconds << doublings);
                log(QStringLiteral("%1 locked for %2 s after %3 failed logins").arg(what).arg(until - t).arg(failures));
            }
            db.exec(QStringLiteral("INSERT INTO login_failure (key, failures, locked_until, last_failure) VALUES (?, ?, ?, ?)"
                                   " ON CONFLICT (key) DO UPDATE SET failures = excluded.failures,"
                                   " locked_until = excluded.locked_until, last_failure = excluded.last_failure"),
                    {key, failures, until, t});
        });
    };
    if (accountId > 0) {
        const QString email = m_store->value(QStringLiteral("SELECT email FROM account WHERE id = ?"), {accountId}).toString();
        count(QStringLiteral("account:%1").arg(accountId), m_settings.freeAccountFailures, QStringLiteral("Account ") + accountTag(email));
    }
    count(QStringLiteral("address:") + client, m_settings.freeAddressFailures, QStringLiteral("Address ") + client);
}

void SyncServer::succeeded(qint64 accountId)
{
    // The address keeps its count: a login to an account of one's own must not
    // clear the guesses at other accounts.
    const QString key = QStringLiteral("account:%1").arg(accountId);
    // Most logins have nothing to clear, and a read keeps them off the writers' queue.
    if (m_store->value(QStringLiteral("SELECT 1 FROM login_failure WHERE key = ?"), {key}).isValid())
        m_store->exec(QStringLiteral("DELETE FROM login_failure WHERE key = ?"), {key});
}

// ---- Sync ----

QByteArray SyncServer::connectRun(const Fields& f, const QString& client)
{
    const QString email = field(f, "email").trimmed();
    const auto account = m_store->rows(QStringLiteral("SELECT id, email_random, generation FROM account WHERE email_key = ?"),
                                       {emailKey(email)});
    if (account.isEmpty())
        throw Refused(QStringLiteral("There is no account for this e-mail address"));
    const qint64 accountId = account.first().value(0).toLongLong();
    const qint64 generation = account.first().value(2).toLongLong();
    if (locked(accountId, client))
        throw Refused(QStringLiteral("Incorrect password"));
    if (!m_store->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                        {accountId, tokenHash(field(f, "pwbc"))})
             .isValid()) {
        failed(accountId, client);
        throw Refused(QStringLiteral("Incorrect password"));
    }
    succeeded(accountId);
    const qint64 t = now();
    const bool postgres = m_store->isPostgres();
    const QStringList asked = field(f, "all_short_table_names").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString body;
    m_store->transaction([&](Connection& db) {
        const auto [maxSeq, currentGeneration] = lockAccount(db, postgres, accountId);
        // The password changed since the token was checked.
        if (currentGeneration != generation)
            throw Refused(QStringLiteral("Incorrect password"));
        qint64 deviceId = toLong(field(f, "dev_id"));
        const qint64 devUpId = toLong(field(f, "dev_up_id"));
        const QString host = field(f, "computer").left(200);
        const bool known = deviceId > 0 && db.value(QStringLiteral("SELECT 1 FROM device WHERE id = ? AND account_id = ?"),
                                                    {deviceId, accountId})
                                               .isValid();
        if (known) {
            db.exec(QStringLiteral("UPDATE device SET last_seen = ?, host = ? WHERE id = ?"), {t, host, deviceId});
            // A device syncs once at a time: its earlier runs are over.
            db.exec(QStringLiteral("DELETE FROM run WHERE device_id = ?"), {deviceId});
        } else {
            deviceId = db.value(QStringLiteral("INSERT INTO device (account_id, host, last_seen) VALUES (?, ?, ?) RETURNING id"),
                                {accountId, host, t})
                           .toLongLong();
            const auto extra = db.rows(QStringLiteral("SELECT id FROM device WHERE account_id = ? ORDER BY last_seen DESC, id DESC"
                                                      " LIMIT 1000000 OFFSET ?"),
                                       {accountId, m_settings.devicesPerAccount});
            for (const auto& r : extra) {
                db.exec(QStringLiteral("DELETE FROM run WHERE device_id = ?"), {r.value(0)});
                db.exec(QStringLiteral("DELETE FROM device WHERE id = ?"), {r.value(0)});
            }
        }
        // A position this server never gave out: it has lost what the device
        // sent before, so the device sends everything again.
        const bool lost = field(f, "full_upload") != QLatin1String("Y") && devUpId > 0 && (!known || devUpId > maxSeq);
        const qint64 position = devUpId > 0 ? devUpId : 0;
        if (devUpId == -3)
            db.exec(QStringLiteral("DELETE FROM row WHERE account_id = ?"), {accountId});
        const qint64 upId = takeSeq(db, accountId, 1);
        const QString random = randomText();
        db.exec(QStringLiteral("INSERT INTO run (up_id, random, account_id, generation, device_id, position, cursor, created)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {upId, random, accountId, generation, deviceId, position, position, t});
        QString emailRandom = account.first().value(1).toString();
        if (emailRandom.isEmpty()) {
            emailRandom = randomText();
            db.exec(QStringLiteral("UPDATE account SET email_random = ? WHERE id = ?"), {emailRandom, accountId});
        }
        body = QStringLiteral("<dev_id>%1</dev_id><dev_up_id>0</dev_up_id><reg_email_id>%2</reg_email_id>"
                              "<server_up_id>%3</server_up_id><server_up_id_random>%4</server_up_id_random>"
                              "<email_random>%5</email_random>")
                   .arg(deviceId)
                   .arg(accountId)
                   .arg(upId)
                   .arg(random, emailRandom);
        if (lost)
            body += QStringLiteral("<full_upload/>");
        QHash<QString, qint64> counts;
        for (const auto& r : db.rows(QStringLiteral("SELECT short_table, count(*) FROM row WHERE account_id = ? AND deleted = 0"
                                                    " GROUP BY short_table"),
                                     {accountId}))
            counts.insert(r.value(0).toString(), r.value(1).toLongLong());
        for (const QString& shortName : asked)
            if (syncTableNames().contains(shortName.toUpper()))
                body += QStringLiteral("<tablecount short_table=\"%1\" count=\"%2\"/>").arg(attr(shortName)).arg(counts.value(shortName.toUpper()));
    });
    return wrap(body);
}

SyncServer::Run SyncServer::findRun(const Fields& f)
{
    // A run ends with its password generation and when it grows old.
    const auto found = m_store->rows(
        QStringLiteral("SELECT r.up_id, r.account_id, r.position, r.cursor FROM run r JOIN account a ON a.id = r.account_id"
                       " WHERE r.up_id = ? AND r.random = ? AND r.generation = a.generation AND r.created > ?"),
        {toLong(field(f, "server_up_id")), field(f, "server_up_id_random"),
         now() - m_settings.runLifetimeSeconds});
    if (found.isEmpty())
        throw Refused(QStringLiteral("Unknown synchronization run"));
    return {found.first().value(0).toLongLong(), found.first().value(1).toLongLong(), found.first().value(2).toLongLong(),
            found.first().value(3).toLongLong()};
}

QByteArray SyncServer::reserve(const Fields& f)
{
    const Run run = findRun(f);
    const QString shortName = field(f, "short_table_name").toUpper();
    if (!syncTableNames().contains(shortName))
        throw Refused(QStringLiteral("Unknown table"));
    const auto count = number(field(f, "reserve_count"), 1, kMaxReserve);
    if (!count)
        throw Refused(QStringLiteral("Nothing to reserve"));
    const QString maxText = field(f, "table_max_id");
    const auto tableMax = maxText.trimmed().isEmpty() ? std::optional<qint64>(0) : number(maxText, 0, kMaxId);
    if (!tableMax)
        throw Refused(QStringLiteral("The largest id of the table is out of range"));
    qint64 from = 0;
    const bool postgres = m_store->isPostgres();
    m_store->transaction([&](Connection& db) {
        lockAccount(db, postgres, run.accountId);
        const qint64 next = db.value(QStringLiteral("SELECT next_id FROM id_counter WHERE account_id = ? AND short_table = ?"),
                                     {run.accountId, shortName})
                                .toLongLong();
        from = std::max({next, *tableMax + 1, qint64(1)});
        if (from > kMaxId - *count + 1)
            throw Refused(QStringLiteral("No ids are left for this table"));
        db.exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id) VALUES (?, ?, ?)"
                               " ON CONFLICT (account_id, short_table) DO UPDATE SET next_id = excluded.next_id"),
                {run.accountId, shortName, from + *count});
    });
    return wrap(QStringLiteral("<reserve from=\"%1\" to=\"%2\"/>").arg(from).arg(from + *count - 1));
}

QByteArray SyncServer::upload(const Fields& f, bool deletions)
{
    const Run run = findRun(f);
    struct Item {
        QByteArray form;
        QString shortName, unique;
    };
    QList<Item> items;
    const QByteArray all = decodeBase64(f.value("xml_data"));
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('|', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView part(all.constData() + start, end - start);
        start = end + 1;
        if (part.isEmpty())
            continue;
        Item item{validUtf8(decodeBase64(part)), {}, {}};
        const auto shortName = formElement(item.form, "<short_table>", "</short_table>");
        const auto unique = formElement(item.form, "<unique>", "</unique>");
        if (!shortName || shortName->isEmpty() || !unique)
            throw Refused(QStringLiteral("An uploaded item names no table or key"));
        item.shortName = QString::fromUtf8(*shortName).toUpper();
        item.unique = QString::fromUtf8(*unique);
        if (!syncTableNames().contains(item.shortName))
            throw Refused(QStringLiteral("An uploaded item names an unknown table"));
        items << item;
    }
    if (items.isEmpty())
        return wrap(QString());
    const bool postgres = m_store->isPostgres();
    m_store->transaction([&](Connection& db) {
        lockAccount(db, postgres, run.accountId);
        QHash<QString, qint64> largest;
        qint64 seq = takeSeq(db, run.accountId, items.size()) - items.size();
        for (const Item& item : items) {
            ++seq;
            if (deletions) {
                // The text goes with the deletion; only the key travels on to the other devices.
                db.exec(QStringLiteral("UPDATE row SET deleted = 1, form = ?, seq = ?, run_up_id = ?"
                                       " WHERE account_id = ? AND short_table = ? AND unique_code = ?"),
                        {SyncServerStore::deletedForm(item.shortName, item.unique), seq, run.upId, run.accountId,
                         item.shortName, item.unique});
                continue;
            }
            db.exec(QStringLiteral("INSERT INTO row (account_id, short_table, unique_code, deleted, form, seq, run_up_id)"
                                   " VALUES (?, ?, ?, 0, ?, ?, ?) ON CONFLICT (account_id, short_table, unique_code)"
                                   " DO UPDATE SET deleted = 0, form = excluded.form, seq = excluded.seq, run_up_id = excluded.run_up_id"),
                    {run.accountId, item.shortName, item.unique, item.form, seq, run.upId});
            if (const auto id = number(item.unique, 1, kMaxId))
                largest[item.shortName] = std::max(largest.value(item.shortName), *id);
        }
        // Ids that came without a reservation still count, so none is handed out twice.
        for (auto it = largest.cbegin(); it != largest.cend(); ++it)
            db.exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id) VALUES (?, ?, ?)"
                                   " ON CONFLICT (account_id, short_table) DO UPDATE SET next_id ="
                                   " CASE WHEN excluded.next_id > id_counter.next_id THEN excluded.next_id ELSE id_counter.next_id END"),
                    {run.accountId, it.key(), it.value() + 1});
    });
    return wrap(QString());
}

QByteArray SyncServer::download(const Fields& f)
{
    const Run run = findRun(f);
    // Without paging keys the download starts again from the device's position.
    const qint64 cursor = field(f, "last_table_unique_code").isEmpty() ? run.position : run.cursor;
    const int pageSize = std::max(1, m_settings.pageSize);
    const auto found = m_store->rows(QStringLiteral("SELECT deleted, form, seq FROM row WHERE account_id = ? AND seq > ? AND run_up_id <> ?"
                                                    " ORDER BY seq LIMIT ?"),
                                     {run.accountId, cursor, run.upId, pageSize + 1});
    // Built as bytes: a page is mostly base64, which needs no text conversion.
    QByteArray body = "<answer>";
    qint64 last = cursor;
    for (int i = 0; i < found.size() && i < pageSize; ++i) {
        const auto& row = found.at(i);
        body += row.value(0).toLongLong() ? "<xml_data del=\"Y\">" : "<xml_data>";
        body += row.value(1).toString().toUtf8().toBase64();
        body += "</xml_data>";
        last = row.value(2).toLongLong();
    }
    if (found.size() > pageSize)
        body += "<mustcontinue/>";
    body += "</answer>";
    // A transaction of its own, so it joins the other writes' commit.
    m_store->transaction([&](Connection& db) {
        db.exec(QStringLiteral("UPDATE run SET cursor = ? WHERE up_id = ? AND account_id = ?"), {last, run.upId, run.accountId});
    });
    return body;
}

// ---- Accounts ----

QByteArray SyncServer::checkEmail(const Fields& f)
{
    const QString email = field(f, "email").trimmed();
    const QVariant hash = m_store->value(QStringLiteral("SELECT pw_hash FROM account WHERE email_key = ?"), {emailKey(email)});
    // Only whether a password exists is told, never the password or its hash.
    const bool hasPassword = hash.isValid() && !hash.toString().isEmpty();
    return wrap(QStringLiteral("<email email=\"") + attr(email) + QStringLiteral("\" password=\"") +
                (hasPassword ? QStringLiteral("Y") : QString()) + QStringLiteral("\"/>"));
}

template <class Work>
auto SyncServer::hashing(Work work)
{
    // The caller holds no lock while it waits, so the database never waits
    // for a thread that the syncs keep off the processor.
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    m_hashPool->start([&task] {
        lowerPriority();
        task();
    });
    return result.get();
}

QByteArray SyncServer::registerUser(const Fields& f, const QString& client)
{
    const QString email = field(f, "email").trimmed();
    if (email.isEmpty() || !email.contains(QLatin1Char('@')) || email.size() > 254)
        throw Refused(QStringLiteral("The e-mail address is not valid"));
    const QString pwField = field(f, "pw");
    const QString newPwField = field(f, "newpw");
    const QString password = decodedPassword(pwField);
    const QString newPassword = decodedPassword(newPwField);
    // A password that cannot be read is a wrong one.
    const bool unreadable = (!pwField.isEmpty() && password.isNull()) || (!newPwField.isEmpty() && newPassword.isNull());
    const QString pwbc = field(f, "pwbc");
    const QString newPwbc = field(f, "newpwbc");
    QString fullname = field(f, "fullname").left(200);
    const auto done = [&] {
        return wrap(QStringLiteral("<email email=\"") + attr(email) + QStringLiteral("\" password=\"Y\" fullname=\"") + attr(fullname) +
                    QStringLiteral("\"/>"));
    };

    const auto account = m_store->rows(QStringLiteral("SELECT id, pw_hash, fullname FROM account WHERE email_key = ?"),
                                       {emailKey(email)});
    if (account.isEmpty()) {
        const QString first = newPassword.isEmpty() ? password : newPassword;
        const QString token = newPassword.isEmpty() ? pwbc : newPwbc;
        if (unreadable || first.isEmpty() || token.isEmpty())
            throw Refused(QStringLiteral("A new account needs a password"));
        // Hashed before the transaction: the database waits for nobody's bcrypt.
        const QString hash = hashing([&] { return MyRegWeb::getBCryptHashedEmailPassword(first); });
        m_store->transaction([&](Connection& db) {
            const QVariant id = db.value(QStringLiteral("INSERT INTO account (email, email_key, fullname, pw_hash, email_random)"
                                                        " VALUES (?, ?, ?, ?, ?) ON CONFLICT (email_key) DO NOTHING RETURNING id"),
                                         {email, emailKey(email), fullname, hash, randomText()});
            if (!id.isValid())
                throw Refused(QStringLiteral("Incorrect password"));
            db.exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                    {id, tokenHash(token)});
        });
        return done();
    }

    const qint64 accountId = account.first().value(0).toLongLong();
    const QString stored = account.first().value(1).toString();
    if (locked(accountId, client))
        throw Refused(QStringLiteral("Incorrect password"));
    const bool proven = !unreadable && (password.isEmpty() ? !pwbc.isEmpty() && m_store->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                                                                                           {accountId, tokenHash(pwbc)})
                                                                                 .isValid()
                                                           : hashing([&] { return MyRegWeb::checkBCryptPassword(password, stored); }));
    if (!proven) {
        failed(accountId, client);
        throw Refused(QStringLiteral("Incorrect password"));
    }
    succeeded(accountId);
    if (!newPassword.isEmpty() && newPwbc.isEmpty())
        throw Refused(QStringLiteral("The new password is missing"));
    const QString newHash =
        newPassword.isEmpty() ? QString() : hashing([&] { return MyRegWeb::getBCryptHashedEmailPassword(newPassword); });
    m_store->transaction([&](Connection& db) {
        lockAccount(db, m_store->isPostgres(), accountId);
        if (!newHash.isEmpty()) {
            // Only over the password just proven: a change from elsewhere in between wins.
            if (!db.value(QStringLiteral("UPDATE account SET pw_hash = ?, generation = generation + 1 WHERE id = ? AND pw_hash = ?"
                                         " RETURNING id"),
                          {newHash, accountId, stored})
                     .isValid())
                throw Refused(QStringLiteral("Incorrect password"));
            // Every device and run of the old password has to log in again.
            db.exec(QStringLiteral("DELETE FROM token WHERE account_id = ?"), {accountId});
            db.exec(QStringLiteral("DELETE FROM run WHERE account_id = ?"), {accountId});
            db.exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?)"), {accountId, tokenHash(newPwbc)});
        } else if (!pwbc.isEmpty()) {
            db.exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                    {accountId, tokenHash(pwbc)});
        }
        // A login keeps the account's name, whatever name the device sends; the name changes
        // with the account, when its password does.
        if (!newHash.isEmpty())
            db.exec(QStringLiteral("UPDATE account SET fullname = ? WHERE id = ?"), {fullname, accountId});
    });
    if (newHash.isEmpty())
        fullname = account.first().value(2).toString();
    return done();
}

QByteArray SyncServer::forgottenPassword(const Fields& f)
{
    const QString email = field(f, "email").trimmed();
    if (!m_store->value(QStringLiteral("SELECT 1 FROM account WHERE email_key = ?"), {emailKey(email)}).isValid())
        throw Refused(QStringLiteral("This e-mail address has no account"));
    // The local server sends no mail: the message waits in the outbox table.
    m_store->exec(QStringLiteral("INSERT INTO outbox (email, created, text) VALUES (?, ?, ?)"),
                  {email, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QStringLiteral("A password reminder was asked for ") + email});
    log(QStringLiteral("A password reminder waits in the outbox for account ") + accountTag(email));
    return wrap(QString());
}

// ---- Keeping the database small ----

void SyncServer::prune()
{
    const qint64 t = now();
    m_store->exec(QStringLiteral("DELETE FROM run WHERE created <= ?"), {t - m_settings.runLifetimeSeconds});
    m_store->exec(QStringLiteral("DELETE FROM device WHERE last_seen < ? AND NOT EXISTS (SELECT 1 FROM run WHERE run.device_id = device.id)"),
                  {t - m_settings.deviceLifetimeSeconds});
    m_store->exec(QStringLiteral("DELETE FROM login_failure WHERE locked_until <= ? AND last_failure < ?"),
                  {t, t - m_settings.failureMemorySeconds});
}

bool SyncServer::deleteAccount(const QString& email)
{
    bool found = false;
    m_store->transaction([&](Connection& db) {
        const QVariant id = db.value(QStringLiteral("SELECT id FROM account WHERE email_key = ?"), {emailKey(email)});
        found = id.isValid();
        if (!found)
            return;
        for (const char* table : {"token", "run", "device", "row", "id_counter"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE account_id = ?").arg(QLatin1String(table)), {id});
        db.exec(QStringLiteral("DELETE FROM login_failure WHERE key = ?"), {QStringLiteral("account:%1").arg(id.toLongLong())});
        db.exec(QStringLiteral("DELETE FROM outbox WHERE email = ?"), {email});
        db.exec(QStringLiteral("DELETE FROM account WHERE id = ?"), {id});
    });
    if (found)
        log(QStringLiteral("Account ") + accountTag(email) + QStringLiteral(" deleted"));
    return found;
}
