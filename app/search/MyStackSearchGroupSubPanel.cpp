/*
 * Shows the outcome of a search over several modules as grouped rows and opens the fitting screen
 * for a clicked row. Filling hands the table to the adapter, which later gives back, for a row, a
 * module code and that module's own hit table. A click turns these into the analyzer, a single
 * dictionary entry or a plain result list, and the search object travels along to the screen that
 * opens.
 */
#include "search/MyStackSearchGroupSubPanel.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"
#include "search/MySearching.h"
#include "searchanalyzer/MyStackSearchAnalyzerSubPanel.h"

#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/MyDbUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/MyUtil.h"

MyStackSearchGroupSubPanel::MyStackSearchGroupSubPanel(MyStackMainPanel* panel) : MyStackSearchResultSubPanel(panel) {}

void MyStackSearchGroupSubPanel::initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table,
                                             const QString& newTitle, std::shared_ptr<MySearching> searching, int)
{
    // Unlike the base class, which can list a whole dictionary without a table, grouping has
    // nothing to work on without one.
    if (!table)
        throw std::runtime_error("The grouped results need a result table.");
    adapter()->setSearchResultDSIntoGroups(db, table, searching);
    resultListView->expandAllGroups();
    QString t = newTitle;
    if (t.isEmpty()) {
        t = queryPrefix(searching.get()) + QLatin1Char(' ') + QString::number(table->getRowCount());
        if (db)
            t += QStringLiteral(" / ") + db->getModuleShortName();
    }
    title = t;
    // Needs title to be set already, because it reads it back through getStackSubPanelTitle.
    fillStackSubPanelTitleLayout();
    refreshView();
}

QString MyStackSearchGroupSubPanel::getStackSubPanelTitle()
{
    if (title.isEmpty())
        title = MyUtil::fordit2(QStringLiteral("Search_results")) + QStringLiteral(" - ")
            + MyUtil::fordit2(QStringLiteral("Grouping"));
    return title;
}

void MyStackSearchGroupSubPanel::fillStackSubPanelTitleLayout()
{
    if (!mainPanel || !mainPanel->titleBar || !mainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    setTitleText(getStackSubPanelTitle());
    mainPanel->titleBar->titleStackButton->setVisibility(View::GONE);
}

void MyStackSearchGroupSubPanel::doResultClick(int group, int child)
{
    MySearchResultAdapter* a = adapter();
    if (group == -1 || child == -1 || !a->sourceDS)
        return;
    const QString code = a->getChildObj2(group, child).toString();
    auto module = MyDbUtil::getDb(code);
    auto hits = a->getChildObj(group, child).value<std::shared_ptr<MySearchDataStore>>();
    // A search for love with 12 hits in module ABC gives the parts love, 12 row(s) and ABC, parted
    // by slashes.
    QString t = queryPrefix(a->searching.get());
    if (hits)
        t += QString::number(hits->getRowCount()) + QLatin1Char(' ') + MyUtil::fordit2(QStringLiteral("row(s)"));
    t += QStringLiteral(" / ") + code;
    if (a->getGroupSource(group).toString() == QLatin1String("ANALYZER")) {
        if (!module || !a->searching)
            throw std::runtime_error("The analyzer needs the Bible and the search.");
        auto analyzer = std::dynamic_pointer_cast<MyStackSearchAnalyzerSubPanel>(
            mainPanel->openMyStackSearchAnalyzerSubPanel());
        if (!analyzer)
            throw std::runtime_error("The analyzer is not available.");
        // Clears a stop left from an earlier run, which would otherwise still be set when the new
        // one begins.
        stopRequested = false;
        auto self = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(shared_from_this());
        auto searching = a->searching;
        MyStackMainPanel* panel = mainPanel;
        // Held weakly because going back can close the analyzer before the task runs; the task
        // then does nothing.
        std::weak_ptr<MyStackSearchAnalyzerSubPanel> weakAnalyzer = analyzer;
        // The task owns a reference to this sub-panel, so the raw pointer given to splitResults
        // stays valid during the call.
        auto dialog = MyProgressDialog::fullInit(
            self,
            [self, weakAnalyzer, module, hits, t, searching]() -> QCoro::Task<> {
                if (auto an = weakAnalyzer.lock())
                    an->splitResults(self.get(), module, hits, t, searching, -1);
                co_return;
            },
            [panel] { panel->goBack(); });
        dialog->show();
        return;
    }
    // A list with one dictionary row would only cost another click, so the entry opens at once;
    // two hits, or a single Bible hit, go on to the list below.
    if (hits && hits->getRowCount() == 1
        && (std::dynamic_pointer_cast<MyDictDbSQL>(module) || std::dynamic_pointer_cast<MyDictDbFile>(module))) {
        const auto id = hits->getIntegerValueAt2(0, MySearchDataStore::COL_ROWID);
        if (!id)
            throw std::runtime_error("A dictionary hit without its entry.");
        mainPanel->operation_DICT_DISPLAY(module, *id, a->searching, 0);
        return;
    }
    auto opened = mainPanel->openMyStackSearchResultSubPanel();
    if (auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(opened))
        result->initResults(module, hits, t, a->searching, -1);
}
