/*
 * Connects the search panels to the rest of the program. registerClasses() hands the panel factory
 * a maker for each search panel and subpanel, then installs one service object as the
 * MySearchPanelInterface instance. Calls through that interface find their panel in the shared
 * MyPanels slots and pass the work on to it or to one of its subpanels. Some services first have
 * the search window made, while others act only on a panel that already exists and otherwise do
 * nothing. The panel's own methods fill its title bar and stop a reading started from its result
 * list.
 */
#include "search/MyBibleSearchPanel.h"

#include "search/MySearchDataStore.h"
#include "search/MyStackSearchGroupSubPanel.h"
#include "search/MySearchResultListView.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "search/MyStackSearchStartSubPanel.h"
#include "searchanalyzer/MyStackSearchAnalyzerSubPanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "search/MySearching.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "db/MyBibleDb.h"
#include "dict/MyDictSearchPanel.h"
#include "history/MyHistory.h"
#include "history/MyHistoryDialog.h"
#include "mp3/MyPlayMp3.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

void MyBibleSearchPanel::fillTitleStackLayout()
{
    if (titleBar)
        titleBar->titleLogoButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v")
                                                    + AppUIUtil::getProgramVersion() + QStringLiteral(" - ")
                                                    + MyUtil::fordit2(QStringLiteral("Search")));
    // The current subpanel adds its part of the title before the icons are set; either step works
    // without a title bar tooltip having been written.
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
}

void MyBibleSearchPanel::stopReading()
{
    try {
        // The cast gives null when there is no result subpanel, and each further link is checked
        // too, so a panel that never read aloud is left alone.
        auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(getMyStackSearchResultSubPanel());
        if (result && result->myReadingUtil && result->myReadingUtil->getMyPlayMp3())
            MyUtil::launch(result->myReadingUtil->getMyPlayMp3()->stopPlay());
    } catch (...) {
        // Stopping is best effort: the reading ends with its panel anyway.
    }
}

