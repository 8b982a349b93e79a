#pragma once

#include "db/MyDbSearchComparator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ModuleTable;

namespace content {

/// A text as a module stores it: a list of word forms and the positions of
/// the forms whose first letter is upper case (ModuleKindWriter::splitText
/// tells how the forms give the text back).
struct StoredWords {
    /// In reading order; a null QString is the empty word (id 0).
    QStringList forms;
    /// Positions into `forms`, ascending.
    QList<int> capitals;

    /// Splits a text with the module's delimiters.
    static StoredWords split(const QString& text, const QString& nonSearchable, const QString& searchable);
};

/// The word index of one module: every distinct form in the reader's word
/// order, row 0 the empty word. Collect every text's words first, then
/// number them.
class WordIndex {
public:
    /// Ordered as a module with these delimiters reads its words.
    WordIndex(QString nonSearchable, QString searchable);

    void add(const StoredWords& words);
    /// Sorts the forms; ids are valid from here on. Throws MyException when
    /// there are more forms than an item's 16-bit word list can name.
    void finish();

    int size() const { return static_cast<int>(m_forms.size()); }
    /// The forms by id, once numbered.
    const QStringList& forms() const { return m_forms; }
    /// The stored word list of a text (its ids as 16-bit values).
    QList<qint16> ids(const StoredWords& words) const;
    static QList<qint16> shorts(const QList<int>& values);

    /// Rows of the WORD table: the forms in order.
    void fillWordTable(ModuleTable& table) const;
    /// Rows of the WORD_COUNT_INDEX table: for each word, the items holding
    /// it (the empty word lists none). Throws past 65,536 items.
    void fillCountIndex(ModuleTable& table, const QList<QList<qint16>>& itemIds) const;
    /// Rows of the WORDUNACCENTED table: each lower-case form without
    /// accents, with the words that fold to it.
    void fillUnaccentedTable(ModuleTable& table) const;

private:
    bool less(const QString& a, const QString& b) const;

    MyDbSearchComparator m_order;
    QStringList m_forms;
    QHash<QString, int> m_ids;
    bool m_finished = false;
};

} // namespace content
