#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");

    // A private home for the whole run: nothing may reach the user's folders.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
    // A program started without a Bible opens the download window, which asks
    // the site for its catalogue: that must never be the real internet.
    if (qEnvironmentVariableIsEmpty("LUMENVERSE_DOWNLOAD_SITE"))
        qputenv("LUMENVERSE_DOWNLOAD_SITE", "http://127.0.0.1:9");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumenverse"));
    QApplication::setOrganizationName(QStringLiteral("Lumenverse"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
