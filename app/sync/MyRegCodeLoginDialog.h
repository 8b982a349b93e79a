#pragma once

#include "uiutil/MyDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class EditText;
class LinearLayout;
class MyButtonBlue;
class MyButtonCream;
class MyCollapseLinearLayout;
class MyRegWeb;
class TextView;

/// The account dialog: e-mail, name and the password of an existing account
/// or a new password twice; it asks the account service whether the e-mail
/// is known while the user types, and saves the account with it.
class MyRegCodeLoginDialog : public MyDialog {
public:
    explicit MyRegCodeLoginDialog(std::function<void()> callback);
    ~MyRegCodeLoginDialog() noexcept override;

    /// Builds and shows the dialog; callback runs after a successful save.
    static void open(std::function<void()> callback);
    /// Asks the service to send the password mail to the stored e-mail.
    static void forgotPassword();
    /// The next dialog opens saying that the service refused the stored password.
    static void markStoredPasswordRefused();
    /// What the account service keeps of a name and of an e-mail address.
    static constexpr int kNameLength = 200;
    static constexpr int kEmailLength = 254;

    /// Closed without a successful save: the account stored before goes back, so a
    /// failed or refused login does not become the account.
    void restoreUnsavedAccount();

    void initState() override;
    std::shared_ptr<View> layout_regcode_login();
    void setTitle2();
    /// Runs the account check for a text other than the last one asked about.
    void emailChanged(const QString& text);
    void checkAndSave();
    void checkAndSave2(const MyRegWeb& record);
    void setOtherButtonBackground();
    void setOtherButtonBackground2(bool open);
    /// The layout of an existing account (password field) or of a new one (new password twice).
    void switchLayout(bool existing);
    bool isNewPasswordOpen() const;

private:
    std::shared_ptr<MyButtonBlue> m_saveButton;
    std::shared_ptr<MyButtonCream> m_cancelButton;
    std::shared_ptr<EditText> m_nameEditText;
    std::shared_ptr<EditText> m_emailEditText;
    std::shared_ptr<EditText> m_passwordEditText;
    std::shared_ptr<EditText> m_newPasswordEditText;
    std::shared_ptr<EditText> m_newPassword2EditText;
    std::shared_ptr<LinearLayout> m_passwordLabelLayout;
    std::function<void()> m_callback;
    std::shared_ptr<MyCollapseLinearLayout> m_newPasswordLayout;
    std::shared_ptr<MyButtonCream> m_newPasswordButton;
    std::optional<QString> m_emailAtOpening;
    std::shared_ptr<TextView> m_infoTextView;
    /// Shown when the sync run opened the dialog because the stored password was refused.
    std::shared_ptr<TextView> m_refusedTextView;
    std::optional<QString> m_lastQueriedEmail;
    /// The account as it was before the first Save of this dialog; null once a save succeeded.
    struct AccountBefore {
        std::vector<std::pair<QString, QString>> properties;
        QString hash;
    };
    std::optional<AccountBefore> m_accountBeforeSave;

    std::shared_ptr<View> m_content;
    std::weak_ptr<MyRegCodeLoginDialog> self() const;
    /// Closed or closing: a field that loses the focus then asks nothing.
    bool isClosing() const;
    bool m_storedPasswordRefused = false;
    void setPasswordHint(bool stored);
};
