#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

struct sqlite3;

/// The server's state file: one SQLite connection with bound statements.
class SyncServerStore {
public:
    /// Opens (creating when missing) the file and its tables. Throws std::runtime_error.
    explicit SyncServerStore(const QString& path);
    ~SyncServerStore();
    SyncServerStore(const SyncServerStore&) = delete;
    SyncServerStore& operator=(const SyncServerStore&) = delete;

    using Row = QVariantList;
    void exec(const QString& sql, const QVariantList& params = {});
    QList<Row> rows(const QString& sql, const QVariantList& params = {});
    /// The first column of the first row; null when there is none.
    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const;
    /// Runs work in one transaction; a throw rolls it back.
    void transaction(const std::function<void()>& work);
    /// The next number of the sequence that numbers runs and row changes.
    qint64 nextSeq();

private:
    sqlite3* m_db = nullptr;
};
