#pragma once
// A plain HTTP client on POSIX sockets for tests that act as other clients
// would: from another loopback address, with half-sent requests, in threads.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace RawHttp {

struct Answer {
    /// 0 when no status line came.
    int status = 0;
    QByteArray body;
};

/// A GET of the sync service's fields, the connection closed after the answer.
QByteArray get(const QList<QPair<QString, QString>>& fields);
/// A POST of the fields as a form.
QByteArray post(const QList<QPair<QString, QString>>& fields);
/// Connects from the loopback address `from` and sends bytes; -1 when the connection fails.
int open(quint16 port, const QByteArray& bytes, const char* from = "127.0.0.1");
/// Reads until the server closes the connection or timeoutMs pass, then closes it.
Answer finish(int fd, int timeoutMs = 10000);
/// True when the server has closed the connection within timeoutMs.
bool closedByServer(int fd, int timeoutMs);
/// open() and finish() in one.
Answer send(quint16 port, const QByteArray& request, const char* from = "127.0.0.1", int timeoutMs = 10000);

} // namespace RawHttp
