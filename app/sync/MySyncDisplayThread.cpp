/*
 * Runs synchronisations one at a time, reports on them, and decides when an automatic one is due.
 * startSync makes a new runner for each run; the run prepares the local stores, hands itself to
 * MySync and gets progress back through displayMessage. A changed table leaves Y flags in the
 * settings store, and the END report has afterSync act on them and clear them. checkSync weighs
 * waiting changes, the age of the last sync and the stored settings before it starts or offers a
 * run.
 */
#include "sync/MySyncDisplayThread.h"

#include "sync/MySyncUtil.h"
#include "sync/MySyncViews.h"

#include "sync/MyIOException.h"
#include "sync/MyRegCodeLoginDialog.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MySync.h"
#include "sync/MySyncAskStartDialog.h"
#include "sync/MySyncStartDialog.h"
#include "sync/MySyncTables.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "util/MyClock.h"
#include "util/MyUtil.h"
#include "util/MyUtilDate.h"

#include <memory>

namespace {

std::shared_ptr<MySysDataDbSQL> sys() { return AppUtil::getSysDataDb(); }

void showTitled(const std::exception_ptr& e) { MyUtil::msgError(MyUtil::fordit(syncutil::title()), e); }

// Decides whether a change asks for reordering, and which rows count while no sync date is stored.
bool isLoopTable(const QString& name)
{
    return name.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("item_verse"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("item_content"), Qt::CaseInsensitive) == 0;
}

/// Runs one follow-up step on its own: a failure is shown and the next step runs.
void step(const std::function<void()>& work)
{
    // Nothing thrown by a step reaches the caller. A step that throws before its setNo leaves the
    // flag at Y, so the next afterSync tries it again.
    try {
        work();
    } catch (...) {
        showTitled(std::current_exception());
    }
}

bool isYes(const char* name) { return sys()->getProperty(QLatin1String(name), QStringLiteral("N")) == QLatin1String("Y"); }
void setNo(const char* name) { sys()->setProperty(QLatin1String(name), QStringLiteral("N")); }

void redrawDrawer()
{
    try {
        if (auto* drawer = MyNavigationDrawerManager::instance(); drawer && drawer->isMenuShowing())
            drawer->fillSlidingMenu();
    } catch (...) {
        // The drawer only mirrors the run; it is filled again when it opens.
    }
}

} // namespace

void MySyncDisplayThread::resetForTests()
{
    runningSyncThread = nullptr;
    lastAutoStartMillis = 0;
    startDialogDeclined = false;
}

void MySyncDisplayThread::startSync(bool silentRun)
{
    try {
        const QString email = sys()->getProperty(QStringLiteral("USEREMAIL"));
        if (email.isEmpty()) {
            // Without an e-mail address the run is put off: the message leads to the login dialog,
            // whose callback calls startSync again with the same silentRun. The address is then
            // read afresh, so one still empty brings the message back.
            MyUtil::msgInfo(MyUtil::fordit(syncutil::title()), MyUtil::fordit(QStringLiteral("You must fill in the e-mail field.")),
                            [silentRun] {
                                // These callbacks can run after startSync has returned, when its
                                // own catch no longer covers them, so each has its own.
                                try {
                                    MyRegCodeLoginDialog::open([silentRun] {
                                        try {
                                            startSync(silentRun);
                                        } catch (...) {
                                            showTitled(std::current_exception());
                                        }
                                    });
                                } catch (...) {
                                    showTitled(std::current_exception());
                                }
                            });
            return;
        }
        auto runner = std::make_shared<MySyncDisplayThread>(silentRun);
        MyUtil::launch([runner]() -> QCoro::Task<> { co_await runner->start(); });
    } catch (...) {
        showTitled(std::current_exception());
    }
}

QCoro::Task<> MySyncDisplayThread::start() { co_await run(); }

