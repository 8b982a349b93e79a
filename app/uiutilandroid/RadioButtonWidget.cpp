/*
 * Shows a RadioButton as a row with a round mark and a label, and turns a click on the row into a
 * new value for the group. The mark is worked out from the group's current value at each
 * syncContent rather than stored here, so it follows changes made through other buttons as well.
 */
#include "uiutilandroid/RadioButtonWidget.h"

#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/ViewLayout.h"

RadioButtonWidget::RadioButtonWidget(RadioButton* view, ViewState* state, ViewWidgetParams params, Options options,
                                     QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    setBuildOptions(BuildOptions::of(true, true, false));
    // The explicit this-> is needed: the constructor's parameter of the same name hides the method
    // and has already been moved from.
    this->params().layout_width = -2;
    this->params().layout_height = -2;
    if (m_options.expandingText && getWidthConstraint() == -2)
        this->params().layout_width = -1;
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_row = new CheckMarkRow(CheckMarkRow::Shape::Circle, this);
    m_row->setObjectName(QStringLiteral("radioButton"));
    l->setWidgets({m_row});
    connect(m_row, &QAbstractButton::clicked, this, &RadioButtonWidget::tapped);
    // Comes last, because syncContent uses m_row.
    rebuild(true);
}

RadioButtonWidget::~RadioButtonWidget() noexcept = default;

RadioButton* RadioButtonWidget::getRadioButton() const { return static_cast<RadioButton*>(view()); }

void RadioButtonWidget::tapped()
{
    RadioButton* v = getRadioButton();
    if (!v || !isViewEnabled())
        return;
    // Tapping the current choice again changes nothing.
    if (v->value && v->getGroupCurValue() == *v->value)
        return;
    // Lets the lambda check that this widget still exists before it calls getOnClicked on it.
    QPointer<RadioButtonWidget> self(this);
    state_setState([v, this, self] {
        v->setGroupCurValue(v->value.value_or(-1));
        if (v->onCheckedChanged)
            v->onCheckedChanged();
        else if (auto cb = self ? getOnClicked() : std::function<void()>())
            cb();
    });
}

void RadioButtonWidget::syncContent(bool)
{
    RadioButton* v = getRadioButton();
    // The option applies only while the view's state is unset. setGroupCurValue then gives the
    // buttons a definite state, so later syncs leave the user's choice alone.
    if (v && m_options.checked.value_or(false) && !v->checked)
        v->setGroupCurValue(v->value.value_or(-1));
    const double size = m_options.fontSize.value_or(defaultTextSize());
    const QColor colour = v && v->color ? *v->color
                                        : programForegroundColor().value_or(palette().color(QPalette::WindowText));
    // With values 1, 2, 3 and a current value of 2, only the second button is marked; a button
    // without a value is not marked.
    const bool on = v && v->value && *v->value == v->getGroupCurValue();
    m_row->setMark(on, CheckBoxWidget::boxColor(colour, on), CheckBoxWidget::markColor(colour));
    QFont font;
    applyFontSize(font, size);
    TextLabel* label = m_row->label();
    label->setTextFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignLeft);
    label->setMaxLines(std::nullopt);
    label->setPlainText(v && v->text ? *v->text : m_options.text.value_or(QString()));
    m_row->setLabelExpanding(getWidthConstraint() == -1);
    m_row->setEnabled(isViewEnabled());
    m_row->updateGeometry();
}
