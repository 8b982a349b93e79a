/*
 * Keeps rich text in a QTextDocument and translates between it and a list of operations, each an
 * inserted text with optional attributes. The constructor builds the document from such a list and
 * toDelta reads it back, with applyAttribute and attributesOf as the two directions for letter
 * formats. Edits and formats go through document cursors, and documentChanged hears of the
 * resulting changes. A counter marks the changes whose reports are held back there, and the last
 * seen revision separates edits from mere relayouts. Formats set at a bare caret wait in a pending
 * map until the selection moves.
 */
#include "bible/QuillController.h"

#include "prgutil/FontProperty.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The editor size of a run ("small", "large", "huge" or a number) kept
// beside the pixel size it is shown with.
constexpr int kQuillSizeProperty = QTextFormat::UserProperty + 17;

QString quillColorText(const QColor& colour)
{
    return MyColor::getColorHexString(quint32(colour.rgb()));
}

// A text that is no colour gives nothing, and applyAttribute then clears the property. The alpha
// bits are forced on, so 0x00ff0000 becomes the opaque 0xffff0000.
std::optional<QColor> quillColorOf(const QVariant& value)
{
    const std::optional<quint32> c = MyColor::getColor(value.toString());
    if (!c)
        return std::nullopt;
    return LegacyExtensions::toColorWithAlpha(*c | 0xff000000u);
}

// With a base size of 20, "small" gives 16 and both "large" and "huge" give 25. A number is taken
// as pixels, and a text that is neither a known name nor a positive number falls back to the base
// size.
int quillPixelSize(const QString& size)
{
    const int p = QuillController::baseFontSize();
    if (size == QLatin1String("small"))
        return qRound(p * 0.8);
    if (size == QLatin1String("large") || size == QLatin1String("huge"))
        return qRound(p * 1.25);
    bool ok = false;
    const double n = size.toDouble(&ok);
    return ok && n > 0 ? qRound(n) : p;
}

// Tells whether a value takes an attribute away: an invalid or null value, false, an empty text or
// a zero. The text "false" is not among them and counts as on.
bool quillIsOff(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::Bool)
        return !value.toBool();
    const QString text = value.toString();
    return text.isEmpty() || text == QLatin1String("0");
}

// Left alignment is the default and writes no attribute, so a plain line gives an empty map.
// Heading levels outside 1 to 4 are left out, matching the range quillApplyBlock accepts.
QVariantMap quillBlockAttributes(const QTextBlock& block)
{
    QVariantMap attributes;
    const QTextBlockFormat format = block.blockFormat();
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        attributes.insert(QStringLiteral("align"), QStringLiteral("center"));
    else if (align & Qt::AlignRight)
        attributes.insert(QStringLiteral("align"), QStringLiteral("right"));
    else if (align & Qt::AlignJustify)
        attributes.insert(QStringLiteral("align"), QStringLiteral("justify"));
    if (format.headingLevel() >= 1 && format.headingLevel() <= 4)
        attributes.insert(QStringLiteral("header"), format.headingLevel());
    return attributes;
}

// The line height and spacing of a line by its kind; a new line typed after
// it takes the same block format, so the look follows without restyling.
void quillApplyBlockLook(QTextBlockFormat& format, const QuillTextStyles& styles)
{
    // Only level 1 gets the heading look; levels 2 to 4 keep their level but are spaced like
    // paragraphs.
    const bool heading = format.headingLevel() == 1;
    const double height = heading ? styles.headingLineHeight : styles.paragraphLineHeight;
    // Proportional height is given in percent, so a factor of 1.5 is stored as 150.
    format.setLineHeight(qRound(height * 100), QTextBlockFormat::ProportionalHeight);
    format.setTopMargin(heading ? styles.headingSpaceAbove : 0);
    format.setBottomMargin(heading ? styles.headingSpaceBelow : 0);
}

// Sets only what the attributes name and keeps the rest of the block's format. The look comes last
// because it depends on the heading level set just before.
void quillApplyBlock(QTextCursor& cursor, const QVariantMap& attributes, const QuillTextStyles& styles)
{
    QTextBlockFormat format = cursor.blockFormat();
    const QString align = attributes.value(QStringLiteral("align")).toString();
    if (align == QLatin1String("center"))
        format.setAlignment(Qt::AlignHCenter);
    else if (align == QLatin1String("right"))
        format.setAlignment(Qt::AlignRight);
    else if (align == QLatin1String("justify"))
        format.setAlignment(Qt::AlignJustify);
    const int header = attributes.value(QStringLiteral("header")).toInt();
    if (header >= 1 && header <= 4)
        format.setHeadingLevel(header);
    quillApplyBlockLook(format, styles);
    cursor.setBlockFormat(format);
}