QCoro::Task<> MySyncDisplayThread::run()
{
    // No co_await stands between this test and the assignment below, so no other coroutine on the
    // same thread can slip in and start a second run.
    if (runningSyncThread) {
        MyUtil::myToast(syncviews::tr(syncutil::title()));
        co_return;
    }
    runningSyncThread = this;
    redrawDrawer();
    std::exception_ptr failure;
    bool ioFailure = false;
    QString ioText;
    try {
        if (AppUIUtil::myPanels().notePanel)
            MyDictPanelInterface::instance().saveNoteContent(false);
        AppUtil::getNoteDb()->deleteUnusedFiles();
        AppUtil::getCommentaryDb()->deleteUnusedFiles();
        co_await MyRegLoginStore::load();
        MySyncTables tables;
        tables.fixItemInconsistency();
        MySync sync(tables.syncTableV, this);
        co_await sync.sync();
        // Reached only when the sync did not throw; after a failure result keeps the value it had.
        result = sync.getResult();
    } catch (const MyIOException& e) {
        ioFailure = true;
        ioText = e.message();
    } catch (...) {
        failure = std::current_exception();
    }
    // Both catches lead here, so a failed run clears the pointer too. Left set, it would make
    // every later run end at the toast above.
    runningSyncThread = nullptr;
    redrawDrawer();
    if (ioFailure) {
        // Silent runs get this brief notice as well; only the dialog with the details is kept from
        // them. Failures other than MyIOException are shown in either case.
        MyUtil::post([] { MyUtil::myToast(syncviews::tr(QStringLiteral("Synchronization failed"))); });
        if (!silent)
            MyUtil::msgError2(MyUtil::fordit(syncutil::title()),
                              MyUtil::fordit(QStringLiteral("Please check your internet connection and try it again.")) +
                                  QStringLiteral("\n\n") + ioText);
    } else if (failure) {
        showTitled(failure);
    }
    // Told even after an automatic run: a text kept elsewhere, or one left out, is the user's to know.
    if (!result.isEmpty())
        MyUtil::msgError2(MyUtil::fordit(syncutil::title()), result.getText());
}

void MySyncDisplayThread::displayMessage(const QString&, const QString& operation, const QString& text,
                                         const MySyncTable* table)
{
    try {
        QString heading;
        if (operation == QLatin1String("CONNECT"))
            heading = syncviews::tr(syncutil::title()) + QLatin1Char('\n') + syncviews::tr(QStringLiteral("Connect"));
        else if (operation == QLatin1String("UPLOAD"))
            heading = syncviews::tr(syncutil::title()) + QLatin1Char('\n') + syncviews::tr(QStringLiteral("Upload"));
        else if (operation == QLatin1String("DOWNLOAD"))
            heading = syncviews::tr(syncutil::title()) + QLatin1Char('\n') + syncviews::tr(QStringLiteral("Download"));
        else if (operation == QLatin1String("DELETE"))
            heading = syncviews::tr(syncutil::title()) + QLatin1Char('\n') + syncviews::tr(QStringLiteral("Delete"));
        else if (operation == QLatin1String("END")) {
            afterSync();
            heading = syncviews::tr(QStringLiteral("Synchronization is finished"));
        } else if (operation == QLatin1String("CHANGEDTABLE")) {
            if (table)
                addTODOAfterSync(*table);
            // Bookkeeping only: returning here keeps a notice from appearing for each changed
            // table.
            return;
        } else {
            return;
        }
        if (!text.isEmpty())
            heading += QStringLiteral(": ") + text;
        MyUtil::post([heading] { MyUtil::myToast(heading); });
    } catch (...) {
        showTitled(std::current_exception());
    }
}

// The windows follow the rows the run writes through the stores' own
// announcements; the requests here are the run's bookkeeping.
void MySyncDisplayThread::addTODOAfterSync(const MySyncTable& table)
{
    // The module code picks the flags; a table without a database gets an empty code, which
    // matches none. A change in item_verse of MyBookmark sets both its reorder and its refresh
    // flag, while one in a MyHighlight table sets the refresh flag alone. The flags are stored
    // properties, so they outlast a run that stops before its END report; the checkSync hook calls
    // afterSync first and picks them up.
    const QString code = table.db ? table.db->getDbModuleCode() : QString();
    auto db = sys();
    if (isLoopTable(table.tableName)) {
        if (code == QLatin1String("MyNote") || code == QLatin1String("MyCommentary")) {
            db->setProperty(QStringLiteral("NEED_REORDER_ITEM_") + code, QStringLiteral("Y"));
        } else if (code == QLatin1String("MyBookmark")) {
            db->setProperty(QStringLiteral("NEED_REORDER_ITEM_MyBookmark"), QStringLiteral("Y"));
        }
    }
    if (code == QLatin1String("MyNote") || code == QLatin1String("MyCommentary")) {
        db->setProperty(QStringLiteral("NEED_REFRESH_ITEM_") + code, QStringLiteral("Y"));
    } else if (code == QLatin1String("MyBookmark")) {
        db->setProperty(QStringLiteral("NEED_REFRESH_ITEM_MyBookmark"), QStringLiteral("Y"));
    } else if (code == QLatin1String("MyHighlight")) {
        db->setProperty(QStringLiteral("NEED_REFRESH_ITEM_MyHighlight"), QStringLiteral("Y"));
    }
}

