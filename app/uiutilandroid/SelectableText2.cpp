/*
 * Shows read-only text from a QTextDocument and turns mouse, keyboard and menu input into
 * selections. Mouse events pass through m_press, which tells taps, drags and long presses apart;
 * the resulting positions all end in select(), which clamps them, informs the owner and repaints.
 * Two ranges are kept: the reported one feeds copying, the other feeds painting and may be
 * collapsed. Measuring, hit testing and painting share one document, so each sets the text width
 * it needs before reading the layout.
 */
#include "uiutilandroid/SelectableText2.h"
#include "uiutilandroid/StyledSpan.h"

#include "util/MyUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
} // namespace

SelectableText2::SelectableText2(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
    rebuildDocument();
}

SelectableText2::~SelectableText2() noexcept = default;

void SelectableText2::setSettings(Settings settings)
{
    // Spans compare by pointer, so a new span object with equal content still counts as new text
    // and drops the selection. Both comparisons have to run before the move below overwrites the
    // old settings.
    const bool newText = settings.span != m_settings.span || settings.text != m_settings.text;
    const bool newLook = settings.font != m_settings.font || settings.color != m_settings.color
        || settings.alignment != m_settings.alignment || settings.lineHeight != m_settings.lineHeight;
    m_settings = std::move(settings);
    if (newText) {
        m_base = m_extent = m_reportedBase = m_reportedExtent = -1;
        m_showHandles = false;
    }
    // Font, colour, alignment and line height are written into the document, so a change in them
    // needs a rebuild too, but it leaves the selection alone.
    if (newText || newLook) {
        rebuildDocument();
        updateGeometry();
    }
    update();
}

void SelectableText2::rebuildDocument()
{
    m_doc = std::make_unique<QTextDocument>();
    // Without a margin the text starts at the widget's origin, so mouse points go to the layout
    // without an offset.
    m_doc->setDocumentMargin(0);
    m_doc->setDefaultFont(m_settings.font);
    QTextOption opt = m_doc->defaultTextOption();
    opt.setAlignment(m_settings.alignment & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_doc->setDefaultTextOption(opt);
    QTextCharFormat base;
    base.setFont(m_settings.font);
    base.setForeground(m_settings.color);
    QTextCursor cursor(m_doc.get());
    if (m_settings.lineHeight) {
        QTextBlockFormat bf;
        bf.setLineHeight(*m_settings.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(bf);
    }
    if (m_settings.span)
        m_settings.span->writeTo(cursor, base);
    else
        cursor.insertText(StyledSpan::wrappable(m_settings.text), base);
    // The format set before the insertion covers only the first block. Merging it over the whole
    // document reaches the blocks the text added and keeps their other properties; a factor of 1.5
    // becomes 150 percent.
    if (m_settings.lineHeight) {
        QTextCursor all(m_doc.get());
        all.select(QTextCursor::Document);
        QTextBlockFormat bf;
        bf.setLineHeight(*m_settings.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        all.mergeBlockFormat(bf);
    }
}

QString SelectableText2::plainText() const { return m_doc->toPlainText(); }

QString SelectableText2::selectedText() const
{
    // The reported range is used because the painted one is collapsed without withSelection. A
    // backward drag has its base after its extent, hence the ordering; -1 means nothing was
    // selected yet.
    const int a = qMin(m_reportedBase, m_reportedExtent);
    const int b = qMax(m_reportedBase, m_reportedExtent);
    if (a < 0 || a == b)
        return QString();
    return m_settings.span ? m_settings.span->copyText(a, b) : plainText().mid(a, b - a);
}

int SelectableText2::heightForWidth(int width) const
{
    // This changes the shared document's wrapping even though the method is const, so callers that
    // need another width must set it again.
    m_doc->setTextWidth(qMax(1, width));
    double h = m_doc->size().height();
    // Lines are counted across blocks, and the height ends at the bottom of the last permitted
    // one. With three lines of 20 pixels and maxLines 2, the height drops from 60 to 40.
    if (m_settings.maxLines && *m_settings.maxLines > 0) {
        int count = 0;
        for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* l = b.layout();
            const QRectF br = m_doc->documentLayout()->blockBoundingRect(b);
            for (int i = 0; i < l->lineCount(); ++i)
                if (++count == *m_settings.maxLines)
                    h = qMin(h, br.top() + l->lineAt(i).y() + l->lineAt(i).height());
        }
    }
    return int(std::ceil(h));
}

QSize SelectableText2::sizeHint() const
{
    // A width of -1 turns wrapping off, so idealWidth() is that of the longest line. The extra
    // pixel keeps rounding from wrapping that line.
    m_doc->setTextWidth(-1);
    const int w = int(std::ceil(m_doc->idealWidth())) + 1;
    return QSize(w, heightForWidth(w));
}

int SelectableText2::positionAt(QPoint point) const
{
    m_doc->setTextWidth(qMax(1, width()));
    // A fuzzy hit gives the nearest position when the point misses the characters, so a drag past
    // the end of a line still selects.
    return m_doc->documentLayout()->hitTest(point, Qt::FuzzyHit);
}

QString SelectableText2::anchorAt(QPointF point) const
{
    m_doc->setTextWidth(qMax(1, width()));
    return m_doc->documentLayout()->anchorAt(point);
}

void SelectableText2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_doc->setTextWidth(qMax(1, width()));
    // The layout draws the whole document; this clip is what hides the lines beyond maxLines.
    p.setClipRect(QRect(0, 0, width(), heightForWidth(width())));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, m_settings.color);
    // The character count includes the final paragraph separator, so "hello" counts 6 and its last
    // valid cursor position is 5.
    if (m_base >= 0 && m_base != m_extent) {
        // A range kept from the text before the last rebuild may reach past this one.
        const int last = qMax(0, m_doc->characterCount() - 1);
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = QTextCursor(m_doc.get());
        sel.cursor.setPosition(qMin(m_base, last));
        sel.cursor.setPosition(qMin(m_extent, last), QTextCursor::KeepAnchor);
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(0.4);
        // Only the background is set, so selected text keeps its own colours under the translucent
        // highlight.
        sel.format.setBackground(highlight);
        ctx.selections.append(sel);
    }
    m_doc->documentLayout()->draw(&p, ctx);
}

