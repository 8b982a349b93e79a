/*
 * Shows one text view of a Bible or dictionary layout through a QTextDocument that is built on
 * demand, and turns mouse and key input into selections, taps and long presses. syncContent copies
 * the view's text and look into members and drops the caches a change makes stale; document and
 * layOutAt then build and wrap the text when it is needed. In a lazy layout heights are estimated
 * from character counts until layOutAt has run for the asked width; painting and hit testing
 * replace the estimate and report a differing height through heightCorrected. The view may hold a
 * pending text of which only the length is known, so code that needs the real characters calls
 * ensureText first. The selection is kept twice: the reported range, which copying uses, and the
 * drawn range, which stays a caret unless the view wants its selection shown.
 */
#include "bible/MyBibleDictTextWidget.h"
#include "uiutilandroid/StyledSpan.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "db/MyDb.h"
#include "prgutil/MyDbUtil.h"
#include "uiutilandroid/SelectableText2.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/MyUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

#include <climits>
#include <cmath>

namespace {

// Ends a run in the height estimate. A '\r' is not among the breaks, so it counts as one more
// character of its run.
bool isBlockBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

// Gives LayoutDirectionAuto when there is no module code, no database for it or no language in it,
// which leaves the direction to the text itself. Otherwise the trimmed, lower-case language is
// compared whole with the list: " HE " becomes "he" and gives right to left, "en" gives left to
// right.
Qt::LayoutDirection MyBibleDictTextWidget::moduleDirection(const QString& moduleCode)
{
    if (moduleCode.isEmpty())
        return Qt::LayoutDirectionAuto;
    const std::shared_ptr<MyDb> db = MyDbUtil::getDb(moduleCode);
    if (!db)
        return Qt::LayoutDirectionAuto;
    static const QStringList rightToLeft{QStringLiteral("he"), QStringLiteral("heb"), QStringLiteral("ar"),
                                         QStringLiteral("ara"), QStringLiteral("fa"), QStringLiteral("ur"),
                                         QStringLiteral("yi"), QStringLiteral("syr")};
    const QString language = db->getLanguage().trimmed().toLower();
    if (language.isEmpty())
        return Qt::LayoutDirectionAuto;
    return rightToLeft.contains(language) ? Qt::RightToLeft : Qt::LeftToRight;
}

MyBibleDictTextWidget::MyBibleDictTextWidget(ViewState* state, MyBibleDictText* view)
    : ViewWidget(state, view, ViewWidgetParams{}, nullptr, Deferred{})
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes Qt layouts ask heightForWidth, without which a wrapped text would get the height of
    // its size hint whatever its width.
    p.setHeightForWidth(true);
    setSizePolicy(p);
    // Called from this constructor's body because a virtual call made while the base class is
    // being constructed would not reach this class's overrides.
    rebuild(true);
}

MyBibleDictTextWidget::~MyBibleDictTextWidget() noexcept = default;

MyBibleDictText* MyBibleDictTextWidget::getBibleDictText() const { return static_cast<MyBibleDictText*>(view()); }

