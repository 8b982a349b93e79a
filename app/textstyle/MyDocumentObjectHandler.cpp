#include "textstyle/MyDocumentObjectHandler.h"

#include "textstyle/MyDocumentSpan.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace {

std::shared_ptr<const MyDocumentSpan> spanOf(const QTextFormat& format)
{
    return format.property(MyDocumentObjectHandler::SpanProperty).value<std::shared_ptr<const MyDocumentSpan>>();
}

MyDocumentObjectHandler* sharedHandler()
{
    static auto* handler = new MyDocumentObjectHandler;
    return handler;
}

QSizeF pictureSize(const MyDocumentSpan& span)
{
    QSizeF size(span.imageWidth.value_or(-1), span.imageHeight.value_or(-1));
    if (size.width() < 0 || size.height() < 0) {
        const QList<QSize> sizes = span.image.availableSizes();
        const QSizeF natural = sizes.isEmpty() ? QSizeF(24, 24) : QSizeF(sizes.first());
        if (size.width() < 0 && size.height() < 0)
            size = natural;
        else if (size.width() < 0)
            size.setWidth(natural.height() > 0 ? natural.width() * size.height() / natural.height() : size.height());
        else
            size.setHeight(natural.width() > 0 ? natural.height() * size.width() / natural.width() : size.width());
    }
    return size;
}

/// The width of a short text drawn as an object (a verse number, a note
/// mark). The same ones come back in every chapter and every relayout, and
/// measuring one means shaping it.
double objectTextWidth(const QFont& font, const QFontMetricsF& metrics, const QString& text)
{
    static QHash<std::pair<QFont, QString>, double> widths;
    auto key = std::make_pair(font, text);
    if (const auto it = widths.constFind(key); it != widths.cend())
        return *it;
    if (widths.size() >= 2048)
        widths.clear();
    const double width = metrics.horizontalAdvance(text);
    widths.insert(std::move(key), width);
    return width;
}

double fontAscent(const QFont& font)
{
    static QHash<QFont, double> ascents;
    if (const auto it = ascents.constFind(font); it != ascents.cend())
        return *it;
    if (ascents.size() >= 256)
        ascents.clear();
    const double ascent = QFontMetricsF(font).ascent();
    ascents.insert(font, ascent);
    return ascent;
}

/// The font of the text an object stands in: the text after it in its
/// paragraph, else the text before it, else the document's.
QFont surroundingFont(QTextDocument* document, int position)
{
    const QTextBlock block = document ? document->findBlock(position) : QTextBlock();
    std::optional<QFont> before;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().objectType() != QTextFormat::NoObject)
            continue;
        if (fragment.position() > position)
            return fragment.charFormat().font();
        before = fragment.charFormat().font();
    }
    if (before)
        return *before;
    return document ? document->defaultFont() : QFont();
}

} // namespace

void MyDocumentObjectHandler::install(QTextDocument* document)
{
    if (!document)
        return;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // A text is written run by run, and every raised run asks: the layout
    // asked last already has the handler. The guard forgets a deleted layout.
    static thread_local QPointer<QAbstractTextDocumentLayout> installedOn;
    if (installedOn == layout)
        return;
    if (layout->handlerForObject(ObjectType) == nullptr)
        layout->registerHandler(ObjectType, sharedHandler());
    installedOn = layout;
}

QSizeF MyDocumentObjectHandler::intrinsicSize(QTextDocument* document, int posInDocument, const QTextFormat& format)
{
    const auto span = spanOf(format);
    if (!span)
        return {};
    if (span->kind == MyDocumentSpan::Kind::Picture) {
        const QSizeF size = pictureSize(*span);
        return {size.width() + 2 * span->imageMargin, size.height() + 2 * span->imageMargin};
    }
    const QFont font = format.toCharFormat().font();
    const QFontMetricsF metrics(font);
    const double width = objectTextWidth(font, metrics, span->text);
    if (span->kind != MyDocumentSpan::Kind::Superscript)
        return {width, metrics.height() + qMax(0.0, -span->baselineShift)};
    // At least as tall as the text's ascent: a raised run stands on the
    // baseline, so a verse number left alone on a line (the first word did
    // not fit after it) still sits where it sits beside the text.
    const double height = metrics.height() + qMax(0.0, span->baselineShift);
    return {width, qMax(height, fontAscent(surroundingFont(document, posInDocument)))};
}

void MyDocumentObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                         const QTextFormat& format)
{
    const auto span = spanOf(format);
    if (!span)
        return;
    if (span->kind == MyDocumentSpan::Kind::Picture) {
        if (!span->image.isNull()) {
            const QRectF inner = rect.adjusted(span->imageMargin, span->imageMargin, -span->imageMargin,
                                               -span->imageMargin);
            span->image.paint(painter, inner.toRect());
        }
        return;
    }
    const QTextCharFormat charFormat = format.toCharFormat();
    const QFont font = charFormat.font();
    const QFontMetricsF metrics(font);
    painter->save();
    painter->setFont(font);
    if (charFormat.hasProperty(QTextFormat::BackgroundBrush))
        painter->fillRect(rect, charFormat.background());
    if (charFormat.hasProperty(QTextFormat::ForegroundBrush))
        painter->setPen(charFormat.foreground().color());
    // Measured from the bottom, which stands on the line's baseline: the box may be taller than the text.
    const double raised = span->kind == MyDocumentSpan::Kind::Superscript ? qMax(0.0, span->baselineShift) : 0.0;
    const double baseline = rect.bottom() - metrics.descent() - raised;
    painter->drawText(QPointF(rect.left(), baseline), span->text);
    painter->restore();
}
