#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class SyncServerStore;

/// The sync and account service over HTTP on 127.0.0.1: accounts with bcrypt
/// password hashes, devices, runs with their tokens and id reservations, and
/// the rows of each account keyed by table and unique code, deletions included.
class SyncServer : public QObject {
    Q_OBJECT
public:
    /// Keeps its state in the SQLite file at statePath (created when missing).
    explicit SyncServer(const QString& statePath, QObject* parent = nullptr);
    ~SyncServer() override;

    /// Listens on 127.0.0.1; port 0 takes a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const;
    /// "http://127.0.0.1:<port>/".
    QString baseUrl() const;

    /// Rows a download page holds at most.
    int pageSize = 200;
    /// Requests answered so far, by operation (for tests and the console).
    QHash<QString, int> operationCounts;

    /// For tests: a broken answer in place of the real one for an operation.
    struct Fault {
        QByteArray body;
        /// Close the connection without an answer.
        bool drop = false;
        /// Never answer (the client's time-out ends the request).
        bool silent = false;
    };
    std::function<std::optional<Fault>(const QString& operation)> fault;

    /// The answer to one request's fields (public for tests of odd requests).
    QByteArray answer(const QHash<QString, QString>& fields);
    SyncServerStore& store() { return *m_store; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QByteArray connectRun(const QHash<QString, QString>& f);
    QByteArray reserve(const QHash<QString, QString>& f);
    QByteArray upload(const QHash<QString, QString>& f, bool deletions);
    QByteArray download(const QHash<QString, QString>& f);
    QByteArray checkEmail(const QHash<QString, QString>& f);
    QByteArray registerUser(const QHash<QString, QString>& f);
    QByteArray forgottenPassword(const QHash<QString, QString>& f);

    std::unique_ptr<SyncServerStore> m_store;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
