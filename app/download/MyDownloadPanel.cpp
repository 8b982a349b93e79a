/*
 * Ties the download screen into the application: registerClasses installs the download host, the
 * picture filler for list rows and a factory entry, and that entry makes a new panel and opens the
 * download screen on it before handing it out.
 */
#include "download/MyDownloadPanel.h"

#include "blog/MyBlogCheckThread.h"
#include "blog/MyBlogDialog.h"
#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadModuleImage.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "uiutil/MyExpandableListAdapter.h"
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
    MyExpandableListAdapter::setModuleImageFiller([](ImageView& view, const QString& code, ViewState* state) {
        MyDownloadModuleImage::fillImage(view, code, state);
    });
    MyDownloadActivity::registerClasses();
    MyPanelFactory::registerPanel(QStringLiteral("MyDownloadPanel"), [] {
        auto panel = std::make_shared<MyDownloadPanel>();
        panel->openMyDownloadActivity();
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
}

QWidget* MyDownloadPanel::build(MyStackMainState* mainState)
{
    // With no sub-panel open there is no page to ask for, so an empty area is returned instead of
    // following a null pointer.
    if (!currentSubPanel)
        return emptyArea();
    return currentSubPanel->getStackSubPanelContentLayout(mainState);
}
