/*
 * Runs the real program entry against fake services and checks the screen, settings and window
 * calls that result. A test prepares the display, the documents folder or the stored geometry
 * first, since the start reads them, then calls start() and compares the fake window's recorded
 * calls in order. The failure tests look for the splash screen's error text instead of the main
 * screen. The listener tests go the other way: they move, size or maximise the fake window as a
 * user would and read back what was stored.
 */
#include "stackpanel/ShellFixture.h"

#include "db/FaultyVfs.h"

#include "entry/MyWindowListener.h"
#include "entry/SplashApp.h"
#include "history/MyHistory.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "support/VirtualClock.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString setting(const QString& name) { return AppUtil::getSysDataDb()->getProperty(name); }

} // namespace

TEST(Startup, FreshDataDirectoryOpensTheBiblePanelInACentredDefaultWindow)
{
    // Time stands still: with no Bible installed the download window follows
    // 200 ms after start-up, which a slow (sanitizer) build reaches before the checks.
    VirtualClock clock;
    // Declared after the clock, so time already stands still when the fixture is built and stays
    // so until the fixture is gone.
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();

    auto& window = shell.services.windowControl;
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.title, QStringLiteral("Lumenverse"));
    // The order matters: the window gets its size and centring before it is shown, and focus comes
    // last. With nothing stored there is no separate setSize or setPosition call.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("ensureInitialized"),
                                         QStringLiteral("waitUntilReadyToShow 1024x700 centred"), QStringLiteral("show"),
                                         QStringLiteral("focus")}));
    EXPECT_EQ(setting(QStringLiteral("MAINSPLITWINDOWTYPE")), QStringLiteral("SEARCH"));
    EXPECT_EQ(setting(QStringLiteral("INSTALL_VERSION")), QStringLiteral("9.5.0"));
    EXPECT_EQ(setting(QStringLiteral("INSTALL_LAST_VERSION")), QStringLiteral("9.5.0"));
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_READER_BUBBLE")), QStringLiteral("YES"));
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_DICT_BUBBLE")), QStringLiteral("YES"));
    EXPECT_EQ(setting(QStringLiteral("TOOLBARBUTTONSVISIBILITY")), QStringLiteral("MY"));
    // The value has no fixed text to compare with, so only its presence is checked.
    EXPECT_FALSE(setting(QStringLiteral("RANDOM")).isEmpty());
    EXPECT_TRUE(MyUtil::getErrorLogName().endsWith(QStringLiteral("/errorlog.txt")));
    EXPECT_TRUE(MyUtil::getErrorLogName().startsWith(shell.services.documents.path()));

    // The registry holds the user's note and commentary databases.
    EXPECT_EQ(MyDbUtil::getInstance()->dictCodeV.size(), 2);

    // The main screen: the Bible panel with the Bible-search panel beside it.
    auto* app = MyAppActivity::current();
    // Fatal checks are used where the pointer is dereferenced further down; a plain expectation
    // would let the test run on into a null pointer.
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->navigator()->currentRoute(), nullptr);
    EXPECT_EQ(app->navigator()->currentRoute()->name, QStringLiteral("/bible"));
    EXPECT_EQ(AppUIUtil::currentPanelName, QStringLiteral("BIBLE"));
    EXPECT_EQ(AppUIUtil::splitType, QStringLiteral("SEARCH"));
    ASSERT_NE(AppUIUtil::myPanels().bibleSearchPanel, nullptr);
    EXPECT_EQ(AppUIUtil::splitPanel, AppUIUtil::myPanels().bibleSearchPanel);
    EXPECT_NE(AppUIUtil::myPanels().biblePanel->getMyStackBibleSubPanel(), nullptr);
    EXPECT_NE(AppUIUtil::myPanels().bibleSearchPanel->getMyStackSearchStartSubPanel(), nullptr);
    EXPECT_NE(AppUIUtil::myPanels().dictPanel, nullptr);
    EXPECT_TRUE(AppUIUtil::initComplete);
    // The flag is optional, so this comparison fails both for false and for a flag that was never
    // set.
    EXPECT_EQ(AppUIUtil::startUpFlag, std::optional<bool>(true));
    EXPECT_NE(MyNavigationDrawerManager::instance(), nullptr);
    // The start-up's own panel switch is not part of the window history.
    EXPECT_TRUE(AppUIUtil::getWindowHistory()->categoryV.empty());
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join(QLatin1Char('\n')).toStdString();
}

