#include "SyncServer.h"

#include "SyncServerStore.h"

#include "sync/MyRegWeb.h"
#include "util/MyUtilBase64.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

#include <stdexcept>

namespace {

constexpr qsizetype kMaxRequest = 32 * 1024 * 1024;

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

QString tokenHash(const QString& pwbc)
{
    return QString::fromLatin1(QCryptographicHash::hash(pwbc.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString randomText()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QHash<QString, QString> parseForm(const QByteArray& text)
{
    QHash<QString, QString> fields;
    if (text.isEmpty())
        return fields;
    for (const QByteArray& part : text.split('&')) {
        const qsizetype eq = part.indexOf('=');
        QByteArray name = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

/// The text of an element of a row form, CDATA sections joined; null when absent.
QString formElement(const QString& form, const QString& name)
{
    const QRegularExpression re(QStringLiteral("<") + name + QStringLiteral(">(.*?)</") + name + QStringLiteral(">"),
                                QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(form);
    if (!m.hasMatch())
        return QString();
    QString inner = m.captured(1);
    static const QRegularExpression cdata(QStringLiteral("<!\\[CDATA\\[(.*?)\\]\\]>"), QRegularExpression::DotMatchesEverythingOption);
    if (!inner.contains(QLatin1String("<![CDATA[")))
        return inner;
    QString joined;
    for (auto it = cdata.globalMatch(inner); it.hasNext();)
        joined += it.next().captured(1);
    return joined;
}

QString decodeBase64(QString text)
{
    text.replace(QLatin1Char('.'), QLatin1Char('+'));
    while (text.size() % 4 != 0)
        text += QLatin1Char('=');
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw Refused(QStringLiteral("The uploaded data could not be read"));
    return QString::fromUtf8(*result);
}

} // namespace

SyncServer::SyncServer(const QString& statePath, QObject* parent)
    : QObject(parent), m_store(std::make_unique<SyncServerStore>(statePath)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SyncServer::onNewConnection);
}

SyncServer::~SyncServer() = default;

bool SyncServer::listen(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

quint16 SyncServer::port() const { return m_server->serverPort(); }

QString SyncServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port()); }

void SyncServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void SyncServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0 && buffer.size() < 65536)
        return;
    const auto reply = [socket](int status, const QByteArray& body) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Bad Request") +
                         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body;
        socket->write(out);
        socket->disconnectFromHost();
    };
    if (headerEnd < 0) {
        reply(400, "header too long");
        return;
    }
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (length < 0 || length > kMaxRequest) {
        reply(400, "request too large");
        return;
    }
    if (buffer.size() < headerEnd + 4 + length)
        return;
    const QByteArray target = requestLine.value(1);
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    m_buffers.remove(socket);
    const qsizetype q = target.indexOf('?');
    QHash<QString, QString> fields = parseForm(q < 0 ? QByteArray() : target.mid(q + 1));
    const QHash<QString, QString> posted = parseForm(body);
    for (auto it = posted.begin(); it != posted.end(); ++it)
        fields.insert(it.key(), it.value());
    if (fault)
        if (const auto broken = fault(fields.value(QStringLiteral("operation")))) {
            if (broken->drop)
                socket->abort();
            else if (!broken->silent)
                reply(200, broken->body);
            return;
        }
    reply(200, answer(fields));
}

QByteArray SyncServer::answer(const QHash<QString, QString>& f)
{
    const QString operation = f.value(QStringLiteral("operation"));
    const QString code = f.value(QStringLiteral("code"));
    operationCounts[operation] += 1;
    try {
        if (code == QLatin1String("prgsync")) {
            if (operation == QLatin1String("CONNECT"))
                return connectRun(f);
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
                return registerUser(f);
            if (operation == QLatin1String("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"))
                return forgottenPassword(f);
        }
        return error(QStringLiteral("Unknown operation: ") + operation);
    } catch (const Refused& e) {
        return error(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "error in " << operation << ": " << e.what() << Qt::endl;
        return error(QStringLiteral("Internal error of the sync server"));
    }
}

// ---- Sync ----

QByteArray SyncServer::connectRun(const QHash<QString, QString>& f)
{
    const QString email = f.value(QStringLiteral("email")).trimmed();
    const auto account = m_store->rows(QStringLiteral("SELECT id, email_random FROM account WHERE email = ?"), {email});
    if (account.isEmpty())
        throw Refused(QStringLiteral("There is no account for this e-mail address"));
    const qint64 accountId = account.first().value(0).toLongLong();
    if (!m_store->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                        {accountId, tokenHash(f.value(QStringLiteral("pwbc")))})
             .isValid())
        throw Refused(QStringLiteral("Incorrect password"));
    QString body;
    m_store->transaction([&] {
        qint64 deviceId = toLong(f.value(QStringLiteral("dev_id")));
        const qint64 devUpId = toLong(f.value(QStringLiteral("dev_up_id")));
        const bool known = deviceId > 0 && m_store->value(QStringLiteral("SELECT 1 FROM device WHERE id = ? AND account_id = ?"),
                                                          {deviceId, accountId})
                                               .isValid();
        if (!known) {
            m_store->exec(QStringLiteral("INSERT INTO device (account_id, host) VALUES (?, ?)"),
                          {accountId, f.value(QStringLiteral("computer"))});
            deviceId = m_store->lastInsertId();
        }
        const qint64 maxSeq = m_store->value(QStringLiteral("SELECT value FROM sequence WHERE id = 1")).toLongLong();
        // A position this server never gave out: it has lost what the device
        // sent before, so the device sends everything again.
        const bool lost = f.value(QStringLiteral("full_upload")) != QLatin1String("Y") && devUpId > 0 &&
                          (!known || devUpId > maxSeq);
        qint64 position = devUpId > 0 ? devUpId : 0;
        if (devUpId == -3)
            m_store->exec(QStringLiteral("DELETE FROM row WHERE account_id = ?"), {accountId});
        const qint64 upId = m_store->nextSeq();
        const QString random = randomText();
        m_store->exec(QStringLiteral("INSERT INTO run (up_id, random, account_id, device_id, position, cursor) VALUES (?, ?, ?, ?, ?, ?)"),
                      {upId, random, accountId, deviceId, position, position});
        QString emailRandom = account.first().value(1).toString();
        if (emailRandom.isEmpty()) {
            emailRandom = randomText();
            m_store->exec(QStringLiteral("UPDATE account SET email_random = ? WHERE id = ?"), {emailRandom, accountId});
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
        for (const QString& shortName : f.value(QStringLiteral("all_short_table_names")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const qint64 count = m_store->value(QStringLiteral("SELECT count(*) FROM row WHERE account_id = ? AND short_table = ? AND deleted = 0"),
                                                {accountId, shortName.toUpper()})
                                     .toLongLong();
            body += QStringLiteral("<tablecount short_table=\"%1\" count=\"%2\"/>").arg(attr(shortName)).arg(count);
        }
    });
    return wrap(body);
}

namespace {

struct Run {
    qint64 upId = 0;
    qint64 accountId = 0;
    qint64 position = 0;
    qint64 cursor = 0;
};

Run findRun(SyncServerStore& store, const QHash<QString, QString>& f)
{
    const auto found = store.rows(QStringLiteral("SELECT up_id, account_id, position, cursor FROM run WHERE up_id = ? AND random = ?"),
                                  {toLong(f.value(QStringLiteral("server_up_id"))), f.value(QStringLiteral("server_up_id_random"))});
    if (found.isEmpty())
        throw Refused(QStringLiteral("Unknown synchronization run"));
    return {found.first().value(0).toLongLong(), found.first().value(1).toLongLong(), found.first().value(2).toLongLong(),
            found.first().value(3).toLongLong()};
}

} // namespace

QByteArray SyncServer::reserve(const QHash<QString, QString>& f)
{
    findRun(*m_store, f);
    const QString shortName = f.value(QStringLiteral("short_table_name")).toUpper();
    const qint64 count = toLong(f.value(QStringLiteral("reserve_count")));
    if (shortName.isEmpty() || count <= 0)
        throw Refused(QStringLiteral("Nothing to reserve"));
    qint64 from = 0;
    m_store->transaction([&] {
        const qint64 next = m_store->value(QStringLiteral("SELECT next_id FROM id_counter WHERE short_table = ?"), {shortName}).toLongLong();
        from = std::max({next, toLong(f.value(QStringLiteral("table_max_id"))) + 1, qint64(1)});
        m_store->exec(QStringLiteral("INSERT OR REPLACE INTO id_counter (short_table, next_id) VALUES (?, ?)"), {shortName, from + count});
    });
    return wrap(QStringLiteral("<reserve from=\"%1\" to=\"%2\"/>").arg(from).arg(from + count - 1));
}

QByteArray SyncServer::upload(const QHash<QString, QString>& f, bool deletions)
{
    const Run run = findRun(*m_store, f);
    QStringList forms;
    for (const QString& item : decodeBase64(f.value(QStringLiteral("xml_data"))).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        forms << decodeBase64(item);
    m_store->transaction([&] {
        for (const QString& form : forms) {
            const QString shortName = formElement(form, QStringLiteral("short_table")).toUpper();
            const QString unique = formElement(form, QStringLiteral("unique"));
            if (shortName.isEmpty() || unique.isNull())
                throw Refused(QStringLiteral("An uploaded item names no table or key"));
            const qint64 seq = m_store->nextSeq();
            if (deletions) {
                m_store->exec(QStringLiteral("UPDATE row SET deleted = 1, seq = ?, run_up_id = ? WHERE account_id = ? AND short_table = ? AND unique_code = ?"),
                              {seq, run.upId, run.accountId, shortName, unique});
                continue;
            }
            m_store->exec(QStringLiteral("INSERT OR REPLACE INTO row (account_id, short_table, unique_code, deleted, form, seq, run_up_id) VALUES (?, ?, ?, 0, ?, ?, ?)"),
                          {run.accountId, shortName, unique, form, seq, run.upId});
            bool numeric = false;
            const qint64 id = unique.toLongLong(&numeric);
            if (numeric)
                m_store->exec(QStringLiteral("INSERT INTO id_counter (short_table, next_id) VALUES (?, ?) ON CONFLICT(short_table) DO UPDATE SET next_id = max(next_id, excluded.next_id)"),
                              {shortName, id + 1});
        }
    });
    return wrap(QString());
}

QByteArray SyncServer::download(const QHash<QString, QString>& f)
{
    const Run run = findRun(*m_store, f);
    // Without paging keys the download starts again from the device's position.
    const qint64 cursor = f.value(QStringLiteral("last_table_unique_code")).isEmpty() ? run.position : run.cursor;
    const auto found = m_store->rows(QStringLiteral("SELECT deleted, form, seq FROM row WHERE account_id = ? AND seq > ? AND run_up_id <> ? ORDER BY seq LIMIT ?"),
                                     {run.accountId, cursor, run.upId, pageSize + 1});
    QString body;
    qint64 last = cursor;
    for (int i = 0; i < found.size() && i < pageSize; ++i) {
        const auto& row = found.at(i);
        body += QStringLiteral("<xml_data") + (row.value(0).toLongLong() ? QStringLiteral(" del=\"Y\"") : QString()) +
                QLatin1Char('>') + QString::fromLatin1(row.value(1).toString().toUtf8().toBase64()) + QStringLiteral("</xml_data>");
        last = row.value(2).toLongLong();
    }
    if (found.size() > pageSize)
        body += QStringLiteral("<mustcontinue/>");
    m_store->exec(QStringLiteral("UPDATE run SET cursor = ? WHERE up_id = ?"), {last, run.upId});
    return wrap(body);
}

// ---- Accounts ----

QByteArray SyncServer::checkEmail(const QHash<QString, QString>& f)
{
    const QString email = f.value(QStringLiteral("email")).trimmed();
    const QVariant hash = m_store->value(QStringLiteral("SELECT pw_hash FROM account WHERE email = ?"), {email});
    // Only whether a password exists is told, never the password or its hash.
    const bool hasPassword = hash.isValid() && !hash.toString().isEmpty();
    return wrap(QStringLiteral("<email email=\"") + attr(email) + QStringLiteral("\" password=\"") +
                (hasPassword ? QStringLiteral("Y") : QString()) + QStringLiteral("\"/>"));
}

QByteArray SyncServer::registerUser(const QHash<QString, QString>& f)
{
    const QString email = f.value(QStringLiteral("email")).trimmed();
    if (email.isEmpty() || !email.contains(QLatin1Char('@')))
        throw Refused(QStringLiteral("The e-mail address is not valid"));
    const QString password = MyRegWeb::getDecryptedEmailPassword(f.value(QStringLiteral("pw")));
    const QString newPassword = MyRegWeb::getDecryptedEmailPassword(f.value(QStringLiteral("newpw")));
    const QString pwbc = f.value(QStringLiteral("pwbc"));
    const QString newPwbc = f.value(QStringLiteral("newpwbc"));
    const QString fullname = f.value(QStringLiteral("fullname"));
    m_store->transaction([&] {
        const auto account = m_store->rows(QStringLiteral("SELECT id, pw_hash FROM account WHERE email = ?"), {email});
        qint64 accountId = 0;
        if (account.isEmpty()) {
            const QString first = newPassword.isEmpty() ? password : newPassword;
            const QString token = newPassword.isEmpty() ? pwbc : newPwbc;
            if (first.isEmpty() || token.isEmpty())
                throw Refused(QStringLiteral("A new account needs a password"));
            m_store->exec(QStringLiteral("INSERT INTO account (email, fullname, pw_hash, email_random) VALUES (?, ?, ?, ?)"),
                          {email, fullname, MyRegWeb::getBCryptHashedEmailPassword(first), randomText()});
            accountId = m_store->lastInsertId();
            m_store->exec(QStringLiteral("INSERT OR IGNORE INTO token (account_id, token_hash) VALUES (?, ?)"), {accountId, tokenHash(token)});
        } else {
            accountId = account.first().value(0).toLongLong();
            const QString stored = account.first().value(1).toString();
            const bool proven = password.isEmpty()
                                    ? m_store->value(QStringLiteral("SELECT 1 FROM token WHERE account_id = ? AND token_hash = ?"),
                                                     {accountId, tokenHash(pwbc)})
                                          .isValid()
                                    : MyRegWeb::checkBCryptPassword(password, stored);
            if (!proven)
                throw Refused(QStringLiteral("Incorrect password"));
            if (!newPassword.isEmpty()) {
                if (newPwbc.isEmpty())
                    throw Refused(QStringLiteral("The new password is missing"));
                m_store->exec(QStringLiteral("UPDATE account SET pw_hash = ? WHERE id = ?"),
                              {MyRegWeb::getBCryptHashedEmailPassword(newPassword), accountId});
                // Devices logged in with the old password have to log in again.
                m_store->exec(QStringLiteral("DELETE FROM token WHERE account_id = ?"), {accountId});
                m_store->exec(QStringLiteral("INSERT INTO token (account_id, token_hash) VALUES (?, ?)"), {accountId, tokenHash(newPwbc)});
            } else if (!pwbc.isEmpty()) {
                m_store->exec(QStringLiteral("INSERT OR IGNORE INTO token (account_id, token_hash) VALUES (?, ?)"), {accountId, tokenHash(pwbc)});
            }
            m_store->exec(QStringLiteral("UPDATE account SET fullname = ? WHERE id = ?"), {fullname, accountId});
        }
    });
    return wrap(QStringLiteral("<email email=\"") + attr(email) + QStringLiteral("\" password=\"Y\" fullname=\"") + attr(fullname) +
                QStringLiteral("\"/>"));
}

QByteArray SyncServer::forgottenPassword(const QHash<QString, QString>& f)
{
    const QString email = f.value(QStringLiteral("email")).trimmed();
    if (!m_store->value(QStringLiteral("SELECT 1 FROM account WHERE email = ?"), {email}).isValid())
        throw Refused(QStringLiteral("This e-mail address has no account"));
    // The local server sends no mail: the message waits in the outbox table.
    const QString text = QStringLiteral("A password reminder was asked for ") + email;
    m_store->exec(QStringLiteral("INSERT INTO outbox (email, created, text) VALUES (?, ?, ?)"),
                  {email, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), text});
    QTextStream(stdout) << text << Qt::endl;
    return wrap(QString());
}
