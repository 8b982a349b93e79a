/*
 * Wraps libmicrohttpd so that a handler can answer a request later and from another thread. A
 * network thread gathers headers and body, suspends the connection and passes an Exchange to the
 * handler, on a worker if there are workers. Exchange::reply() queues the answer and resumes the
 * connection. Throttled bodies are suspended between slices and woken by a timer thread. One mutex
 * guards the waiting exchanges and another the timed wake-ups; the destructor relies on both to
 * leave no connection suspended when the daemon stops.
 */
#include "HttpService.h"

#include <QThreadPool>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;

// Each connection's buffer for its request line, headers and body slices.
// libmicrohttpd maps a buffer above 32 KiB from the kernel and unmaps it at
// the connection's end, and that unmapping flushed every core's page tables:
// nearly half of the sync server's time under many short connections.
constexpr size_t kConnectionMemory = 32 * 1024;

// The buffer starts zeroed, so an address family other than IPv4 and IPv6 gives an empty text, as
// a null address does.
QString addressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!address)
        return QString();
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

// The first match wins, whatever its case. A missing header and one with an empty value look the
// same to the caller.
QByteArray HttpService::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

/// What an exchange and the service share: a stopped service ignores late answers.
struct HttpService::Exchange::Shared {
    // Guards both fields below and the replied flag of the exchanges.
    std::mutex mutex;
    bool stopped = false;
    // Keeps an exchange alive while its connection is suspended, even if the handler has let go of
    // it. An entry here means that its connection and state pointers are still valid.
    std::unordered_map<Exchange*, std::shared_ptr<Exchange>> pending;
};

struct HttpService::Impl {
    HttpService* owner = nullptr;
    Handler handler;
    MHD_Daemon* daemon = nullptr;
    // Declared after the handler, so it is destroyed before it: the pool's destructor waits for
    // jobs that still call the handler.
    std::unique_ptr<QThreadPool> workers;
    // Held by shared pointer because a handler may keep an exchange longer than the service lives;
    // its late reply() still finds a mutex to lock and the stopped flag.
    std::shared_ptr<Exchange::Shared> shared = std::make_shared<Exchange::Shared>();
    // Sum of the body bytes reserved by the requests in progress, over the network threads.
    std::atomic<qint64> buffered{0};

    // Timed wake-ups of throttled answers, on one thread of their own.
    std::mutex timerMutex;
    // Signalled when a wake-up is added or the service stops. The mutex above guards the map and
    // the stopping flag.
    std::condition_variable timerWake;
    std::multimap<Clock::time_point, MHD_Connection*> resumes;
    bool stopping = false;
    std::thread timer;

    /// One request from its first line to its end, owned by libmicrohttpd's connection.
    struct RequestState {
        Impl* impl = nullptr;
        QByteArray uri;
        QByteArray body;
        // This request's part of the shared budget, given back in onCompleted().
        qint64 reserved = 0;
        // libmicrohttpd calls onRequest() several times for one request, and these flags tell the
        // calls apart: headers seen, refusal sent, handler started, and close without an answer.
        bool started = false;
        bool refused = false;
        bool dispatched = false;
        bool drop = false;
        std::shared_ptr<Exchange> exchange;
    };

    /// A body sent in slices; lives as long as its libmicrohttpd response.
    struct Slices {
        Impl* impl = nullptr;
        MHD_Connection* connection = nullptr;
        QByteArray body;
        // Length promised to the client. A negative value, possible with a repeated body, means
        // unknown.
        qint64 declared = 0;
        int bytesPerSecond = 0;
        // The clock's zero point, so the first slice does not wait.
        Clock::time_point next{};
        bool repeat = false;
    };

    // Sleeps until the earliest wake-up and looks at the map again after waking, since an earlier
    // entry may have come in or the service may be stopping. The lock is held from the resume to
    // the erase, so the destructor cannot resume the same connection a second time.
    void runTimer()
    {
        std::unique_lock lock(timerMutex);
        while (!stopping) {
            if (resumes.empty()) {
                timerWake.wait(lock);
                continue;
            }
            const auto first = resumes.begin();
            if (first->first > Clock::now()) {
                timerWake.wait_until(lock, first->first);
                continue;
            }
            MHD_resume_connection(first->second);
            resumes.erase(first);
        }
    }

    /// Suspends the connection until the time comes; false when the service is stopping.
    bool suspendUntil(MHD_Connection* connection, Clock::time_point when)
    {
        // Suspending and adding the entry happen under one lock, so the timer cannot resume the
        // connection before it is suspended. Once stopping is set, no timer would wake it, hence
        // the refusal.
        std::lock_guard lock(timerMutex);
        if (stopping)
            return false;
        MHD_suspend_connection(connection);
        resumes.emplace(when, connection);
        timerWake.notify_one();
        return true;
    }

