/*
 * Answers GET requests with files below one root folder, through an HttpService it owns. The
 * handler runs on the service's worker threads, so the request counter is atomic, while root and
 * rate stay fixed after construction. A request path is decoded, resolved to a real path and
 * compared with the root before its bytes are sent; what fails this gets 404.
 */
#include "downloadsite/DownloadSiteServer.h"

#include "httpservice/HttpService.h"
#include "util/MyException.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

// The root is stored in resolved form because the handler compares resolved paths with it.
// Resolving needs an existing folder, so the site is built first.
DownloadSiteServer::DownloadSiteServer(const QString& root, quint16 port, int bytesPerSecond)
    : m_root(QFileInfo(root).canonicalFilePath()), m_rate(bytesPerSecond)
{
    HttpService::Limits limits;
    limits.port = port;
    // Files are read on workers, so a large package holds up no other request.
    limits.workers = 4;
    // A slow download keeps its connection busy for minutes.
    limits.idleTimeoutSeconds = 60;
    try {
        m_http = std::make_unique<HttpService>(limits, [this](const std::shared_ptr<HttpService::Exchange>& exchange) {
            // Counts requests of other methods and those answered with 404 as well.
            ++m_requests;
            const HttpService::Request& request = exchange->request();
            HttpService::Response answer;
            answer.status = 404;
            answer.body = "not found";
            QByteArray type = "text/plain";
            if (request.method == "GET") {
                const QString path = QUrl::fromPercentEncoding(request.path.toUtf8());
                // Resolving removes ".." and follows links, and gives an empty string for a file
                // that does not exist.
                const QString file = QFileInfo(m_root + QLatin1Char('/') + path).canonicalFilePath();
                QFile f(file);
                // The slash after the root matters: with root "/tmp/site", the path
                // "/tmp/site2/a.xml" must not match.
                if (!file.isEmpty() && file.startsWith(m_root + QLatin1Char('/')) && QFileInfo(file).isFile() &&
                    f.open(QIODevice::ReadOnly)) {
                    answer.status = 200;
                    answer.body = f.readAll();
                    type = file.endsWith(QLatin1String(".xml"))   ? "text/xml; charset=utf-8"
                           : file.endsWith(QLatin1String(".jpg")) ? "image/jpeg"
                           : file.endsWith(QLatin1String(".php")) ? "text/plain"
                                                                  : "application/octet-stream";
                } else if (path.endsWith(QLatin1String("/downloads.php"))) {
                    // A path ending in "/downloads.php" is answered with "OK" when no such file
                    // exists; a real file of that name goes first.
                    answer.status = 200;
                    answer.body = "OK";
                }
            }
            answer.addHeader("Content-Type", type);
            // A tenth of the rate is what HttpService sends per slice. At 102400 bytes per second,
            // a body up to 10240 bytes would fit one slice and goes out unthrottled.
            if (m_rate > 0 && answer.body.size() > m_rate / 10)
                answer.bytesPerSecond = m_rate;
            exchange->reply(answer);
        });
    } catch (const std::exception& e) {
        throw MyException(QStringLiteral("The site cannot listen on port ") + QString::number(port) + QStringLiteral(": ") +
                          QString::fromLocal8Bit(e.what()));
    }
}

// Stops the service, which waits for running handlers, while the members they use still exist.
DownloadSiteServer::~DownloadSiteServer() noexcept { m_http.reset(); }

// The port really bound, which differs from the requested one when that was 0.
quint16 DownloadSiteServer::port() const { return m_http->port(); }

QString DownloadSiteServer::url() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port()); }
