#include "download/MyDownloadActivity.h"

#include "download/MyDownloadSite.h"
#include "download/MyDownloadTask.h"
#include "download/MyDownloadingItemLayout.h"
#include "download/MyModuleDescriptionView.h"

#include "module/MyModule.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace downloadactivity_detail {

struct Kind {
    const char* type;
    const char* label;
};
const Kind kinds[] = {{"BIBLE", "Bible"},          {"DICT", "Dictionary"}, {"CMT", "Commentary"},
                      {"EBOOK", "E_book"},         {"REF", "Cross_references"}, {"AUDIOBIBLE", "Audio_Bible"},
                      {"TRANSL", "Word_translation"},   {"MAP", "Map"}};

QString t(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

QString languageTitle(const QString& code)
{
    const QString name = MyModule::getLangFordit(code);
    return name.isEmpty() ? code : code + QStringLiteral("  (") + name + QLatin1Char(')');
}

} // namespace downloadactivity_detail

using namespace downloadactivity_detail;

MyDownloadActivity::MyDownloadActivity() = default;

MyDownloadActivity::~MyDownloadActivity() noexcept
{
    try {
        closeSubPanel();
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
    delete m_root.data();
}

void MyDownloadActivity::registerClasses()
{
    MyPanelFactory::registerSubPanel(QStringLiteral("MyDownloadActivity"),
                                     [](MyStackMainPanel*, const QVariantList&) {
                                         return std::make_shared<MyDownloadActivity>();
                                     });
}

QString MyDownloadActivity::getStackSubPanelTitle() { return t("Download"); }

QWidget* MyDownloadActivity::getStackSubPanelContentLayout(ViewState*)
{
    if (!m_root) {
        build();
        loadSiteModules(false);
    }
    return m_root;
}

void MyDownloadActivity::build()
{
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("MyDownloadActivity"));
    m_root->setAutoFillBackground(true);
    QFont font = m_root->font();
    font.setPixelSize(qRound(AppUIUtil::defaultFontSize));
    m_root->setFont(font);
    auto* column = new QVBoxLayout(m_root);

    auto* top = new QHBoxLayout;
    m_siteLabel = new QLabel;
    m_siteLabel->setObjectName(QStringLiteral("downloadSiteName"));
    m_refreshButton = new QPushButton(t("Refresh"));
    m_refreshButton->setObjectName(QStringLiteral("downloadRefresh"));
    top->addWidget(m_siteLabel, 1);
    top->addWidget(m_refreshButton);
    column->addLayout(top);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("downloadTabs"));
    auto* categoryPage = new QWidget;
    auto* categoryColumn = new QVBoxLayout(categoryPage);
    m_moduleTree = new QTreeWidget;
    m_moduleTree->setObjectName(QStringLiteral("downloadModuleTree"));
    m_moduleTree->setColumnCount(3);
    m_moduleTree->setHeaderLabels({t("Module"), t("Title"), t("Size")});
    m_moduleTree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_moduleTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_moduleTree->setUniformRowHeights(true);
    categoryColumn->addWidget(m_moduleTree, 3);
    m_description = new MyModuleDescriptionView;
    categoryColumn->addWidget(m_description, 1);
    m_downloadButton = new QPushButton(t("Download"));
    m_downloadButton->setObjectName(QStringLiteral("downloadSelected"));
    categoryColumn->addWidget(m_downloadButton);
    m_tabs->addTab(categoryPage, t("Category"));
    m_queueList = new QListWidget;
    m_queueList->setObjectName(QStringLiteral("downloadQueue"));
    m_tabs->addTab(m_queueList, t("Download"));
    column->addWidget(m_tabs, 1);

    m_statusStrip = new QWidget;
    m_statusStrip->setObjectName(QStringLiteral("downloadingLinearLayout"));
    auto* strip = new QVBoxLayout(m_statusStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    m_statusBar = new QProgressBar;
    m_statusBar->setRange(0, 100);
    m_statusLine = new QLabel;
    m_statusLine->setObjectName(QStringLiteral("downloadStatusLine"));
    strip->addWidget(m_statusBar);
    strip->addWidget(m_statusLine);
    m_statusStrip->hide();
    column->addWidget(m_statusStrip);

    changeNightMode();
    QObject::connect(m_refreshButton, &QPushButton::clicked, m_root, [this] { loadSiteModules(true); });
    QObject::connect(m_downloadButton, &QPushButton::clicked, m_root, [this] { queueSelected(); });
    QObject::connect(m_moduleTree, &QTreeWidget::currentItemChanged, m_root, [this](QTreeWidgetItem* item) {
        const QVariant index = item ? item->data(0, Qt::UserRole) : QVariant();
        if (!m_description)
            return;
        if (!index.isValid() || index.toInt() >= shownModules.size()) {
            m_description->clear();
            return;
        }
        const MyModule& m = *shownModules.elementAt(index.toInt());
        // A site's description is shown as rich text, never as the program's own markup.
        m_description->setHtml(QStringLiteral("<b>") + m.getModuleNameWithAlt().toHtmlEscaped() +
                               QStringLiteral("</b><br>") + m.getModuleDescriptionWithAlt());
    });
    QObject::connect(m_moduleTree, &QTreeWidget::itemActivated, m_root, [this](QTreeWidgetItem* item, int) {
        if (item && item->childCount() == 0 && item->parent())
            queueSelected();
    });
    QObject::connect(m_queueList, &QListWidget::itemActivated, m_root, [this](QListWidgetItem* item) {
        const int row = m_queueList->row(item);
        if (row >= 0 && row < downloadingLayouts.size() &&
            downloadingLayouts.elementAt(row)->status == QLatin1String("RUNNING"))
            MyUtil::msgYesNo(QString(), t("Stop"), [weak = std::weak_ptr(downloadingLayouts.elementAt(row))] {
                if (const auto r = weak.lock())
                    r->stop();
            }, {});
    });
}

