/*
 * Builds link and name anchors and converts name parts to and from their escaped form. Splitting
 * undoes escaping, so parts that are escaped, joined with ";" and split again come back unchanged.
 */
#include "textstyle/MyDocumentHref.h"

MyDocumentHref MyDocumentHref::link(const QString& href)
{
    MyDocumentHref mark;
    mark.mHref = href;
    return mark;
}

MyDocumentHref MyDocumentHref::named(const QString& name)
{
    MyDocumentHref mark;
    mark.name = name;
    const QStringList parts = splitName(name);
    mark.nameKey = parts.value(0);
    // The rest keeps its escapes, as the name stands.
    qsizetype i = 0;
    // Stepping over the character after a backslash keeps an escaped ";" from ending the key:
    // "k;a\;b" leaves "a\;b" as the value.
    for (; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('\\'))
            ++i;
        else if (name.at(i) == QLatin1Char(';'))
            break;
    }
    mark.nameValue = i < name.size() ? name.mid(i + 1) : QString();
    return mark;
}

QStringList MyDocumentHref::splitName(const QString& name)
{
    QStringList parts;
    QString part;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name.at(i);
        // A backslash before another character, or at the very end, stays as plain text.
        if (c == QLatin1Char('\\') && i + 1 < n &&
            (name.at(i + 1) == QLatin1Char(';') || name.at(i + 1) == QLatin1Char('\\'))) {
            part += name.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Added even when empty, so an empty name still gives one part.
    parts.append(part);
    return parts;
}

QString MyDocumentHref::escapeNamePart(const QString& part)
{
    if (!part.contains(QLatin1Char(';')) && !part.contains(QLatin1Char('\\')))
        return part;
    QString out;
    out.reserve(part.size() + 4);
    for (const QChar c : part) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
