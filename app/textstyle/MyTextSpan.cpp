#include "textstyle/MyTextSpan.h"

#include "textstyle/MyDocumentObjectHandler.h"

#include <QColor>
#include <QTextCursor>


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
    for (const auto& span : children)
        if (span)
            writeSpan(cursor, *span, own, span);
    cursor.endEditBlock();
}

void MyTextSpan::writeSpan(QTextCursor& cursor, const MyDocumentSpan& span, const QTextCharFormat& inherited,
                           const std::shared_ptr<const MyDocumentSpan>& keep)
{
    QTextCharFormat format = inherited;
    const QTextCharFormat own = span.charFormat();
    if (own.hasProperty(QTextFormat::FontPixelSize))
        format.clearProperty(QTextFormat::FontPointSize);
    format.merge(own);
    if (span.isEmbedded()) {
        MyDocumentObjectHandler::install(cursor.document());
        format.setObjectType(MyDocumentObjectHandler::ObjectType);
        format.setProperty(MyDocumentObjectHandler::SpanProperty, QVariant::fromValue(keep));
        if (span.kind == MyDocumentSpan::Kind::Subscript)
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        return;
    }
    const QString& text = span.text;
    // QTextCursor reads "\r\n" as one block separator; write the two apart so
    // that every character stays one position.
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
            cursor.insertText(text.mid(from, i + 1 - from), format);
            from = i + 1;
        }
    }
    if (from < text.size())
        cursor.insertText(from == 0 ? text : text.mid(from), format);
}
