/*
 * Derives the copied text from the plain text; an inverted range such as from 5 to 3 copies
 * nothing.
 */
#include "uiutilandroid/StyledSpan.h"

StyledSpan::~StyledSpan() noexcept = default;

QString StyledSpan::copyText(int from, int to) const
{
    QString out = toPlainText().mid(from, qMax(0, to - from));
    // Removed only after the cut, because from and to count each embedded object as one character.
    out.remove(QChar::ObjectReplacementCharacter);
    return out;
}
