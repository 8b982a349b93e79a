/*
 * Checks that calls made through the search and map interfaces arrive at the sub-panels held in
 * the shell's panel registry. Each test puts a placeholder main panel with a recording sub-panel
 * inside into a registry slot, calls the interface's current instance, and compares the log with
 * the expected "name:call" lines. All recorders of a test write to the fixture's one log, so the
 * order of the lines is the order of the calls. Set-up and tear-down both reset the registry,
 * because it is static and outlasts a test.
 */
#include "support/FakeNativeServices.h"
#include "support/ScreenOverrides.h"

#include "map/MyMapPanel.h"
#include "search/MyBibleSearchPanel.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyMapPanelInterface.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyPlaceholderPanel.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "stackpanel/MySearchStartSubPanelInterface.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

/// A search start or map sub-panel that logs what it is asked as "name:call".
class RecordingSubPanel : public MyStackSubPanelInterface,
                          public MySearchStartSubPanelInterface,
                          public MyMapSubPanelInterface {
public:
    // The log is borrowed, not owned: it must live as long as calls can reach this object.
    RecordingSubPanel(QString className, QString name, QStringList* log)
        : m_className(std::move(className)), m_name(std::move(name)), m_log(log)
    {
    }
    // The test chooses the class name, so one recording class can pose as the search start
    // sub-panel or as the map sub-panel.
    QString getSubPanelClassName() const override { return m_className; }
    QWidget* getStackSubPanelContentLayout(ViewState*) override
    {
        // The label is made on the first request and handed out again later. The QPointer turns
        // null if a parent widget deletes the label, so the next request builds a new one instead
        // of returning a dangling pointer.
        if (!m_widget)
            m_widget = new QLabel(m_name);
        return m_widget;
    }

    void setSearchEditText(const QString& text) override { note(QStringLiteral("text=") + text); }
    void operation_SEARCH_ALL(const QString& bibleFilter, const QString& dictFilter,
                              std::shared_ptr<MySearchParam>) override
    {
        // Both filters go in with one arg call, so a percent sign inside the first is not taken
        // for a place marker. An empty Bible filter with ALL for the dictionaries reads
        // "search=|ALL".
        note(QStringLiteral("search=%1|%2").arg(bibleFilter, dictFilter));
    }
    void initResults(std::shared_ptr<MyDb>, std::shared_ptr<MySearchDataStore> rows, const QString& title,
                     std::shared_ptr<MySearching>, int row) override
    {
        // A missing store logs -1, which keeps it apart from a store without rows, logged as 0.
        note(QStringLiteral("results=%1|%2|%3").arg(rows ? rows->getRowCount() : -1).arg(title).arg(row));
    }

    bool isMapBuilt() const override { return built; }
    QCoro::Task<> initTree() override { co_return; }
    QCoro::Task<> setMapOnlyOneChapterVerseParam(VerseParam v, bool flag) override
    {
        // The flag is printed as a number, so a false flag ends the line with "|0".
        note(QStringLiteral("follow=%1.%2.%3|%4").arg(v.book).arg(v.chapter).arg(v.verse).arg(flag));
        co_return;
    }
    void toolbarVisibility() override {}
    QPoint getMapPosition() const override { return {}; }
    void setZoom(int) override {}
    void setMapPosition2(QPoint) override {}
    void invalidate() override {}
    bool hasReliefTileSource() const override { return true; }

    // Starts false, so a test has to set it before this map counts as built.
    bool built = false;

private:
    void note(const QString& what) { m_log->append(m_name + QLatin1Char(':') + what); }
    QString m_className;
    QString m_name;
    QStringList* m_log;
    QPointer<QLabel> m_widget;
};

/// The text views' calls into later screens, served by the search and map
/// subsystems: they reach the screens through the shell's panel registry.
class LookupWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppUIUtil::resetPanels();
        MyBibleSearchPanel::registerClasses();
        MyMapPanel::registerClasses();
    }
    void TearDown() override
    {
        AppUIUtil::resetPanels();
        // The split type and the pending verse are statics too; left as they are, they would carry
        // over into the next test.
        AppUIUtil::splitType.clear();
        AppUIUtil::pendingMapVerse.reset();
        MyMapPanel::releaseHooks();
        MySearchPanelInterface::setInstance(nullptr);
    }

    // Fills the given registry slot and returns the recorder, so that a test can still change its
    // state afterwards. The slot is a reference into the registry, so the assignment alone
    // registers the panel. The name "B" gives the path "/B" and the log prefix "B:".
    std::shared_ptr<RecordingSubPanel> panelWith(std::shared_ptr<MyStackMainPanel>& slot, const char* subClass,
                                                 const char* name)
    {
        slot = std::make_shared<MyPlaceholderPanel>(QString::fromLatin1(name), QStringLiteral("/") + QLatin1String(name));
        auto sub = std::make_shared<RecordingSubPanel>(QString::fromLatin1(subClass), QString::fromLatin1(name), &log);
        slot->addStackSubPanel(sub);
        return sub;
    }

    FakeNativeServices services;
    QStringList log;
};

} // namespace

