#pragma once

#include <QString>

class ImageView;
class ViewState;

/// The small catalogue picture of a module in a list row: the stored one at
/// once, else the default picture of its kind while the real one is fetched.
class MyDownloadModuleImage {
public:
    /// Stamps the view, then shows the stored picture or the default one and
    /// queues a fetch. Network failures are silent.
    static void fillImage(ImageView& imageView, const QString& moduleCode, ViewState* state);
    /// The stamp last written by a fill; a late picture for an older stamp is dropped.
    static int lastStamp() { return s_stamp; }
    /// The stamp a view carries; -1 when it has none.
    static int stampOf(const ImageView& imageView);

private:
    static inline int s_stamp = 0;
};
