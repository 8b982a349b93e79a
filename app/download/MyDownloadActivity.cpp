/*
 * Shows the download screen and runs its queue: a site's catalogue is loaded, its module records
 * are listed by category and language, and chosen modules are fetched one at a time.
 * loadSiteModules leads to loadSiteModules2, which puts up the category tree; a click there opens
 * a module list through openCurrentTab, and a click in that list can queue a row through
 * addDownloadingLayout. A loop then calls checkActive once a second to start the next waiting row.
 * The flags loading, m_treeShown and currentTab decide what buildPage shows, so a change to them
 * needs a redraw. Closing stops the loop and the rows before the databases are opened again and
 * the panels refreshed.
 */
#include "download/MyDownloadActivity.h"

#include "download/MyDownloadExpandableListAdapter.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadItemLayout.h"
#include "download/MyDownloadMakeDbOrderComparator.h"
#include "download/MyDownloadNewsiteDialog.h"
#include "download/MyDownloadRecommendedDialog.h"
#include "download/MyDownloadRefreshDialog.h"
#include "download/MyDownloadSite.h"
#include "download/MyDownloadTask.h"
#include "download/MyDownloadingItemLayout.h"
#include "download/MyLicenseInfoDialog.h"

#include "db/MySysDataDbSQL.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyHomePageUtil.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/CircularProgress.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ProgressBar.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"

#include <algorithm>

#include <QScopeGuard>
#include <QUrl>

namespace downloadactivity_detail {

// The code is what a tree row carries and what openCurrentTab compares; the title is a key for the
// translation. The picture is a function, so the icon is made when the tree is built and not
// during static initialisation.
struct DownloadCategory {
    const char* code;
    const char* title;
    QIcon (*picture)();
};
// The rows of the tree come in this order. A new code also needs its flag in openCurrentTab:
// without one no flag would be set, and the list would hold just the records that belong to no
// kind.
const DownloadCategory downloadCategories[] = {{"BIBLE", "Bible", &SpecUtil::getDownloadImageBibleIcon},
                               {"DICT", "Dictionary", &SpecUtil::getDownloadImageDictIcon},
                               {"CMT", "Commentary", &SpecUtil::getDownloadImageCmtIcon},
                               {"EBOOK", "E_book", &SpecUtil::getDownloadImageEBookIcon},
                               {"CROSSREF", "Cross_references", &SpecUtil::getDownloadImageCrossRefIcon},
                               {"MAP", "Map", &SpecUtil::getDownloadImageMapIcon},
                               {"AUDIOBIBLE", "Audio_Bible_import", &SpecUtil::getDownloadImageAudioBibleIcon},
                               {"TRANSL", "Translate", &SpecUtil::getDownloadImageTranslIcon}};

// Slots run from 1 to 5, so the keys go from DOWNLOADURL01 to DOWNLOADURL05.
QString activitySiteKey(int number) { return QStringLiteral("DOWNLOADURL0") + QString::number(number); }

QString activitySetting(const QString& key, const QString& fallback = QString())
{
    return AppUtil::getSysDataDb()->getProperty(key, fallback);
}

void activitySetSetting(const QString& key, const QString& value) { AppUtil::getSysDataDb()->setProperty(key, value); }

} // namespace downloadactivity_detail

using namespace downloadactivity_detail;

// Loading is not started here: loadSiteModules calls weak_from_this, which gives an empty pointer
// until a shared pointer owns the object. The first call of getStackSubPanelContentLayout starts
// it.
MyDownloadActivity::MyDownloadActivity(MyStackMainPanel* panel) : mainPanel(panel)
{
    startCategory = AppUIUtil::downloadStartParameters.category;
    MyUtil::runGuarded([&] {
        if (MyUtilConvert::stringToBoolean(activitySetting(QStringLiteral("FULL_SCREEN"), QStringLiteral("N"))))
            SpecUtil::addFlagFullScreen();
        // Counted before anything can be queued, because closingWork asks whether there was no
        // Bible or dictionary at the start.
        countInstalledBeforeQueue();
        build();
        // An empty code marks the built-in site; a user's site carries its slot number. build has
        // to come before fillSiteComboBox, which writes into the title's text view.
        siteComboBoxCodeString = MyCodeString(QString(), MyDownloadHost::getRoot());
        fillSiteComboBox();
    });
}

// The check loop holds weak pointers and would end by itself at its next turn; the flag tells it
// outright. If the views were not built, the list of rows is simply empty.
MyDownloadActivity::~MyDownloadActivity() noexcept
{
    if (downloadingCheckThread)
        downloadingCheckThread->stopped = true;
    for (const auto& row : getMyDownloadingLayouts().list)
        row->cancelTask();
}

void MyDownloadActivity::registerClasses()
{
    MyPanelFactory::registerSubPanel(QStringLiteral("MyDownloadActivity"), [](MyStackMainPanel* panel, const QVariantList&) {
        auto screen = std::make_shared<MyDownloadActivity>(panel);
        // A test that asked for it gets the screen before the main panel does.
        if (const auto& notice = MyTestSupport::get().shown.downloadActivity)
            notice(screen);
        return screen;
    });
}

QString MyDownloadActivity::getStackSubPanelTitle() { return MyUtil::fordit2("Download"); }

QWidget* MyDownloadActivity::getStackSubPanelContentLayout(ViewState* state)
{
    // Kept for redraw, which uses it when the screen has no main panel.
    m_state = state;
    // The page is built many times, but the load starts once: loadSiteModules sets m_loadStarted
    // as its first step.
    if (!m_loadStarted && loading) {
        const DownloadStartParameters r = AppUIUtil::downloadStartParameters;
        loadSiteModules(false, {.question = r.ask,
                                .bible = r.bibles,
                                .dict = r.dictionaries,
                                .ref = r.crossReferences,
                                .transl = r.wordTranslations,
                                .map = r.maps});
    }
    buildPage();
    return rootLayout->buildCustomWidget(state);
}

// With a main panel the panel redraws, provided it is mounted; without one the screen refreshes
// its own view state.
void MyDownloadActivity::redraw()
{
    if (mainPanel) {
        if (mainPanel->state && mainPanel->state->isMounted())
            mainPanel->state->redraw();
    } else if (m_state)
        m_state->requestRefresh();
}

// ---------------------------------------------------------------- page

