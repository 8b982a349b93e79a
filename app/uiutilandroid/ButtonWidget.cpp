/*
 * Turns a Button, or bare options, into a clickable surface that paints itself and holds a row of
 * image, label and image. The constructor creates the surface and the label once; syncContent then
 * refills them, mostly taking the view's value first, then the option, then a default. It writes
 * colours and shape into the surface's public fields, which paintEvent reads later. A click
 * travels from the surface through clicked() to the listener.
 */
#include "uiutilandroid/ButtonWidget.h"

#include "uiutilandroid/Button.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/MyColor.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

// The push button proper: a rounded, filled surface with press and hover
// highlights in the pressed colour, holding a row of image, label and image.
class ButtonWidget::Surface : public QAbstractButton {
public:
    explicit Surface(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("button"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        row = new QHBoxLayout(this);
        row->setSpacing(3);
        row->setContentsMargins(15, 0, 15, 0);
    }

    // The layout's own wish, but at least 64 by 36; a shrinked button drops that floor and becomes
    // as small as its content.
    QSize sizeHint() const override
    {
        QSize s = layout()->totalSizeHint();
        return s.expandedTo(shrinked ? QSize(0, 0) : QSize(64, 36));
    }
    QSize minimumSizeHint() const override { return shrinked ? QSize(0, 0) : QSize(64, 36); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    // Keeps the same floor for a label that wraps: where the row needs 20 pixels the answer is 36,
    // where it needs 50 it is 50.
    int heightForWidth(int w) const override
    {
        return qMax(layout()->totalHeightForWidth(w), shrinked ? 0 : 36);
    }

    QHBoxLayout* row = nullptr;
    std::optional<QColor> background;
    std::optional<QColor> pressed;
    QColor disabledFill = QColor(0, 0, 0, 30);
    double radius = 5;
    bool flat = false;
    bool shrinked = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A raised button gives up one more pixel at the right and bottom for its shadow. At 100
        // by 36 the shape ends at 98.5 by 34.5, and the shadow, moved by 1 and 1.5, ends at 99.5
        // by 36, still inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, flat ? -0.5 : -1.5, flat ? -0.5 : -1.5);
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        if (!flat) {
            // A raised button casts a small shadow.
            QPainterPath shadow;
            shadow.addRoundedRect(r.translated(1, 1.5), radius, radius);
            p.fillPath(shadow, QColor(0, 0, 0, isEnabled() ? 60 : 25));
        }
        QColor fill = background.value_or(palette().color(QPalette::Button));
        if (!isEnabled())
            fill = disabledFill;
        p.fillPath(shape, fill);
        if (isEnabled()) {
            // One highlight shows at a time: press beats hover, hover beats focus. The alpha of
            // the pressed colour itself is overwritten, so only its hue and shade count.
            QColor overlay = pressed.value_or(palette().color(QPalette::Dark));
            if (isDown())
                overlay.setAlphaF(0.5);
            else if (underMouse())
                overlay.setAlphaF(0.2);
            else if (hasFocus())
                overlay.setAlphaF(0.3);
            else
                overlay.setAlphaF(0);
            if (overlay.alpha() > 0)
                p.fillPath(shape, overlay);
        }
    }
};

// A name from the table replaces both given colours, while "flat" keeps those that are set and
// fills the gaps. An unknown name returns no colours, which makes the surface fall back to the
// palette.
ButtonWidget::StyleColors ButtonWidget::styleColors(const std::optional<QString>& style,
                                                    const std::optional<QColor>& background,
                                                    const std::optional<QColor>& pressed, bool night)
{
    const QString name = style.value_or(QString()).toLower();
    if (name.isEmpty())
        return {background, pressed ? pressed : std::optional<QColor>(MyColor::MyWhite1), false};
    struct Entry {
        const char* name;
        QColor background;
        QColor pressed;
    };
    // The names must be written in lower case, because the name looked up was lowered first:
    // "LightBlue" finds "lightblue".
    static const Entry table[] = {
        {"black", MyColor::MyGray1, MyColor::MyGray2},      {"lightblue", MyColor::MyBlue4, MyColor::MyBlue3},
        {"blue", MyColor::MyBlue3, MyColor::MyBlue2},       {"brown", MyColor::MyBrown1, MyColor::MyBrown2},
        {"cream", MyColor::MyCream3, MyColor::MyCream2},    {"cyan", MyColor::MyCyan3, MyColor::MyCyan2},
        {"lightgray", MyColor::MyWhite2, MyColor::MyWhite1}, {"gray", MyColor::MyGray5, MyColor::MyGray3},
        {"green", MyColor::MyGreen3, MyColor::MyGreen2},    {"orange", MyColor::MyOrange3, MyColor::MyOrange2},
        {"purple", MyColor::MyPurple3, MyColor::MyPurple2}, {"red", MyColor::MyRed3, MyColor::MyRed2},
        {"white", MyColor::MyWhite4, MyColor::MyWhite2},
    };
    for (const Entry& e : table)
        if (name == QLatin1String(e.name))
            return {e.background, e.pressed, false};
    if (name == QLatin1String("flat"))
        return {background ? background : (night ? MyColor::MyGray2 : MyColor::MyWhite4),
                pressed ? pressed : (night ? MyColor::MyGray2 : MyColor::MyGray3), true};
    return {std::nullopt, std::nullopt, false};
}

// Looks for the word anywhere in the gravity and tests "left" first, so a text holding both words
// aligns left.
Qt::Alignment ButtonWidget::textAlignmentFromGravity(const std::optional<QString>& gravity)
{
    if (gravity && gravity->contains(QLatin1String("left")))
        return Qt::AlignLeft;
    if (gravity && gravity->contains(QLatin1String("right")))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

namespace {
ViewWidgetParams withCenterGravity(ViewWidgetParams p)
{
    if (!p.gravity)
        p.gravity = QStringLiteral("center");
    return p;
}
} // namespace

// The base constructor cannot reach this class's syncContent through a virtual call, so the first
// rebuild runs at the end of this body, when the surface and the label exist. The params are
// copied, not moved, into the base because m_textAlign is computed from them afterwards.
ButtonWidget::ButtonWidget(ViewState* state, Button* view, ViewWidgetParams params, Options options,
                           QWidget* parent)
    : ViewWidget(state, view, withCenterGravity(params), parent, Deferred{}),
      m_options(std::move(options)),
      m_textAlign(textAlignmentFromGravity(withCenterGravity(params).gravity))
{
    setBuildOptions(BuildOptions::of(false, true, false));
    auto* outer = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_surface = new Surface(this);
    takeKeyboardOf(m_surface);
    outer->setWidgets({m_surface});
    m_label = new TextLabel(m_surface);
    m_label->setObjectName(QStringLiteral("label"));
    connect(m_surface, &QAbstractButton::clicked, this, &ButtonWidget::clicked);
    if (m_options.isExpandingText && getWidthConstraint() == -2) {
        // The explicit this-> matters: the bare name is the constructor's argument, and the base
        // already holds its own copy of that.
        this->params().layout_width = -1;
        needWidth = true;
    }
    rebuild(true);
}

ButtonWidget::~ButtonWidget() noexcept = default;

Button* ButtonWidget::getButton() const { return static_cast<Button*>(view()); }

QAbstractButton* ButtonWidget::button() const { return m_surface; }

// The listener is fetched at the time of the click, so one set after the last rebuild is the one
// that runs.
void ButtonWidget::clicked()
{
    if (!isViewEnabled())
        return;
    if (auto cb = getOnClicked())
        state_setState(cb);
}

// Rewrites the surface in full whatever the flag says. The view may be null for a button built
// from options alone, so each read of it is guarded.
void ButtonWidget::syncContent(bool)
{
    Button* b = getButton();
    const std::optional<int> maxLines = b && b->maxLines ? b->maxLines : m_options.maxLines;
    // A line limit other than 0 brings an ellipsis unless the options name an overflow; with no
    // limit or a limit of 0 the text is clipped.
    std::optional<TextOverflow> overflow = m_options.overflow;
    if (!overflow && maxLines && *maxLines != 0)
        overflow = TextOverflow::Ellipsis;
    const double size = b && b->fontSize > 0 ? b->fontSize : m_options.fontSize.value_or(defaultTextSize());
    const QColor colour = b && b->color
        ? *b->color
        : m_options.color.value_or(programForegroundColor().value_or(palette().color(QPalette::ButtonText)));

    QFont font;
    applyFontSize(font, size);
    if (m_options.fontWeight)
        font.setWeight(QFont::Weight(*m_options.fontWeight));
    // A disabled button drops the style's own colours, which at night look like an enabled
    // button's: a faint fill and dimmed text in the program text colour read as out of use
    // on either background.
    const bool enabled = isViewEnabled();
    QColor ink = programForegroundColor().value_or(palette().color(QPalette::ButtonText));
    ink.setAlphaF(0.12);
    m_surface->disabledFill = ink;
    // The fill has already been copied at 0.12, so the same variable can now be raised to serve as
    // the dimmed text colour.
    ink.setAlphaF(0.38);
    m_label->setTextFont(font);
    m_label->setTextColor(enabled ? colour : ink);
    m_label->setTextAlignment(m_textAlign);
    m_label->setMaxLines(maxLines);
    m_label->setOverflow(overflow.value_or(TextOverflow::Clip));
    if (b && b->textSpanned)
        m_label->setSpan(b->textSpanned);
    else
        m_label->setPlainText(b && b->text ? *b->text : m_options.text.value_or(QString()));

    // The row of image, label and image, aligned by the gravity.
    const QIcon left = b && !b->drawableLeft.isNull() ? b->drawableLeft : m_options.drawableLeft;
    // The options have no right image, so a button without a view shows none there.
    const QIcon right = b ? b->drawableRight : QIcon();
    const int imageSize = m_options.drawableSize.value_or(32);
    const std::optional<QColor> tint = b ? b->drawableTint : std::nullopt;
    QHBoxLayout* row = m_surface->row;
    // Old images must go before the row is filled again, or they would pile up as children of the
    // surface. takeAt hands over the layout item, which is deleted here, but not its widget: the
    // images are deleted later and the label is kept for reuse.
    while (row->count() > 0) {
        QLayoutItem* it = row->takeAt(0);
        if (it->widget() && it->widget() != m_label)
            it->widget()->deleteLater();
        delete it;
    }
    // The label takes the spare width only next to an image; without one the stretches below place
    // it by the gravity.
    const bool expanding = m_options.isExpandingText && (!left.isNull() || !right.isNull());
    auto image = [&](const QIcon& icon, const char* name) {
        auto* l = new QLabel(m_surface);
        l->setObjectName(QLatin1String(name));
        l->setPixmap(tintedPixmap(icon, QSize(imageSize, imageSize), tint));
        l->setFixedSize(imageSize, imageSize);
        // Lets presses and hover over the image count as the surface's own.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    const std::optional<QString> g = getGravity();
    // Tested in the order left, right, center, so "center|right" aligns right; a gravity with none
    // of these words aligns left.
    Qt::Alignment rowAlign = Qt::AlignLeft;
    if (g && g->contains(QLatin1String("left")))
        rowAlign = Qt::AlignLeft;
    else if (g && g->contains(QLatin1String("right")))
        rowAlign = Qt::AlignRight;
    else if (g && g->contains(QLatin1String("center")))
        rowAlign = Qt::AlignHCenter;
    // The spare width goes to the stretches with weight 1: the leading one for right, the trailing
    // one for left, both for centre. With 40 spare pixels a centred row gets 20 on each side.
    if (!expanding)
        row->addStretch(rowAlign & (Qt::AlignRight | Qt::AlignHCenter) ? 1 : 0);
    if (!left.isNull())
        row->addWidget(image(left, "drawableLeft"), 0, Qt::AlignVCenter);
    row->addWidget(m_label, expanding ? 1 : 0, Qt::AlignVCenter);
    if (!right.isNull())
        row->addWidget(image(right, "drawableRight"), 0, Qt::AlignVCenter);
    if (!expanding)
        row->addStretch(rowAlign & (Qt::AlignLeft | Qt::AlignHCenter) ? 1 : 0);

    // Colours by style.
    const std::optional<QColor> pressed = b && b->pressedColor ? b->pressedColor : params().pressedColor;
    const std::optional<QString> style = b && b->buttonStyle ? b->buttonStyle : m_options.buttonStyle;
    m_colors = styleColors(style, getBackgroundColor(), pressed, isTextColorNightMode());
    m_surface->background = m_colors.background;
    m_surface->pressed = m_colors.pressed;
    m_surface->flat = m_colors.flat;
    m_surface->radius = getBorderRadius().value_or(5);
    m_surface->shrinked = m_options.isShrinked.value_or(false);

    EdgeInsets pad = getPaddingEdgeInsets(15, 15).value_or(EdgeInsets{15, 0, 15, 0});
    // The default insets have no top or bottom, so they pass this test when the height constraint
    // is 0. A label 20 high then makes the row ask for 44, above the floor of 36.
    if (pad.top == 0 && pad.bottom == 0 && getHeightConstraint() == 0)
        pad.top = pad.bottom = 12;
    row->setContentsMargins(pad.toMargins());
    m_surface->setEnabled(enabled);
    // The node belongs to the view, not to this widget, so it is pointed at the present surface on
    // each sync.
    if (b)
        b->focusNode->attach(m_surface);
    // The surface's fields are plain members that announce nothing: a new size hint and a repaint
    // have to be asked for here.
    m_surface->updateGeometry();
    m_surface->update();
}
