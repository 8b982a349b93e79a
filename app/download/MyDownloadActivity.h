#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"
#include "util/MyVector.h"

#include <QPointer>
#include <QString>

#include <memory>

class MyDownloadSite;
class MyDownloadingItemLayout;
class MyModule;
class MyModuleDescriptionView;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QWidget;

/// The download screen: the current site's modules by kind and language on
/// the "Category" tab, the download queue on the "Download" tab, and the
/// status strip of the running download at the bottom.
class MyDownloadActivity : public MyStackSubPanelInterface {
public:
    MyDownloadActivity();
    ~MyDownloadActivity() noexcept override;

    QString getSubPanelClassName() const override { return QStringLiteral("MyDownloadActivity"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void closeSubPanel() override;
    void changeNightMode() override;

    std::shared_ptr<MyDownloadSite> site;
    /// The queue, in queue order.
    MyVector<std::shared_ptr<MyDownloadingItemLayout>> downloadingLayouts;
    int finishedCount = 0;
    bool checkActiveBusy = false;

    /// Refreshes the current site (forced: even when refreshed today) and shows its modules.
    void loadSiteModules(bool forced);
    /// Shows the site's records (the built-in catalogue when the site has none).
    void fillModuleList();
    /// Queues a module unless it waits, runs or was installed in this queue.
    void addDownloadingLayout(const std::shared_ptr<MyModule>& module);
    MyVector<std::shared_ptr<MyDownloadingItemLayout>> getMyDownloadingLayouts() const { return downloadingLayouts; }
    /// One check of the queue: starts the first waiting row while none runs.
    void checkActive();
    void stopAllWaiting();
    /// The records shown, after a load (for tests and the list).
    MyVector<std::shared_ptr<MyModule>> shownModules;

    /// Registers the download screen's panel classes.
    static void registerClasses();

private:
    void build();
    void refreshQueue();
    void queueSelected();

    QPointer<QWidget> m_root;
    QPointer<QLabel> m_siteLabel;
    QPointer<QTabWidget> m_tabs;
    QPointer<QTreeWidget> m_moduleTree;
    QPointer<QListWidget> m_queueList;
    QPointer<MyModuleDescriptionView> m_description;
    QPointer<QPushButton> m_downloadButton;
    QPointer<QPushButton> m_refreshButton;
    QPointer<QWidget> m_statusStrip;
    QPointer<QProgressBar> m_statusBar;
    QPointer<QLabel> m_statusLine;
    QPointer<QTimer> m_checkTimer;
    /// Shared with the tasks started here, which see it drop when the screen goes.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_anyQueued = false;
};