// Joins text to the last operation when the attributes are equal, so plain "abc" followed by a
// plain line feed becomes the one operation "abc\n". Without this, fragments that differ only in
// something the operations do not carry, such as the letter size of a heading, would come out as
// separate operations.
void quillAppend(QList<QuillController::Operation>& ops, const QString& text, const QVariantMap& attributes)
{
    if (text.isEmpty())
        return;
    if (!ops.isEmpty()) {
        QuillController::Operation& last = ops.last();
        if (last.value(QStringLiteral("attributes")).toMap() == attributes) {
            last.insert(QStringLiteral("insert"), last.value(QStringLiteral("insert")).toString() + text);
            return;
        }
    }
    QuillController::Operation op;
    if (!attributes.isEmpty())
        op.insert(QStringLiteral("attributes"), attributes);
    op.insert(QStringLiteral("insert"), text);
    ops.append(op);
}

} // namespace

// The signal is connected last, so that building and styling are not reported as edits. The undo
// stacks are cleared here as well because the insertions of build already count as undo steps, and
// setTextStyles then leaves the history alone.
QuillController::QuillController(const QList<Operation>& operations) : m_document(std::make_unique<QTextDocument>())
{
    QFont font = m_document->defaultFont();
    font.setPixelSize(baseFontSize());
    m_document->setDefaultFont(font);
    build(operations);
    setTextStyles(m_styles);
    m_document->clearUndoRedoStacks();
    m_revision = m_document->revision();
    connect(m_document.get(), &QTextDocument::contentsChange, this, &QuillController::documentChanged);
}

// Defined here, where QTextDocument is a complete type, as deleting it through the unique_ptr
// requires.
QuillController::~QuillController() noexcept = default;

int QuillController::baseFontSize() { return FontProperty::getFontSize(); }

void QuillController::build(const QList<Operation>& operations)
{
    // The total length is needed in advance to recognise the closing line feed, which may be
    // followed by operations with empty text.
    QString all;
    for (const Operation& op : operations)
        all += op.value(QStringLiteral("insert")).toString();
    QTextCursor cursor(m_document.get());
    int written = 0;
    for (const Operation& op : operations) {
        const QString text = op.value(QStringLiteral("insert")).toString();
        const QVariantMap attributes = op.value(QStringLiteral("attributes")).toMap();
        QTextCharFormat format;
        // Block attributes such as "align" pass through here too; applyAttribute does not know
        // them and leaves the format as it is.
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            applyAttribute(format, it.key(), it.value());
        qsizetype from = 0;
        // The limit includes the text's size, so a text ending in a line feed runs one more round
        // with an empty piece and leaves at the break.
        while (from <= text.size()) {
            const qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
            const QString piece = text.mid(from, feed < 0 ? -1 : feed - from);
            if (!piece.isEmpty())
                cursor.insertText(piece, format);
            written += int(piece.size());
            if (feed < 0)
                break;
            // The attributes of a line feed describe the line it ends, so they go to the current
            // block before the next one is opened. That next block starts with plain formats, so a
            // heading or alignment does not carry over. For "Title\nText\n" the count is 6 of 11
            // after the first line feed, which opens a block, and 11 of 11 after the second, which
            // does not.
            quillApplyBlock(cursor, attributes, m_styles);
            ++written;
            // The document's last line feed is the end of its last block.
            if (written < all.size())
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            from = feed + 1;
        }
    }
}

