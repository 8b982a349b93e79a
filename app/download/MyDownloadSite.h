#pragma once

#include "module/MyModule.h"
#include "util/Date.h"
#include "util/MyVector.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class MyDownloadRefreshDialog;

/// One download site with its catalogue: the default site (the download
/// host's start document lists its catalogue documents) or a user site (its
/// address is one catalogue document).
class MyDownloadSite {
public:
    /// A user site.
    MyDownloadSite(int rowId, const QString& name, const MyVector<QString>& moduleUrls);
    /// The default site: the download host's start document.
    static std::shared_ptr<MyDownloadSite> getDefSite();
    /// A site the user added, named by its address as typed. The address
    /// names one catalogue document, or is the root of a site (what the
    /// site tool prints), whose start document then lists the catalogue.
    static std::shared_ptr<MyDownloadSite> getUserSite(const QString& address);
    /// The address as the program reads it: trimmed, "http://" put before
    /// one without a scheme. Null when it cannot be a site's address.
    static QString userSiteUrl(const QString& address);

    int rowId = -1;
    QString name;
    /// Null for a user site that names one catalogue document.
    QString startUrl;
    /// "scheme://host[:port]" of a user site: its catalogue's package and
    /// picture addresses are relative to it. Empty for the default site,
    /// whose relative addresses lie on the download host.
    QString hostRoot;
    MyVector<QString> moduleUrlV;
    MyVector<std::optional<Date>> moduleUrlDateV;
    MyVector<bool> changeFlagV;
    /// The refresh task last started for the site (held weakly: the task holds the site).
    std::weak_ptr<MyDownloadRefreshDialog> refreshTask;
    /// The last refresh could not fetch the catalogue.
    bool catalogueFailed = false;
    /// What the last failed refresh told the user; empty when it failed without a word.
    QString catalogueFailure;
    /// The catalogue as read by the last import or load.
    MyVector<std::shared_ptr<MyModule>> moduleV;

    // ---- Refresh ----
    /// Fetches what changed since the last refresh and stores it (forced:
    /// everything, and rows of vanished modules are deleted).
    QCoro::Task<> downloadModuleXML(bool forced = false);
    bool isTodayFreshedModule();
    QString getDownloadRefreshPrgVersion();
    std::optional<Date> getDownloadRefreshDate();
    QCoro::Task<> fillStartModuleUrlRefreshValues(bool forced);
    QCoro::Task<> downloadStartModuleUrl();
    /// Whether the text lists catalogue documents (every module element names one by its url)
    /// rather than holding catalogue records.
    static bool isStartDocument(const QString& text);
    static void importStartModuleUrl(const QString& text, MyVector<QString>& urls,
                                     MyVector<std::optional<Date>>& dates);
    static QString getStartUrlXMLStr(const MyVector<QString>& urls, const MyVector<std::optional<Date>>& dates,
                                     const QString& startUrl);
    /// Replaces the records by those of a catalogue text, under the targeting rules.
    void importModuleXML(const QString& text);
    void refreshModuleDb(bool forced);
    /// Replaces the records by the stored catalogue.
    void loadModuleXML();
    /// The record of the code (exact); null when none.
    std::shared_ptr<MyModule> getModule(const QString& code) const;

    // ---- Targeting rules ("|"-separated lists, compared ignoring case) ----
    static bool isOk(const QString& allow, const QString& deny, const QString& values);
    static bool isPlatformOk(const QString& platform, const QString& notPlatform);
    static bool isCountryOk(const QString& allow, const QString& deny);
    static bool isEmailOk(const QString& allow, const QString& deny);
    static bool isLocaleOk(const QString& allow, const QString& deny);
    static bool isHostLangOk(const QString& allow, const QString& deny);
    static bool isPrgLangOk(const QString& allow, const QString& deny);
    static bool isModuleDownloadedOk(const QString& allow, const QString& deny);
    static bool isCountry3Ok(const QString& allow, const QString& deny);

    /// The program version the refresh markers and the minimum versions compare with.
    static QString programVersion();

private:
    void myInit();
};
