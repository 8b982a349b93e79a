#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextCursor;

/// A piece of styled text that a text view, button or selectable text can
/// show: the text model's spans implement it.
class StyledSpan {
public:
    virtual ~StyledSpan() noexcept;
    /// The text without styles; an embedded object counts as U+FFFC.
    virtual QString toPlainText() const = 0;
    /// Writes the span at the cursor. `inherited` is the surrounding style;
    /// what the span leaves unset is taken from it.
    virtual void writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const = 0;
};
