/*
 * Tests the Linux host around the application library: its services and main window, the search
 * for the library, the single owner of a data folder, and the small Qt services. The window tests
 * give Host::start() a fake entry function in place of the library; it records the registered
 * names and leaves the window control in g_window for the test to use. Tests that run the event
 * loop set a timer as a guard, so a loop that does not end fails instead of hanging. The owner of
 * a data folder runs on a thread of its own, because it must answer while the test thread waits in
 * claim().
 */
#include "AppLoader.h"
#include "DataFolderOwner.h"
#include "Host.h"
#include "MainHostWindow.h"
#include "QtDeviceInfo.h"
#include "QtKeyValueStore.h"
#include "QtStandardFolders.h"
#include "QtUrlOpener.h"
#include "SessionEndCloser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QSignalSpy>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// What the fake entry points saw of the host.
std::vector<std::string> g_registered;
// Set anew by every start with one of the entry functions below. It belongs to the host of the
// running test and is of no use once that host is gone.
native::WindowControl* g_window = nullptr;

// Copies the names at the moment the library would begin to run, so a service registered later
// would be missing from the list. The return value 0 is what Host::start() passes on to the test.
int recordingEntry(native::Registry* registry)
{
    g_registered.clear();
    for (const char* name : registry->names())
        g_registered.emplace_back(name);
    g_window = registry->get<native::WindowControl>(native::kWindowControl);
    return 0;
}

// recordingEntry() has to run first, because it sets the g_window that the next line and the
// callback use.
int showingEntry(native::Registry* registry)
{
    recordingEntry(registry);
    g_window->waitUntilReadyToShow({QSizeF(640, 480), false}, [] { g_window->show(); });
    return 0;
}
} // namespace

TEST(Host, RegistersEveryServiceInItsOrderBeforeTheLibraryRuns)
{
    Host host;
    ASSERT_EQ(host.start(recordingEntry), 0);
    const std::vector<std::string> expected{"audio_player",    "device_info",   "text_to_speech", "standard_folders",
                                            "folder_chooser",  "display_info",  "share",          "key_value_store",
                                            "clipboard",       "url_launcher",  "keep_screen_on", "window_manager"};
    EXPECT_EQ(g_registered, expected);
    // A name alone is not enough: each one must also lead to an object. The type void is used
    // because the check needs no more than the pointer.
    for (const auto& name : expected)
        EXPECT_NE(host.registry().get<void>(name.c_str()), nullptr) << name;
}

TEST(Host, WindowStaysHiddenUntilTheLibraryShowsIt)
{
    Host host;
    ASSERT_EQ(host.start(recordingEntry), 0);
    // Both ways of showing the Qt window directly are tried, and neither may work before the
    // library itself asks through the window control. Otherwise an unfinished window could appear
    // during the start.
    host.window().show();
    host.window().setVisible(true);
    EXPECT_FALSE(host.window().isVisible());

    g_window->show();
    EXPECT_TRUE(host.window().isVisible());
    // Once shown, later requests take effect as asked.
    host.window().hide();
    EXPECT_FALSE(host.window().isVisible());
    host.window().show();
    EXPECT_TRUE(host.window().isVisible());
}

