#include "AppLoader.h"
#include "Host.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumenverse"));
    QApplication::setOrganizationName(QStringLiteral("Lumenverse"));
    QApplication::setApplicationVersion(QStringLiteral(LUMENVERSE_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);

    QString error;
    native::EntryPoint entry = AppLoader::load(QCoreApplication::applicationDirPath(), &error);
    if (!entry) {
        std::fprintf(stderr, "Lumenverse: %s\n", qPrintable(error));
        return 1;
    }
    Host host;
    if (host.start(entry) != 0)
        return 1;
    return app.exec();
}
