#include "stackpanel/ShellFixture.h"

#include "stackpanel/MyPanels.h"
#include "stackpanel/MyPlaceholderPanel.h"
#include "uiutil/MyToolBarButton.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

/// A sub-panel that logs its life cycle as "name:event".
class LoggingSubPanel : public MyStackSubPanelInterface {
public:
    // The log is borrowed, not owned, and must outlive the sub-panel.
    LoggingSubPanel(QString className, QString name, QStringList* log)
        : m_className(std::move(className)), m_name(std::move(name)), m_log(log)
    {
    }
    QString getSubPanelClassName() const override { return m_className; }
    void changeNightMode() override { note("night"); }
    void fillStackSubPanelTitleLayout() override { note("title"); }
    void activateSubPanel() override { note("activate"); }
    // It never suspends, and a QCoro task starts running when called, so the event is logged in
    // sequence with the synchronous ones.
    QCoro::Task<> deactivateSubPanel() override
    {
        note("deactivate");
        co_return;
    }
    // The label is made on first use and then reused. QPointer turns null if Qt deletes the label
    // along with a parent, and the next call then makes a new one.
    QWidget* getStackSubPanelContentLayout(ViewState*) override
    {
        if (!m_widget)
            m_widget = new QLabel(m_name);
        return m_widget;
    }
    void refreshSubPanel() override { note("refresh"); }
    void beforeCloseSubPanel() override { note("beforeClose"); }
    void closeSubPanel() override { note("close"); }

private:
    void note(const char* event) { m_log->append(m_name + QLatin1Char(':') + QLatin1String(event)); }
    QString m_className;
    QString m_name;
    QStringList* m_log;
    QPointer<QLabel> m_widget;
};

class StackTest : public ::testing::Test {
protected:
    // The factories capture this fixture, so each test must register its own set before opening a
    // sub-panel.
    void SetUp() override
    {
        for (const char* cls : {"MyStackSearchStartSubPanel", "MyStackSearchResultSubPanel", "MyStackSearchGroupSubPanel",
                                "MyStackSearchAnalyzerSubPanel", "MyStackDictItemSubPanel", "MyStackNoteItemEditSubPanel"})
            MyPanelFactory::registerSubPanel(QString::fromLatin1(cls), [this, cls](MyStackMainPanel*, const QVariantList&) {
                // Dropping the 7 characters of "MyStack" and adding the creation number gives log
                // names such as "DictItemSubPanel3" for the third sub-panel made. The number tells
                // a reused sub-panel from a new one.
                return std::make_shared<LoggingSubPanel>(QString::fromLatin1(cls),
                                                         QString::fromLatin1(cls).mid(7) + QString::number(++made), &log);
            });
        panel = std::make_shared<MyPlaceholderPanel>(QStringLiteral("MyBibleSearchPanel"), QStringLiteral("/search"));
    }

    ShellFixture shell;
    // Declared before the panel, so it is still alive while the panel and its sub-panels are
    // destroyed.
    QStringList log;
    int made = 0;
    std::shared_ptr<MyPlaceholderPanel> panel;
};

QStringList classesOf(const MyVector<MySubPanelPtr>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << s->getSubPanelClassName();
    return out;
}

} // namespace

// The stack unwinds one step at a time: after the dictionary item closes, the search result is
// titled and activated although it is the next to close. Asking again for the kind already on top
// does nothing.
TEST_F(StackTest, OpeningAKindOnTheStackClosesEverythingAboveIt)
{
    auto start = panel->openMyStackSearchStartSubPanel();
    panel->openMyStackSearchResultSubPanel();
    panel->openMyStackDictItemSubPanel();
    EXPECT_EQ(panel->getStackSubPanelCount(), 3);
    log.clear();

    EXPECT_EQ(panel->openMyStackSearchStartSubPanel(), start);
    EXPECT_EQ(panel->getStackSubPanelCount(), 1);
    EXPECT_EQ(panel->getLastStackSubPanel(), start);
    EXPECT_EQ(log, (QStringList{"DictItemSubPanel3:beforeClose", "DictItemSubPanel3:deactivate", "DictItemSubPanel3:close",
                                "SearchResultSubPanel2:title", "SearchResultSubPanel2:activate",
                                "SearchResultSubPanel2:beforeClose", "SearchResultSubPanel2:deactivate",
                                "SearchResultSubPanel2:close", "SearchStartSubPanel1:title",
                                "SearchStartSubPanel1:activate"}));
    log.clear();
    panel->openMyStackSearchStartSubPanel();
    EXPECT_TRUE(log.isEmpty());
    // Three sub-panels were made for five open calls, so the start sub-panel was reused.
    EXPECT_EQ(made, 3);
}

// The old top is deactivated before the new one gets its night mode, title and activation, in that
// order.
TEST_F(StackTest, PushingDeactivatesTheOldTopAndSetsUpTheNewOne)
{
    panel->openMyStackSearchStartSubPanel();
    log.clear();
    panel->openMyStackSearchResultSubPanel();
    EXPECT_EQ(log, (QStringList{"SearchStartSubPanel1:deactivate", "SearchResultSubPanel2:night",
                                "SearchResultSubPanel2:title", "SearchResultSubPanel2:activate"}));
    EXPECT_TRUE(panel->canGoBack());
}

// Going back with a single sub-panel is a silent no-op: the stack keeps it and no event reaches
// it.
TEST_F(StackTest, OneSubPanelCannotGoBackAndAnEmptyStackHasNoTop)
{
    EXPECT_EQ(panel->getLastStackSubPanel(), nullptr);
    panel->openMyStackSearchStartSubPanel();
    log.clear();
    panel->goBack();
    EXPECT_FALSE(panel->canGoBack());
    EXPECT_EQ(panel->getStackSubPanelCount(), 1);
    EXPECT_TRUE(log.isEmpty());
}

