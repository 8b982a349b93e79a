#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

/// What one commit (or one write outside a transaction) changed in one user
/// database. Tables whose rows a statement did not name (the sync's import, a
/// deletion of everything) are in tablesWithUnknownRows: whoever shows them
/// takes the whole table as changed.
struct MyUserDataChange {
    /// Verses of a verse list, a commentary entry or an item whose category
    /// look changed; verseEnd equals verse for a single verse.
    struct Verses {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int verseEnd = 0;
        bool operator==(const Verses&) const = default;
    };
    /// A highlighted verse: its row in the module of that code (null when the
    /// module's number was no longer known).
    struct ModuleRow {
        int moduleId = 0;
        QString moduleCode;
        int row = 0;
        bool operator==(const ModuleRow&) const = default;
    };
    /// A row that took a new id (the sync's renumbering).
    struct Move {
        QString table;
        qint64 oldId = 0;
        qint64 newId = 0;
        bool operator==(const Move&) const = default;
    };

    /// The database's code ("MyNote", "MyCommentary", "MyBookmark",
    /// "MyHighlight", a user dictionary's) and its file.
    QString database;
    QString filePath;
    /// Every user table a statement changed rows of.
    QSet<QString> tables;
    QSet<QString> tablesWithUnknownRows;
    /// Items written or deleted, with their contents, verses, links or highlights.
    QSet<int> itemIds;
    /// Verses before and after the change.
    QList<Verses> verses;
    QList<ModuleRow> highlightRows;
    QList<Move> moved;

    bool isEmpty() const { return tables.isEmpty() && moved.isEmpty(); }
    /// Whether a statement changed rows of the table.
    bool touches(const QString& table) const { return tables.contains(table); }
    /// Whether the table changed in rows the change does not name.
    bool touchesUnknownRows(const QString& table) const { return tablesWithUnknownRows.contains(table); }
};

/// The one place that announces changes of the user's data. The stores emit
/// changed when a transaction commits (once for it) or, outside a
/// transaction, when a write ends; a rollback announces nothing. Screens
/// connect to it and redraw what a change touches; nothing here knows them.
class MyUserDataEvents : public QObject {
    Q_OBJECT
public:
    /// The program's one instance.
    static MyUserDataEvents& instance();

    /// A connection that ends when it is dropped; queued work given it as
    /// context is dropped with it.
    using Subscription = std::unique_ptr<QObject>;
    /// Calls listener at every change, a failure in it going to the error
    /// dialog, until the returned connection is dropped.
    [[nodiscard]] Subscription listen(std::function<void(const MyUserDataChange&)> listener);

    /// Emits changed. A failure that escapes a listener goes to the error
    /// dialog, never to the store that committed.
    void announce(const MyUserDataChange& change) noexcept;

signals:
    void changed(const MyUserDataChange& change);

private:
    MyUserDataEvents() = default;
};
