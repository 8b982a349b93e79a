#include "sync/MyRegCodeLoginDialog.h"

#include "sync/MySyncUtil.h"

#include "sync/MyIOException.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegUtil.h"
#include "sync/MyRegWeb.h"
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

const QString kHint = QStringLiteral("*************************");
// Dark brown on the cream buttons: over 7:1 against their ground.
const QColor kCreamButtonText(0x3e, 0x27, 0x23);

bool g_storedPasswordRefused = false;

const QString kAccountKeys[] = {QStringLiteral("USEREMAIL"), QStringLiteral("USERNAME"), QStringLiteral("EMAIL_RANDOM")};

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

MyRegCodeLoginDialog::MyRegCodeLoginDialog(std::function<void()> afterSave) : callback(std::move(afterSave))
{
    setDesignedDialog();
    m_storedPasswordRefused = std::exchange(g_storedPasswordRefused, false);
}

void MyRegCodeLoginDialog::markStoredPasswordRefused() { g_storedPasswordRefused = true; }

bool MyRegCodeLoginDialog::isClosing() const
{
    const MyModalRoute* layer = route();
    return !layer || layer->isPopped();
}

MyRegCodeLoginDialog::~MyRegCodeLoginDialog() noexcept = default;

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
            route->onPopped = [weak, before = route->onPopped](MyModalRoute::PopReason reason) {
                if (before)
                    before(reason);
                if (auto d = weak.lock())
                    d->restoreUnsavedAccount();
            };
        }
    });
}

std::weak_ptr<MyRegCodeLoginDialog> MyRegCodeLoginDialog::self() const
{
    return std::static_pointer_cast<MyRegCodeLoginDialog>(std::const_pointer_cast<MyDialog>(shared_from_this()));
}

void MyRegCodeLoginDialog::setTitle2() { setTitle(syncviews::tr(QStringLiteral("Login_data"))); }

void MyRegCodeLoginDialog::initState()
{
    MyDialog::initState();
    setTitle2();
    const auto weak = self();
    saveButton = std::make_shared<MyButtonBlue>();
    saveButton->id = QStringLiteral("saveButton");
    saveButton->text = syncviews::tr(QStringLiteral("Save"));
    saveButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->checkAndSave();
    };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    // White on cream is too faint to read; the cream ground is the same by day and night.
    cancelButton->color = kCreamButtonText;
    addDialogButton(saveButton);
    addDialogButton(cancelButton, true);

    emailEditText = syncviews::field(QStringLiteral("emailEditText"));
    emailEditText->keyboardType = TextInputType::EmailAddress;
    emailEditText->maxLength = kEmailLength;
    nameEditText = syncviews::field(QStringLiteral("nameEditText"));
    nameEditText->textCapitalization = TextCapitalization::Words;
    nameEditText->maxLength = kNameLength;
    passwordEditText = syncviews::field(QStringLiteral("passwordEditText"), true);
    newPasswordEditText = syncviews::field(QStringLiteral("newPasswordEditText"), true);
    newPassword2EditText = syncviews::field(QStringLiteral("newPassword2EditText"), true);
    newPassword2EditText->textInputAction = TextInputAction::Done;
    // The e-mail's size, 1.2 times the Bible text's, for every field: one form, one size.
    for (const auto& f : {emailEditText, nameEditText, passwordEditText, newPasswordEditText, newPassword2EditText})
        f->setTextSize(FontProperty::getFontSize() * 1.2);

    auto sys = AppUtil::getSysDataDb();
    const QString name = sys->getProperty(QStringLiteral("USERNAME"));
    if (!name.isEmpty())
        nameEditText->setText(name);
    const QString stored = sys->getProperty(QStringLiteral("USEREMAIL"));
    if (!stored.isNull())
        emailAtOpening = stored;
    if (!stored.isEmpty())
        emailEditText->setText(stored);
    emailEditText->setOnFocusChangeListener([weak] {
        // Closing the dialog takes the focus away too: that asks nothing.
        if (auto d = weak.lock())
            if (!d->emailEditText->isFocused() && !d->isClosing())
                d->emailChanged(d->emailEditText->getText());
    });
    setPasswordHint(!MyRegLoginStore::get().isEmpty());

    newPasswordButton = std::make_shared<MyButtonCream>();
    newPasswordButton->id = QStringLiteral("newPasswordButton");
    newPasswordButton->text = syncviews::tr(QStringLiteral("New_password"));
    newPasswordButton->setTextSize(13);
    newPasswordButton->color = kCreamButtonText;
    newPasswordButton->drawableTint = kCreamButtonText;
    newPasswordButton->layout_width = View::WRAP_CONTENT;
    newPasswordButton->layout_marginTop = 8;
    newPasswordButton->onClickListener = [weak] {
        if (auto d = weak.lock()) {
            if (d->isNewPasswordOpen()) {
                d->newPasswordLayout->collapse();
                d->newPasswordEditText->setText(QString());
                d->newPassword2EditText->setText(QString());
            } else {
                d->newPasswordLayout->expand();
            }
            d->setOtherButtonBackground();
            d->setState([] {});
        }
    };
    layout_regcode_login();
    addDialogContent([this] { return layout_regcode_login(); });
    newPasswordLayout->collapse();
    setOtherButtonBackground();
    emailChanged(emailEditText->getText());
}

