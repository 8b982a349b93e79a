#pragma once

#include "util/MyHashMap.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

/// The attributes of one run of text: its look ("family", "size", "bold",
/// colours, ...) and its meaning (the semantic keys such as "BIBLE" or
/// "STRONG"), name to value. Values are texts, integers, reals, booleans, an
/// icon (QIcon) or a nested set (std::shared_ptr<SimpleAttributeSet>).
/// Copies are shallow: a copy has its own map and shares the values.
class SimpleAttributeSet {
public:
    /// Names compared exactly, case-sensitive; enumeration order is the hash order.
    MyHashMap<QString, QVariant> attributes;

    void addAttribute(const QString& name, const QVariant& value) { attributes.put(name, value); }
    /// The value, or an invalid QVariant when the name is absent.
    QVariant getAttribute(const QString& name) const { return attributes.get(name); }
    /// Whether the name is present, also with a null or false value.
    bool isDefined(const QString& name) const { return attributes.containsKey(name); }
    void removeAttribute(const QString& name) { attributes.remove(name); }
    /// Stores every entry of other, replacing values of equal names.
    void addAttributes(const SimpleAttributeSet& other);
    /// The names at the time of the call.
    QStringList getAttributeNames() const;
    int getAttributeCount() const { return static_cast<int>(attributes.map.size()); }

    SimpleAttributeSet clone() const { return *this; }
    SimpleAttributeSet copyAttributes() const { return *this; }

    /// "name=value " for every entry; a nested set is written "name=**SimpleAttributeSet** ".
    QString toString() const;
};

Q_DECLARE_METATYPE(std::shared_ptr<SimpleAttributeSet>)