// One case of stored window settings and the window calls expected from them. A null pointer means
// the setting is not stored at all, which differs from a stored "0". The calls leave out the
// leading ensureInitialized, which the helper adds for every case.
struct StoredGeometry {
    const char* name;
    const char* width;
    const char* height;
    const char* x;
    const char* y;
    const char* maximum;
    QStringList calls;
};

// Starts with the stored geometry on a single display of the given area and checks the window's calls.
void expectTheRestoredWindow(const StoredGeometry& c, const QRectF& display)
{
    // Names the case in any failure message, since all cases run through the same checks.
    SCOPED_TRACE(c.name);
    ShellFixture shell;
    // The display list and the window's own display area get the same rectangle, so both sources
    // agree on the space available.
    shell.services.displayInfo.screens = {display};
    shell.services.windowControl.displayArea = display;
    // The settings have to be in the database before the start, because the start restores the
    // window from them.
    auto db = shell.seedDb();
    const std::pair<const char*, const char*> values[] = {{"WINDOW_WIDTH", c.width},
                                                          {"WINDOW_HEIGHT", c.height},
                                                          {"WINDOW_X", c.x},
                                                          {"WINDOW_Y", c.y},
                                                          {"WINDOW_ISMAXIMUM", c.maximum}};
    // A null value is skipped, so the key stays absent as it is on a first start.
    for (const auto& [key, value] : values)
        if (value)
            db->setDbParameter(QString::fromLatin1(key), QString::fromLatin1(value));
    ASSERT_EQ(shell.start(), 0);
    QStringList expected{QStringLiteral("ensureInitialized")};
    expected << c.calls;
    EXPECT_EQ(shell.services.windowControl.calls, expected);
}

TEST(Startup, StoredGeometryIsRestored)
{
    // The display is 1920x1080, so these sizes fit and only the place or a default changes. Stored
    // coordinates of -8 and -30 become 0,0. Without a stored width the default 1024x700 applies,
    // yet the stored x of 100 is kept, since 100 + 1024 is within 1920, and y goes from -20 to 0.
    // A width of 0 drops the stored height of 600 as well, giving 1024x700 centred.
    const StoredGeometry cases[] = {
        {"negative coordinates become 0",
         "900.0",
         "600.0",
         "-8.0",
         "-30.0",
         "NO",
         {"waitUntilReadyToShow 900x600", "setSize 900x600", "setPosition 0,0", "show", "focus"}},
        {"maximised after size and position",
         "900.0",
         "600.0",
         "40.0",
         "50.0",
         "YES",
         {"waitUntilReadyToShow 900x600", "setSize 900x600", "setPosition 40,50", "maximize", "show", "focus"}},
        {"a position without a width comes inside the display",
         nullptr,
         nullptr,
         "100.0",
         "-20.0",
         "NO",
         {"waitUntilReadyToShow 1024x700", "setSize 1024x700", "setPosition 100,0", "show", "focus"}},
        {"a width of 0 counts as none",
         "0",
         "600.0",
         nullptr,
         nullptr,
         "NO",
         {"waitUntilReadyToShow 1024x700 centred", "show", "focus"}},
        {"a stored width at (0, 0) is not centred",
         "800.0",
         "500.0",
         "0.0",
         "0.0",
         "NO",
         {"waitUntilReadyToShow 800x500", "setSize 800x500", "setPosition 0,0", "show", "focus"}},
    };
    for (const auto& c : cases)
        expectTheRestoredWindow(c, QRectF(0, 0, 1920, 1080));
}

