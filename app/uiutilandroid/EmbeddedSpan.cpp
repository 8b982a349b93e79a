/*
 * Lets a control stand in styled text: a text view is written as one object replacement character,
 * and any other control leaves no trace, so text positions stay consistent between the plain text
 * and the document.
 */
#include "uiutilandroid/EmbeddedSpan.h"

#include "uiutilandroid/TextView.h"

#include <QTextCursor>

bool EmbeddedSpan::counts() const { return dynamic_cast<const TextView*>(element.get()) != nullptr; }

QString EmbeddedSpan::toPlainText() const
{
    return counts() ? QString(QChar::ObjectReplacementCharacter) : QString();
}

// The element sits at position 0, so its whole text is returned when the range covers that
// position: 0 to 1 does, 1 to 3 does not.
QString EmbeddedSpan::copyText(int from, int to) const
{
    const auto* text = dynamic_cast<const TextView*>(element.get());
    return text && from <= 0 && to > 0 ? text->getText().value_or(QString()) : QString();
}

void EmbeddedSpan::writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const
{
    if (counts())
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), inherited);
}
