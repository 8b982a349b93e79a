#include "bible/QuillEditor.h"

#include "bible/QuillController.h"

#include "uiutil/MyModalRoute.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFontMetrics>
#include <QHash>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Looks that only the drawing takes, never the note.
//
// An italic face often lacks scripts its upright face has (DejaVu Sans Oblique
// has no Arabic, DejaVu Sans has), and the font fallback stays within italic
// faces: such letters are drawn upright instead of as empty boxes; the text
// keeps its italic.
//
// A word with a fill colour of its own but no text colour is drawn in the
// paragraph colour, which at night is nearly white: on a pale fill it is
// drawn dark instead, and the note keeps no text colour.
class DisplayLook : public QSyntaxHighlighter {
public:
    explicit DisplayLook(QTextEdit* editor) : QSyntaxHighlighter(editor), m_editor(editor) { }

protected:
    void highlightBlock(const QString&) override
    {
        const QTextBlock block = currentBlock();
        const QColor paragraph = m_editor ? m_editor->palette().color(QPalette::Text) : QColor();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat look = fragment.charFormat();
            if (look.hasProperty(QTextFormat::BackgroundBrush) && !look.hasProperty(QTextFormat::ForegroundBrush) &&
                paragraph.isValid()) {
                const QColor readable = QuillEditor::readableTextOn(look.background().color(), paragraph);
                if (readable != paragraph) {
                    QTextCharFormat drawn;
                    drawn.setForeground(readable);
                    setFormat(fragment.position() - block.position(), fragment.length(), drawn);
                }
            }
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().fontItalic())
                continue;
            const QFont italic = fragment.charFormat().font().resolve(document()->defaultFont());
            const QString text = fragment.text();
            const int base = fragment.position() - block.position();
            for (int i = 0; i < text.size();) {
                const bool pair =
                    text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
                const int width = pair ? 2 : 1;
                const char32_t ucs4 = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
                if (lacks(italic, ucs4)) {
                    QTextCharFormat upright = format(base + i);
                    upright.setFontItalic(false);
                    setFormat(base + i, width, upright);
                }
                i += width;
            }
        }
    }

private:
    bool lacks(const QFont& italic, char32_t ucs4)
    {
        if (ucs4 < 0x250 || QChar::isSpace(ucs4))
            return false;
        const QString key = italic.key() + QLatin1Char('/') + QString::number(ucs4);
        const auto found = m_lacks.constFind(key);
        if (found != m_lacks.cend())
            return *found;
        QFont plain = italic;
        plain.setItalic(false);
        const bool lacking = !QFontMetrics(italic).inFontUcs4(ucs4) && QFontMetrics(plain).inFontUcs4(ucs4);
        m_lacks.insert(key, lacking);
        return lacking;
    }

    QPointer<QTextEdit> m_editor;
    QHash<QString, bool> m_lacks;
};

} // namespace

QuillEditor::QuillEditor(QuillController* controller, QWidget* parent) : QTextEdit(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("quillEditor"));
    setDocument(controller->document());
    setAcceptRichText(false);
    setReadOnly(false);
    setFrameShape(QFrame::NoFrame);
    m_look = new DisplayLook(this);
    connect(this, &QTextEdit::cursorPositionChanged, this, &QuillEditor::takeSelection);
    connect(this, &QTextEdit::selectionChanged, this, &QuillEditor::takeSelection);
    connect(controller, &QuillController::selectionChanged, this, &QuillEditor::giveSelection);
    connect(controller, &QuillController::pendingFormat, this, [this](const QString& attribute, const QVariant& value) {
        QTextCharFormat format = currentCharFormat();
        QuillController::applyAttribute(format, attribute, value);
        setCurrentCharFormat(format);
    });
    connect(controller, &QuillController::focusWanted, this, [this] { setFocus(Qt::OtherFocusReason); });
    giveSelection(controller->selectionBase(), controller->selectionExtent());
    connect(qApp, &QApplication::focusChanged, this, &QuillEditor::followFocus);
}