// The size and place come inside the display's free area, the size down to the area itself.
TEST(Startup, StoredGeometryFitsASmallDisplay)
{
    // The area is 1024x640. The default height of 700 is cut to 640. A 900x600 window at 500,300
    // would reach 1400 and 900, so it moves back to x = 1024 - 900 = 124 and y = 640 - 600 = 40
    // and keeps its size.
    const StoredGeometry small[] = {
        {"the first start",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         "NO",
         {"waitUntilReadyToShow 1024x640 centred", "show", "focus"}},
        {"a place beyond the right and bottom edges",
         "900.0",
         "600.0",
         "500.0",
         "300.0",
         "NO",
         {"waitUntilReadyToShow 900x600", "setSize 900x600", "setPosition 124,40", "show", "focus"}},
    };
    for (const auto& c : small)
        expectTheRestoredWindow(c, QRectF(0, 0, 1024, 640));
    // The stored 1920x1080 shrinks to the whole 800x600 area before the window is maximised, so
    // the normal size behind the maximised state fits as well.
    expectTheRestoredWindow(
        {"a larger display's bounds",
         "1920.0",
         "1080.0",
         "0.0",
         "0.0",
         "YES",
         {"waitUntilReadyToShow 800x600", "setSize 800x600", "setPosition 0,0", "maximize", "show", "focus"}},
        QRectF(0, 0, 800, 600));
    // The area starts at y = 28 and is 612 high, so the height goes from 700 to 612 and y from 0
    // to 28. The bottom edge then lies at 28 + 612 = 640.
    expectTheRestoredWindow(
        {"the free area below a panel at the top",
         "1024.0",
         "700.0",
         "0.0",
         "0.0",
         "NO",
         {"waitUntilReadyToShow 1024x612", "setSize 1024x612", "setPosition 0,28", "show", "focus"}},
        QRectF(0, 28, 1024, 612));
}

// A failed start still returns 0 and shows the window, because the splash screen has to stay up to
// carry the error text. The main screen is never created in that case.
TEST(Startup, AFailureBeforeTheWindowShowsStaysVisibleOnTheSplashScreen)
{
    ShellFixture shell;
    shell.services.standardFolders.documents.clear(); // no data directory can be found
    ASSERT_EQ(shell.start(), 0);
    auto& window = shell.services.windowControl;
    EXPECT_TRUE(window.visible);
    auto* splash = window.contentParent()->findChild<SplashApp*>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->errorText.has_value());
    EXPECT_TRUE(splash->errorLabel()->text().startsWith(QStringLiteral("ERROR: ")));
    EXPECT_FALSE(splash->errorLabel()->isHidden());
    EXPECT_EQ(MyAppActivity::current(), nullptr);
}

