#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class MyBiblePanelUtil;
class MyBlogDialog;
class MyDb;
class MyDownloadActivity;
class MyLicenseInfoDialog;
class MySearchDataStore;
class MyTranslateSpeaker;

/// What tests may replace in the program, in one place. The program reads
/// these through get(); left empty, each one lets the program do what it does
/// on its own. A test sets what it needs and puts back what it changed.
///
/// Replaced through their own setters, which carry rules of their own: the
/// clock (MyClock::setInstance), the screens' interfaces (each one's
/// setInstance), the error dialog (MyUtil::setErrorPresenter), the download
/// site (MyDownloadHost::setRoot), the sync service (MySyncConfig::setBaseUrlOverride),
/// the request time-out and each kind of answer's cap and time
/// (MyUtilHttp::setTransferTimeout, setLimit), the settings store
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

    /// What a tap's bubble text reads of the panels around it. An unset
    /// member takes the default named on it.
    struct ToolTipSources {
        /// The main Bible panel's state; unset or null: a state read from the settings.
        std::function<std::shared_ptr<MyBiblePanelUtil>()> biblePanelUtil;
        /// Whether the dictionary panel exists; unset: whether the panel registry holds it.
        std::function<bool()> dictPanelExists;
        /// The dictionary to consult for a kind ("STRONG", "WORD", "CMT" or a
        /// category) and a key, passing over one; unset: MyDictPanelUtil's choice.
        std::function<std::shared_ptr<MyDb>(const QString& kind, const QString& key,
                                            const std::shared_ptr<MyDb>& passOver)>
            getSuitableDict;
        /// The second lexicon of a Strong number; unset: MyDictPanelUtil's choice.
        std::function<std::shared_ptr<MyDb>(const QString& strong)> getDefaultDict2nd;
        /// The explanation of a morphology code as HTML; unset: the program's explainer.
        std::function<QString(const QString& code)> morphText;
        /// The verse-list database; unset: "MyBookmark.db" of the configuration folder when it exists.
        std::function<std::shared_ptr<MyDb>()> bookmarkDb;
        /// The dictionary entries that refer to a verse; unset: every installed
        /// dictionary's entries attached to the verse.
        std::function<std::shared_ptr<MySearchDataStore>(const QString& verse)> searchVerseWithResultList;
        /// The held keyboard modifiers; unset: the toolkit's.
        std::function<Qt::KeyboardModifiers()> pressedKeys;
    };
    ToolTipSources toolTipSources;

    /// Told of each screen of these kinds as it opens, so a test can drive
    /// the very object the program made. An unset member: nobody is told.
    struct ShownNotices {
        std::function<void(const std::shared_ptr<MyBlogDialog>&)> blogDialog;
        /// Each time the route builds a new screen.
        std::function<void(const std::shared_ptr<MyDownloadActivity>&)> downloadActivity;
        std::function<void(const std::shared_ptr<MyLicenseInfoDialog>&)> licenseInfoDialog;
    };
    ShownNotices shown;

    static MyTestSupport& get();
};