void MySyncDisplayThread::afterSync()
{
    step([] {
        if (isYes("NEED_REORDER_ITEM_MyNote")) {
            AppUtil::getNoteDb()->reorderItems();
            setNo("NEED_REORDER_ITEM_MyNote");
        }
    });
    step([] {
        // One flag covers the order of items and of verse rows, so it is cleared after both calls;
        // if the second throws, both run again next time.
        if (isYes("NEED_REORDER_ITEM_MyCommentary")) {
            auto db = AppUtil::getCommentaryDb();
            db->reorderItems();
            db->reorderItemVerses();
            setNo("NEED_REORDER_ITEM_MyCommentary");
        }
    });
    step([] {
        if (isYes("NEED_REORDER_ITEM_MyBookmark")) {
            auto db = MyHighlight::getBookmarkDb();
            db->reorderItems();
            db->reorderItemVerses();
            setNo("NEED_REORDER_ITEM_MyBookmark");
        }
    });
    // These flags are just set back, each in a step of its own, so one failed write does not keep
    // the others at Y.
    for (const char* name : {"NEED_REFRESH_ITEM_MyNote", "NEED_REFRESH_ITEM_MyCommentary",
                             "NEED_REFRESH_ITEM_MyBookmark", "NEED_REFRESH_ITEM_MyHighlight"})
        step([name] {
            if (isYes(name))
                setNo(name);
        });
}

void MySyncDisplayThread::showSyncAskForDelete(const MyHashMap<QString, qint64>& cloudCounts,
                                               const MyHashMap<QString, qint64>& localCounts)
{
    MyUtil::post([cloudCounts, localCounts] {
        try {
            std::make_shared<MySyncAskStartDialog>(cloudCounts, localCounts)->showQuestion();
        } catch (...) {
            showTitled(std::current_exception());
        }
    });
}

void MySyncDisplayThread::checkSync()
{
    try {
        const qint64 now = MyClock::currentTimeMillis();
        // Keeps automatic starts and offers at least 300000 ms (five minutes) apart, although the
        // check comes round every minute. Zero means there was none yet.
        if (lastAutoStartMillis != 0 && now - lastAutoStartMillis < 300000)
            return;
        auto db = sys();
        const QString last = db->getProperty(QStringLiteral("LAST_SYNC_DATETIME"));
        std::optional<Date> lastDate;
        if (!last.isEmpty())
            lastDate = MyUtilDate::getInstallDateTime(last);
        // With no stored sync date, waiting rows outside the item tables do not count, so they
        // alone never make a first sync due.
        const int count = last.isEmpty() ? getSyncUploadCount(true) : getSyncUploadCount(false);
        // One waiting change is enough at any age. With none, a sync 100 minutes ago is not due
        // again, but one 200 minutes ago is. Without a date only the count decides.
        const bool due =
            count >= 1 || (lastDate && MyUtilDate::getDateDiffInMinute(*lastDate, MyUtil::getTodayNow()) >= 180);
        if (db->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) == QLatin1String("ON")) {
            if (due) {
                // Set before the start, so a run that fails also waits out the pause before the
                // next automatic try.
                lastAutoStartMillis = now;
                startSync(true);
            }
        } else if (!startDialogDeclined) {
            if (db->getProperty(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("YES")) == QLatin1String("YES") && due) {
                lastAutoStartMillis = now;
                std::make_shared<MySyncStartDialog>(true)->show();
            }
        }
    } catch (...) {
        showTitled(std::current_exception());
    }
}

int MySyncDisplayThread::getSyncUploadCount(bool itemsOnly)
{
    MySyncTables tables;
    qint64 sum = 0;
    MyDictDbSQL* previous = nullptr;
    for (const auto& table : tables.syncTableV) {
        if (!itemsOnly || isLoopTable(table->tableName)) {
            const QVariant v =
                table->db->queryValue(QStringLiteral("SELECT count(*) FROM ") + table->tableName + QStringLiteral(" WHERE mod_up_id = 0"));
            sum += v.isValid() ? v.toLongLong() : 0;
        }
        // The tables of one database share its sync_deleted, which is counted when the database
        // differs from the previous table's. This relies on syncTableV keeping a database's tables
        // side by side; one that came up again later would be counted twice. Two waiting items,
        // one waiting row of another table and one deletion give 4, or 3 with itemsOnly, since
        // deletions count either way.
        if (table->db.get() != previous) {
            previous = table->db.get();
            const QVariant v = previous->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted"));
            sum += v.isValid() ? v.toLongLong() : 0;
        }
    }
    return static_cast<int>(sum);
}
