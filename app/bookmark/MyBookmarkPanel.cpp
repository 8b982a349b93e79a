/*
 * Ties the verse-list window into the program. registerClasses supplies factories for the window
 * and its two sub-panels and installs a service object through which other code can open the add
 * dialog or stop the reading without knowing these classes. The window itself opens the category
 * list when it is built with nothing in it, and leaves most of its title bar to whichever
 * sub-panel is current.
 */
#include "bookmark/MyBookmarkPanel.h"

#include "bookmark/MyBookmarkAddDialog.h"
#include "bookmark/MyBookmarkListener2.h"
#include "bookmark/MyStackBookmarkCategoryListSubPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "highlight/MyHighlight.h"
#include "mp3/MyPlayMp3.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

namespace {

/// The verse-list subsystem's side of MyBookmarkPanelInterface.
class BookmarkPanelServices final : public MyBookmarkPanelInterface {
public:
    static BookmarkPanelServices& get()
    {
        // A function-local static gives one object that lasts until the program ends, which suits
        // the raw pointer passed to setInstance.
        static BookmarkPanelServices services;
        return services;
    }
    void showBookmarkAddDialog(std::shared_ptr<MyBookmarkListener2> listener, std::optional<VerseParam> verse,
                               std::shared_ptr<MySearchDataStore> rows, int categoryId) override
    {
        MyBookmarkAddDialog::open(std::move(listener), std::move(verse), std::move(rows), categoryId);
    }
    void stopReading() override
    {
        // An empty slot or a panel of another type makes the cast null, and the request is then
        // ignored.
        if (auto* panel = dynamic_cast<MyBookmarkPanel*>(AppUIUtil::myPanels().bookmarkPanel.get()))
            panel->stopReading();
    }
};

} // namespace

MyBookmarkPanel::MyBookmarkPanel()
{
    // The filter accepts only the verse-list database's code, so changes reported for other
    // databases do not concern this window.
    followUserData([](const QString& database) { return database == MyHighlight::bookmarkDbCode(); },
                   QStringLiteral("BOOKMARK"));
}

void MyBookmarkPanel::registerClasses()
{
    MyPanelFactory::registerPanel(QStringLiteral("MyBookmarkPanel"), []() -> std::shared_ptr<MyStackMainPanel> {
        auto panel = std::make_shared<MyBookmarkPanel>();
        // The first window made takes the shared slot and later ones leave it alone, so
        // stopReading in the services reaches that first window, not the newest.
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
    // Other code reaches this subsystem through the pointer set here until releaseHooks sets it
    // back to null.
    MyBookmarkPanelInterface::setInstance(&BookmarkPanelServices::get());
}

void MyBookmarkPanel::releaseHooks() { MyBookmarkPanelInterface::setInstance(nullptr); }

QWidget* MyBookmarkPanel::build(MyStackMainState* screenState)
{
    // Opens the categories only when no sub-panel is there; without the check, a rebuild while a
    // verse list is open would send the user back to the categories.
    if (!currentSubPanel)
        openMyStackBookmarkCategoryListSubPanel();
    return MyStackMainPanel::build(screenState);
}

void MyBookmarkPanel::fillTitleStackLayout()
{
    // The title bar may not exist yet, and its tooltip is then skipped.
    if (titleBar)
        titleBar->titleLogoButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v") +
                                                    AppUIUtil::getProgramVersion() + QStringLiteral(" - ") +
                                                    MyUtil::fordit2(QStringLiteral("Verse_list")));
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    // Comes after the sub-panel has filled its part of the title, so the icons are set for the
    // title as it finally stands.
    setTitleLayoutIcons();
}

void MyBookmarkPanel::stopReading()
{
    try {
        // The cast gives null when there is no result sub-panel, and the player is checked too, so
        // stopping with nothing to stop is harmless.
        auto sub = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(getMyStackBookmarkResultSubPanel());
        if (sub && sub->myReadingUtil->getMyPlayMp3())
            MyUtil::launch(sub->myReadingUtil->getMyPlayMp3()->stopPlay());
    } catch (...) {
        // A failure while looking counts as no sub-panel.
    }
}
