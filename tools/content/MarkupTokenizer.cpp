/*
 * Splits markup into a flat list of start, end, empty and text tokens, without checking that tags
 * nest or match. tokenize() walks the string, drops comments and declarations, offers other "<"
 * positions to parseTag(), and flushes the text gathered so far once markup is recognised.
 * Entities are decoded only after this split, so "&lt;b&gt;" becomes the text "<b>" and not a tag.
 * A malformed tag or unknown entity raises no error and stays in the text.
 */
#include "MarkupTokenizer.h"

namespace content {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u':' || c == u'_' || c == u'-' || c == u'.';
}

// Parses "<name attr="v" ...>" at text[pos] (pos at "<"); returns the index after
// ">" or -1 when no well-formed tag starts there.
qsizetype parseTag(const QString& text, qsizetype pos, MarkupToken& token)
{
    const qsizetype n = text.size();
    qsizetype i = pos + 1;
    bool end = false;
    if (i < n && text[i] == u'/') {
        end = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isNameChar(text[i]))
        ++i;
    // A name must start with a letter, so "a <3" and "a < b" keep their "<" as text.
    if (i == nameStart || !text[nameStart].isLetter())
        return -1;
    token.name = text.mid(nameStart, i - nameStart);
    token.kind = end ? MarkupToken::Kind::End : MarkupToken::Kind::Start;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            return -1;
        if (text[i] == u'>')
            return i + 1;
        // An end tag cannot close itself: "</b/>" is rejected.
        if (text[i] == u'/' && i + 1 < n && text[i + 1] == u'>') {
            if (end)
                return -1;
            token.kind = MarkupToken::Kind::Empty;
            return i + 2;
        }
        const qsizetype keyStart = i;
        while (i < n && isNameChar(text[i]))
            ++i;
        if (i == keyStart)
            return -1;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text[i].isSpace())
            ++i;
        // Stays empty for an attribute without "=", as in "<option selected>".
        QString value;
        if (i < n && text[i] == u'=') {
            ++i;
            while (i < n && text[i].isSpace())
                ++i;
            if (i >= n)
                return -1;
            if (text[i] == u'"' || text[i] == u'\'') {
                const QChar quote = text[i];
                // Only the same quote ends the value, so a ">" or the other quote inside it does
                // not end the tag.
                const qsizetype close = text.indexOf(quote, i + 1);
                if (close < 0)
                    return -1;
                value = MarkupTokenizer::decodeEntities(QStringView(text).mid(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                // Stopping at "/" lets "<br clear=all/>" give the value "all" and still be an
                // Empty token.
                while (i < n && !text[i].isSpace() && text[i] != u'>' && text[i] != u'/')
                    ++i;
                value = MarkupTokenizer::decodeEntities(QStringView(text).mid(valueStart, i - valueStart));
            }
        }
        // Attributes of an end tag are parsed only to reach its ">".
        if (!end)
            token.attributes.append({key, value});
    }
    return -1;
}

void appendText(QList<MarkupToken>& tokens, const QString& text)
{
    if (text.isEmpty())
        return;
    // Joins text on both sides of a dropped comment: "a<!-- x -->b" gives one token "ab".
    if (!tokens.isEmpty() && tokens.last().isText()) {
        tokens.last().text += text;
        return;
    }
    MarkupToken token;
    token.text = text;
    tokens.append(token);
}

} // namespace

QString MarkupToken::attribute(QStringView key) const
{
    // The first of duplicate keys wins. A missing key and one without a value both give an empty
    // string; hasAttribute() tells them apart.
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == key)
            return value;
    }
    return {};
}

bool MarkupToken::hasAttribute(QStringView key) const
{
    for (const auto& attribute : attributes) {
        if (attribute.first == key)
            return true;
    }
    return false;
}

QList<MarkupToken> MarkupTokenizer::tokenize(const QString& markup)
{
    QList<MarkupToken> tokens;
    // Upper bound: each "<" adds at most one tag and the text before it, plus the text after the
    // last.
    tokens.reserve(2 * markup.count(u'<') + 1);
    const qsizetype n = markup.size();
    qsizetype textStart = 0;
    qsizetype i = 0;
    auto flushText = [&](qsizetype upTo) {
        appendText(tokens, decodeEntities(QStringView(markup).mid(textStart, upTo - textStart)));
    };
    while (i < n) {
        if (markup[i] != u'<') {
            ++i;
            continue;
        }
        // Must be tested before the "<!" case below, which would end a comment at the first ">"
        // inside it.
        if (QStringView(markup).mid(i, 4) == QLatin1String("<!--")) {
            flushText(i);
            const qsizetype close = markup.indexOf(QLatin1String("-->"), i + 4);
            // An unclosed comment swallows the rest of the input.
            i = close < 0 ? n : close + 3;
            textStart = i;
            continue;
        }
        if (i + 1 < n && (markup[i + 1] == u'?' || markup[i + 1] == u'!')) {
            flushText(i);
            const qsizetype close = markup.indexOf(u'>', i + 2);
            i = close < 0 ? n : close + 1;
            textStart = i;
            continue;
        }
        // A fresh token for each try, since parseTag() may fill in a name and attributes before it
        // fails.
        MarkupToken tag;
        const qsizetype after = parseTag(markup, i, tag);
        if (after < 0) {
            ++i;  // a stray "<" stays text
            continue;
        }
        flushText(i);
        tokens.append(tag);
        i = after;
        textStart = i;
    }
    flushText(n);
    return tokens;
}

QString MarkupTokenizer::decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // The longest numeric form without padding, "&#x10FFFF;", has its semicolon 9 places after
        // the "&". The limit keeps a lone "&" from pairing with a distant semicolon.
        if (semi < 0 || semi - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = text.mid(i + 1, semi - i - 1);
        QString decoded;
        if (name == u"amp")
            decoded = QStringLiteral("&");
        else if (name == u"lt")
            decoded = QStringLiteral("<");
        else if (name == u"gt")
            decoded = QStringLiteral(">");
        else if (name == u"quot")
            decoded = QStringLiteral("\"");
        else if (name == u"apos")
            decoded = QStringLiteral("'");
        else if (name == u"nbsp")
            decoded = QString(QChar(0x00A0));
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X'))
                ? name.mid(2).toUInt(&ok, 16)
                : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and values beyond Unicode's range are refused, so "&#0;" stays as
            // written.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t ucs = char32_t(code);
                decoded = QString::fromUcs4(&ucs, 1);
            }
        }
        // Null means nothing was recognised: only the "&" is copied, and the scan resumes right
        // after it.
        if (decoded.isNull()) {
            out += c;
            ++i;
            continue;
        }
        out += decoded;
        // Decoded output is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = semi + 1;
    }
    return out;
}

} // namespace content
