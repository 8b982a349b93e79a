/*
 * Shows the hit tree of one search in one module and lets the user regroup it. splitResults picks
 * the module's rows out of the whole search, hands them to the adapter, which holds the tree
 * state, then builds a title from the hit totals and passes it to initResults. The settings dialog
 * stores new grouping choices in that same tree state and runs splitResults again, while a click
 * on a child opens its verses in another result panel.
 */
#include "searchanalyzer/MyStackSearchAnalyzerSubPanel.h"

#include "searchanalyzer/MySearchAnalyzerIconData.h"
#include "searchanalyzer/MySearchAnalyzerSettingsDialog.h"
#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"

#include "db/MyDb.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"
#include "search/MySearching.h"

#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyStackSearchAnalyzerSubPanel::MyStackSearchAnalyzerSubPanel(MyStackMainPanel* panel) : MyStackSearchResultSubPanel(panel)
{
}

void MyStackSearchAnalyzerSubPanel::splitResults(const MyProgressDialog::SearchPanel* groupPanel,
                                                 std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore>,
                                                 const QString&, std::shared_ptr<MySearching> searching, int position)
{
    const QString code = db ? db->getModuleCode() : QString();
    auto table = std::make_shared<MySearchDataStore>();
    if (searching && searching->searchDS) {
        MySearchDataStore& all = *searching->searchDS;
        // The rows come from the store of the whole search, and only those with this module's code
        // are copied; without that store the table stays empty.
        for (int r = 0; r < all.getRowCount(); ++r)
            if (all.getStringValueAt2(r, MySearchDataStore::COL_DBTYPE) == code)
                table->addRow(all.getFullRow(r));
    }
    // The analysis casts searchDb to a Bible, so it has to name this module before the adapter
    // works on the search.
    if (searching)
        searching->searchDb = db;
    MySearchResultAdapter* a = adapter();
    a->setSearchAnalyzerResultDSIntoGroups(groupPanel, db, table, searching);
    // A stopped run leaves before the list is expanded or the title changed. With a null
    // groupPanel, as after the settings dialog, this method runs to its end.
    if (groupPanel && groupPanel->isStop())
        return;
    resultListView->collapseAllGroups();
    if (a->analyzerTreeUtil->expandingLevel == 1 || a->getGroupCount() == 1)
        resultListView->expandAllGroups();
    MySearchAnalyzerIconData totals;
    totals.title = MyUtil::fordit2(QStringLiteral("All hits"));
    totals.level = -1;
    const auto& hits = a->analyzerTreeUtil->searchHitV;
    totals.hitCount = int(hits.size());
    // Counts a verse at each change from the hit before it, so hits in verses 3, 3, 5 give 2. Like
    // makeSub, this needs the hits of one verse to be adjacent.
    for (size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].otherVerse(hits[i - 1]))
            ++totals.verseCount;
    const QString t = (searching ? MySearching::isolateDirection(searching->searchText) : QString()) + QStringLiteral(" / ") + QLatin1Char(' ')
        + totals.getBadgeStr(true).trimmed() + QStringLiteral(" / ") + (db ? db->getModuleShortName() : QString());
    if (!groupPanel || !groupPanel->isStop())
        initResults(db, table, t, searching, position);
}

void MyStackSearchAnalyzerSubPanel::initResults(std::shared_ptr<MyDb>, std::shared_ptr<MySearchDataStore>,
                                                const QString& newTitle, std::shared_ptr<MySearching>, int)
{
    // Only the title is used here; splitResults has already filled the list through the adapter.
    title = newTitle;
    MyUtil::runGuarded([this] { fillStackSubPanelTitleLayout(); });
    refreshView();
}

void MyStackSearchAnalyzerSubPanel::refreshSubPanel()
{
    MyUtil::runGuarded([this] { fillStackSubPanelTitleLayout(); });
}

QString MyStackSearchAnalyzerSubPanel::getStackSubPanelTitle()
{
    if (title.isEmpty())
        title = MyUtil::fordit2(QStringLiteral("Search_results")) + QStringLiteral(" - ")
            + MyUtil::fordit2(QStringLiteral("Grouping"));
    return title;
}

void MyStackSearchAnalyzerSubPanel::fillStackSubPanelTitleLayout()
{
    // The title bar belongs to the main panel, so a panel that is not last in the stack must not
    // write to it. shared_from_this needs a shared_ptr that already owns the panel, which rules
    // out a call from the constructor.
    if (!mainPanel || !mainPanel->titleBar || !mainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getSettingsIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Settings")));
    bar.titleStackButton->setOnClickListener([this] { MyUtil::runGuarded([this] { operation_FILTER_MENU(); }); });
}

void MyStackSearchAnalyzerSubPanel::operation_FILTER_MENU()
{
    MySearchResultAdapter* a = adapter();
    // The dialog's callback and the progress job may run after the panel is gone; through the weak
    // pointer they then do nothing.
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    auto dialog = std::make_shared<MySearchAnalyzerSettingsDialog>(
        a->analyzerTreeUtil,
        [weak](const QStringList& levels, int expandingLevel, const QString& sortOrder, bool withGray) {
            auto self = std::dynamic_pointer_cast<MyStackSearchAnalyzerSubPanel>(weak.lock());
            if (!self)
                return;
            MySearchResultAdapter* ad = self->adapter();
            // Both are taken out before clear() and carried into the progress job, which needs
            // them to run the analysis again.
            auto db = ad->db;
            auto searching = ad->searching;
            ad->clear();
            self->resultListView->myRefresh();
            auto progress = MyProgressDialog::create([weak, levels, expandingLevel, sortOrder, withGray, db, searching] {
                auto me = std::dynamic_pointer_cast<MyStackSearchAnalyzerSubPanel>(weak.lock());
                if (!me)
                    return;
                try {
                    auto& tree = *me->adapter()->analyzerTreeUtil;
                    // The choices go in before splitResults, since stems are worked out only when
                    // levelV already holds STEM.
                    tree.levelV = levels;
                    tree.expandingLevel = expandingLevel;
                    tree.sortOrder = sortOrder;
                    tree.isWithGray = withGray;
                    me->splitResults(nullptr, db, nullptr, db ? db->getModuleShortName() : QString(), searching, -1);
                } catch (...) {
                    // An error of the analysis, such as the one thrown for a module that is no
                    // Bible, is reported here and does not leave the job.
                    MyUtil::msgError(std::current_exception());
                }
            });
            progress->show();
        });
    LegacyExtensions::show(dialog);
}

void MyStackSearchAnalyzerSubPanel::doResultClick(int group, int child)
{
    MySearchResultAdapter* a = adapter();
    if (group == -1 || child == -1 || !a->sourceDS)
        return;
    const QString code = a->db ? a->db->getModuleCode() : QString();
    auto groupNode = a->getGroupSource(group).value<std::shared_ptr<MySearchAnalyzerIconData>>();
    auto childNode = a->getChildObj2(group, child).value<std::shared_ptr<MySearchAnalyzerIconData>>();
    if (!groupNode || !childNode)
        return;
    // The verses come from the child node alone; the group supplies only the first part of the
    // title.
    auto verses = a->analyzerTreeUtil->getFoundDS(*childNode);
    const QString t = groupNode->title + QStringLiteral(" + ") + childNode->toString() + QStringLiteral(" / ") + code;
    auto opened = mainPanel->openMyStackSearchResultSubPanel();
    if (auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(opened))
        result->initResults(a->db, verses, t, a->searching, -1);
}