void MyDownloadActivity::build()
{
    // The views are made once, here. buildPage later only puts these same objects together in
    // different ways, so their listeners and contents last as long as the screen.
    rootLayout = std::make_shared<LinearLayout>();
    rootLayout->id = QStringLiteral("MyDownloadActivity");
    rootLayout->orientation = LinearLayout::VERTICAL;
    rootLayout->layout_width = View::MATCH_PARENT;
    rootLayout->layout_height = View::MATCH_PARENT;

    m_spinner = std::make_shared<CircularProgress>();
    m_spinner->id = QStringLiteral("downloadLoading");
    m_spinner->layout_width = 48;
    m_spinner->layout_height = 48;
    m_spinnerLayout = std::make_shared<LinearLayout>();
    m_spinnerLayout->orientation = LinearLayout::VERTICAL;
    m_spinnerLayout->layout_width = View::MATCH_PARENT;
    m_spinnerLayout->layout_height = View::MATCH_PARENT;
    m_spinnerLayout->layout_weight = 1;
    m_spinnerLayout->gravity = QStringLiteral("center|");
    m_spinnerLayout->addView(m_spinner);

    titleLayout = std::make_shared<MyTitleLayout>();
    titleLayout->id = QStringLiteral("downloadTitleLayout");
    titleLayout->myInit();
    titleLayout->initTitleFontName();
    auto& back = titleLayout->titleLogoButton;
    back->setMyTooltipText(MyUtil::fordit2("Back"));
    back->setOnClickListener([this] { MyUtil::runGuarded([this] { showTree(); }); });
    titleLayout->titleDatabaseTextView->visibility = View::GONE;
    titleLayout->titleCurrentTextView->tooltip = MyUtil::fordit2("URL");
    titleLayout->titleCurrentTextView->setOnClickListener([this] {
        MyUtil::runGuarded([this] {
            // Closes gaps between the slots and matches the chosen site again, so the menu decides
            // about Delete by the site's present code.
            fillSiteComboBox();
            siteSettingsMenuChooser();
        });
    });
    titleLayout->titleStackButton->setVisibility(View::VISIBLE);
    titleLayout->titleStackButton->setMyTooltipText(MyUtil::fordit2("Other"));
    titleLayout->titleStackButton->setOnClickListener([this] { MyUtil::runGuarded([this] { otherMenuChooser(); }); });
    titleLayout->titlePreviousButton->setMyTooltipText(MyUtil::fordit2("Close"));
    titleLayout->titlePreviousButton->setOnClickListener([this] { MyUtil::runGuarded([this] { windowClosing(); }); });

    // The index given here is the value currentTab takes: 0 for the categories and module lists, 1
    // for the queue.
    const auto makeTab = [this](const char* viewId, const char* label, const char* icon, int index) {
        auto tab = std::make_shared<LinearLayout>();
        tab->id = QString::fromLatin1(viewId);
        tab->orientation = LinearLayout::HORIZONTAL;
        tab->layout_width = View::MATCH_PARENT;
        tab->layout_weight = 1;
        tab->gravity = QStringLiteral("center|");
        tab->setPadding(4, 8, 4, 8);
        tab->tooltip = MyUtil::fordit2(label);
        auto image = std::make_shared<ImageView>();
        image->layout_width = 24;
        image->layout_height = 24;
        image->image = SpecUtil::getAssetImage(QString::fromLatin1(icon));
        auto text = std::make_shared<TextView>();
        text->setText(MyUtil::fordit2(label));
        text->setLayoutMargin(6, 0, 0, 0);
        // The order matters: changeNightMode casts child 0 to an image and child 1 to a text
        // without a check.
        tab->addView(image);
        tab->addView(text);
        tab->setOnClickListener([this, index] { MyUtil::runGuarded([this, index] { selectTab(index); }); });
        return tab;
    };
    m_categoryTab = makeTab("downloadCategoryTab", "Category", "icon_open", 0);
    m_downloadTab = makeTab("downloadQueueTab", "Download", "icon_download", 1);
    m_tabBar = std::make_shared<LinearLayout>();
    m_tabBar->id = QStringLiteral("downloadTabBar");
    m_tabBar->orientation = LinearLayout::HORIZONTAL;
    m_tabBar->layout_width = View::MATCH_PARENT;
    m_tabBar->addView(m_categoryTab);
    m_tabBar->addView(m_downloadTab);

    categoryListView = std::make_shared<MyExpandableListView>();
    categoryListView->id = QStringLiteral("categoryListView");
    categoryListView->myInit();
    categoryListView->layout_width = View::MATCH_PARENT;
    categoryListView->layout_height = View::MATCH_PARENT;
    categoryListView->layout_weight = 1;
    categoryListView->setOnChildClickListener([this](int g, int c) { onCategoryListViewChildClick(g, c); });

    downloadListView = std::make_shared<MyExpandableListView>();
    downloadListView->id = QStringLiteral("downloadListView");
    downloadListView->myInit();
    downloadListView->layout_width = View::MATCH_PARENT;
    downloadListView->layout_height = View::MATCH_PARENT;
    downloadListView->layout_weight = 1;
    downloadAdapter = std::make_shared<MyDownloadExpandableListAdapter>(downloadListView.get());
    downloadAdapter->myDownloadActivity = this;
    // The queue has this one group, with index 0; addDownloadingLayout and getMyDownloadingLayouts
    // rely on that number.
    downloadAdapter->addGroup(MyUtil::fordit2("Download"));
    downloadListView->setAdapter(downloadAdapter);
    downloadListView->expandAllGroups();

    m_statusBar = std::make_shared<ProgressBar>();
    m_statusBar->id = QStringLiteral("downloadProgressBar");
    m_statusBar->isCircular = false;
    m_statusBar->layout_width = View::MATCH_PARENT;
    m_statusBar->layout_height = 10;
    // The bar runs from 0 to 1, so refreshQueue divides the percentage by 100.
    m_statusBar->value = 0.0;
    m_statusText = std::make_shared<TextView>();
    m_statusText->id = QStringLiteral("downloadStatusLine");
    m_statusText->setText(MyUtil::fordit2("Waiting"));
    m_statusLayout = std::make_shared<LinearLayout>();
    m_statusLayout->id = QStringLiteral("downloadingLinearLayout");
    m_statusLayout->orientation = LinearLayout::VERTICAL;
    m_statusLayout->layout_width = View::MATCH_PARENT;
    m_statusLayout->setPadding(8, 4, 8, 6);
    m_statusLayout->addView(m_statusBar);
    m_statusLayout->addView(m_statusText);
    // Hidden until refreshQueue finds a running row.
    m_statusLayout->visibility = View::GONE;

    m_emptyNotice = std::make_shared<TextView>();
    m_emptyNotice->id = QStringLiteral("downloadEmptyNotice");
    m_emptyNotice->layout_width = View::MATCH_PARENT;
    m_emptyNotice->textAlign = Qt::AlignHCenter;
    m_emptyNotice->setPadding(16, 24, 16, 24);

    contentLayout = std::make_shared<LinearLayout>();
    contentLayout->id = QStringLiteral("downloadContentLayout");
    contentLayout->orientation = LinearLayout::VERTICAL;
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    contentLayout->layout_weight = 1;
    // Has to come last: it colours the views made above and creates the adapter of the category
    // tree.
    changeNightMode();
}

