/*
 * Runs the program against a local download site to check what reaches the user's module folder
 * when a download goes wrong. The fixture builds the site with a KJV package full of noise and
 * starts serving it before the test body runs. One test goes through the download by clicks, reads
 * the error dialog, then compares the installed module with a copy of its bytes and of a verse's
 * text taken beforehand. The other plants leftover files before the program starts and looks for
 * them afterwards.
 */
#include "gui/DownloadScreenFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadingItemLayout.h"
#include "download/MyLicenseInfoDialog.h"
#include "uiutil/MyErrorDialog.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ViewWidget.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace gui {

/// The real program pointed at a local download site whose KJV package holds
/// a damaged module, for a user who has a good KJV installed.
class DamagedPackage : public DownloadScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first. The damaged zip is written after the site is built, so it
        // is what lies at Bible-KJV.zip when serving begins.
        DownloadScreenTest::SetUp();
        ModuleKindWriter::bible(bible(QStringLiteral("KJV"), QStringLiteral("en"), true))
            .write(content.filePath(QStringLiteral("KJV.bbl")));
        DownloadSiteBuilder::build(content.path(), siteDir.path());
        // The fixed seed 7 gives the same 20000 bytes on every run, so a failure can be repeated.
        // bounded(256) yields 0 to 255, the full range of a byte.
        QByteArray damaged(20000, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char& c : damaged)
            c = static_cast<char>(generator.bounded(256));
        DownloadSiteBuilder::writeZip(siteDir.filePath(QStringLiteral("download/Bible-KJV.zip")),
                                      {{QStringLiteral("KJV.bbl"), damaged}});
        serve();
    }
    void TearDown() override
    {
        DownloadScreenTest::TearDown();
        // Runs even when a failed ASSERT ends the test body early, so the dialog installed there
        // does not carry over into the next test.
        MyErrorDialog::reset();
    }
};

TEST_F(DamagedPackage, TheUserIsToldAndKeepsReadingTheOldModule)
{
    const QString installed = MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl");
    QFile file(installed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    start();
    ASSERT_NE(verseWidget(43, 1, 1, QStringLiteral("KJV")), nullptr);
    const QString verse = verseWidget(43, 1, 1, QStringLiteral("KJV"))->plainText();
    // The real error dialog, as the user meets it.
    MyErrorDialog::install();

    auto screen = openScreen();
    ASSERT_TRUE(screen);
    QWidget* row = moduleRow(QStringLiteral("KJV"));
    ASSERT_NE(row, nullptr);
    click(row);
    settle(300);
    auto info = opened.licenseInfoDialog.lock();
    ASSERT_TRUE(info && info->isShowing());
    click(find(QStringLiteral("licenseDownloadButton")));
    const auto queued = screen->getMyDownloadingLayouts().elementAt(0);
    // Either final status ends the wait, so a wrong "OK" fails at the next line at once instead of
    // after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued->getStatus() == "OK" || queued->getStatus() == "ERROR"; }, 20000));
    EXPECT_EQ(queued->getStatus(), "ERROR");

    ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String("MyErrorDialog"); }, 5000));
    settle(200);
    const QString shown = dialogText();
    EXPECT_TRUE(shown.contains(QStringLiteral("This module in the package is damaged: KJV.bbl (Bible-KJV.zip)")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Nothing was installed. Your installed module is unchanged: KJV")))
        << shown.toStdString();
    EXPECT_EQ(button(QStringLiteral("Bug report")), nullptr) << "a damaged download is no fault of the program";
    shot(QStringLiteral("damaged-package"));
    tap(QStringLiteral("Ok"));
    settle(300);
    // With no window on top the name is an empty string, which passes too.
    EXPECT_NE(top() ? top()->objectName() : QString(), QStringLiteral("MyErrorDialog"));

    // Closing the screen re-reads the modules: the old KJV is there and reads as before.
    QWidget* close = screen->getTitleLayout()->titlePreviousButton->widget();
    // The button is fetched before this because screen is null afterwards. The test gives up its
    // own hold on the screen before the click closes it.
    screen.reset();
    click(close);
    settle(800);
    EXPECT_FALSE(MyErrorDialog::isShowing()) << "no second message at the re-reading";
    MyBiblePanelInterface::instance().setSelectedBible(QStringLiteral("KJV"));
    MyBiblePanelInterface::instance().fillBibleWithOneChapterWithLast();
    settle(300);
    ASSERT_NE(verseWidget(43, 1, 1, QStringLiteral("KJV")), nullptr);
    EXPECT_EQ(verseWidget(43, 1, 1, QStringLiteral("KJV"))->plainText(), verse);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(MyDbUtil::getDatabasePath() + QStringLiteral("/temp")));
}

TEST_F(DamagedPackage, AStartClearsWhatAnInterruptedDownloadLeft)
{
    // Both leftovers must be on disk before start(), since the clearing is expected during the
    // start.
    const QString folder = MyDbUtil::getDatabasePath();
    QDir().mkpath(folder + QStringLiteral("/temp"));
    QFile half(folder + QStringLiteral("/temp/KJV.bbl"));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(QByteArray(4096, 'x'));
    half.close();
    QFile package(MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR")) + QStringLiteral("/downloadtemp.temp"));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write(QByteArray(1 << 20, 'z'));
    package.close();

    start();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/temp")));
    // QFile::exists() asks the disk for the file name, so it works on the closed object.
    EXPECT_FALSE(package.exists());
    EXPECT_NE(verseWidget(43, 1, 1, QStringLiteral("KJV")), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace gui
