#pragma once

#include "util/MyHashMap.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>

/// The attributes of one run of text: its look ("family", "size", "bold",
/// colours, ...) and its meaning (the semantic keys such as "BIBLE" or
/// "STRONG"), name to value. Values are texts, integers, reals, booleans, an
/// icon (QIcon) or a nested set (std::shared_ptr<SimpleAttributeSet>).
/// Copies are shallow: a copy has its own entries and shares the values.
class SimpleAttributeSet {
public:
    using Entry = std::pair<QString, QVariant>;
    // A set holds a handful of names and is copied for every word written:
    // a small implicitly shared list costs nothing to copy until one side
    // changes, where a hash table allocates a node per name.
    using Entries = QList<Entry>;

    void addAttribute(const QString& name, const QVariant& value);
    void addAttribute(const QString& name, QVariant&& value);
    /// The value, or an invalid QVariant when the name is absent.
    QVariant getAttribute(const QString& name) const
    {
        const QVariant* value = find(name);
        return value ? *value : QVariant();
    }
    /// The stored value, or null when the name is absent; valid until the set changes.
    const QVariant* find(const QString& name) const
    {
        const qsizetype at = indexOf(name);
        return at < 0 ? nullptr : &m_entries.at(at).second;
    }
    /// Whether the name is present, also with a null or false value.
    bool isDefined(const QString& name) const { return indexOf(name) >= 0; }
    void removeAttribute(const QString& name);
    /// Stores every entry of other, replacing values of equal names.
    void addAttributes(const SimpleAttributeSet& other);
    /// The names at the time of the call.
    QStringList getAttributeNames() const;
    int getAttributeCount() const { return static_cast<int>(m_entries.size()); }

    /// The entries in the order their names were first added.
    Entries::const_iterator begin() const { return m_entries.cbegin(); }
    Entries::const_iterator end() const { return m_entries.cend(); }

    /// Whether both hold the very same entries (a copy that neither side
    /// has changed since): cheaper than comparing them.
    bool sharesEntries(const SimpleAttributeSet& other) const
    {
        return m_entries.size() == other.m_entries.size() && m_entries.constData() == other.m_entries.constData();
    }

    SimpleAttributeSet clone() const { return *this; }
    SimpleAttributeSet copyAttributes() const { return *this; }

    /// "name=value " for every entry; a nested set is written "name=**SimpleAttributeSet** ".
    QString toString() const;

private:
    qsizetype indexOf(const QString& name) const
    {
        const qsizetype size = m_entries.size();
        const Entry* entries = m_entries.constData();
        for (qsizetype i = 0; i < size; ++i) {
            const QString& key = entries[i].first;
            // Names are mostly the same shared constants: compare the data first.
            if (key.size() == name.size() && (key.constData() == name.constData() || key == name))
                return i;
        }
        return -1;
    }

    Entries m_entries;
};

Q_DECLARE_METATYPE(std::shared_ptr<SimpleAttributeSet>)
