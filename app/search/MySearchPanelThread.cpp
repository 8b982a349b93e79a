/*
 * Runs one query over a list of modules in turn and hands the joined hits to the panel. start is a
 * coroutine that gives each module its own MySearching; the first one with rows is kept in
 * mySearching and later rows are appended to it. At the end sortRows orders the table, summaryText
 * words the summary, and a posted call tells the panel. isStopped is read again after each wait,
 * and the panel is held weakly, so it may disappear during a run. The object must be owned by a
 * shared_ptr, because start asks for one.
 */
#include "search/MySearchPanelThread.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "search/MyStackSearchStartSubPanel.h"

#include "db/MyDb.h"
#include "util/MyCalcException.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilSort.h"

MySearchPanelThread::MySearchPanelThread(std::weak_ptr<MyStackSearchStartSubPanel> panel,
                                         MyVector<std::shared_ptr<MyDb>> modules, QString text,
                                         std::shared_ptr<MySearchParam> param)
    : mySearchPanel(std::move(panel)), dbV(std::move(modules)), searchText(std::move(text)),
      searchParam(param ? std::move(param) : MySearchParam::fromEmpty())
{
}

bool MySearchPanelThread::existResult() const
{
    return mySearching && mySearching->searchDS && mySearching->searchDS->getRowCount() > 0;
}

