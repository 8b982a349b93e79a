#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLockFile;

/// Lets one program own a data folder. The first start takes a lock (with its
/// pid, so a crashed owner's lock is taken over) and listens on a local socket
/// named after the folder, both in the user's private runtime folder; a later
/// start on the same folder hands its command line to the owner, which brings
/// its window to the front, and ends. Both ends check that the other one runs
/// as the same user, and neither uses a folder or socket that is not private.
class DataFolderOwner : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Owner, ///< this process owns the folder from now on
        HandedOn, ///< the owner took the command line: this process should end
        NoAnswer, ///< another live process holds the folder but did not answer
        Refused ///< the lock's folder or the owner's socket is not this user's alone
    };

    explicit DataFolderOwner(const QString& dataFolder, QObject* parent = nullptr);
    ~DataFolderOwner() noexcept override;

    /// Takes the folder, or hands the arguments to the process that has it.
    /// `lockFolder` is where the lock and the socket live (tests give their own);
    /// by default the runtime folder, else a private folder made in the temporary one.
    Claim claim(const QStringList& arguments, const QString& lockFolder = {});

    /// What went wrong when claim() did not give Owner or HandedOn, for the terminal.
    QString errorText() const { return m_error; }

    /// The local socket's name: the same for every spelling of one folder.
    static QString serverName(const QString& dataFolder);

    /// The user whose processes may talk to this one: this process's own
    /// (tests pretend another).
    void setPeerUser(uid_t user) { m_peerUser = user; }

Q_SIGNALS:
    /// A later start handed its command line here.
    void activationRequested(const QStringList& arguments);

private:
    bool handOn(const QString& path, const QStringList& arguments, qint64 ownerPid);
    void listen(const QString& path);
    /// Empty when the folder is a directory of this user that no one else may enter.
    QString folderProblem(const QString& folder) const;

    QString m_dataFolder;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    uid_t m_peerUser;
    bool m_refused = false;
};
