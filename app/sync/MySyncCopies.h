#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class MyDictDbSQL;
class MySyncTable;

/// How a kept text came to be kept.
enum class MySyncKeptReason {
    /// Both computers changed the row.
    BothChanged,
    /// Deleted on this computer, changed on the other one.
    DeletedHere,
    /// Deleted on the other computer, changed on this one.
    DeletedThere,
    /// Deleted on the other computer, changed on this one later: this
    /// computer syncs last, so the row stays as it is, and no copy is needed.
    StaysHere,
};

/// A text the run kept beside the row that replaced it: a note, verse list,
/// verse row or highlight of its own (a commentary entry's text as a note,
/// since a verse holds one commentary entry).
struct MySyncKeptCopy {
    /// What the copy stands beside: the entry's name, or the kind of row.
    QString entry;
    /// The copy's own name; empty for rows without one (a highlight, a verse
    /// of a list) and for a row that stays.
    QString copy;
    /// The copy holds this computer's text (else the other computer's).
    bool thisComputers = false;
    MySyncKeptReason reason = MySyncKeptReason::BothChanged;
    /// The entry is a name of the user's (else the kind of row).
    bool named = true;
};

/// The copies a sync run keeps so that no text is lost when one version of a
/// row replaces another: each is planned while both versions are at hand and
/// written later, as new rows of the same stores, once no download can land
/// on the ids the stores hand out.
class MySyncCopies {
public:
    /// A row's values by column name in lower case.
    using Version = QHash<QString, QVariant>;

    /// The values of a row read with the table's columns.
    static Version versionOf(const MySyncTable& table, const QVariantList& values);
    /// Whether two versions of a row differ in what the user wrote: dates,
    /// order and the sync's bookkeeping do not count.
    static bool differs(const Version& a, const Version& b);
    /// The row of a table with that key, or nothing.
    static std::optional<Version> stored(const MySyncTable& table, const QString& where);
    /// Whether a stored row holds a change of this computer that no sync has
    /// passed on yet: written since the position, or never given a service-wide id.
    static bool changedHere(const Version& row, qint64 position);

    /// What a row belongs to as far as a copy goes: a note, a commentary
    /// entry or a verse list by its item, or a highlight by itself.
    struct Anchor {
        /// The database's prefix on the wire: "NOTE", "CMT", "BM" or "HL".
        QString prefix;
        qint64 id = 0;

        QString key() const { return prefix + QLatin1Char(':') + QString::number(id); }
        /// The table of the row that stands for the whole: "item" or "item_highlight".
        QString table() const;
        QString shortTable() const;
    };
    /// The anchor of a row (stored, or with at least its key and item); none
    /// for rows that hold nothing the user wrote (files, categories, modules).
    static std::optional<Anchor> anchorOf(const MySyncTable& table, const Version& row);
    /// Whether a row of what the anchor stands for holds a change of this
    /// computer that the position does not cover.
    static bool changedHere(MyDictDbSQL& db, const Anchor& anchor, qint64 position);
    /// Whether this computer deleted what the anchor stands for and no sync has passed the deletion on yet.
    static bool deletedHere(MyDictDbSQL& db, const Anchor& anchor);
    /// Sends every row of what the anchor stands for again with the next upload.
    static void uploadAgain(MyDictDbSQL& db, const Anchor& anchor);
    /// The name the user knows the anchor's entry by; named is false for a kind of row.
    static QString describe(MyDictDbSQL& db, const Anchor& anchor, bool& named);

    /// Plans a copy of what the row belongs to, with this version of the row
    /// in place of the stored one. False for tables whose rows hold nothing
    /// the user wrote (files, categories, the module list).
    bool plan(const MySyncTable& table, const Version& version, bool thisComputers,
              MySyncKeptReason reason = MySyncKeptReason::BothChanged);
    bool isEmpty() const { return m_plans.isEmpty(); }
    /// Writes every planned copy (each in one transaction unless one is open
    /// already) and forgets the plans.
    QList<MySyncKeptCopy> write();

    /// What a copy's name adds to the name of its original.
    static QString nameSuffix();

private:
    enum class Kind { Entry, List, ListVerse, Highlight };
    struct Plan {
        std::shared_ptr<MyDictDbSQL> db;
        Kind kind = Kind::Entry;
        QString prefix;
        QString key;
        bool thisComputers = false;
        MySyncKeptReason reason = MySyncKeptReason::BothChanged;
        QString name;
        QVariant content;
        std::optional<QVariantList> commentary;
        QList<int> properties;
        QList<QVariantList> verses;
        Version row;
    };
    QList<Plan> m_plans;

    Plan* planned(const QString& key, bool thisComputers);
    static void overlay(Plan& plan, const QString& tableName, const Version& version);
    static MySyncKeptCopy writePlan(const Plan& plan);
};

/// Finds, in a download, the copies another computer kept of this
/// computer's texts: a row this computer wrote is replaced or deleted, and a
/// new row holding the text it had arrives with the same download.
class MySyncKeptElsewhere {
public:
    /// Before a downloaded row replaces or deletes a stored row that this computer wrote.
    void replaced(const MySyncTable& table, const MySyncCopies::Version& here, bool deleted);
    /// A downloaded row that was not stored before.
    void arrived(const MySyncTable& table, const MySyncCopies::Version& row);
    /// The copies found, each told as this computer's text kept elsewhere.
    QList<MySyncKeptCopy> found() const;

private:
    struct Text {
        QString prefix;
        QString table;
        QString entry;
        bool named = true;
        bool deleted = false;
        /// An entry's content, or a list's name.
        QVariant text;
        /// A lone row (a highlight, a verse of a list): its values.
        MySyncCopies::Version row;
    };
    struct Arrival {
        std::shared_ptr<MyDictDbSQL> db;
        QString prefix;
        QString table;
        MySyncCopies::Version row;
    };
    QList<Text> m_replaced;
    QSet<QString> m_seen;
    QList<Arrival> m_arrived;
};
