#pragma once
// An HTTP server on 127.0.0.1 inside the test process. It serves canned
// answers by path and records every request it receives, so tests can assert
// on what the program sent and on how it treats each kind of answer. The
// sockets are served on the library's threads; the answers are chosen and the
// requests recorded on this object's thread, between the test's own steps.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <deque>
#include <memory>

class HttpService;

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Answer {
        int status = 200;
        QByteArray body;
        Headers headers;
        /// Milliseconds to wait before answering.
        int delayMs = 0;
        /// When set, a redirect (302 unless status says otherwise) to this location.
        QString redirectTo;
        /// Close the connection without a byte of answer, as a server that
        /// goes away does. (The HTTP client may resend such a request once on
        /// its own, so the count of attempts blurs.)
        bool dropConnection = false;
        /// A Content-Length larger than the body, then the connection closes.
        qint64 declaredLength = -1;
        /// The body sent again and again: up to declaredLength (announced as
        /// the Content-Length) when that is set, else without end.
        bool endless = false;
        /// Send the body at most this fast (bytes per second; 0: at once).
        int bytesPerSecond = 0;
    };

    struct Request {
        QByteArray method;
        /// The path without the query.
        QString path;
        /// The query as sent, still percent-encoded; null when there is none.
        QString query;
        Headers headers;
        QByteArray body;
        /// First header value of that name, ignoring case; empty when absent.
        QByteArray header(const QByteArray& name) const;
    };

    /// Listens on a free port of 127.0.0.1.
    LoopbackHttpServer();
    ~LoopbackHttpServer() noexcept override;

    quint16 port() const;
    /// "http://127.0.0.1:<port>" followed by pathAndQuery (which begins with "/").
    QString url(const QString& pathAndQuery) const;

    /// The answer to every request for path (without query). Unknown paths get 404.
    void setAnswer(const QString& path, const Answer& answer);
    /// An answer for the next request of path only; queued answers come
    /// first, in order, before the standing one.
    void queueAnswer(const QString& path, const Answer& answer);

    const QList<Request>& requests() const { return m_requests; }
    int requestCount(const QString& path) const;

private:
    Answer answerFor(const QString& path);

    std::unique_ptr<HttpService> m_http;
    QHash<QString, Answer> m_answers;
    QHash<QString, std::deque<Answer>> m_queued;
    QList<Request> m_requests;
};
