#include "SyncServer.h"

#include "SyncServerStore.h"

#include "sync/MyRegWebPassword.h"
#include "sync/MySyncProtocol.h"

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
namespace proto = MySyncProtocol;

/// A refusal the client shows as it stands.
struct Refused : std::runtime_error {
    explicit Refused(const QString& text) : std::runtime_error(text.toStdString()) {}
};

/// A text as an attribute value of the answer: markup escaped, line breaks
/// and tabs as references, and the control characters that XML cannot carry
/// at all (NUL among them) as the replacement character.
QString attr(const QString& text)
{
    QString out;
    const QString escaped = text.toHtmlEscaped();
    out.reserve(escaped.size());
    for (const QChar c : escaped) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else if (c.unicode() < 0x20 || c.unicode() == 0xfffe || c.unicode() == 0xffff)
            out += QChar(QChar::ReplacementCharacter);
        else
            out += c;
    }
    return out;
}

QByteArray wrap(const QString& body)
{
    return (QLatin1Char('<') + proto::tagAnswer + QLatin1Char('>') + body + QLatin1String("</") + proto::tagAnswer +
            QLatin1Char('>'))
        .toUtf8();
}

QByteArray error(const QString& text) { return wrap(QStringLiteral("<error error=\"") + attr(text) + QStringLiteral("\"/>")); }

const QString kBusy = QStringLiteral("The sync server is busy. Please try it again in a minute.");
const QString kLost = QStringLiteral("The sync server cannot store anything at the moment. Please try it again later.");

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

/// "8 MB": a size limit as the refusal tells it.
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg(std::max<qint64>(1, bytes / (1024 * 1024))); }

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

QString emailKey(const QString& email) { return SyncServerStore::emailKey(email); }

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

QByteArray fieldName(QLatin1String name) { return QByteArray(name.data(), name.size()); }

/// A field as text; empty when absent.
QString field(const SyncServer::Fields& f, QLatin1String name) { return QString::fromUtf8(f.value(fieldName(name))); }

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
        return MyRegWebPassword::getDecryptedEmailPassword(encoded);
    } catch (const std::exception&) {
        return QString();
    }
}

// Passwords are kept as bcrypt over their SHA-256: bcrypt itself reads 72
// bytes at most, so longer passphrases that began alike were one password.
// Hashes without the mark are those of accounts made before; they are
// replaced at the next login with the password.
const QString kPrehashed = QStringLiteral("sha256$");

