#pragma once

#include <QString>

/// The program's web addresses. The two sites' hosts are configuration
/// values (https); tests point the sites at a loopback server.
class MyHomePageUtil {
public:
    /// The host of the main site and of the Hungarian site, without "www.".
    static inline QString mainHost = QStringLiteral("lumenverse.org");
    static inline QString hungarianHost = QStringLiteral("lumenverse.hu");

    static QString getMyShortHomePage(const QString& language);
    static QString getMyWWWHomePage(const QString& language);
    /// The root of the language's site, "https://www." + host.
    static QString getSiteRoot(const QString& language);
    /// The home page with the language folder ("de/", "es/" or none); the
    /// current user-interface language when none is given.
    static QString getMyHomePage(const QString& language = QString());
    static QString getLumenverseDownloadWebStr(const QString& language);
    static QString getMyDownloadHomePage();
    static QString getMyHomePagePrivacyPolicy();
    /// The user's guide on the Hungarian site for "hu" (any case), else on the main one.
    static QString getUsersGuidePage();
};
