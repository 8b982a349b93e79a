#include "uiutilandroid/TextViewWidget.h"

#include "uiutilandroid/SelectableText2.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewLayout.h"

#include <QLabel>
#include <QMouseEvent>

#include <utility>

TextViewWidget::TextViewWidget(ViewState* state, TextView* view, ViewWidgetParams params, Options options,
                               QWidget* parent)
    : ViewWidget(state, view, params, parent, Deferred{}),
      m_options(std::move(options)),
      m_gravityAlign(alignmentFromGravity(params.gravity))
{
    m_layout = new ViewLayout(ViewLayout::Mode::Row, this);
    rebuild(true);
}

TextViewWidget::~TextViewWidget() noexcept = default;

TextView* TextViewWidget::getTextView() const { return static_cast<TextView*>(view()); }

Qt::Alignment TextViewWidget::alignmentFromGravity(const std::optional<QString>& gravity)
{
    if (!gravity)
        return Qt::AlignLeft;
    const QString& g = *gravity;
    if (g.contains(QLatin1String("left")))
        return Qt::AlignLeft;
    if (g.contains(QLatin1String("right")))
        return Qt::AlignRight;
    if (g == QLatin1String("center_vertical"))
        return Qt::AlignLeft;
    return Qt::AlignHCenter;
}

void TextViewWidget::syncContent(bool)
{
    TextView* v = getTextView();
    const std::optional<int> maxLines = v && v->maxLines ? v->maxLines : m_options.maxLines;
    std::optional<TextOverflow> overflow = v && v->overflow ? v->overflow : m_options.overflow;
    if (!overflow && maxLines && *maxLines != 0)
        overflow = TextOverflow::Ellipsis;
    m_fontSize = v && v->textSize > 0 ? v->textSize : m_options.fontSize.value_or(defaultTextSize());
    m_color = v && v->textColor ? *v->textColor
                                : m_options.color.value_or(programForegroundColor().value_or(palette().color(QPalette::WindowText)));

    QFont font;
    std::optional<QString> family = m_options.fontFamily;
    std::optional<int> weight = m_options.fontWeight;
    bool italic = false;
    if (v && v->typeface) {
        if (!v->typeface->family().isEmpty())
            family = v->typeface->family();
        weight = v->typeface->weight();
        italic = v->typeface->italic();
    }
    if (family)
        font.setFamily(*family);
    if (weight)
        font.setWeight(QFont::Weight(*weight));
    font.setItalic(italic);
    applyFontSize(font, m_fontSize);

    const Qt::Alignment align = v && v->textAlign ? *v->textAlign : m_gravityAlign;
    std::shared_ptr<const StyledSpan> span;
    QString text;
    if (v && v->textSpanned)
        span = v->textSpanned;
    else if (v && v->text)
        text = *v->text;
    else if (m_options.textSpanned)
        span = m_options.textSpanned;
    else
        text = m_options.text.value_or(QString());

    QWidget* textControl = nullptr;
    if (v && v->selectable) {
        if (m_label) {
            delete m_label;
            m_label = nullptr;
        }
        if (!m_selectable)
            m_selectable = new SelectableText2(this);
        SelectableText2::Settings s;
        s.text = text;
        s.span = span;
        s.font = font;
        s.color = m_color;
        s.alignment = align;
        s.maxLines = maxLines;
        if (span)
            s.lineHeight = 1.3;
        s.onTap = v->onTap;
        s.onLongPress = v->onLongPress;
        s.onLinkTap = v->onLinkTap;
        s.withSelection = v->withSelection.value_or(false);
        TextView* model = v;
        s.onSelectionChanged = [model](int base, int extent, SelectableText2::Cause) {
            model->selectionStart = base;
            model->selectionEnd = extent;
            model->selectable = true;
            if (model->onSelectionChanged)
                model->onSelectionChanged();
        };
        m_selectable->setSettings(std::move(s));
        textControl = m_selectable;
    } else {
        if (m_selectable) {
            delete m_selectable;
            m_selectable = nullptr;
        }
        if (!m_label)
            m_label = new TextLabel(this);
        m_label->setTextFont(font);
        m_label->setTextColor(m_color);
        m_label->setTextAlignment(align);
        m_label->setMaxLines(maxLines);
        m_label->setOverflow(overflow.value_or(TextOverflow::Clip));
        m_label->setShadows(m_options.shadows);
        if (span)
            m_label->setSpan(span);
        else
            m_label->setPlainText(text);
        textControl = m_label;
    }

    QList<QWidget*> row{textControl};
    if (v && !v->rightImage.isNull()) {
        if (!m_image) {
            m_image = new QLabel(this);
            m_image->setObjectName(QStringLiteral("rightImage"));
            m_image->setContentsMargins(3, 0, 0, 0);
        }
        m_image->setPixmap(tintedPixmap(v->rightImage, QSize(20, 20), v->imageTint));
        row.append(m_image);
    } else if (m_image) {
        delete m_image;
        m_image = nullptr;
    }
    // The text alone fills the box; with an image both sit at the start.
    m_layout->setMode(row.size() == 1 ? ViewLayout::Mode::Fill : ViewLayout::Mode::Row);
    m_layout->setWidgets(row);
}

namespace {

QString linkUnder(TextLabel* label, QWidget* from, const QPointF& position)
{
    if (!label)
        return QString();
    return label->anchorAt(label->mapFrom(from, position));
}

} // namespace

void TextViewWidget::mousePressEvent(QMouseEvent* event)
{
    TextView* v = getTextView();
    m_pressedLink.clear();
    if (v && v->onLinkTap && event->button() == Qt::LeftButton) {
        m_pressedLink = linkUnder(m_label, this, event->position());
        if (!m_pressedLink.isEmpty()) {
            event->accept();
            return;
        }
    }
    ViewWidget::mousePressEvent(event);
}

void TextViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    TextView* v = getTextView();
    const QString pressed = std::exchange(m_pressedLink, QString());
    if (!pressed.isEmpty()) {
        event->accept();
        if (v && v->onLinkTap && linkUnder(m_label, this, event->position()) == pressed) {
            auto onLink = v->onLinkTap;
            state_setState([onLink, pressed] { onLink(pressed); });
        }
        return;
    }
    ViewWidget::mouseReleaseEvent(event);
}
