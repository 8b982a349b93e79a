/*
 * Edits and prints the small entry list behind a style set. Changes look a name up first, so a
 * name occurs once and keeps its place when its value is replaced; new names go to the end. The
 * list is shared between copies until one of them is changed.
 */
#include "textstyle/SimpleAttributeSet.h"

#include "util/MyValue.h"

namespace {

// A copy usually gets a few names more (a word's semantic keys): detach once
// with room for them instead of growing at every name.
void makeRoom(SimpleAttributeSet::Entries& entries)
{
    if (!entries.isDetached() || entries.size() == entries.capacity())
        entries.reserve(entries.size() + 6);
}

} // namespace

void SimpleAttributeSet::addAttribute(const QString& name, const QVariant& value)
{
    const qsizetype at = indexOf(name);
    // Reserving keeps the order, so the index found before it still fits.
    makeRoom(m_entries);
    if (at >= 0)
        m_entries[at].second = value;
    else
        m_entries.emplaceBack(name, value);
}

void SimpleAttributeSet::addAttribute(const QString& name, QVariant&& value)
{
    const qsizetype at = indexOf(name);
    makeRoom(m_entries);
    if (at >= 0)
        m_entries[at].second = std::move(value);
    else
        m_entries.emplaceBack(name, std::move(value));
}

void SimpleAttributeSet::removeAttribute(const QString& name)
{
    const qsizetype at = indexOf(name);
    if (at >= 0)
        m_entries.removeAt(at);
}

void SimpleAttributeSet::addAttributes(const SimpleAttributeSet& other)
{
    // Taking the whole list shares it, so sharesEntries holds until either side changes.
    if (m_entries.isEmpty()) {
        m_entries = other.m_entries;
        return;
    }
    // With 3 names here and 5 in other this reserves 12, so makeRoom finds a detached list with
    // room and does not allocate inside the loop.
    m_entries.reserve(m_entries.size() + other.m_entries.size() + 4);
    for (const auto& [name, value] : other.m_entries)
        addAttribute(name, value);
}

QStringList SimpleAttributeSet::getAttributeNames() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.append(entry.first);
    return names;
}

QString SimpleAttributeSet::toString() const
{
    QString out;
    for (const auto& [name, value] : m_entries) {
        out += name;
        if (value.metaType() == QMetaType::fromType<std::shared_ptr<SimpleAttributeSet>>())
            out += QLatin1String("=**SimpleAttributeSet** ");
        else
            out += QLatin1Char('=') + myToString(value) + QLatin1Char(' ');
    }
    return out;
}
