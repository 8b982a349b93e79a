/*
 * Shows the login form of the sync account, checks the input, registers it with the service and
 * stores the account locally. Leaving the e-mail field asks the service whether the address has a
 * password, and the answer switches the form between login and new account. Saving writes the
 * typed account into the system properties before the request and keeps the former values in
 * m_accountBeforeSave. checkAndSave2 drops that copy on success; otherwise restoreUnsavedAccount
 * puts it back when the dialog closes. Requests run in coroutines that hold the dialog weakly and
 * post their results.
 */
#include "sync/MyRegCodeLoginDialog.h"

#include "sync/MySyncUtil.h"

#include "sync/MyIOException.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegUtil.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncProtocol.h"
#include "sync/MySyncViews.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyHomePageUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyCollapseLinearLayout.h"
#include "uiutil/MyModalRoute.h"
#include "uiutil/MyProgressDialog.h"
#include "util/MyUtil.h"


namespace {

// Shown in the empty password field while a login hash is stored. Its length is fixed, so it tells
// nothing about the length of the real password.
const QString kHint = QStringLiteral("*************************");
// Dark brown on the cream buttons: over 7:1 against their ground.
const QColor kCreamButtonText(0x3e, 0x27, 0x23);

// Outlives the dialogs: markStoredPasswordRefused sets it while no dialog need exist, and the next
// one constructed takes it over and clears it.
bool g_storedPasswordRefused = false;

// The properties checkAndSave overwrites before the service has agreed. A key written there but
// left out here would keep its new value after Cancel.
const QString kAccountKeys[] = {QStringLiteral("USEREMAIL"), QStringLiteral("USERNAME"), QStringLiteral("EMAIL_RANDOM")};

// Rethrows the stored exception to sort it by type: a request lost on the way gets the advice to
// check the connection, anything else its own message. The pointer must not be null, because
// rethrowing a null one is undefined.
void showRequestFailure(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const MyIOException&) {
        MyUtil::msgError2(syncviews::tr(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_")));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

} // namespace

MyRegCodeLoginDialog::MyRegCodeLoginDialog(std::function<void()> afterSave) : m_callback(std::move(afterSave))
{
    setDesignedDialog();
    // Reads and clears the flag in one step, so the refusal is reported by one dialog and not
    // again by the next.
    m_storedPasswordRefused = std::exchange(g_storedPasswordRefused, false);
}

void MyRegCodeLoginDialog::markStoredPasswordRefused() { g_storedPasswordRefused = true; }

// A dialog without a route counts as closing too, so callers need no separate test for one that is
// not on screen.
bool MyRegCodeLoginDialog::isClosing() const
{
    const MyModalRoute* layer = route();
    return !layer || layer->isPopped();
}

MyRegCodeLoginDialog::~MyRegCodeLoginDialog() noexcept = default;

// The callback belongs to a successful save: checkAndSave2 hands it to dismiss, while Cancel
// dismisses without it.
void MyRegCodeLoginDialog::open(std::function<void()> callback)
{
    MyUtil::launch([callback]() -> QCoro::Task<> {
        // The stored hash decides the password hint; read it before building.
        co_await MyRegLoginStore::load();
        auto dialog = std::make_shared<MyRegCodeLoginDialog>(callback);
        dialog->show();
        if (MyModalRoute* route = dialog->route()) {
            // Cancel, the close button, Escape: every way out that is not a save.
            std::weak_ptr<MyRegCodeLoginDialog> weak = dialog;
            // The earlier handler is kept and runs first. The dialog is held weakly so that its
            // route does not keep it alive. If the pop follows a save, m_accountBeforeSave is
            // already empty and the restore returns at once.
            route->onPopped = [weak, before = route->onPopped](MyModalRoute::PopReason reason) {
                if (before)
                    before(reason);
                if (auto d = weak.lock())
                    d->restoreUnsavedAccount();
            };
        }
    });
}

// Gives listeners and coroutines a handle that does not extend the dialog's life. It needs a
// shared_ptr that already owns the dialog, so it cannot be used in the constructor, where
// shared_from_this would throw.
std::weak_ptr<MyRegCodeLoginDialog> MyRegCodeLoginDialog::self() const
{
    return std::static_pointer_cast<MyRegCodeLoginDialog>(std::const_pointer_cast<MyDialog>(shared_from_this()));
}

void MyRegCodeLoginDialog::setTitle2() { setTitle(syncviews::tr(QStringLiteral("Login_data"))); }

// The order matters: the fields must exist before layout_regcode_login places them, and the layout
// must exist before it can be collapsed or its button given an arrow. The e-mail query comes last
// because its answer changes all of these.
void MyRegCodeLoginDialog::initState()
{
    MyDialog::initState();
    setTitle2();
    const auto weak = self();
    m_saveButton = std::make_shared<MyButtonBlue>();
    m_saveButton->id = QStringLiteral("saveButton");
    m_saveButton->text = syncviews::tr(QStringLiteral("Save"));
    m_saveButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->checkAndSave();
    };
    m_cancelButton = std::make_shared<MyButtonCream>();
    m_cancelButton->id = QStringLiteral("cancelButton");
    m_cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    m_cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    // White on cream is too faint to read; the cream ground is the same by day and night.
    m_cancelButton->color = kCreamButtonText;
    addDialogButton(m_saveButton);
    addDialogButton(m_cancelButton, true);

    m_emailEditText = syncviews::field(QStringLiteral("emailEditText"));
    m_emailEditText->keyboardType = TextInputType::EmailAddress;
    m_emailEditText->maxLength = kEmailLength;
    m_nameEditText = syncviews::field(QStringLiteral("nameEditText"));
    m_nameEditText->textCapitalization = TextCapitalization::Words;
    m_nameEditText->maxLength = kNameLength;
    m_passwordEditText = syncviews::field(QStringLiteral("passwordEditText"), true);
    m_newPasswordEditText = syncviews::field(QStringLiteral("newPasswordEditText"), true);
    m_newPassword2EditText = syncviews::field(QStringLiteral("newPassword2EditText"), true);
    m_newPassword2EditText->textInputAction = TextInputAction::Done;
    // The e-mail's size, 1.2 times the Bible text's, for every field: one form, one size.
    for (const auto& f :
         {m_emailEditText, m_nameEditText, m_passwordEditText, m_newPasswordEditText, m_newPassword2EditText})
        f->setTextSize(FontProperty::getFontSize() * 1.2);

    auto sys = AppUtil::getSysDataDb();
    const QString name = sys->getProperty(QStringLiteral("USERNAME"));
    if (!name.isEmpty())
        m_nameEditText->setText(name);
    // The address at opening is remembered to tell a change of account from a save under the same
    // address. It stays unset when the property is null; an empty one is remembered but later
    // treated like none.
    const QString stored = sys->getProperty(QStringLiteral("USEREMAIL"));
    if (!stored.isNull())
        m_emailAtOpening = stored;
    if (!stored.isEmpty())
        m_emailEditText->setText(stored);
    m_emailEditText->setOnFocusChangeListener([weak] {
        // Closing the dialog takes the focus away too: that asks nothing.
        if (auto d = weak.lock())
            if (!d->m_emailEditText->isFocused() && !d->isClosing())
                d->emailChanged(d->m_emailEditText->getText());
    });
    setPasswordHint(!MyRegLoginStore::get().isEmpty());

    m_newPasswordButton = std::make_shared<MyButtonCream>();
    m_newPasswordButton->id = QStringLiteral("newPasswordButton");
    m_newPasswordButton->text = syncviews::tr(QStringLiteral("New_password"));
    m_newPasswordButton->setTextSize(13);
    m_newPasswordButton->color = kCreamButtonText;
    m_newPasswordButton->drawableTint = kCreamButtonText;
    m_newPasswordButton->layout_width = View::WRAP_CONTENT;
    m_newPasswordButton->layout_marginTop = 8;
    m_newPasswordButton->onClickListener = [weak] {
        if (auto d = weak.lock()) {
            // Closing the section also empties both fields. Otherwise checkAndSave would still
            // read the hidden text and send it as a new password.
            if (d->isNewPasswordOpen()) {
                d->m_newPasswordLayout->collapse();
                d->m_newPasswordEditText->setText(QString());
                d->m_newPassword2EditText->setText(QString());
            } else {
                d->m_newPasswordLayout->expand();
            }
            d->setOtherButtonBackground();
            d->setState([] {});
        }
    };
    // Builds the views now instead of when the content is first asked for, since the lines below
    // already use m_newPasswordLayout. The builder passed to addDialogContent then returns the
    // same views.
    layout_regcode_login();
    addDialogContent([this] { return layout_regcode_login(); });
    m_newPasswordLayout->collapse();
    setOtherButtonBackground();
    // Asks about the address filled in from the properties, so the form fits the account before
    // the user has touched the field.
    emailChanged(m_emailEditText->getText());
}

// Builds the content once and returns the same object on later calls. The listeners and
// switchLayout change these views through members, so a second set would leave them working on
// views that are not shown.
std::shared_ptr<View> MyRegCodeLoginDialog::layout_regcode_login()
{
    if (m_content)
        return m_content;
    using syncviews::label;
    m_passwordLabelLayout = syncviews::column(
        QStringLiteral("passwordLabelLayout"),
        {label(QStringLiteral("passwordTextView"), syncviews::tr(QStringLiteral("Password")) + QStringLiteral(":"))});
    m_newPasswordLayout = std::make_shared<MyCollapseLinearLayout>();
    m_newPasswordLayout->id = QStringLiteral("newPasswordLayout");
    m_newPasswordLayout->setOrientation(LinearLayout::VERTICAL);
    m_newPasswordLayout->layout_width = View::MATCH_PARENT;
    m_newPasswordLayout->layout_height = View::WRAP_CONTENT;
    m_newPasswordLayout->children = {label(QStringLiteral("newPasswordTextView"),
                                           syncviews::tr(QStringLiteral("New_password")) + QStringLiteral(" (") +
                                               syncviews::tr(QStringLiteral("arbitrary")) + QStringLiteral("):")),
                                     m_newPasswordEditText,
                                     label(QStringLiteral("newPassword2TextView"),
                                           syncviews::tr(QStringLiteral("New_password")) + QStringLiteral(" (") +
                                               syncviews::tr(QStringLiteral("Again")) + QStringLiteral("):")),
                                     m_newPassword2EditText};
    m_infoTextView = label(QStringLiteral("infoTextView"), QString());
    m_infoTextView->layout_marginTop = 12;
    // The label is created empty and filled afterwards because the HTML conversion needs the
    // finished text view as an argument.
    m_infoTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(
        QStringLiteral("<a href=\"") + MyHomePageUtil::getMyHomePagePrivacyPolicy() + QStringLiteral("\">") +
            syncviews::tr(QStringLiteral("Privacy policy")) + QStringLiteral("</a>"),
        *m_infoTextView));
    m_refusedTextView =
        label(QStringLiteral("refusedTextView"), syncviews::tr(QStringLiteral("Incorrect_password")), 0, true);
    m_refusedTextView->layout_marginBottom = 8;
    // Visible when the dialog was opened after the stored password had been refused, so the user
    // sees why the login is asked for again.
    m_refusedTextView->setVisibility(m_storedPasswordRefused ? View::VISIBLE : View::GONE);
    auto content = syncviews::column(
        QStringLiteral("regcodeLoginLayout"),
        {m_refusedTextView,
         label(QStringLiteral("emailTextView"), syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(":")),
         m_emailEditText,
         label(QStringLiteral("nameTextView"), syncviews::tr(QStringLiteral("Name")) + QStringLiteral(":")),
         m_nameEditText, m_passwordLabelLayout, m_passwordEditText, m_newPasswordButton, m_newPasswordLayout,
         m_infoTextView});
    content->onClickListener = [] { SpecUtil::hideKeyboard(); };
    m_content = content;
    return m_content;
}

void MyRegCodeLoginDialog::setPasswordHint(bool stored) { m_passwordEditText->hint = stored ? kHint : QString(); }

bool MyRegCodeLoginDialog::isNewPasswordOpen() const
{
    // A visibility that was never set counts as visible, hence as open. Before the layout is built
    // the answer is closed.
    return m_newPasswordLayout && m_newPasswordLayout->visibility.value_or(View::VISIBLE) == View::VISIBLE;
}

void MyRegCodeLoginDialog::setOtherButtonBackground() { setOtherButtonBackground2(isNewPasswordOpen()); }

void MyRegCodeLoginDialog::setOtherButtonBackground2(bool open)
{
    m_newPasswordButton->setCompoundDrawablesWithIntrinsicBounds(QIcon(), open ? SpecUtil::getArrowDownIcon(nullptr)
                                                                               : SpecUtil::getArrowNextIcon(nullptr));
}

// With an existing account the form asks for the current password and offers a new one behind a
// button. Without one, the password field is hidden and the new-password section is opened
// instead. The enabled flag is more than looks: checkAndSave demands the current password for a
// change only while the field is enabled.
void MyRegCodeLoginDialog::switchLayout(bool existing)
{
    if (existing) {
        m_passwordEditText->enabled = true;
        m_passwordEditText->setVisibility(View::VISIBLE);
        m_passwordLabelLayout->setVisibility(View::VISIBLE);
        m_passwordEditText->textInputAction = TextInputAction::Done;
        m_newPasswordButton->setVisibility(View::VISIBLE);
        // Whatever was typed as a new password for the previous address is dropped, even if the
        // user had opened the section himself.
        if (isNewPasswordOpen()) {
            m_newPasswordLayout->collapse();
            m_newPasswordEditText->setText(QString());
            m_newPassword2EditText->setText(QString());
        }
    } else {
        // Emptied as well as hidden, because checkAndSave reads the field whether or not it is
        // visible.
        m_passwordEditText->setText(QString());
        m_passwordEditText->enabled = false;
        m_passwordEditText->setVisibility(View::GONE);
        m_passwordLabelLayout->setVisibility(View::GONE);
        m_passwordEditText->textInputAction = TextInputAction::Next;
        m_newPasswordButton->setVisibility(View::GONE);
        if (!isNewPasswordOpen())
            m_newPasswordLayout->expand();
    }
    setOtherButtonBackground();
    setState([] {});
}

void MyRegCodeLoginDialog::emailChanged(const QString& text)
{
    // The text is compared exactly as typed, so leaving the field unchanged costs no second
    // request, while an added space does cause one.
    if (m_lastQueriedEmail && *m_lastQueriedEmail == text)
        return;
    const auto weak = self();
    MyProgressDialog::create(MyProgressDialog::Action([weak, text]() -> QCoro::Task<> {
        MyRegWeb record = MyRegWeb::getDefRegWeb();
        record.email = text;
        try {
            co_await record.checkEmail();
        } catch (...) {
            // The exception has to be captured inside the catch block; the posted function runs
            // later, when there is no current exception left to ask for.
            const auto failure = std::current_exception();
            // Nobody waits for the answer of a dialog that was closed meanwhile.
            MyUtil::post([weak, failure] {
                if (auto d = weak.lock(); d && !d->isClosing())
                    showRequestFailure(failure);
            });
            co_return;
        }
        // In doubt the account counts as existing: an error or a missing answer keeps the password
        // field. Only an answer with hasPassword false, say for a new address, leads to the
        // new-account form.
        const bool existing = record.isError() || !record.answerEmail || record.answerEmail->hasPassword;
        MyUtil::post([weak, text, existing] {
            if (auto d = weak.lock()) {
                // Recorded only once an answer has come. After a failed request the same address
                // is therefore asked about again the next time the field loses the focus.
                d->m_lastQueriedEmail = text;
                d->switchLayout(existing);
            }
        });
    }))->show();
}

// Stores the typed account first and validates it afterwards, so each early return leaves the new
// values in the properties. They stay there for a further try, and closing the dialog without a
// successful save takes them back.
void MyRegCodeLoginDialog::checkAndSave()
{
    MyUtil::runGuarded([this] {
        const QString email = m_emailEditText->getText().trimmed();
        const QString password = m_passwordEditText->getText().trimmed();
        const QString newPassword = m_newPasswordEditText->getText().trimmed();
        const QString newPassword2 = m_newPassword2EditText->getText().trimmed();
        const QString name = m_nameEditText->getText().trimmed();
        auto sys = AppUtil::getSysDataDb();
        // Copied on the first try only. If A was stored, B was refused and C is tried next, a new
        // copy would hold B, and Cancel would bring back B instead of A.
        if (!m_accountBeforeSave) {
            AccountBefore before;
            for (const QString& key : kAccountKeys)
                before.properties.emplace_back(key, sys->getProperty(key));
            before.hash = MyRegLoginStore::get();
            m_accountBeforeSave = std::move(before);
        }
        sys->setProperty(QStringLiteral("USEREMAIL"), email);
        sys->setProperty(QStringLiteral("USERNAME"), name);
        sys->setProperty(QStringLiteral("EMAIL_RANDOM"), QStringLiteral(""));
        // The stored hash belongs to the former address, so it goes as soon as another one is
        // saved, along with the hint that a password is known. With no address at opening there is
        // no former account, and the hash is left alone.
        if (m_emailAtOpening && !m_emailAtOpening->isEmpty() && *m_emailAtOpening != email) {
            MyRegLoginStore::remove();
            setPasswordHint(false);
            setState([] {});
        }
        const QString emailProblem = MyRegUtil::checkEmail(email);
        if (!emailProblem.isEmpty()) {
            MyUtil::msgError2(emailProblem);
            return;
        }
        if (name.isEmpty()) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("You_must_fill_in_this_field_")) + QStringLiteral(" - ") +
                              syncviews::tr(QStringLiteral("Name")));
            return;
        }
        // Two empty fields are equal and pass: no new password is wanted then.
        if (newPassword != newPassword2) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("Passwords_do_not_match__please_retype_")));
            return;
        }
        // The service changes a password only for whoever knows the current one.
        if (!newPassword.isEmpty() && m_passwordEditText->enabled && password.isEmpty()) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("You_must_fill_in_this_field_")) + QStringLiteral(" - ") +
                              syncviews::tr(QStringLiteral("Password")));
            return;
        }
        const auto weak = self();
        // The texts are captured by value because the coroutine goes on after this function has
        // returned and its locals are gone.
        MyProgressDialog::create(MyProgressDialog::Action([weak, email, name, password, newPassword]() -> QCoro::Task<> {
            MyRegWeb record = MyRegWeb::getDefRegWeb();
            record.email = email;
            record.userName = name;
            try {
                co_await record.registerUser(password, newPassword);
            } catch (...) {
                const auto failure = std::current_exception();
                MyUtil::post([failure] { showRequestFailure(failure); });
                co_return;
            }
            // Tested ahead of the general error check, so that a wrong password brings the offer
            // of a reset mail instead of a bare error message.
            if (record.getErrors().contains(MySyncProtocol::incorrectPassword)) {
                MyUtil::post([] {
                    // Return keeps to Cancel: a reset mail is asked for by a click, never by a key meant for the form.
                    MyAlert::askWithNoHolding(
                        QString(), syncviews::tr(QStringLiteral("Incorrect_password")), [] { forgotPassword(); },
                        syncviews::tr(QStringLiteral("Forgotten_password")), syncviews::tr(QStringLiteral("Cancel")));
                });
                co_return;
            }
            if (record.isError()) {
                const QString errors = record.getErrors();
                MyUtil::post([errors] { MyUtil::msgError2(errors); });
                co_return;
            }
            MyUtil::post([weak, record] {
                if (auto d = weak.lock())
                    d->checkAndSave2(record);
            });
        }))->show();
    });
}

