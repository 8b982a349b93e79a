#pragma once

#include "util/MyException.h"
#include "util/MyHttpAnswer.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkReply;

/// An answer with a status of 300 or more (after redirects): the server was
/// reached and said no, which is not a fault of the network.
class MyHttpStatusError : public MyException {
public:
    MyHttpStatusError(const QString& message, int status, const QString& reason, const QString& address)
        : MyException(message), m_status(status), m_reason(reason), m_address(address)
    {
    }
    int status() const { return m_status; }
    /// The server's reason phrase; empty when it sent none.
    const QString& reason() const { return m_reason; }
    /// The address asked for, without user, query or fragment.
    const QString& address() const { return m_address; }

private:
    int m_status;
    QString m_reason;
    QString m_address;
};

/// The answer was larger than the program takes for its kind: announced so
/// (refused before its body was read) or grown past the cap (cut off).
class MyHttpTooLargeError : public MyException {
public:
    MyHttpTooLargeError(qint64 limit, const QString& address);
    /// The most bytes the program takes for this kind of answer.
    qint64 limit() const { return m_limit; }
    /// The address asked for, without user, query or fragment.
    const QString& address() const { return m_address; }

private:
    qint64 m_limit;
    QString m_address;
};

/// The answer did not come whole in time: no data for the transfer time-out,
/// or the whole transfer ran past the time its kind may take.
class MyHttpTimeoutError : public MyException {
public:
    using MyException::MyException;
};

/// Every request the program sends over the network: GET of a URL or POST of
/// its query as form fields, on the user-interface thread. Only http and
/// https addresses; an answer with a status outside 200-299 is a failure; a
/// transfer that stalls longer than the time-out fails. Failures are
/// MyException whose text never holds the URL's query.
class MyUtilHttp {
public:
    /// The body of the answer. With asPost the URL's query becomes the form
    /// fields of a POST to the address before the "?". Connection failures
    /// (refused, closed, host not found) are tried again up to retries times.
    /// The body is held to the limit of its kind (MyHttpTooLargeError, MyHttpTimeoutError).
    static QCoro::Task<QByteArray> getHttpUrlFile(QString url, bool asPost, int retries,
                                                  MyHttpAnswer kind = MyHttpAnswer::Short);
    /// The body as UTF-8 text (whatever encoding is named); raises when the
    /// body is not valid UTF-8. The empty text when the body is empty.
    static QCoro::Task<QString> getHttpUrlData(QString url, QString encoding, bool asPost = false,
                                               MyHttpAnswer kind = MyHttpAnswer::Short);

    /// A value percent-encoded for a query string: UTF-8 bytes of everything
    /// but A-Z a-z 0-9 and - _ . ! ~ * ' ( ) become "%XX". A null text stays null.
    static QString getURLEncoded(const QString& text);
    /// Percent-decoding of UTF-8; "+" stays "+". A null text stays null.
    /// Raises for a "%" without two hexadecimal digits or bytes that are not UTF-8.
    static QString getURLDecoded(const QString& text);

    /// Milliseconds a transfer may go without any data before it fails.
    static int getTransferTimeout();
    static void setTransferTimeout(int ms);

    /// The cap and the time of one kind of answer.
    static MyHttpLimit getLimit(MyHttpAnswer kind);
    /// Replaces one kind's limit (tests); nullopt restores the program's own.
    static void setLimit(MyHttpAnswer kind, std::optional<MyHttpLimit> limit);

    /// "Connection failed: " and the failure of the reply in the user's language,
    /// then its address in parentheses (no user, password or query).
    static QString connectionFailureText(const QNetworkReply& reply);
};

/// Holds one reply to the limit of its kind while its body is read: a
/// Content-Length over the cap aborts it before the body is read, and so do a
/// body that grows past the cap and a transfer that runs past its time. The
/// guard lives no longer than the reply.
class MyHttpReplyGuard {
public:
    MyHttpReplyGuard(QNetworkReply& reply, MyHttpAnswer kind);
    ~MyHttpReplyGuard() noexcept;
    MyHttpReplyGuard(const MyHttpReplyGuard&) = delete;
    MyHttpReplyGuard& operator=(const MyHttpReplyGuard&) = delete;

    /// Counts bytes just read from the reply; false once the reply is cut off
    /// (it is being aborted, and the bytes are to be dropped).
    bool take(qint64 bytes);
    bool isCut() const { return m_cut != Cut::None; }
    /// Raises the failure of a reply that was cut off; does nothing otherwise.
    void throwIfCut(const QString& address) const;

private:
    enum class Cut { None, TooLarge, Late };
    void cut(Cut why);
    bool late();

    QNetworkReply& m_reply;
    MyHttpLimit m_limit;
    qint64 m_startMs;
    qint64 m_taken = 0;
    Cut m_cut = Cut::None;
    QMetaObject::Connection m_headers;
};
