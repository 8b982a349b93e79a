/*
 * Runs the program's entry point on fake services that record what is asked of them, and checks
 * the window's start, the service look-up, the error handler and the splash logo. The registry and
 * the error reporter are global to the process, so tests that change them put them back to empty.
 */
#include "entry/GlobalErrorHandler.h"
#include "entry/Native.h"
#include "entry/SplashApp.h"
#include "support/FakeNativeServices.h"

#include <QLabel>

#include <gtest/gtest.h>

extern "C" int lumenverse_app_main(native::Registry* registry);

TEST(AppEntry, ShowsTheWindowOnlyAfterPreparingIt)
{
    FakeNativeServices services;
    ASSERT_EQ(lumenverse_app_main(&services.registry), 0);

    auto& window = services.windowControl;
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.title, QStringLiteral("Lumenverse"));
    const QStringList expected{QStringLiteral("ensureInitialized"), QStringLiteral("waitUntilReadyToShow 1024x700 centred"),
                               QStringLiteral("show"), QStringLiteral("focus")};
    // Comparing the whole list fixes the order and also rules out extra calls, such as a show
    // before the window is ready.
    EXPECT_EQ(window.calls, expected);
    auto* label = window.contentParent()->findChild<QLabel*>(QStringLiteral("programName"));
    ASSERT_NE(label, nullptr);
    // The splash screen shows the program's logo.
    EXPECT_FALSE(label->pixmap().isNull());
}

TEST(AppEntry, FailsWithoutAWindowControl)
{
    // With no window control registered, the entry point must return 1 as its exit code.
    native::Registry empty;
    EXPECT_EQ(lumenverse_app_main(&empty), 1);
    Native::setRegistry(nullptr);
}

TEST(NativeServices, LooksServicesUpByNameAndKeepsTheirOrder)
{
    FakeNativeServices services;
    EXPECT_EQ(Native::windowControl(), &services.windowControl);
    EXPECT_EQ(Native::keyValueStore(), &services.keyValueStore);
    EXPECT_EQ(Native::standardFolders()->documentsFolder(), services.documents.path());
    EXPECT_EQ(services.registry.names().front(), std::string(native::kAudioPlayer));
    EXPECT_EQ(services.registry.names().back(), std::string(native::kWindowControl));
}

TEST(GlobalErrorHandler, HandsFailuresToTheReporterAndSurvivesAFailingOne)
{
    QStringList seen;
    // The exception pointer is set for a caught exception and null for a plain message; the suffix
    // makes the difference visible in the list.
    GlobalErrorHandler::setReporter([&](const QString& title, const QString& message, const std::exception* e) {
        seen << title + QStringLiteral("|") + message + (e ? QStringLiteral("|exception") : QString());
    });
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        GlobalErrorHandler::reportCurrentException(QStringLiteral("Error"));
    }
    GlobalErrorHandler::report(QStringLiteral("Error"), QStringLiteral("plain"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Error|disk full|exception"), QStringLiteral("Error|plain")}));

    // A reporter that throws must not bring down the code that reports, so report has to swallow
    // the exception.
    GlobalErrorHandler::setReporter([](const QString&, const QString&, const std::exception*) {
        throw std::logic_error("reporter broke");
    });
    EXPECT_NO_THROW(GlobalErrorHandler::report(QStringLiteral("Error"), QStringLiteral("x")));
    // Removes the throwing reporter, which would otherwise stay in place for later tests.
    GlobalErrorHandler::setReporter({});
}

TEST(SplashApp, ShowsTheLogoScaledDownToFitButNeverEnlarged)
{
    FakeNativeServices services;
    SplashApp splash([] {});
    ASSERT_NE(splash.logo(), nullptr);
    EXPECT_FALSE(splash.logo()->pixmap().isNull());
    struct Case {
        QSize available;
        QSize expected;
    };
    // The tighter side decides: 300x700 limits a 400 pixel logo to 300x300, and 800x200 to
    // 200x200. Larger room leaves it at 400, and no room at all still gives 1x1, never an empty
    // size.
    const Case cases[] = {
        {{1024, 700}, {400, 400}},
        {{400, 400}, {400, 400}},
        {{300, 700}, {300, 300}},
        {{800, 200}, {200, 200}},
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashApp::logoSize({400, 400}, c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
}