TEST_F(LookupWiring, SearchesAndResultTablesReachTheSearchPanelsOfTheRegistry)
{
    // Without the panels nothing happens, and nothing fails.
    MySearchPanelInterface::instance().searchOperation(QStringLiteral("DICT"), QStringLiteral("SEARCH_IN_DICTS"),
                                                       QStringLiteral("love"));
    MySearchPanelInterface::instance().initSearchResult(nullptr, std::make_shared<MySearchDataStore>(),
                                                        QStringLiteral("Hits"), 0);
    EXPECT_TRUE(log.isEmpty());

    panelWith(AppUIUtil::myPanels().bibleSearchPanel, "MyStackSearchStartSubPanel", "B");
    panelWith(AppUIUtil::myPanels().dictSearchPanel, "MyStackSearchStartSubPanel", "D");
    // An empty list of calls means that the operation must leave no trace at all.
    struct Case {
        const char* panel;
        const char* operation;
        QStringList calls;
    };
    // The text is set before the search starts, and the operation decides which filter is ALL:
    // SEARCH_IN_DICTS leaves the Bible filter empty, SEARCH_IN_BIBLES the dictionary filter. An
    // unknown operation does not even set the text, although its panel is there.
    const Case cases[] = {
        {"DICT", "SEARCH_IN_DICTS", {"D:text=w", "D:search=|ALL"}},
        {"DICT", "SEARCH_ALL", {"D:text=w", "D:search=ALL|ALL"}},
        {"BIBLE", "SEARCH_ALL", {"B:text=w", "B:search=ALL|ALL"}},
        {"BIBLE", "SEARCH_IN_BIBLES", {"B:text=w", "B:search=ALL|"}},
        {"BIBLE", "SEARCH_ELSEWHERE", {}},
    };
    for (const Case& c : cases) {
        log.clear();
        MySearchPanelInterface::instance().searchOperation(QString::fromLatin1(c.panel),
                                                           QString::fromLatin1(c.operation), QStringLiteral("w"));
        EXPECT_EQ(log, c.calls) << c.panel << " " << c.operation;
    }

    log.clear();
    MySearchPanelInterface::instance().initSearchResult(nullptr, std::make_shared<MySearchDataStore>(),
                                                        QStringLiteral("Hits_ John 3:16"), 2);
    // Both panels are registered, yet only D gets the table. The 0 is the row count of the empty
    // store, the 2 the row passed in.
    EXPECT_EQ(log, QStringList{QStringLiteral("D:results=0|Hits_ John 3:16|2")});
}

TEST_F(LookupWiring, OnlyAMapThatHasBuiltItsMapFollowsTheTap)
{
    testsupport::BiblePanelOverride bible;
    bible.onGetCurrentVerse = [] { return std::optional<VerseParam>(VerseParam(43, 3, 16)); };
    AppUIUtil::splitType = QStringLiteral("MAP");
    MyMapPanelInterface::instance().passVerseToMap();
    EXPECT_FALSE(AppUIUtil::pendingMapVerse.has_value()) << "no map panel: nothing to hand over";

    auto map = panelWith(AppUIUtil::myPanels().mapPanel, "MyStackMapSubPanel", "M");
    MyMapPanelInterface::instance().passVerseToMap();
    // Runs what is waiting in the event loop, so that a call that was only queued would be in the
    // log before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty()) << "the map is not built yet";
    EXPECT_FALSE(AppUIUtil::pendingMapVerse.has_value());

    // The same recorder stays registered; this flag is the only thing that differs from the
    // attempt above.
    map->built = true;
    MyMapPanelInterface::instance().passVerseToMap();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList{QStringLiteral("M:follow=43.3.16|0")});
}