// Takes over the account the service has accepted. The address and name are already in the
// properties from checkAndSave, so what remains is the new hash, the device data and closing the
// dialog.
void MyRegCodeLoginDialog::checkAndSave2(const MyRegWeb& record)
{
    auto sys = AppUtil::getSysDataDb();
    // Must happen before the dialog is dismissed: its closing calls restoreUnsavedAccount, which
    // would otherwise undo the login just saved.
    m_accountBeforeSave.reset();
    sys->removeProperty(QStringLiteral("USERPW"));
    MyRegLoginStore::set(record.pwbc);
    setPasswordHint(!record.pwbc.isEmpty());
    setState([] {});
    const auto weak = self();
    const QString email = record.email;
    MyUtil::post([weak, email] {
        auto d = weak.lock();
        if (!d)
            return;
        MyUtil::runGuarded([&] {
            AppUIUtil::saveSysProperties();
            // Compares with the address at opening, not with the property, which checkAndSave has
            // already overwritten. Going from A to B resets the device data; a first login or a
            // save under the same address keeps it.
            if (d->m_emailAtOpening && !d->m_emailAtOpening->isEmpty() && *d->m_emailAtOpening != email) {
                auto db = AppUtil::getSysDataDb();
                db->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("0"));
                // Another account: this device is new to it, so the first sync
                // asks what to do with the local data when the cloud holds some.
                db->setProperty(QStringLiteral("DEV_ID"), QStringLiteral("0"));
                db->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
            }
            // Copied out of the dialog so that the function given to dismiss does not depend on
            // the dialog still existing.
            auto then = d->m_callback;
            MyUtil::launch(d->dismiss([then] {
                if (then)
                    then();
            }));
        });
    });
}