std::shared_ptr<View> MyRegCodeLoginDialog::layout_regcode_login()
{
    if (m_content)
        return m_content;
    using syncviews::label;
    passwordLabelLayout = syncviews::column(QStringLiteral("passwordLabelLayout"),
                                            {label(QStringLiteral("passwordTextView"), syncviews::tr(QStringLiteral("Password")) + QStringLiteral(":"))});
    newPasswordLayout = std::make_shared<MyCollapseLinearLayout>();
    newPasswordLayout->id = QStringLiteral("newPasswordLayout");
    newPasswordLayout->setOrientation(LinearLayout::VERTICAL);
    newPasswordLayout->layout_width = View::MATCH_PARENT;
    newPasswordLayout->layout_height = View::WRAP_CONTENT;
    newPasswordLayout->children = {
        label(QStringLiteral("newPasswordTextView"),
              syncviews::tr(QStringLiteral("New_password")) + QStringLiteral(" (") + syncviews::tr(QStringLiteral("arbitrary")) + QStringLiteral("):")),
        newPasswordEditText,
        label(QStringLiteral("newPassword2TextView"),
              syncviews::tr(QStringLiteral("New_password")) + QStringLiteral(" (") + syncviews::tr(QStringLiteral("Again")) + QStringLiteral("):")),
        newPassword2EditText};
    infoTextView = label(QStringLiteral("infoTextView"), QString());
    infoTextView->layout_marginTop = 12;
    infoTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(
        QStringLiteral("<a href=\"") + MyHomePageUtil::getMyHomePagePrivacyPolicy() + QStringLiteral("\">") +
            syncviews::tr(QStringLiteral("Privacy policy")) + QStringLiteral("</a>"),
        *infoTextView));
    refusedTextView =
        label(QStringLiteral("refusedTextView"), syncviews::tr(QStringLiteral("Incorrect_password")), 0, true);
    refusedTextView->layout_marginBottom = 8;
    refusedTextView->setVisibility(m_storedPasswordRefused ? View::VISIBLE : View::GONE);
    auto content = syncviews::column(
        QStringLiteral("regcodeLoginLayout"),
        {refusedTextView,
         label(QStringLiteral("emailTextView"), syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(":")),
         emailEditText,
         label(QStringLiteral("nameTextView"), syncviews::tr(QStringLiteral("Name")) + QStringLiteral(":")),
         nameEditText, passwordLabelLayout, passwordEditText, newPasswordButton, newPasswordLayout, infoTextView});
    content->onClickListener = [] { SpecUtil::hideKeyboard(); };
    m_content = content;
    return m_content;
}

void MyRegCodeLoginDialog::setPasswordHint(bool stored)
{
    passwordEditText->hint = stored ? kHint : QString();
}

bool MyRegCodeLoginDialog::isNewPasswordOpen() const
{
    return newPasswordLayout && newPasswordLayout->visibility.value_or(View::VISIBLE) == View::VISIBLE;
}

void MyRegCodeLoginDialog::setOtherButtonBackground() { setOtherButtonBackground2(isNewPasswordOpen()); }

void MyRegCodeLoginDialog::setOtherButtonBackground2(bool open)
{
    newPasswordButton->setCompoundDrawablesWithIntrinsicBounds(QIcon(), open ? SpecUtil::getArrowDownIcon(nullptr)
                                                                             : SpecUtil::getArrowNextIcon(nullptr));
}