// A full disk or a read-only data folder at the first start: the error page
// names the file on a line of its own, then the reason and what to do, and the
// text wraps within the window instead of widening it past the screen.
TEST(Startup, AFullDiskOrAReadOnlyFolderAtStartIsExplainedWithinTheWindow)
{
    using faultyvfs::Mode;
    // Each case pairs a database fault with the start of the reason line and a piece of the advice
    // line that the error text must hold.
    const struct {
        const char* what;
        Mode mode;
        const char* reason;
        const char* advice;
    } cases[] = {
        {"full disk", Mode::Full, "database or disk is full", "free some space"},
        {"read-only folder", Mode::ReadOnly, "unable to open database file", "is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case resets the program state, so the second start is again a
        // first one.
        ShellFixture shell;
        // Deep enough that the path alone is wider than the window at the page's font size.
        const QString documents = shell.services.documents.path() + QStringLiteral("/a-rather-long-folder-name/") +
                                  QString(60, QLatin1Char('x'));
        // The long folder has to exist, so that the injected fault and not a missing directory is
        // what the start runs into.
        ASSERT_TRUE(QDir().mkpath(documents));
        shell.services.standardFolders.documents = documents;
        QWidget* window = shell.services.windowControl.contentParent();
        // The window gets its size and is shown before the start, so the error page is laid out at
        // a known width of 1024 that can be compared afterwards.
        window->resize(1024, 700);
        window->show();
        {
            // The braces limit the fault's lifetime to the start and its first events; the checks
            // below run after it has been destroyed.
            faultyvfs::Fault fault(c.mode);
            ASSERT_EQ(shell.start(), 0);
            ShellFixture::processEvents();
        }
        auto* splash = window->findChild<SplashApp*>();
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(splash->errorText.has_value());
        const QStringList lines = splash->errorText->split(QLatin1Char('\n'));
        const QString path = MyDbUtil::getConfigPath() + QStringLiteral("MySysData.db");
        // Five lines are needed because the checks read up to index 4; fewer would index past the
        // end of the list.
        ASSERT_GE(lines.size(), 5) << splash->errorText->toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("No system data database."));
        EXPECT_EQ(lines[2], path) << "the path stands alone, not glued to the reason";
        EXPECT_TRUE(lines[3].startsWith(QLatin1String(c.reason))) << lines[3].toStdString();
        EXPECT_TRUE(lines[4].contains(QLatin1String(c.advice))) << lines[4].toStdString();

        // Lets pending layout work finish before the label is measured.
        ShellFixture::processEvents();
        QLabel* label = splash->errorLabel();
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(window->width(), 1024) << "the window keeps its width";
        // The label's rectangle is in its parent's coordinates, so it is mapped to the window
        // before testing that it lies inside.
        const QRect shown(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(window->rect().contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // For wrapped text the needed height depends on the width. A label lower than this would
        // cut off its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the whole text is shown";
        window->hide();
    }
}

// Size and place are stored only while the window is not maximised, so that leaving the maximised
// state can return to the user's own geometry.
TEST(WindowListener, StoresTheNormalGeometryAndTheMaximisedState)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    auto& window = shell.services.windowControl;

    // The half pixel in the height shows that fractions are kept and not rounded.
    window.userSetGeometry(QRectF(10, 20, 800, 500.5));
    // The geometry is read back only after events have run, while the maximised state below is
    // checked directly after the change.
    ShellFixture::processEvents();
    EXPECT_EQ(setting(QStringLiteral("WINDOW_WIDTH")), QStringLiteral("800.0"));
    EXPECT_EQ(setting(QStringLiteral("WINDOW_HEIGHT")), QStringLiteral("500.5"));
    EXPECT_EQ(setting(QStringLiteral("WINDOW_X")), QStringLiteral("10.0"));
    EXPECT_EQ(setting(QStringLiteral("WINDOW_Y")), QStringLiteral("20.0"));

    window.userMaximize(true);
    EXPECT_EQ(setting(QStringLiteral("WINDOW_ISMAXIMUM")), QStringLiteral("YES"));
    // The maximised bounds are the screen's: the normal geometry stays stored.
    window.userSetGeometry(QRectF(0, 0, 1920, 1080));
    // Events run here too, so a geometry that was merely stored late would still be caught.
    ShellFixture::processEvents();
    EXPECT_EQ(setting(QStringLiteral("WINDOW_WIDTH")), QStringLiteral("800.0"));
    EXPECT_EQ(setting(QStringLiteral("WINDOW_X")), QStringLiteral("10.0"));

    window.userMaximize(false);
    EXPECT_EQ(setting(QStringLiteral("WINDOW_ISMAXIMUM")), QStringLiteral("NO"));
}

// Restored from maximised, a window whose normal bounds came from a larger display fits this one.
TEST(WindowListener, ARestoredWindowComesInsideItsDisplay)
{
    ShellFixture shell;
    shell.services.displayInfo.screens = {QRectF(0, 0, 1024, 640)};
    ASSERT_EQ(shell.start(), 0);
    auto& window = shell.services.windowControl;
    // The window is maximised first, so the oversized geometry that follows arrives in that state
    // and is corrected only when the window is restored.
    window.userMaximize(true);
    window.userSetGeometry(QRectF(-40, -30, 1400, 900));
    // Drops the calls made by the start and the setup, leaving just those caused by the restore.
    window.calls.clear();
    window.userMaximize(false);
    ShellFixture::processEvents();
    // 1400x900 is cut to the display's 1024x640, and a window that fills the display can only
    // stand at 0,0, so -40,-30 is corrected as well.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("setSize 1024x640"), QStringLiteral("setPosition 0,0")}));
    EXPECT_EQ(window.bounds(), QRectF(0, 0, 1024, 640));
}

// Whole numbers keep one decimal, so 1024 becomes "1024.0", the same form the geometry settings
// have in the database; other values get no padding zeros, as with "700.25".
TEST(WindowListener, RealNumbersAreStoredInTheirShortestForm)
{
    EXPECT_EQ(MyWindowListener::realText(1024), QStringLiteral("1024.0"));
    EXPECT_EQ(MyWindowListener::realText(-8), QStringLiteral("-8.0"));
    EXPECT_EQ(MyWindowListener::realText(700.25), QStringLiteral("700.25"));
}
