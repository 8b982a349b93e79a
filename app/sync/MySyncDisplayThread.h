#pragma once

#include "sync/MySync.h"

#include "util/MyHashMap.h"

#include <QString>

#include <qcoro/qcorotask.h>

class MySyncTable;

/// Starts and supervises synchronisations, one at a time: prepares the local
/// data, runs the sync, shows its progress, records and performs what the
/// downloaded changes ask of the windows, and decides on automatic syncs.
class MySyncDisplayThread {
public:
    explicit MySyncDisplayThread(bool silentRun) : silent(silentRun) {}

    /// A run started by the automatic check reports a failed connection only briefly.
    bool silent = false;
    /// What the last run had to tell (copies kept, rows left out, the cloud replaced).
    MySyncResult result;

    /// The runner whose sync is in progress, or null.
    static inline MySyncDisplayThread* runningSyncThread = nullptr;
    static inline qint64 lastAutoStartMillis = 0;
    static inline bool startDialogDeclined = false;

    /// Starts a sync and returns at once (asks for the account first when none is stored).
    static void startSync(bool silent);
    QCoro::Task<> start();
    QCoro::Task<> run();

    /// A progress report of the sync run; table is given with "CHANGEDTABLE" only.
    void displayMessage(const QString& kind, const QString& operation, const QString& text, const MySyncTable* table);
    static void addTODOAfterSync(const MySyncTable& table);
    /// Performs and clears the recorded reorder and refresh requests.
    static void afterSync();
    /// Opens the local-data question with the row counts of both sides.
    static void showSyncAskForDelete(const MyHashMap<QString, qint64>& cloudCounts,
                                     const MyHashMap<QString, qint64>& localCounts);
    /// The automatic check: syncs (or offers to) when changes wait or the last sync is old.
    static void checkSync();
    /// Local changes waiting for upload; itemsOnly counts items, verse rows and texts alone.
    static int getSyncUploadCount(bool itemsOnly = false);

    static bool isRunning() { return runningSyncThread != nullptr; }
    /// Hands the shell the sync side's services (menu, drawer mark, start-up check).
    static void registerServices();
    /// How often the automatic check looks again while automatic sync is on.
    static constexpr qint64 kRecheckMs = 60000;
    /// Forgets the process-wide state (between tests).
    static void resetForTests();
};
