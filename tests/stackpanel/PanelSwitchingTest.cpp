/*
 * Checks how choosing a panel changes the routes, the split view and the window history of the
 * started program. A selector takes one of two paths: without a split it puts the panel's page
 * over the Bible page, and with a split it changes the panel beside the Bible and leaves the
 * routes alone. Both paths share the static state of AppUIUtil, so each test starts its own shell.
 * Stored settings must be written before the start, and the selectors are awaited before anything
 * is compared. Named routes and the navigation drawer are covered at the end.
 */
#include "stackpanel/ShellFixture.h"

#include "history/MyHistory.h"
#include "navigationdrawer/MySlidingMenuScrollView.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "support/AwaitTask.h"
#include "support/VirtualClock.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/LegacyExtensions.h"

#include <gtest/gtest.h>

namespace {

MyNavigator* navigator() { return MyAppActivity::current()->navigator(); }

// Route names from the bottom page to the top one, so the last entry is the page the user sees.
QStringList routeNames()
{
    QStringList out;
    for (const auto& r : navigator()->routes())
        out << r->name;
    return out;
}

// Turns the stored order round: the history keeps the newest window first, and prepending gives
// the oldest first. An empty history gives an empty list, since the first category may be read
// only when there is one.
QStringList windowHistory()
{
    QStringList out;
    auto h = AppUIUtil::getWindowHistory();
    if (!h->categoryV.empty())
        for (const auto& item : h->categoryV.get(0).itemV)
            out.prepend(item.windowName);
    return out;
}

/// Starts the program with the split view off.
void startWithoutSplit(ShellFixture& shell)
{
    // The settings have to be in the database before the start, which takes the split type from
    // there. Without the second one the program would come up with the search panel beside the
    // Bible, as the split test below shows.
    auto db = shell.seedDb();
    db->setDbParameter(QStringLiteral("INSTALL_DATETIME"), QStringLiteral("2026-01-01 10:00:00"));
    db->setDbParameter(QStringLiteral("MAINSPLITWINDOWTYPE"), QString());
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();
    ASSERT_TRUE(AppUIUtil::splitType.isEmpty());
}

} // namespace

TEST(PanelSwitching, WithoutSplitEachPanelIsPushedOverTheBiblePanel)
{
    VirtualClock clock; // no download window over the routes a moment after start-up
    ShellFixture shell;
    startWithoutSplit(shell);
    EXPECT_EQ(routeNames(), QStringList{"/bible"});

    awaitTask(AppUIUtil::selectBibleSearchPanel());
    EXPECT_EQ(routeNames(), (QStringList{"/bible", "/search"}));
    EXPECT_EQ(AppUIUtil::currentPanelName, QStringLiteral("SEARCH"));
    EXPECT_NE(AppUIUtil::myPanels().bibleSearchPanel->getMyStackSearchStartSubPanel(), nullptr);

    awaitTask(AppUIUtil::selectBookmarkPanel());
    // The bookmark page takes the place of the search page and is not stacked on it, so going back
    // always leads to the Bible.
    EXPECT_EQ(routeNames(), (QStringList{"/bible", "/bookmark"}));
    EXPECT_EQ(AppUIUtil::myPanels().bibleSearchPanel->stateText, QStringLiteral("DIDPOP"));

    awaitTask(AppUIUtil::selectBiblePanel());
    EXPECT_EQ(routeNames(), QStringList{"/bible"});
    // The history keeps every visit, the one at the start included, although the routes are back
    // to a single page.
    EXPECT_EQ(windowHistory(), (QStringList{"BIBLE", "SEARCH", "BOOKMARK", "BIBLE"}));
    EXPECT_EQ(MyAppActivity::current()->pushedV->size(), 1);
}

TEST(PanelSwitching, TheSharedDismissPopsTheTopPageWhenNoDialogIsOpen)
{
    ShellFixture shell;
    startWithoutSplit(shell);
    awaitTask(AppUIUtil::selectBibleSearchPanel());
    ASSERT_EQ(routeNames(), (QStringList{"/bible", "/search"}));
    // Given a page, the dismiss has no dialog to close and takes away the page itself. Below, with
    // one page left, the same call must do nothing, or the program would have no page to show.
    LegacyExtensions::dismiss(navigator()->currentRoute()->page);
    ShellFixture::processEvents();
    EXPECT_EQ(routeNames(), QStringList{"/bible"});
    // The last page stays.
    LegacyExtensions::dismiss(navigator());
    ShellFixture::processEvents();
    EXPECT_EQ(routeNames(), QStringList{"/bible"});
}

