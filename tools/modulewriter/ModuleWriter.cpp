/*
 * Builds module files in memory and turns text descriptions into the tables they are made of.
 * fromText reads a description line by line, filling the current table and passing each cell
 * through parseCell, which picks the value type. toBytes then lays out each table as marker bytes,
 * header records, row data and pointer records, one table after another. It also records where the
 * parts lie, so layouts() describes the latest toBytes or writeFile call.
 */
#include "modulewriter/ModuleWriter.h"

#include "util/MyException.h"
#include "util/MyFileFormatConstants.h"
#include "util/MyUtilBase64.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

namespace F = MyFileFormatConstants;

namespace {

// The width written is that of T, so callers name it explicitly: appendBig<qint32> with 258
// appends the four bytes 00 00 01 02, whatever type the size had before.
template <class T>
void appendBig(QByteArray& out, T value)
{
    const T big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// ---- Text descriptions ----

[[noreturn]] void bad(int line, const QString& why)
{
    throw MyException(QStringLiteral("Module description, line %1: %2").arg(line).arg(why));
}

/// Splits on unescaped separators, keeping escapes for the next stage.
QStringList splitEscaped(const QString& text, QChar separator)
{
    // There is at least one part, even for empty text, which is why callers test for empty input
    // first. With "|" as separator, "a\|b|c" gives "a\|b" and "c"; the backslash stays so that
    // unescape can still tell a literal character from a special one.
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text.at(++i);
        } else if (c == separator) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current);
    return parts;
}

// Must run once, after splitting and the null test. An escaped character without a special meaning
// stands for itself, and a single backslash at the very end is kept.
QString unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        out += n == QLatin1Char('n')   ? QChar(u'\n')
               : n == QLatin1Char('t') ? QChar(u'\t')
               : n == QLatin1Char('s') ? QChar(u' ')
                                       : n;
    }
    return out;
}

// Compares the still escaped text, so "\~" is not null and later unescapes to a literal "~".
bool isNullCell(const QString& cell) { return cell == QLatin1String("~"); }

qint64 number(int line, const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        bad(line, QStringLiteral("\"%1\" is not a whole number").arg(text));
    return v;
}

// The type passed in is only a default, since a "{T}" prefix replaces it. Type 0 means that no
// type was given and the text decides.
ModuleValue parseCell(int line, QString cell, char type)
{
    cell = cell.trimmed();
    static const QRegularExpression prefix(QStringLiteral("^\\{(.)\\}"));
    if (const auto m = prefix.match(cell); m.hasMatch()) {
        type = m.captured(1).at(0).toLatin1();
        // The text is not trimmed again after the prefix, so "{S} x" keeps its leading blank.
        cell = cell.mid(3);
    }
    // Tested after the prefix is removed and before the type is looked at, so "{S}~" is null as
    // well.
    if (isNullCell(cell))
        return ModuleValue::null();
    switch (type) {
    // Without a type, text that reads as a whole number becomes one and anything else becomes
    // text: "12" is a number, "1.5" is text. Use "{S}12" to get the digits as text.
    case 0: {
        bool ok = false;
        const qint64 v = cell.toLongLong(&ok);
        return ok ? ModuleValue::from(v) : ModuleValue::from(unescape(cell));
    }
    case 'N':
        return ModuleValue::null();
    case 'M':
        return ModuleValue::inMemory();
    case 'B': {
        const QString t = cell.toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1"))
            return ModuleValue::boolean(true);
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("0"))
            return ModuleValue::boolean(false);
        bad(line, QStringLiteral("\"%1\" is not a yes/no value").arg(cell));
    }
    case 'Y':
    case 'R':
    case 'I':
    case 'L':
    case 'E':
        return ModuleValue::from(number(line, cell), type);
    case 'F':
    case 'D': {
        bool ok = false;
        const double d = cell.toDouble(&ok);
        if (!ok)
            bad(line, QStringLiteral("\"%1\" is not a number").arg(cell));
        return ModuleValue::from(d, type);
    }
    case 'S':
    case '>':
    case 'U':
    case ')':
        return ModuleValue::from(unescape(cell), type);
    case 'y': {
        QByteArray bytes;
        // Splitting an empty cell would give one empty part, which number() rejects; the test
        // makes it an empty array instead. The other list types need the same test.
        if (!cell.isEmpty())
            for (const QString& p : splitEscaped(cell, QLatin1Char(',')))
                bytes.append(static_cast<char>(number(line, p)));
        return ModuleValue::byteArray(bytes);
    }
    case 'r': {
        QList<qint16> values;
        if (!cell.isEmpty())
            for (const QString& p : splitEscaped(cell, QLatin1Char(',')))
                values.append(static_cast<qint16>(number(line, p)));
        return ModuleValue::shortArray(values);
    }
    case 'j': {
        QList<qint32> values;
        if (!cell.isEmpty())
            for (const QString& p : splitEscaped(cell, QLatin1Char(',')))
                values.append(static_cast<qint32>(number(line, p)));
        return ModuleValue::intArray(values);
    }
    case 'g': {
        QStringList texts;
        if (!cell.isEmpty())
            for (const QString& p : splitEscaped(cell, QLatin1Char(','))) {
                const QString t = p.trimmed();
                // A null element becomes a null QString, distinct from an empty one: "a,~,\~"
                // gives "a", null and "~".
                texts.append(isNullCell(t) ? QString() : unescape(t));
            }
        return ModuleValue::stringArray(texts);
    }
    case 'Q':
    case ':':
    case 's':
    case 'T':
    case 'i':
    case 'd': {
        const QByteArray hex = cell.toLatin1();
        const QByteArray payload = QByteArray::fromHex(hex);
        // fromHex skips characters that are not hex digits instead of failing, so the result is
        // converted back and compared. "0g" fails this way, and so does "abc", which comes back as
        // "0abc". Upper-case digits pass because the input is lowered first.
        if (payload.toHex() != hex.toLower())
            bad(line, QStringLiteral("\"%1\" is not hexadecimal bytes").arg(cell));
        return ModuleValue::skipped(type, payload);
    }
    default:
        bad(line, QStringLiteral("unknown type byte \"%1\"").arg(QChar::fromLatin1(type)));
    }
}

} // namespace

