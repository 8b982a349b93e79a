/*
 * Holds what the harnesses share: the lists of targets and seed makers, the one-time setup of the
 * process, and the scratch files for readers that need a path. The registering functions run while
 * static objects are being initialised, before main. ensureEnvironment has to come before a target
 * runs, because it points the home folder at a temporary one and then lets MyDbUtil work out its
 * paths.
 */
#include "FuzzTarget.h"

#include "entry/Native.h"
#include "entry/NativeServices.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace fuzzsupport {
namespace {

class Folders : public native::StandardFolders {
public:
    QString documentsFolder() const override { return documents; }
    QString documents;
};

int g_errors = 0;

} // namespace

std::map<std::string, Target>& targets()
{
    // Local to the function, so the map is built on first use. Harness files register from their
    // own static initialisers, whose order across files is not defined, and a global map might not
    // exist yet.
    static std::map<std::string, Target> all;
    return all;
}

std::map<std::string, SeedMaker>& seedMakers()
{
    static std::map<std::string, SeedMaker> all;
    return all;
}

bool registerSeeds(const char* name, SeedMaker maker)
{
    seedMakers()[name] = maker;
    return true;
}

// The result only gives the macro's static constant something to be initialised with, which is
// what makes the call run. A second target under the same name replaces the first.
bool registerTarget(const char* name, Target target)
{
    targets()[name] = target;
    return true;
}

void ensureEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so the folder lasts as long as the process and is removed at its normal exit.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "lumenverse-fuzz";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    static Folders folders;
    folders.documents = home.path() + QStringLiteral("/Documents");
    QDir().mkpath(folders.documents);
    static native::Registry registry;
    registry.add(native::kStandardFolders, static_cast<native::StandardFolders*>(&folders));
    Native::setRegistry(&registry);
    MyDbUtil::initPaths();
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    // Hostile input fails often; an error log of every failure would only fill the disk.
    MyUtil::setErrorLogName(QStringLiteral("/dev/null"));
    MyUtil::setErrorPresenter([](const QString&, const QString&, bool) { ++g_errors; });
}

QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = MyDbUtil::getUserHomePath() + QStringLiteral("/scratch/") + name;
    QDir().mkpath(MyDbUtil::getUserHomePath() + QStringLiteral("/scratch"));
    QFile f(path);
    // Truncating matters: a 3-byte input after a 10-byte one must leave 3 bytes, not the old tail.
    // The file is closed on return, before the caller opens the path.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

int reportedErrors() { return g_errors; }

} // namespace fuzzsupport