TEST(PanelSwitching, SelectingTheCurrentPanelOnlyRunsTheFollowUpUnlessForced)
{
    ShellFixture shell;
    startWithoutSplit(shell);
    awaitTask(AppUIUtil::selectBibleSearchPanel());
    int followUps = 0;
    // The panel is already current, so the routes stay as they are, but the follow-up must still
    // run: callers rely on it for the work they want done there.
    awaitTask(AppUIUtil::selectBibleSearchPanel([&] { ++followUps; }));
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(routeNames(), (QStringList{"/bible", "/search"}));
    // Forcing goes through the switch again. It must not leave a second search page in the routes,
    // and the follow-up runs once, not twice.
    awaitTask(AppUIUtil::selectBibleSearchPanel([&] { ++followUps; }, true));
    EXPECT_EQ(followUps, 2);
    EXPECT_EQ(routeNames(), (QStringList{"/bible", "/search"}));
}

TEST(PanelSwitching, InSplitModeASelectorChangesThePanelBesideTheBiblePanel)
{
    VirtualClock clock; // no download window over the routes a moment after start-up
    ShellFixture shell;
    // No split type is written beforehand here, and the program then starts with SEARCH beside the
    // Bible.
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();
    ASSERT_EQ(AppUIUtil::splitType, QStringLiteral("SEARCH"));

    awaitTask(AppUIUtil::selectBookmarkPanel());

    EXPECT_EQ(AppUIUtil::splitType, QStringLiteral("BOOKMARK"));
    // The choice is stored at once, so the next start can bring back the same split.
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("MAINSPLITWINDOWTYPE")), QStringLiteral("BOOKMARK"));
    EXPECT_EQ(AppUIUtil::splitPanel, AppUIUtil::myPanels().bookmarkPanel);
    // The Bible remains the current panel, while getLastMainPanel gives the one beside it. Code
    // that needs the panel just chosen must not go by the current name in split mode.
    EXPECT_EQ(AppUIUtil::currentPanelName, QStringLiteral("BIBLE"));
    EXPECT_EQ(routeNames(), QStringList{"/bible"});
    EXPECT_EQ(AppUIUtil::getLastMainPanel(), AppUIUtil::myPanels().bookmarkPanel);
    // Its menu button is hidden beside the Bible panel while it holds its root alone.
    EXPECT_EQ(AppUIUtil::myPanels().bookmarkPanel->titleBar->titleLogoButton->visibility, View::GONE);
}

TEST(Routes, NamedRoutesGiveTheRegisteredPanelsAndAnEmptyPageForUnknownNames)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    auto unknown = MyAppActivity::getNamedRoute(QStringLiteral("/nowhere"));
    ASSERT_NE(unknown->screen, nullptr);
    EXPECT_EQ(unknown->screen->getClassName(), QStringLiteral("MyEmptyScreen"));
    // The download route builds a new screen at each request, so two requests differ. The search
    // route below gives the one registered panel each time.
    EXPECT_NE(MyAppActivity::getNamedRoute(QStringLiteral("/download"))->screen,
              MyAppActivity::getNamedRoute(QStringLiteral("/download"))->screen);
    EXPECT_EQ(MyAppActivity::getNamedRoute(QStringLiteral("/search"))->screen,
              std::static_pointer_cast<MyStackMainStatefulWidget>(AppUIUtil::myPanels().bibleSearchPanel));
    // A panel that a route builder creates is not registered.
    ASSERT_EQ(AppUIUtil::myPanels().mapPanel, nullptr);
    MyAppActivity::getNamedRoute(QStringLiteral("/map"));
    EXPECT_EQ(AppUIUtil::myPanels().mapPanel, nullptr);
}

TEST(Drawer, MarksTheShownPanelsAndClosesBeforeItsAction)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();
    auto* drawer = MyNavigationDrawerManager::instance();
    ASSERT_NE(drawer, nullptr);
    // Refills the menu first, so that it shows the present state, then collects the marked rows
    // without their mark: "Map <<" loses 3 characters and becomes "Map".
    const auto marked = [&] {
        drawer->fillSlidingMenu();
        QStringList out;
        for (const auto& row : drawer->mNavigationDrawerScrollView->rows)
            if (row.label.endsWith(QStringLiteral(" <<")))
                out << row.label.chopped(3);
        return out;
    };
    const auto tr = [](const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); };
    EXPECT_EQ(marked(), (QStringList{tr("Bible"), tr("Search")}));
    // Only the state is changed and no panel is opened. The marks therefore follow the split type
    // alone, with the Bible always among them here.
    AppUIUtil::splitType = QStringLiteral("MAP");
    EXPECT_EQ(marked(), (QStringList{tr("Bible"), tr("Map")}));
    AppUIUtil::splitType.clear();
    EXPECT_EQ(marked(), QStringList{tr("Bible")});

    // A reference into the drawer's list. It is taken after the last refill, so its rows do not
    // change while they are used.
    const auto& rows = drawer->mNavigationDrawerScrollView->rows;
    EXPECT_EQ(rows.front().label, QStringLiteral("Lumenverse  v9.5"));
    EXPECT_EQ(rows.back().label, tr("Exit"));
    // The exit entry saves the state and ends the program.
    shell.installExitRecorder();
    // The recorder must be in place before this runs, as the action ends the program. It catches
    // the exit code, which must be a single 0.
    rows.back().action();
    EXPECT_EQ(shell.exitCodes, QList<int>{0});
}
