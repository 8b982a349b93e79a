#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

/// An HTTP/1.1 server on GNU libmicrohttpd for the loopback servers: the
/// sync server, the download site and the tests' server. The library reads
/// and writes the wire; this class adds the limits every server here needs
/// and hands each complete request to a handler that may answer later, from
/// any thread, so slow work never holds up the other clients.
class HttpService {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Limits {
        /// Address to listen on; "127.0.0.1" unless the operator chose another.
        QString host = QStringLiteral("127.0.0.1");
        /// 0 takes a free port.
        quint16 port = 0;
        /// A connection with no traffic for this long is closed, a half-sent request included.
        unsigned idleTimeoutSeconds = 10;
        unsigned maxConnections = 512;
        unsigned maxConnectionsPerAddress = 64;
        /// Request bodies above this are refused with 413 before they are read.
        qint64 maxBodyBytes = 32 * 1024 * 1024;
        /// Bodies of all requests in flight together; a request that would pass it gets 503.
        qint64 maxBufferedBodyBytes = 96 * 1024 * 1024;
        /// Threads that run the handler; 0 runs it on the network thread, for handlers that only dispatch.
        int workers = 0;
        /// Threads that read and write the sockets.
        unsigned networkThreads = 2;
    };

    struct Request {
        QByteArray method;
        /// The path as sent, without the query.
        QString path;
        /// The query as sent, still percent-encoded; null when there is none.
        QString query;
        Headers headers;
        QByteArray body;
        /// The peer's IP address in text form.
        QString clientAddress;
        /// First header value of that name, ignoring case; empty when absent.
        QByteArray header(const QByteArray& name) const;
    };

    struct Response {
        int status = 200;
        QByteArray body;
        Headers headers;
        /// Send the body at most this fast (bytes per second; 0: at once).
        int bytesPerSecond = 0;
        /// A Content-Length larger than the body, then the connection closes.
        qint64 declaredLength = -1;
        /// The body sent again and again: up to declaredLength when that is
        /// set, else without end (chunked), as a hostile server does.
        bool repeatBody = false;
        /// Close the connection without answering.
        bool closeWithoutAnswer = false;
        void addHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }
    };

    /// One request waiting for its answer. reply() may be called once, from
    /// any thread; a request whose service has stopped ignores it.
    class Exchange {
    public:
        const Request& request() const { return m_request; }
        void reply(const Response& response);

    private:
        friend class HttpService;
        struct Shared;
        Request m_request;
        std::shared_ptr<Shared> m_shared;
        // libmicrohttpd's connection and request, valid while the request waits.
        void* m_connection = nullptr;
        void* m_state = nullptr;
        bool m_replied = false;
    };
    using Handler = std::function<void(const std::shared_ptr<Exchange>&)>;

    /// Starts listening; throws std::runtime_error when it cannot.
    HttpService(const Limits& limits, Handler handler);
    /// Requests still waiting are closed without an answer.
    ~HttpService() noexcept;
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    quint16 port() const { return m_port; }
    const Limits& limits() const { return m_limits; }

private:
    struct Impl;
    Limits m_limits;
    quint16 m_port = 0;
    std::unique_ptr<Impl> m_impl;
};
