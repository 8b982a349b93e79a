/*
 * Turns a set of text attributes into the HTML that opens and closes a run, and separately the
 * paragraph around it. parse first sorts the attributes into local values, then drops those equal
 * to defaultSet, and finally writes the tags. Character tags are collected in paired start and end
 * lists, which are joined into startHtmlSB and endHtmlSB; paragraph tags go to their own pair. The
 * switches withNames, withColors and withFontSize, like defaultSet, are read during parse, so they
 * must be set before the call.
 */
#include "textstyle/MyHtmlAttributeSetParser.h"

#include "textstyle/MyDocumentHref.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QHash>
#include <QLoggingCategory>

#include <iterator>
#include <optional>

// The threshold is warning, so the debug message for unknown attributes in parse stays silent
// unless logging rules enable it.
Q_LOGGING_CATEGORY(lcHtmlWriter, "lumenverse.htmlwriter", QtWarningMsg)

namespace {

enum class NameType { Text, Integer };

struct NameKey {
    const char* key;
    NameType type;
};

// The order here is the order in which keys appear in a written anchor name, and nameKeys returns
// the same order. The type decides which kind of value parse accepts for the key.
const NameKey kNameKeys[] = {
    {"VERSENAME", NameType::Text},       {"CMTREF", NameType::Text},      {"BIBLE", NameType::Text},
    {"WORDID", NameType::Integer},       {"WORDSTARTPOS", NameType::Integer}, {"DICTSTART", NameType::Text},
    {"STRONG", NameType::Text},          {"DICTREF", NameType::Text},     {"MORPH", NameType::Text},
    {"FOOTNOTE", NameType::Text},        {"INTERNET", NameType::Text},    {"BIBLEREF", NameType::Text},
    {"BIBLEREFEXTENDED", NameType::Text}, {"SOURCEOBJ", NameType::Text},  {"PREVIOUS", NameType::Text},
    {"NEXT", NameType::Text},            {"PREVIOUSCHAPTER", NameType::Text}, {"NEXTCHAPTER", NameType::Text},
    {"CROSSREFOPEN", NameType::Text},    {"OPERATION", NameType::Text},
};

// Maps each key to its position in kNameKeys, which is also its slot in the nameValues array of
// parse. Built once, on first use.
const QHash<QString, int>& nameKeyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(std::size(kNameKeys)); ++i)
            h.insert(QString::fromLatin1(kNameKeys[i].key), i);
        return h;
    }();
    return index;
}

std::optional<quint32> colorOf(const QVariant& value)
{
    if (myKind(value) != MyValueKind::Integer)
        return std::nullopt;
    // The cast keeps the low 32 bits, so a colour stored as a signed number works too: -16777216
    // becomes 0xFF000000.
    return static_cast<quint32>(value.toLongLong());
}

QString spacingText(const QVariant& value)
{
    // Numbers go through double, which drops a needless fraction: 12.0 is written as "12" and 1.5
    // as "1.5".
    if (myKind(value) == MyValueKind::Real || myKind(value) == MyValueKind::Integer)
        return QString::number(value.toDouble());
    return value.toString();
}

} // namespace

const QStringList& MyHtmlAttributeSetParser::nameKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const auto& n : kNameKeys)
            k.append(QString::fromLatin1(n.key));
        return k;
    }();
    return keys;
}

