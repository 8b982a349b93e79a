/*
 * Shows text by one of two paths: a plain string through a QTextLayout, or, while m_span is set, a
 * styled span through a QTextDocument. Setters store a value, rewrite the document where the value
 * is part of it, and drop cached measurements when sizes may change. Measuring and painting take
 * their line counts and heights from layoutPlain or linesOfDoc, so both agree on which lines are
 * shown. The document has one current width at a time, so docAt must run before it is read or
 * drawn at a given width.
 */
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/StyledSpan.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {
// Lines break between words only, as in a desktop label: a word wider than the label runs on
// rather than being cut in two ("MyCommen tary").
constexpr QTextOption::WrapMode kWrap = QTextOption::WordWrap;

// A QTextLayout holds a single paragraph, so newlines become line separators to break inside it.
// Both replacements are one character for one, so a line's textStart() is also a valid position in
// m_text.
QString forLayout(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return StyledSpan::wrappable(text);
}
} // namespace

TextLabel::TextLabel(QWidget* parent) : QWidget(parent), m_layout(std::make_unique<QTextLayout>())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy carries this flag.
    p.setHeightForWidth(true);
    setSizePolicy(p);
    m_font = font();
}

TextLabel::~TextLabel() noexcept = default;

// Drops what was measured, but leaves m_docWidth alone: a new line limit changes which lines
// count, not how the document wraps.
void TextLabel::changed()
{
    m_layoutWidth = -1;
    m_richLines.clear();
    m_hint = QSize();
    updateGeometry();
    update();
}

void TextLabel::setPlainText(const QString& text)
{
    // Equal text is skipped only when no span is set; otherwise the call still has to switch back
    // from the span.
    if (!m_span && text == m_text)
        return;
    m_text = text;
    m_span.reset();
    m_doc.reset();
    changed();
}

void TextLabel::setSpan(std::shared_ptr<const StyledSpan> span)
{
    // A null span brings back the last plain text, since m_text is kept while a span is shown.
    if (!span) {
        if (m_span) {
            m_span.reset();
            m_doc.reset();
            changed();
        }
        return;
    }
    m_span = std::move(span);
    rebuildDocument();
    changed();
}

// Font, colour and alignment are written into the document, so a change to one of them has to come
// through here. Plain text has no document and returns at once.
void TextLabel::rebuildDocument()
{
    if (!m_span)
        return;
    m_doc = std::make_unique<QTextDocument>();
    // -2 matches neither a real width, which is at least 1, nor the -1 of the unwrapped state, so
    // the next docAt lays the new document out.
    m_docWidth = -2;
    m_richLines.clear();
    // Without a margin, document coordinates are label coordinates, which painting and anchorAt
    // rely on.
    m_doc->setDocumentMargin(0);
    m_doc->setDefaultFont(m_font);
    QTextOption opt = m_doc->defaultTextOption();
    opt.setAlignment(m_align);
    opt.setWrapMode(kWrap);
    m_doc->setDefaultTextOption(opt);
    QTextCharFormat base;
    base.setFont(m_font);
    base.setForeground(m_color);
    QTextCursor cursor(m_doc.get());
    m_span->writeTo(cursor, base);
}

void TextLabel::setTextFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    rebuildDocument();
    changed();
}

void TextLabel::setTextColor(const QColor& colour)
{
    if (colour == m_color)
        return;
    m_color = colour;
    rebuildDocument();
    // Colour affects no size, so a repaint is enough and the size hint stays.
    update();
}

void TextLabel::setTextAlignment(Qt::Alignment alignment)
{
    // Masked before the comparison, so a change in the vertical part alone does nothing.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_align)
        return;
    m_align = alignment;
    rebuildDocument();
    changed();
}

void TextLabel::setMaxLines(std::optional<int> lines)
{
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    changed();
}

void TextLabel::setOverflow(TextOverflow overflow)
{
    if (overflow == m_overflow)
        return;
    m_overflow = overflow;
    update();
}

void TextLabel::setShadows(const QList<Shadow>& shadows)
{
    m_shadows = shadows;
    update();
}

QString TextLabel::text() const { return m_span ? m_span->toPlainText() : m_text; }

// Zero or a negative number means no limit, as does an unset value.
int TextLabel::limit() const { return m_maxLines && *m_maxLines > 0 ? *m_maxLines : INT_MAX; }

