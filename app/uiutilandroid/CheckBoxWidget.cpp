/*
 * Keeps a row of mark and label in step with a CheckBox. The state lives in the view's checked
 * field: a tap flips it there, rebuilds and then runs a callback, while syncContent copies it into
 * the row. A RadioButton shares this path and also reports its value to its group when it turns
 * on.
 */
#include "uiutilandroid/CheckBoxWidget.h"

#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

CheckBoxWidget::CheckBoxWidget(CheckBox* view, ViewState* state, ViewWidgetParams params, Options options,
                               QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    setBuildOptions(BuildOptions::of(true, true, false));
    // Replaces whatever height the caller passed, while a width is replaced only when it is -2.
    this->params().layout_height = -2;
    if (getWidthConstraint() == -2)
        this->params().layout_width = -1;
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_row = new CheckMarkRow(CheckMarkRow::Shape::Box, this);
    m_row->setObjectName(QStringLiteral("checkBox"));
    l->setWidgets({m_row});
    connect(m_row, &QAbstractButton::clicked, this, &CheckBoxWidget::tapped);
    rebuild(true);
}

CheckBoxWidget::~CheckBoxWidget() noexcept = default;

CheckBox* CheckBoxWidget::getCheckBox() const { return static_cast<CheckBox*>(view()); }

// A checked box is filled with the label colour itself, so the tick needs a shade that stands out
// from it.
QColor CheckBoxWidget::markColor(const QColor& label)
{
    const quint32 c = label.rgb();
    return LegacyExtensions::toColor(MyColor::isDarkColor(c) ? MyColor::toBrightThird(c) : MyColor::toDarkThird(c));
}

QColor CheckBoxWidget::boxColor(const QColor& label, bool checked)
{
    return checked ? label : LegacyExtensions::toColor(MyColor::darker(label.rgb()));
}

void CheckBoxWidget::tapped()
{
    CheckBox* v = getCheckBox();
    if (!v || !isViewEnabled())
        return;
    // A rebuild or callback may destroy this widget, so self is tested before each later use of
    // it.
    QPointer<CheckBoxWidget> self(this);
    state_setState([v, this, self] {
        // Unset counts as off, so the first tap checks the box. The flip and the rebuild come
        // before the callback, which therefore reads the new state; onCheckedChanged, when set,
        // runs in place of the click listener.
        const bool on = !v->checked.value_or(false);
        v->checked = on;
        if (auto* radio = dynamic_cast<RadioButton*>(v); radio && on)
            radio->setGroupCurValue(radio->value.value_or(-1));
        if (self)
            rebuild(false);
        if (v->onCheckedChanged)
            v->onCheckedChanged();
        else if (auto cb = self ? getOnClicked() : std::function<void()>())
            cb();
    });
}

void CheckBoxWidget::syncContent(bool)
{
    CheckBox* v = getCheckBox();
    // Once assigned, checked has a value and this is skipped, so a later rebuild cannot undo the
    // user's choice.
    if (v && m_options.checked && !v->checked) {
        v->checked = m_options.checked;
        if (auto* radio = dynamic_cast<RadioButton*>(v); radio && *m_options.checked)
            radio->setGroupCurValue(radio->value.value_or(-1));
    }
    const double size = m_options.fontSize.value_or(defaultTextSize());
    const QColor colour = v && v->color
        ? *v->color
        : m_options.color.value_or(programForegroundColor().value_or(palette().color(QPalette::WindowText)));
    const bool on = v && v->checked.value_or(false);
    m_row->setMark(on, boxColor(colour, on), markColor(colour));
    QFont font;
    applyFontSize(font, size);
    TextLabel* label = m_row->label();
    label->setTextFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignLeft);
    label->setMaxLines(m_options.maxLines);
    label->setOverflow(m_options.maxLines && *m_options.maxLines != 0 ? TextOverflow::Ellipsis : TextOverflow::Clip);
    label->setPlainText(v && v->text ? *v->text : m_options.text.value_or(QString()));
    m_row->setLabelExpanding(getWidthConstraint() == -1);
    m_row->setEnabled(isViewEnabled());
    m_row->updateGeometry();
}