ModuleWriter& ModuleWriter::addTable(const ModuleTable& table)
{
    m_tables.append(table);
    return *this;
}

QByteArray ModuleWriter::encodeBody(const QList<ModuleValue>& values)
{
    QByteArray body;
    for (const ModuleValue& v : values)
        body.append(v.encode());
    return body;
}

QByteArray ModuleWriter::scrambleBody(QByteArray body)
{
    // Works in place on the by-value parameter, so the caller's bytes stay as they were. Header
    // records and rows both pass through here.
    MyUtilBase64::encrypt(body, 0, -1, F::ROW_KEY);
    return body;
}

QByteArray ModuleWriter::toBytes()
{
    QByteArray out;
    // Offsets from an earlier call would no longer match the bytes built now.
    m_layouts.clear();
    for (const ModuleTable& table : m_tables) {
        Layout layout;
        layout.start = out.size();

        QByteArray data;
        QList<qint64> positions;
        for (const QList<ModuleValue>& row : table.rows) {
            const QByteArray body = scrambleBody(encodeBody(row));
            // Taken before the length prefix is appended, and relative to the start of this
            // table's data. Bodies of 10 and 20 bytes give the positions 0 and 14, because each is
            // preceded by a 4-byte length.
            positions.append(data.size());
            appendBig<qint32>(data, static_cast<qint32>(body.size()));
            data.append(body);
        }

        // A negative length counts as 0, which leaves the table without pointer bytes.
        const int recordLength = qMax(table.pointerRecordLength, 0);
        QByteArray pointers;
        for (const qint64 position : positions) {
            QByteArray record;
            appendBig<qint64>(record, position);
            record.append(table.pointerFlag ? char(1) : char(0));
            // Position and flag take 9 bytes. A record length of 12 adds three zero bytes before
            // scrambling; a length of 4 scrambles all 9 and keeps the first 4.
            if (record.size() < recordLength)
                record.append(QByteArray(recordLength - record.size(), '\0'));
            MyUtilBase64::encrypt(record, 0, -1, F::POINTER_KEY);
            pointers.append(record.left(recordLength));
        }

        // The header precedes the data in the file but is built after it, because it needs the
        // final sizes of data and pointers. patchHeader runs once these are counted and before the
        // records are encoded.
        QList<QList<ModuleValue>> header = table.headerRecords(table.rows.size(), data.size(), pointers.size());
        if (table.patchHeader)
            table.patchHeader(header);

        out.append(static_cast<char>(F::MARK_0));
        out.append(static_cast<char>(F::MARK_1));
        out.append(static_cast<char>(F::MARK_VERSION));
        for (const QList<ModuleValue>& record : header) {
            // The offset points at the record's length prefix, not at its body; the row offsets
            // below do the same.
            layout.headerRecords.append(out.size());
            const QByteArray body = scrambleBody(encodeBody(record));
            appendBig<qint32>(out, static_cast<qint32>(body.size()));
            out.append(body);
        }
        layout.dataStart = out.size();
        // Turns table-relative positions into absolute offsets: with the data at 100, the
        // positions 0 and 14 become 100 and 114. The pointer records keep the relative ones.
        for (const qint64 position : positions)
            layout.rowRecords.append(layout.dataStart + position);
        out.append(data);
        layout.pointerStart = out.size();
        out.append(pointers);
        layout.end = out.size();
        m_layouts.append(layout);
    }
    return out;
}

