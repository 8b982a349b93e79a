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
    /// The text of the positions [from, to) as a reader copies it: an embedded
    /// text (a verse number, a raised mark) gives its own characters, never U+FFFC.
    virtual QString copyText(int from, int to) const;

    /// The text as it goes into a layout. Texts escaped for HTML carry every
    /// blank as a no-break space, and a verse laid out as one long word wraps
    /// inside its words. Same length, so positions stay.
    static QString wrappable(const QString& text)
    {
        if (!text.contains(QChar::Nbsp))
            return text;
        QString out = text;
        out.replace(QChar::Nbsp, QLatin1Char(' '));
        return out;
    }
};
