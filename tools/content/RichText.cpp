/*
 * Builds a list of segments from source markup and writes it out as HTML or plain text. The adding
 * methods normalise blanks and breaks while they append, looking only at the end of the list, so
 * the pieces must come in reading order. finish() then strips what may dangle at the end, and the
 * two writers walk the list without changing it.
 */
#include "RichText.h"

namespace content {

namespace {

// Narrower than QChar::isSpace(): a no-break space is not a blank here, so addText() keeps it.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// A run of blanks becomes one space, also at either end: "\n a  b " gives " a b ". The outer
// blanks must stay, since they may separate this piece from its neighbours; the callers decide
// whether to drop them.
QString collapseBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (QChar c : text) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    if (blank)
        out += u' ';
    return out;
}

QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c == u'"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

} // namespace

// True where a leading blank would be superfluous: at the start, after a break or title, or after
// a run that already ends with one. A link's text is trimmed when added, so a blank after a link
// is kept.
bool RichText::endsWithBlankOrBreak() const
{
    if (m_segments.isEmpty())
        return true;
    const RichSegment& last = m_segments.last();
    if (last.kind == RichSegment::Kind::LineBreak || last.kind == RichSegment::Kind::Title)
        return true;
    return last.text.endsWith(u' ');
}

// Stops at the first segment that is not text, so a link or break shields what stands before it. A
// run left empty is removed, and then the one before it is checked too.
void RichText::trimTrailingBlank()
{
    while (!m_segments.isEmpty()) {
        RichSegment& last = m_segments.last();
        if (last.kind != RichSegment::Kind::Text)
            return;
        while (last.text.endsWith(u' '))
            last.text.chop(1);
        if (!last.text.isEmpty())
            return;
        m_segments.removeLast();
    }
}

void RichText::addText(const QString& text, bool bold, bool italic, bool superscript)
{
    QString collapsed = collapseBlanks(text);
    if (collapsed.startsWith(u' ') && endsWithBlankOrBreak())
        collapsed.remove(0, 1);
    if (collapsed.isEmpty())
        return;
    // Runs of equal style merge, so "a" and " b" become one segment "a b"; a link or a change of
    // style in between starts a new one.
    if (!m_segments.isEmpty()) {
        RichSegment& last = m_segments.last();
        if (last.kind == RichSegment::Kind::Text && last.bold == bold && last.italic == italic
            && last.superscript == superscript) {
            last.text += collapsed;
            return;
        }
    }
    RichSegment segment;
    segment.text = collapsed;
    segment.bold = bold;
    segment.italic = italic;
    segment.superscript = superscript;
    m_segments.append(segment);
}

void RichText::addLineBreak()
{
    // The line being ended loses its trailing blank here, since addText() could not know that a
    // break would follow.
    trimTrailingBlank();
    if (m_segments.isEmpty() || m_segments.last().kind == RichSegment::Kind::Title)
        return;
    // Two breaks make one empty line; a third is dropped.
    const qsizetype n = m_segments.size();
    if (n >= 2 && m_segments[n - 1].kind == RichSegment::Kind::LineBreak
        && m_segments[n - 2].kind == RichSegment::Kind::LineBreak)
        return;
    RichSegment segment;
    segment.kind = RichSegment::Kind::LineBreak;
    m_segments.append(segment);
}

void RichText::addTitle(const QString& text)
{
    const QString title = collapseBlanks(text).trimmed();
    if (title.isEmpty())
        return;
    trimTrailingBlank();
    // A title stands on a line of its own, so breaks before it would only add empty lines.
    while (!m_segments.isEmpty() && m_segments.last().kind == RichSegment::Kind::LineBreak)
        m_segments.removeLast();
    RichSegment segment;
    segment.kind = RichSegment::Kind::Title;
    segment.text = title;
    m_segments.append(segment);
}

void RichText::addBibleRef(const QString& text, const QString& internalRef)
{
    const QString shown = collapseBlanks(text).trimmed();
    if (shown.isEmpty())
        return;
    RichSegment segment;
    segment.kind = RichSegment::Kind::BibleRef;
    segment.text = shown;
    segment.target = internalRef;
    m_segments.append(segment);
}

void RichText::addStrongRef(const QString& text, const QString& strongNumber)
{
    const QString shown = collapseBlanks(text).trimmed();
    if (shown.isEmpty())
        return;
    RichSegment segment;
    segment.kind = RichSegment::Kind::StrongRef;
    segment.text = shown;
    segment.target = strongNumber;
    m_segments.append(segment);
}

void RichText::finish()
{
    // Each round takes off one break, so two at the end need two rounds.
    for (;;) {
        trimTrailingBlank();
        if (m_segments.isEmpty() || m_segments.last().kind != RichSegment::Kind::LineBreak)
            return;
        m_segments.removeLast();
    }
}

bool RichText::isEmpty() const
{
    return m_segments.isEmpty();
}

QString RichText::toHtml() const
{
    QString out;
    for (const RichSegment& segment : m_segments) {
        switch (segment.kind) {
        case RichSegment::Kind::Text: {
            // Escaping comes before the tags are put on, else the tags would be escaped too. Bold
            // ends up outermost, superscript innermost.
            QString run = escapeHtml(segment.text);
            if (segment.superscript)
                run = QLatin1String("<sup>") + run + QLatin1String("</sup>");
            if (segment.italic)
                run = QLatin1String("<i>") + run + QLatin1String("</i>");
            if (segment.bold)
                run = QLatin1String("<b>") + run + QLatin1String("</b>");
            out += run;
            break;
        }
        case RichSegment::Kind::LineBreak:
            out += QLatin1String("<br>");
            break;
        case RichSegment::Kind::Title:
            out += QLatin1String("<title>") + escapeHtml(segment.text) + QLatin1String("</title>");
            break;
        case RichSegment::Kind::BibleRef:
            out += QLatin1String("<a href=\"#b") + escapeHtml(segment.target) + QLatin1String("\">")
                + escapeHtml(segment.text) + QLatin1String("</a>");
            break;
        case RichSegment::Kind::StrongRef:
            out += QLatin1String("<a href=\"#s") + escapeHtml(segment.target) + QLatin1String("\">")
                + escapeHtml(segment.text) + QLatin1String("</a>");
            break;
        }
    }
    return out;
}

QString RichText::toPlainText() const
{
    QString out;
    for (const RichSegment& segment : m_segments) {
        switch (segment.kind) {
        case RichSegment::Kind::LineBreak:
            out += QLatin1String("&&");
            break;
        case RichSegment::Kind::Title:
            // Text "a", title "B" and text "c" give "a&&B&&c"; after a break or another title the
            // leading "&&" is already there.
            if (!out.isEmpty() && !out.endsWith(QLatin1String("&&")))
                out += QLatin1String("&&");
            out += segment.text + QLatin1String("&&");
            break;
        default:
            out += segment.text;
            break;
        }
    }
    return out;
}

} // namespace content