// Gives each line the look of its kind and fills in the letters of level 1 headings. The look is
// kept for blocks formatted later.
void QuillController::setTextStyles(const QuillTextStyles& styles)
{
    m_styles = styles;
    // Must be read before the restyling below, which itself adds to the undo history.
    const bool fresh = !m_document->isUndoAvailable() && !m_document->isRedoAvailable();
    ++m_internal;
    QTextCursor cursor(m_document.get());
    // One edit block makes the whole restyling a single undo step.
    cursor.beginEditBlock();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        quillApplyBlockLook(format, m_styles);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        if (format.headingLevel() != 1)
            continue;
        // Heading letters where the run sets no size or weight of its own; the
        // operations read neither, and text typed into the heading inherits them.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat letters = fragment.charFormat();
            if (!letters.hasProperty(QTextFormat::FontPixelSize))
                letters.setProperty(QTextFormat::FontPixelSize, m_styles.headingSize);
            if (!letters.hasProperty(QTextFormat::FontWeight))
                letters.setFontWeight(m_styles.headingWeight);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(letters);
        }
    }
    // Ending the outermost edit block is what sends contentsChange, so the counter may drop only
    // afterwards; otherwise documentChanged would pass the restyling on as an edit by the user.
    cursor.endEditBlock();
    --m_internal;
    // A look given before the first edit leaves nothing to undo.
    if (fresh)
        m_document->clearUndoRedoStacks();
}

void QuillController::applyBlockLook(QTextBlockFormat& format) const { quillApplyBlockLook(format, m_styles); }

// Writes the runs of each block and then a line feed with the block's own attributes, so a centred
// "Hi" gives "Hi" without attributes and "\n" with align set to center. The last block gets its
// line feed too, even if the operations given to the constructor had none at the end.
QList<QuillController::Operation> QuillController::toDelta() const
{
    QList<Operation> ops;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                quillAppend(ops, fragment.text(), attributesOf(fragment.charFormat()));
        }
        quillAppend(ops, QStringLiteral("\n"), quillBlockAttributes(block));
    }
    return ops;
}

QString QuillController::toPlainText() const { return m_document->toPlainText() + QLatin1Char('\n'); }

// The document counts the end of its last block as a character. Leaving it out makes this the last
// valid cursor position, 0 for an empty document, and one less than the size of toPlainText.
int QuillController::length() const { return m_document->characterCount() - 1; }

void QuillController::updateSelection(int base, int extent)
{
    const int n = length();
    base = qBound(0, base, n);
    extent = qBound(0, extent, n);
    // An unchanged selection returns before the pending formats are cleared, so setting the same
    // caret again does not lose a format chosen for the next letters.
    if (base == m_base && extent == m_extent)
        return;
    m_pending.clear();
    m_base = base;
    m_extent = extent;
    Q_EMIT selectionChanged(base, extent);
    Q_EMIT changed();
}

// The callback sees the range after clamping and can refuse the replacement by returning false, in
// which case neither the document nor the selection changes. Without a new base the selection is
// left alone, and a new extent given by itself has no effect.
void QuillController::replaceText(int index, int length, const QString& text, std::optional<int> newBase,
                                  std::optional<int> newExtent)
{
    const int n = this->length();
    index = qBound(0, index, n);
    length = qBound(0, length, n - index);
    if (onReplaceText && !onReplaceText(index, length, text))
        return;
    ++m_internal;
    QTextCursor cursor(m_document.get());
    cursor.setPosition(index);
    cursor.setPosition(index + length, QTextCursor::KeepAnchor);
    // The new text takes the format of the text it replaces (or that precedes it).
    QTextCursor probe(m_document.get());
    // A cursor reports the format of the character before it, so index + 1 reads the first
    // replaced character. The format is fetched before the insertion removes that character.
    probe.setPosition(length > 0 ? index + 1 : index);
    cursor.insertText(text, probe.charFormat());
    --m_internal;
    if (newBase)
        updateSelection(*newBase, newExtent.value_or(*newBase));
    Q_EMIT changed();
}

void QuillController::pasteText(const QString& text)
{
    // Each line end one character, as the document holds it: the caret then lands after the text.
    QString lines = text;
    // The pair must go first: if the single "\r" were replaced before it, "a\r\nb" would end up
    // with two line breaks and four characters instead of three.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar end : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        lines.replace(end, QLatin1Char('\n'));
    if (lines.isEmpty())
        return;
    const int start = selectionStart();
    // One undo step of its own, as a paste is everywhere: a bare insertion
    // would merge with the letters typed just before it.
    QTextCursor block(m_document.get());
    block.beginEditBlock();
    replaceText(start, selectionEnd() - start, lines, start + int(lines.size()));
    block.endEditBlock();
}

