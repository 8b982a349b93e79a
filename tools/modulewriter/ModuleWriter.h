#pragma once

#include "modulewriter/ModuleTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// Writes module files: a chain of tables with scrambled records. Used by the
/// tests, which build their fixtures at run time, and by the content tools.
///
/// A module can also be described in text, one line each:
///   table                        starts a table
///   column NAME TYPE [TITLE]     a column whose cells use the type byte TYPE
///   property KEY[:TYPE] = VALUE  a table property (type chosen when omitted)
///   pointer LENGTH [flag]        pointer record length, and the flag byte set
///   row CELL | CELL | ...        a row; cells are trimmed ("row" alone has none)
///   # ...                        a comment
/// A cell "~" is null; "{T}" in front of a cell gives it the type byte T.
/// Lists (y, r, j, g) are comma-separated; "\" escapes | , ~ { \ and gives
/// \n \t and \s (a blank). Skipped types (Q : s T i d) take hex payload bytes.
class ModuleWriter {
public:
    /// Where the parts of one written table lie (absolute offsets).
    struct Layout {
        qint64 start = 0;
        QList<qint64> headerRecords;
        qint64 dataStart = 0;
        QList<qint64> rowRecords;
        qint64 pointerStart = 0;
        qint64 end = 0;
    };

    ModuleWriter& addTable(const ModuleTable& table);
    QList<ModuleTable>& tables() { return m_tables; }

    /// The whole file. Throws MyException for a value that its type cannot hold.
    QByteArray toBytes();
    /// Where the tables of the last toBytes() lie.
    const QList<Layout>& layouts() const { return m_layouts; }
    /// Writes the file at path (replacing it atomically). Throws MyException.
    void writeFile(const QString& path);

    /// A writer for a text description (see above). Throws MyException with
    /// the line number for a line it does not understand.
    static ModuleWriter fromText(const QString& description);

    /// A record body: the values one after another, unscrambled.
    static QByteArray encodeBody(const QList<ModuleValue>& values);
    /// Scrambles (and unscrambles) a record body with the row key.
    static QByteArray scrambleBody(QByteArray body);

private:
    QList<ModuleTable> m_tables;
    QList<Layout> m_layouts;
};
