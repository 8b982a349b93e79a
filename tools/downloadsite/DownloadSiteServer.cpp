#include "downloadsite/DownloadSiteServer.h"

#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

DownloadSiteServer::DownloadSiteServer(const QString& root, quint16 port, int bytesPerSecond)
    : m_root(QFileInfo(root).canonicalFilePath()), m_rate(bytesPerSecond), m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        throw MyException(QStringLiteral("The site cannot listen on port ") + QString::number(port) +
                          QStringLiteral(": ") + m_server->errorString());
    connect(m_server, &QTcpServer::newConnection, this, &DownloadSiteServer::onConnection);
}

DownloadSiteServer::~DownloadSiteServer() noexcept = default;

quint16 DownloadSiteServer::port() const { return m_server->serverPort(); }

QString DownloadSiteServer::url() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port()); }

void DownloadSiteServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->contains("\r\n\r\n") && buffer->size() < 65536) {
                answer(socket, *buffer);
                buffer->clear();
            } else if (buffer->size() >= 65536) {
                socket->abort();
            }
        });
    }
}

void DownloadSiteServer::answer(QTcpSocket* socket, const QByteArray& request)
{
    ++m_requests;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    QByteArray status = "404 Not Found";
    QByteArray body = "not found";
    QByteArray type = "text/plain";
    if (line.size() >= 2 && line[0] == "GET") {
        const QString path = QUrl::fromPercentEncoding(line[1].split('?').first());
        const QString file = QFileInfo(m_root + QLatin1Char('/') + path).canonicalFilePath();
        QFile f(file);
        if (!file.isEmpty() && file.startsWith(m_root + QLatin1Char('/')) && QFileInfo(file).isFile() &&
            f.open(QIODevice::ReadOnly)) {
            status = "200 OK";
            body = f.readAll();
            type = file.endsWith(QLatin1String(".xml"))   ? "text/xml; charset=utf-8"
                   : file.endsWith(QLatin1String(".jpg")) ? "image/jpeg"
                   : file.endsWith(QLatin1String(".php")) ? "text/plain"
                                                          : "application/octet-stream";
        } else if (path.endsWith(QLatin1String("/downloads.php"))) {
            status = "200 OK";
            body = "OK";
        }
    }
    socket->write("HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    if (m_rate > 0 && body.size() > m_rate / 10) {
        sendSlowly(socket, body);
        return;
    }
    socket->write(body);
    socket->disconnectFromHost();
}

void DownloadSiteServer::sendSlowly(QTcpSocket* socket, QByteArray body)
{
    QPointer<QTcpSocket> alive(socket);
    auto timer = new QTimer(socket);
    auto rest = std::make_shared<QByteArray>(std::move(body));
    const int slice = qMax(1, m_rate / 10);
    connect(timer, &QTimer::timeout, socket, [alive, timer, rest, slice] {
        if (!alive || alive->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        alive->write(rest->left(slice));
        rest->remove(0, slice);
        if (rest->isEmpty()) {
            timer->stop();
            alive->disconnectFromHost();
        }
    });
    timer->start(100);
}
