/*
 * Serves canned answers over HttpService and records what was asked. The service's callback posts
 * each exchange to this object's thread, where the request is copied into the record, an answer is
 * chosen by path and the reply is sent, at once or from a timer. That thread must run its event
 * loop, or clients wait without an answer. Queued answers are used up before the standing answer
 * of the same path.
 */
#include "support/LoopbackHttpServer.h"

#include "httpservice/HttpService.h"

#include <QTimer>

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    // Null as well as empty, so a header sent with an empty value can look the same as an absent
    // one.
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
{
    const auto onRequest = [this](const std::shared_ptr<HttpService::Exchange>& exchange) {
        // Answers and the record belong to the test's thread, as the test changes them between requests.
        QMetaObject::invokeMethod(
            this,
            [this, exchange] {
                const HttpService::Request& in = exchange->request();
                Request request;
                request.method = in.method;
                request.path = in.path;
                request.query = in.query;
                request.headers = in.headers;
                request.body = in.body;
                // Recorded before the reply, so a client that has its answer is already in the
                // count.
                m_requests.append(request);
                const Answer a = answerFor(request.path);
                HttpService::Response out;
                out.closeWithoutAnswer = a.dropConnection;
                out.status = a.status;
                out.headers = a.headers;
                if (!a.redirectTo.isEmpty()) {
                    // The default status 200 becomes 302, while a chosen 307 is kept.
                    if (out.status < 300 || out.status > 399)
                        out.status = 302;
                    out.addHeader("Location", a.redirectTo.toUtf8());
                }
                out.addHeader("Connection", "close");
                // A declared length of 3 cuts "hello" to "hel"; a length of 10 leaves all five
                // bytes, fewer than announced. An endless body stays whole, since it is the piece
                // to be repeated.
                out.body = a.declaredLength >= 0 && !a.endless ? a.body.left(a.declaredLength) : a.body;
                out.declaredLength = a.declaredLength;
                out.repeatBody = a.endless;
                out.bytesPerSecond = a.bytesPerSecond;
                // The exchange is held by the timer's function, so it lives until the delayed
                // reply.
                if (a.delayMs > 0)
                    QTimer::singleShot(a.delayMs, this, [exchange, out] { exchange->reply(out); });
                else
                    exchange->reply(out);
            },
            Qt::QueuedConnection);
    };
    try {
        m_http = std::make_unique<HttpService>(HttpService::Limits{}, onRequest);
    } catch (const std::exception& e) {
        qFatal("loopback server cannot listen: %s", e.what());
    }
}

// The service stops first, so no request reaches a half-destroyed server.
LoopbackHttpServer::~LoopbackHttpServer() noexcept { m_http.reset(); }

quint16 LoopbackHttpServer::port() const { return m_http->port(); }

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

LoopbackHttpServer::Answer LoopbackHttpServer::answerFor(const QString& path)
{
    // Looked up with find(), as operator[] would add an empty queue for each path asked. A used-up
    // queue falls through to the standing answer.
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
