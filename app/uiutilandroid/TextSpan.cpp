#include "uiutilandroid/TextSpan.h"

#include <QTextCursor>

QString TextSpan::toPlainText() const
{
    QString out = text;
    for (const auto& c : children)
        if (c)
            out += c->toPlainText();
    return out;
}

void TextSpan::writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const
{
    QTextCharFormat own = inherited;
    own.merge(format);
    if (!text.isEmpty())
        cursor.insertText(wrappable(text), own);
    for (const auto& c : children)
        if (c)
            c->writeTo(cursor, own);
}