// Works out the wanted state first, compares it with the members and only then overwrites them, so
// the flags for new text, look and direction must be computed before the assignments. An unchanged
// view therefore keeps its document and its measurements.
void MyBibleDictTextWidget::syncContent(bool)
{
    MyBibleDictText* v = getBibleDictText();
    const auto layout = v ? v->getLayout() : nullptr;
    const bool lazy = layout && layout->lazyTextLayout;

    const double size = v && v->textSize > 0 ? v->textSize : defaultTextSize();
    const QColor colour = v && v->textColor ? *v->textColor
                                            : programForegroundColor().value_or(palette().color(QPalette::WindowText));
    QFont font;
    if (v && v->typeface) {
        if (!v->typeface->family().isEmpty())
            font.setFamily(v->typeface->family());
        font.setWeight(v->typeface->weight());
        font.setItalic(v->typeface->italic());
    } else {
        font.setItalic(false);
    }
    applyFontSize(font, size);
    const Qt::Alignment alignment =
        v && v->textAlign ? *v->textAlign : TextViewWidget::alignmentFromGravity(params().gravity);
    std::shared_ptr<const StyledSpan> span = v ? v->textSpanned : nullptr;
    // A styled text wins over a plain one: with a span, m_text stays empty and the lines are set
    // at 1.3 times their height.
    const QString text = span || !v || !v->text ? QString() : *v->text;
    const std::optional<double> lineHeight = span ? std::optional<double>(1.3) : std::nullopt;

    // -1 stands for "not pending". When a pending text of 120 characters arrives the value goes
    // from 120 to -1, and that alone already counts as new text.
    const int pendingLength = v && v->isTextPending() ? v->pendingTextLength() : -1;
    // Spans are compared by pointer: another span object counts as new text even with equal
    // content, while one altered in place would go unnoticed here.
    const bool newText = span != m_span || text != m_text || pendingLength != m_pendingLength;
    const bool newLook =
        font != m_font || colour != m_color || alignment != m_alignment || lineHeight != m_lineHeight;
    // A module keeps its language: looked up again only for another module.
    const QString moduleCode = v ? v->moduleCode : QString();
    if (!m_directionKnown || moduleCode != m_directionCode) {
        m_directionOfCode = moduleDirection(moduleCode);
        m_directionCode = moduleCode;
        m_directionKnown = true;
    }
    const Qt::LayoutDirection direction = m_directionOfCode;
    const bool newDirection = direction != m_direction;
    m_direction = direction;
    m_selectable = v && v->selectable;
    m_withSelection = v && v->withSelection.value_or(false);
    // Selection positions and the running press refer to characters of the old text, so they go
    // with it; -1 means that there is no selection. The plain text and the run lengths are derived
    // from the text and are made again on demand.
    if (newText) {
        m_span = std::move(span);
        m_text = text;
        m_pendingLength = pendingLength;
        m_plain.reset();
        m_blockLengths.clear();
        m_base = m_extent = m_reportedBase = m_reportedExtent = -1;
        m_press.cancel();
    }
    // Measured only for a new font or the first time, when m_fontHeight is not yet positive. The
    // average width is kept at 1 or more because the estimate divides by it.
    if (font != m_font || m_fontHeight <= 0) {
        m_metrics = QFontMetricsF(font);
        m_averageCharWidth = qMax(1.0, m_metrics.averageCharWidth());
        m_fontHeight = m_metrics.height();
    }
    m_font = font;
    m_color = colour;
    m_alignment = alignment;
    m_lineHeight = lineHeight;
    // A new colour or alignment also costs the document, since both are written into its formats
    // when it is built. Both estimate slots are emptied with -1, which no text width equals
    // because textWidthFor returns at least 1.
    if (newText || newLook || newDirection) {
        m_estimateWidth = -1;
        m_estimateWidth2 = -1;
        m_lazyHint = QSize();
        m_doc.reset();
        m_docWidth = -1;
        m_idealWidth = -1;
    }
    // The document itself stays usable when laziness changes. Only its width is forgotten, so the
    // next layOutAt wraps it again and a lazy heightForWidth goes back to the estimate until then.
    if (lazy != m_lazy) {
        m_lazy = lazy;
        m_docWidth = -1;
        m_lazyHint = QSize();
    }
    // Setting the same cursor again still sends the window system a change.
    const Qt::CursorShape shape = m_selectable ? Qt::IBeamCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

// Returns the cached document or builds it from the members that syncContent set. The width
// matters only while building: an existing document is returned as it is wrapped, so callers that
// need a certain width go through layOutAt. Built without a positive width, it leaves m_docWidth
// at -1, meaning not laid out for any width.
QTextDocument* MyBibleDictTextWidget::document(int textWidth) const
{
    if (m_doc)
        return m_doc.get();
    m_doc = std::make_unique<QTextDocument>();
    m_doc->setUndoRedoEnabled(false);
    m_doc->setDocumentMargin(0);
    // The text goes in laid out at the width it is wanted at: laid out
    // unwrapped first, it would be laid out twice.
    if (textWidth > 0)
        m_doc->setTextWidth(textWidth);
    m_doc->setDefaultFont(m_font);
    QTextOption opt = m_doc->defaultTextOption();
    opt.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The module's language gives the direction: a line is not right to left
    // because its first letter is Hebrew (a Psalm 119 stanza heading).
    opt.setTextDirection(m_direction);
    m_doc->setDefaultTextOption(opt);
    QTextCharFormat base;
    base.setFont(m_font);
    base.setForeground(m_color);
    QTextCursor cursor(m_doc.get());
    // One edit block for all of it: the document is laid out once, at its end.
    cursor.beginEditBlock();
    QTextBlockFormat block;
    if (m_lineHeight) {
        // Qt takes the proportional height in percent, so the factor 1.3 becomes 130.
        block.setLineHeight(*m_lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(block);
    }
    if (m_span)
        m_span->writeTo(cursor, base);
    else
        cursor.insertText(StyledSpan::wrappable(m_text), base);
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        // New blocks inherit the first one's format; only those the text
        // formatted afresh need the line height. (Selecting the whole
        // document would lay it out at no width first.)
        if (m_lineHeight) {
            const QTextBlockFormat f = b.blockFormat();
            if (f.lineHeightType() != block.lineHeightType() || f.lineHeight() != block.lineHeight())
                QTextCursor(b).mergeBlockFormat(block);
        }
        // The shaped glyphs are kept from the layout for the paint, which
        // would otherwise shape every line again.
        b.layout()->setCacheEnabled(true);
    }
    cursor.endEditBlock();
    m_docWidth = -1;
    if (textWidth > 0) {
        m_docWidth = textWidth;
        m_lazyHint = QSize();
        // Asking for the size completes the layout, so it comes after endEditBlock. The height is
        // rounded up so that the last line is not cut.
        m_docHeight = int(std::ceil(m_doc->size().height()));
    }
    return m_doc.get();
}

// Made once per text and kept until syncContent sees new text. Selection positions, word search
// and the height estimate count characters of this string.
QString MyBibleDictTextWidget::plainText() const
{
    if (!m_plain)
        m_plain = m_span ? m_span->toPlainText() : m_text;
    return *m_plain;
}

// Reads the reported range, so a selection that is not drawn can still be copied. The range may
// run backwards: base 9 and extent 4 give the characters 4 to 8. Without a selection, or with a
// mere caret, the result is a null string.
QString MyBibleDictTextWidget::selectedText() const
{
    const int a = qMin(m_reportedBase, m_reportedExtent);
    const int b = qMax(m_reportedBase, m_reportedExtent);
    if (a < 0 || a == b)
        return QString();
    return m_span ? m_span->copyText(a, b) : plainText().mid(a, b - a);
}

// Never less than 1: a width of 10 with margins of 8 on both sides would give -6, which document()
// would take as no width at all.
int MyBibleDictTextWidget::textWidthFor(int width) const
{
    const QMargins m = contentsMargins();
    return qMax(1, width - m.left() - m.right());
}

int MyBibleDictTextWidget::verticalInsets() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom();
}

