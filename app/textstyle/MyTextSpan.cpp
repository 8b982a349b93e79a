/*
 * Gives the children of a span as plain text, as text for copying, or as formatted runs in a Qt
 * document. A replacement, when set, stands in for the children in all three. writeTo joins
 * neighbours of the same look and hands each run to writeSpan, which lays the span's own format
 * over the inherited one. An embedded child is a single object character in the document and in
 * the plain text, while a copy spells out its text.
 */
#include "textstyle/MyTextSpan.h"

#include "textstyle/MyDocument.h"
#include "textstyle/MyDocumentObjectHandler.h"

#include <QColor>
#include <QTextCursor>

#include <algorithm>


QString MyTextSpan::toPlainText() const
{
    if (replacement)
        return replacement->toPlainText();
    QString out;
    for (const auto& span : children) {
        if (!span)
            continue;
        if (span->isEmbedded())
            out += QChar::ObjectReplacementCharacter;
        else
            out += span->text;
    }
    return out;
}

// The range runs from from up to, but not including, to, counted in the lengths of the children.
// An embedded child is taken whole or not at all.
QString MyTextSpan::copyText(int from, int to) const
{
    if (replacement)
        return replacement->copyText(from, to);
    QString out;
    // Set after an embedded text, so that the next text gets a blank if neither side has one:
    // "God", an embedded "430" and "said" are copied as "God 430 said".
    bool apart = false;
    // An empty result counts as ending in a blank, so no copy starts with an added one.
    const auto endsBlank = [&out] { return out.isEmpty() || out.back().isSpace(); };
    int at = 0;
    for (const auto& span : children) {
        if (!span)
            continue;
        const int start = at;
        at += span->length();
        if (at <= from || start >= to)
            continue;
        if (span->isEmbedded()) {
            // A footnote's mark means nothing without the note: the copy leaves it out.
            const bool footnote = myDocument && std::any_of(myDocument->mySpanV.cbegin(), myDocument->mySpanV.cend(),
                                                            [start](const MySpanDocument& r) {
                                                                return r.start <= start && start < r.end &&
                                                                       r.key == QLatin1String("FOOTNOTE");
                                                            });
            const QString text =
                span->kind == MyDocumentSpan::Kind::Picture || footnote ? QString() : span->text.trimmed();
            if (text.isEmpty())
                continue;
            if (!endsBlank())
                out += QLatin1Char(' ');
            out += text;
            apart = true;
            continue;
        }
        // Cuts the child to the range. For "abc" and "def" with a range of 2 to 5, the first gives
        // one character from 2, "c", and the second two from 0, "de".
        const QString part = span->text.mid(qMax(0, from - start), qMin(at, to) - qMax(start, from));
        if (apart && !part.isEmpty() && !part.front().isSpace() && !endsBlank())
            out += QLatin1Char(' ');
        // An empty part leaves the pending blank to the next child.
        apart = part.isEmpty() && apart;
        out += part;
    }
    return out;
}

void MyTextSpan::writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const
{
    QTextCharFormat own = inherited;
    if (color)
        own.setForeground(QColor::fromRgba(*color));
    if (replacement) {
        replacement->writeTo(cursor, own);
        return;
    }
    // One edit block: otherwise every run inserted lays the block out again.
    cursor.beginEditBlock();
    // Neighbouring runs of one look (the words of a verse) go in as one
    // insertion: every insertion costs the document a fragment and a format lookup.
    const qsizetype count = children.size();
    QString joined;
    for (qsizetype i = 0; i < count;) {
        const auto& span = children.at(i);
        qsizetype next = i + 1;
        if (!span) {
            i = next;
            continue;
        }
        // Embedded children are never joined, since each needs its own object character and its
        // own span.
        if (!span->isEmbedded()) {
            while (next < count && children.at(next) && sameLook(*span, *children.at(next)))
                ++next;
        }
        if (next == i + 1) {
            writeSpan(cursor, *span, own, span);
        } else {
            joined.clear();
            for (qsizetype k = i; k < next; ++k)
                joined += children.at(k)->text;
            // The copy takes its look from the first child, which sameLook found equal to the
            // others.
            MyDocumentSpan run = *span;
            run.text = joined;
            writeSpan(cursor, run, own, span);
        }
        i = next;
    }
    cursor.endEditBlock();
}

// Checks only b for being embedded; the caller has already done so for a.
bool MyTextSpan::sameLook(const MyDocumentSpan& a, const MyDocumentSpan& b)
{
    // Null and empty addresses are told apart explicitly, because == on strings holds them equal.
    return !b.isEmbedded() && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strikeThrough == b.strikeThrough && a.size == b.size && a.color == b.color &&
           a.background == b.background && a.family == b.family && a.linkAddress.isNull() == b.linkAddress.isNull() &&
           a.linkAddress == b.linkAddress;
}

void MyTextSpan::writeSpan(QTextCursor& cursor, const MyDocumentSpan& span, const QTextCharFormat& inherited,
                           const std::shared_ptr<const MyDocumentSpan>& keep)
{
    QTextCharFormat format = inherited;
    const QTextCharFormat own = span.charFormat();
    // An inherited point size would survive the merge and stand beside the pixel size, so it is
    // removed first.
    if (own.hasProperty(QTextFormat::FontPixelSize))
        format.clearProperty(QTextFormat::FontPointSize);
    format.merge(own);
    if (span.isEmbedded()) {
        MyDocumentObjectHandler::install(cursor.document());
        format.setObjectType(MyDocumentObjectHandler::ObjectType);
        // The format holds a share of the span, which keeps it alive for the object handler as
        // long as the document uses this format.
        format.setProperty(MyDocumentObjectHandler::SpanProperty, QVariant::fromValue(keep));
        if (span.kind == MyDocumentSpan::Kind::Subscript)
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        return;
    }
    const QString text = StyledSpan::wrappable(span.text);
    // QTextCursor reads "\r\n" as one block separator; write the two apart so
    // that every character stays one position.
    qsizetype from = 0;
    // "a\r\nb" goes in as "a\r" and then "\nb".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
            cursor.insertText(text.mid(from, i + 1 - from), format);
            from = i + 1;
        }
    }
    if (from < text.size())
        cursor.insertText(from == 0 ? text : text.mid(from), format);
}