    // Called by libmicrohttpd whenever it can take more of the body; pos is the number of bytes
    // delivered so far. Returning 0 means nothing for now, which is right here because the
    // connection has just been suspended.
    static ssize_t readSlices(void* cls, uint64_t pos, char* buf, size_t max)
    {
        auto* s = static_cast<Slices*>(cls);
        const auto size = static_cast<uint64_t>(s->body.size());
        uint64_t from = pos;
        size_t n = 0;
        // The body is read round and round up to the declared length. With 10 bytes and a declared
        // length of 25, the reads at positions 0, 10 and 20 give 10, 10 and 5 bytes, and position
        // 25 ends the stream.
        if (s->repeat) {
            if (size == 0 || (s->declared >= 0 && pos >= static_cast<uint64_t>(s->declared)))
                return MHD_CONTENT_READER_END_OF_STREAM;
            from = pos % size;
            n = std::min<size_t>(max, size - from);
            if (s->declared >= 0)
                n = std::min<size_t>(n, static_cast<uint64_t>(s->declared) - pos);
        } else {
            // A promised length beyond the body ends in an error: with 100 bytes and 500 declared,
            // the client gets 100 and then a broken connection.
            if (pos >= size)
                return s->declared > s->body.size() ? MHD_CONTENT_READER_END_WITH_ERROR
                                                    : MHD_CONTENT_READER_END_OF_STREAM;
            n = std::min<size_t>(max, size - pos);
        }
        if (s->bytesPerSecond > 0) {
            const auto now = Clock::now();
            if (now < s->next)
                return s->impl->suspendUntil(s->connection, s->next) ? 0 : MHD_CONTENT_READER_END_WITH_ERROR;
            // A tenth of the rate every 100 ms: 102400 bytes per second give slices of at most
            // 10240. The minimum of 1 keeps a rate below 10 from yielding empty slices.
            n = std::min<size_t>(n, static_cast<size_t>(std::max(1, s->bytesPerSecond / 10)));
            // Counted from now, not from the planned time, so a late slice is not made up for by a
            // burst.
            s->next = now + std::chrono::milliseconds(100);
        }
        std::memcpy(buf, s->body.constData() + from, n);
        return static_cast<ssize_t>(n);
    }

    static void freeSlices(void* cls) { delete static_cast<Slices*>(cls); }

    // The caller gets its own reference and must release it with MHD_destroy_response() after
    // queueing.
    MHD_Response* build(MHD_Connection* connection, const Response& r)
    {
        MHD_Response* response = nullptr;
        // The callback is needed for a body that is throttled, repeated or shorter than its
        // promised length; other bodies are handed over in one piece.
        if (r.bytesPerSecond > 0 || r.declaredLength > r.body.size() || r.repeatBody) {
            // Without repetition, a declared length below the body's is raised to the body size,
            // so the body is not cut.
            const qint64 declared = r.repeatBody ? r.declaredLength : std::max<qint64>(r.declaredLength, r.body.size());
            auto* s = new Slices{this, connection, r.body, declared, r.bytesPerSecond, {}, r.repeatBody};
            const uint64_t length = declared >= 0 ? static_cast<uint64_t>(declared) : MHD_SIZE_UNKNOWN;
            response = MHD_create_response_from_callback(length, 64 * 1024, &readSlices, s, &freeSlices);
            // No response was made that would call freeSlices(), so the slices are freed here.
            if (!response)
                delete s;
        } else {
            // Copied, because the caller's Response may be gone before the network thread has sent
            // it.
            response = MHD_create_response_from_buffer(static_cast<size_t>(r.body.size()), const_cast<char*>(r.body.constData()),
                                                       MHD_RESPMEM_MUST_COPY);
        }
        if (!response)
            return nullptr;
        for (const auto& h : r.headers)
            MHD_add_response_header(response, h.first.constData(), h.second.constData());
        return response;
    }

    // Runs before libmicrohttpd splits the address, so the text still has its query and percent
    // escapes. The returned state becomes the context of the later callbacks for this request.
    static void* onUri(void* cls, const char* uri, MHD_Connection*)
    {
        auto* state = new RequestState;
        state->impl = static_cast<Impl*>(cls);
        state->uri = QByteArray(uri);
        return state;
    }

