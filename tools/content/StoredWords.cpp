/*
 * Gives each distinct word form of a module a number and builds the word tables from these
 * numbers. The order of calls is fixed: add() for each text, finish() to sort and number, then
 * ids() and the table methods. Ids are stored as signed 16-bit values but mean 0 to 65,535, so
 * they are cast back through quint16 before use as an index.
 */
#include "StoredWords.h"

#include "modulefixtures/ModuleKindWriter.h"
#include "modulewriter/ModuleTable.h"
#include "search/MySearching.h"
#include "util/MyException.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <set>
#include <vector>

namespace content {

StoredWords StoredWords::split(const QString& text, const QString& nonSearchable, const QString& searchable)
{
    StoredWords words;
    ModuleKindWriter::splitText(text, nonSearchable, searchable, words.forms, words.capitals);
    return words;
}

// ------------------------------------------------------------------ WordIndex

WordIndex::WordIndex(QString nonSearchable, QString searchable)
    : m_order(nonSearchable, searchable, nonSearchable + searchable)
{
}

bool WordIndex::less(const QString& a, const QString& b) const
{
    const int r = m_order.compareTexts(a, b);
    // Forms that compare equal but differ in their characters need a fixed order too, or their ids
    // would depend on the hash order of m_ids.
    return r != 0 ? r < 0 : a < b;
}

void WordIndex::add(const StoredWords& words)
{
    if (m_finished)
        throw MyException(QStringLiteral("The word index is already numbered."));
    // The 0 is a placeholder until finish() sets the real id.
    for (const QString& form : words.forms)
        if (!form.isNull() && !m_ids.contains(form))
            m_ids.insert(form, 0);
}

void WordIndex::finish()
{
    QStringList sorted = m_ids.keys();
    std::sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) { return less(a, b); });
    m_forms = QStringList{QString(QLatin1String(""))} + sorted;
    // The count includes the empty word, so the highest id is 65,535.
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
    // Id 40,000 is stored as -25,536. A form that was never added gives 0, the empty word.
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
    // One list per id, so `itemIds` must come from ids() of this index after finish(); a larger id
    // would reach past the end.
    std::vector<std::vector<qint16>> items(static_cast<size_t>(m_forms.size()));
    for (int item = 0; item < itemIds.size(); ++item) {
        for (qint16 id : itemIds.at(item)) {
            auto& list = items[static_cast<quint16>(id)];
            // Items come in ascending order, so a look at the last entry is enough to list an item
            // once when it holds the word twice.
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
    // QMap hands the keys over in plain QString order; the table is written in the same word order
    // as the forms.
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) { return less(a, b); });
    table.rows.clear();
    for (const QString& key : keys)
        table.addRow({key, QVariant::fromValue(shorts(groups.value(key)))});
}

} // namespace content
