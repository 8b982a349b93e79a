/*
 * Works a shared queue of picture fetches with one coroutine loop. A request adds or updates an
 * entry and starts the loop if none runs. The loop takes entries from the front, reads both
 * picture addresses from the catalogue database, downloads and stores the pictures, and shows the
 * small one if the view still exists with the same stamp. Queue and running flag are plain statics
 * without a lock, so requests and loop must share one thread.
 */
#include "download/MyDownloadModuleImageRefreshThread.h"

#include "download/MyDownloadHost.h"
#include "download/MyDownloadModuleImage.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QDebug>
#include <QImage>

bool MyDownloadModuleImageRefreshThread::isPicture(const QByteArray& bytes)
{
    return !bytes.isEmpty() && !QImage::fromData(bytes).isNull();
}

void MyDownloadModuleImageRefreshThread::addDownload(int rowId, const std::shared_ptr<ImageView>& view, int stamp,
                                                     ViewState*)
{
    bool queued = false;
    // A waiting entry keeps its place and serves just the latest view. One the loop has already
    // taken is not found here, so its row is queued again.
    for (Entry& e : toDownloadVV)
        if (e.rowId == rowId) {
            e.view = view;
            e.stamp = stamp;
            queued = true;
            break;
        }
    if (!queued) {
        // With A and B waiting, C goes last; with A, B and C waiting, D makes D, A, B, C.
        Entry entry{rowId, view, stamp};
        // Once several wait, the rows drawn last are served first.
        if (toDownloadVV.size() <= 2)
            toDownloadVV.push_back(entry);
        else
            toDownloadVV.insert(toDownloadVV.begin(), entry);
    }
    if (!s_running) {
        // Set before the launch, so a further request cannot start a second loop however late the
        // coroutine runs.
        s_running = true;
        MyUtil::launch([]() -> QCoro::Task<> {
            MyDownloadModuleImageRefreshThread thread;
            co_await thread.run();
        });
    }
}

QCoro::Task<QByteArray> MyDownloadModuleImageRefreshThread::fetchPicture(QString url)
{
    try {
        // Other failures pass through to run(), where they end the loop.
        co_return co_await MyDownloadHost::fetchBytes(url, MyHttpAnswer::Image);
    } catch (const MyHttpTooLargeError& e) {
        // No picture of a module is that large: the row keeps its default one.
        MyUtil::printStackTrace(e.message());
    }
    co_return QByteArray();
}

QCoro::Task<> MyDownloadModuleImageRefreshThread::run()
{
    s_running = true;
    try {
        while (!toDownloadVV.empty()) {
            // Copied and removed before the first await, because addDownload may change the vector
            // while the loop is suspended.
            const Entry entry = toDownloadVV.front();
            toDownloadVV.erase(toDownloadVV.begin());
            const auto db = AppUtil::getSysDataDb();
            const auto rows = db->getDownloadDetailsImageUrl(entry.rowId);
            if (!rows || rows->getRowCount() < 1)
                continue;
            const QString smallUrl = rows->getStringValueAt2(0, 2);
            const QString largeUrl = rows->getStringValueAt2(0, 3);
            if (smallUrl.isEmpty() || largeUrl.isEmpty())
                continue;
            const QByteArray small = co_await fetchPicture(smallUrl);
            // Whatever is not a picture (an error page) is never stored as one.
            if (!isPicture(small))
                continue;
            // A bad large picture does not cost the row its small one: it is stored as empty
            // bytes.
            QByteArray large = co_await fetchPicture(largeUrl);
            if (!isPicture(large))
                large.clear();
            AppUtil::getSysDataDb()->setDownloadDetailImage(entry.rowId, small, large);
            if (const auto view = entry.view.lock())
                fillImage(small, view, entry.stamp);
        }
    } catch (const MyDownloadNetworkFailure&) {
        // The rows keep their default pictures; the next request starts a new loop.
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Reached after a failure too, since both handlers swallow it; entries still waiting stay
    // queued.
    s_running = false;
}

void MyDownloadModuleImageRefreshThread::fillImage(const QByteArray& bytes, const std::shared_ptr<ImageView>& view,
                                                   int stamp)
{
    try {
        const QIcon image = SpecUtil::convertByteArrayToImageProvider(bytes);
        if (MyDownloadModuleImage::stampOf(*view) != stamp) {
            qDebug().noquote() << "fillImage:" << MyDownloadModuleImage::stampOf(*view) << "<>" << stamp;
            return;
        }
        view->image = image;
        // Removes the night tint a default icon may have received, which would recolour the real
        // picture.
        view->tint.reset();
        // A drawn row shows the picture at once.
        view->setVisibility(view->visibility.value_or(0));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
