#include "download/MyDownloadPanel.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/MyUtil.h"

void MyDownloadPanel::fillTitleStackLayout()
{
    titleBar->titleStackTextView->setText(MyUtil::fordit2(QStringLiteral("Download")));
    setTitleLayoutIcons();
}

void MyDownloadPanel::registerClasses()
{
    MyDownloadHost::install();
    // The drawer's news entry until the news feed is built.
    AppUIUtil::hooks.openBlogWindow = [] {
        MyUtil::msgInfo(MyUtil::fordit2(QStringLiteral("The_news_feed_is_not_available_yet_")));
    };
    MyDownloadActivity::registerClasses();
    MyPanelFactory::registerPanel(QStringLiteral("MyDownloadPanel"), [] {
        auto panel = std::make_shared<MyDownloadPanel>();
        panel->openMyDownloadActivity();
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
}
