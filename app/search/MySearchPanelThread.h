#pragma once

#include "util/MyVector.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class MyDb;
class MySearchParam;
class MySearching;
class MyStackSearchStartSubPanel;

/// One search of the start sub-panel over a list of modules, one after the
/// other on the user-interface thread: it shows which module is searched,
/// stops between modules when asked, gathers every module's hits into one
/// result table and hands it back to the sub-panel.
class MySearchPanelThread : public std::enable_shared_from_this<MySearchPanelThread> {
public:
    MySearchPanelThread(std::weak_ptr<MyStackSearchStartSubPanel> panel, MyVector<std::shared_ptr<MyDb>> modules,
                        QString text, std::shared_ptr<MySearchParam> param);

    std::weak_ptr<MyStackSearchStartSubPanel> mySearchPanel;
    MyVector<std::shared_ptr<MyDb>> dbV;
    bool isStopped = false;
    /// Whether a stopped task still hands over the hits found so far.
    bool showResultOnStop = true;
    std::shared_ptr<MyDb> currentDb;
    QString searchText;
    /// The record the start sub-panel gave; each module searches its own copy,
    /// so what one module's search writes into it never changes the next one's.
    std::shared_ptr<MySearchParam> searchParam;
    /// The first module's search that found hits; the later modules' rows are appended to its table.
    std::shared_ptr<MySearching> mySearching;

    /// Runs the task; the caller does not wait for it.
    QCoro::Task<> start();
    bool existResult() const;

    /// The summary text of a finished run: the query, the row count and the module codes.
    static QString summaryText(const QString& text, const MySearching* searching,
                               const MyVector<std::shared_ptr<MyDb>>& modules);
    /// Sorts a result table by module code, then row id (the rows themselves are kept).
    static void sortRows(MySearching& searching);
};
