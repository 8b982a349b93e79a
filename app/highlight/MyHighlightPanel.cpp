/*
 * Makes the highlight window and its two sub-panels creatable by name, and draws the window around
 * whichever sub-panel is current. registerClasses has to run before the factory can make them. The
 * window holds no highlight data itself: the list of modules and the list of verses each load
 * their own.
 */
#include "highlight/MyHighlightPanel.h"

#include "highlight/MyHighlight.h"
#include "highlight/MyStackHighlightCategoryListSubPanel.h"
#include "highlight/MyStackHighlightResultSubPanel.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

MyHighlightPanel::MyHighlightPanel()
{
    // Matches on the highlight database's code alone, so the verse-list and commentary databases
    // do not pass this test.
    followUserData([](const QString& database) { return database == MyHighlight::highlightDbCode(); },
                   QStringLiteral("HIGHLIGHT"));
}

void MyHighlightPanel::registerClasses()
{
    MyPanelFactory::registerPanel(QStringLiteral("MyHighlightPanel"), []() -> std::shared_ptr<MyStackMainPanel> {
        auto panel = std::make_shared<MyHighlightPanel>();
        // A reference to the shared entry, not a copy: the first panel made fills it, and a later
        // one is returned without replacing it.
        auto& slot = AppUIUtil::myPanels().highlightPanel;
        if (!slot)
            slot = panel;
        return panel;
    });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackHighlightCategoryListSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyStackHighlightCategoryListSubPanel>(panel);
                                     });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackHighlightResultSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList& args) -> MySubPanelPtr {
                                         // The arguments are read by position, module id and then
                                         // code. A missing one becomes -1 or a null string.
                                         const int id = args.size() > 0 ? args.at(0).toInt() : -1;
                                         const QString code = args.size() > 1 ? args.at(1).toString() : QString();
                                         return std::make_shared<MyStackHighlightResultSubPanel>(panel, id, code);
                                     });
}

QWidget* MyHighlightPanel::build(MyStackMainState* screenState)
{
    // Without a current sub-panel the base build is skipped and a blank area stands in.
    if (!currentSubPanel)
        return emptyArea();
    return MyStackMainPanel::build(screenState);
}

void MyHighlightPanel::fillTitleStackLayout()
{
    if (titleBar)
        titleBar->titleLogoButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v") +
                                                    AppUIUtil::getProgramVersion() + QStringLiteral(" - ") +
                                                    MyUtil::fordit2(QStringLiteral("Highlight")));
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
}