QString prehashed(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString passwordHash(const QString& password)
{
    return kPrehashed + MyRegWebPassword::getBCryptHashedEmailPassword(prehashed(password));
}

bool passwordMatches(const QString& password, const QString& stored)
{
    if (stored.startsWith(kPrehashed))
        return MyRegWebPassword::checkBCryptPassword(prehashed(password), stored.mid(kPrehashed.size()));
    return MyRegWebPassword::checkBCryptPassword(password, stored);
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
    const int workers = m_accountPool->maxThreadCount();
    const int kept = settings.keptLoginWorkers >= 0 ? settings.keptLoginWorkers : workers / 2;
    m_newAccountPool = std::make_unique<QThreadPool>();
    m_newAccountPool->setMaxThreadCount(std::max(1, workers - kept));
    m_syncPool = std::make_unique<QThreadPool>();
    m_syncPool->setMaxThreadCount(settings.syncWorkers > 0 ? settings.syncWorkers : std::max(4, cores * 2));
    m_pruner = std::thread([this] {
        std::unique_lock lock(m_pruneMutex);
        while (!m_stopping) {
            lock.unlock();
            try {
                if (!m_lost)
                    prune();
            } catch (const SyncStoreError& e) {
                if (e.lost)
                    lose(QString::fromStdString(e.what()));
                else
                    QTextStream(stderr) << "clean-up failed: " << e.what() << Qt::endl;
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
    m_newAccountPool->clear();
    m_syncPool->clear();
    // In the order work moves on: a sync worker may hand a request to the
    // account pool, that one to the new accounts' pool, and both hand password
    // work to the hash pool.
    m_syncPool->waitForDone();
    m_accountPool->waitForDone();
    m_newAccountPool->waitForDone();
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
            const QByteArray code = fieldName(proto::keyCode) + '=' + fieldName(proto::accountService);
            const bool account = request.query.contains(QLatin1String(code)) || request.body.contains(code);
            dispatch(exchange, account ? Pool::Account : Pool::Sync);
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

void SyncServer::setNewAccountHashing(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_newAccountHashing = std::move(hook);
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

void SyncServer::dispatch(const std::shared_ptr<HttpService::Exchange>& exchange, Pool pool)
{
    // Each pool has a queue of its own: guesses that pile up for the password
    // workers never make the server busy for the syncs, nor new accounts for the logins.
    std::atomic<int>& waiting = pool == Pool::Account      ? m_accountWaiting
                                : pool == Pool::NewAccount ? m_newAccountWaiting
                                                           : m_syncWaiting;
    if (++waiting > m_settings.maxWaiting) {
        --waiting;
        HttpService::Response busy;
        busy.body = error(kBusy);
        busy.addHeader("Content-Type", "text/xml; charset=utf-8");
        exchange->reply(busy);
        return;
    }
    QThreadPool& workers = pool == Pool::Account      ? *m_accountPool
                           : pool == Pool::NewAccount ? *m_newAccountPool
                                                      : *m_syncPool;
    workers.start([this, exchange, pool, &waiting] {
        --waiting;
        serve(exchange, pool);
    });
}

bool SyncServer::makesAccount(const Fields& f)
{
    if (field(f, proto::keyOperation) != proto::opRegisterUser)
        return false;
    try {
        return !m_store
                    ->value(QStringLiteral("SELECT 1 FROM account WHERE email_key = ?"),
                            {emailKey(field(f, proto::keyEmail))})
                    .isValid();
    } catch (const std::exception&) {
        // The answer tells of the failure.
        return false;
    }
}

void SyncServer::serve(const std::shared_ptr<HttpService::Exchange>& exchange, Pool pool)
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
    if (pool == Pool::Sync && field(fields, proto::keyCode) == proto::accountService) {
        dispatch(exchange, Pool::Account);
        return;
    }
    // A flood of new accounts, a bcrypt each, waits in its own queue while the logins go on.
    if (pool == Pool::Account && makesAccount(fields)) {
        dispatch(exchange, Pool::NewAccount);
        return;
    }
    std::function<std::optional<Fault>(const QString&)> fault;
    {
        std::lock_guard lock(m_mutex);
        fault = m_fault;
    }
    if (fault)
        if (const auto broken = fault(field(fields, proto::keyOperation))) {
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
    const QString operation = field(f, proto::keyOperation);
    const QString code = field(f, proto::keyCode);
    {
        std::lock_guard lock(m_mutex);
        m_operationCounts[operation] += 1;
    }
    // What a lost database still reads is no longer what the server keeps.
    if (m_lost)
        return error(kLost);
    try {
        if (code == proto::syncService) {
            if (operation == proto::opConnect)
                return connectRun(f, clientAddress);
            if (operation == proto::opReserve)
                return reserve(f);
            if (operation == proto::opDeleteUpload)
                return upload(f, true);
            if (operation == proto::opUpload)
                return upload(f, false);
            if (operation == proto::opDownload)
                return download(f);
        } else if (code == proto::accountService) {
            if (operation == proto::opCheckEmail)
                return checkEmail(f, clientAddress);
            if (operation == proto::opRegisterUser)
                return registerUser(f, clientAddress);
            if (operation == proto::opForgottenPassword)
                return forgottenPassword(f, clientAddress);
        }
        return error(QStringLiteral("Unknown operation: ") + operation.left(40));
    } catch (const Refused& e) {
        return error(QString::fromStdString(e.what()));
    } catch (const SyncStoreError& e) {
        if (!e.lost)
            QTextStream(stderr) << "error in " << operation.left(40) << ": " << e.what() << Qt::endl;
        else
            lose(QString::fromStdString(e.what()));
        return error(e.lost ? kLost : QStringLiteral("Internal error of the sync server"));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "error in " << operation.left(40) << ": " << e.what() << Qt::endl;
        return error(QStringLiteral("Internal error of the sync server"));
    }
}

void SyncServer::lose(const QString& why)
{
    if (m_lost.exchange(true))
        return;
    const QString line =
        QStringLiteral("The database is lost: ") + why +
        QStringLiteral(". Nothing is stored from now on; every request is refused. Restore the database and"
                       " start the server again.");
    log(line);
    if (m_settings.databaseLost)
        m_settings.databaseLost(line);
}

// ---- The brake on guessing ----
//
// Failed logins are counted per account and client address, and per client
// address, in the database, so every server process on it sees them. Past the
// free ones each failure locks the key for twice as long as the one before;
// while locked, every login is refused at once with the ordinary failure, the
// right password too. Guesses from elsewhere never lock an account for the
// addresses of its own devices. Knocks on a locked account count for the
// address only, so nobody can stretch another's lock.

namespace {

QString accountKey(qint64 accountId, const QString& client)
{
    return QStringLiteral("account:%1:").arg(accountId) + client;
}

} // namespace

bool SyncServer::locked(qint64 accountId, const QString& client)
{
    const qint64 t = now();
    const auto until = [&](const QString& key) {
        return m_store->value(QStringLiteral("SELECT locked_until FROM login_failure WHERE key = ?"), {key}).toLongLong();
    };
    if (until(QStringLiteral("address:") + client) > t)
        return true;
    if (until(accountKey(accountId, client)) <= t)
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
        count(accountKey(accountId, client), m_settings.freeAccountFailures,
              QStringLiteral("Account ") + accountTag(email) + QStringLiteral(" from address ") + client);
    }
    count(QStringLiteral("address:") + client, m_settings.freeAddressFailures, QStringLiteral("Address ") + client);
}

void SyncServer::succeeded(qint64 accountId, const QString& client)
{
    // The address keeps its count: a login to an account of one's own must not
    // clear the guesses at other accounts.
    const QString key = accountKey(accountId, client);
    // Most logins have nothing to clear, and a read keeps them off the writers' queue.
    if (m_store->value(QStringLiteral("SELECT 1 FROM login_failure WHERE key = ?"), {key}).isValid())
        m_store->exec(QStringLiteral("DELETE FROM login_failure WHERE key = ?"), {key});
}

bool SyncServer::allowed(const QString& key, int limit, qint64 windowSeconds)
{
    const qint64 t = now();
    const qint64 windowStart = t - windowSeconds;
    // A flood past the limit costs reads only.
    const auto found = m_store->rows(QStringLiteral("SELECT window_start, uses FROM throttle WHERE key = ?"), {key});
    if (!found.isEmpty() && found.first().value(0).toLongLong() > windowStart &&
        found.first().value(1).toLongLong() >= limit)
        return false;
    qint64 uses = 0;
    m_store->transaction([&](Connection& db) {
        uses =
            db.value(
                  QStringLiteral(
                      "INSERT INTO throttle (key, window_start, uses) VALUES (?, ?, 1) ON CONFLICT (key) DO UPDATE SET"
                      " uses = CASE WHEN throttle.window_start <= ? THEN 1 ELSE throttle.uses + 1 END,"
                      " window_start = CASE WHEN throttle.window_start <= ? THEN excluded.window_start"
                      " ELSE throttle.window_start END RETURNING uses"),
                  {key, t, windowStart, windowStart})
                .toLongLong();
    });
    return uses <= limit;
}

// ---- Sync ----

QByteArray SyncServer::connectRun(const Fields& f, const QString& client)
{
    const QString email = field(f, proto::keyEmail).trimmed();
    const auto account = m_store->rows(QStringLiteral("SELECT id, email_random, generation FROM account WHERE email_key = ?"),
                                       {emailKey(email)});
    // An address without an account fares as a wrong password: the answer tells nobody which addresses have one.
    if (account.isEmpty()) {
        failed(0, client);
        throw Refused(proto::incorrectPassword);
    }
    const qint64 accountId = account.first().value(0).toLongLong();
    const qint64 generation = account.first().value(2).toLongLong();
    if (locked(accountId, client))
        throw Refused(proto::incorrectPassword);
    if (!m_store
             ->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                     {accountId, tokenHash(field(f, proto::keyPwbc))})
             .isValid()) {
        failed(accountId, client);
        throw Refused(proto::incorrectPassword);
    }
    succeeded(accountId, client);
    const qint64 t = now();
    const bool postgres = m_store->isPostgres();
    const QStringList asked = field(f, proto::keyAllShortTableNames).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString body;
    m_store->transaction([&](Connection& db) {
        const auto [maxSeq, currentGeneration] = lockAccount(db, postgres, accountId);
        // The password changed since the token was checked.
        if (currentGeneration != generation)
            throw Refused(proto::incorrectPassword);
        qint64 deviceId = toLong(field(f, proto::keyDevId));
        const qint64 devUpId = toLong(field(f, proto::keyDevUpId));
        const QString host = field(f, proto::keyComputer).left(200);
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
        const bool lost =
            field(f, proto::keyFullUpload) != QLatin1String("Y") && devUpId > 0 && (!known || devUpId > maxSeq);
        const qint64 position = devUpId > 0 ? devUpId : 0;
        if (devUpId == -3) {
            db.exec(QStringLiteral("DELETE FROM row WHERE account_id = ?"), {accountId});
            db.exec(QStringLiteral("UPDATE account SET used_rows = 0, used_bytes = 0 WHERE id = ?"), {accountId});
        }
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
    });
    // Counted after the commit: an account's count of its rows holds up no other account's writes.
    QHash<QString, qint64> counts;
    for (const auto& r :
         m_store->rows(QStringLiteral("SELECT short_table, count(*) FROM row WHERE account_id = ? AND deleted = 0"
                                      " GROUP BY short_table"),
                       {accountId}))
        counts.insert(r.value(0).toString(), r.value(1).toLongLong());
    for (const QString& shortName : asked)
        if (syncTableNames().contains(shortName.toUpper()))
            body += QStringLiteral("<tablecount short_table=\"%1\" count=\"%2\"/>")
                        .arg(attr(shortName))
                        .arg(counts.value(shortName.toUpper()));
    return wrap(body);
}

SyncServer::Run SyncServer::findRun(const Fields& f)
{
    // A run ends with its password generation and when it grows old.
    const auto found = m_store->rows(
        QStringLiteral(
            "SELECT r.up_id, r.account_id, r.position, r.cursor FROM run r JOIN account a ON a.id = r.account_id"
            " WHERE r.up_id = ? AND r.random = ? AND r.generation = a.generation AND r.created > ?"),
        {toLong(field(f, proto::keyServerUpId)), field(f, proto::keyServerUpIdRandom),
         now() - m_settings.runLifetimeSeconds});
    if (found.isEmpty())
        throw Refused(QStringLiteral("Unknown synchronization run"));
    return {found.first().value(0).toLongLong(), found.first().value(1).toLongLong(), found.first().value(2).toLongLong(),
            found.first().value(3).toLongLong()};
}

QByteArray SyncServer::reserve(const Fields& f)
{
    const Run run = findRun(f);
    const QString shortName = field(f, proto::keyShortTableName).toUpper();
    if (!syncTableNames().contains(shortName))
        throw Refused(QStringLiteral("Unknown table"));
    const auto count = number(field(f, proto::keyReserveCount), 1, kMaxReserve);
    if (!count)
        throw Refused(QStringLiteral("Nothing to reserve"));
    const QString maxText = field(f, proto::keyTableMaxId);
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
    const QByteArray all = decodeBase64(f.value(fieldName(proto::keyXmlData)));
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('|', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView part(all.constData() + start, end - start);
        start = end + 1;
        if (part.isEmpty())
            continue;
        if (items.size() >= m_settings.maxRowsPerUpload)
            throw Refused(QStringLiteral("An upload holds more than %1 rows").arg(m_settings.maxRowsPerUpload));
        Item item{validUtf8(decodeBase64(part)), {}, {}};
        const auto shortName = formElement(item.form, "<short_table>", "</short_table>");
        const auto unique = formElement(item.form, "<unique>", "</unique>");
        if (!shortName || shortName->isEmpty() || !unique)
            throw Refused(QStringLiteral("An uploaded item names no table or key"));
        item.shortName = QString::fromUtf8(*shortName).toUpper();
        item.unique = QString::fromUtf8(*unique);
        if (!syncTableNames().contains(item.shortName))
            throw Refused(QStringLiteral("An uploaded item names an unknown table"));
        if (item.form.size() > m_settings.maxRowBytes)
            throw Refused(QStringLiteral("A row of the table %1 is larger than the sync server keeps (%2 at most)")
                              .arg(item.shortName, megabytes(m_settings.maxRowBytes)));
        items << item;
    }
    if (items.isEmpty())
        return wrap(QString());
    const bool postgres = m_store->isPostgres();
    // In parts of a bounded size: the writer goes to other accounts between them.
    const qsizetype part = std::max(1, m_settings.rowsPerTransaction);
    for (qsizetype first = 0; first < items.size(); first += part) {
        const qsizetype last = std::min(items.size(), first + part);
        m_store->transaction([&](Connection& db) {
            lockAccount(db, postgres, run.accountId);
            QHash<QString, qint64> largest;
            qint64 addedRows = 0, addedBytes = 0;
            qint64 seq = takeSeq(db, run.accountId, last - first) - (last - first);
            for (qsizetype i = first; i < last; ++i) {
                const Item& item = items.at(i);
                ++seq;
                const QVariant before = db.value(
                    QStringLiteral(
                        "SELECT form_bytes FROM row WHERE account_id = ? AND short_table = ? AND unique_code = ?"),
                    {run.accountId, item.shortName, item.unique});
                if (deletions) {
                    if (!before.isValid())
                        continue;
                    // The text goes with the deletion; only the key travels on to the other devices.
                    const QByteArray form = SyncServerStore::deletedForm(item.shortName, item.unique);
                    db.exec(
                        QStringLiteral("UPDATE row SET deleted = 1, form = ?, form_bytes = ?, seq = ?, run_up_id = ?"
                                       " WHERE account_id = ? AND short_table = ? AND unique_code = ?"),
                        {form, qint64(form.size()), seq, run.upId, run.accountId, item.shortName, item.unique});
                    addedBytes += form.size() - before.toLongLong();
                    continue;
                }
                db.exec(
                    QStringLiteral("INSERT INTO row (account_id, short_table, unique_code, deleted, form, seq, "
                                   "run_up_id, form_bytes)"
                                   " VALUES (?, ?, ?, 0, ?, ?, ?, ?) ON CONFLICT (account_id, short_table, unique_code)"
                                   " DO UPDATE SET deleted = 0, form = excluded.form, seq = excluded.seq,"
                                   " run_up_id = excluded.run_up_id, form_bytes = excluded.form_bytes"),
                    {run.accountId, item.shortName, item.unique, item.form, seq, run.upId, qint64(item.form.size())});
                addedRows += before.isValid() ? 0 : 1;
                addedBytes += item.form.size() - before.toLongLong();
                if (const auto id = number(item.unique, 1, kMaxId))
                    largest[item.shortName] = std::max(largest.value(item.shortName), *id);
            }
            const auto used =
                db.rows(QStringLiteral("UPDATE account SET used_rows = used_rows + ?, used_bytes = used_bytes + ?"
                                       " WHERE id = ? RETURNING used_rows, used_bytes"),
                        {addedRows, addedBytes, run.accountId});
            // What an account had before a smaller quota stays; it only cannot grow.
            if ((addedRows > 0 || addedBytes > 0) && !used.isEmpty() &&
                (used.first().value(0).toLongLong() > m_settings.accountRowQuota ||
                 used.first().value(1).toLongLong() > m_settings.accountByteQuota))
                throw Refused(
                    QStringLiteral("The account is full on the sync server: it keeps %1 rows and %2 at most. Delete"
                                   " what you no longer need, then synchronize again.")
                        .arg(m_settings.accountRowQuota)
                        .arg(megabytes(m_settings.accountByteQuota)));
            // Ids that came without a reservation still count, so none is handed out twice.
            for (auto it = largest.cbegin(); it != largest.cend(); ++it)
                db.exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id) VALUES (?, ?, ?)"
                                       " ON CONFLICT (account_id, short_table) DO UPDATE SET next_id ="
                                       " CASE WHEN excluded.next_id > id_counter.next_id THEN excluded.next_id ELSE "
                                       "id_counter.next_id END"),
                        {run.accountId, it.key(), it.value() + 1});
        });
    }
    return wrap(QString());
}

QByteArray SyncServer::download(const Fields& f)
{
    const Run run = findRun(f);
    // Without paging keys the download starts again from the device's position.
    const qint64 cursor = field(f, proto::keyLastTableUniqueCode).isEmpty() ? run.position : run.cursor;
    const int pageSize = std::max(1, m_settings.pageSize);
    // The page is measured first, from the index alone; only its own rows are read.
    const auto sizes = m_store->rows(
        QStringLiteral("SELECT seq, form_bytes FROM row WHERE account_id = ? AND seq > ? AND run_up_id <> ?"
                       " ORDER BY seq LIMIT ?"),
        {run.accountId, cursor, run.upId, pageSize + 1});
    int taken = 0;
    for (qint64 bytes = 0; taken < sizes.size() && taken < pageSize; ++taken) {
        bytes += sizes.at(taken).value(1).toLongLong();
        if (taken > 0 && bytes > m_settings.pageBytes)
            break;
    }
    const qint64 last = taken > 0 ? sizes.at(taken - 1).value(0).toLongLong() : cursor;
    // A row changed meanwhile has moved past the page: it comes with a later one.
    const auto found =
        taken == 0 ? QList<SyncServerStore::Row>()
                   : m_store->rows(QStringLiteral("SELECT deleted, form FROM row WHERE account_id = ? AND seq > ?"
                                                  " AND seq <= ? AND run_up_id <> ? ORDER BY seq"),
                                   {run.accountId, cursor, last, run.upId});
    // Built as bytes: a page is mostly base64, which needs no text conversion.
    QByteArray body = "<answer>";
    for (const auto& row : found) {
        body += row.value(0).toLongLong() ? "<xml_data del=\"Y\">" : "<xml_data>";
        body += row.value(1).toString().toUtf8().toBase64();
        body += "</xml_data>";
    }
    if (sizes.size() > taken)
        body += "<mustcontinue/>";
    body += "</answer>";
    // A transaction of its own, so it joins the other writes' commit.
    m_store->transaction([&](Connection& db) {
        db.exec(QStringLiteral("UPDATE run SET cursor = ? WHERE up_id = ? AND account_id = ?"), {last, run.upId, run.accountId});
    });
    return body;
}

// ---- Accounts ----

namespace {

const QString kNul = QStringLiteral("A password must not contain the character NUL");
const QString kTooMany =
    QStringLiteral("Too many requests of this kind came from your address. Please try it again later.");

/// The answer of an account request: the account as the server keeps it.
QByteArray accountAnswer(const QString& email, bool hasPassword, const QString& fullname = QString())
{
    QString element = QStringLiteral("<email email=\"") + attr(email) + QStringLiteral("\" password=\"") +
                      (hasPassword ? QStringLiteral("Y") : QString()) + QLatin1Char('"');
    if (!fullname.isNull())
        element += QStringLiteral(" fullname=\"") + attr(fullname) + QLatin1Char('"');
    return wrap(element + QStringLiteral("/>"));
}

} // namespace

QByteArray SyncServer::checkEmail(const Fields& f, const QString& client)
{
    // The protocol's dialog must know whether an account exists; a flood from one address to learn which do is braked.
    if (!allowed(QStringLiteral("email-check:") + client, m_settings.emailChecksPerAddressPerHour, 3600))
        throw Refused(kTooMany);
    const QString email = field(f, proto::keyEmail).trimmed();
    const QVariant hash = m_store->value(QStringLiteral("SELECT pw_hash FROM account WHERE email_key = ?"), {emailKey(email)});
    // Only whether a password exists is told, never the password or its hash.
    return accountAnswer(email, hash.isValid() && !hash.toString().isEmpty());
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
    const QString email = field(f, proto::keyEmail).trimmed();
    if (email.isEmpty() || !email.contains(QLatin1Char('@')) || email.size() > 254 || hasControlCharacter(email))
        throw Refused(QStringLiteral("The e-mail address is not valid"));
    const QString pwField = field(f, proto::keyPw);
    const QString newPwField = field(f, proto::keyNewPw);
    const QString password = decodedPassword(pwField);
    const QString newPassword = decodedPassword(newPwField);
    // A password that cannot be read is a wrong one.
    const bool unreadable = (!pwField.isEmpty() && password.isNull()) || (!newPwField.isEmpty() && newPassword.isNull());
    const QString pwbc = field(f, proto::keyPwbc);
    const QString newPwbc = field(f, proto::keyNewPwbc);
    const QString fullname = field(f, proto::keyFullname).left(200);
    if (newPassword.contains(QChar(0)))
        throw Refused(kNul);

    const auto account = m_store->rows(QStringLiteral("SELECT id, pw_hash, fullname FROM account WHERE email_key = ?"),
                                       {emailKey(email)});
    if (account.isEmpty()) {
        const QString first = newPassword.isEmpty() ? password : newPassword;
        const QString token = newPassword.isEmpty() ? pwbc : newPwbc;
        if (unreadable || first.isEmpty() || token.isEmpty())
            throw Refused(QStringLiteral("A new account needs a password"));
        if (first.contains(QChar(0)))
            throw Refused(kNul);
        return createAccount(email, fullname, first, token, client);
    }

    const qint64 accountId = account.first().value(0).toLongLong();
    const QString stored = account.first().value(1).toString();
    if (locked(accountId, client))
        throw Refused(proto::incorrectPassword);
    // The token proves a device for its syncs and logins; a new password needs the password itself.
    const bool change = !newPassword.isEmpty();
    bool proven = false;
    if (!unreadable && !password.contains(QChar(0))) {
        if (!password.isEmpty())
            proven = hashing([&] { return passwordMatches(password, stored); });
        else
            proven = !change && !pwbc.isEmpty() &&
                     m_store
                         ->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                                 {accountId, tokenHash(pwbc)})
                         .isValid();
    }
    if (!proven) {
        failed(accountId, client);
        throw Refused(proto::incorrectPassword);
    }
    succeeded(accountId, client);
    if (change && newPwbc.isEmpty())
        throw Refused(QStringLiteral("The new password is missing"));
    const QString newHash = change ? hashing([&] { return passwordHash(newPassword); }) : QString();
    // A hash of the time before the SHA-256 step is replaced while the password is at hand.
    const QString renewed = !change && !password.isEmpty() && !stored.startsWith(kPrehashed)
                                ? hashing([&] { return passwordHash(password); })
                                : QString();
    m_store->transaction([&](Connection& db) {
        lockAccount(db, m_store->isPostgres(), accountId);
        if (!newHash.isEmpty()) {
            // Only over the password just proven: a change from elsewhere in between wins.
            if (!db.value(QStringLiteral("UPDATE account SET pw_hash = ?, generation = generation + 1 WHERE id = ? AND pw_hash = ?"
                                         " RETURNING id"),
                          {newHash, accountId, stored})
                     .isValid())
                throw Refused(proto::incorrectPassword);
            // Every device and run of the old password has to log in again.
            db.exec(QStringLiteral("DELETE FROM token WHERE account_id = ?"), {accountId});
            db.exec(QStringLiteral("DELETE FROM run WHERE account_id = ?"), {accountId});
            db.exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?)"), {accountId, tokenHash(newPwbc)});
        } else {
            // The same password: its devices and runs stay.
            if (!renewed.isEmpty())
                db.exec(QStringLiteral("UPDATE account SET pw_hash = ? WHERE id = ? AND pw_hash = ?"),
                        {renewed, accountId, stored});
            if (!pwbc.isEmpty())
                db.exec(
                    QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                    {accountId, tokenHash(pwbc)});
        }
        // A login keeps the account's name, whatever name the device sends; the name changes
        // with the account, when its password does.
        if (!newHash.isEmpty())
            db.exec(QStringLiteral("UPDATE account SET fullname = ? WHERE id = ?"), {fullname, accountId});
    });
    return accountAnswer(email, true, newHash.isEmpty() ? account.first().value(2).toString() : fullname);
}