// The getter returns null instead of the nearest other sub-panel, and opening the missing kind
// adds a third entry.
TEST_F(StackTest, AnotherClassNeverCountsAsTheKindAskedFor)
{
    panel->openMyStackSearchStartSubPanel();
    panel->openMyStackNoteItemEditSubPanel();
    EXPECT_EQ(panel->getMyStackDictItemSubPanel(), nullptr);
    panel->openMyStackDictItemSubPanel();
    EXPECT_EQ(panel->getStackSubPanelCount(), 3);
}

TEST_F(StackTest, RecentlyClosedKeepsFourGroupedResultsAndTheLastClosed)
{
    panel->openMyStackSearchStartSubPanel();
    std::vector<MySubPanelPtr> groups;
    for (int i = 0; i < 6; ++i) {
        groups.push_back(panel->openMyStackSearchGroupSubPanel());
        panel->goBack();
    }
    // Six groups were closed but five remain, oldest first: groups[0] has dropped out, so index 0
    // holds groups[1] and index 4 holds groups[5].
    ASSERT_EQ(panel->closedV.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel->closedV.get(i), groups[static_cast<size_t>(i + 1)]);

    auto result = panel->openMyStackSearchResultSubPanel();
    panel->goBack();
    ASSERT_EQ(panel->closedV.size(), 5);
    // Closing a result pushes out groups[1]. What remains is groups[2] to groups[5], four grouped
    // results, followed by the result just closed.
    EXPECT_EQ(panel->closedV.get(0), groups[2]);
    EXPECT_EQ(panel->closedV.get(4), result);

    // Pushing a listed sub-panel takes it out of the list.
    panel->addStackSubPanel(groups[5]);
    // With groups[5] back on the stack, groups[2], groups[3] and groups[4] are left in the list.
    EXPECT_EQ(classesOf(panel->closedV).count(QStringLiteral("MyStackSearchGroupSubPanel")), 3);
}

// A covered sub-panel was already deactivated when another was pushed over it, so closing it logs
// only beforeClose, and the top gets no event at all.
TEST_F(StackTest, ClosingASubPanelBelowTheTopLeavesTheVisibleTopAlone)
{
    panel->openMyStackSearchStartSubPanel();
    panel->openMyStackDictItemSubPanel();
    auto top = panel->openMyStackSearchResultSubPanel();
    log.clear();

    panel->closeMyStackDictItemSubPanel();

    EXPECT_EQ(log, QStringList{"DictItemSubPanel2:beforeClose"});
    EXPECT_EQ(panel->getLastStackSubPanel(), top);
    EXPECT_EQ(panel->currentSubPanel, top);
    EXPECT_EQ(panel->getStackSubPanelCount(), 2);
}

// Going back removes the dictionary item and uncovers the search result, which is refreshed twice;
// the start sub-panel below gets one refresh. The flag must be cleared afterwards, or a later step
// could refresh again.
TEST_F(StackTest, APendingRefreshReachesTheNewTopTwiceAndTheOthersOnce)
{
    panel->openMyStackSearchStartSubPanel();
    panel->openMyStackSearchResultSubPanel();
    panel->openMyStackDictItemSubPanel();
    panel->refreshPending = true;
    log.clear();

    panel->goBack();

    EXPECT_EQ(log.count(QStringLiteral("SearchResultSubPanel2:refresh")), 2);
    EXPECT_EQ(log.count(QStringLiteral("SearchStartSubPanel1:refresh")), 1);
    EXPECT_FALSE(panel->refreshPending);
}

TEST_F(StackTest, ThePanelToolbarShowsOnlyInSplitModeWithTheSettingOn)
{
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();
    auto search = AppUIUtil::myPanels().bibleSearchPanel;
    ASSERT_TRUE(search->isScreenBuilt());
    auto* toolbar = search->scaffold()->findChild<QWidget*>(QStringLiteral("panelToolbar"));
    ASSERT_NE(toolbar, nullptr);
    struct Case {
        const char* split;
        const char* setting;
        bool shown;
    };
    // "DEF" and "yes" both count as on, in either letter case. The last case has the setting on
    // but no split type, and the toolbar still stays hidden.
    for (const auto& c : {Case{"SEARCH", "DEF", true}, Case{"SEARCH", "yes", true}, Case{"SEARCH", "no", false},
                          Case{"", "YES", false}}) {
        AppUIUtil::splitType = QString::fromLatin1(c.split);
        AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("PANEL_TOOLBAR_VISIBILITY"), QString::fromLatin1(c.setting));
        // The new split type and setting are applied by rebuilding by hand; the toolbar found
        // earlier must be the same widget afterwards.
        search->buildCustomWidget(search->state.get());
        // isHidden() tells whether the toolbar itself is hidden, whereas isVisible() would also
        // depend on its parents being shown.
        EXPECT_EQ(!toolbar->isHidden(), c.shown) << c.split << " " << c.setting;
    }
    // The button of the split type is marked.
    AppUIUtil::splitType = QStringLiteral("NOTE");
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("PANEL_TOOLBAR_VISIBILITY"), QStringLiteral("YES"));
    search->buildCustomWidget(search->state.get());
    // Exactly one of the seven buttons, index 2 for "NOTE", may have a background that is not
    // transparent.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(search->panelToolbarButtons[i]->backgroundColor != QColor(Qt::transparent), i == 2) << i;
}
