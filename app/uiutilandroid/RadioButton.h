#pragma once

#include "uiutilandroid/CheckBox.h"

#include <QList>

class RadioButton;
using RadioButtonGroup = QList<std::weak_ptr<RadioButton>>;

/// One of a group of choices; its value is its number in the group (1 for the first).
class RadioButton : public CheckBox {
public:
    RadioButton();

    /// All buttons of the group, this one included (one list shared by all).
    std::shared_ptr<RadioButtonGroup> group;
    std::optional<int> value;

    /// Joins the buttons into one group numbered 1, 2, 3 ...
    static void setGroup(const QList<std::shared_ptr<RadioButton>>& buttons);
    /// Checks exactly the buttons of the group whose value is the given one.
    void setGroupCurValue(int value);
    /// The value of the first checked button of the group; -1 when none.
    int getGroupCurValue() const;
    /// Checks this button (unchecking the others) or unchecks it.
    void setChecked(bool checked);

    ViewWidget* buildCustomWidget(ViewState* state) override;

private:
    QList<RadioButton*> members() const;
};
