#pragma once

#include <QList>
#include <QString>

namespace content {

/// One piece of a structured entry text (dictionary entry, commentary entry, footnote).
struct RichSegment {
    enum class Kind {
        Text,       ///< running text in `text`, with the style flags
        LineBreak,  ///< a line break
        Title,      ///< a heading line; `text` is its plain text
        BibleRef,   ///< a link to a passage: `text` as shown, `target` the internal verse form ("62.5.20")
        StrongRef,  ///< a link to a Strong entry: `text` as shown, `target` the number ("H175", "G427")
    };

    Kind kind = Kind::Text;
    QString text;
    QString target;
    bool bold = false;
    bool italic = false;
    bool superscript = false;

    bool operator==(const RichSegment&) const = default;
};

/// A text made of runs, line breaks, titles and links, built from a source's
/// markup: blanks are collapsed as in XML, a run never starts or ends a line
/// with a blank, at most two line breaks follow each other, and a title needs no
/// break around it.
class RichText {
public:
    void addText(const QString& text, bool bold = false, bool italic = false, bool superscript = false);
    void addLineBreak();
    void addTitle(const QString& text);
    void addBibleRef(const QString& text, const QString& internalRef);
    void addStrongRef(const QString& text, const QString& strongNumber);
    /// Drops trailing blanks and line breaks; call once the source is read.
    void finish();

    const QList<RichSegment>& segments() const { return m_segments; }
    bool isEmpty() const;

    /// The text in the program's HTML dialect: "<br>" breaks, "<title>" headings,
    /// "#b" links for passages, "#s" links for Strong numbers, b/i/sup for styles.
    QString toHtml() const;
    /// Plain text with "&&" for each line break and a title on a line of its own.
    QString toPlainText() const;

private:
    bool endsWithBlankOrBreak() const;
    void trimTrailingBlank();

    QList<RichSegment> m_segments;
};

} // namespace content