// Works on one character at a time and writes to a new string, so the ampersand of an inserted
// entity is not escaped again: a<b becomes a&lt;b.
QString MyHtmlAttributeSetParser::escapeAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Everything from an earlier call is cleared first, so one parser can serve many runs, but the
// results must be taken before the next call.
void MyHtmlAttributeSetParser::parse(const SimpleAttributeSet& set)
{
    startHtmlV.removeAllElements();
    endHtmlV.removeAllElements();
    startParagraphHtmlV.removeAllElements();
    endParagraphHtmlV.removeAllElements();
    startHtmlSB.clear();
    endHtmlSB.clear();
    startParagraphHtmlSB.clear();
    endParagraphHtmlSB.clear();

    QString family;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool superscript = false;
    bool hr = false;
    std::optional<quint32> foreground;
    std::optional<quint32> background;
    // Kept as variants because an invalid one means the attribute was absent, which differs from a
    // margin of 0: that is still written.
    QVariant alignment;
    QVariant spaceAbove;
    QVariant spaceBelow;
    QVariant leftIndent;
    QVariant rightIndent;
    bool paragraph = false;
    // One slot per entry of kNameKeys. Filling slots by position makes the anchor name independent
    // of the order in which the set is walked.
    QVariant nameValues[std::size(kNameKeys)];

    const auto& index = nameKeyIndex();
    for (const auto& [key, value] : set) {
        if (key == QLatin1String("name")) {
            continue;
        } else if (key == StyleConstants::Family) {
            family = value.toString();
        } else if (key == StyleConstants::Size) {
            size = value.toInt();
        } else if (key == StyleConstants::Bold) {
            bold = StyleConstants::isTrue(value);
        } else if (key == StyleConstants::Italic) {
            italic = StyleConstants::isTrue(value);
        } else if (key == StyleConstants::Underline) {
            underline = StyleConstants::isTrue(value);
        } else if (key == StyleConstants::Superscript) {
            superscript = StyleConstants::isTrue(value);
        } else if (key == StyleConstants::Foreground) {
            foreground = colorOf(value);
        } else if (key == StyleConstants::Background) {
            // A value that is not an integer gives no colour, the same as an absent attribute.
            background = colorOf(value);
        } else if (key == QLatin1String("LineSpacing") || key == QLatin1String("FirstLineIndent") ||
                   key == StyleConstants::Icon || key == QLatin1String("$ename") || key == QLatin1String("CR")) {
            // Known attributes with no HTML form here; naming them keeps them out of the debug
            // message below.
            continue;
        } else if (key == StyleConstants::Alignment) {
            alignment = value;
            paragraph = true;
        } else if (key == StyleConstants::SpaceAbove) {
            spaceAbove = value;
            paragraph = true;
        } else if (key == StyleConstants::SpaceBelow) {
            spaceBelow = value;
            paragraph = true;
        } else if (key == StyleConstants::LeftIndent) {
            leftIndent = value;
            paragraph = true;
        } else if (key == QLatin1String("RightIndent")) {
            rightIndent = value;
            paragraph = true;
        } else if (const auto it = index.constFind(key); it != index.cend()) {
            nameValues[*it] = value;
        } else if (key.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
            // For the tag-like keys, presence alone turns the style on: the value is not read, and
            // case is ignored.
            bold = true;
        } else if (key.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0) {
            italic = true;
        } else if (key.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0) {
            underline = true;
        } else if (key.compare(QLatin1String("sup"), Qt::CaseInsensitive) == 0) {
            superscript = true;
        } else if (key.compare(QLatin1String("hr"), Qt::CaseInsensitive) == 0) {
            hr = true;
        } else {
            qCDebug(lcHtmlWriter).noquote() << " attrName:" + key;
        }
    }

    // A value the default already supplies is reset to its "not set" state before any tag is
    // built. With a default size of 12, a run of size 12 ends with size 0 and writes no font size.
    if (defaultSet) {
        const auto defined = [&](const QString& k) { return defaultSet->isDefined(k); };
        if (foreground && defined(StyleConstants::Foreground)) {
            const auto d = colorOf(defaultSet->getAttribute(StyleConstants::Foreground));
            if (d && MyUtil::colorsEqual(*foreground, *d))
                foreground.reset();
        }
        if (background && defined(StyleConstants::Background)) {
            const auto d = colorOf(defaultSet->getAttribute(StyleConstants::Background));
            if (d && MyUtil::colorsEqual(*background, *d))
                background.reset();
        }
        if (!family.isEmpty() && defined(StyleConstants::Family)) {
            const QString d = defaultSet->getAttribute(StyleConstants::Family).toString();
            if (!d.isEmpty() && family.compare(d, Qt::CaseInsensitive) == 0)
                family.clear();
        }
        if (size > 0 && defined(StyleConstants::Size)) {
            const int d = defaultSet->getAttribute(StyleConstants::Size).toInt();
            if (d > 0 && d == size)
                size = 0;
        }
    }

    // Both lists grow together, so the entry at a given index of endHtmlV closes the one at that
    // index of startHtmlV.
    const auto add = [this](const QString& start, const QString& end) {
        startHtmlV.add(start);
        endHtmlV.add(end);
    };
    if (hr)
        add(QStringLiteral("<hr>"), QString(QLatin1String("")));

    if (withNames) {
        QString name;
        for (int i = 0; i < int(std::size(kNameKeys)); ++i) {
            const QVariant& value = nameValues[i];
            if (!value.isValid())
                continue;
            const MyValueKind kind = myKind(value);
            QString text;
            // A value of the wrong kind is skipped rather than converted: text under WORDID adds
            // nothing to the name.
            if (kNameKeys[i].type == NameType::Integer) {
                if (kind != MyValueKind::Integer)
                    continue;
                text = QString::number(value.toLongLong());
            } else {
                if (kind != MyValueKind::Text)
                    continue;
                text = value.toString();
            }
            if (!name.isEmpty())
                name += QLatin1Char(';');
            // Keys and values alternate, separated by semicolons, as in WORDID;7;WORDSTARTPOS;3.
            // Each value is escaped as a name part here, and the whole name is escaped again as an
            // attribute below.
            name += QLatin1String(kNameKeys[i].key) + QLatin1Char(';') + MyDocumentHref::escapeNamePart(text);
        }
        if (!name.isEmpty())
            add(QStringLiteral("<a name=\"") + escapeAttribute(name) + QStringLiteral("\">"), QStringLiteral("</a>"));
    }

    // The mask ignores the alpha byte, so 0xFF000000 counts as zero and no colour is written for
    // it.
    const bool writeColor = withColors && foreground && (*foreground & 0xFFFFFFu) != 0;
    const bool writeBackground = withColors && background && (*background & 0xFFFFFFu) != 0;
    if (!family.isEmpty() || size > 0 || writeColor || writeBackground) {
        QString font = QStringLiteral("<font ");
        if (!family.isEmpty())
            font += QStringLiteral(" face=\"") + escapeAttribute(family) + QLatin1Char('"');
        if (withFontSize && size > 0)
            font += QStringLiteral(" style=\"font-size: ") + QString::number(size) + QStringLiteral("pt\"");
        if (writeColor)
            font += QStringLiteral(" color=\"") + MyColor::getColorHexString(foreground) + QLatin1Char('"');
        if (writeBackground)
            font += QStringLiteral(" bgcolor=\"") + MyColor::getColorHexString(background) + QLatin1Char('"');
        font += QLatin1Char('>');
        add(font, QStringLiteral("</font>"));
    }
    // The background is written a second time as a style, on a span nested inside the font
    // element.
    if (writeBackground)
        add(QStringLiteral("<span  style=\"background-color: ") + MyColor::getColorHexString(background) +
                QStringLiteral("\">"),
            QStringLiteral("</span>"));
    if (superscript)
        add(QStringLiteral("<sup>"), QStringLiteral("</sup>"));
    if (bold)
        add(QStringLiteral("<b>"), QStringLiteral("</b>"));
    if (italic)
        add(QStringLiteral("<i>"), QStringLiteral("</i>"));
    if (underline)
        add(QStringLiteral("<u>"), QStringLiteral("</u>"));

    for (const QString& s : startHtmlV)
        startHtmlSB += s;
    // Closing tags are joined backwards to nest properly: bold and italic open as <b><i> and close
    // as </i></b>.
    for (int i = endHtmlV.size() - 1; i >= 0; --i)
        endHtmlSB += endHtmlV.elementAt(i);

    // Any alignment, spacing or indent attribute asks for a paragraph; without one, the paragraph
    // strings stay empty.
    if (paragraph) {
        QString tag = QStringLiteral("<p");
        // Other values, or an alignment that is not an integer, leave out the align attribute but
        // still open the paragraph.
        if (myKind(alignment) == MyValueKind::Integer) {
            switch (alignment.toInt()) {
            case 0:
                tag += QStringLiteral(" align=left");
                break;
            case 1:
                tag += QStringLiteral(" align=center");
                break;
            case 2:
                tag += QStringLiteral(" align=right");
                break;
            default:
                break;
            }
        }
        QStringList styles;
        if (spaceAbove.isValid())
            styles << QStringLiteral("margin-top: ") + spacingText(spaceAbove);
        if (spaceBelow.isValid())
            styles << QStringLiteral("margin-bottom: ") + spacingText(spaceBelow);
        if (leftIndent.isValid())
            styles << QStringLiteral("margin-left: ") + spacingText(leftIndent);
        if (rightIndent.isValid())
            styles << QStringLiteral("margin-right: ") + spacingText(rightIndent);
        // The parts share one attribute: a space above of 6 and a left indent of 12 give
        // "margin-top: 6; margin-left: 12".
        if (!styles.isEmpty())
            tag += QStringLiteral(" style=\"") + escapeAttribute(styles.join(QStringLiteral("; "))) + QLatin1Char('"');
        tag += QLatin1Char('>');
        startParagraphHtmlV.add(tag);
        endParagraphHtmlV.add(QStringLiteral("</p>"));
        startParagraphHtmlSB = tag;
        endParagraphHtmlSB = QStringLiteral("</p>");
    }
}