    // Also runs for requests that broke off, which makes it the one place where the budget is
    // given back and the state deleted.
    static void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode)
    {
        auto* state = static_cast<RequestState*>(*context);
        if (!state)
            return;
        state->impl->buffered -= state->reserved;
        delete state;
        *context = nullptr;
    }

    static MHD_Result onHeader(void* cls, MHD_ValueKind, const char* key, const char* value)
    {
        static_cast<Headers*>(cls)->append({QByteArray(key), QByteArray(value ? value : "")});
        return MHD_YES;
    }

    // Answers from the network thread without involving the handler. The flag makes later
    // onRequest() calls swallow the rest of the body; a response that cannot be built closes the
    // connection.
    MHD_Result refuse(MHD_Connection* connection, RequestState* state, int status, const QByteArray& text)
    {
        state->refused = true;
        Response r;
        r.status = status;
        r.body = text;
        r.addHeader("Content-Type", "text/plain");
        r.addHeader("Connection", "close");
        MHD_Response* response = build(connection, r);
        const MHD_Result queued = response ? MHD_queue_response(connection, static_cast<unsigned>(status), response) : MHD_NO;
        if (response)
            MHD_destroy_response(response);
        return queued;
    }

    /// Counts the bytes against the shared budget; false when it is spent.
    bool reserve(RequestState* state, qint64 bytes)
    {
        const qint64 cap = owner->m_limits.maxBufferedBodyBytes;
        // Several network threads may reserve at once. A failed exchange reloads the current sum,
        // so the cap is tested again: with a cap of 100 and 90 in use, 10 more pass and 20 do not.
        qint64 now = buffered.load();
        do {
            if (now + bytes > cap)
                return false;
        } while (!buffered.compare_exchange_weak(now, now + bytes));
        state->reserved += bytes;
        return true;
    }

    // Runs first with the headers alone, then for each piece of the body, then with no upload data
    // when the body is complete, and again after the connection is resumed. Returning MHD_NO
    // closes the connection.
    static MHD_Result onRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                                const char* upload, size_t* uploadSize, void** context)
    {
        auto* impl = static_cast<Impl*>(cls);
        auto* state = static_cast<RequestState*>(*context);
        if (!state)
            return MHD_NO;
        const Limits& limits = impl->owner->m_limits;
        if (!state->started) {
            state->started = true;
            auto exchange = std::make_shared<Exchange>();
            Request& request = exchange->m_request;
            request.method = QByteArray(method);
            // "/a?b=c" gives the path "/a" and the query "b=c". Percent escapes stay as they are;
            // decoding is left to the handler.
            const qsizetype q = state->uri.indexOf('?');
            request.path = QString::fromLatin1(q < 0 ? state->uri : state->uri.left(q));
            if (q >= 0)
                request.query = QString::fromLatin1(state->uri.mid(q + 1));
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &onHeader, &request.headers);
            if (const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
                request.clientAddress = addressText(info->client_addr);
            exchange->m_shared = impl->shared;
            exchange->m_connection = connection;
            exchange->m_state = state;
            state->exchange = std::move(exchange);
            // A declared length is judged before a byte of the body is read.
            const QByteArray length = state->exchange->m_request.header("Content-Length");
            // A body without a declared length passes here and is counted piece by piece below.
            if (!length.isEmpty()) {
                bool ok = false;
                const qint64 declared = length.toLongLong(&ok);
                if (!ok || declared < 0 || declared > limits.maxBodyBytes)
                    return impl->refuse(connection, state, 413, "request too large");
                if (!impl->reserve(state, declared))
                    return impl->refuse(connection, state, 503, "busy");
                state->body.reserve(declared);
            }
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            // Setting the size to 0 tells libmicrohttpd that the whole piece was taken, which
            // holds for a refused request too.
            const qint64 n = static_cast<qint64>(*uploadSize);
            *uploadSize = 0;
            if (state->refused)
                return MHD_YES;
            if (state->body.size() + n > limits.maxBodyBytes)
                return impl->refuse(connection, state, 413, "request too large");
            // Reserves just what is missing: with 600 bytes reserved and 1000 reached, 400 more. A
            // body within its declared length needs nothing further.
            if (state->body.size() + n > state->reserved && !impl->reserve(state, state->body.size() + n - state->reserved))
                return impl->refuse(connection, state, 503, "busy");
            state->body.append(upload, n);
            return MHD_YES;
        }
        if (state->refused)
            return MHD_YES;
        if (state->dispatched) {
            // Resumed: an answer is queued, or the connection is to close without one.
            return state->drop ? MHD_NO : MHD_YES;
        }
        state->dispatched = true;
        std::shared_ptr<Exchange> exchange = state->exchange;
        // The bytes move to the exchange but stay counted in the budget until the request
        // completes.
        exchange->m_request.body = std::move(state->body);
        state->body = QByteArray();
        {
            // Registering and suspending are one step under the mutex, so neither a reply nor the
            // destructor can resume the connection too early. The lock must end before the handler
            // runs, as reply() takes the same mutex.
            std::lock_guard lock(impl->shared->mutex);
            if (impl->shared->stopped)
                return MHD_NO;
            impl->shared->pending.emplace(exchange.get(), exchange);
            MHD_suspend_connection(connection);
        }
        if (impl->workers) {
            impl->workers->start([impl, exchange] { impl->handler(exchange); });
        } else {
            // Without workers the handler runs on the network thread and holds up its other
            // connections until it returns.
            impl->handler(exchange);
        }
        return MHD_YES;
    }

    /// Answers or drops one waiting exchange; the caller holds the shared mutex.
    void finish(Exchange& exchange, const Response* r)
    {
        // Both pointers are read first. After the resume at the end, a network thread may complete
        // the request and delete the state, so nothing of it may be touched from then on.
        auto* connection = static_cast<MHD_Connection*>(exchange.m_connection);
        auto* state = static_cast<RequestState*>(exchange.m_state);
        exchange.m_replied = true;
        MHD_Response* response = r && !r->closeWithoutAnswer ? build(connection, *r) : nullptr;
        if (response) {
            MHD_queue_response(connection, static_cast<unsigned>(r->status), response);
            MHD_destroy_response(response);
        } else {
            // No answer is queued; the resumed onRequest() sees this flag and closes the
            // connection.
            state->drop = true;
        }
        shared->pending.erase(&exchange);
        MHD_resume_connection(connection);
    }
};

