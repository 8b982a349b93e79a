#include "uiutilandroid/EmbeddedSpan.h"

#include "uiutilandroid/TextView.h"

#include <QTextCursor>

bool EmbeddedSpan::counts() const { return dynamic_cast<const TextView*>(element.get()) != nullptr; }

QString EmbeddedSpan::toPlainText() const
{
    return counts() ? QString(QChar::ObjectReplacementCharacter) : QString();
}

void EmbeddedSpan::writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const
{
    if (counts())
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), inherited);
}
