#include "bookmark/MyBookmarkPanel.h"

#include "bookmark/MyStackBookmarkCategoryListSubPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyPlayMp3.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

namespace {

std::function<void()>& chainedStopReading()
{
    static std::function<void()> previous;
    return previous;
}

} // namespace

void MyBookmarkPanel::registerClasses()
{
    MyPanelFactory::registerPanel(QStringLiteral("MyBookmarkPanel"), []() -> std::shared_ptr<MyStackMainPanel> {
        auto panel = std::make_shared<MyBookmarkPanel>();
        auto& slot = AppUIUtil::myPanels().bookmarkPanel;
        if (!slot)
            slot = panel;
        return panel;
    });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackBookmarkCategoryListSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyStackBookmarkCategoryListSubPanel>(panel);
                                     });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackBookmarkResultSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyStackBookmarkResultSubPanel>(panel);
                                     });
    auto& h = AppUIUtil::hooks;
    chainedStopReading() = h.stopReading;
    h.stopReading = [] {
        if (chainedStopReading())
            chainedStopReading()();
        if (auto* panel = dynamic_cast<MyBookmarkPanel*>(AppUIUtil::myPanels().bookmarkPanel.get()))
            panel->stopReading();
    };
}

void MyBookmarkPanel::releaseHooks()
{
    AppUIUtil::hooks.stopReading = chainedStopReading();
    chainedStopReading() = nullptr;
}

QWidget* MyBookmarkPanel::build(MyStackMainState* screenState)
{
    if (!currentSubPanel)
        openMyStackBookmarkCategoryListSubPanel();
    return MyStackMainPanel::build(screenState);
}

void MyBookmarkPanel::fillTitleStackLayout()
{
    if (titleBar)
        titleBar->titleLogoButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v") +
                                                    AppUIUtil::getProgramVersion() + QStringLiteral(" - ") +
                                                    MyUtil::fordit2(QStringLiteral("Verse_list")));
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
}

void MyBookmarkPanel::stopReading()
{
    try {
        auto sub = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(getMyStackBookmarkResultSubPanel());
        if (sub && sub->myReadingUtil->myPlayMp3)
            MyUtil::launch(sub->myReadingUtil->myPlayMp3->stopPlay());
    } catch (...) {
        // A failure while looking counts as no sub-panel.
    }
}