// The one place that wraps an existing document to a width, and it keeps m_docWidth and
// m_docHeight in step. When document() has just built the text at this width, the widths already
// match and no second layout follows. The lazy size hint is dropped because it may rest on the
// estimate.
int MyBibleDictTextWidget::layOutAt(int textWidth) const
{
    QTextDocument* doc = document(textWidth);
    if (m_docWidth != textWidth) {
        doc->setTextWidth(textWidth);
        m_docWidth = textWidth;
        m_lazyHint = QSize();
        m_docHeight = int(std::ceil(doc->size().height()));
    }
    return m_docHeight;
}

// Estimates the height without building a document. The results for the last two widths are kept,
// so that two widths asked in turn, such as sizeHint's natural width and the real one, do not push
// each other out.
int MyBibleDictTextWidget::estimatedTextHeight(int textWidth) const
{
    if (m_estimateWidth == textWidth)
        return m_estimateHeight;
    if (m_estimateWidth2 == textWidth) {
        std::swap(m_estimateWidth, m_estimateWidth2);
        std::swap(m_estimateHeight, m_estimateHeight2);
        return m_estimateHeight;
    }
    // Each block wraps on its own; a character is taken as wide as the
    // font's average one.
    if (m_blockLengths.isEmpty() && m_pendingLength >= 0) {
        // Where a pending text breaks is not known yet, so its whole length counts as one block.
        m_blockLengths.append(m_pendingLength);
    } else if (m_blockLengths.isEmpty()) {
        int run = 0;
        for (const QChar c : plainText()) {
            if (isBlockBreak(c)) {
                m_blockLengths.append(run);
                run = 0;
            } else {
                ++run;
            }
        }
        // The last run is added even when it is empty, so an empty text still counts one line, and
        // the list is never left empty, which would mean "not counted yet".
        m_blockLengths.append(run);
    }
    // At a text width of 400 and an average character of 8, a line holds 50 characters. Runs of
    // 120, 0 and 50 then take 3, 1 and 1 lines; at a font height of 20 that makes 100, or 130 with
    // a line height of 1.3.
    const double perLine = qMax(1.0, std::floor(textWidth / m_averageCharWidth));
    int lines = 0;
    for (const int run : m_blockLengths)
        lines += qMax(1, int(std::ceil(run / perLine)));
    m_estimateWidth2 = m_estimateWidth;
    m_estimateHeight2 = m_estimateHeight;
    m_estimateWidth = textWidth;
    m_estimateHeight = int(std::ceil(lines * m_fontHeight * m_lineHeight.value_or(1.0)));
    return m_estimateHeight;
}