// Common end of every selection path. The reported range is stored before the callback, so
// selectedText() already answers with the new range when the owner calls it from there. An
// exception from the callback is shown as a message and does not stop the update.
void SelectableText2::select(int base, int extent, Cause cause)
{
    const int n = int(plainText().size());
    base = qBound(0, base, n);
    extent = qBound(0, extent, n);
    m_showHandles = cause != Cause::Keyboard && base != extent && (cause == Cause::LongPress || n > 0);
    m_reportedBase = base;
    m_reportedExtent = extent;
    if (m_settings.onSelectionChanged) {
        try {
            m_settings.onSelectionChanged(base, extent, cause);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    // The owner has the full range; without withSelection only a caret shows.
    m_base = base;
    // withSelection is read after the callback, so a change the owner makes there applies to this
    // selection.
    m_extent = m_settings.withSelection ? extent : base;
    update();
}

QPair<int, int> SelectableText2::wordAt(int position) const { return wordRangeAt(plainText(), position); }

// A position at or past the end moves to the last character: in "ab cd", 5 becomes 4 and gives {3,
// 5}. Position 2, the space, gives {2, 3}; a negative position gives {0, 0}.
QPair<int, int> SelectableText2::wordRangeAt(const QString& t, int position)
{
    const int n = int(t.size());
    if (position < 0 || n == 0)
        return {0, 0};
    position = qMin(position, n - 1);
    if (!isWordChar(t.at(position)))
        return {position, position + 1};
    int a = position;
    int b = position;
    while (a > 0 && isWordChar(t.at(a - 1)))
        --a;
    while (b < n && isWordChar(t.at(b)))
        ++b;
    return {a, b};
}

// In "one two", dragging from 1 to 5 gives {0, 7} and from 5 to 1 gives {7, 0}: the base sits at
// the far edge of the starting word, so that word stays selected in both directions.
QPair<int, int> SelectableText2::wordsBetween(const QString& text, int from, int to)
{
    const auto wa = wordRangeAt(text, from);
    const auto wb = wordRangeAt(text, to);
    return to >= from ? QPair<int, int>{wa.first, wb.second} : QPair<int, int>{wa.second, wb.first};
}

void SelectableText2::selectWordsBetween(int from, int to, Cause cause)
{
    const auto range = wordsBetween(plainText(), from, to);
    select(range.first, range.second, cause);
}

void SelectableText2::onLongPressTimeout()
{
    // The gesture may refuse to become a long press; the selection then stays as it was.
    if (!m_press.becomeLongPress())
        return;
    const auto w = wordAt(m_press.pressPosition());
    select(w.first, w.second, Cause::LongPress);
}

void SelectableText2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pt = event->position().toPoint();
    // The text position is taken at press time and kept as the anchor for a later drag or long
    // press.
    m_press.press(pt, positionAt(pt), [this] { onLongPressTimeout(); });
    event->accept();
}

void SelectableText2::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press.isPressed())
        return;
    const QPoint pt = event->position().toPoint();
    const int pos = positionAt(pt);
    // After a long press the selection grows by whole words; a plain drag goes by single
    // characters.
    switch (m_press.move(pt)) {
    case TextPressGesture::Move::ExtendWords:
        selectWordsBetween(m_press.pressPosition(), pos, Cause::LongPress);
        break;
    case TextPressGesture::Move::Drag:
        select(m_press.pressPosition(), pos, Cause::Drag);
        break;
    case TextPressGesture::Move::Nothing:
        break;
    }
}

