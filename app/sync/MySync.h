#pragma once

#include "sync/MySyncCopies.h"
#include "sync/MySyncTable.h"
#include "sync/MySyncUtil.h"

#include "util/MyHashMap.h"
#include "util/MyVector.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class MySyncDisplayThread;

/// One row of a download answer.
struct ImportRow {
    bool del = false;
    QString short_table;
    QString unique;
    QStringList columnV;
    /// Parallel to columnV: each value as an SQL literal.
    QStringList sqlValueV;

    const QStringList& getColumnV() const { return columnV; }
    const QStringList& getSqlValueV() const { return sqlValueV; }
};

/// What one answer of the sync service held; a field the answer lacks keeps
/// its default.
struct MySyncAnswer {
    QStringList errorV;
    qint64 import_dev_id = 0;
    qint64 import_dev_up_id = 0;
    qint64 import_reg_email_id = 0;
    QString import_email_random;
    qint64 import_server_up_id = 0;
    QString import_server_up_id_random;
    bool import_full_upload = false;
    bool import_mustcontinue = false;
    QList<ImportRow> importRowV;
    qint64 import_reserve_from = 0;
    qint64 import_reserve_to = 0;
    MyHashMap<QString, qint64> import_tablecount;
    bool import_ask_for_delete = false;

    bool isError() const { return !errorV.isEmpty(); }
    /// The error texts, one a line; empty when there are none.
    QString getErrors() const { return errorV.join(QLatin1Char('\n')); }
};

/// What a run has to tell the user beyond its progress.
struct MySyncResult {
    /// Texts kept as copies beside the rows that replaced them.
    QList<MySyncKeptCopy> keptCopyV;
    /// Why each downloaded row that could not be applied was left out.
    QStringList skippedRowV;
    /// After the cloud's data was deleted: the rows it holds now, this
    /// computer's uploaded again, by short table name.
    std::optional<MyHashMap<QString, qint64>> cloudCounts;

    bool isEmpty() const { return keptCopyV.isEmpty() && skippedRowV.isEmpty() && !cloudCounts; }
    /// The report, one paragraph for each kind; empty when there is nothing to tell.
    QString getText() const;
};

/// One synchronisation run of the synchronised tables with the sync service:
/// connect, special modes, the local-data question, id reservation, marking,
/// upload of deletions and rows, and the paged download.
class MySync {
public:
    static constexpr qint64 MOD_UP_ID_DONOTSEND = -100;
    static constexpr qint64 DEV_UP_ID_RESTORE_WITH_NO_UPLOAD_FULL_DOWNLOAD = -2;
    static constexpr qint64 DEV_UP_ID_RESTORE_WITH_DELETE_SYNC = -3;

    /// Reads the account and the device's position from the settings. The
    /// table list and the runner are borrowed; the runner may be null.
    MySync(MyVector<std::shared_ptr<MySyncTable>> syncTableV, MySyncDisplayThread* displayThread);

    /// The run. Errors the service reports are shown and end the run; a
    /// failed request (MyIOException) and a failing statement outside the
    /// marking step reach the caller.
    QCoro::Task<> sync(bool fullUpload = false);

    /// What the run has to tell once it ended.
    const MySyncResult& getResult() const { return result; }

    /// Rows of each table by short name, in list order.
    MyHashMap<QString, qint64> getLocalTablesCount();

    /// Reads one answer of the service. Throws when a row's text is not Base64.
    MySyncAnswer importXML(const QString& answerText);

    // ---- The forms rows and deletions travel in ----
    /// The SQL literal of a value as the row form carries it, CDATA-enclosed where needed.
    static QString getLiteral(const QVariant& value);
    /// One row of a table in the row form; values parallel to the table's columns.
    static QString getRowForm(const MySyncTable& table, const QVariantList& values);
    static QString getDeletionForm(const QString& shortTableName, const QString& code);
    /// The form field of a batch: Base64 of the joined item encodings, "+" turned into ".".
    static QString encodeBatch(const QString& batch);
    /// The text in a CDATA section when it holds a character that XML would
    /// read otherwise; a "]]>" inside is split over two sections.
    static QString cdataIfNeeded(const QString& text);
    /// The literal taken apart for a statement: text literals re-quoted, the
    /// other forms as they came; nullopt when it is not exactly one literal.
    static std::optional<QString> checkedLiteral(const QString& literal);
    /// The value a literal of the row form stands for; nullopt when it is not exactly one literal.
    static std::optional<QVariant> literalValue(const QString& literal);

private:
    // ---- State of the run ----
    MyVector<std::shared_ptr<MySyncTable>> syncTableV;
    QString email;
    QString pwbc;
    std::optional<QString> email_random;
    qint64 dev_id = 0;
    qint64 start_dev_id = 0;
    qint64 dev_up_id = 0;
    /// The position as read at construction: rows written after it are this computer's changes.
    qint64 start_dev_up_id = 0;
    qint64 server_up_id = 0;
    std::optional<QString> server_up_id_random;
    MySyncDisplayThread* displayThread = nullptr;
    MySyncResult result;
    /// Rows uploaded in this run, by short table name.
    MyHashMap<QString, qint64> uploadedCounts;

    void event(const QString& name, const QString& value = QString(), const MySyncTable* table = nullptr);
    void showError(const QString& text);
    /// Sends one operation with its keys as a form post and reads the answer.
    QCoro::Task<MySyncAnswer> request(const QString& operation, const syncutil::RequestKeys& keys);
    /// The run's token keys, then the given ones.
    syncutil::RequestKeys runKeys(std::initializer_list<std::pair<QString, QString>> more) const;
    QCoro::Task<bool> connectAndPrepare(bool fullUpload, bool& restarted);
    QCoro::Task<bool> reserveIds();
    bool markChanges();
    QCoro::Task<bool> uploadDeletions();
    QCoro::Task<bool> uploadRows();
    /// Sends DOWNLOAD requests, page after page, handing each answer to page;
    /// false when an answer is an error (shown).
    QCoro::Task<bool> downloadPages(const std::function<void(const MySyncAnswer&)>& page);
    /// Before this computer's changes overwrite the cloud's rows: the rows
    /// another computer changed too are kept as copies, uploaded in this run.
    QCoro::Task<bool> keepOtherComputersTexts();
    bool hasChangesHere() const;
    QCoro::Task<bool> download();
    /// Plans the copy of this computer's text that a downloaded deletion of the row would lose, once for each entry.
    void keepTextDeletedThere(const MySyncTable& table, const MySyncCopies::Version& here, MySyncCopies& copies,
                              QSet<QString>& kept) const;
    /// The key condition of a downloaded row (" WHERE ..."), for a row that passed checkRow.
    static QString whereOf(const ImportRow& row, const MySyncTable& table);
    static MySyncCopies::Version versionOf(const ImportRow& row, const MySyncTable& table);
    std::shared_ptr<MySyncTable> findTable(const QString& shortName) const;
    /// Why a downloaded row cannot be applied; empty when it can.
    QString checkRow(const ImportRow& row, const MySyncTable* table) const;
    void applyRow(const ImportRow& row, const MySyncTable& table);
    void storeProperty(const QString& name, const QString& value);
    QString property(const QString& name, const QString& def = QString());
    void postOpenAccountDialog();
};
