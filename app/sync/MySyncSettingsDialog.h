#pragma once

#include "uiutil/MyDialog.h"

#include <QString>

#include <memory>

class EditText;
class MyButtonBlue;
class MyButtonCream;
class MyCollapseLinearLayout;
class RadioButton;
class TextView;

/// Automatic synchronisation on or off, the account e-mail, and the two
/// deletions under "Special operations".
class MySyncSettingsDialog : public MyDialog {
public:
    MySyncSettingsDialog();
    ~MySyncSettingsDialog() noexcept override;

    void initState() override;
    std::shared_ptr<View> layout_sync_settings();
    void okButtonClicked();
    void syncOtherButtonClicked();
    void setOtherButtonBackground(bool open);
    void deleteLocalDataButtonClicked();
    void deleteServerDataButtonClicked();

private:
    std::shared_ptr<MyButtonCream> m_syncOtherButton;
    std::shared_ptr<MyButtonBlue> m_deleteLocalDataButton;
    std::shared_ptr<MyButtonBlue> m_deleteServerDataButton;
    std::shared_ptr<RadioButton> m_syncOnRadioButton;
    std::shared_ptr<RadioButton> m_syncOffRadioButton;
    std::shared_ptr<TextView> m_emailTextView;
    std::shared_ptr<MyCollapseLinearLayout> m_syncOtherLayout;
    std::shared_ptr<MyButtonBlue> m_okButton;

    std::shared_ptr<View> m_content;
};

/// The confirmation of one of the two deletions: a drawn code typed back.
class MySyncDeleteDialogBase : public MyDialog {
public:
    explicit MySyncDeleteDialogBase(bool cloud);
    ~MySyncDeleteDialogBase() noexcept override;

    void initState() override;
    std::shared_ptr<View> layout_sync_delete();
    void okButtonClicked();

protected:
    /// What a matching code does.
    virtual void deleteData() = 0;

private:
    bool m_cloud;
    std::shared_ptr<TextView> m_codeTextView;
    std::shared_ptr<TextView> m_emailTextView;
    std::shared_ptr<EditText> m_codeEditText;
    QString m_code;
    std::shared_ptr<MyButtonBlue> m_deleteButton;
    std::shared_ptr<MyButtonBlue> m_cancelButton;

    std::shared_ptr<View> m_content;
};

/// Asks the next synchronisation to delete the account's data in the cloud.
class MySyncDeleteServerDialog : public MySyncDeleteDialogBase {
public:
    MySyncDeleteServerDialog() : MySyncDeleteDialogBase(true) {}
    std::shared_ptr<View> layout_sync_delete_server() { return layout_sync_delete(); }

protected:
    void deleteData() override;
};

/// Deletes the synchronised data stored on this computer at once.
class MySyncDeleteLocalDialog : public MySyncDeleteDialogBase {
public:
    MySyncDeleteLocalDialog() : MySyncDeleteDialogBase(false) {}
    std::shared_ptr<View> layout_sync_delete_local() { return layout_sync_delete(); }

protected:
    void deleteData() override;
};