void MyRegCodeLoginDialog::switchLayout(bool existing)
{
    if (existing) {
        passwordEditText->enabled = true;
        passwordEditText->setVisibility(View::VISIBLE);
        passwordLabelLayout->setVisibility(View::VISIBLE);
        passwordEditText->textInputAction = TextInputAction::Done;
        newPasswordButton->setVisibility(View::VISIBLE);
        if (isNewPasswordOpen()) {
            newPasswordLayout->collapse();
            newPasswordEditText->setText(QString());
            newPassword2EditText->setText(QString());
        }
    } else {
        passwordEditText->setText(QString());
        passwordEditText->enabled = false;
        passwordEditText->setVisibility(View::GONE);
        passwordLabelLayout->setVisibility(View::GONE);
        passwordEditText->textInputAction = TextInputAction::Next;
        newPasswordButton->setVisibility(View::GONE);
        if (!isNewPasswordOpen())
            newPasswordLayout->expand();
    }
    setOtherButtonBackground();
    setState([] {});
}

void MyRegCodeLoginDialog::emailChanged(const QString& text)
{
    if (lastQueriedEmail && *lastQueriedEmail == text)
        return;
    const auto weak = self();
    MyProgressDialog::create(MyProgressDialog::Action([weak, text]() -> QCoro::Task<> {
        MyRegWeb record = MyRegWeb::getDefRegWeb();
        record.email = text;
        try {
            co_await record.checkEmail();
        } catch (...) {
            const auto failure = std::current_exception();
            // Nobody waits for the answer of a dialog that was closed meanwhile.
            MyUtil::post([weak, failure] {
                if (auto d = weak.lock(); d && !d->isClosing())
                    showRequestFailure(failure);
            });
            co_return;
        }
        const bool existing = record.isError() || !record.answerEmail || record.answerEmail->hasPassword;
        MyUtil::post([weak, text, existing] {
            if (auto d = weak.lock()) {
                d->lastQueriedEmail = text;
                d->switchLayout(existing);
            }
        });
    }))->show();
}

void MyRegCodeLoginDialog::checkAndSave()
{
    MyUtil::runGuarded([this] {
        const QString email = emailEditText->getText().trimmed();
        const QString password = passwordEditText->getText().trimmed();
        const QString newPassword = newPasswordEditText->getText().trimmed();
        const QString newPassword2 = newPassword2EditText->getText().trimmed();
        const QString name = nameEditText->getText().trimmed();
        auto sys = AppUtil::getSysDataDb();
        if (!accountBeforeSave) {
            AccountBefore before;
            for (const QString& key : kAccountKeys)
                before.properties.emplace_back(key, sys->getProperty(key));
            before.hash = MyRegLoginStore::get();
            accountBeforeSave = std::move(before);
        }
        sys->setProperty(QStringLiteral("USEREMAIL"), email);
        sys->setProperty(QStringLiteral("USERNAME"), name);
        sys->setProperty(QStringLiteral("EMAIL_RANDOM"), QStringLiteral(""));
        if (emailAtOpening && !emailAtOpening->isEmpty() && *emailAtOpening != email) {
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
        if (newPassword != newPassword2) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("Passwords_do_not_match__please_retype_")));
            return;
        }
        const auto weak = self();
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
            if (record.getErrors().contains(QLatin1String("Incorrect password"))) {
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

void MyRegCodeLoginDialog::checkAndSave2(const MyRegWeb& record)
{
    auto sys = AppUtil::getSysDataDb();
    accountBeforeSave.reset();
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
            if (d->emailAtOpening && !d->emailAtOpening->isEmpty() && *d->emailAtOpening != email) {
                auto db = AppUtil::getSysDataDb();
                db->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("0"));
                // Another account: this device is new to it, so the first sync
                // asks what to do with the local data when the cloud holds some.
                db->setProperty(QStringLiteral("DEV_ID"), QStringLiteral("0"));
                db->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
            }
            auto then = d->callback;
            MyUtil::launch(d->dismiss([then] {
                if (then)
                    then();
            }));
        });
    });
}

void MyRegCodeLoginDialog::restoreUnsavedAccount()
{
    if (!accountBeforeSave)
        return;
    const AccountBefore before = std::move(*accountBeforeSave);
    accountBeforeSave.reset();
    MyUtil::runGuarded([&] {
        auto sys = AppUtil::getSysDataDb();
        for (const auto& [key, value] : before.properties) {
            if (value.isNull())
                sys->removeProperty(key);
            else
                sys->setProperty(key, value);
        }
        if (MyRegLoginStore::get() != before.hash)
            MyRegLoginStore::set(before.hash);
    });
}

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
