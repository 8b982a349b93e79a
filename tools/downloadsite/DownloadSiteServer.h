#pragma once

#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

/// Serves the files of a folder over HTTP/1.0 GET on 127.0.0.1. Paths that
/// leave the folder get 404. With a rate the bodies are sent in slices, so a
/// download can be watched.
class DownloadSiteServer : public QObject {
public:
    explicit DownloadSiteServer(const QString& root, quint16 port = 0, int bytesPerSecond = 0);
    ~DownloadSiteServer() noexcept override;

    quint16 port() const;
    QString url() const;
    int requestCount() const { return m_requests; }

private:
    void onConnection();
    void answer(QTcpSocket* socket, const QByteArray& request);
    void sendSlowly(QTcpSocket* socket, QByteArray body);

    QString m_root;
    int m_rate;
    int m_requests = 0;
    QTcpServer* m_server;
};