int MyBibleDictTextWidget::estimatedHeightForWidth(int width) const
{
    return estimatedTextHeight(textWidthFor(width)) + verticalInsets();
}

// False while the text is pending, even if a document exists, and false as soon as the widget's
// width no longer matches the one the document was wrapped at.
bool MyBibleDictTextWidget::isLaidOut() const
{
    return m_pendingLength < 0 && m_doc && m_docWidth == textWidthFor(width());
}

// In a lazy layout the answer for one width can change: it is the estimate until the document has
// been wrapped at exactly that width, and the exact height afterwards. Otherwise the text is laid
// out at once.
int MyBibleDictTextWidget::heightForWidth(int width) const
{
    const int textWidth = textWidthFor(width);
    if (m_lazy && !(m_doc && m_docWidth == textWidth))
        return estimatedTextHeight(textWidth) + verticalInsets();
    return layOutAt(textWidth) + verticalInsets();
}

QSize MyBibleDictTextWidget::sizeHint() const
{
    if (m_lazy) {
        const QMargins m = contentsMargins();
        // The margins are part of the key because both the hinted width and height include them.
        if (m_lazyHint.isValid() && m_lazyHintMargins == m)
            return m_lazyHint;
        const qsizetype length = m_pendingLength >= 0 ? m_pendingLength : plainText().size();
        // The width of the whole text on one line, line breaks counted as characters: 120
        // characters at an average of 8 give 961.
        const int natural = int(std::ceil(length * m_averageCharWidth)) + 1;
        const int w = natural + m.left() + m.right();
        m_lazyHintMargins = m;
        m_lazyHint = QSize(w, heightForWidth(w));
        return m_lazyHint;
    }
    if (m_idealWidth < 0) {
        QTextDocument* doc = document();
        // The ideal width is that of the unwrapped text, so the document loses its wrapping here.
        // m_docWidth must be reset with it, or layOutAt would take the old width as still valid
        // and return a height without wrapping again.
        doc->setTextWidth(-1);
        m_docWidth = -1;
        m_idealWidth = int(std::ceil(doc->idealWidth())) + 1;
    }
    const QMargins m = contentsMargins();
    const int w = m_idealWidth + m.left() + m.right();
    return QSize(w, heightForWidth(w));
}

void MyBibleDictTextWidget::ensureText()
{
    if (MyBibleDictText* v = getBibleDictText(); v && v->isTextPending())
        v->ensureText();
}

// Brings the text and its exact layout in now and tells whether the widget's present height
// differs from it. It does not announce the difference; that is left to the caller.
bool MyBibleDictTextWidget::layOutNow()
{
    ensureText();
    const int exact = layOutAt(textWidthFor(width())) + verticalInsets();
    return exact != height();
}

// Both layouts are told: updateGeometry makes the Qt layout ask for the size again, and the Bible
// layout is asked for another lazy layout run.
void MyBibleDictTextWidget::heightCorrected()
{
    updateGeometry();
    if (MyBibleDictText* v = getBibleDictText())
        if (auto layout = v->getLayout())
            layout->requestLazyLayout();
}

