#include "util/MyUtilHttp.h"

#include "util/MyClock.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxRedirects = 10;
int g_transferTimeoutMs = 30000;

constexpr qint64 kMiB = 1024 * 1024;

// Each kind's cap lies well above what a real answer of it holds; the time
// allows the whole cap over a slow line.
MyHttpLimit ownLimit(MyHttpAnswer kind)
{
    switch (kind) {
    case MyHttpAnswer::Short:
        return {1 * kMiB, 60'000};
    case MyHttpAnswer::News:
        return {2 * kMiB, 120'000};
    case MyHttpAnswer::Catalogue:
        return {16 * kMiB, 300'000};
    case MyHttpAnswer::SyncPage:
        // Above the sync server's cap on one request, so that any row it took comes back.
        return {64 * kMiB, 600'000};
    case MyHttpAnswer::Package:
        return {1024 * kMiB, 2 * 3600'000};
    case MyHttpAnswer::Image:
        return {4 * kMiB, 60'000};
    }
    return {1 * kMiB, 60'000};
}

std::optional<MyHttpLimit>& limitOverride(MyHttpAnswer kind)
{
    static std::optional<MyHttpLimit> overrides[6];
    return overrides[static_cast<int>(kind)];
}

QString sizeText(qint64 bytes)
{
    const struct {
        qint64 unit;
        const char* name;
    } units[] = {{1024 * kMiB, " GB"}, {kMiB, " MB"}, {1024, " KB"}};
    for (const auto& u : units)
        if (bytes >= u.unit)
            return QString::number(double(bytes) / double(u.unit), 'g', 4) + QLatin1String(u.name);
    return QString::number(bytes) + QStringLiteral(" B");
}

// A failure of the connection itself, worth another attempt.
class ConnectionFailure : public MyException {
public:
    using MyException::MyException;
};

QNetworkAccessManager& manager()
{
    // Owned by the application so it goes before the event loop does.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

struct DeleteLater {
    void operator()(QObject* o) const { o->deleteLater(); }
};

// The address as it may appear in a message: no user, password, query or fragment,
// and the host in the letters the user typed, not in its encoded request form.
QString safeUrl(const QUrl& url)
{
    const QString host = QUrl::fromAce(url.host(QUrl::FullyEncoded).toLatin1(), QUrl::IgnoreIDNWhitelist);
    QString text = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString encoded = url.host(QUrl::FullyEncoded);
    if (!host.isEmpty() && host != encoded) {
        const qsizetype at = text.indexOf(encoded);
        if (at >= 0)
            text.replace(at, encoded.size(), host);
    }
    return text;
}

QString withoutQuery(QString text, const QUrl& url)
{
    const QString safe = safeUrl(url);
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        if (!form.isEmpty())
            text.replace(form, safe);
    if (url.hasQuery()) {
        for (const QString& query : {url.query(QUrl::FullyEncoded), url.query(QUrl::PrettyDecoded), url.query(QUrl::FullyDecoded)})
            if (!query.isEmpty())
                text.replace(QLatin1Char('?') + query, QString()).replace(query, QString());
    }
    return text;
}

// Qt's own error texts stay English, so the common failures are told in our words.
QString errorText(const QNetworkReply& reply)
{
    const char* key = nullptr;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        key = "Connection_refused";
        break;
    case QNetworkReply::HostNotFoundError:
        key = "Host_not_found";
        break;
    case QNetworkReply::RemoteHostClosedError:
        key = "The_server_closed_the_connection";
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        key = "The_network_cannot_be_reached";
        break;
    case QNetworkReply::SslHandshakeFailedError:
        key = "The_secure_connection_could_not_be_set_up";
        break;
    default:
        return withoutQuery(reply.errorString(), reply.url());
    }
    return MyUtil::fordit2(QLatin1String(key));
}

bool isRetryable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QUrl checkedUrl(const QString& text)
{
    if (text.trimmed().isEmpty())
        throw MyException(MyUtil::fordit2(QStringLiteral("Missing internet address")));
    const QUrl url(text);
    if (!isWebUrl(url))
        throw MyException(MyUtil::fordit2(QStringLiteral("Only http and https addresses can be opened")) +
                          QStringLiteral(": ") + safeUrl(url));
    return url;
}

// The form body of a POST: the query's fields, each name and value decoded
// once and encoded again for the form. A later field replaces an earlier one
// of the same name in its place.
QByteArray formBody(const QString& query)
{
    std::vector<std::pair<QString, QString>> fields;
    if (!query.isNull()) {
        for (const QString& part : query.split(QLatin1Char('&'))) {
            if (part.isEmpty())
                throw MyException(MyUtil::fordit2(QStringLiteral("The request holds an empty field")));
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            const QString name = QUrl::fromPercentEncoding(part.left(eq < 0 ? part.size() : eq).toUtf8());
            const QString value = eq < 0 ? QString() : QUrl::fromPercentEncoding(part.mid(eq + 1).toUtf8());
            auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
            if (it != fields.end())
                it->second = value;
            else
                fields.emplace_back(name, value);
        }
    }
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    return body;
}

QCoro::Task<QByteArray> fetchOnce(QString urlText, bool asPost, MyHttpAnswer kind)
{
    QUrl url;
    QByteArray body;
    if (asPost) {
        const qsizetype q = urlText.indexOf(QLatin1Char('?'));
        url = checkedUrl(q < 0 ? urlText : urlText.left(q));
        body = formBody(q < 0 ? QString() : urlText.mid(q + 1));
    } else {
        url = checkedUrl(urlText);
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(g_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Redirects are counted below; the client's own limit only backs that up.
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);

    std::unique_ptr<QNetworkReply, DeleteLater> reply;
    if (asPost) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply.reset(manager().post(request, body));
    } else {
        reply.reset(manager().get(request));
    }

    // A redirect may only lead to another web address, and never from https to http.
    QString refusedRedirect;
    int redirects = 0;
    QNetworkReply* r = reply.get();
    // The handler refers to this frame: it must not outlive it.
    struct ScopedConnection {
        QMetaObject::Connection connection;
        ~ScopedConnection() { QObject::disconnect(connection); }
    } redirectHandler;
    const auto onRedirect = [r, &refusedRedirect, &redirects](const QUrl& target) {
        const QUrl from = r->url();
        if (++redirects > kMaxRedirects) {
            refusedRedirect = MyUtil::fordit2(QStringLiteral("The server redirected too many times"));
            QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
            return;
        }
        if (!isWebUrl(target) || (from.scheme().toLower() == QLatin1String("https") &&
                                  target.scheme().toLower() != QLatin1String("https"))) {
            refusedRedirect = MyUtil::fordit2(QStringLiteral("The server redirected to an address that cannot be opened")) +
                              QStringLiteral(": ") + safeUrl(target);
            // Not from inside the reply's own signal: abort() finishes the reply at once.
            QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
            return;
        }
        emit r->redirectAllowed();
    };
    redirectHandler.connection = QObject::connect(r, &QNetworkReply::redirected, r, onRedirect);

    // The body is taken as it comes, so that the client never holds more than the cap.
    MyHttpReplyGuard guard(*r, kind);
    QByteArray answer;
    ScopedConnection bodyReader;
    bodyReader.connection = QObject::connect(r, &QIODevice::readyRead, r, [r, &guard, &answer] {
        const QByteArray chunk = r->readAll();
        if (guard.take(chunk.size()))
            answer += chunk;
    });

    co_await qCoro(r).waitForFinished();

    const QString where = safeUrl(url);
    if (!refusedRedirect.isNull())
        throw MyException(refusedRedirect + QStringLiteral(" (") + where + QLatin1Char(')'));

    const QVariant statusAttribute = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = r->error();

    // An error status tells more than its page that was cut off.
    if (status > 299) {
        const QString reason = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw MyHttpStatusError(MyUtil::fordit2(QStringLiteral("The server answered with an error")) +
                                    QStringLiteral(": HTTP %1%2 (%3)")
                                        .arg(status)
                                        .arg(reason.isEmpty() ? QString() : QLatin1Char(' ') + reason, where),
                                status, reason, where);
    }
    guard.throwIfCut(where);
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw MyHttpTimeoutError(MyUtil::fordit2(QStringLiteral("The server did not answer in time")) +
                                 QStringLiteral(" (") + where + QLatin1Char(')'));
    if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
        throw MyException(MyUtil::fordit2(QStringLiteral("The server redirected too many times")) +
                          QStringLiteral(" (") + where + QLatin1Char(')'));
    if (error != QNetworkReply::NoError) {
        const QString message = MyUtilHttp::connectionFailureText(*r);
        if (isRetryable(error))
            throw ConnectionFailure(message);
        throw MyException(message);
    }
    const QByteArray rest = r->readAll();
    if (guard.take(rest.size()))
        answer += rest;
    guard.throwIfCut(where);
    // The client can report a transfer cut short by a closed connection as
    // complete; the announced length tells.
    const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = r->rawHeader("Content-Encoding").trimmed().toLower();
    if (status != 0 && status < 200)
        throw ConnectionFailure(MyUtil::fordit2(QStringLiteral("The server's answer was cut off")) +
                                QStringLiteral(" (") + where + QLatin1Char(')'));
    if (announced.isValid() && (encoding.isEmpty() || encoding == "identity") && announced.toLongLong() != answer.size())
        throw ConnectionFailure(MyUtil::fordit2(QStringLiteral("The server's answer was cut off")) +
                                QStringLiteral(": %1 / %2 bytes (%3)").arg(answer.size()).arg(announced.toLongLong()).arg(where));
    co_return answer;
}

} // namespace

QCoro::Task<QByteArray> MyUtilHttp::getHttpUrlFile(QString url, bool asPost, int retries, MyHttpAnswer kind)
{
    for (;;) {
        try {
            co_return co_await fetchOnce(url, asPost, kind);
        } catch (const ConnectionFailure&) {
            if (retries <= 0)
                throw;
        }
        --retries;
    }
}

QCoro::Task<QString> MyUtilHttp::getHttpUrlData(QString url, QString, bool asPost, MyHttpAnswer kind)
{
    const QByteArray bytes = co_await getHttpUrlFile(std::move(url), asPost, 2, kind);
    if (bytes.isEmpty())
        co_return QString(QLatin1String(""));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw MyException(MyUtil::fordit2(QStringLiteral("The server's answer is not valid UTF-8 text")));
    co_return text;
}

QString MyUtilHttp::getURLEncoded(const QString& text)
{
    if (text.isNull())
        return QString();
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral("!~*'()")));
}

QString MyUtilHttp::getURLDecoded(const QString& text)
{
    if (text.isNull())
        return QString();
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        const int hi = i + 1 < in.size() ? hex(in[i + 1]) : -1;
        const int lo = i + 2 < in.size() ? hex(in[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            throw MyException(QStringLiteral("Invalid percent-encoding at position %1").arg(i));
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder.decode(out);
    if (decoder.hasError())
        throw MyException(QStringLiteral("Percent-encoded bytes are not UTF-8 text"));
    return result;
}

int MyUtilHttp::getTransferTimeout() { return g_transferTimeoutMs; }

QString MyUtilHttp::connectionFailureText(const QNetworkReply& reply)
{
    return MyUtil::fordit2(QStringLiteral("Connection failed")) + QStringLiteral(": ") + errorText(reply) +
           QStringLiteral(" (") + safeUrl(reply.url()) + QLatin1Char(')');
}

void MyUtilHttp::setTransferTimeout(int ms) { g_transferTimeoutMs = ms; }

MyHttpLimit MyUtilHttp::getLimit(MyHttpAnswer kind)
{
    const std::optional<MyHttpLimit>& set = limitOverride(kind);
    return set ? *set : ownLimit(kind);
}

void MyUtilHttp::setLimit(MyHttpAnswer kind, std::optional<MyHttpLimit> limit) { limitOverride(kind) = limit; }

MyHttpTooLargeError::MyHttpTooLargeError(qint64 limit, const QString& address)
    : MyException(MyUtil::fordit2(QStringLiteral("The server's answer is larger than")) + QLatin1Char(' ') +
                  sizeText(limit) + QStringLiteral(" (") + address + QLatin1Char(')')),
      m_limit(limit), m_address(address)
{
}

MyHttpReplyGuard::MyHttpReplyGuard(QNetworkReply& reply, MyHttpAnswer kind)
    : m_reply(reply), m_limit(MyUtilHttp::getLimit(kind)), m_startMs(MyClock::currentTimeMillis())
{
    // The client reads ahead of us no further than this: unbounded, a busy
    // moment of the program would let a fast server fill the memory before
    // the first byte is counted.
    reply.setReadBufferSize(std::min<qint64>(m_limit.maxBytes + 1, 256 * 1024));
    // The length is judged when the headers come, before a byte of the body is read.
    m_headers = QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, [this] {
        const int status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant announced = m_reply.header(QNetworkRequest::ContentLengthHeader);
        if (status >= 200 && status <= 299 && announced.isValid() && announced.toLongLong() > m_limit.maxBytes)
            cut(Cut::TooLarge);
        else
            late();
    });
}

MyHttpReplyGuard::~MyHttpReplyGuard() noexcept { QObject::disconnect(m_headers); }

bool MyHttpReplyGuard::take(qint64 bytes)
{
    if (isCut())
        return false;
    m_taken += bytes;
    if (m_taken > m_limit.maxBytes) {
        cut(Cut::TooLarge);
        return false;
    }
    return !late();
}

bool MyHttpReplyGuard::late()
{
    // A body that trickles in never trips the client's own time-out, which
    // only waits for a pause; the clock is read as data comes.
    if (isCut() || MyClock::currentTimeMillis() - m_startMs <= m_limit.maxMs)
        return isCut();
    cut(Cut::Late);
    return true;
}

void MyHttpReplyGuard::cut(Cut why)
{
    m_cut = why;
    // Not from inside the reply's own signal: abort() finishes the reply at once.
    QMetaObject::invokeMethod(&m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void MyHttpReplyGuard::throwIfCut(const QString& address) const
{
    if (m_cut == Cut::TooLarge)
        throw MyHttpTooLargeError(m_limit.maxBytes, address);
    if (m_cut == Cut::Late)
        throw MyHttpTimeoutError(MyUtil::fordit2(QStringLiteral("The server did not answer in time")) +
                                 QStringLiteral(" (") + address + QLatin1Char(')'));
}
