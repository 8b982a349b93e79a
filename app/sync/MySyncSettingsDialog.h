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

    std::shared_ptr<MyButtonCream> syncOtherButton;
    std::shared_ptr<MyButtonBlue> deleteLocalDataButton;
    std::shared_ptr<MyButtonBlue> deleteServerDataButton;
    std::shared_ptr<RadioButton> syncOnRadioButton;
    std::shared_ptr<RadioButton> syncOffRadioButton;
    std::shared_ptr<TextView> emailTextView;
    std::shared_ptr<MyCollapseLinearLayout> syncOtherLayout;
    std::shared_ptr<MyButtonBlue> okButton;

    void initState() override;
    std::shared_ptr<View> layout_sync_settings();
    void okButtonClicked();
    void syncOtherButtonClicked();
    void setOtherButtonBackground(bool open);
    void deleteLocalDataButtonClicked();
    void deleteServerDataButtonClicked();

private:
    std::shared_ptr<View> m_content;
};

/// The confirmation of one of the two deletions: a drawn code typed back.
class MySyncDeleteDialogBase : public MyDialog {
public:
    explicit MySyncDeleteDialogBase(bool cloud);
    ~MySyncDeleteDialogBase() noexcept override;

    bool cloud;
    std::shared_ptr<TextView> codeTextView;
    std::shared_ptr<TextView> emailTextView;
    std::shared_ptr<EditText> codeEditText;
    QString code;
    std::shared_ptr<MyButtonBlue> deleteButton;
    std::shared_ptr<MyButtonBlue> cancelButton;

    void initState() override;
    std::shared_ptr<View> layout_sync_delete();
    void okButtonClicked();

protected:
    /// What a matching code does.
    virtual void deleteData() = 0;

private:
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