namespace searchpanel_detail {

template <class Sub>
void registerSub(const char* name)
{
    // Every request makes a new subpanel tied to the given main panel; the argument list is
    // ignored.
    MyPanelFactory::registerSubPanel(QString::fromLatin1(name), [](MyStackMainPanel* mainPanel, const QVariantList&) {
        return std::static_pointer_cast<MyStackSubPanelInterface>(std::make_shared<Sub>(mainPanel));
    });
}

// The slot is a pointer to a member of MyPanels, so one template can serve both the Bible and the
// dictionary search panel.
template <class Panel>
void registerPanel(const char* name, std::shared_ptr<MyStackMainPanel> MyPanels::*slot)
{
    MyPanelFactory::registerPanel(QString::fromLatin1(name), [slot] {
        auto panel = std::make_shared<Panel>();
        auto& s = AppUIUtil::myPanels().*slot;
        // Only the first panel made takes the slot. A second one is still returned to its
        // requester, but the services here keep working with the first.
        if (!s)
            s = panel;
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
}

/// The search window, made when missing.
std::shared_ptr<MyStackMainPanel> searchPanel()
{
    // The slot is read only after this call, which gives the panel a chance to be made; it can
    // still be empty, so callers check the result.
    AppUIUtil::initPanel(QStringLiteral("SEARCH"));
    return AppUIUtil::myPanels().bibleSearchPanel;
}

/// The search subsystem's side of MySearchPanelInterface, on the registry's search panel.
class SearchPanelServices final : public MySearchPanelInterface {
public:
    static SearchPanelServices& get()
    {
        // A single object lives until the program ends, so the pointer given to setInstance()
        // stays usable.
        static SearchPanelServices services;
        return services;
    }
    void searchAll(const QString& text) override
    {
        if (auto panel = searchPanel())
            panel->operation_SEARCH_ALL(text);
    }
    void showSearchResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                           const QString& caption) override
    {
        auto panel = searchPanel();
        if (!panel)
            return;
        auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(panel->openMyStackSearchResultSubPanel());
        if (result)
            result->initResults(bible, rows, caption, nullptr, -1);
    }
    void searchOperation(const QString& panel, const QString& operation, const QString& text) override
    {
        MyPanels& panels = AppUIUtil::myPanels();
        // Any name other than "BIBLE" selects the dictionary panel. This call makes no window:
        // with an empty slot, or an operation not listed below, nothing happens.
        const auto target = panel == QLatin1String("BIBLE") ? panels.bibleSearchPanel : panels.dictSearchPanel;
        if (!target)
            return;
        if (operation == QLatin1String("SEARCH_ALL"))
            target->operation_SEARCH_ALL(text);
        else if (operation == QLatin1String("SEARCH_IN_DICTS"))
            target->operation_SEARCH_IN_DICTS(text);
        else if (operation == QLatin1String("SEARCH_IN_BIBLES"))
            target->operation_SEARCH_IN_BIBLES(text);
    }
    void initSearchResult(std::shared_ptr<MyDb> dict, std::shared_ptr<MySearchDataStore> rows, const QString& title,
                          int selectedRow) override
    {
        // Without an existing dictionary search panel the rows are dropped, unlike
        // showSearchResults(), which has the window made first.
        if (const auto target = AppUIUtil::myPanels().dictSearchPanel)
            target->operation_INIT_SEARCH_RESULT(dict, rows, title, selectedRow);
    }
    void bibleSelectionChanged() override
    {
        MyPanels& panels = AppUIUtil::myPanels();
        // The braces copy the shared pointers, so both panels stay alive through the loop even if
        // a slot changes meanwhile.
        for (const auto& panel : {panels.bibleSearchPanel, panels.dictSearchPanel})
            if (panel)
                if (auto start =
                        std::dynamic_pointer_cast<MyStackSearchStartSubPanel>(panel->getMyStackSearchStartSubPanel()))
                    start->fillSearchComboBoxes();
    }
    void addToResultList(const std::shared_ptr<MyHistory>& history, int group) override
    {
        MyBiblePanel* biblePanel = MyBiblePanel::getInstance();
        // With no Bible panel or no selected Bible, the rows are still built, but with an empty
        // module code.
        auto bible = biblePanel ? biblePanel->myBiblePanelUtil->getSelectedBible() : nullptr;
        const QString code = bible ? bible->getBibleModuleCode() : QString();
        auto table = std::make_shared<MySearchDataStore>();
        // The group is an index into the history's categories: with three of them, 0 to 2 are
        // accepted, while 3 or -1 gives an empty table. Items without a verse are left out, and an
        // empty table is still shown.
        if (history && group >= 0 && group < history->categoryV.size())
            for (const auto& item : history->categoryV.get(group).itemV.list)
                if (item.verseParam)
                    table->addRow2(code, std::nullopt, QString(), int(item.verseParam->book),
                                   int(item.verseParam->chapter), int(item.verseParam->verse));
        // The callback holds the Bible and the table by copy, so they remain valid if it runs
        // after this method has returned. It reads the slot itself, and so uses the panel present
        // at that moment.
        MyUtil::launch(AppUIUtil::selectBibleSearchPanel([bible, table] {
            if (auto panel = AppUIUtil::myPanels().bibleSearchPanel)
                panel->operation_INIT_SEARCH_RESULT(bible, table, QString(), -1);
        }));
    }
    void stopReading() override
    {
        // An empty slot, or a panel not based on MyBibleSearchPanel, gives null from the cast and
        // is skipped.
        for (const auto& panel : {AppUIUtil::myPanels().bibleSearchPanel, AppUIUtil::myPanels().dictSearchPanel})
            if (auto* search = dynamic_cast<MyBibleSearchPanel*>(panel.get()))
                search->stopReading();
    }
};

} // namespace searchpanel_detail

namespace spd_ = searchpanel_detail;

// Must run before a search panel is requested by name or a service is called through the
// interface. The strings are the factory's keys, so renaming one means changing every place that
// asks for it.
void MyBibleSearchPanel::registerClasses()
{
    spd_::registerPanel<MyBibleSearchPanel>("MyBibleSearchPanel", &MyPanels::bibleSearchPanel);
    spd_::registerPanel<MyDictSearchPanel>("MyDictSearchPanel", &MyPanels::dictSearchPanel);
    spd_::registerSub<MyStackSearchStartSubPanel>("MyStackSearchStartSubPanel");
    spd_::registerSub<MyStackSearchResultSubPanel>("MyStackSearchResultSubPanel");
    spd_::registerSub<MyStackSearchGroupSubPanel>("MyStackSearchGroupSubPanel");
    spd_::registerSub<MyStackSearchAnalyzerSubPanel>("MyStackSearchAnalyzerSubPanel");

    MySearchPanelInterface::setInstance(&spd_::SearchPanelServices::get());
}
