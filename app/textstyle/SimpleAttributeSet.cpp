#include "textstyle/SimpleAttributeSet.h"

void SimpleAttributeSet::addAttributes(const SimpleAttributeSet& other)
{
    for (const auto& [name, value] : other.attributes.map)
        attributes.put(name, value);
}

QStringList SimpleAttributeSet::getAttributeNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(attributes.map.size()));
    for (const auto& entry : attributes.map)
        names.append(entry.first);
    return names;
}

QString SimpleAttributeSet::toString() const
{
    QString out;
    for (const auto& [name, value] : attributes.map) {
        out += name;
        if (value.canConvert<std::shared_ptr<SimpleAttributeSet>>() &&
            value.metaType() == QMetaType::fromType<std::shared_ptr<SimpleAttributeSet>>())
            out += QLatin1String("=**SimpleAttributeSet** ");
        else
            out += QLatin1Char('=') + myToString(value) + QLatin1Char(' ');
    }
    return out;
}
