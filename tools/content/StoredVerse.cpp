/*
 * Flattens a verse of words with styles, codes, Strong numbers and footnotes into the column texts
 * of one row. fromVerse() walks the words once and fills lists with one entry per word, which
 * joinEntries() turns into tab-separated text; styleTransition() supplies the tags between words.
 * Entries are found by position, so a word must add to these lists even when it has nothing to
 * store.
 */
#include "StoredVerse.h"

#include "BibleText.h"

#include <array>

namespace content {

namespace {

struct StyleTags {
    unsigned style;
    const char* open;
    const char* close;
};

// Outermost first: red letters and titles enclose the finer styles.
const std::array<StyleTags, 7> kStyleTags = {{
    {StyleRed, "<FR>", "<Fr>"},
    {StyleTitle, "<TS>", "<Ts>"},
    {StyleBold, "<FB>", "<Fb>"},
    {StyleItalic, "<FI>", "<Fi>"},
    {StyleUnderline, "<FU>", "<Fu>"},
    {StyleSuperscript, "<FS>", "<Fs>"},
    {StyleSubscript, "<FV>", "<Fv>"},
}};

QString escapeMarkup(const QString& text)
{
    QString out = text;
    // The ampersand goes first; done after "<", it would turn "&lt;" into "&amp;lt;".
    out.replace(u'&', QLatin1String("&amp;"));
    out.replace(u'<', QLatin1String("&lt;"));
    out.replace(u'>', QLatin1String("&gt;"));
    return out;
}

// Tabs separate entries and "|" separates codes; neither may appear inside one.
QString entryValue(const QStringList& parts, QChar separator)
{
    QString value = parts.join(separator);
    value.replace(u'\t', u' ');
    return value;
}

} // namespace

QString StoredVerse::joinEntries(const QStringList& entries)
{
    // Only the end is cut: "a", "", "b", "" gives "a", two tabs and "b", so "b" keeps its
    // position.
    qsizetype used = entries.size();
    while (used > 0 && entries[used - 1].isEmpty())
        --used;
    return entries.mid(0, used).join(u'\t');
}

QString StoredVerse::styleTransition(unsigned from, unsigned to)
{
    size_t common = 0;
    size_t fromCount = 0;
    size_t toCount = 0;
    std::array<size_t, kStyleTags.size()> fromList{};
    std::array<size_t, kStyleTags.size()> toList{};
    for (size_t i = 0; i < kStyleTags.size(); ++i) {
        if (from & kStyleTags[i].style)
            fromList[fromCount++] = i;
        if (to & kStyleTags[i].style)
            toList[toCount++] = i;
    }
    // The shared outer styles stay open; everything from the first difference inwards is closed
    // and opened anew. From bold and italic to italic alone nothing is shared, as bold is the
    // outer one, and the result is "<Fi><Fb><FI>".
    while (common < fromCount && common < toCount && fromList[common] == toList[common])
        ++common;
    QString tags;
    for (size_t i = fromCount; i > common; --i)
        tags += QLatin1String(kStyleTags[fromList[i - 1]].close);
    for (size_t i = common; i < toCount; ++i)
        tags += QLatin1String(kStyleTags[toList[i]].open);
    return tags;
}

QString StoredVerse::titleValue(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    // Blank lines were dropped before this count, so one line among blank ones is still a single
    // line and is not escaped.
    if (kept.size() == 1)
        return kept.first();
    for (QString& line : kept)
        line = escapeMarkup(line);
    return kept.join(QLatin1String("<br>"));
}

StoredVerse StoredVerse::fromVerse(const BibleVerse& verse, bool footnotesAtStart)
{
    StoredVerse stored;
    const QChar letter = verse.book < 40 ? u'H' : u'G';

    QStringList pieces;
    // `before` and `after` open with an entry for the verse start, so word k (from 1) is entry k;
    // `morphs` has no such entry, so there it is entry k - 1.
    QStringList before{entryValue(verse.startCodes, u'|')};
    QStringList after{QString()};
    QStringList morphs;
    QStringList footnoteCodes;
    QStringList footnoteTexts;
    bool hasMorph = false;
    bool hasFootnote = false;

    // Appends to both lists or to neither, which keeps them parallel. In book 1 "H7225" is stored
    // as "7225", while "G25" is left out.
    auto addStrong = [&](int wordNumber, const QString& strong) {
        if (strong.size() < 2 || strong[0] != letter || wordNumber > 255)
            return;
        stored.wordNumbers.append(wordNumber);
        stored.strongCodes.append(strong.mid(1));
    };
    for (const QString& strong : verse.unattachedStrongs)
        addStrong(0, strong);

    const auto addFootnotes = [&](const QList<int>& indexes) {
        QStringList codes;
        QStringList texts;
        for (int index : indexes) {
            // An index outside the verse's footnotes is skipped; the entry is still added, perhaps
            // empty, so later words keep their positions.
            if (index < 0 || index >= verse.footnotes.size())
                continue;
            codes.append(verse.footnotes[index].code);
            texts.append(verse.footnotes[index].text.toHtml());
        }
        hasFootnote = hasFootnote || !codes.isEmpty();
        footnoteCodes.append(entryValue(codes, u','));
        QString text = texts.join(QLatin1String("<br>"));
        text.replace(u'\t', QLatin1String("\\t"));
        footnoteTexts.append(text);
    };
    // With this extra entry, word k (from 0) has its notes at entry k + 1.
    if (footnotesAtStart)
        addFootnotes(verse.startFootnotes);

    unsigned styles = 0;
    for (qsizetype i = 0; i < verse.words.size(); ++i) {
        const BibleWord& word = verse.words[i];
        // The tags go in front of the word, after the joining blank: italic "the" before plain
        // "end" gives "<FI>the <Fi>end".
        pieces.append(styleTransition(styles, word.styles) + escapeMarkup(word.text));
        styles = word.styles;
        stored.words.append(word.text);
        before.append(entryValue(word.before, u'|'));
        after.append(entryValue(word.after, u'|'));
        morphs.append(entryValue(word.morphs, u'|'));
        hasMorph = hasMorph || !word.morphs.isEmpty();
        for (const QString& strong : word.strongs)
            addStrong(int(i) + 1, strong);
        addFootnotes(word.footnotes);
    }
    // Styles still open after the last word are closed here.
    stored.text = pieces.join(u' ') + styleTransition(styles, 0);
    stored.beforeWord = joinEntries(before);
    stored.afterWord = joinEntries(after);
    if (hasMorph)
        stored.morphCodes = joinEntries(morphs);
    if (hasFootnote) {
        stored.footnoteCodes = joinEntries(footnoteCodes);
        stored.footnoteTexts = joinEntries(footnoteTexts);
    }
    stored.bookTitle = titleValue(verse.bookTitles);
    stored.sectionTitle = titleValue(verse.sectionTitles);
    return stored;
}

} // namespace content
