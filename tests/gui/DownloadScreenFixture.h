#pragma once
// The download screen over a local download site: a test writes its modules
// into `content`, builds the site into `siteDir` and serves it.

#include "gui/GuiFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ViewWidget.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include <QTemporaryDir>

#include <memory>

namespace gui {

class DownloadScreenTest : public GuiTest {
protected:
    void TearDown() override
    {
        GuiTest::TearDown();
        MyDownloadHost::setRoot(QString());
    }

    /// Builds the site of `content` and serves it; `bytesPerSecond` 0 sends at full speed.
    void buildAndServe(int bytesPerSecond = 0)
    {
        DownloadSiteBuilder::build(content.path(), siteDir.path());
        serve(bytesPerSecond);
    }

    /// Serves the site as `siteDir` holds it now.
    void serve(int bytesPerSecond = 0)
    {
        server = std::make_unique<DownloadSiteServer>(siteDir.path(), 0, bytesPerSecond);
        MyDownloadHost::setRoot(server->url());
    }

    /// Whether the offer of recommended modules is up, on top or under another layer.
    bool offerShowing()
    {
        for (MyModalRoute* route : MyModalRoute::routesOf(window()))
            if (!route->isPopped() && route->objectName() == QLatin1String("MyDownloadRecommendedDialog"))
                return true;
        return false;
    }

    /// Closes the offer of recommended modules when it shows.
    void dismissOffer()
    {
        if (offerShowing()) {
            click(find(QStringLiteral("recommendedCancelButton")));
            settle(300);
        }
    }

    /// Opens the download screen from the drawer and waits for the site's list. The offer of
    /// recommended modules that comes first is closed, unless the test wants it.
    std::shared_ptr<MyDownloadActivity> openScreen(bool keepOffer = false)
    {
        openDrawerEntry(QStringLiteral("Download"));
        std::shared_ptr<MyDownloadActivity> screen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = opened.downloadActivity.lock();
                return screen && !screen->isLoading();
            },
            15000));
        settle(300);
        if (!keepOffer)
            dismissOffer();
        return screen;
    }

    /// Closes the screen with its Close button and waits until it is gone.
    void closeScreen(std::shared_ptr<MyDownloadActivity>& screen)
    {
        QWidget* close = screen->getTitleLayout()->titlePreviousButton->widget();
        screen.reset();
        click(close);
        ASSERT_TRUE(QTest::qWaitFor([this] { return opened.downloadActivity.expired(); }, 5000));
        settle(300);
    }

    /// The visible module row whose title names the code.
    QWidget* moduleRow(const QString& code)
    {
        for (auto* w : window()->findChildren<ViewWidget*>(QStringLiteral("downloadItemLayout")))
            if (w->isVisible())
                for (auto* l : w->findChildren<TextLabel*>())
                    if (l->text().startsWith(code + QLatin1Char(' ')))
                        return w;
        return nullptr;
    }

    QTemporaryDir content;
    QTemporaryDir siteDir;
    std::unique_ptr<DownloadSiteServer> server;
};

} // namespace gui