void MyDownloadActivity::changeNightMode()
{
    if (!m_root)
        return;
    // Stored colours without alpha are opaque.
    const auto colour = [](quint32 argb) { return QColor::fromRgba((argb >> 24) == 0 ? argb | 0xFF000000u : argb); };
    const QColor background = colour(FontProperty::getProgramBackground());
    const QColor foreground = colour(FontProperty::getProgramForeground());
    QPalette pal = m_root->palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, background);
    pal.setColor(QPalette::AlternateBase, colour(FontProperty::getProgramBackgroundBrighterColor()));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, foreground);
    m_root->setPalette(pal);
    for (QWidget* child : m_root->findChildren<QWidget*>())
        child->setPalette(pal);
}

void MyDownloadActivity::loadSiteModules(bool forced)
{
    site = MyDownloadSite::getDefSite();
    if (m_siteLabel)
        m_siteLabel->setText(site->name + QStringLiteral(" - ") + t("Loading") + QStringLiteral("..."));
    const std::weak_ptr<int> alive = m_alive;
    const auto current = site;
    MyUtil::launch([this, alive, current, forced]() -> QCoro::Task<> {
        try {
            co_await current->downloadModuleXML(forced);
        } catch (const std::exception& e) {
            if (!alive.expired())
                MyUtil::msgError2(t("Refresh"), MyUtil::getExceptionMessage(e));
        }
        // The screen may have closed while the site answered.
        if (alive.expired() || current != site)
            co_return;
        try {
            current->loadModuleXML();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        fillModuleList();
    });
}

void MyDownloadActivity::fillModuleList()
{
    shownModules = site ? site->moduleV : MyVector<std::shared_ptr<MyModule>>();
    if (shownModules.empty())
        for (const QString& code : MyModule::getAllDownloadableModuleTypes().list)
            shownModules.add(std::make_shared<MyModule>(code));
    if (m_siteLabel && site)
        m_siteLabel->setText(site->name);
    if (!m_moduleTree)
        return;
    m_moduleTree->setUpdatesEnabled(false);
    m_moduleTree->clear();
    QHash<QString, QTreeWidgetItem*> kindItems;
    QHash<QString, int> kindCounts;
    QHash<QString, QTreeWidgetItem*> languageItems;
    for (const Kind& k : kinds) {
        auto* item = new QTreeWidgetItem(m_moduleTree, {t(k.label)});
        item->setFlags(Qt::ItemIsEnabled);
        kindItems.insert(QLatin1String(k.type), item);
    }
    for (int i = 0; i < shownModules.size(); ++i) {
        const MyModule& m = *shownModules.elementAt(i);
        QTreeWidgetItem* kind = kindItems.value(m.getDbXMLtype());
        if (!kind)
            continue;
        ++kindCounts[m.getDbXMLtype()];
        const QString language = m.getLangWithAlt();
        const QString key = m.getDbXMLtype() + QLatin1Char('\t') + language;
        QTreeWidgetItem*& group = languageItems[key];
        if (!group) {
            group = new QTreeWidgetItem(kind, {languageTitle(language)});
            group->setFlags(Qt::ItemIsEnabled);
        }
        auto* row = new QTreeWidgetItem(group, {m.getModuleShortNameWithAlt(), m.getModuleNameWithAlt(), m.downloadSize});
        row->setData(0, Qt::UserRole, i);
        if (m.isModuleInstalled())
            row->setText(2, m.downloadSize + QStringLiteral("  ✓"));
    }
    for (auto it = kindItems.cbegin(); it != kindItems.cend(); ++it)
        (*it)->setText(0, (*it)->text(0) + QStringLiteral(" (") + QString::number(kindCounts.value(it.key())) +
                              QLatin1Char(')'));
    if (auto* bibles = kindItems.value(QStringLiteral("BIBLE")))
        bibles->setExpanded(true);
    m_moduleTree->resizeColumnToContents(0);
    m_moduleTree->setUpdatesEnabled(true);
}

void MyDownloadActivity::queueSelected()
{
    if (!m_moduleTree)
        return;
    for (QTreeWidgetItem* item : m_moduleTree->selectedItems()) {
        const QVariant index = item->data(0, Qt::UserRole);
        if (index.isValid() && index.toInt() < shownModules.size())
            addDownloadingLayout(shownModules.elementAt(index.toInt()));
    }
    if (m_tabs && !downloadingLayouts.empty())
        m_tabs->setCurrentIndex(1);
}

void MyDownloadActivity::addDownloadingLayout(const std::shared_ptr<MyModule>& module)
{
    for (const auto& row : downloadingLayouts.list)
        if (row->module->moduleCode == module->moduleCode && row->status != QLatin1String("ERROR"))
            return;
    auto row = std::make_shared<MyDownloadingItemLayout>(module);
    const std::weak_ptr<int> alive = m_alive;
    row->changed = [this, alive] {
        if (!alive.expired())
            refreshQueue();
    };
    row->networkFailed = [this, alive] {
        if (!alive.expired())
            stopAllWaiting();
    };
    downloadingLayouts.add(row);
    m_anyQueued = true;
    refreshQueue();
    if (!m_checkTimer && m_root) {
        m_checkTimer = new QTimer(m_root);
        m_checkTimer->setInterval(1000);
        QObject::connect(m_checkTimer, &QTimer::timeout, m_root, [this] {
            try {
                checkActive();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        m_checkTimer->start();
    }
    checkActive();
}

void MyDownloadActivity::checkActive()
{
    if (checkActiveBusy)
        return;
    checkActiveBusy = true;
    const auto done = qScopeGuard([this] { checkActiveBusy = false; });
    for (const auto& row : downloadingLayouts.list)
        if (row->status == QLatin1String("RUNNING"))
            return;
    for (const auto& row : downloadingLayouts.list)
        if (row->status == QLatin1String("WAITING")) {
            row->startDownload(MyDbUtil::getDatabasePath());
            return;
        }
    if (downloadingLayouts.size() != finishedCount) {
        finishedCount = downloadingLayouts.size();
        MyUtil::myToast(t("Finish"));
        fillModuleList();
    }
}

void MyDownloadActivity::stopAllWaiting()
{
    for (const auto& row : downloadingLayouts.list)
        if (row->status == QLatin1String("WAITING"))
            row->setStatusError();
}

void MyDownloadActivity::refreshQueue()
{
    if (!m_queueList)
        return;
    while (m_queueList->count() < downloadingLayouts.size())
        m_queueList->addItem(new QListWidgetItem);
    const std::shared_ptr<MyDownloadingItemLayout>* running = nullptr;
    for (int i = 0; i < downloadingLayouts.size(); ++i) {
        const auto& row = downloadingLayouts.elementAt(i);
        const QString mark = row->status == QLatin1String("OK")      ? QStringLiteral("✓ ")
                             : row->status == QLatin1String("ERROR") ? QStringLiteral("✗ ")
                                                                      : QStringLiteral("… ");
        m_queueList->item(i)->setText(mark + row->module->moduleCode + QStringLiteral(" - ") +
                                      row->module->getModuleNameWithAlt() + QStringLiteral("\n    ") + row->statusText);
        if (row->status == QLatin1String("RUNNING"))
            running = &downloadingLayouts.list[i];
    }
    if (running) {
        m_statusStrip->show();
        m_statusBar->setValue((*running)->percent);
        m_statusLine->setText((*running)->screenStatusText);
    } else {
        m_statusStrip->hide();
    }
}

void MyDownloadActivity::closeSubPanel()
{
    if (m_checkTimer)
        m_checkTimer->stop();
    for (const auto& row : downloadingLayouts.list)
        if (row->downloadTask)
            row->downloadTask->cancel();
    m_alive.reset();
    if (m_anyQueued) {
        m_anyQueued = false;
        MyDbUtil::openDatabases();
        AppUIUtil::refreshPanels();
    }
}
