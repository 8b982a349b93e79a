#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class ImageView;
class ViewState;

/// The process-wide queue of picture fetches and the one loop that works it.
/// Each entry names a catalogue row; both pictures of the row are fetched and
/// stored, then the small one is shown on the entry's view when the view still
/// carries the entry's stamp. Views are held weakly: a row that scrolled away
/// or a closed screen is never touched.
class MyDownloadModuleImageRefreshThread {
public:
    struct Entry {
        int rowId = -1;
        std::weak_ptr<ImageView> view;
        int stamp = 0;
    };
    static inline std::vector<Entry> toDownloadVV;

    /// Queues a fetch (an entry of the same row takes the new view and stamp)
    /// and starts the loop when none runs.
    static void addDownload(int rowId, const std::shared_ptr<ImageView>& view, int stamp, ViewState* state);
    /// Shows the bytes on the view when its stamp is still this one.
    static void fillImage(const QByteArray& bytes, const std::shared_ptr<ImageView>& view, int stamp);
    /// Whether a loop is running.
    static bool isRunning() { return s_running; }
    /// Whether the bytes are a picture at all (an error page is not).
    static bool isPicture(const QByteArray& bytes);

    QCoro::Task<> run();
    /// The picture at the address; empty when it is larger than any picture may be.
    static QCoro::Task<QByteArray> fetchPicture(QString url);

private:
    static inline bool s_running = false;
};
