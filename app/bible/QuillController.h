#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

/// The looks of the editor's lines: the line height and spacing of
/// paragraphs and of first-level headings, with the headings' letters.
struct QuillTextStyles {
    /// Paragraphs: line height as a factor of the font size, no spacing.
    double paragraphLineHeight = 1.3;
    int headingSize = 32;
    /// A light weight (300).
    int headingWeight = 300;
    double headingLineHeight = 1.15;
    int headingSpaceAbove = 16;
    int headingSpaceBelow = 0;
    /// The family of subscript and superscript runs.
    QString scriptFamily = QStringLiteral("SF-UI-Display");
};

/// The rich-text editor's controller: a document held in a QTextDocument
/// that is built from and read back as delta operations (maps of "insert"
/// and "attributes"), the selection, text replacement with a callback
/// asked first, format changes of a range and of the selection, undo and
/// redo. The editor widget and the toolbar work through it.
class QuillController : public QObject {
    Q_OBJECT
public:
    using Operation = QVariantMap;

    /// A document of the operations; an empty list gives one empty line.
    explicit QuillController(const QList<Operation>& operations);
    ~QuillController() noexcept override;

    /// Asked before every replacement of text, the user's typing included;
    /// false stops a replacement that the controller makes itself.
    std::function<bool(int index, int length, const QString& text)> onReplaceText;

    QTextDocument* document() const { return m_document.get(); }
    /// Gives every line the look of its kind. The looks are not part of the
    /// document's operations, change nothing the user could undo and are
    /// no edit.
    void setTextStyles(const QuillTextStyles& styles);
    const QuillTextStyles& textStyles() const { return m_styles; }
    /// Gives a line format the line height and spacing of its kind.
    void applyBlockLook(QTextBlockFormat& format) const;
    /// The document as operations; adjacent runs of equal attributes are one
    /// operation and the text ends with a line feed.
    QList<Operation> toDelta() const;
    /// The text without formatting; lines end with a line feed.
    QString toPlainText() const;
    int length() const;

    int selectionBase() const { return m_base; }
    int selectionExtent() const { return m_extent; }
    int selectionStart() const { return qMin(m_base, m_extent); }
    int selectionEnd() const { return qMax(m_base, m_extent); }
    bool isCollapsed() const { return m_base == m_extent; }
    /// Moves the selection (clamped to the text) and tells the editor.
    void updateSelection(int base, int extent);

    /// Replaces length characters at index with text, then selects
    /// [newBase, newExtent] when given. Nothing happens when the callback
    /// refuses.
    void replaceText(int index, int length, const QString& text, std::optional<int> newBase = std::nullopt,
                     std::optional<int> newExtent = std::nullopt);
    /// Replaces the selection with pasted plain text, its lines in the look of the line it lands
    /// in, and puts the caret after it. Nothing happens for an empty text.
    void pasteText(const QString& text);
    /// Sets (a value) or removes (a null value, false, or size "0") one
    /// inline attribute of a range: "bold", "italic", "underline",
    /// "strike", "color", "background", "size", "script". On an empty
    /// range it sets what the next typed text gets.
    virtual void formatText(int index, int length, const QString& attribute, const QVariant& value);
    void formatSelection(const QString& attribute, const QVariant& value);
    /// Turns an on/off attribute ("bold", "italic", ...) of the selection on, or off where the
    /// selection has it.
    void toggleSelectionFormat(const QString& attribute);
    /// Removes every inline attribute of the selection.
    void clearSelectionFormat();
    /// The inline attributes at the selection (of its first character, or
    /// of the text before a caret).
    QVariantMap getSelectionStyle() const;
    /// The plain text of a range.
    QString getPlainText(int index, int length) const;
    /// Deletes a range without asking the replace callback first (it is
    /// told of it as of every change).
    void deleteText(int index, int length);

    void undo();
    void redo();
    bool hasUndo() const;
    bool hasRedo() const;

    /// The program font size the sizes are made from.
    static int baseFontSize();
    /// The attributes of a character format.
    static QVariantMap attributesOf(const QTextCharFormat& format);
    /// Applies one attribute to a character format.
    static void applyAttribute(QTextCharFormat& format, const QString& attribute, const QVariant& value);

Q_SIGNALS:
    /// After every change of the text, its format or the selection.
    void changed();
    void selectionChanged(int base, int extent);
    /// A format asked for on a caret: the editor gives it to the next typed text.
    void pendingFormat(const QString& attribute, const QVariant& value);
    /// The editor on this document is to take the keyboard focus (after a toolbar button).
    void focusWanted();

private:
    void documentChanged(int position, int removed, int added);
    void build(const QList<Operation>& operations);

    std::unique_ptr<QTextDocument> m_document;
    QuillTextStyles m_styles;
    int m_base = 0;
    int m_extent = 0;
    int m_internal = 0;
    int m_revision = 0;
    /// Looks chosen with nothing selected, for the letters typed next (null: taken off); they
    /// last until the cursor moves.
    QVariantMap m_pending;
};
