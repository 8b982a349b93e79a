#pragma once

#include "util/MyException.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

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
    static QCoro::Task<QByteArray> getHttpUrlFile(QString url, bool asPost, int retries);
    /// The body as UTF-8 text (whatever encoding is named); raises when the
    /// body is not valid UTF-8. The empty text when the body is empty.
    static QCoro::Task<QString> getHttpUrlData(QString url, QString encoding, bool asPost = false);

    /// A value percent-encoded for a query string: UTF-8 bytes of everything
    /// but A-Z a-z 0-9 and - _ . ! ~ * ' ( ) become "%XX". A null text stays null.
    static QString getURLEncoded(const QString& text);
    /// Percent-decoding of UTF-8; "+" stays "+". A null text stays null.
    /// Raises for a "%" without two hexadecimal digits or bytes that are not UTF-8.
    static QString getURLDecoded(const QString& text);

    /// Milliseconds a transfer may go without any data before it fails.
    static int getTransferTimeout();
    static void setTransferTimeout(int ms);

    /// "Connection failed: " and the failure of the reply in the user's language,
    /// then its address in parentheses (no user, password or query).
    static QString connectionFailureText(const QNetworkReply& reply);
};
