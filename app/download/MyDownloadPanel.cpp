#include "download/MyDownloadPanel.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"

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
    MyDownloadActivity::registerClasses();
    MyPanelFactory::registerPanel(QStringLiteral("MyDownloadPanel"), [] {
        auto panel = std::make_shared<MyDownloadPanel>();
        panel->openMyDownloadActivity();
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
}
