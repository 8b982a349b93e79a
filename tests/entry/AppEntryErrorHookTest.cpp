/*
 * Starts the program on fake services, then reports one caught exception and one plain message
 * through the global handler. Both must reach the error presenter and the log file, which shows
 * that start-up connects the handler to them.
 */
#include "entry/GlobalErrorHandler.h"
#include "entry/Native.h"
#include "support/FakeNativeServices.h"

#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" int lumenverse_app_main(native::Registry* registry);

TEST(AppEntry, UncaughtFailuresGoToTheErrorDialogAndLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("errorlog.txt"));
    MyUtil::setErrorLogName(log);
    QStringList shown;
    MyUtil::setErrorPresenter([&](const QString& title, const QString& message, bool withException) {
        shown << title + QStringLiteral("|") + message + (withException ? QStringLiteral("|bug report") : QString());
    });
    {
        FakeNativeServices services;
        ASSERT_EQ(lumenverse_app_main(&services.registry), 0);
        MyUtil::setErrorLogName(log); // start-up places the log in the data directory
        try {
            throw MyException(QStringLiteral("module damaged"));
        } catch (...) {
            GlobalErrorHandler::reportCurrentException(QStringLiteral("Error"));
        }
        GlobalErrorHandler::report(QStringLiteral("Error"), QStringLiteral("Unknown error"));
    }
    // The registry died with services at the brace above, and the presenter refers to a local
    // list, so these globals are emptied before another test can use them.
    Native::setRegistry(nullptr);
    GlobalErrorHandler::setReporter(nullptr);
    MyUtil::setErrorPresenter(nullptr);
    MyUtil::setErrorLogName(QString());

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Error|module damaged\n|bug report"));
    EXPECT_EQ(shown[1], QStringLiteral("Error|Unknown error\n|bug report"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each failure leaves one row of asterisks. Overlapping matches count as well, so a longer row
    // would raise the number.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral("********************")), 2);
}