// Does nothing if no save was tried or the last one succeeded, since there is no copy in either
// case.
void MyRegCodeLoginDialog::restoreUnsavedAccount()
{
    if (!m_accountBeforeSave)
        return;
    const AccountBefore before = std::move(*m_accountBeforeSave);
    // Moving the content out leaves the optional still set, so it is cleared explicitly; a second
    // call then finds nothing to restore.
    m_accountBeforeSave.reset();
    MyUtil::runGuarded([&] {
        auto sys = AppUtil::getSysDataDb();
        for (const auto& [key, value] : before.properties) {
            // A null value marks a property that was not set before. It is removed, because
            // writing it back would leave an entry that had not been there.
            if (value.isNull())
                sys->removeProperty(key);
            else
                sys->setProperty(key, value);
        }
        if (MyRegLoginStore::get() != before.hash)
            MyRegLoginStore::set(before.hash);
    });
}

// Works without a dialog object and takes the address from the default record, not from the form's
// field. With no address it explains what is needed and opens the login form without a callback.
void MyRegCodeLoginDialog::forgotPassword()
{
    const MyRegWeb record = MyRegWeb::getDefRegWeb();
    if (record.email.isEmpty()) {
        MyUtil::msgError2(syncviews::tr(QStringLiteral("You_must_fill_in_the_e_mail_field_")));
        open({});
        return;
    }
    MyUtil::msgYesNo(
        QString(),
        syncviews::tr(QStringLiteral("Forgotten_password")) + QStringLiteral("\n\n") + syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") +
            record.email,
        [] {
            MyProgressDialog::create(MyProgressDialog::Action([]() -> QCoro::Task<> {
                // A new record is made after the user has agreed, so the mail request uses the
                // account data of that moment and not those from when the question was put.
                MyRegWeb fresh = MyRegWeb::getDefRegWeb();
                try {
                    co_await fresh.sendEmailForgottenPassword();
                } catch (...) {
                    const auto failure = std::current_exception();
                    MyUtil::post([failure] { showRequestFailure(failure); });
                    co_return;
                }
                if (fresh.isError()) {
                    const QString errors = fresh.getErrors();
                    MyUtil::post([errors] { MyUtil::msgError2(errors); });
                    co_return;
                }
                // The address is copied out because the posted message may run after the coroutine
                // and its record are gone.
                const QString email = fresh.email;
                MyUtil::post([email] {
                    MyUtil::msgInfo(
                        syncviews::tr(QStringLiteral("An_email_has_been_sent_to_the_following_email_address_")) +
                        QStringLiteral(" ") + email);
                });
            }))->show();
        },
        {}, syncviews::tr(QStringLiteral("Send_in_email")), syncviews::tr(QStringLiteral("Cancel")));
}
