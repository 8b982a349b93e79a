#pragma once

#include <QString>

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

private:
    static inline QString s_root;
};
