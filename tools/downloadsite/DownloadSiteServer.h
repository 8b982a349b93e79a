#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class HttpService;

/// Serves the files of a folder over HTTP GET on 127.0.0.1. Paths that
/// leave the folder get 404. With a rate the bodies are sent in slices, so a
/// download can be watched.
class DownloadSiteServer : public QObject {
public:
    /// Throws MyException when the port cannot be had.
    explicit DownloadSiteServer(const QString& root, quint16 port = 0, int bytesPerSecond = 0);
    ~DownloadSiteServer() noexcept override;

    quint16 port() const;
    QString url() const;
    int requestCount() const { return m_requests.load(); }

private:
    QString m_root;
    int m_rate;
    std::atomic<int> m_requests{0};
    std::unique_ptr<HttpService> m_http;
};