void MyBibleDictTextWidget::paintEvent(QPaintEvent* event)
{
    ViewWidget::paintEvent(event);
    const QRect r = contentsRect();
    if (r.width() <= 0)
        return;
    // The text comes first, then the question whether it was laid out, then the layout. Asked
    // after layOutAt, isLaidOut would say yes and the corrected height would never be reported.
    ensureText();
    const bool wasLaidOut = isLaidOut();
    const int h = layOutAt(r.width());
    // Seen before its layout reached it: the layouts must take its real height.
    if (!wasLaidOut && m_lazy && h + verticalInsets() != height())
        heightCorrected();
    QPainter p(this);
    p.translate(r.topLeft());
    // Glyphs that reach past their advance (a Hebrew letter at a line's
    // start) may draw into the padding rather than be cut off.
    p.setClipRect(QRect(-r.left(), 0, width(), qMin(h, r.height())));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, m_color);
    // Positions count the plain text, where a line end written "\r\n" is two: the
    // document holds it as one, so a range at the end reaches past it.
    const int last = qMax(0, m_doc->characterCount() - 1);
    if (m_base >= 0 && m_base != m_extent) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = QTextCursor(m_doc.get());
        // For "ab\r\ncd" the plain text counts 6 positions while the document's last valid one is
        // 5, so an extent of 6 is drawn up to 5.
        sel.cursor.setPosition(qMin(m_base, last));
        sel.cursor.setPosition(qMin(m_extent, last), QTextCursor::KeepAnchor);
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(0.4);
        sel.format.setBackground(highlight);
        ctx.selections.append(sel);
    }
    if (MyBibleDictText* v = getBibleDictText(); v && v->isMarked()) {
        // The marks come from the layout's drag across verses and are drawn independently of this
        // widget's own selection. A range that is empty after clamping is skipped.
        const int a = qMin(v->markStart, last);
        const int b = qMin(v->markEnd, last);
        if (a < b) {
            QAbstractTextDocumentLayout::Selection sel;
            sel.cursor = QTextCursor(m_doc.get());
            sel.cursor.setPosition(a);
            sel.cursor.setPosition(b, QTextCursor::KeepAnchor);
            QColor highlight = palette().color(QPalette::Highlight);
            highlight.setAlphaF(0.4);
            sel.format.setBackground(highlight);
            ctx.selections.append(sel);
        }
    }
    m_doc->documentLayout()->draw(&p, ctx);
}

// Takes a point in widget coordinates and gives the nearest caret place, also for points beside or
// below the text. It lays the text out at the real width first, and so may correct an estimated
// height just as painting does.
int MyBibleDictTextWidget::positionInText(QPoint point)
{
    ensureText();
    const QRect r = contentsRect();
    const bool wasLaidOut = isLaidOut();
    layOutAt(qMax(1, r.width()));
    if (!wasLaidOut && m_lazy && m_docHeight + verticalInsets() != height())
        heightCorrected();
    return m_doc->documentLayout()->hitTest(point - r.topLeft(), Qt::FuzzyHit);
}

int MyBibleDictTextWidget::positionAt(QPoint point) { return positionInText(point); }

// The nearest position always lies on some line, so it only picks the line; the point is then
// tested against the part of that line that holds text. With text drawn from 0 to 100, a tap at
// 103 counts and one at 110 does not.
bool MyBibleDictTextWidget::isOnText(QPoint point)
{
    const int pos = positionInText(point);
    const QRect r = contentsRect();
    const QTextBlock block = m_doc->findBlock(pos);
    if (!block.isValid() || !block.layout())
        return false;
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(pos - block.position());
    if (!line.isValid())
        return false;
    // A little slack: a tap just past a word's last letter still means the word.
    constexpr int slack = 4;
    const QRectF drawn = line.naturalTextRect().translated(layout->position() + r.topLeft());
    return drawn.adjusted(-slack, 0, slack, 0).contains(point);
}

int MyBibleDictTextWidget::characterAt(QPoint point)
{
    // The nearest caret place lies after a character tapped on its right half.
    int pos = positionInText(point);
    // A tap on the right half of character 4 yields caret place 5. The rectangle of character 4
    // contains the point, so the result goes back to 4.
    if (pos > 0 && characterRect(pos - 1).contains(point))
        --pos;
    return pos;
}

// The rectangle of one character in widget coordinates, or an empty one when the position has no
// block or line.
QRect MyBibleDictTextWidget::characterRect(int position)
{
    ensureText();
    const QRect r = contentsRect();
    layOutAt(qMax(1, r.width()));
    const QTextBlock block = m_doc->findBlock(position);
    if (!block.isValid() || !block.layout())
        return {};
    const QTextLayout* layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const QPointF origin = layout->position();
    // In right-to-left text the next caret place lies further left, for example 50 and then 42.
    // Minimum and absolute difference turn that into a left edge of 42 and a width of 8; a
    // character without width still gets 1.
    const qreal x1 = line.cursorToX(inBlock);
    const qreal x2 = line.cursorToX(inBlock + 1);
    return QRectF(origin.x() + qMin(x1, x2), origin.y() + line.y(), qMax<qreal>(1, qAbs(x2 - x1)), line.height())
        .toAlignedRect()
        .translated(r.topLeft());
}