void QuillEditor::followFocus(QWidget* old, QWidget* now)
{
    if (now == this) {
        m_leftTo = nullptr;
        return;
    }
    const bool typing = qobject_cast<QLineEdit*>(now) || qobject_cast<QTextEdit*>(now) ||
                        qobject_cast<QAbstractSpinBox*>(now) || qobject_cast<QComboBox*>(now);
    if (old == this) {
        // A button of the page that opens a menu or a question takes the keys from the text for a moment.
        m_leftTo = now && !typing && now->window() == window() ? now : nullptr;
        return;
    }
    if (!now || now != m_leftTo)
        return;
    // Back on that button once its menu or question closed: the text takes the keys again.
    MyUtil::postAfterEvent(this, [self = QPointer<QuillEditor>(this)] {
        if (!self || !self->isVisible() || self->isReadOnly() || !self->m_leftTo ||
            QApplication::focusWidget() != self->m_leftTo || QApplication::activePopupWidget() ||
            MyModalRoute::topRoute(self->window()))
            return;
        self->setFocus(Qt::OtherFocusReason);
    });
}

QuillEditor::~QuillEditor() noexcept = default;

void QuillEditor::setParagraphStyle(const QColor& colour, int pixelSize)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    if (m_look)
        m_look->rehighlight();
}

QColor QuillEditor::readableTextOn(const QColor& background, const QColor& text)
{
    // Body text needs about 4.5:1; below that the darker or lighter of two plain colours reads better.
    if (MyColor::contrastRatio(text, background) >= 4.5)
        return text;
    const QColor dark(0x20, 0x20, 0x20);
    const QColor light(0xf0, 0xf0, 0xf0);
    return MyColor::contrastRatio(dark, background) >= MyColor::contrastRatio(light, background) ? dark : light;
}

void QuillEditor::takeFocusWhenShown()
{
    m_focusOnShow = true;
    if (isVisible())
        showEvent(nullptr);
}

void QuillEditor::showEvent(QShowEvent* event)
{
    if (event)
        QTextEdit::showEvent(event);
    if (!m_focusOnShow)
        return;
    m_focusOnShow = false;
    // After the events of the same turn: a dialog that closes as the editor
    // shows hands the focus back to where it was.
    MyUtil::postAfterEvent(this, [this] {
        if (!isVisible())
            return;
        // Writing goes on at the end, below a new note's date.
        moveCursor(QTextCursor::End);
        setFocus(Qt::OtherFocusReason);
    });
}

void QuillEditor::takeSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QTextCursor cursor = textCursor();
    m_controller->updateSelection(cursor.anchor(), cursor.position());
    m_syncing = false;
}

void QuillEditor::giveSelection(int base, int extent)
{
    if (m_syncing)
        return;
    m_syncing = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(base);
    cursor.setPosition(extent, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_syncing = false;
}

void QuillEditor::keyPressEvent(QKeyEvent* event)
{
    // Both desktops' redo keys, whichever the platform's key table names.
    const QKeyCombination keys = event->keyCombination();
    if (!isReadOnly() && (keys == (Qt::CTRL | Qt::Key_Y) || keys == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z))) {
        redo();
        ensureCursorVisible();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The text edit's own Enter on an empty line resets the line's look instead
    // of starting a new line: the note would lose the empty line and the line
    // height of what follows until it is reopened.
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    if (format.headingLevel() > 0 && cursor.atBlockEnd())
        format.setHeadingLevel(0);
    m_controller->applyBlockLook(format);
    cursor.insertBlock(format, cursor.charFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
}

void QuillEditor::insertFromMimeData(const QMimeData* source)
{
    // The text edit's own paste brings its lines in without the note's line look
    // (the line height of a plain fragment) and past the controller. A clipboard
    // with no text (empty, or a picture) brings nothing: the text edit's own
    // handling would put a picture the note cannot keep, or fail on an empty one.
    if (!source || isReadOnly() || !source->hasText())
        return;
    m_controller->pasteText(source->text());
    ensureCursorVisible();
}