void SelectableText2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press.isPressed()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Long presses and drags made their selection earlier, in the timeout and the move handler, so
    // only a tap still selects here.
    switch (m_press.release()) {
    case TextPressGesture::Release::LongPress:
        MyUtil::runGuarded(m_settings.onLongPress);
        return;
    case TextPressGesture::Release::Drag:
        return;
    case TextPressGesture::Release::Tap:
        break;
    }
    if (m_settings.onLinkTap) {
        const QString link = anchorAt(event->position());
        if (!link.isEmpty()) {
            // The copy keeps the callback alive if it replaces the settings while it runs.
            const auto onLink = m_settings.onLinkTap;
            MyUtil::runGuarded([&] { onLink(link); });
            return;
        }
    }
    // A tap puts the caret at the tapped character, then tells the owner.
    const int pos = positionAt(event->position().toPoint());
    select(pos, pos, Cause::Tap);
    MyUtil::runGuarded(m_settings.onTap);
}

// Qt delivers the first click's press and release before this event, so that click has been
// handled by the time the word is selected.
void SelectableText2::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto w = wordAt(positionAt(event->position().toPoint()));
    select(w.first, w.second, Cause::DoubleTap);
}

void SelectableText2::copySelection() const
{
    const QString s = selectedText();
    // An empty selection leaves the clipboard's content untouched.
    if (!s.isEmpty())
        QApplication::clipboard()->setText(s);
}

void SelectableText2::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select(0, int(plainText().size()), Cause::Keyboard);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SelectableText2::contextMenuEvent(QContextMenuEvent* event)
{
    // A plain pop-up, deleted when closed: no nested event loop.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(MyUtil::fordit2(QStringLiteral("Copy")));
    copy->setEnabled(!selectedText().isEmpty());
    QAction* all = menu->addAction(MyUtil::fordit2(QStringLiteral("Select all")));
    // popup() returns at once, so these run later and read the selection and text as they are
    // then. Only the enabled state of Copy is fixed when the menu opens.
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    connect(all, &QAction::triggered, this, [this] { select(0, int(plainText().size()), Cause::Toolbar); });
    menu->popup(event->globalPos());
}
