/*
 * Gives a list row its module picture without waiting for the network. A fill writes a new stamp
 * into the view's tag and looks for a stored small picture in the catalogue database. Failing
 * that, it shows a default icon and hands row id, view and stamp to the refresh thread. The stamp
 * ties a late picture to the fill that asked for it, as the view may show another module by then.
 */
#include "download/MyDownloadModuleImage.h"

#include "download/MyDownloadModuleImageRefreshThread.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "util/LegacyExtensions.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

int MyDownloadModuleImage::stampOf(const ImageView& imageView)
{
    // The pointer form of any_cast gives null instead of throwing when the tag is empty or holds
    // another type.
    const int* stamp = std::any_cast<int>(&imageView.tag);
    return stamp ? *stamp : -1;
}

void MyDownloadModuleImage::fillImage(ImageView& imageView, const QString& moduleCode, ViewState* state)
{
    const int stamp = ++s_stamp;
    // Written before the database check, so even a fill that returns early outdates pictures still
    // on their way to this view.
    imageView.tag = stamp;
    const QString code = moduleCode == QLatin1String("NASEC") ? QStringLiteral("NASB+") : moduleCode;
    try {
        if (!AppUtil::isSysDataDbOpen())
            return;
        const auto db = AppUtil::getSysDataDb();
        const int rowId = db->getDownloadDetailId(-1, code);
        QString type;
        if (rowId >= 1) {
            const auto rows = db->getDownloadDetails(-1, rowId);
            if (rows && rows->getRowCount() > 0)
                type = rows->getStringValueAt2(0, 4);
        }
        const QByteArray small = rowId >= 1 ? db->getDownloadDetailSmallImage(rowId) : QByteArray();
        // Null when no shared pointer owns the view; it then gets its picture directly and no
        // fetch is queued.
        const auto view = std::dynamic_pointer_cast<ImageView>(imageView.weak_from_this().lock());
        if (!small.isEmpty()) {
            if (view)
                MyDownloadModuleImageRefreshThread::fillImage(small, view, stamp);
            else
                imageView.image = SpecUtil::convertByteArrayToImageProvider(small);
            return;
        }
        if (stampOf(imageView) != stamp)
            return;
        imageView.image = SpecUtil::getDefDownloadImageIcon(code, type);
        // The default pictures are black line icons: unreadable on the night background.
        imageView.tint = SpecUtil::isNightMode()
                             ? std::optional<QColor>(LegacyExtensions::toColor(FontProperty::getNavBarIconForeground(true)))
                             : std::nullopt;
        if (view && rowId >= 1)
            MyDownloadModuleImageRefreshThread::addDownload(rowId, view, stamp, state);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
