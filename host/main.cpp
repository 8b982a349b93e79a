#include "AppLoader.h"
#include "Host.h"
#include "SessionEndCloser.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: Lumenverse [OPTION]\n"
    "A Bible study program: read up to four translations side by side, follow Strong\n"
    "numbers into dictionaries, read commentaries, write notes, keep verse lists and\n"
    "highlights, and search.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the program's version and exit\n"
    "\n"
    "Your modules and notes live in the folder Lumenverse of your documents folder.\n";

/// Answers --help and --version on the terminal before any window exists;
/// returns the exit code, or -1 when the program should start.
int answerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "--version") == 0) {
            std::printf("Lumenverse %s\n", LUMENVERSE_VERSION);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = answerCommandLine(argc, argv); code >= 0)
        return code;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumenverse"));
    QApplication::setOrganizationName(QStringLiteral("Lumenverse"));
    QApplication::setApplicationVersion(QStringLiteral(LUMENVERSE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.lumenverse.Lumenverse"));
    QApplication::setQuitOnLastWindowClosed(true);

    QString error;
    native::EntryPoint entry = AppLoader::load(QCoreApplication::applicationDirPath(), &error);
    if (!entry) {
        std::fprintf(stderr, "Lumenverse: %s\n", qPrintable(error));
        return 1;
    }
    Host host;
    SessionEndCloser closer;
    if (host.start(entry) != 0)
        return 1;
    return app.exec();
}