TEST(Host, ClosingTheLastWindowEndsTheApplication)
{
    Host host;
    ASSERT_EQ(host.start(showingEntry), 0);
    ASSERT_TRUE(host.window().isVisible());
    QSignalSpy closing(g_window, &native::WindowControl::closing);
    bool timedOut = false;
    // The delay of 0 puts the close into the event queue, so it happens inside exec(), as a user's
    // click would.
    QTimer::singleShot(0, [] { g_window->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    // Leaves the loop with code 1 after five seconds, so both the exit code and timedOut show that
    // the window did not end it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);

    // The event loop ends by itself once the only window has closed.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(host.window().isVisible());
}

// A session that ends sends SIGTERM: the window closes as by its close button
// (so the library stores its state) and the loop ends; a terminal's hang-up
// and Ctrl+C do the same. Without the closer the signal ends the process.
TEST(Host, AnEndingSessionClosesTheWindowFirst)
{
    // Host and closer are made afresh for each signal, so one round leaves no closed window or
    // used-up handler to the next.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        Host host;
        SessionEndCloser closer;
        // Without an active closer, the signal raised below would end the whole test program, so
        // the test must stop here.
        ASSERT_TRUE(closer.isActive());
        ASSERT_EQ(host.start(showingEntry), 0);
        QSignalSpy closing(g_window, &native::WindowControl::closing);
        bool timedOut = false;
        // Raised from inside the loop, once the window is shown, so that closing the window is
        // what ends exec().
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(closing.count(), 1);
        EXPECT_FALSE(host.window().isVisible());
    }
}

TEST(Host, WindowControlSizesPositionsAndReportsEvents)
{
    Host host;
    ASSERT_EQ(host.start(recordingEntry), 0);
    QSignalSpy maximized(g_window, &native::WindowControl::maximized);
    QSignalSpy unmaximized(g_window, &native::WindowControl::unmaximized);

    bool ran = false;
    // The callback has run by the time the call returns. The window then has its size but is still
    // hidden, because showing it is left to the callback, and this one does not do so.
    g_window->waitUntilReadyToShow({QSizeF(500, 400), false}, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(host.window().isVisible());
    EXPECT_EQ(host.window().size(), QSize(500, 400));

    // The position is set while the window is hidden and must still hold after it is shown.
    g_window->setPosition(QPointF(30, 40));
    g_window->show();
    EXPECT_EQ(g_window->position(), QPointF(30, 40));
    EXPECT_EQ(g_window->bounds().topLeft(), QPointF(30, 40));

    g_window->maximize();
    EXPECT_TRUE(g_window->isMaximized());
    EXPECT_EQ(maximized.count(), 1);
    // Restored through the Qt window and not through the control, which must report the change all
    // the same.
    host.window().showNormal();
    EXPECT_EQ(unmaximized.count(), 1);
}

TEST(Host, CentresAWindowThatAsksForIt)
{
    Host host;
    ASSERT_EQ(host.start(recordingEntry), 0);
    // The second option asks for centring; the tests that leave it false keep their own position.
    g_window->waitUntilReadyToShow({QSizeF(400, 300), true}, [] { g_window->show(); });
    const QRect screen = host.window().screen()->availableGeometry();
    // Measured with the frame, since title bar and borders count for what looks centred. Whole
    // pixels and uneven sizes can shift a centre slightly, hence the tolerance of 2.
    const QPoint centre = host.window().frameGeometry().center();
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 2);
}

TEST(AppLoader, FindsTheLibraryBesideTheExecutableNeverInTheWorkingDirectory)
{
    // The path is worked out from the folder of the executable: up one level, then into lib.
    // Without an installed library in lib/lumenverse, the answer is the file directly in lib,
    // whether or not it exists.
    EXPECT_EQ(AppLoader::libraryPath(QStringLiteral("/opt/lumenverse/bin")),
              QStringLiteral("/opt/lumenverse/lib/libApp.so"));
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("bin"));
    QString error;
    // The folder holds no library yet, so load() returns null and gives the reason in the error
    // text.
    EXPECT_EQ(AppLoader::load(dir.path() + QStringLiteral("/bin"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();

    // Installed: bin/ beside lib/lumenverse/, which wins over lib/.
    QDir(dir.path()).mkpath(QStringLiteral("lib/lumenverse"));
    // Both files are made, empty, so the choice below is one of precedence and not of which file
    // exists.
    for (const char* name : {"lib/libApp.so", "lib/lumenverse/libApp.so"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(AppLoader::libraryPath(dir.path() + QStringLiteral("/bin")),
              dir.filePath(QStringLiteral("lib/lumenverse/libApp.so")));
}

// Another spelling of the same folder must meet the same owner, also before
// the folder exists (a first start makes it while a second one looks).
TEST(DataFolderOwner, NamesTheSocketAfterTheFolderWhateverItsSpelling)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/Documents")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
    const QString folder = dir.filePath(QStringLiteral("real/Documents/Lumenverse"));
    // At this point only the parent folders exist, so the name has to come from resolving those
    // and adding the last part. The spellings below differ by a trailing slash, by dot segments
    // and by a symbolic link.
    const QString name = DataFolderOwner::serverName(folder);
    for (const char* same : {"real/Documents/Lumenverse/", "real/./Documents/../Documents/Lumenverse",
                             "link/Documents/Lumenverse"})
        EXPECT_EQ(DataFolderOwner::serverName(dir.filePath(QString::fromLatin1(same))), name) << same;
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(DataFolderOwner::serverName(dir.filePath(QStringLiteral("link/Documents/Lumenverse"))), name)
        << "once the folder exists";
    // A neighbouring folder must give another name, or two separate data folders would be taken
    // for one.
    EXPECT_NE(DataFolderOwner::serverName(dir.filePath(QStringLiteral("real/Documents/Other"))), name);
    // A local socket's name must stay short (its path has about 100 bytes).
    EXPECT_LE(name.size(), 40);
}

namespace {

/// The owner of a data folder on a thread of its own, as another program is.
class OwnerThread : public QThread {
public:
    // Returns only when claim() has finished on the thread, so a test can start a second owner at
    // once. The peer defaults to the user of this process; another number makes the owner regard
    // its callers as strangers.
    OwnerThread(const QString& dataFolder, const QString& lockFolder, uid_t peer = ::geteuid())
        : m_dataFolder(dataFolder), m_lockFolder(lockFolder), m_peer(peer)
    {
        // Started in the body, when the members are all built, because run() uses them
        // immediately.
        start();
        m_ready.acquire();
    }
    // The thread works with the members of this object, so it must have ended before they are
    // destroyed.
    ~OwnerThread() noexcept override
    {
        quit();
        wait();
    }
    // Needs no lock: the value is written before the semaphore is released, and the constructor
    // has waited for that.
    DataFolderOwner::Claim claim() const { return m_claim; }
    QList<QStringList> received()
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    // The owner is created here and not in the constructor, so that it belongs to this thread and
    // its connections are served by the loop in exec().
    void run() override
    {
        DataFolderOwner owner(m_dataFolder);
        // Set before the claim, so that the very first caller is already checked against it.
        owner.setPeerUser(m_peer);
        // The handler runs on this thread while the test reads the list from its own, hence the
        // mutex.
        QObject::connect(&owner, &DataFolderOwner::activationRequested, [this](const QStringList& arguments) {
            QMutexLocker lock(&m_mutex);
            m_received << arguments;
        });
        m_claim = owner.claim({}, m_lockFolder);
        m_ready.release();
        exec();
    }

    QString m_dataFolder;
    QString m_lockFolder;
    uid_t m_peer;
    DataFolderOwner::Claim m_claim = DataFolderOwner::Claim::NoAnswer;
    QSemaphore m_ready;
    QMutex m_mutex;
    QList<QStringList> m_received;
};

// Uses lstat() so that a link pointing to a socket does not pass for one. A path that does not
// exist gives false.
bool isSocket(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

// The socket lies beside the lock in the private runtime folder, where no
// other user can make it first; through it a later start hands on its command line.
TEST(DataFolderOwner, TheSocketLiesBesideTheLockInThePrivateFolder)
{
    QTemporaryDir runtime; // made for its owner only
    QTemporaryDir data;
    const QString name = DataFolderOwner::serverName(data.path());
    OwnerThread first(data.path(), runtime.path());
    ASSERT_EQ(first.claim(), DataFolderOwner::Claim::Owner);
    EXPECT_TRUE(isSocket(runtime.filePath(name + QStringLiteral(".socket"))));
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(name + QStringLiteral(".lock"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + name)) << "never in the shared folder";

    DataFolderOwner second(data.path());
    // The arguments are looked at right after this call without waiting, so HandedOn has to mean
    // that the owner has already received them.
    EXPECT_EQ(second.claim({QStringLiteral("lumenverse"), QStringLiteral("--x")}, runtime.path()),
              DataFolderOwner::Claim::HandedOn)
        << second.errorText().toStdString();
    EXPECT_EQ(first.received(), (QList<QStringList>{{QStringLiteral("lumenverse"), QStringLiteral("--x")}}));
}

// A folder for the lock that others may enter, or that is not this user's,
// is not used: someone else could listen there in the owner's place.
TEST(DataFolderOwner, AFolderThatIsNotTheUsersAloneIsRefused)
{
    QTemporaryDir data;
    QTemporaryDir root;
    struct Case {
        const char* name;
        mode_t mode;
        bool link = false;
        bool otherOwner = false;
    };
    // The last digits are the rights of group and others, and a single bit is enough for a
    // refusal: 0701 lets others only pass through. In the last case the mode is private, and the
    // owner alone is the reason.
    const Case cases[] = {
        {"open to all", 0755},
        {"open to the group", 0770},
        {"others may pass", 0701},
        {"a link to a folder open to all", 0755, true},
        {"of another user", 0700, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString real = root.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkdir(real));
        // Set separately because the rights given by mkdir() depend on the umask of the process,
        // while chmod() sets exactly these bits.
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.mode), 0);
        QString folder = real;
        // The claim gets the path of the link, and the error text must name that path, as the
        // caller gave it.
        if (c.link) {
            folder = real + QStringLiteral(".link");
            ASSERT_TRUE(QFile::link(real, folder));
        }
        // The chown() is tried only as root, since the conditions are read from left to right.
        // Failing that, the loop goes on to the next case; a skip by the test framework would end
        // the whole test.
        if (c.otherOwner && (::geteuid() != 0 || ::chown(QFile::encodeName(real).constData(), 65534, 65534) != 0)) {
            std::printf("[ SKIPPED  ] %s: only root can give a folder away\n", c.name);
            continue;
        }
        DataFolderOwner owner(data.path());
        EXPECT_EQ(owner.claim({}, folder), DataFolderOwner::Claim::Refused);
        EXPECT_TRUE(owner.errorText().contains(folder)) << owner.errorText().toStdString();
        // QDir::System is needed to have sockets listed too; without it a socket left behind would
        // go unnoticed.
        EXPECT_TRUE(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty())
            << "neither lock nor socket is made there";
    }
}

// Each end makes sure the other one runs as the same user before a command
// line goes across.
TEST(DataFolderOwner, ACommandLineGoesOnlyBetweenProgramsOfOneUser)
{
    // Any number other than the own user will do. No such account has to exist, as the value is
    // only compared with the user at the other end.
    const uid_t someoneElse = ::geteuid() + 12345;
    QTemporaryDir runtime;
    QTemporaryDir data;
    {
        // The owner takes nothing from a start of another user.
        OwnerThread owner(data.path(), runtime.path(), someoneElse);
        ASSERT_EQ(owner.claim(), DataFolderOwner::Claim::Owner);
        DataFolderOwner later(data.path());
        // The owner drops the connection of a stranger without a reply, so the later start learns
        // only that nobody answered.
        EXPECT_EQ(later.claim({QStringLiteral("--from-another-user")}, runtime.path()),
                  DataFolderOwner::Claim::NoAnswer);
        EXPECT_TRUE(owner.received().isEmpty());
    }
    {
        // A start hands nothing to an owner of another user.
        OwnerThread owner(data.path(), runtime.path());
        ASSERT_EQ(owner.claim(), DataFolderOwner::Claim::Owner);
        DataFolderOwner later(data.path());
        later.setPeerUser(someoneElse);
        // Here the later start itself finds the wrong user at the other end. It refuses before
        // sending, and the owner's list must stay empty. The block above has ended its owner, so
        // this one could claim the same folder.
        EXPECT_EQ(later.claim({QStringLiteral("--secret")}, runtime.path()), DataFolderOwner::Claim::Refused);
        EXPECT_TRUE(later.errorText().contains(QStringLiteral("another user"))) << later.errorText().toStdString();
        EXPECT_TRUE(owner.received().isEmpty());
    }
}

TEST(QtUrlOpener, OpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/page?x=1", true},
        {"http://example.org", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtUrlOpener::isAllowed(QString::fromUtf8(c.url)), c.allowed) << c.url;
}

TEST(QtUrlOpener, ReportsADesktopThatCannotOpenTheAddress)
{
    // xdg-open without a browser ends with an error after Qt would have said yes.
    struct Case {
        const char* program;
        bool failed;
    };
    const Case cases[] = {{"true", false}, {"false", true}, {"/nonexistent/xdg-open", true}};
    for (const auto& c : cases) {
        bool failed = false;
        // Plain names are looked up in the search path. The absolute path is passed on as it is,
        // because looking up a program that does not exist would give an empty string instead.
        const QString program = QString::fromUtf8(c.program).startsWith(QLatin1Char('/'))
                                    ? QString::fromUtf8(c.program)
                                    : QStandardPaths::findExecutable(QString::fromUtf8(c.program));
        // The return value is true in all three cases, even for a program that does not exist. A
        // failure is reported through the callback alone.
        EXPECT_TRUE(QtUrlOpener::openWith(program, QStringLiteral("https://example.org"), [&] { failed = true; }));
        // Keeps the event loop running so that the end of the program can be noticed. For the
        // successful case it also leaves time for a wrong report to arrive.
        QTest::qWait(1000);
        EXPECT_EQ(failed, c.failed) << c.program;
    }
}

TEST(QtDeviceInfo, GivesAStableHashNotTheRawId)
{
    QtDeviceInfo info;
    const QString id = info.machineId();
    EXPECT_EQ(id.size(), 32);
    // Asked twice, the same object must give the same value, as callers rely on it to recognise
    // the machine.
    EXPECT_EQ(id, info.machineId());
    const QString raw = QString::fromLatin1(QSysInfo::machineUniqueId());
    // Every string contains the empty string, so without this condition the check would fail on a
    // system that has no machine id.
    if (!raw.isEmpty()) {
        EXPECT_FALSE(id.contains(raw));
    }
}

TEST(QtStandardFolders, DocumentsFolderFollowsXdgDocumentsDir)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DOCUMENTS_DIR", dir.path().toUtf8());
    // The object is made after the variable is set, so the folder is found whether the variable is
    // read on construction or on the call.
    EXPECT_EQ(QtStandardFolders().documentsFolder(), dir.path());
    qputenv("XDG_DOCUMENTS_DIR", old);
}

TEST(QtKeyValueStore, StoresAValueOnceAndLeavesTheFileAloneWhenItIsUnchanged)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Has to come before the first store is made, because QSettings applies a new path only to
    // objects created afterwards. It also keeps the test away from the user's real settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    const QString file = home.path() + QStringLiteral("/Lumenverse/Lumenverse.ini");
    {
        QtKeyValueStore store;
        store.setString(QStringLiteral("DATA_DIR_MODE"), QStringLiteral("SDRUNDIR"));
        ASSERT_TRUE(QFile::exists(file));
        // Gone from the disk: storing the same value again must not write it back.
        ASSERT_TRUE(QFile::remove(file));
        store.setString(QStringLiteral("DATA_DIR_MODE"), QStringLiteral("SDRUNDIR"));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(store.getString(QStringLiteral("DATA_DIR_MODE"), {}), QStringLiteral("SDRUNDIR"));
        store.setString(QStringLiteral("DATA_DIR_MODE"), QStringLiteral("RUNDIR"));
        EXPECT_TRUE(QFile::exists(file));
    }
    // The block above has ended the first store, so the value cannot come from that object. It
    // must be the last one set, not the first.
    QtKeyValueStore reopened;
    EXPECT_EQ(reopened.getString(QStringLiteral("DATA_DIR_MODE"), {}), QStringLiteral("RUNDIR"));
}