// Lays out every line and applies the limit only afterwards, so that count and shown can be
// compared. Five lines of height 20 with a limit of 3 give count 5, shown 3 and height 40 + 20 =
// 60.
TextLabel::Lines TextLabel::layoutPlain(int width) const
{
    Lines out;
    QTextLayout& layout = *m_layout;
    if (m_layoutWidth != width || layout.text() != forLayout(m_text) || layout.font() != m_font) {
        layout.setText(forLayout(m_text));
        layout.setFont(m_font);
        QTextOption opt(m_align);
        opt.setWrapMode(kWrap);
        layout.setTextOption(opt);
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        m_layoutWidth = width;
    }
    out.count = layout.lineCount();
    out.shown = qMin(out.count, limit());
    if (out.shown > 0) {
        const QTextLine last = layout.lineAt(out.shown - 1);
        out.height = last.y() + last.height();
    } else {
        out.height = QFontMetricsF(m_font).height();
    }
    return out;
}

TextLabel::Lines TextLabel::layoutRich(int width) const
{
    // Layouts measure a row at several widths in turn; each one would lay
    // the whole document out again.
    const int w = qMax(1, width);
    // A hit leaves the document at whatever width it had, so callers that go on to use m_doc call
    // docAt themselves.
    for (const auto& [at, lines] : m_richLines)
        if (at == w)
            return lines;
    docAt(w);
    const Lines out = linesOfDoc();
    rememberRich(w, out);
    return out;
}

void TextLabel::rememberRich(int width, const Lines& lines) const
{
    // Four widths are kept; a fifth pushes out the oldest.
    if (m_richLines.size() >= 4)
        m_richLines.removeFirst();
    m_richLines.append({width, lines});
}

// A line's y is relative to its block, so the block's top is added. Counting goes on past the
// limit, because elision needs the full number.
TextLabel::Lines TextLabel::linesOfDoc() const
{
    Lines out;
    const int max = limit();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        const QPointF origin = m_doc->documentLayout()->blockBoundingRect(b).topLeft();
        for (int i = 0; i < l->lineCount(); ++i) {
            ++out.count;
            if (out.count <= max) {
                const QTextLine line = l->lineAt(i);
                out.shown = out.count;
                out.height = origin.y() + line.y() + line.height();
            }
        }
    }
    if (out.count == 0)
        out.height = QFontMetricsF(m_font).height();
    return out;
}

void TextLabel::docAt(int width) const
{
    // Setting a width lays the whole document out again, even the same width.
    if (m_docWidth != qMax(1, width)) {
        m_doc->setTextWidth(qMax(1, width));
        m_docWidth = qMax(1, width);
    }
}

int TextLabel::heightForWidth(int width) const
{
    const Lines l = m_span ? layoutRich(width) : layoutPlain(width);
    // Rounded up so that a height of 37.2 gets 38 pixels and the last line is not cut.
    return int(std::ceil(l.height));
}

QSize TextLabel::sizeHint() const
{
    if (m_hint.isValid())
        return m_hint;
    if (m_span) {
        // -1 turns wrapping off; recording it in m_docWidth makes the next docAt with a real width
        // lay out again.
        m_doc->setTextWidth(-1);
        m_docWidth = -1;
        const int width = int(std::ceil(m_doc->idealWidth())) + 1;
        // Nothing wraps at the ideal width: the unwrapped lines are its lines, without one more layout.
        const Lines lines = linesOfDoc();
        // Stored under the hinted width, so a heightForWidth call with that width needs no layout.
        rememberRich(width, lines);
        m_hint = QSize(width, int(std::ceil(lines.height)));
        return m_hint;
    }
    double w = 0;
    const QFontMetricsF fm(m_font);
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    const int width = int(std::ceil(w)) + 1;
    m_hint = QSize(width, heightForWidth(width));
    return m_hint;
}

QSize TextLabel::minimumSizeHint() const { return QSize(0, 0); }

int TextLabel::visibleLineCount() const
{
    const Lines l = m_span ? layoutRich(width()) : layoutPlain(width());
    return l.shown;
}

bool TextLabel::isElided() const
{
    if (m_overflow != TextOverflow::Ellipsis)
        return false;
    if (m_span) {
        const Lines l = layoutRich(width());
        return l.shown > 0 && l.shown < l.count;
    }
    const Lines l = layoutPlain(width());
    // Words are not broken, so a line can be wider than the label. The half pixel absorbs
    // rounding: at width 100 a line of 100.4 fits and one of 101 is elided.
    if (l.shown < l.count)
        return true;
    // A single long word cut by the width.
    return l.shown > 0 && m_layout->lineAt(l.shown - 1).naturalTextWidth() > width() + 0.5;
}

