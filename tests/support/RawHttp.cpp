/*
 * Builds HTTP/1.1 requests as plain bytes and exchanges them over blocking sockets. open()
 * connects and sends, and its descriptor then belongs to the caller, who passes it to finish() to
 * read the answer and close it. closedByServer() only watches a descriptor and leaves it open.
 * Both waits work against one fixed end time, so a server that trickles bytes cannot stretch them.
 */
#include "support/RawHttp.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

QByteArray form(const QList<QPair<QString, QString>>& fields)
{
    QByteArray out;
    for (const auto& [key, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        // Encoding both sides keeps separators inside values apart from real ones: key "a b" with
        // value "x&y" gives "a%20b=x%26y".
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

int remainingMs(std::chrono::steady_clock::time_point end)
{
    // Never below 0, because poll() takes a negative timeout as waiting without end.
    return static_cast<int>(
        std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count()));
}

} // namespace

QByteArray RawHttp::get(const QList<QPair<QString, QString>>& fields)
{
    return "GET /index.php?" + form(fields) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

QByteArray RawHttp::post(const QList<QPair<QString, QString>>& fields)
{
    // Built first, since Content-Length must give the size in bytes after encoding.
    const QByteArray body = form(fields);
    return "POST /index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

int RawHttp::open(quint16 port, const QByteArray& bytes, const char* from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    // The port is picked at connect, for the whole address pair: thousands of
    // short connections would run out of ports bound beforehand.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    // Binding sets the address the server sees as the client's; the port is still 0 here.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    for (qsizetype sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process. send() may take only part of the bytes, hence
        // the loop.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break; // the server may refuse before it has read everything
        sent += n;
    }
    return fd;
}

RawHttp::Answer RawHttp::finish(int fd, int timeoutMs)
{
    Answer answer;
    if (fd < 0)
        return answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray in;
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A timeout ends the reading too, and what has arrived by then is still parsed.
        if (::poll(&p, 1, remainingMs(end)) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    ::close(fd);
    const qsizetype headerEnd = in.indexOf("\r\n\r\n");
    // "HTTP/1.1 404 Not Found" splits at the spaces, and the second piece gives 404.
    const QList<QByteArray> statusLine = in.left(in.indexOf("\r\n")).split(' ');
    if (statusLine.size() >= 2 && statusLine.first().startsWith("HTTP/"))
        answer.status = statusLine.at(1).toInt();
    // Skips the four bytes of the blank line. The body stays as received, with no chunked coding
    // undone.
    if (headerEnd >= 0)
        answer.body = in.mid(headerEnd + 4);
    return answer;
}

bool RawHttp::closedByServer(int fd, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, remainingMs(end)) <= 0)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A reset connection counts as closed, just like an orderly end. Bytes that arrive before
        // it are thrown away.
        if (n <= 0)
            return true;
    }
}

RawHttp::Answer RawHttp::send(quint16 port, const QByteArray& request, const char* from, int timeoutMs)
{
    // A failed open() passes -1 on, which finish() turns into an answer with status 0.
    return finish(open(port, request, from), timeoutMs);
}