QByteArray SyncServer::createAccount(const QString& email, const QString& fullname, const QString& password,
                                     const QString& token, const QString& client)
{
    if (!allowed(QStringLiteral("new-account:") + client, m_settings.newAccountsPerAddressPerHour, 3600))
        throw Refused(kTooMany);
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_newAccountHashing;
    }
    // Hashed before the transaction: the database waits for nobody's bcrypt.
    const QString hash = hashing([&] {
        if (hook)
            hook();
        return passwordHash(password);
    });
    m_store->transaction([&](Connection& db) {
        const QVariant id =
            db.value(QStringLiteral("INSERT INTO account (email, email_key, fullname, pw_hash, email_random)"
                                    " VALUES (?, ?, ?, ?, ?) ON CONFLICT (email_key) DO NOTHING RETURNING id"),
                     {email, emailKey(email), fullname, hash, randomText()});
        // Made meanwhile by another request: this one did not prove its password.
        if (!id.isValid())
            throw Refused(proto::incorrectPassword);
        db.exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                {id, tokenHash(token)});
    });
    return accountAnswer(email, true, fullname);
}

QByteArray SyncServer::forgottenPassword(const Fields& f, const QString& client)
{
    if (!allowed(QStringLiteral("reminder:") + client, m_settings.remindersPerAddressPerHour, 3600))
        throw Refused(kTooMany);
    const auto account = m_store->rows(QStringLiteral("SELECT id, email FROM account WHERE email_key = ?"),
                                       {emailKey(field(f, proto::keyEmail))});
    // One answer for every address, with an account or without, and a reminder sent a minute ago or not.
    if (account.isEmpty() || !allowed(QStringLiteral("reminder-account:%1").arg(account.first().value(0).toLongLong()),
                                      1, m_settings.reminderIntervalSeconds))
        return wrap(QString());
    // To the address the account was made with, not to a spelling of it that the request chose.
    const QString stored = account.first().value(1).toString();
    // The local server sends no mail: the message waits in the outbox table.
    m_store->transaction([&](Connection& db) {
        db.exec(QStringLiteral("INSERT INTO outbox (email, created, text) VALUES (?, ?, ?)"),
                {stored, QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                 QStringLiteral("A password reminder was asked for ") + stored});
    });
    log(QStringLiteral("A password reminder waits in the outbox for account ") + accountTag(stored));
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
    m_store->exec(QStringLiteral("DELETE FROM throttle WHERE window_start <= ?"),
                  {t - std::max<qint64>(3600, m_settings.reminderIntervalSeconds)});
}