QString TextLabel::anchorAt(const QPointF& point) const
{
    if (!m_span || !m_doc)
        return QString();
    docAt(width());
    return m_doc->documentLayout()->anchorAt(point);
}

void TextLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    if (m_span) {
        const Lines l = layoutRich(width());
        // Needed even after layoutRich, which may have answered from its cache while the document
        // stands at another width.
        docAt(width());
        // The document draws all its lines; this clip hides those beyond the limit.
        p.setClipRect(QRectF(0, 0, width(), l.height));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, m_color);
        if (m_overflow != TextOverflow::Ellipsis || l.shown <= 0 || l.shown >= l.count) {
            m_doc->documentLayout()->draw(&p, ctx);
            return;
        }
        // Lines left out: the last shown one ends in an ellipsis, in the look of its last letter.
        QTextBlock block;
        QTextLine last;
        QPointF origin;
        int n = 0;
        // n runs across blocks, so the loops end with block, last and origin describing the last
        // shown line. At least one line is shown here, so last is valid.
        for (QTextBlock b = m_doc->begin(); b.isValid() && n < l.shown; b = b.next())
            for (int i = 0; i < b.layout()->lineCount() && n < l.shown; ++i, ++n) {
                block = b;
                last = b.layout()->lineAt(i);
                origin = m_doc->documentLayout()->blockBoundingRect(b).topLeft();
            }
        QTextCursor at(m_doc.get());
        // charFormat() describes the character before the cursor, so the cursor goes to the last
        // letter and then one past it. With the block at 10 and a line of 8 characters starting at
        // 20, that is 37, then 38.
        at.setPosition(block.position() + qMax(0, last.textStart() + last.textLength() - 1));
        at.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = at.charFormat();
        const QFont font = format.font();
        const QString dots(QChar(0x2026));
        const double dotsWidth = QFontMetricsF(font).horizontalAdvance(dots);
        const QRectF line(origin + QPointF(last.x(), last.y()), QSizeF(last.naturalTextWidth(), last.height()));
        // The ellipsis follows the text if it fits, else moves left: at width 200 with dots 12
        // wide, a right edge of 150 stays 150, but 195 becomes 188.
        const double cut = qMin(line.right(), width() - dotsWidth);
        QRegion shown(QRect(0, 0, width(), int(std::ceil(l.height))));
        // Takes the area from the cut onwards out of the clip, so no letters show beneath the
        // dots. Clipping is switched off again before the dots are drawn there.
        shown -= QRect(int(std::floor(cut)), int(line.top()), width(), int(std::ceil(line.height())) + 1);
        p.setClipRegion(shown);
        m_doc->documentLayout()->draw(&p, ctx);
        p.setClipping(false);
        p.setFont(font);
        p.setPen(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : m_color);
        p.drawText(QPointF(cut, line.top() + last.ascent()), dots);
        return;
    }
    const Lines l = layoutPlain(width());
    const bool elide = m_overflow == TextOverflow::Ellipsis && isElided();
    // Runs once per shadow and once for the text itself, using the lines that layoutPlain has just
    // left in m_layout.
    auto drawAll = [&](const QColor& colour, QPointF offset) {
        p.setPen(colour);
        p.setFont(m_font);
        for (int i = 0; i < l.shown; ++i) {
            const QTextLine line = m_layout->lineAt(i);
            if (elide && i == l.shown - 1) {
                // The rest of the text on the last line, ending in an ellipsis.
                const QString rest = m_text.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
                const QFontMetricsF fm(m_font);
                const QString shown = fm.elidedText(rest, Qt::ElideRight, width());
                const double w = fm.horizontalAdvance(shown);
                double x = 0;
                // Drawing at a point ignores alignment, so x is worked out here: 180 pixels of
                // text in a width of 200 start at 20 when right-aligned and at 10 when centred.
                if (m_align & Qt::AlignRight)
                    x = width() - w;
                else if (m_align & Qt::AlignHCenter)
                    x = (width() - w) / 2;
                p.drawText(QPointF(x, line.y() + line.ascent()) + offset, shown);
            } else {
                line.draw(&p, offset);
            }
        }
    };
    // Shadows go first so that the text lies on top of them.
    for (const Shadow& s : m_shadows)
        drawAll(s.color, s.offset);
    drawAll(m_color, QPointF(0, 0));
}
