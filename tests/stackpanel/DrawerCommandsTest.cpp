/*
 * Exercises commands reached from the drawer against a running widget shell. The sync test swaps
 * the sync entry points for lambdas that append to one list, clicks the alert's buttons and
 * compares that list. The toggle test starts no shell, so it runs with the system database still
 * closed.
 */
#include "stackpanel/ShellFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "support/VirtualClock.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

MyModalRoute* topLayer()
{
    QWidget* screen = MyBuildContext::screen();
    return screen ? MyModalRoute::topRoute(screen->window()) : nullptr;
}

// Gives an empty string when the layer, the title widget or its label is absent, so a comparison
// fails rather than crashes.
QString alertTitle()
{
    auto* w = topLayer() ? topLayer()->findChild<TextViewWidget*>(QStringLiteral("alertTitle")) : nullptr;
    return w && w->label() ? w->label()->text() : QString();
}

// Needs an open layer. The ASSERT leaves only this helper, so the calling test carries on after a
// missing button.
void clickAlertButton(int i)
{
    auto* b = topLayer()->findChild<ButtonWidget*>(QStringLiteral("alertButton%1").arg(i));
    ASSERT_NE(b, nullptr) << i;
    // QTest delivers the click to exactly the widget it is given, so an inner button, when there
    // is one, must be the target.
    QWidget* target = b->button() ? static_cast<QWidget*>(b->button()) : b;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    ShellFixture::processEvents();
}

} // namespace

TEST(SyncMenu, OffersLoginSettingsAndStartUnderTheAccountsAddress)
{
    // No download window opening over the menu a moment after start-up.
    VirtualClock clock;
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();
    QStringList calls;
    // Captured by reference, so assigning it later changes what the next chooser shows.
    QString email;
    testsupport::SyncOverride sync;
    sync.onGetAccountEmail = [&] { return email; };
    sync.onOpenLoginDialog = [&](std::function<void()> afterSaved) {
        calls << QStringLiteral("login");
        // Runs the continuation at once, as if the login had been saved; it leads to "offer 0",
        // where false is printed as 0.
        afterSaved();
    };
    sync.onOpenSyncStartDialog = [&](bool autoCheck) { calls << QStringLiteral("offer %1").arg(autoCheck); };
    sync.onOpenSyncSettingsDialog = [&] { calls << QStringLiteral("settings"); };
    sync.onStartSync = [&](bool silent) {
        calls << QStringLiteral("sync %1").arg(silent);
        throw MyException(QStringLiteral("server down"));
    };
    const QString title = MyUtil::fordit2(QStringLiteral("Please_select_an_operation"));

    // Without an account the title stands alone.
    AppUIUtil::syncChooser();
    ShellFixture::processEvents();
    ASSERT_NE(topLayer(), nullptr);
    EXPECT_EQ(alertTitle(), title);
    clickAlertButton(0);
    EXPECT_EQ(calls, (QStringList{"login", "offer 0"}));

    email = QStringLiteral("anna@example.org");
    for (int button : {1, 2}) {
        AppUIUtil::syncChooser();
        ShellFixture::processEvents();
        EXPECT_EQ(alertTitle(), title + QStringLiteral("  (anna@example.org)"));
        clickAlertButton(button);
    }
    // The list is never cleared, so it still starts with the first click's entries.
    EXPECT_EQ(calls, (QStringList{"login", "offer 0", "settings", "sync 0"}));
    // A failing command is shown, not passed on.
    ASSERT_EQ(shell.errors.size(), 1) << shell.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shell.errors.at(0).contains(QStringLiteral("server down")));
}

TEST(DrawerToggle, ClosesTheQuickPopupFirstEvenBeforeTheDatabaseIsOpen)
{
    ShellFixture shell;
    QWidget window;
    window.resize(600, 400);
    window.show();
    MyBuildContext::setCurrent(&window);
    auto* drawer = MyNavigationDrawerManager::createInstance();
    MyQuickPopupWindow popup;
    popup.showAtLocation(&window, 10, 10);
    ShellFixture::processEvents();
    ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());

    ASSERT_FALSE(AppUtil::isSysDataDbOpen());
    drawer->toggleSlidingMenu();
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    EXPECT_FALSE(drawer->isMenuShowing());
    // The window is a local, so the context must let go of it before it is destroyed.
    MyBuildContext::setCurrent(nullptr);
}