// Chooses among four pages: the spinner alone, the queue, the notice of an empty list, and the
// list of categories or modules. It replaces the children of the root and the content layout and
// leaves the flags it reads as they are.
void MyDownloadActivity::buildPage()
{
    if (loading) {
        rootLayout->children = {m_spinnerLayout};
        return;
    }
    // INVISIBLE keeps the button's place, so the title does not shift when the back arrow comes
    // and goes.
    titleLayout->titleLogoButton->visibility = m_treeShown ? View::INVISIBLE : View::VISIBLE;
    // The notice replaces a module list without groups on the first tab. The tree does not count,
    // and moduleAdapter is null until a category has been opened.
    const bool emptyList = currentTab == 0 && !m_treeShown && moduleAdapter && moduleAdapter->getGroupCount() == 0;
    if (emptyList)
        m_emptyNotice->setText(emptyListNotice());
    std::shared_ptr<View> shown = categoryListView;
    if (currentTab == 1)
        shown = downloadListView;
    else if (emptyList)
        shown = m_emptyNotice;
    contentLayout->children = {shown};
    const QColor selected = LegacyExtensions::toColor(FontProperty::getNavBarButtonPressedBackgroundColor());
    m_categoryTab->backgroundColor = currentTab == 0 ? std::optional<QColor>(selected) : std::nullopt;
    m_downloadTab->backgroundColor = currentTab == 1 ? std::optional<QColor>(selected) : std::nullopt;
    rootLayout->children = {titleLayout, m_tabBar, contentLayout};
    // The progress line is added under either tab while a row is running.
    if (m_statusLayout->visibility != View::GONE)
        rootLayout->children.add(m_statusLayout);
}

// Called at the end of build and again when the colours change. The null test covers a call before
// the views exist.
void MyDownloadActivity::changeNightMode()
{
    if (!rootLayout)
        return;
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    const QColor foreground = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    rootLayout->backgroundColor = background;
    m_spinnerLayout->backgroundColor = background;
    m_tabBar->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    for (const auto& tab : {m_categoryTab, m_downloadTab}) {
        auto image = std::static_pointer_cast<ImageView>(tab->children.get(0));
        image->image = SpecUtil::getColorizedIcon(image->image, image.get());
        std::static_pointer_cast<TextView>(tab->children.get(1))->textColor = foreground;
    }
    m_statusLayout->backgroundColor = background;
    m_statusText->textColor = foreground;
    titleLayout->changeNightMode();
    titleLayout->setTitleLogoImageDrawable(SpecUtil::getBackIcon(titleLayout->titleLogoButton.get()));
    titleLayout->setTitleStackImageDrawable(SpecUtil::getOtherIcon(titleLayout->titleStackButton.get()));
    titleLayout->setTitlePreviousImageDrawable(SpecUtil::getCancelIcon(titleLayout->titlePreviousButton.get()));
    m_emptyNotice->textColor = foreground;
    // The tree's pictures are tinted as it is built.
    categoryAdapter = getMyCategoryListAdapter(categoryListView.get());
    // With a module list open, the list view keeps its own adapter; showTree puts in the new tree
    // when the user goes back.
    if (m_treeShown) {
        categoryListView->setAdapter(categoryAdapter);
        categoryListView->expandAllGroups();
    }
    categoryListView->changeNightMode();
    downloadListView->changeNightMode();
}

// Changing tabs leaves m_treeShown alone, so a user who looks at the queue and returns finds the
// same module list as before.
void MyDownloadActivity::selectTab(int tab)
{
    // The Category tab, chosen again inside a category's list, leads back to the categories as
    // the back arrow does: a tab that changes nothing looks broken.
    if (tab == 0 && currentTab == 0 && !m_treeShown) {
        showTree();
        return;
    }
    currentTab = tab;
    redraw();
}

bool MyDownloadActivity::isTreeShown() const { return m_treeShown; }

// For the built-in site, known by its empty code, the root is asked for anew; for the others the
// stored text is the address.
QString MyDownloadActivity::currentSiteAddress() const
{
    return siteComboBoxCodeString.code.toString().isEmpty() ? MyDownloadHost::getRoot() : siteComboBoxCodeString.text;
}

// Tells a catalogue that could not be read from one that was read and has nothing of this kind,
// and names the address in the first case.
QString MyDownloadActivity::emptyListNotice() const
{
    if (currentSite && currentSite->catalogueFailed)
        return MyUtil::fordit2("The_site_s_catalogue_could_not_be_read_") + QLatin1Char('\n') + currentSiteAddress();
    return MyUtil::fordit2("The_site_has_no_modules_of_this_kind_");
}

// The module list's adapter is kept. m_treeShown is what tells onCategoryListViewChildClick which
// of the two adapters a row number belongs to, so it has to change together with the adapter.
void MyDownloadActivity::showTree()
{
    categoryListView->setAdapter(categoryAdapter);
    categoryListView->expandAllGroups();
    m_treeShown = true;
    redraw();
}

// ---------------------------------------------------------------- sites

MyVector<std::shared_ptr<MyCodeString>> MyDownloadActivity::getSiteV(bool withDefault)
{
    // The code of a user's site is its slot number, gaps included: with slots 1 and 3 filled the
    // codes are 1 and 3. The built-in site, when wanted, comes first with an empty code.
    MyVector<std::shared_ptr<MyCodeString>> v;
    // Every site reads as the address one types: the built-in one with its scheme,
    // a typed one as it is fetched.
    if (withDefault)
        v.add(std::make_shared<MyCodeString>(QString(), MyDownloadHost::getRoot()));
    for (int number = 1; number <= 5; ++number) {
        const QString address = activitySetting(activitySiteKey(number));
        if (address.isEmpty())
            continue;
        // A null result means that no address could be made of the stored text, which is then
        // shown as it stands.
        const QString url = MyDownloadSite::userSiteUrl(address);
        v.add(std::make_shared<MyCodeString>(number, url.isNull() ? address : url));
    }
    return v;
}

// Moves the stored sites together so that they fill slots 1, 2 and so on. With slots 1 and 3
// filled the list has two entries: the first is in place, the second has code 3 and is written to
// slot 2, and slot 3 is then emptied. Codes read before this call may be out of date, so callers
// read the list again.
void MyDownloadActivity::zipSite()
{
    const auto sites = getSiteV(false);
    for (int p = 1; p <= sites.size(); ++p) {
        const auto& entry = sites.elementAt(p - 1);
        if (entry->code.toInt() != p)
            activitySetSetting(activitySiteKey(p), entry->text);
    }
    // Missing and empty mean the same: only a stale address is written over,
    // which spares five disk syncs each time the screen opens.
    for (int number = sites.size() + 1; number <= 5; ++number)
        if (!activitySetting(activitySiteKey(number)).isEmpty())
            activitySetSetting(activitySiteKey(number), QStringLiteral(""));
}

// The highest slot in use, or 0 when the user has no site; addSite takes the next one.
int MyDownloadActivity::getMaxSiteIndex()
{
    int most = 0;
    for (const auto& entry : getSiteV(false).list)
        most = std::max(most, entry->code.toInt());
    return most;
}

// Compares without regard to letter case, blanks around the text and slashes at the end, so
// "Site/A//" equals "site/a". The trimmed form serves the comparison alone; what is stored keeps
// its spelling.
bool MyDownloadActivity::sameSiteAddress(const QString& a, const QString& b)
{
    auto key = [](const QString& address) {
        QString k = address.trimmed().toLower();
        while (k.endsWith(QLatin1Char('/')))
            k.chop(1);
        return k;
    };
    return key(a) == key(b);
}

// The slots are closed up first and the chosen site is then found again by its address, as its
// number may have changed. A site that moved from slot 3 to slot 2 gets code 2, and Delete empties
// the right slot. Without a match the choice stays as it was.
void MyDownloadActivity::fillSiteComboBox()
{
    zipSite();
    for (const auto& entry : getSiteV(true).list)
        if (sameSiteAddress(entry->text, siteComboBoxCodeString.text)) {
            siteComboBoxCodeString = *entry;
            break;
        }
    titleLayout->titleCurrentTextView->setText(siteComboBoxCodeString.text);
}