void HttpService::Exchange::reply(const Response& response)
{
    // The first answer counts, later ones are ignored. The state pointer may be used only after
    // this test, because it can be dangling once an answer was given or the service stopped.
    std::lock_guard lock(m_shared->mutex);
    if (m_replied || m_shared->stopped)
        return;
    static_cast<Impl::RequestState*>(m_state)->impl->finish(*this, &response);
}

// Handler, workers and timer are ready before the daemon starts, because requests can arrive from
// that moment on.
HttpService::HttpService(const Limits& limits, Handler handler) : m_limits(limits), m_impl(std::make_unique<Impl>())
{
    m_impl->owner = this;
    m_impl->handler = std::move(handler);
    if (limits.workers > 0) {
        m_impl->workers = std::make_unique<QThreadPool>();
        m_impl->workers->setMaxThreadCount(limits.workers);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(limits.port);
    // Tested before the timer thread exists, so throwing leaves no thread to join.
    if (inet_pton(AF_INET, limits.host.toLatin1().constData(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + limits.host.toStdString());
    m_impl->timer = std::thread([impl = m_impl.get()] { impl->runTimer(); });
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    m_impl->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Impl::onRequest, m_impl.get(), MHD_OPTION_SOCK_ADDR, &address,
        MHD_OPTION_URI_LOG_CALLBACK, &Impl::onUri, m_impl.get(), MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, m_impl.get(),
        MHD_OPTION_CONNECTION_TIMEOUT, limits.idleTimeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, limits.maxConnections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.maxConnectionsPerAddress, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        kConnectionMemory, MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits.networkThreads), MHD_OPTION_END);
    // The destructor does not run when a constructor throws, and destroying a thread that is still
    // joinable ends the program, so the timer is stopped by hand.
    if (!m_impl->daemon) {
        {
            std::lock_guard lock(m_impl->timerMutex);
            m_impl->stopping = true;
        }
        m_impl->timerWake.notify_one();
        m_impl->timer.join();
        throw std::runtime_error("cannot listen on " + limits.host.toStdString() + ":" + std::to_string(limits.port));
    }
    // Asked from the daemon, since port 0 lets the system choose one.
    m_port = MHD_get_daemon_info(m_impl->daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

HttpService::~HttpService() noexcept
{
    // Throttled answers wake at once and end; waiting requests close unanswered.
    {
        std::lock_guard lock(m_impl->timerMutex);
        m_impl->stopping = true;
        // A connection resumed here asks for its next slice; if that is not yet due,
        // suspendUntil() refuses and the body ends with an error.
        for (const auto& [when, connection] : m_impl->resumes)
            MHD_resume_connection(connection);
        m_impl->resumes.clear();
    }
    m_impl->timerWake.notify_one();
    m_impl->timer.join();
    // Handlers already started or queued can still answer, as the stopped flag is not yet set.
    if (m_impl->workers)
        m_impl->workers->waitForDone();
    {
        std::lock_guard lock(m_impl->shared->mutex);
        // finish() removes the entry it is given, so the loop takes the first one until none is
        // left. Setting the flag under the same lock lets no new request slip in between.
        while (!m_impl->shared->pending.empty())
            m_impl->finish(*m_impl->shared->pending.begin()->second, nullptr);
        m_impl->shared->stopped = true;
    }
    // Comes last because libmicrohttpd must not be stopped while connections are suspended.
    MHD_stop_daemon(m_impl->daemon);
}
