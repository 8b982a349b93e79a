/*
 * Gives each test server a place for its state: a file path for SQLite, or a connection URL naming
 * a new schema on a private PostgreSQL process. That process belongs to one function-local static
 * object, so initdb and the fork happen on the first call that needs them, and its destructor
 * stops the process and clears the folder at exit. A start that fails is kept as a message instead
 * of being thrown. missing() returns that message, and fresh() presumes it was empty.
 */
#include "SyncTestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <libpq-fe.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// Goes through the version folders in reverse name order, so 16 is tried before 14, and takes the
// first that holds both programs. An empty string means that none does.
QString findPostgresBin()
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/") + *it + QStringLiteral("/bin");
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/postgres")))
            return bin;
    }
    return QString();
}

/// One server for the whole test program.
class PrivateServer {
public:
    // Each step that fails stores its reason in m_missing and returns. Success is the return
    // inside the connection loop, which leaves m_missing empty.
    PrivateServer()
    {
        const QString bin = findPostgresBin();
        if (bin.isEmpty()) {
            m_missing = QStringLiteral("the PostgreSQL server is not installed (apt-get install postgresql); the PostgreSQL run is skipped");
            return;
        }
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char folder[] = "/tmp/lumenverse-pg-XXXXXX";
        if (!mkdtemp(folder)) {
            m_missing = QStringLiteral("no temporary folder for PostgreSQL");
            return;
        }
        m_folder = QString::fromLatin1(folder);
        // PostgreSQL refuses to run as root, as CI and this machine run the tests: it runs as nobody then.
        QStringList asUser;
        // mkdtemp makes the folder accessible to its owner alone, so as root it must change hands
        // before nobody can create anything in it.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(folder, nobody->pw_uid, nobody->pw_gid) != 0) {
                m_missing = QStringLiteral("cannot hand the PostgreSQL folder to the user nobody");
                return;
            }
            // Put in front of both commands below. For an ordinary user the list stays empty, and
            // the first element of each command is then the PostgreSQL program itself.
            asUser = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                      QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"), QStringLiteral("--")};
        }
        const QString data = m_folder + QStringLiteral("/data");
        QProcess init;
        const QStringList initArgs{bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                   QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                   QStringLiteral("--locale=C"), QStringLiteral("--no-sync")};
        const QStringList initCommand = asUser + initArgs;
        init.start(initCommand.first(), initCommand.mid(1));
        if (!init.waitForFinished(120000) || init.exitCode() != 0) {
            m_missing = QStringLiteral("initdb failed: ") + QString::fromLocal8Bit(init.readAllStandardError()).left(500);
            return;
        }
        // The data is thrown away at exit, so fsync, synchronous commit and full page writes are
        // turned off for speed.
        const QStringList serverArgs{bin + QStringLiteral("/postgres"), QStringLiteral("-D"), data, QStringLiteral("-k"), m_folder,
                                     QStringLiteral("-c"), QStringLiteral("listen_addresses="), QStringLiteral("-c"), QStringLiteral("fsync=off"),
                                     QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
                                     QStringLiteral("full_page_writes=off"), QStringLiteral("-c"), QStringLiteral("max_connections=300"),
                                     QStringLiteral("-c"), QStringLiteral("shared_buffers=32MB")};
        // Started by hand, not as a QProcess: it must outlive the application object and stop at exit.
        const QStringList serverCommand = asUser + serverArgs;
        // argv8 owns the bytes that argv points into, so it must stay alive and unchanged until
        // execvp. Building both before the fork leaves the child no memory to allocate.
        std::vector<QByteArray> argv8;
        for (const QString& a : serverCommand)
            argv8.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& a : argv8)
            argv.push_back(a.data());
        // execvp finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        const QByteArray logPath = (m_folder + QStringLiteral("/server.log")).toLocal8Bit();
        m_pid = fork();
        if (m_pid == 0) {
            const int logFd = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (logFd >= 0) {
                dup2(logFd, 1);
                dup2(logFd, 2);
            }
            execvp(argv[0], argv.data());
            // Reached when execvp fails. _exit skips the exit handlers and static destructors
            // copied from the parent, which would otherwise run twice.
            _exit(127);
        }
        if (m_pid < 0) {
            m_missing = QStringLiteral("postgres did not start");
            return;
        }
        // Up to 300 tries with 50 ms between them, so about 15 seconds of waiting besides the
        // connection attempts.
        for (int i = 0; i < 300; ++i) {
            PGconn* c = PQconnectdb(adminConninfo().constData());
            const bool ok = PQstatus(c) == CONNECTION_OK;
            PQfinish(c);
            if (ok)
                return;
            // The server has already exited and is reaped here. With m_pid back at -1 the
            // destructor sends no signal to a process number that may be reused.
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            QThread::msleep(50);
        }
        m_missing = QStringLiteral("postgres did not accept connections");
    }

    ~PrivateServer()
    {
        if (m_pid > 0) {
            // Fast shutdown: no waiting for clients, nothing to keep.
            ::kill(m_pid, SIGINT);
            for (int i = 0; i < 300 && waitpid(m_pid, nullptr, WNOHANG) != m_pid; ++i)
                usleep(50000);
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        // m_folder is set as soon as the folder exists, so a start that failed later is cleaned up
        // too.
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }

    QString missing() const { return m_missing; }

    QByteArray adminConninfo() const
    {
        // libpq takes a host that begins with a slash as the directory of a Unix socket.
        return "host=" + m_folder.toUtf8() + " user=postgres dbname=postgres connect_timeout=5";
    }

    // The counter names the schemas t1, t2 and so on. The URL sets search_path through its
    // options, so unqualified table names resolve in that schema on each connection. The folder is
    // percent-encoded because it stands in a query value: /tmp/x becomes %2Ftmp%2Fx.
    QString freshSchema()
    {
        const QString schema = QStringLiteral("t%1").arg(++m_schemas);
        PGconn* c = PQconnectdb(adminConninfo().constData());
        PQclear(PQexec(c, ("CREATE SCHEMA " + schema.toLatin1()).constData()));
        PQfinish(c);
        return QStringLiteral("postgresql:///postgres?host=") + QString::fromLatin1(QUrl::toPercentEncoding(m_folder)) +
               QStringLiteral("&user=postgres&options=-csearch_path%3D") + schema;
    }

private:
    QString m_folder;
    QString m_missing;
    pid_t m_pid = -1;
    int m_schemas = 0;
};

PrivateServer& server()
{
    static PrivateServer instance;
    return instance;
}

} // namespace

bool SyncTestDatabase::onPostgres() { return qgetenv("LUMENVERSE_TEST_SYNC_DATABASE") == "postgresql"; }

QString SyncTestDatabase::missing() { return onPostgres() ? server().missing() : QString(); }

QString SyncTestDatabase::fresh(const QString& folder)
{
    // Returning here keeps an SQLite run from ever constructing the PostgreSQL server.
    if (!onPostgres())
        return folder + QStringLiteral("/state.db");
    return server().freshSchema();
}
