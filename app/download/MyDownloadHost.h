#pragma once

#include "util/MyException.h"
#include "util/MyHttpAnswer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

/// A request to the download host that failed for the network or the server
/// (refused, timed out, an error status): the callers that stay silent about
/// a missing network tell it from a bad answer by this type.
class MyDownloadNetworkFailure : public MyException {
public:
    using MyException::MyException;
};

/// The site was reached and answered with an error status (404 for a file
/// it does not have). Silent callers take it as a network failure; the
/// download screen tells the user what the site answered.
class MyDownloadSiteAnswer : public MyDownloadNetworkFailure {
public:
    MyDownloadSiteAnswer(int status, const QString& reason, const QString& address);
    int status() const { return m_status; }
    const QString& address() const { return m_address; }
    /// What the user is told: "The site has no file …" for 404 and 410,
    /// else "The site answered …" with the status; the address on a line below.
    static QString describe(int status, const QString& reason, const QString& address);

private:
    int m_status;
    QString m_address;
};

/// A catalogue document of the site that cannot be read (no catalogue in
/// it, a date that does not parse): the site's fault, not the program's.
class MyDownloadCatalogueError : public MyException {
public:
    /// detail: the reader's own message; address: the document, when known.
    MyDownloadCatalogueError(const QString& detail, const QString& address);
    /// "The site's catalogue could not be read.", then the detail and the address.
    static QString describe(const QString& detail, const QString& address);
};

/// The web server of the module catalogue, the packages, the pictures and
/// the news. Its root is a configuration value: the environment variable
/// LUMENVERSE_DOWNLOAD_SITE (for a local site, "http://127.0.0.1:8090"), else
/// the https default; tests set it directly.
class MyDownloadHost {
public:
    /// "scheme://host[:port]" without a closing slash.
    static QString getRoot();
    /// Replaces the root (tests); the empty text restores the configured one.
    static void setRoot(const QString& root);
    /// The host's name: the default site's name.
    static QString getName();
    /// The default site's start document.
    static QString getStartDocumentUrl();
    /// The news feed's start document.
    static QString getBlogStartDocumentUrl();
    /// An absolute http or https address as it is; any other is a path on the host.
    static QString resolve(const QString& url);
    static bool isAbsoluteUrl(const QString& url);
    /// Hands the root to the catalogue's picture addresses.
    static void install();
    /// GET of an address (resolved on the host) as UTF-8 text or as bytes,
    /// held to the limit of its kind; every failure of the request comes out
    /// as MyDownloadNetworkFailure, but an answer over the cap, which is the
    /// site's doing and stays MyHttpTooLargeError.
    static QCoro::Task<QString> fetchText(QString url, MyHttpAnswer kind);
    static QCoro::Task<QByteArray> fetchBytes(QString url, MyHttpAnswer kind);
    /// Web sites that offer audio Bible files (the audio help names them), and
    /// the one added for Hungarian users.
    static QStringList audioBibleSites();
    static QString audioBibleSiteHu();
    /// The address of a document named relative to another one.
    static QString resolveBeside(const QString& base, const QString& url);

private:
    static inline QString s_root;
};
