/*
 * Wraps a QSlider whose integer steps are hundredths of the view's unit. Data goes down in
 * syncContent(), which copies range, position, colours and focus node from the SeekBar, and comes
 * back up through moved(), which turns steps into a fraction and hands it to the view's callback
 * inside a state change. The slider has to exist before the first rebuild, since syncContent()
 * uses it unchecked.
 */
#include "uiutilandroid/SeekBarWidget.h"

#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/MyException.h"

#include <QSlider>

namespace {
ViewWidgetParams seekBarParams(int marginLeft, int marginRight)
{
    ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
    p.id = QStringLiteral("playSeekBar");
    p.minHeight = 30;
    p.layout_marginLeft = marginLeft;
    p.layout_marginRight = marginRight;
    return p;
}
} // namespace

SeekBarWidget::SeekBarWidget(int marginLeft, int marginRight, SeekBar* view, ViewState* state, QWidget* parent)
    : ViewWidget(state, view,
                 seekBarParams(marginLeft, marginRight), parent, Deferred{})
{
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setTracking(true);
    // Focus means the user is dragging: the window's first focus must not land here.
    m_slider->setFocusPolicy(Qt::ClickFocus);
    l->setWidgets({m_slider});
    connect(m_slider, &QSlider::sliderMoved, this, &SeekBarWidget::moved);
    // Qt adjusts sliderPosition before it emits this signal but updates value only afterwards, so
    // the position is what gets reported. SliderMove is left out because sliderMoved already
    // covers a drag.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks on the track and keys move the thumb too.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            moved(m_slider->sliderPosition());
    });
    rebuild(true);
}

SeekBarWidget::~SeekBarWidget() noexcept = default;

SeekBar* SeekBarWidget::getSeekBar() const { return static_cast<SeekBar*>(view()); }

void SeekBarWidget::moved(int steps)
{
    SeekBar* v = getSeekBar();
    if (!v)
        return;
    // The cast keeps the fraction: 1234 steps become 12.34, where integer division would give 12.
    const double value = double(steps) / kStepsPerUnit;
    state_setState([v, value] {
        if (!v->onSeekBarChange)
            throw MyException(QStringLiteral("The slider has no change callback."));
        v->onSeekBarChange(value);
    });
}

void SeekBarWidget::syncContent(bool)
{
    SeekBar* v = getSeekBar();
    if (!v)
        return;
    // The range goes first because setValue() clamps to it; a max of 300 gives 0 to 30000, a
    // negative max an empty range.
    m_slider->setRange(0, qMax(0, v->max) * kStepsPerUnit);
    // During a drag the thumb belongs to the user, so a rebuild with an older progress must not
    // pull it back.
    if (!m_slider->isSliderDown())
        m_slider->setValue(v->progress * kStepsPerUnit);
    QString css;
    if (v->activeColor)
        css += QStringLiteral("QSlider::sub-page:horizontal { background: %1; height: 4px; border-radius: 2px; }")
                   .arg(v->activeColor->name(QColor::HexArgb));
    if (v->inactiveColor)
        css += QStringLiteral("QSlider::add-page:horizontal { background: %1; height: 4px; border-radius: 2px; }")
                   .arg(v->inactiveColor->name(QColor::HexArgb));
    if (v->thumbColor)
        css += QStringLiteral("QSlider::handle:horizontal { background: %1; width: 16px; margin: -6px 0; "
                              "border-radius: 8px; }")
                   .arg(v->thumbColor->name(QColor::HexArgb));
    if (!css.isEmpty())
        css += QStringLiteral("QSlider::groove:horizontal { height: 4px; }");
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is skipped.
    if (m_slider->styleSheet() != css)
        m_slider->setStyleSheet(css);
    v->focusNode->attach(m_slider);
    m_slider->setEnabled(isViewEnabled());
}
