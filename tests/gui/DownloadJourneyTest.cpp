/*
 * Drives the download screen from start to finish against a local site that offers a single Bible,
 * checking the screen's widgets, the queue's status and the reader's text. SetUp writes the module
 * and serves it before any test calls start(), so each test finds the site ready. One test
 * compares pixel positions in the list. The other two follow a module from its row through the
 * licence dialog and the queue to "OK", then close the screen, because the reader's pages are
 * judged only after that.
 */
#include "gui/DownloadScreenFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadItemLayout.h"
#include "download/MyDownloadSite.h"
#include "download/MyDownloadingItemLayout.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "download/MyLicenseInfoDialog.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "db/MyBibleDb.h"
#include "uiutil/MyDialog.h"
#include "uiutilandroid/ViewWidget.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include <QTemporaryDir>

namespace gui {

/// The real program pointed at a local download site that offers one Bible
/// the user does not have, served slowly enough to watch its progress.
class DownloadJourney : public DownloadScreenTest {
protected:
    void SetUp() override
    {
        DownloadScreenTest::SetUp();
        // The module must be in the content folder before buildAndServe() runs, as in the other
        // order the site would be built without it.
        ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
            .write(content.filePath(QStringLiteral("ASV.bbl")));
        buildAndServe(60000);
    }
};

/// The first column of a widget's picture that differs from its background.
static int firstInkColumn(QWidget* w)
{
    const QImage image = w->grab().toImage();
    // The middle of the right edge is taken as background, so nothing may be drawn there;
    // otherwise column 0 would already count as ink.
    const QRgb background = image.pixel(image.width() - 1, image.height() / 2);
    // Columns form the outer loop, so the first differing pixel is the leftmost one at any height.
    // A picture of one colour gives -1.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

// The group headers (module kinds, languages) stand in from the left edge as their rows do.
TEST_F(DownloadJourney, GroupHeadersHaveTheRowsInset)
{
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    QWidget* row = moduleRow(QStringLiteral("ASV"));
    ASSERT_NE(row, nullptr);
    QWidget* icon = find(QStringLiteral("downloadItemImage"), row);
    ASSERT_NE(icon, nullptr);
    // Both positions are mapped to the window, so their difference is the icon's offset within the
    // row however deeply it is nested: a row at 10 with its icon at 26 gives 16, and a header's
    // ink must then start at 26 or further right.
    const int rowInset = icon->mapTo(window(), QPoint(0, 0)).x() - row->mapTo(window(), QPoint(0, 0)).x();
    int headers = 0;
    for (auto* header : window()->findChildren<QWidget*>(QStringLiteral("group_textview"))) {
        if (!header->isVisible())
            continue;
        ++headers;
        const int ink = firstInkColumn(header);
        ASSERT_GE(ink, 0);
        EXPECT_GE(header->mapTo(window(), QPoint(ink, 0)).x() - row->mapTo(window(), QPoint(0, 0)).x(), rowInset);
    }
    // Without a visible header the loop would check nothing and the test would pass emptily.
    EXPECT_GT(headers, 0);
    shot(QStringLiteral("download-groups"));
}

// Takes one module through download, reading and deletion; each stage relies on the state the one
// before left behind.
TEST_F(DownloadJourney, DownloadReadAndDeleteAModuleThroughTheScreen)
{
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_NE(find(QStringLiteral("categoryListView"), window()), nullptr);
    // The first load opens the Bible list of the site.
    QWidget* row = moduleRow(QStringLiteral("ASV"));
    ASSERT_NE(row, nullptr);
    shot(QStringLiteral("download-list"));

    click(row);
    settle(300);
    auto info = opened.licenseInfoDialog.lock();
    ASSERT_TRUE(info && info->isShowing());
    EXPECT_EQ(find(QStringLiteral("licenseDeleteButton")), nullptr) << "nothing to delete yet";
    click(find(QStringLiteral("licenseDownloadButton")));
    settle(200);
    // The row says it is being fetched (or, once it is in, installed), through the list's redrawing too.
    const auto listed = std::dynamic_pointer_cast<MyDownloadItemLayout>(
        screen->getCurrentSite()->getModule(QStringLiteral("ASV"))->rowView);
    ASSERT_TRUE(listed);
    const auto rows = screen->getMyDownloadingLayouts();
    ASSERT_EQ(rows.size(), 1);
    // The download may already have ended by now, so the expected icon follows the queue's status
    // instead of being fixed.
    const QIcon state = rows.elementAt(0)->getStatus() == "OK"
                            ? SpecUtil::getOkIcon(listed->getStateImageView().get())
                            : SpecUtil::getDownloadIcon(listed->getStateImageView().get());
    // QIcon has no equality operator, so both icons are rendered at the same size and their pixels
    // compared.
    EXPECT_EQ(listed->getStateImageView()->image.pixmap(32).toImage(), state.pixmap(32).toImage());

    const auto queued = rows.elementAt(0);
    // Leaving "RUNNING" also ends the wait, so a download that finishes or fails between two polls
    // does not run into the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued->getPercent() > 0 || queued->getStatus() != "RUNNING"; }, 10000));
    settle(50);
    // The status is read again after the pause, and the strip is expected only if the download is
    // still running.
    if (queued->getStatus() == "RUNNING") {
        QWidget* strip = find(QStringLiteral("downloadingLinearLayout"), window());
        EXPECT_NE(strip, nullptr) << "the status strip shows while a download runs";
        shot(QStringLiteral("download-running"));
    }
    // Waiting for "ERROR" as well ends a failed download at once, and the next assertion then
    // prints the collected errors.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued->getStatus() == "OK" || queued->getStatus() == "ERROR"; }, 20000));
    ASSERT_EQ(queued->getStatus(), "OK") << errors.join('\n').toStdString();
    settle(300);
    EXPECT_TRUE(MyDbUtil::getBibleDb(QStringLiteral("ASV")));

    // A second click on the installed row in the queue does nothing.
    click(moduleRow(QStringLiteral("ASV")));
    settle(200);
    // Holds both when no layer is open and when the top one is some other dialog.
    EXPECT_FALSE(top() && std::dynamic_pointer_cast<MyLicenseInfoDialog>(std::static_pointer_cast<MyDialog>(top()->keepAlive)));

    // Closing the screen brings the reader up to date: the new Bible reads at once.
    closeScreen(screen);
    // A weak pointer expires only when its last owner lets go, so this also requires that the
    // local screen pointer was released by closeScreen().
    EXPECT_TRUE(opened.downloadActivity.expired()) << "the screen is gone";
    MyBiblePanelInterface::instance().setSelectedBible(QStringLiteral("ASV"));
    MyBiblePanelInterface::instance().fillBibleWithOneChapterWithLast();
    settle(300);
    ASSERT_NE(verseWidget(43, 1, 1, QStringLiteral("ASV")), nullptr);

    // Its information and deletion from a new screen.
    screen = openScreen();
    ASSERT_TRUE(screen);
    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    info = opened.licenseInfoDialog.lock();
    ASSERT_TRUE(info && info->isShowing());
    ASSERT_NE(find(QStringLiteral("licenseDeleteButton")), nullptr);
    shot(QStringLiteral("download-information"));
    click(find(QStringLiteral("licenseDeleteButton")));
    settle(700);
    tap(MyUtil::fordit2(QStringLiteral("Yes")));
    settle(700);
    EXPECT_FALSE(MyDbUtil::getBibleDb(QStringLiteral("ASV")));
    EXPECT_FALSE(QFile::exists(MyDbUtil::getDatabasePath() + QStringLiteral("/ASV.bbl")));
    // The shared pointer in info keeps the dialog object alive after it closes, so it can still be
    // asked.
    EXPECT_FALSE(info->isShowing());
    closeScreen(screen);
    EXPECT_EQ(verseWidget(43, 1, 1, QStringLiteral("ASV")), nullptr) << "the reader moved off the deleted Bible";
    EXPECT_NE(verseWidget(43, 1, 1), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DownloadJourney, TheFirstBibleInstalledIsShownWhenTheScreenCloses)
{
    // The Bibles are removed before start(), so that the program finds none when it comes up.
    for (const char* file : {"KJV.bbl", "WEB.bbl", "RV1909.bbl"})
        QFile::remove(MyDbUtil::getDatabasePath() + QLatin1Char('/') + QLatin1String(file));
    start();
    // Without a Bible the program sends the user to the download screen itself.
    std::shared_ptr<MyDownloadActivity> screen;
    // The test does not call openScreen() here; it polls until the screen has appeared by itself
    // and finished loading, and keeps the pointer for the steps below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = opened.downloadActivity.lock();
            return screen && !screen->isLoading();
        },
        15000));
    settle(300);
    // The offer may or may not have come up; if it has, it is dismissed before the row is clicked.
    if (offerShowing()) {
        click(find(QStringLiteral("recommendedCancelButton")));
        settle(300);
    }
    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    click(find(QStringLiteral("licenseDownloadButton")));
    // The queue is read with no pause after the click, so the entry must be there by the time
    // click() returns.
    const auto queued = screen->getMyDownloadingLayouts().elementAt(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued->getStatus() == "OK" || queued->getStatus() == "ERROR"; }, 20000));
    ASSERT_EQ(queued->getStatus(), "OK") << errors.join('\n').toStdString();
    EXPECT_EQ(verseWidget(43, 1, 1, QStringLiteral("ASV")), nullptr) << "installed files wait for the screen to close";

    closeScreen(screen);
    EXPECT_NE(verseWidget(43, 1, 1, QStringLiteral("ASV")), nullptr) << "the new Bible is the one shown";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace gui
