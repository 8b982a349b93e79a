#include "DataFolderOwner.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The owner may be busy starting (its first start copies the modules) before
// its event loop answers.
constexpr int kAnswerWaitMs = 20000;
// Between the owner's lock and its listening socket.
constexpr int kConnectWaitMs = 10000;
const char kAnswer = 'A';
// A command line is short; anything longer is not one of ours.
constexpr quint32 kMaxMessage = 1 << 20;

/// A length, then the arguments, each ended by a zero byte (none can hold one).
QByteArray encode(const QStringList& arguments)
{
    QByteArray body;
    for (const QString& a : arguments)
        body += a.toUtf8() + '\0';
    QByteArray message;
    QDataStream(&message, QIODevice::WriteOnly) << quint32(body.size());
    return message + body;
}

/// The arguments once the whole message is there; none while it is not, or
/// when it is too long (`broken` then tells the caller to hang up).
std::optional<QStringList> decode(const QByteArray& message, bool* broken)
{
    *broken = false;
    if (message.size() < 4)
        return std::nullopt;
    quint32 length = 0;
    QDataStream(message) >> length;
    if (length > kMaxMessage) {
        *broken = true;
        return std::nullopt;
    }
    if (static_cast<quint32>(message.size() - 4) < length)
        return std::nullopt;
    QStringList arguments;
    const QByteArray body = message.mid(4, length);
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\0') {
            arguments << QString::fromUtf8(body.mid(start, i - start));
            start = i + 1;
        }
    }
    return arguments;
}

/// The folder with every symbolic link resolved, also when it does not exist yet
/// (the owner's first start makes it while a second start may already look).
QString canonicalFolder(const QString& folder)
{
    QString rest;
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        const int cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        rest = existing.mid(cut) + rest;
        existing = existing.left(cut);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

/// The user at the other end of a connected local socket; nullopt when it cannot be told.
std::optional<uid_t> peerUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

DataFolderOwner::DataFolderOwner(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(dataFolder), m_peerUser(::geteuid())
{
}

DataFolderOwner::~DataFolderOwner() noexcept
{
    if (m_server)
        m_server->close();
}

QString DataFolderOwner::serverName(const QString& dataFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("lumenverse-") + QString::fromLatin1(hash);
}

QString DataFolderOwner::folderProblem(const QString& folder) const
{
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("The folder %1 for the program's lock cannot be read: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("The folder %1 for the program's lock is not this user's alone, so Lumenverse does not "
                              "use it. Remove it, or let only its owner enter it (chmod 700).")
            .arg(folder);
    return QString();
}

DataFolderOwner::Claim DataFolderOwner::claim(const QStringList& arguments, const QString& lockFolder)
{
    QString folder = lockFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Made private here; one that another user made first is refused below.
        folder = QDir::tempPath() + QStringLiteral("/lumenverse-") + QString::number(::geteuid());
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    }
    // The socket lies beside the lock: in a folder no other user can enter, no
    // one else can make it first or listen in its place.
    m_error = folderProblem(folder);
    if (!m_error.isEmpty())
        return Claim::Refused;
    const QString name = serverName(m_dataFolder);
    const QString socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Held for as long as the program runs: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen(socketPath);
        return Claim::Owner;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // No lock can be made (a read-only runtime folder): better a start that
        // cannot keep a second one out than no start at all.
        m_lock.reset();
        return Claim::Owner;
    }
    qint64 pid = 0;
    QString host;
    QString app;
    m_lock->getLockInfo(&pid, &host, &app);
    m_lock.reset();
    if (handOn(socketPath, arguments, pid))
        return Claim::HandedOn;
    return m_refused ? Claim::Refused : Claim::NoAnswer;
}

bool DataFolderOwner::handOn(const QString& path, const QStringList& arguments, qint64 ownerPid)
{
    const QString owner = ownerPid > 0 ? QStringLiteral(" (process %1)").arg(ownerPid) : QString();
    const auto refuse = [&] {
        m_refused = true;
        m_error = QStringLiteral("The socket %1 of the program on the data folder %2%3 belongs to another user: the "
                                 "command line is not handed to it.")
                      .arg(path, m_dataFolder, owner);
        return false;
    };
    QLocalSocket socket;
    QDeadlineTimer connectDeadline(kConnectWaitMs);
    for (;;) {
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
            (!S_ISSOCK(info.st_mode) || info.st_uid != m_peerUser))
            return refuse();
        socket.connectToServer(path);
        if (socket.waitForConnected(1000))
            break;
        if (connectDeadline.hasExpired()) {
            m_error = QStringLiteral("Lumenverse already runs on the data folder %1%2, but it cannot be reached: %3")
                          .arg(m_dataFolder, owner, socket.errorString());
            return false;
        }
        QThread::msleep(100);
    }
    if (peerUser(socket) != m_peerUser) {
        socket.abort();
        return refuse();
    }
    socket.write(encode(arguments));
    QDeadlineTimer answerDeadline(kAnswerWaitMs);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState && !answerDeadline.hasExpired())
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, answerDeadline.remainingTime())));
    char got = 0;
    if (socket.read(&got, 1) == 1 && got == kAnswer)
        return true;
    m_error = QStringLiteral("Lumenverse already runs on the data folder %1%2, but it does not answer.")
                  .arg(m_dataFolder, owner);
    return false;
}

void DataFolderOwner::listen(const QString& path)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // What is left of a crashed owner's socket: the lock says it is ours now.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        qWarning("Lumenverse: later starts cannot reach this one: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A command line is taken only from this user's own programs.
            if (peerUser(*socket) != m_peerUser) {
                qWarning("Lumenverse: a start of another user was refused");
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Kept on the socket until the whole message is there.
                QByteArray got = socket->property("got").toByteArray() + socket->readAll();
                bool broken = false;
                const std::optional<QStringList> arguments = decode(got, &broken);
                if (broken) {
                    socket->abort();
                    return;
                }
                if (!arguments) {
                    socket->setProperty("got", got);
                    return;
                }
                Q_EMIT activationRequested(*arguments);
                socket->write(&kAnswer, 1);
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
}