void MyDownloadActivity::siteSettingsMenuChooser()
{
    auto alert = std::make_shared<MyAlert>(MyUtil::fordit2("Please_select_an_operation"), QString());
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    // Makes a button's action from a method; the screen is locked when the button is pressed and
    // may be gone by then.
    const auto with = [weak](void (MyDownloadActivity::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock())
                MyUtil::runGuarded([&] { (self.get()->*action)(); });
        };
    };
    // The built-in site is counted here, so there is something to select once the user has a site
    // of their own.
    if (getSiteV(true).size() > 1)
        alert->addButton(MyUtil::fordit2("Select"), with(&MyDownloadActivity::siteDownloadMenuChooser));
    alert->addButton(MyUtil::fordit2("New"), [weak] {
        if (auto self = weak.lock())
            MyUtil::runGuarded([&] { MyDownloadNewsiteDialog::open(self); });
    });
    // The built-in site has an empty code and no slot, so it cannot be deleted.
    if (!siteComboBoxCodeString.code.toString().isEmpty())
        alert->addButton(MyUtil::fordit2("Delete"), with(&MyDownloadActivity::deleteCurrentSite));
    alert->addButton(MyUtil::fordit2("Help"), [] {
        MyUtil::runGuarded([] {
            // Hungarian has a page of its own; the other languages get the English one.
            const bool hu = MyLanguageUtil::getCurLanguageCode().compare(QLatin1String("hu"), Qt::CaseInsensitive) == 0;
            const QString page = MyHomePageUtil::getSiteRoot(hu ? QStringLiteral("hu") : QStringLiteral("en")) +
                                 (hu ? QStringLiteral("/alternativ-letoltes.php") : QStringLiteral("/alternative-download.php"));
            MyUtil::callInternetBrowser(page);
        });
    });
    alert->addCancelButton();
    alert->show();
}

void MyDownloadActivity::deleteCurrentSite()
{
    // Taken before the question is asked, so the answer concerns the slot that was shown in it.
    const int number = siteComboBoxCodeString.code.toInt();
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    MyAlert::askToDelete(MyUtil::fordit2("Delete"),
                         MyUtil::fordit2("URL") + QStringLiteral(": ") + siteComboBoxCodeString.text +
                             QStringLiteral("\n\n") + MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                         [weak, number] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             MyUtil::runGuarded([&] {
                                 activitySetSetting(activitySiteKey(number), QStringLiteral(""));
                                 // The choice goes back to the built-in site before the load,
                                 // which picks its site from this value. The gap is closed
                                 // afterwards by fillSiteComboBox: when slot 2 of three is
                                 // deleted, the third site moves there.
                                 self->siteComboBoxCodeString = MyCodeString(QString(), MyDownloadHost::getRoot());
                                 self->loadSiteModules(true);
                                 self->fillSiteComboBox();
                             });
                         },
                         {});
}

void MyDownloadActivity::siteDownloadMenuChooser()
{
    zipSite();
    auto alert = std::make_shared<MyAlert>(MyUtil::fordit2("Please_select_an_operation"), QString());
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    QStringList offered;
    for (const auto& entry : getSiteV(true).list) {
        // A site stored twice by an older version is offered once: both entries are the same site.
        if (std::any_of(offered.cbegin(), offered.cend(),
                        [&](const QString& text) { return sameSiteAddress(text, entry->text); }))
            continue;
        // Remembered for the test above, which compares a later entry with those already offered.
        offered << entry->text;
        alert->addButton(MyUtil::fordit2("Select") + QStringLiteral(": ") + entry->text, [weak, entry] {
            if (auto self = weak.lock())
                MyUtil::runGuarded([&] {
                    // The entry was taken when the menu was built; fillSiteComboBox then matches
                    // it by address and picks up its present number before the load.
                    self->siteComboBoxCodeString = *entry;
                    self->fillSiteComboBox();
                    self->loadSiteModules(true);
                });
        });
    }
    alert->addCancelButton();
    alert->show();
}

// A known address is just selected. A new one is stored, selected and loaded on trial, and
// rejectSiteOnTrial takes it back if its catalogue fails.
void MyDownloadActivity::addSite(const QString& typed)
{
    if (typed.isEmpty())
        return;
    // Null means that the typed text could not be made into an address; it is then tried as typed.
    const QString url = MyDownloadSite::userSiteUrl(typed);
    const QString address = url.isNull() ? typed : url;
    // A site typed again, the built-in one too, is that site, not a second entry of it.
    for (const auto& entry : getSiteV(true).list)
        if (sameSiteAddress(address, entry->text)) {
            siteComboBoxCodeString = *entry;
            loadSiteModules(true);
            fillSiteComboBox();
            return;
        }
    // With five sites stored this gives 6, which the next step limits to 5; with two it gives 3
    // and an empty slot is used.
    const int number = getMaxSiteIndex() + 1;
    // Only five user sites are kept: a sixth replaces the last one.
    const int stored = std::min(number, 5);
    // Kept only once its catalogue comes: a wrong address leaves the site the user had.
    m_siteOnTrial = SiteOnTrial{stored, activitySetting(activitySiteKey(stored)), siteComboBoxCodeString};
    // Written before the load has succeeded; the slot's former content is held in m_siteOnTrial
    // for the way back.
    activitySetSetting(activitySiteKey(stored), address);
    siteComboBoxCodeString = MyCodeString(stored, address);
    loadSiteModules(true);
    fillSiteComboBox();
}

// True means the new site was refused and the former one is loading again, so the caller must
// stop. False covers three cases: no site on trial, no current site, and a catalogue that came,
// which keeps the new site.
bool MyDownloadActivity::rejectSiteOnTrial()
{
    if (!m_siteOnTrial)
        return false;
    const SiteOnTrial trial = *m_siteOnTrial;
    // Cleared before the result is judged, so one load decides, and the reload of the former site
    // does not come back into this method as a trial.
    m_siteOnTrial.reset();
    if (!currentSite || !currentSite->catalogueFailed)
        return false;
    // Put back before fillSiteComboBox runs: the former site may be the very one whose slot was
    // taken, and it can be matched only once its address is stored again. An empty former value
    // empties the slot.
    activitySetSetting(activitySiteKey(trial.number), trial.replaced);
    siteComboBoxCodeString = trial.previous;
    fillSiteComboBox();
    loadSiteModules(false);
    return true;
}

// ---------------------------------------------------------------- loading