bool SyncServer::deleteAccount(const QString& email)
{
    bool found = false;
    m_store->transaction([&](Connection& db) {
        const auto account =
            db.rows(QStringLiteral("SELECT id, email FROM account WHERE email_key = ?"), {emailKey(email)});
        found = !account.isEmpty();
        if (!found)
            return;
        const qint64 id = account.first().value(0).toLongLong();
        for (const char* table : {"token", "run", "device", "row", "id_counter"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE account_id = ?").arg(QLatin1String(table)), {id});
        // The keys of the account from every address: "account:<id>:" up to the character after the colon.
        db.exec(QStringLiteral("DELETE FROM login_failure WHERE key >= ? AND key < ?"),
                {QStringLiteral("account:%1:").arg(id), QStringLiteral("account:%1;").arg(id)});
        db.exec(QStringLiteral("DELETE FROM throttle WHERE key = ?"), {QStringLiteral("reminder-account:%1").arg(id)});
        db.exec(QStringLiteral("DELETE FROM outbox WHERE email = ?"), {account.first().value(1)});
        db.exec(QStringLiteral("DELETE FROM account WHERE id = ?"), {id});
    });
    if (found)
        log(QStringLiteral("Account ") + accountTag(email) + QStringLiteral(" deleted"));
    return found;
}
