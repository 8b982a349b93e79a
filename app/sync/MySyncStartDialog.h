#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class CheckBox;
class MyButtonBlue;
class MyButtonCream;
class TextView;

/// The offer to synchronise, with the switch for automatic synchronisation
/// and, when the automatic check opened it, for offering it again.
class MySyncStartDialog : public MyDialog {
public:
    explicit MySyncStartDialog(bool fromAutoCheck);
    ~MySyncStartDialog() noexcept override;

    void initState() override;
    std::shared_ptr<View> layout_sync_start();
    /// Stores both check boxes, shown or not.
    void save();
    /// What Cancel keeps: only whether to offer again. Automatic sync is
    /// switched on by Ok alone, since a declined offer must not start syncs.
    void saveDeclined();

private:
    bool m_fromAutoCheck;
    std::shared_ptr<TextView> m_syncEmailTextView;
    std::shared_ptr<CheckBox> m_syncOnCheckBox;
    std::shared_ptr<CheckBox> m_syncAutoAskCheckBox;
    std::shared_ptr<MyButtonBlue> m_okButton;
    std::shared_ptr<MyButtonCream> m_cancelButton;

    std::shared_ptr<View> m_content;
};
