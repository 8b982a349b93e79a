#include "support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("loopback server cannot listen: %s", qPrintable(m_server->errorString()));
}

LoopbackHttpServer::~LoopbackHttpServer() noexcept = default;

quint16 LoopbackHttpServer::port() const { return m_server->serverPort(); }

QString LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery);
}

void LoopbackHttpServer::setAnswer(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }

void LoopbackHttpServer::queueAnswer(const QString& path, const Answer& answer) { m_queued[path].push_back(answer); }

int LoopbackHttpServer::requestCount(const QString& path) const
{
    int n = 0;
    for (const auto& r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const qsizetype q = target.indexOf('?');
    request.path = QString::fromLatin1(q < 0 ? target : target.left(q));
    if (q >= 0)
        request.query = QString::fromLatin1(target.mid(q + 1));
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    length = request.header("Content-Length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    m_requests.append(request);
    answer(socket, request);
}

LoopbackHttpServer::Answer LoopbackHttpServer::answerFor(const QString& path)
{
    auto queued = m_queued.find(path);
    if (queued != m_queued.end() && !queued->empty()) {
        Answer a = queued->front();
        queued->pop_front();
        return a;
    }
    auto it = m_answers.constFind(path);
    if (it != m_answers.cend())
        return *it;
    Answer missing;
    missing.status = 404;
    missing.body = "<html><body>Not found</body></html>";
    return missing;
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    const Answer a = answerFor(request.path);
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, a] {
        if (!guard)
            return;
        if (a.dropConnection) {
            guard->write("HTTP/1.1 2");
            guard->disconnectFromHost();
            return;
        }
        int status = a.status;
        Headers headers = a.headers;
        if (!a.redirectTo.isEmpty()) {
            if (status < 300 || status > 399)
                status = 302;
            headers.append({"Location", a.redirectTo.toUtf8()});
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
        const int length = a.declaredLength >= 0 ? a.declaredLength : static_cast<int>(a.body.size());
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Connection: close\r\n";
        for (const auto& h : headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "\r\n" + a.body;
        guard->write(out);
        guard->disconnectFromHost();
    };
    if (a.delayMs > 0)
        QTimer::singleShot(a.delayMs, socket, send);
    else
        send();
}