QCoro::Task<> MySearchPanelThread::start()
{
    // Keeps the object alive across the waits, even if the panel drops its pointer meanwhile, and
    // identifies this run at the end.
    auto self = shared_from_this();
    for (int i = 0; i < dbV.size() && !isStopped; ++i) {
        try {
            currentDb = dbV.get(i);
            const QString progress = MyUtil::fordit2(QStringLiteral("Search")) + QStringLiteral(": ") + searchText
                + QLatin1Char('\n') + MyUtil::fordit2(QStringLiteral("Database")) + QStringLiteral(": ")
                + (currentDb ? currentDb->getModuleShortName() : QString());
            std::weak_ptr<MyStackSearchStartSubPanel> weak = mySearchPanel;
            MyUtil::post([weak, progress] {
                try {
                    if (auto panel = weak.lock())
                        panel->progressInfoTextViewSetText(progress);
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            });
            // Other work can run during this pause, a stop included, hence the test right after
            // it.
            co_await MyUtil::sleep(10);
            if (isStopped)
                break;
            // A copy per module: a Bible's search sets the record to text
            // search, which must not hold for the dictionaries after it.
            auto param = searchParam->clone();
            auto searching = std::make_shared<MySearching>(currentDb, searchText, param);
            co_await searching->doSearch();
            // Three values are taken back from the copy. A null type is not, so it cannot wipe the
            // one an earlier module left.
            searchParam->searchText = param->searchText;
            if (!param->bibleType.isNull())
                searchParam->bibleType = param->bibleType;
            if (!param->dictType.isNull())
                searchParam->dictType = param->dictType;
            for (const QString& failure : searching->moduleErrors)
                MyUtil::msgError2(MyUtil::fordit2(QStringLiteral("Error")), failure);
            // A stop seen here leaves this module's hits out; those joined before stay in
            // mySearching.
            if (isStopped)
                break;
            // A search without hits is not kept, so mySearching stays null until there is a row to
            // show.
            if (!searching->searchDS || searching->searchDS->getRowCount() == 0)
                continue;
            if (mySearching && mySearching->searchDS) {
                MySearchDataStore& target = *mySearching->searchDS;
                MySearchDataStore& source = *searching->searchDS;
                for (int r = 0; r < source.getRowCount(); ++r)
                    target.addRow(source.getFullRow(r));
                searching->myFinalize();
            } else {
                mySearching = searching;
            }
        } catch (const MyCalcException& e) {
            // The query itself is wrong: every module would say so again.
            MyUtil::msgError2(QString(), MyUtil::getExceptionMessage(e));
            // Hits from earlier modules go too. Unless the run was stopped, the hand-over below
            // still takes place and reports 0.
            mySearching.reset();
            break;
        } catch (...) {
            // One damaged module is reported; the others are still searched.
            const QString name = currentDb ? currentDb->getModuleShortName() : QString();
            MyUtil::msgError(MyUtil::fordit2(QStringLiteral("Database")) + QStringLiteral(": ") + name,
                             std::current_exception());
        }
    }

    // A run that was not stopped is handed over even without hits; a stopped one needs
    // showResultOnStop and at least one row.
    const bool handOver = !isStopped || (showResultOnStop && existResult());
    if (handOver) {
        try {
            auto panel = mySearchPanel.lock();
            if (panel) {
                panel->mySearching = mySearching;
                if (!dbV.empty()) {
                    // The joined result is tied to the first module of the list, even if its first
                    // rows came from another one.
                    currentDb = dbV.get(0);
                    if (mySearching)
                        mySearching->searchDb = currentDb;
                }
                if (mySearching && mySearching->searchDS)
                    sortRows(*mySearching);
                const QString summary = summaryText(searchText, mySearching.get(), dbV);
                std::weak_ptr<MyStackSearchStartSubPanel> weak = panel;
                auto db = currentDb;
                auto param = searchParam;
                // The call captures copies and a weak panel, so it does not need this object to be
                // alive.
                MyUtil::post([weak, db, summary, param] {
                    try {
                        if (auto p = weak.lock())
                            p->doAfterSearch(db, summary, param);
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                });
            }
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    // Cleared only if the panel still points to this run; a newer search may have put its own
    // object there.
    if (auto panel = mySearchPanel.lock(); panel && panel->mySearchPanelThread == self)
        panel->mySearchPanelThread.reset();
}

// For "king" with 12 rows in modules A and B the parts read king / 12 row(s) / A, B, before any
// translation or direction marks. More than three modules are not listed, and without a result the
// count is a bare 0.
QString MySearchPanelThread::summaryText(const QString& text, const MySearching* searching,
                                         const MyVector<std::shared_ptr<MyDb>>& modules)
{
    QString summary = MySearching::isolateDirection(text) + QStringLiteral(" / ");
    if (searching && searching->searchDS)
        summary += QString::number(searching->searchDS->getRowCount()) + QLatin1Char(' ')
            + MyUtil::fordit2(QStringLiteral("row(s)"));
    else
        summary += QLatin1Char('0');
    if (modules.empty()) {
        summary += QStringLiteral(" / ");
    } else if (modules.size() <= 3) {
        QStringList codes;
        for (const auto& db : modules.list)
            codes << (db ? db->getDbModuleCode() : QString());
        summary += QStringLiteral(" / ") + codes.join(QStringLiteral(", "));
    }
    return summary;
}

void MySearchPanelThread::sortRows(MySearching& searching)
{
    MySearchDataStore& table = *searching.searchDS;
    // One module's hits come in row order: the sort would leave them as they
    // are, so the table need not be taken apart and rebuilt.
    const MyVector<int> keys{MySearchDataStore::COL_DBTYPE, MySearchDataStore::COL_ROWID};
    // Neighbouring rows are compared in both columns, so the shortcut holds only if neither value
    // falls anywhere: row ids 3, 8, 9 of one type skip the sort, 3, 9, 8 do not.
    bool inOrder = true;
    for (int r = 0; r + 1 < table.getRowCount() && inOrder; ++r)
        for (const int column : keys.list) {
            const QVariant& a = table.getFullRow(r)->list.at(column);
            const QVariant& b = table.getFullRow(r + 1)->list.at(column);
            // Equal codes and rising row ids are the common case, decided cheaply.
            if (a.isValid() && a == b)
                continue;
            if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int) {
                if (a.toInt() > b.toInt()) {
                    inOrder = false;
                    break;
                }
                continue;
            }
            if (MyUtilEquality::compare(a, b) > 0) {
                inOrder = false;
                break;
            }
        }
    if (inOrder)
        return;
    // The rows are collected before removeAllRows empties the table, then added again in sorted
    // order.
    MyVector<MyDataRowPtr> rows;
    for (int r = 0; r < table.getRowCount(); ++r)
        rows.add(table.getFullRow(r));
    MyUtilSort::sortVectorTwoDimension2(rows, keys, -1, false);
    table.removeAllRows();
    for (const auto& row : rows.list)
        table.addRow(row);
}
