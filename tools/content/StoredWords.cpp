#include "StoredWords.h"

#include "db/MyDbSearchComparator.h"
#include "modulewriter/ModuleTable.h"
#include "search/MySearching.h"
#include "util/MyException.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <set>
#include <vector>

namespace content {

namespace {

const QString kBlank = QStringLiteral(" ");

/// Length of a tag or entity starting at i, 0 when none starts there.
qsizetype unitLength(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == u'<') {
        const qsizetype end = text.indexOf(u'>', i + 1);
        return end < 0 ? 0 : end - i + 1;
    }
    if (c == u'&') {
        qsizetype j = i + 1;
        while (j < text.size() && j - i <= 32 && (text.at(j).isLetterOrNumber() || text.at(j) == u'#'))
            ++j;
        return j < text.size() && j > i + 1 && text.at(j) == u';' ? j - i + 1 : 0;
    }
    return 0;
}

struct Piece {
    QString text;
    int blanksBefore = 0;
};

/// Tags, entities, the delimiters at the ends of each run of text and the
/// runs themselves, each with the blanks in front of it.
QList<Piece> pieces(const QString& text, const QString& delims, int& trailingBlanks)
{
    QList<Piece> out;
    int blanks = 0;
    QString run;
    const auto flushRun = [&] {
        if (run.isEmpty())
            return;
        qsizetype begin = 0;
        qsizetype end = run.size();
        while (begin < end && delims.contains(run.at(begin)))
            ++begin;
        while (end > begin && delims.contains(run.at(end - 1)))
            --end;
        for (qsizetype i = 0; i < begin; ++i)
            out.append({run.mid(i, 1), 0});
        if (begin < end)
            out.append({run.mid(begin, end - begin), 0});
        for (qsizetype i = end; i < run.size(); ++i)
            out.append({run.mid(i, 1), 0});
        run.clear();
    };
    const auto startPiece = [&](qsizetype at) {
        out[at].blanksBefore = blanks;
        blanks = 0;
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u' ') {
            const qsizetype first = out.size();
            flushRun();
            if (out.size() > first)
                startPiece(first);
            ++blanks;
            ++i;
            continue;
        }
        if (const qsizetype length = unitLength(text, i); length > 0) {
            const qsizetype first = out.size();
            flushRun();
            if (out.size() > first)
                startPiece(first);
            out.append({text.mid(i, length), 0});
            startPiece(out.size() - 1);
            i += length;
            continue;
        }
        run += c;
        ++i;
    }
    const qsizetype first = out.size();
    flushRun();
    if (out.size() > first)
        startPiece(first);
    trailingBlanks = blanks;
    return out;
}

bool isDelimiter(const QString& word, const QString& delims)
{
    return word.size() == 1 && delims.contains(word.at(0));
}

bool opensWithoutBlank(const QString& word)
{
    return word == u"(" || word == u"[" || word == u"{" || word == u"-";
}

bool lessInIndex(const MyDbSearchComparator& order, const QString& a, const QString& b)
{
    const int r = order.compareTexts(a, b);
    return r != 0 ? r < 0 : a < b;
}

} // namespace

StoredWords StoredWords::split(const QString& text, const QString& delims)
{
    StoredWords words;
    int trailing = 0;
    const QList<Piece> list = pieces(text, delims, trailing);
    // The form written last; null after the empty word or before the first.
    QString previous;
    const auto put = [&](const QString& form) {
        words.forms.append(form);
        previous = form;
    };
    // Whether the reader writes a blank before this form.
    const auto blankBefore = [&](const QString& form) {
        return !previous.isNull() && !isDelimiter(form, delims) && !opensWithoutBlank(previous);
    };
    for (const Piece& piece : list) {
        QString form = piece.text;
        // "God" is stored as "god"; "LORD" stays as it is, since only the
        // first letter can be given back.
        const bool capital = form.at(0).isUpper() && form.at(0).toLower().toUpper() == form.at(0) &&
                             std::none_of(form.cbegin() + 1, form.cend(), [](QChar c) { return c.isUpper(); });
        if (capital)
            form[0] = form.at(0).toLower();
        if (piece.blanksBefore == 0) {
            if (blankBefore(form))
                put(QString());
        } else if (piece.blanksBefore > 1 || !blankBefore(form)) {
            // Blank words stand for the blanks the reader would not write.
            for (int b = 0; b < piece.blanksBefore; ++b)
                put(kBlank);
            if (blankBefore(form))
                put(QString());
        }
        if (capital)
            words.capitals.append(static_cast<int>(words.forms.size()));
        put(form);
    }
    for (int b = 0; b < trailing; ++b)
        put(kBlank);
    return words;
}

// ------------------------------------------------------------------ WordIndex

void WordIndex::add(const StoredWords& words)
{
    if (m_finished)
        throw MyException(QStringLiteral("The word index is already numbered."));
    for (const QString& form : words.forms)
        if (!form.isNull() && !m_ids.contains(form))
            m_ids.insert(form, 0);
}

void WordIndex::finish()
{
    const MyDbSearchComparator order;
    QStringList sorted = m_ids.keys();
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return lessInIndex(order, a, b); });
    m_forms = QStringList{QString(QLatin1String(""))} + sorted;
    if (m_forms.size() > 65536)
        throw MyException(QStringLiteral("%1 word forms are more than a module's word lists can name (65,536).")
                              .arg(m_forms.size()));
    m_ids.clear();
    for (int i = 1; i < m_forms.size(); ++i)
        m_ids.insert(m_forms.at(i), i);
    m_finished = true;
}

QList<qint16> WordIndex::ids(const StoredWords& words) const
{
    QList<qint16> list;
    list.reserve(words.forms.size());
    for (const QString& form : words.forms)
        list.append(form.isNull() ? qint16(0) : static_cast<qint16>(m_ids.value(form)));
    return list;
}

QList<qint16> WordIndex::shorts(const QList<int>& values)
{
    QList<qint16> list;
    list.reserve(values.size());
    for (int v : values)
        list.append(static_cast<qint16>(v));
    return list;
}

void WordIndex::fillWordTable(ModuleTable& table) const
{
    table.rows.clear();
    for (const QString& form : m_forms)
        table.addRow({form});
}

void WordIndex::fillCountIndex(ModuleTable& table, const QList<QList<qint16>>& itemIds) const
{
    if (itemIds.size() > 65536)
        throw MyException(QStringLiteral("%1 items are more than a word's item list can name (65,536).")
                              .arg(itemIds.size()));
    std::vector<std::vector<qint16>> items(static_cast<size_t>(m_forms.size()));
    for (int item = 0; item < itemIds.size(); ++item) {
        for (qint16 id : itemIds.at(item)) {
            auto& list = items[static_cast<quint16>(id)];
            if (id != 0 && (list.empty() || list.back() != static_cast<qint16>(item)))
                list.push_back(static_cast<qint16>(item));
        }
    }
    table.rows.clear();
    for (const auto& list : items)
        table.addRow({QVariant::fromValue(QList<qint16>(list.begin(), list.end()))});
}

void WordIndex::fillUnaccentedTable(ModuleTable& table) const
{
    QMap<QString, QList<int>> groups;
    for (int id = 1; id < m_forms.size(); ++id)
        groups[MySearching::withoutAllAccents(m_forms.at(id).toLower())].append(id);
    QStringList keys = groups.keys();
    const MyDbSearchComparator order;
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) { return lessInIndex(order, a, b); });
    table.rows.clear();
    for (const QString& key : keys)
        table.addRow({key, QVariant::fromValue(shorts(groups.value(key)))});
}

} // namespace content
