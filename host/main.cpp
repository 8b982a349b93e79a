/*
 * Takes the program from its command line to the running event loop. Help and version are answered
 * first and end it at once. Otherwise signal handling, the application object, the claim on the
 * data folder, the entry point and the host are set up in that order. A refused claim, a failed
 * load or a failed start ends with exit code 1 before the event loop runs.
 */
#include "AppLoader.h"
#include "DataFolderOwner.h"
#include "Host.h"
#include "MainHostWindow.h"
#include "ProgramIcon.h"
#include "QtStandardFolders.h"
#include "SessionEndCloser.h"

#include <QApplication>
#include <QDir>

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
    "Your modules and notes live in the folder Lumenverse of your documents folder.\n"
    "Started again on the same folder, it brings the running program's window to\n"
    "the front instead.\n";

/// Answers --help and --version on the terminal before any window exists;
/// returns the exit code, or -1 when the program should start.
int answerCommandLine(int argc, char** argv)
{
    // The first option recognised wins, so "-v -h" prints just the version. Other arguments are
    // passed over: "--foo" alone still gives -1 and the program starts.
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
    // A session may end while the program is still starting.
    SessionEndCloser::catchSignals();

    QApplication app(argc, argv);
    // Reuses the pipe made above, so a signal that came in the meantime still waits there and
    // closes the windows once the event loop runs. Declared after app, hence destroyed before it,
    // while the notifier still has an application to unregister from.
    SessionEndCloser closer;
    QApplication::setApplicationName(QStringLiteral("Lumenverse"));
    QApplication::setOrganizationName(QStringLiteral("Lumenverse"));
    QApplication::setApplicationVersion(QStringLiteral(LUMENVERSE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.lumenverse.Lumenverse"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setWindowIcon(programIcon());

    // Two programs on one data folder would write the same databases.
    const QString dataFolder = QtStandardFolders().documentsFolder() + QStringLiteral("/Lumenverse");
    DataFolderOwner owner(dataFolder);
    switch (owner.claim(QCoreApplication::arguments())) {
    case DataFolderOwner::Claim::Owner:
        break;
    case DataFolderOwner::Claim::HandedOn:
        std::fprintf(stderr, "Lumenverse already runs on %s: its window is brought to the front.\n",
                     qPrintable(QDir::toNativeSeparators(dataFolder)));
        // Handing over to the running program counts as success, so a launcher sees no error.
        return 0;
    case DataFolderOwner::Claim::NoAnswer:
    case DataFolderOwner::Claim::Refused:
        std::fprintf(stderr, "Lumenverse: %s\n", qPrintable(owner.errorText()));
        return 1;
    }

    QString error;
    native::EntryPoint entry = AppLoader::load(QCoreApplication::applicationDirPath(), &error);
    if (!entry) {
        std::fprintf(stderr, "Lumenverse: %s\n", qPrintable(error));
        return 1;
    }
    Host host;
    // Connected before start(), so a request that arrives while the host is starting already has a
    // receiver.
    QObject::connect(&owner, &DataFolderOwner::activationRequested, &host.window(), &MainHostWindow::bringToFront);
    if (host.start(entry) != 0)
        return 1;
    return app.exec();
}
