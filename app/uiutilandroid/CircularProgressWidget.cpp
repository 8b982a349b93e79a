/*
 * Shows a running circle that fills its widget. The constructor builds the indicator once, and
 * each content sync puts it back to having no value and takes the track colour from the
 * background.
 */
#include "uiutilandroid/CircularProgressWidget.h"

#include "uiutilandroid/CircularProgress.h"
#include "uiutilandroid/ProgressIndicator.h"
#include "uiutilandroid/ViewLayout.h"

namespace {
// Parameters other than these four keep their defaults, so whatever else a caller sets has no
// effect on this widget.
ViewWidgetParams onlyOwn(const ViewWidgetParams& p)
{
    ViewWidgetParams out;
    out.id = p.id;
    out.layout_gravity = p.layout_gravity;
    out.padding = p.padding;
    out.backgroundColor = p.backgroundColor;
    return out;
}
} // namespace

CircularProgressWidget::CircularProgressWidget(CircularProgress* view, ViewState* state, ViewWidgetParams params,
                                               QWidget* parent)
    : ViewWidget(state, view, onlyOwn(params), parent, Deferred{})
{
    setBuildOptions(BuildOptions::of(false, true, true));
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_indicator = new ProgressIndicator(this);
    m_indicator->setObjectName(QStringLiteral("progress"));
    m_indicator->setCircular(true);
    l->setWidgets({m_indicator});
    // Has to come after the indicator is created, because syncContent dereferences it.
    rebuild(true);
}

CircularProgressWidget::~CircularProgressWidget() noexcept = default;

void CircularProgressWidget::syncContent(bool)
{
    m_indicator->setValue(std::nullopt);
    m_indicator->setTrackColor(getBackgroundColor());
}
