/*
 * Hands the state of a ProgressBar to a child ProgressIndicator, which does the painting. At each
 * syncContent the view's own shape and value colour come first and the widget's options fill in
 * what it leaves unset.
 */
#include "uiutilandroid/ProgressBarWidget.h"

#include "uiutilandroid/ProgressBar.h"
#include "uiutilandroid/ProgressIndicator.h"
#include "uiutilandroid/ViewLayout.h"

ProgressBarWidget::ProgressBarWidget(ProgressBar* view, ViewState* state, ViewWidgetParams params, Options options,
                                     QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    setBuildOptions(BuildOptions::of(true, false, false));
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_indicator = new ProgressIndicator(this);
    m_indicator->setObjectName(QStringLiteral("progress"));
    l->setWidgets({m_indicator});
    // Comes last, because syncContent uses m_indicator.
    rebuild(true);
}

ProgressBarWidget::~ProgressBarWidget() noexcept = default;

ProgressBar* ProgressBarWidget::getProgressBar() const { return static_cast<ProgressBar*>(view()); }

void ProgressBarWidget::syncContent(bool)
{
    ProgressBar* v = getProgressBar();
    const bool circular = v && v->isCircular ? *v->isCircular : m_options.isCircular.value_or(false);
    m_indicator->setCircular(circular);
    m_indicator->setValue(v ? v->value : std::nullopt);
    // The background colour is the track, not a fill behind it.
    m_indicator->setTrackColor(getBackgroundColor());
    m_indicator->setValueColor(v && v->valueColor ? v->valueColor : m_options.valueColor);
    // The option counts for the circular shape only: with circularStrokeWidth 6 a circle gets 6, a
    // linear bar still 4.
    m_indicator->setStrokeWidth(circular ? m_options.circularStrokeWidth.value_or(4) : 4);
}
