#include "map/MyMapPanel.h"

#include "map/MyStackMapSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyMapPanelInterface.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

namespace {

/// The Bible's verse last handed to the map. A refill of that same verse (a
/// change of colours or fonts) is no move of the reader, and must not take
/// the map back from where the user moved it.
std::optional<VerseParam>& lastBibleVerse()
{
    static std::optional<VerseParam> verse;
    return verse;
}

bool bibleMoved()
{
    const auto verse = MyBiblePanelInterface::instance().getCurrentVerse();
    if (!verse)
        return true;
    auto& last = lastBibleVerse();
    const bool moved =
        !last || last->book != verse->book || last->chapter != verse->chapter || last->verse != verse->verse;
    last = verse;
    return moved;
}

/// The map subsystem's side of MyMapPanelInterface.
class MapPanelServices final : public MyMapPanelInterface {
public:
    static MapPanelServices& get()
    {
        static MapPanelServices services;
        return services;
    }
    void initMapToolbar() override
    {
        if (auto sub = MyMapPanel::ofMapPanel())
            sub->initMapToolbar();
    }
    void passVerseToMap() override
    {
        const auto panel = AppUIUtil::myPanels().mapPanel;
        const MySubPanelPtr sub = panel ? panel->getMyStackMapSubPanel() : nullptr;
        auto* map = dynamic_cast<MyMapSubPanelInterface*>(sub.get());
        if (!map || !map->isMapBuilt())
            return;
        // A tap asks for its verse even when the reader is on it already.
        bibleMoved();
        MyUtil::launch(AppUIUtil::setMapOnlyOneChapterVerseParam(false));
    }
};

} // namespace

MyMapPanel::MyMapPanel() = default;

MyMapPanel::~MyMapPanel() noexcept = default;

void MyMapPanel::fillTitleStackLayout()
{
    titleBar->titleStackButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v")
                                                 + AppUIUtil::getProgramVersion() + QStringLiteral(" - ")
                                                 + MyUtil::fordit2(QStringLiteral("Map")));
    if (auto sub = std::dynamic_pointer_cast<MyStackMapSubPanel>(getMyStackMapSubPanel()))
        sub->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
}

std::shared_ptr<MyStackMapSubPanel> MyMapPanel::ofMapPanel()
{
    const auto panel = AppUIUtil::myPanels().mapPanel;
    return panel ? std::dynamic_pointer_cast<MyStackMapSubPanel>(panel->getMyStackMapSubPanel()) : nullptr;
}

void MyMapPanel::registerClasses()
{
    MyPanelFactory::registerPanel(QStringLiteral("MyMapPanel"), [] {
        // The shell files the panel it makes for the map in the registry; one that a
        // route builds stays out of it.
        auto panel = std::make_shared<MyMapPanel>();
        if (!panel->getMyStackMapSubPanel())
            panel->openMyStackMapSubPanel();
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackMapSubPanel"),
                                     [](MyStackMainPanel* mainPanel, const QVariantList&) {
                                         return std::static_pointer_cast<MyStackSubPanelInterface>(
                                             std::make_shared<MyStackMapSubPanel>(mainPanel));
                                     });
    MyBiblePanelInterface::addChapterListener(QStringLiteral("MAP"), [] {
        if (bibleMoved())
            AppUIUtil::followChapterOnMap();
    });
    MyMapPanelInterface::setInstance(&MapPanelServices::get());
}

void MyMapPanel::releaseHooks()
{
    MyBiblePanelInterface::removeChapterListener(QStringLiteral("MAP"));
    lastBibleVerse().reset();
    MyMapPanelInterface::setInstance(nullptr);
}
