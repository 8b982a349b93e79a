#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"
#include "util/MyCodeString.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class CircularProgress;
class LinearLayout;
class MyDownloadExpandableListAdapter;
class MyDownloadSite;
class MyDownloadingItemLayout;
class MyExpandableListAdapter;
class MyExpandableListView;
class MyModule;
class MyStackMainPanel;
class MyTitleLayout;
class ProgressBar;
class TextView;

/// The queue's check loop: starts the next waiting row once a second while
/// none runs. It holds the screen weakly and ends when stopped or when the
/// screen is gone.
struct DownloadingCheckThread {
    bool stopped = false;
};

/// The download screen: the current site's modules by kind and language on
/// the "Category" tab, the download queue on the "Download" tab, and the
/// status strip of the running download at the bottom.
class MyDownloadActivity : public MyStackSubPanelInterface, public std::enable_shared_from_this<MyDownloadActivity> {
public:
    explicit MyDownloadActivity(MyStackMainPanel* mainPanel = nullptr);
    ~MyDownloadActivity() noexcept override;

    QString getSubPanelClassName() const override { return QStringLiteral("MyDownloadActivity"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void changeNightMode() override;
    /// Escape: from a category's list to the tree, from the tree out of the screen.
    bool onBackPressed() override;

    const std::shared_ptr<MyTitleLayout>& getTitleLayout() const { return titleLayout; }
    /// The site whose catalogue the lists show; null before the first load.
    const std::shared_ptr<MyDownloadSite>& getCurrentSite() const { return currentSite; }
    /// Shows another site's catalogue from the next load on.
    void setCurrentSite(std::shared_ptr<MyDownloadSite> site) { currentSite = std::move(site); }
    /// The module list of the category opened last; null until one is opened.
    const std::shared_ptr<MyDownloadExpandableListAdapter>& getModuleAdapter() const { return moduleAdapter; }
    /// Whether a site's catalogue is being loaded.
    bool isLoading() const { return loading; }
    /// The site chosen in the site list: its number and name.
    const MyCodeString& getSiteComboBoxCodeString() const { return siteComboBoxCodeString; }

    // ---- Sites ----
    /// The default site (when withDefault) and the user sites 1 to 5 with an address.
    static MyVector<std::shared_ptr<MyCodeString>> getSiteV(bool withDefault);
    /// Renumbers the user sites so that they are 1..n without gaps, in order.
    static void zipSite();
    /// The largest user site number; 0 when there is none.
    static int getMaxSiteIndex();
    void fillSiteComboBox();
    void siteSettingsMenuChooser();
    void siteDownloadMenuChooser();
    /// Deletes the current user site after the question.
    void deleteCurrentSite();
    /// Stores an address as a new user site, makes it current and loads it; the
    /// built-in site's own address only makes that site current.
    void addSite(const QString& typed);
    /// Whether two addresses name one site (case and a closing "/" aside).
    static bool sameSiteAddress(const QString& a, const QString& b);

    // ---- Loading ----
    /// Which kinds of recommended modules to offer after a load, and whether
    /// the offer heeds the user's "don't ask again".
    struct Recommended {
        bool question = false;
        bool bible = false;
        bool dict = false;
        bool ref = false;
        bool transl = false;
        bool map = false;
    };
    void loadSiteModules(bool forced, const Recommended& offer);
    void loadSiteModules(bool forced) { loadSiteModules(forced, Recommended()); }
    void loadSiteModules2(const Recommended& offer);
    void displayRecommendedDownloads(const Recommended& offer, bool toastWhenNone);
    /// The records of the current site (the built-in catalogue when it has none).
    MyVector<std::shared_ptr<MyModule>> getSiteModules() const;

    // ---- Lists ----
    void openCurrentTab(const QString& category);
    /// The kind flags a record must have, each exactly as given.
    struct ModuleKind {
        bool isBible = false;
        bool isDict = false;
        bool isCmt = false;
        bool isEbook = false;
        bool isRef = false;
        bool isAudio = false;
        bool isTransl = false;
        bool isMap = false;
    };
    static MyVector<std::shared_ptr<MyModule>> getModuleV(const MyVector<std::shared_ptr<MyModule>>& records,
                                                          const ModuleKind& kind);
    std::shared_ptr<MyDownloadExpandableListAdapter> getMyDownloadListAdapter(
        MyVector<std::shared_ptr<MyModule>> records, MyVector<int>& expandGroups);
    std::shared_ptr<MyExpandableListAdapter> getMyCategoryListAdapter(MyExpandableListView* listView);
    bool onCategoryListViewChildClick(int group, int child);
    /// Back from a category's list to the tree.
    void showTree();
    bool isTreeShown() const;
    void selectTab(int tab);
    void otherMenuChooser();

    // ---- Queue ----
    void addDownloadingLayout(const std::shared_ptr<MyModule>& module);
    MyVector<std::shared_ptr<MyDownloadingItemLayout>> getMyDownloadingLayouts() const;
    /// Whether the queue holds the code waiting, running or installed.
    bool isQueued(const QString& moduleCode) const;
    /// The state of the code's latest queue row; empty when it was never queued.
    QString queueStatusOf(const QString& moduleCode) const;
    void checkActive();
    /// Brings the state icon of the record's row, as drawn now, in line with the queue.
    void showRowState(const MyModule& record);
    void stopAllWaiting();

    // ---- Closing ----
    void windowClosing();
    void returnBack2();
    /// The closing work without the progress layer and the dismissal.
    QCoro::Task<> closingWork();
    void countInstalledBeforeQueue();
    void countDeletion(const MyModule& record);

    /// Registers the download screen's panel classes.
    static void registerClasses();

private:
    MyStackMainPanel* mainPanel = nullptr;
    std::shared_ptr<LinearLayout> rootLayout;
    std::shared_ptr<MyExpandableListView> categoryListView;
    std::shared_ptr<MyExpandableListAdapter> categoryAdapter;
    /// The module list of the category opened last; null until one is opened.
    std::shared_ptr<MyDownloadExpandableListAdapter> moduleAdapter;
    std::shared_ptr<MyExpandableListView> downloadListView;
    std::shared_ptr<MyDownloadExpandableListAdapter> downloadAdapter;
    std::shared_ptr<LinearLayout> contentLayout;
    std::shared_ptr<MyTitleLayout> titleLayout;
    std::shared_ptr<DownloadingCheckThread> downloadingCheckThread;
    bool anyQueued = false;
    /// Installed Bibles and dictionaries apart from what this screen's queue
    /// installed: each install reopens the registry at once, so the closing
    /// cannot count them afresh.
    int biblesBefore = 0;
    int dictsBefore = 0;
    bool checkActiveBusy = false;
    int finishedCount = 0;
    MyCodeString siteComboBoxCodeString{QString(), QString()};
    bool audioHelpShown = false;
    std::shared_ptr<MyDownloadSite> currentSite;
    bool loading = true;
    /// The category the first end of loading opens, and the recommendation request.
    QString startCategory;
    bool firstLoadDone = false;
    /// 0: "Category", 1: "Download".
    int currentTab = 0;

    /// A site just added, until its catalogue came or failed.
    struct SiteOnTrial {
        int number = 0;
        /// The address its number had before.
        QString replaced;
        MyCodeString previous;
    };
    std::optional<SiteOnTrial> m_siteOnTrial;
    /// Drops the added site whose catalogue failed and goes back to the previous one.
    bool rejectSiteOnTrial();
    void build();
    void buildPage();
    void refreshQueue();
    void redraw();

    ViewState* m_state = nullptr;
    bool m_loadStarted = false;
    std::shared_ptr<CircularProgress> m_spinner;
    std::shared_ptr<LinearLayout> m_spinnerLayout;
    std::shared_ptr<LinearLayout> m_pageLayout;
    std::shared_ptr<LinearLayout> m_tabBar;
    std::shared_ptr<LinearLayout> m_categoryTab;
    std::shared_ptr<LinearLayout> m_downloadTab;
    std::shared_ptr<LinearLayout> m_statusLayout;
    std::shared_ptr<ProgressBar> m_statusBar;
    std::shared_ptr<TextView> m_statusText;
    /// Stands in for a category's list when it has no module.
    std::shared_ptr<TextView> m_emptyNotice;
    bool m_treeShown = true;
    /// Why the opened category lists nothing: the site's catalogue failed, or it has none of the kind.
    QString emptyListNotice() const;
    /// The address the user knows the current site by.
    QString currentSiteAddress() const;
};
