/*
 * Reads a conf text into a list of module descriptions. parse() decodes the bytes, joins continued
 * lines, and lets each [section] line open a new ModuleInfo that takes the key lines after it.
 * Each key line is kept in `entries`, and assign() also copies the known keys to their fields,
 * passing About through plainFromRtf().
 */
#include "SwordConf.h"

#include <QStringDecoder>

namespace content {

namespace {

QString decodeConf(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Naming the type QString matters: the decoder converts only on assignment, and hasError()
    // tells nothing before that. One invalid byte makes the whole text Latin-1, which accepts
    // every byte.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

void assign(ModuleInfo& info, const QString& key, const QString& value)
{
    // The first non-empty value wins; later ones remain only in `entries`. Feature is different:
    // it collects each value.
    auto first = [&](QString& field) {
        if (field.isEmpty())
            field = value;
    };
    if (key == u"Abbreviation")
        first(info.abbreviation);
    else if (key == u"Description")
        first(info.description);
    else if (key == u"Lang")
        first(info.language);
    else if (key == u"SourceType")
        first(info.sourceType);
    else if (key == u"ModDrv")
        first(info.driver);
    else if (key == u"DataPath")
        first(info.dataPath);
    else if (key == u"Encoding")
        first(info.encoding);
    else if (key == u"Versification")
        first(info.versification);
    else if (key == u"Category")
        first(info.category);
    else if (key == u"Version")
        first(info.version);
    else if (key == u"About") {
        if (info.about.isEmpty())
            info.about = SwordConf::plainFromRtf(value);
    } else if (key == u"Copyright")
        first(info.copyright);
    else if (key == u"ShortCopyright")
        first(info.shortCopyright);
    else if (key == u"CopyrightNotes")
        first(info.copyrightNotes);
    else if (key == u"DistributionLicense")
        first(info.distributionLicense);
    else if (key == u"TextSource")
        first(info.textSource);
    else if (key == u"Feature")
        info.features.append(value);
}

} // namespace

QList<ModuleInfo> SwordConf::parse(const QByteArray& bytes)
{
    QList<ModuleInfo> modules;
    QStringList lines = decodeConf(bytes).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The CR goes first, else it would hide a backslash at the end of the line.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A single backslash at the end continues the line, with nothing put between the parts:
        // "ab\" and "cd" give "abcd". Two backslashes do not continue it.
        while (line.endsWith(u'\\') && !line.endsWith(QLatin1String("\\\\")) && i + 1 < lines.size()) {
            line.chop(1);
            QString next = lines[++i];
            if (next.endsWith(u'\r'))
                next.chop(1);
            line += next;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            ModuleInfo info;
            info.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            modules.append(info);
            continue;
        }
        // Skips lines with no "=" or nothing before it, and keys ahead of the first section. A
        // further "=" belongs to the value: "a=b=c" gives "b=c".
        const auto eq = line.indexOf(u'=');
        if (eq <= 0 || modules.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        ModuleInfo& info = modules.last();
        info.entries.append({key, value});
        assign(info, key, value);
    }
    return modules;
}

QString SwordConf::plainFromRtf(const QString& value)
{
    QString out;
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        const QChar next = value[i + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            out += next;
            i += 2;
            continue;
        }
        // Before a character that is neither letter, brace nor backslash, the backslash is kept as
        // text; that character is read in the next round.
        if (!next.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && value[end].isLetter())
            ++end;
        const QString word = value.mid(i + 1, end - i - 1);
        while (end < n && (value[end].isDigit() || value[end] == u'-'))
            ++end;
        if (end < n && value[end] == u' ')
            ++end;  // the blank that ends a control word belongs to it
        // The whole word is compared, so "\pard" makes no break. Other control words vanish with
        // their number: "\fs20 Title" gives "Title".
        if (word == u"par" || word == u"line")
            out += u'\n';
        i = end;
    }
    // Blanks the conf put around its breaks are not part of the text.
    QStringList lines = out.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    // Empty lines inside the text stay; those at either end go.
    return lines.join(u'\n').trimmed();
}

} // namespace content