void MyDownloadActivity::loadSiteModules(bool forced, const Recommended& offer)
{
    // Puts up the spinner and gets the catalogue in one of two ways: straight from a site already
    // refreshed today, or through the refresh dialog. Both are given the same closing step, which
    // leads to loadSiteModules2.
    try {
        m_loadStarted = true;
        loading = true;
        redraw();
        if (siteComboBoxCodeString.code.toString().isEmpty())
            currentSite = MyDownloadSite::getDefSite();
        else
            currentSite = MyDownloadSite::getUserSite(siteComboBoxCodeString.text);
        std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
        // The closing step remembers the site object it was started for. If the user picks another
        // site meanwhile, currentSite is a different object and the late answer is dropped.
        const auto site = currentSite;
        const auto after = [weak, site, offer] {
            auto self = weak.lock();
            // A screen that closed, or moved on to another site, ignores the answer.
            if (!self || self->currentSite != site)
                return;
            self->loadSiteModules2(offer);
        };
        // The short way needs an unforced load and a site with a row id that was refreshed today;
        // otherwise the dialog does the work.
        if (!forced && site->rowId > 0 && site->isTodayFreshedModule()) {
            // Nothing here need wait for the network, so without the turn of the event loop the
            // end of loading would run inside the page's build, and the offer's dialog would be
            // put on a page that is not shown yet.
            MyUtil::postAfterEvent(nullptr, [site, after] {
                MyUtil::launch([site, after]() -> QCoro::Task<> {
                    try {
                        co_await site->downloadModuleXML(false);
                        site->loadModuleXML();
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                    // Stands after the handler, so it runs after a failure too; without it the
                    // screen would stay on the spinner.
                    after();
                });
            });
            return;
        }
        auto task = std::make_shared<MyDownloadRefreshDialog>(site, forced, after);
        // A site just added fails as the adding, not as a refresh the user never asked for.
        if (m_siteOnTrial)
            task->failureTitle = MyDownloadNewsiteDialog::titleText();
        task->show();
    } catch (const MyDownloadSiteAnswer& answer) {
        // The site's own answers and network failures get a readable message; the general handler
        // comes last, since handlers are tried in order.
        MyUtil::msgError2(answer.message());
    } catch (const MyDownloadNetworkFailure& failure) {
        MyUtil::msgError2(MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_") +
                          QStringLiteral("\n\n") + failure.message());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

MyVector<std::shared_ptr<MyModule>> MyDownloadActivity::getSiteModules() const
{
    // The vector is a copy, but its records are the same shared objects as the site's. Without a
    // site it is empty.
    return currentSite ? currentSite->moduleV : MyVector<std::shared_ptr<MyModule>>();
}

// The common end of a load: settles a site on trial, fills an empty built-in catalogue, shows the
// tree, opens the starting category the first time and prepares the offer of recommended modules.
void MyDownloadActivity::loadSiteModules2(const Recommended& offer)
{
    try {
        // When this is true another load has begun, so the method leaves the spinner on for that
        // load to end.
        if (rejectSiteOnTrial())
            return;
        // A site of the user's own lists what it offers and nothing else:
        // the built-in records would be fetched from the default host. Nor
        // does a site whose catalogue could not be fetched: it may not have them.
        if (currentSite && currentSite->moduleV.empty() && !currentSite->catalogueFailed &&
            siteComboBoxCodeString.code.toString().isEmpty())
            for (const QString& code : MyModule::getAllDownloadableModuleTypes().list)
                currentSite->moduleV.add(std::make_shared<MyModule>(code));
        categoryAdapter = getMyCategoryListAdapter(categoryListView.get());
        categoryListView->setAdapter(categoryAdapter);
        categoryListView->expandAllGroups();
        m_treeShown = true;
        // The starting category is opened after the first load alone; a refresh or a change of
        // site ends at the tree. An empty or unknown category leaves the tree shown as well.
        if (!firstLoadDone) {
            firstLoadDone = true;
            openCurrentTab(startCategory);
        }
        // Every module would be offered as missing from a site whose list could not be read.
        if ((offer.bible || offer.dict || offer.ref || offer.transl || offer.map) &&
            !(currentSite && currentSite->catalogueFailed)) {
            std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
            MyUtil::launch([weak, offer]() -> QCoro::Task<> {
                // A refresh's message is read first: one dialog at a time.
                while (MyErrorDialog::isShowing())
                    co_await MyUtil::sleep(100);
                // Locked after the waiting, not before it, so an error dialog left open does not
                // keep a closed screen alive.
                if (auto self = weak.lock())
                    self->displayRecommendedDownloads(offer, false);
            });
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Never left on the spinner: it has no way out.
    loading = false;
    redraw();
}

// Serves two callers. The offer made after a load keeps quiet when there is nothing to show; the
// menu entry passes toastWhenNone and gets an answer in either case.
void MyDownloadActivity::displayRecommendedDownloads(const Recommended& offer, bool toastWhenNone)
{
    try {
        // The program version is part of the key, so a stored answer counts for that version
        // alone.
        const QString key = QStringLiteral("QUESTION_MESSAGE_DOWNLOAD_") + MyDownloadSite::programVersion();
        // Without a stored answer the value is YES and the offer goes on. The setting is looked at
        // when the caller sets question; the menu does not, so it works after a refusal too.
        if (offer.question && activitySetting(key, QStringLiteral("YES")) != QLatin1String("YES"))
            return;
        if (currentSite && currentSite->catalogueFailed) {
            // Asked for, it says why there is nothing to offer, as the refresh did.
            if (toastWhenNone)
                MyUtil::msgError2(MyUtil::fordit2("Recommended_downloads"),
                                  currentSite->catalogueFailure.isEmpty()
                                      ? MyUtil::fordit2("The_site_s_catalogue_could_not_be_read_")
                                      : currentSite->catalogueFailure);
            return;
        }
        const MyVector<QString> codes = MyModule::getRecommendedModuleTypes(
            currentSite ? &currentSite->moduleV : nullptr, offer.bible, offer.dict, offer.ref, offer.transl, offer.map);
        // Offered by itself only when the site has something of it to download: a list of
        // modules the site lacks, all greyed out, is no offer.
        const bool anyOnSite = currentSite && std::any_of(codes.list.begin(), codes.list.end(), [&](const QString& c) {
                                   return currentSite->getModule(c) != nullptr;
                               });
        if (!toastWhenNone && !anyOnSite)
            return;
        // From the menu the dialog opens even if the site has none of these modules; the toast
        // comes when there is nothing to recommend.
        if (!codes.empty()) {
            auto dialog = std::make_shared<MyDownloadRecommendedDialog>(currentSite, codes, weak_from_this());
            dialog->show();
        } else if (toastWhenNone) {
            MyUtil::myToast(QStringLiteral("(") + MyUtil::fordit2("None") + QStringLiteral(")"));
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// ---------------------------------------------------------------- lists

std::shared_ptr<MyExpandableListAdapter> MyDownloadActivity::getMyCategoryListAdapter(MyExpandableListView* listView)
{
    // Builds the tree from the table of categories. A row carries the category's code as its
    // object, and that is what a click hands to openCurrentTab.
    auto adapter = std::make_shared<MyExpandableListAdapter>(listView);
    adapter->setChildIconVisible();
    adapter->setChildIcon2Visible();
    const int group = adapter->addGroup(MyUtil::fordit2("Categories"));
    // The rows take their pictures from views so that the tint comes along: a bare icon is drawn as it is.
    const bool night = SpecUtil::isNightMode();
    for (const DownloadCategory& c : downloadCategories) {
        auto picture = std::make_shared<ImageView>();
        picture->image = c.picture();
        // Black line drawings: at night they take the icon colour of the other lists.
        if (night)
            picture->tint = LegacyExtensions::toColor(FontProperty::getNavBarIconForeground(true));
        auto arrow = std::make_shared<ImageView>();
        arrow->image = SpecUtil::getArrowNextIcon(arrow.get());
        const int child = adapter->addChild(group, MyUtil::fordit2(c.title), QString::fromLatin1(c.code), QVariant(),
                                            QVariant::fromValue(picture));
        // The arrow is the row's second picture and can be set only once addChild has returned the
        // row's index.
        adapter->groupDS->setChildImage2Id(group, child, QVariant::fromValue(arrow));
    }
    return adapter;
}

// All eight flags have to agree, so a record belongs to the kind with exactly its flags: one
// marked both as a dictionary and as a commentary is in neither of those lists. Null records are
// left out.
MyVector<std::shared_ptr<MyModule>> MyDownloadActivity::getModuleV(const MyVector<std::shared_ptr<MyModule>>& records,
                                                                   const ModuleKind& kind)
{
    MyVector<std::shared_ptr<MyModule>> v;
    for (const auto& m : records.list)
        if (m && m->isBible == kind.isBible && m->isDict == kind.isDict && m->isCmt == kind.isCmt &&
            m->isEbook == kind.isEbook && m->isRef == kind.isRef && m->isAudioBible == kind.isAudio &&
            m->isTransl == kind.isTransl && m->isMap == kind.isMap)
            v.add(m);
    return v;
}

// Replaces the tree with the module list of one category. DOWNLOAD names the queue and is no
// category, so it leaves the list as it is; so do an unknown code and a missing site.
void MyDownloadActivity::openCurrentTab(const QString& category)
{
    if (category == QLatin1String("DOWNLOAD") || !currentSite)
        return;
    const DownloadCategory* found = nullptr;
    for (const DownloadCategory& c : downloadCategories)
        if (category == QLatin1String(c.code))
            found = &c;
    if (!found)
        return;
    const QString code = QString::fromLatin1(found->code);
    // One flag is set per code, which is what getModuleV needs for its exact comparison.
    ModuleKind kind;
    kind.isBible = code == QLatin1String("BIBLE");
    kind.isDict = code == QLatin1String("DICT");
    kind.isCmt = code == QLatin1String("CMT");
    kind.isEbook = code == QLatin1String("EBOOK");
    kind.isRef = code == QLatin1String("CROSSREF");
    kind.isAudio = code == QLatin1String("AUDIOBIBLE");
    kind.isTransl = code == QLatin1String("TRANSL");
    kind.isMap = code == QLatin1String("MAP");
    const auto records = getModuleV(currentSite->moduleV, kind);
    // The help on audio sites appears once in the life of the screen, however often the category
    // is opened.
    if (code == QLatin1String("AUDIOBIBLE") && !audioHelpShown) {
        audioHelpShown = true;
        QString html =
            QStringLiteral("<html><body>") +
            MyUtil::fordit2(
                "Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_"
                "even_be_used_in_Lumenverse_software__if_they_have_the_proper_format_") +
            QStringLiteral("<br><br>") +
            MyUtil::fordit2("Here_are_some_websites_where_audio_Bible_sound_files_can_be_downloaded_");
        QStringList sites = MyDownloadHost::audioBibleSites();
        if (MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu"))
            sites << MyDownloadHost::audioBibleSiteHu();
        // The link carries the full address but shows the host name alone.
        for (const QString& address : sites)
            html += QStringLiteral("<br>&nbsp;&nbsp;&nbsp;<a href=\"") + address + QStringLiteral("\">") +
                    QUrl(address).host() + QStringLiteral("</a>");
        // The colon's blank is a narrow one that does not break: the colon stays on the heading's line.
        html += QStringLiteral("<br><br><b>") + MyUtil::fordit2("Audio_Bible_import") + QStringLiteral(" (") +
                MyUtil::fordit2("With_the_help_of_file_descriptor") + QStringLiteral(")\u202F:</b><br><br>") +
                MyUtil::fordit2("File_descriptors_determine_the_starting_position_of_chapters_and_verses_that_are_"
                                "involved_in_the_mp3_file_") +
                QStringLiteral("<br></body></html>");
        MyUtil::msgInfo(QString(), html);
    }
    MyVector<int> expandGroups;
    moduleAdapter = getMyDownloadListAdapter(records, expandGroups);
    categoryListView->setAdapter(moduleAdapter);
    // No group in the user's languages means that nothing was picked out for opening, so
    // everything is opened.
    if (expandGroups.empty())
        categoryListView->expandAllGroups();
    else
        for (int g : expandGroups.list)
            categoryListView->expandGroup(g);
    // Set after the adapter has been exchanged: from here on a click is looked up in
    // moduleAdapter.
    m_treeShown = false;
    currentTab = 0;
    redraw();
}

// Groups the records by language and, in front, those with a newer version. The vector is a copy
// because it is sorted here; expandGroups receives the numbers of the groups in the user's
// languages.
std::shared_ptr<MyDownloadExpandableListAdapter> MyDownloadActivity::getMyDownloadListAdapter(
    MyVector<std::shared_ptr<MyModule>> records, MyVector<int>& expandGroups)
{
    const MyDownloadMakeDbOrderComparator order;
    if (!records.empty())
        MyUtil::sortVectorOneDimension(records, -1, false, &order);
    QStringList keys;
    QHash<QString, QList<std::shared_ptr<MyModule>>> byKey;
    QList<std::shared_ptr<MyModule>> newer;
    for (const auto& m : records.list) {
        const QString key = m->getLangWithAlt();
        // Tested before the next statement, whose operator[] would create the key and hide that
        // the language is new.
        if (!byKey.contains(key))
            keys << key;
        byKey[key] << m;
        if (m->isThereANewerOne())
            newer << m;
    }
    std::sort(keys.begin(), keys.end());
    const QString locale = MyLanguageUtil::getLocaleLanguage();
    const QString ui = MyLanguageUtil::getCurLanguageCode();
    // Each language found is moved to the front, so the last one in this list ends up first. With
    // de, en, grc and hu present, locale de and interface language hu, the order becomes hu, de,
    // en, grc; the rest follow by code. Languages the site lacks are skipped, and one named twice
    // just moves again.
    for (const QString& front : {QStringLiteral("he"), QStringLiteral("grc"), QStringLiteral("en"), locale, ui})
        if (keys.removeOne(front))
            keys.prepend(front);
    // Put in after the languages are arranged, so it stands before them all.
    if (!newer.isEmpty())
        keys.prepend(QStringLiteral("NEWER"));

    auto adapter = std::make_shared<MyDownloadExpandableListAdapter>(categoryListView.get());
    adapter->myDownloadActivity = this;
    for (const QString& key : keys) {
        const int group = adapter->addGroup(key);
        // The conditional makes a temporary list, which the reference keeps alive to the end of
        // this turn of the loop.
        const QList<std::shared_ptr<MyModule>>& children = key == QLatin1String("NEWER") ? newer : byKey.value(key);
        // A module with a newer version is listed twice, here and under its language. A record has
        // a single rowView, so the second row gets a clone of its own; shared, one row's view
        // would push out the other's.
        for (const auto& m : children)
            adapter->addChild(group, m->moduleCode,
                              QVariant::fromValue(key == QLatin1String("NEWER") ? m->clone() : m));
        // The number is noted as it is given out; a language group further down would get another
        // one.
        if (key == ui || key == locale)
            expandGroups.add(group);
    }
    return adapter;
}

// The same list view shows the tree or the modules, and m_treeShown decides how the click is read.
// A module opens the licence dialog, which is given the two actions prepared here.
bool MyDownloadActivity::onCategoryListViewChildClick(int group, int child)
{
    try {
        if (m_treeShown) {
            openCurrentTab(categoryAdapter->getChildObj(group, child).toString());
            return false;
        }
        if (!moduleAdapter)
            return false;
        const auto record = moduleAdapter->getChildModule(group, child);
        // A module that waits, runs or has finished is not opened again; one that failed is, so it
        // can be tried once more.
        if (!record || isQueued(record->moduleCode))
            return false;
        std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
        // The record is captured by shared pointer, so it outlives a list that is rebuilt while
        // the dialog is open.
        auto download = [weak, record] {
            auto self = weak.lock();
            if (!self)
                return;
            MyUtil::runGuarded([&] {
                // The open module keeps working until the new file takes its place.
                if (self->moduleAdapter)
                    self->moduleAdapter->setDeleted(record.get(), false);
                self->addDownloadingLayout(record);
                self->showRowState(*record);
                self->redraw();
            });
        };
        auto remove = [weak, record] {
            auto self = weak.lock();
            if (!self)
                return;
            MyUtil::runGuarded([&] {
                if (self->moduleAdapter)
                    self->moduleAdapter->setDeleted(record.get(), true);
                self->showRowState(*record);
                // A deletion counts as a change as well: closingWork opens the databases again
                // only when this is set.
                self->anyQueued = true;
                self->countDeletion(*record);
                self->redraw();
            });
        };
        MyLicenseInfoDialog::fromFull(record, download, remove)->myShow();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    return false;
}

void MyDownloadActivity::otherMenuChooser()
{
    auto alert = std::make_shared<MyAlert>(MyUtil::fordit2("Please_select_an_operation"), QString());
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    alert->addButton(MyUtil::fordit2("Refresh"), [weak] {
        if (auto self = weak.lock())
            MyUtil::runGuarded([&] { self->loadSiteModules(true); });
    });
    alert->addButton(MyUtil::fordit2("Recommended_downloads"), [weak] {
        if (auto self = weak.lock())
            MyUtil::runGuarded([&] {
                // question is off, so an earlier refusal is not looked at, and the last argument
                // asks for an answer when there is nothing to offer.
                self->displayRecommendedDownloads(
                    {.question = false, .bible = true, .dict = true, .ref = true, .transl = true, .map = true}, true);
            });
    });
    alert->addCancelButton();
    alert->show();
}

// ---------------------------------------------------------------- queue

MyVector<std::shared_ptr<MyDownloadingItemLayout>> MyDownloadActivity::getMyDownloadingLayouts() const
{
    // A snapshot in queue order, so callers can change rows while they go through it. Before the
    // queue's adapter exists it is empty.
    MyVector<std::shared_ptr<MyDownloadingItemLayout>> v;
    if (!downloadAdapter)
        return v;
    for (int c = 0; c < downloadAdapter->getChildrenCount(0); ++c)
        if (auto row = downloadAdapter->getChildDownloading(0, c))
            v.add(row);
    return v;
}

// Any status but ERROR or an empty one counts as queued, a finished OK too. Rows are compared by
// module code, so a clone in the list of newer versions is recognised.
bool MyDownloadActivity::isQueued(const QString& moduleCode) const
{
    for (const auto& row : getMyDownloadingLayouts().list)
        if (row->getModule() && row->getModule()->moduleCode == moduleCode &&
            row->getStatus() != QLatin1String("ERROR") && !row->getStatus().isEmpty())
            return true;
    return false;
}

// The last row wins: a module that failed and was queued again has two rows, ERROR and then
// WAITING, and the answer is WAITING. Empty means that it is not in the queue.
QString MyDownloadActivity::queueStatusOf(const QString& moduleCode) const
{
    QString status;
    for (const auto& row : getMyDownloadingLayouts().list)
        if (row->getModule() && row->getModule()->moduleCode == moduleCode)
            status = row->getStatus();
    return status;
}

// Adds a row to the queue and, with the first one, starts the loop that works through it. The
// row's callbacks hold the screen weakly, since the screen owns the row through its adapter.
void MyDownloadActivity::addDownloadingLayout(const std::shared_ptr<MyModule>& module)
{
    auto row = std::make_shared<MyDownloadingItemLayout>(module);
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    row->setOnChanged([weak] {
        if (auto self = weak.lock())
            self->refreshQueue();
    });
    row->setOnNetworkFailed([weak] {
        if (auto self = weak.lock())
            self->stopAllWaiting();
    });
    downloadAdapter->addChild(0, module->moduleCode, QVariant::fromValue(row));
    downloadListView->expandAllGroups();
    anyQueued = true;
    refreshQueue();
    openCurrentTab(QStringLiteral("DOWNLOAD"));
    // One loop serves the whole queue, so later rows find it there and start no second one.
    if (!downloadingCheckThread) {
        downloadingCheckThread = std::make_shared<DownloadingCheckThread>();
        const std::weak_ptr<DownloadingCheckThread> loop = downloadingCheckThread;
        MyUtil::launch([weak, loop]() -> QCoro::Task<> {
            while (true) {
                {
                    // The locked pointers live in these braces and are released before the pause.
                    // Held across it, they would keep a closed screen alive for another second.
                    auto self = weak.lock();
                    auto flag = loop.lock();
                    if (!self || !flag || flag->stopped)
                        co_return;
                    MyUtil::runGuarded([&] { self->checkActive(); });
                    // Looked at again, because the call above may have led to the screen being
                    // closed.
                    if (flag->stopped)
                        co_return;
                }
                co_await MyUtil::sleep(1000);
            }
        });
    }
}

// Keeps downloads to one at a time: nothing happens while a row is running, and otherwise the
// first waiting row in queue order is started.
void MyDownloadActivity::checkActive()
{
    // Guards against being entered again while a call is still at work, which could start two
    // rows; the scope guard below lifts it on each way out, an exception included.
    if (checkActiveBusy)
        return;
    checkActiveBusy = true;
    const auto done = qScopeGuard([this] { checkActiveBusy = false; });
    const auto rows = getMyDownloadingLayouts();
    for (const auto& row : rows.list)
        if (row->getStatus() == QLatin1String("RUNNING"))
            return;
    for (const auto& row : rows.list)
        if (row->getStatus() == QLatin1String("WAITING")) {
            row->startDownload(MyDbUtil::getDatabasePath());
            return;
        }
    // The message comes once per finished queue. With three rows done the count goes to 3 and the
    // toast appears; a second later 3 equals 3 and it stays quiet. A fourth row makes the numbers
    // differ, and the message comes again when that one has ended.
    if (rows.size() != finishedCount) {
        finishedCount = rows.size();
        MyUtil::myToast(MyUtil::fordit2("Finish"));
    }
}

// Called when a row reports a network failure: the waiting rows would fail one after another, so
// they are ended together. As ERROR rows they no longer count as queued, and their modules can be
// chosen again.
void MyDownloadActivity::stopAllWaiting()
{
    try {
        for (const auto& row : getMyDownloadingLayouts().list)
            if (row->getStatus() == QLatin1String("WAITING"))
                row->setStatusError();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyDownloadActivity::showRowState(const MyModule& record)
{
    if (!moduleAdapter)
        return;
    // A view may by now show another record, so it is touched only if its module is this very
    // object. A record without a view of this type is passed over.
    if (auto row = std::dynamic_pointer_cast<MyDownloadItemLayout>(record.rowView);
        row && row->getModule().get() == &record)
        moduleAdapter->showState(*row, record);
}

// Runs at each change of a queue row. It brings the module list, the progress line and the page up
// to date.
void MyDownloadActivity::refreshQueue()
{
    // The module list's rows show the queue's states as they change.
    if (moduleAdapter)
        for (const auto& queued : getMyDownloadingLayouts().list)
            if (queued->getModule())
                for (int g = 0; g < moduleAdapter->getGroupCount(); ++g)
                    for (int c = 0; c < moduleAdapter->getChildrenCount(g); ++c)
                        if (const auto m = moduleAdapter->getChildModule(g, c);
                            m && m->moduleCode == queued->getModule()->moduleCode)
                            showRowState(*m);
    std::shared_ptr<MyDownloadingItemLayout> running;
    for (const auto& row : getMyDownloadingLayouts().list)
        if (row->getStatus() == QLatin1String("RUNNING"))
            running = row;
    if (running) {
        m_statusLayout->visibility = View::VISIBLE;
        // A download at 45 percent sets the bar to 0.45.
        m_statusBar->value = running->getPercent() / 100.0;
        m_statusText->setText(running->getScreenStatusText());
    } else {
        m_statusLayout->visibility = View::GONE;
    }
    redraw();
}

// ---------------------------------------------------------------- closing

bool MyDownloadActivity::onBackPressed()
{
    // One step at a time: from a module list back to the tree, from the tree or the queue to
    // closing the screen. The result is true in either case, as the key has been dealt with here.
    MyUtil::runGuarded([this] {
        if (currentTab == 0 && !isTreeShown())
            showTree();
        else
            windowClosing();
    });
    return true;
}

// Asks first if a row is waiting or running, since closing ends those downloads; otherwise the
// screen closes at once.
void MyDownloadActivity::windowClosing()
{
    bool busy = false;
    for (const auto& row : getMyDownloadingLayouts().list)
        busy = busy || row->getStatus() == QLatin1String("WAITING") || row->getStatus() == QLatin1String("RUNNING");
    if (!busy) {
        returnBack2();
        return;
    }
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    MyUtil::msgYesNo(QString(), MyUtil::fordit2("Are_you_sure_that_you_want_to_abort_the_download_"),
                     [weak] {
                         if (auto self = weak.lock())
                             self->returnBack2();
                     },
                     {});
}

// Taken in the constructor, so the numbers tell what was installed before this screen changed
// anything.
void MyDownloadActivity::countInstalledBeforeQueue()
{
    const auto* registry = MyDbUtil::getInstance();
    biblesBefore = registry->bibleCodeV.size();
    dictsBefore = registry->dictCodeV.size();
}

// Lowers the starting counts so that closingWork sees what is left of the old modules. With one
// Bible installed and then deleted, the count goes from 1 to 0, and a Bible downloaded in its
// place is selected on closing as if it were the first.
void MyDownloadActivity::countDeletion(const MyModule& record)
{
    // A module this queue brought was never counted.
    for (const auto& row : getMyDownloadingLayouts().list)
        if (row->getStatus() == QLatin1String("OK") && row->getModule() &&
            row->getModule()->moduleCode == record.moduleCode)
            return;
    if (record.isBible)
        biblesBefore = std::max(0, biblesBefore - 1);
    // Dictionaries, commentaries and e-books are counted together, in the one list that
    // dictsBefore was taken from. The lower bound keeps a further deletion from going below zero.
    if (record.isDict || record.isCmt || record.isEbook)
        dictsBefore = std::max(0, dictsBefore - 1);
}

QCoro::Task<> MyDownloadActivity::closingWork()
{
    // Holds the screen for the whole coroutine, which can pause at the map steps while its other
    // owners let go of it.
    const auto self = shared_from_this();
    // The loop is stopped before the rows; otherwise checkActive could start a waiting row while
    // the others are being ended.
    if (downloadingCheckThread)
        downloadingCheckThread->stopped = true;
    for (const auto& row : getMyDownloadingLayouts().list)
        row->stop();
    auto& panels = AppUIUtil::myPanels();
    // Skipped when nothing was queued or deleted, as the databases are then the ones already open.
    if (anyQueued) {
        MyDbUtil::openDatabases();
        if (panels.dictPanel)
            panels.dictPanel->closeMyStackNoteItemEditSubPanel();
        if (panels.mapPanel) {
            // Keeps the map sub-panel alive through the pauses below, as the plain pointer next to
            // it does not own it.
            const MySubPanelPtr keep = panels.mapPanel->getMyStackMapSubPanel();
            if (auto* map = dynamic_cast<MyMapSubPanelInterface*>(keep.get())) {
                co_await map->initTree();
                // A map module just installed shows the chapter's places at once, fitted anew.
                co_await AppUIUtil::setMapOnlyOneChapterVerseParam(true);
            }
        }
    }
    // Read after the databases have been opened again, so the new modules are in the lists.
    const auto* registry = MyDbUtil::getInstance();
    // The user had no Bible and now has one: the default is selected or, failing that, the first
    // installed, and a chapter is shown. A user who had Bibles keeps the selection.
    if (biblesBefore == 0 && !registry->bibleCodeV.empty()) {
        QString code = MyBiblePanelInterface::instance().getDefaultBible();
        if (code.isEmpty())
            code = registry->bibleCodeV.get(0);
        MyBiblePanelInterface::instance().setSelectedBible(code);
        MyBiblePanelInterface::instance().fillBibleWithOneChapterWithLast();
    }
    if (dictsBefore == 0 && panels.dictPanel)
        panels.dictPanel->closeMyStackDictItemSubPanel();
    try {
        // The marks are set on the panels that exist before refreshPanels is called. A failure
        // here is reported and goes no further, so returnBack2 can still dismiss the screen.
        for (const auto& panel : {panels.biblePanel, panels.dictPanel, panels.highlightPanel})
            if (panel)
                panel->refreshPending = true;
        AppUIUtil::refreshPanels();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Posted to the event loop, so the handler of the button that asked for it has returned before the
// screen is taken away.
void MyDownloadActivity::returnBack2()
{
    std::weak_ptr<MyDownloadActivity> weak = weak_from_this();
    MyUtil::post([weak] {
        MyUtil::launch([weak]() -> QCoro::Task<> {
            auto self = weak.lock();
            if (!self)
                co_return;
            // Awaited before the dismissal: the panels behind have to know the new modules by the
            // time they are seen again.
            co_await self->closingWork();
            if (self->mainPanel)
                co_await self->mainPanel->dismiss();
        });
    });
}
