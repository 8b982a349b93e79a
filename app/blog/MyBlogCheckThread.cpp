/*
 * Refreshes the stored news, hides what has expired and shows one due item. launch reaches run
 * through start; run downloads, walks the stored rows, asks isDue about each and keeps the pick in
 * chosen. When the feed was already refreshed today the check ends at once, so no popup comes then
 * either.
 */
#include "blog/MyBlogCheckThread.h"

#include "blog/MyBlogDialog.h"
#include "blog/MyDownloadBlog.h"

#include "download/MyDownloadHost.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"
#include "util/MyUtilDate.h"

#include <QDebug>

namespace blogcheck_detail {

// Without a usable stored date the result is 0 days, so an item that asks for a waiting time is
// not due.
qint64 blogDaysSince(const char* setting, const QDateTime& now)
{
    const QString text = AppUtil::getSysDataDb()->getProperty(QString::fromLatin1(setting), QString());
    if (text.isEmpty())
        return 0;
    const auto date = MyUtilDate::getInstallDateTime(text);
    return date ? MyUtilDate::getDateDiffInDay(*date, now) : 0;
}

} // namespace blogcheck_detail

using namespace blogcheck_detail;

void MyBlogCheckThread::launch()
{
    MyUtil::launch([]() -> QCoro::Task<> {
        MyBlogCheckThread check;
        co_await check.start();
    });
}

QCoro::Task<> MyBlogCheckThread::start() { co_await run(); }

bool MyBlogCheckThread::isDue(const MyBlog& b, const QDateTime& now)
{
    // An item without a start date is not popped up, while a missing end date sets no limit.
    if (!b.is_visible || b.is_read || !b.popup_from_datetime.isValid() || !(b.popup_from_datetime < now))
        return false;
    if (b.popup_to_datetime.isValid() && b.popup_to_datetime < now)
        return false;
    // With 7 days asked and 3 days since installation, 3 is below 7 and the item waits; 0 skips
    // the test.
    if (b.popup_days_from_install > 0 && blogDaysSince("INSTALL_DATETIME", now) < b.popup_days_from_install)
        return false;
    if (b.popup_days_from_last_install > 0 && blogDaysSince("INSTALL_LAST_DATETIME", now) < b.popup_days_from_last_install)
        return false;
    return true;
}

QCoro::Task<> MyBlogCheckThread::run()
{
    try {
        const QDateTime now = MyUtilDate::getTodayNow();
        if (MyDownloadBlog::isTodayFreshed())
            co_return;
        MyDownloadBlog feed = MyDownloadBlog::getDefSite();
        co_await feed.downloadXML();
        chosen.reset();
        const auto db = AppUtil::getSysDataDb();
        const auto rows = db->getBlogs();
        for (int r = 0; rows && r < rows->getRowCount(); ++r) {
            MyBlog item = MyBlog::fromDS(*rows, r);
            if (item.is_visible && item.valid_to_datetime.isValid() && item.valid_to_datetime < now) {
                // The copy in hand is changed along with the stored row, since isDue below looks
                // at the copy.
                item.is_visible = false;
                db->execSQL(QStringLiteral("UPDATE blog SET is_visible='no' WHERE id=?"), {item.id});
            }
            if (isDue(item, now))
                chosen = item;
        }
        if (chosen) {
            const MyBlog item = *chosen;
            // The lambda owns a copy of the item, so it needs nothing of this check object when it
            // runs.
            MyUtil::post([item] {
                try {
                    MyBlogDialog::fromBlog(item)->show();
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            });
        }
    } catch (const MyDownloadNetworkFailure&) {
        // No network at start: nothing to say.
    } catch (...) {
        qDebug().noquote() << "error:" << MyUtil::getExceptionMessage(std::current_exception());
        MyUtil::msgError(std::current_exception());
    }
}
