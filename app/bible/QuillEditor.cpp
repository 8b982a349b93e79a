#include "bible/QuillEditor.h"

#include "bible/QuillController.h"

#include <QTextCursor>

QuillEditor::QuillEditor(QuillController* controller, QWidget* parent) : QTextEdit(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("quillEditor"));
    setDocument(controller->document());
    setAcceptRichText(false);
    setReadOnly(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextEdit::cursorPositionChanged, this, &QuillEditor::takeSelection);
    connect(this, &QTextEdit::selectionChanged, this, &QuillEditor::takeSelection);
    connect(controller, &QuillController::selectionChanged, this, &QuillEditor::giveSelection);
    connect(controller, &QuillController::pendingFormat, this, [this](const QString& attribute, const QVariant& value) {
        QTextCharFormat format = currentCharFormat();
        QuillController::applyAttribute(format, attribute, value);
        setCurrentCharFormat(format);
    });
    giveSelection(controller->selectionBase(), controller->selectionExtent());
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
