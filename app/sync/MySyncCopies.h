#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class MyDictDbSQL;
class MySyncTable;

/// A text the run kept beside the row that replaced it: a note, verse list,
/// verse row or highlight of its own (a commentary entry's text as a note,
/// since a verse holds one commentary entry).
struct MySyncKeptCopy {
    /// What the copy stands beside: the entry's name, or the kind of row.
    QString entry;
    /// The copy's own name; empty for rows without one (a highlight, a verse of a list).
    QString copy;
    /// The copy holds this computer's text (else the other computer's).
    bool thisComputers = false;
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

    /// Plans a copy of what the row belongs to, with this version of the row
    /// in place of the stored one. False for tables whose rows hold nothing
    /// the user wrote (files, categories, the module list).
    bool plan(const MySyncTable& table, const Version& version, bool thisComputers);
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
        QString key;
        bool thisComputers = false;
        QString name;
        QVariant content;
        std::optional<QVariantList> commentary;
        QList<int> properties;
        QList<QVariantList> verses;
        Version row;
    };
    QList<Plan> m_plans;

    static void overlay(Plan& plan, const QString& tableName, const Version& version);
    static MySyncKeptCopy writePlan(const Plan& plan);
};