// Does not raise the internal counter, so documentChanged reports the deletion to the callback
// after it has happened, and the callback cannot refuse it. Both ends are clamped: index 8 with
// length 5 in a text of ten characters deletes 8 to 10.
void QuillController::deleteText(int index, int length)
{
    QTextCursor cursor(m_document.get());
    cursor.setPosition(qBound(0, index, this->length()));
    cursor.setPosition(qBound(0, index + length, this->length()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Changes one attribute in a format and leaves the others. Taking one off clears its property
// instead of storing an off value, and an unknown name does nothing.
void QuillController::applyAttribute(QTextCharFormat& format, const QString& attribute, const QVariant& value)
{
    const bool off = quillIsOff(value);
    if (attribute == QLatin1String("bold")) {
        if (off)
            format.clearProperty(QTextFormat::FontWeight);
        else
            format.setFontWeight(QFont::Bold);
    } else if (attribute == QLatin1String("italic")) {
        if (off)
            format.clearProperty(QTextFormat::FontItalic);
        else
            format.setFontItalic(true);
    } else if (attribute == QLatin1String("underline")) {
        // setFontUnderline stores its state as the underline style, so that is the property to
        // clear.
        if (off)
            format.clearProperty(QTextFormat::TextUnderlineStyle);
        else
            format.setFontUnderline(true);
    } else if (attribute == QLatin1String("strike")) {
        if (off)
            format.clearProperty(QTextFormat::FontStrikeOut);
        else
            format.setFontStrikeOut(true);
    } else if (attribute == QLatin1String("color") || attribute == QLatin1String("background")) {
        const int property =
            attribute == QLatin1String("color") ? QTextFormat::ForegroundBrush : QTextFormat::BackgroundBrush;
        // An unreadable colour is treated like a removed one.
        const std::optional<QColor> colour = off ? std::nullopt : quillColorOf(value);
        if (colour)
            format.setProperty(property, QBrush(*colour));
        else
            format.clearProperty(property);
    } else if (attribute == QLatin1String("size")) {
        if (off) {
            format.clearProperty(kQuillSizeProperty);
            format.clearProperty(QTextFormat::FontPixelSize);
        } else {
            const QString size = value.toString();
            // The text is kept beside the pixels because pixels cannot be turned back: "large" and
            // "huge" show at the same size. attributesOf reads only this property, so the size
            // given to heading letters never appears as a size attribute.
            format.setProperty(kQuillSizeProperty, size);
            format.setProperty(QTextFormat::FontPixelSize, quillPixelSize(size));
        }
    } else if (attribute == QLatin1String("script")) {
        // Any value other than "super" or "sub", null included, returns the run to the normal
        // line. The font family is set and cleared together with the position, as it belongs to
        // the script look.
        const QString script = value.toString();
        const bool super = script == QLatin1String("super");
        if (super || script == QLatin1String("sub")) {
            format.setVerticalAlignment(super ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
            format.setFontFamilies({QuillTextStyles().scriptFamily});
        } else {
            format.clearProperty(QTextFormat::TextVerticalAlignment);
            format.clearProperty(QTextFormat::FontFamilies);
        }
    }
}

// Reads back what applyAttribute can set. A property that is absent adds no entry, so unformatted
// text gives an empty map.
QVariantMap QuillController::attributesOf(const QTextCharFormat& format)
{
    QVariantMap attributes;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.insert(QStringLiteral("color"), quillColorText(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        attributes.insert(QStringLiteral("background"), quillColorText(format.background().color()));
    if (format.hasProperty(kQuillSizeProperty))
        attributes.insert(QStringLiteral("size"), format.property(kQuillSizeProperty).toString());
    // Weights below bold are not written, so a lighter heading weight does not turn into a bold
    // attribute.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::Bold)
        attributes.insert(QStringLiteral("bold"), true);
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic())
        attributes.insert(QStringLiteral("italic"), true);
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) && format.fontUnderline())
        attributes.insert(QStringLiteral("underline"), true);
    if (format.hasProperty(QTextFormat::FontStrikeOut) && format.fontStrikeOut())
        attributes.insert(QStringLiteral("strike"), true);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        attributes.insert(QStringLiteral("script"), QStringLiteral("super"));
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        attributes.insert(QStringLiteral("script"), QStringLiteral("sub"));
    return attributes;
}

// With an empty range the document stays untouched and the value is only remembered for the caret;
// a null value is remembered as switching the attribute off. Since the range is clamped first, an
// index at or past the end takes this path as well.
void QuillController::formatText(int index, int length, const QString& attribute, const QVariant& value)
{
    const int n = this->length();
    index = qBound(0, index, n);
    length = qBound(0, length, n - index);
    if (length == 0) {
        m_pending.insert(attribute, value);
        Q_EMIT pendingFormat(attribute, value);
        Q_EMIT changed();
        return;
    }
    // The runs of the range, collected first: changing one splits the fragments.
    struct Run {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Run> runs;
    const int end = index + length;
    for (QTextBlock block = m_document->findBlock(index); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is cut to the range, with the end exclusive. For "ab" in bold and "cd"
            // in plain, the range 1 to 3 gives the runs 1 to 2 in bold and 2 to 3 in plain.
            const int from = qMax(index, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append({from, to, fragment.charFormat()});
        }
    }
    ++m_internal;
    QTextCursor cursor(m_document.get());
    cursor.beginEditBlock();
    for (Run& run : runs) {
        // setCharFormat replaces the whole format, so each run gets its own earlier format with
        // the one attribute changed. One shared format would wipe out the differences between the
        // runs.
        applyAttribute(run.format, attribute, value);
        cursor.setPosition(run.from);
        cursor.setPosition(run.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    // The edit block has to end while the counter is still raised, because contentsChange is sent
    // at that point.
    cursor.endEditBlock();
    --m_internal;
    Q_EMIT changed();
}

void QuillController::formatSelection(const QString& attribute, const QVariant& value)
{
    formatText(selectionStart(), selectionEnd() - selectionStart(), attribute, value);
}

// The first selected character decides for the whole selection: if it is bold, bold is removed
// everywhere, otherwise it is set everywhere. At a caret the pending formats count, so toggling
// twice ends with the attribute off.
void QuillController::toggleSelectionFormat(const QString& attribute)
{
    const bool on = getSelectionStyle().value(attribute).toBool();
    formatSelection(attribute, on ? QVariant() : QVariant(true));
}

// Covers the letter attributes that applyAttribute knows; alignment and heading level stay. At a
// caret this leaves a pending null for each one, which hides the format of the surrounding text in
// getSelectionStyle.
void QuillController::clearSelectionFormat()
{
    for (const char* attribute : {"bold", "italic", "underline", "strike", "color", "background", "size", "script"})
        formatSelection(QString::fromLatin1(attribute), QVariant());
}

QVariantMap QuillController::getSelectionStyle() const
{
    QTextCursor cursor(m_document.get());
    // Asked while the document changes, before the selection follows: it may lie past the end.
    const int start = qMin(selectionStart(), length());
    // The cursor reports the character before it, so a selection is read one position after its
    // start, while a caret takes the format of the text it follows.
    cursor.setPosition(isCollapsed() ? start : qMin(start + 1, length()));
    QVariantMap style = attributesOf(cursor.charFormat());
    if (isCollapsed())
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            // A pending null hides the attribute of the neighbouring text; other pending values
            // override it.
            if (it.value().isNull())
                style.remove(it.key());
            else
                style.insert(it.key(), it.value());
        }
    return style;
}

QString QuillController::getPlainText(int index, int length) const
{
    QTextCursor cursor(m_document.get());
    cursor.setPosition(qBound(0, index, this->length()));
    cursor.setPosition(qBound(0, index + length, this->length()), QTextCursor::KeepAnchor);
    // selectedText separates blocks with U+2029, which becomes a line feed here so that positions
    // and characters match the rest of the class.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Undo and redo leave the internal counter alone, so documentChanged passes their changes to the
// callback and emits the change signal.
void QuillController::undo() { m_document->undo(); }

void QuillController::redo() { m_document->redo(); }

bool QuillController::hasUndo() const { return m_document->isUndoAvailable(); }

bool QuillController::hasRedo() const { return m_document->isRedoAvailable(); }

void QuillController::documentChanged(int position, int removed, int added)
{
    // A new font or a relayout marks the contents dirty without editing them:
    // only a change that made a new revision is one.
    const int revision = m_document->revision();
    if (revision == m_revision)
        return;
    // Recorded even for the controller's own changes; otherwise the next relayout would show a new
    // revision and be taken for an edit.
    m_revision = revision;
    // A counter and not a flag, so that an inner change that ends does not lift the mark of an
    // outer one. replaceText and formatText emit the change signal themselves once they are done.
    if (m_internal > 0)
        return;
    // A change the controller did not make itself (typing, undo): the
    // callback only hears of it, it cannot stop it any more.
    if (onReplaceText)
        onReplaceText(position, removed, getPlainText(position, added));
    Q_EMIT changed();
}
