#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MyTranslateSpeaker;

/// What tests may replace in the program, in one place. The program reads
/// these through get(); left empty, each one lets the program do what it does
/// on its own. A test sets what it needs and puts back what it changed.
///
/// Replaced through their own setters, which carry rules of their own: the
/// clock (MyClock::setInstance), the screens' interfaces (each one's
/// setInstance), the error dialog (MyUtil::setErrorPresenter), the download
/// site (MyDownloadHost::setRoot), the sync service (MySyncConfig::setBaseUrlOverride),
/// the request time-out (MyUtilHttp::setTransferTimeout), the settings store
/// and locale (MyLanguageUtil::setSettingStore, setLocaleNameSource) and the
/// native services (Native::setRegistry).
struct MyTestSupport {
    /// Deletes a module file; true on success. Empty: the file is removed.
    std::function<bool(const QString& path)> removeModuleFile;
    /// Makes the translate dialog's player. Empty: the program's own.
    std::function<std::shared_ptr<MyTranslateSpeaker>()> makeTranslateSpeaker;
    /// Closes the reading panel's hover pop-up. Empty: the panel's own.
    std::function<void()> dismissHoverPopup;
    /// Runs after a downloaded package is put in place. Empty: the module
    /// registry is reopened, so the readers list the new module at once.
    std::function<void()> afterInstall;
    /// The root of both web sites ("http://127.0.0.1:port"). Empty: the https sites.
    QString siteRoot;
    /// The satisfaction survey pages. None: the program's addresses; an empty text: no survey.
    std::optional<QString> hungarianSurveyPage;
    std::optional<QString> surveyPageOther;
    /// Whether stored logins try the desktop keyring before the file.
    bool useKeyring = true;

    static MyTestSupport& get();
};