// The common way for a tap, drag, long press or key to set the selection. Both ends are clamped to
// the plain text but keep their order, so base is greater than extent after a backward drag. The
// cause does not influence the result.
void MyBibleDictTextWidget::select(int base, int extent, Cause)
{
    const int n = int(plainText().size());
    base = qBound(0, base, n);
    extent = qBound(0, extent, n);
    m_reportedBase = base;
    m_reportedExtent = extent;
    if (MyBibleDictText* v = getBibleDictText()) {
        // The view's fields are set before its listener runs, so the listener already reads the
        // new range.
        v->selectionStart = base;
        v->selectionEnd = extent;
        v->selectable = true;
        if (v->onSelectionChanged)
            MyUtil::runGuarded([&] { v->onSelectionChanged(); });
    }
    // The view has the full range; without a visible range only a caret shows.
    m_base = base;
    m_extent = m_withSelection ? extent : base;
    update();
}

QPair<int, int> MyBibleDictTextWidget::wordAt(int position) const
{
    return SelectableText2::wordRangeAt(plainText(), position);
}

// Selects the pressed word while the button is still down. The view's onLongPress follows only on
// release.
void MyBibleDictTextWidget::onLongPressTimeout()
{
    if (!m_press.becomeLongPress())
        return;
    const auto w = wordAt(m_press.pressPosition());
    select(w.first, w.second, Cause::LongPress);
}

void MyBibleDictTextWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selectable) {
        event->ignore();
        return;
    }
    const QPoint pt = event->position().toPoint();
    // The position under the press is kept by the gesture as the fixed end for a later drag or
    // word extension.
    m_press.press(pt, positionInText(pt), [this] { onLongPressTimeout(); });
    if (MyBibleDictText* v = getBibleDictText(); v && v->isBible)
        if (auto layout = v->getLayout())
            layout->clearMarks();
    event->accept();
}

// Finds the verse widget under a global point, which each candidate maps into its own coordinates.
// If none contains it, the vertically nearest visible widget whose width covers the point's x is
// taken, so a drag does not jump to another column. The position is written only when a widget is
// returned.
MyBibleDictTextWidget* MyBibleDictTextWidget::verseWidgetAt(QPoint globalPoint, int* position)
{
    MyBibleDictText* own = getBibleDictText();
    auto layout = own ? own->getLayout() : nullptr;
    if (!layout)
        return nullptr;
    // Past the first or last verse on screen the drag holds at the nearest one.
    MyBibleDictTextWidget* nearest = nullptr;
    int nearestDistance = INT_MAX;
    for (const auto& row : layout->getBibleDictTextVector())
        for (const auto& view : row) {
            auto* w = qobject_cast<MyBibleDictTextWidget*>(view->widget());
            if (!w || !w->isVisible())
                continue;
            const QPoint at = w->mapFromGlobal(globalPoint);
            if (w->rect().contains(at)) {
                *position = w->positionInText(at);
                return w;
            }
            if (at.x() < 0 || at.x() >= w->width())
                continue;
            // For a widget 40 high, y = -5 and y = 45 both give a distance of 5. On a tie the one
            // met first stays.
            const int distance = at.y() < 0 ? -at.y() : at.y() - w->height();
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = w;
            }
        }
    if (nearest)
        *position = nearest->positionInText(nearest->mapFromGlobal(globalPoint));
    return nearest;
}

// Extends a drag that began in this Bible text to the verse under the pointer. The ends are passed
// on in drag order, so the target may lie above the start.
void MyBibleDictTextWidget::dragMark(QPoint point)
{
    MyBibleDictText* own = getBibleDictText();
    auto layout = own ? own->getLayout() : nullptr;
    if (!own || !own->isBible || !layout)
        return;
    int position = -1;
    MyBibleDictTextWidget* target = rect().contains(point) ? this : verseWidgetAt(mapToGlobal(point), &position);
    // verseWidgetAt has not run when the pointer is inside this widget, and sets nothing when it
    // finds no target, so the position is worked out here for both cases.
    if (target == this || !target)
        position = positionInText(point);
    if (!target)
        target = this;
    layout->markVerses(own, m_press.pressPosition(), target->getBibleDictText(), position);
}

void MyBibleDictTextWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press.isPressed()) {
        event->ignore();
        return;
    }
    const QPoint pt = event->position().toPoint();
    const int pos = positionInText(pt);
    switch (m_press.move(pt)) {
    case TextPressGesture::Move::ExtendWords: {
        // After a long press the selection grows by whole words between the press and the pointer,
        // whereas a plain drag goes by single characters.
        const auto range = SelectableText2::wordsBetween(plainText(), m_press.pressPosition(), pos);
        select(range.first, range.second, Cause::LongPress);
        break;
    }
    case TextPressGesture::Move::Drag:
        select(m_press.pressPosition(), pos, Cause::Drag);
        // A drag may run on across the verses below or above.
        dragMark(pt);
        break;
    case TextPressGesture::Move::Nothing:
        break;
    }
}

void MyBibleDictTextWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press.isPressed()) {
        event->ignore();
        return;
    }
    switch (m_press.release()) {
    case TextPressGesture::Release::LongPress:
        // The callback runs from a copy held by the lambda, so it stays alive even if it replaces
        // the view's own onLongPress.
        if (MyBibleDictText* v = getBibleDictText(); v && v->onLongPress)
            MyUtil::runGuarded([cb = v->onLongPress] { cb(); });
        return;
    // The moves have already set the selection and the marks, so nothing is left to do.
    case TextPressGesture::Release::Drag:
        return;
    case TextPressGesture::Release::Tap:
        break;
    }
    // Blank space between verses or past a line's end is no word: the
    // nearest word there would open a lookup the user did not point at.
    if (!isOnText(event->position().toPoint()))
        return;
    // The caret goes to the tapped character before the view hears of the tap.
    const int pos = characterAt(event->position().toPoint());
    select(pos, pos, Cause::Tap);
    if (MyBibleDictText* v = getBibleDictText(); v && v->onTap)
        MyUtil::runGuarded([cb = v->onTap] { cb(); }); // may refill the layout: a copy, and no member after it
}

void MyBibleDictTextWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends press, release, double-click, release. The first click has therefore already run as
    // a tap, and the last release must not find a press, or it would count as a second one.
    m_press.cancel();
    if (MyBibleDictText* v = getBibleDictText())
        MyUtil::runGuarded([v] { v->handleDoubleTap(); });
}

void MyBibleDictTextWidget::copySelection() const
{
    const QString s = selectedText();
    if (!s.isEmpty())
        QApplication::clipboard()->setText(s);
}

// Collapses the selection to a caret at its lower end, so 7 to 3 becomes 3, and does it through
// select so that the view's listener hears of it. Returns false when there was nothing to clear.
bool MyBibleDictTextWidget::clearSelection()
{
    if (m_reportedBase < 0 || m_reportedBase == m_reportedExtent)
        return false;
    const int at = qMin(m_reportedBase, m_reportedExtent);
    select(at, at, Cause::Keyboard);
    return true;
}

void MyBibleDictTextWidget::keyPressEvent(QKeyEvent* event)
{
    // Selecting everything takes its length from the plain text, which is not there while the text
    // is pending.
    ensureText();
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        select(0, int(plainText().size()), Cause::Keyboard);
        return;
    }
    ViewWidget::keyPressEvent(event);
}

void MyBibleDictTextWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // A secondary-button tap is a long press of the view.
    MyBibleDictText* v = getBibleDictText();
    if (!v) {
        event->ignore();
        return;
    }
    // The menu acts on what was clicked: the shown selection when the click falls inside it,
    // otherwise the word under the pointer, never a selection left over from before.
    if (event->reason() == QContextMenuEvent::Mouse && m_selectable) {
        const int at = positionInText(event->pos());
        // The end of the mark is exclusive: with 3 to 8 marked, a click at 7 keeps the marked
        // range and one at 8 selects the word there.
        if (at >= 0 && v->isMarked() && at >= v->markStart && at < v->markEnd) {
            select(v->markStart, v->markEnd, Cause::LongPress);
        } else if (at >= 0) {
            const auto w = wordAt(at);
            select(w.first, w.second, Cause::LongPress);
        }
    }
    // Comes after the selection because the handler is to act on the new range. A menu opened from
    // the keyboard has no clicked position and leaves the selection as it was.
    MyUtil::runGuarded([v] { v->handleLongPress(); });
    event->accept();
}