void ModuleWriter::writeFile(const QString& path)
{
    // Encoding comes before the file is touched, so a value that throws leaves an existing file
    // alone. QSaveFile replaces the target only in commit(), so a failed open or short write
    // leaves it as it was too.
    const QByteArray bytes = toBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw MyException(QStringLiteral("Cannot write the module file %1: %2").arg(path, file.errorString()));
}

ModuleWriter ModuleWriter::fromText(const QString& description)
{
    ModuleWriter writer;
    ModuleTable* table = nullptr;
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted from 1 and including blank and comment lines, so that error messages match the
        // text as written.
        const int line = static_cast<int>(i + 1);
        const QString text = lines.at(i).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QString word = space < 0 ? text : text.left(space);
        const QString rest = space < 0 ? QString() : text.mid(space + 1).trimmed();
        if (word == QLatin1String("table")) {
            writer.m_tables.append(ModuleTable());
            // Points into the list, which may move its elements when it grows. It grows only on a
            // "table" line, where the pointer is set anew at once.
            table = &writer.m_tables.last();
            continue;
        }
        if (!table)
            bad(line, QStringLiteral("\"%1\" before the first table").arg(word));
        if (word == QLatin1String("column")) {
            const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 2 || parts.at(1).size() != 1)
                bad(line, QStringLiteral("a column needs a name and a one-character type"));
            // The title is joined again from its words, so several blanks in a row become one.
            const QString title = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(' ')) : QString();
            table->addColumn(parts.at(0), parts.at(1).at(0).toLatin1(), title);
        } else if (word == QLatin1String("property")) {
            // The first "=" separates, so the value may contain others.
            const qsizetype eq = rest.indexOf(QLatin1Char('='));
            if (eq < 0)
                bad(line, QStringLiteral("a property needs \"KEY = VALUE\""));
            QString key = rest.left(eq).trimmed();
            char type = 0;
            // Only a colon just before the last character marks a type: "KEY:S" has it at 3 with a
            // size of 5. "A:BC" stays a whole key, and so does ":S", whose colon is at 0.
            if (const qsizetype colon = key.lastIndexOf(QLatin1Char(':')); colon > 0 && colon == key.size() - 2) {
                type = key.at(colon + 1).toLatin1();
                key = key.left(colon);
            }
            table->setProperty(key, parseCell(line, rest.mid(eq + 1), type));
        } else if (word == QLatin1String("pointer")) {
            const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                bad(line, QStringLiteral("a pointer line needs the record length"));
            table->pointerRecordLength = static_cast<int>(number(line, parts.at(0)));
            table->pointerFlag = parts.size() > 1 && parts.at(1) == QLatin1String("flag");
        } else if (word == QLatin1String("row")) {
            // "row" alone is a row without cells; "{S}" is one empty text.
            const QStringList cells = rest.isEmpty() ? QStringList() : splitEscaped(rest, QLatin1Char('|'));
            // Counts the columns seen so far, so a table's columns must come before its rows.
            // Fewer cells are accepted, and the row is then simply shorter.
            if (cells.size() > table->columns.size())
                bad(line, QStringLiteral("%1 cells for %2 columns").arg(cells.size()).arg(table->columns.size()));
            QList<ModuleValue> values;
            for (qsizetype c = 0; c < cells.size(); ++c)
                values.append(parseCell(line, cells.at(c), table->columns.at(c).type));
            table->addRawRow(values);
        } else {
            bad(line, QStringLiteral("unknown line \"%1\"").arg(word));
        }
    }
    return writer;
}
