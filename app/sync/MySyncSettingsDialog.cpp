#include "sync/MySyncSettingsDialog.h"

#include "sync/MySyncUtil.h"

#include "sync/MySyncStartDialog.h"
#include "sync/MySyncTables.h"
#include "sync/MySyncViews.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyCollapseLinearLayout.h"
#include "uiutilandroid/RadioButton.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"


namespace {

QString storedEmail() { return AppUtil::getSysDataDb()->getProperty(QStringLiteral("USEREMAIL")); }

// The deletions of the special operations: in the button control's red, apart from Save's blue.
std::shared_ptr<MyButtonBlue> wideButton(const QString& id, const QString& text)
{
    auto button = std::make_shared<MyButtonBlue>();
    button->buttonStyle = QStringLiteral("red");
    button->id = id;
    button->text = text;
    button->setTextSize(13);
    button->layout_width = View::MATCH_PARENT;
    button->layout_marginTop = 6;
    return button;
}

} // namespace

MySyncSettingsDialog::MySyncSettingsDialog() { setDesignedDialog(); }

MySyncSettingsDialog::~MySyncSettingsDialog() noexcept = default;

void MySyncSettingsDialog::initState()
{
    MyDialog::initState();
    setTitle(syncviews::tr(QStringLiteral("Settings")));
    std::weak_ptr<MySyncSettingsDialog> weak = std::static_pointer_cast<MySyncSettingsDialog>(shared_from_this());
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = syncviews::tr(QStringLiteral("Save"));
    okButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    addDialogButton(okButton, true);
    layout_sync_settings();
    addDialogContent([this] { return layout_sync_settings(); });
    const auto action = [weak](void (MySyncSettingsDialog::*member)()) {
        return [weak, member] {
            if (auto d = weak.lock())
                MyUtil::runGuarded([&] { (d.get()->*member)(); });
        };
    };
    syncOtherButton->onClickListener = action(&MySyncSettingsDialog::syncOtherButtonClicked);
    deleteLocalDataButton->onClickListener = action(&MySyncSettingsDialog::deleteLocalDataButtonClicked);
    deleteServerDataButton->onClickListener = action(&MySyncSettingsDialog::deleteServerDataButtonClicked);
}

std::shared_ptr<View> MySyncSettingsDialog::layout_sync_settings()
{
    if (m_content)
        return m_content;
    const QString email = storedEmail();
    emailTextView = syncviews::label(QStringLiteral("emailTextView"), syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 0, true);
    emailTextView->setVisibility(email.isEmpty() ? View::GONE : View::VISIBLE);
    syncOnRadioButton = std::make_shared<RadioButton>();
    syncOnRadioButton->id = QStringLiteral("syncOnRadioButton");
    syncOnRadioButton->text = syncviews::tr(QStringLiteral("Automatically_synchronize_my_data"));
    syncOffRadioButton = std::make_shared<RadioButton>();
    syncOffRadioButton->id = QStringLiteral("syncOffRadioButton");
    syncOffRadioButton->text = syncviews::tr(QStringLiteral("Turn_off_automatic_synchronization"));
    RadioButton::setGroup({syncOnRadioButton, syncOffRadioButton});
    const bool on = AppUtil::getSysDataDb()->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) == QLatin1String("ON");
    (on ? syncOnRadioButton : syncOffRadioButton)->setChecked(true);
    syncOtherButton = std::make_shared<MyButtonCream>();
    syncOtherButton->id = QStringLiteral("syncOtherButton");
    syncOtherButton->text = syncviews::tr(QStringLiteral("Special_operations"));
    syncOtherButton->setTextSize(13);
    syncOtherButton->layout_width = View::WRAP_CONTENT;
    syncOtherButton->layout_marginTop = 10;
    deleteLocalDataButton = wideButton(QStringLiteral("deleteLocalDataButton"), syncviews::tr(QStringLiteral("Delete_all_locally_stored_data")));
    deleteServerDataButton =
        wideButton(QStringLiteral("deleteServerDataButton"), syncviews::tr(QStringLiteral("Delete_all_synchronized_data_stored_in_the_cloud")));
    syncOtherLayout = std::make_shared<MyCollapseLinearLayout>();
    syncOtherLayout->id = QStringLiteral("syncOtherLayout");
    syncOtherLayout->setOrientation(LinearLayout::VERTICAL);
    syncOtherLayout->layout_width = View::MATCH_PARENT;
    syncOtherLayout->layout_height = View::WRAP_CONTENT;
    syncOtherLayout->children = {deleteLocalDataButton, deleteServerDataButton};
    syncOtherLayout->collapse();
    setOtherButtonBackground(false);
    m_content = syncviews::column(QStringLiteral("syncSettingsLayout"),
                                  {emailTextView, syncviews::label(QStringLiteral("modeTextView"), syncviews::tr(QStringLiteral("Mode_"))),
                                   syncOnRadioButton, syncOffRadioButton, syncOtherButton, syncOtherLayout});
    return m_content;
}

void MySyncSettingsDialog::setOtherButtonBackground(bool open)
{
    syncOtherButton->setCompoundDrawablesWithIntrinsicBounds(QIcon(), open ? SpecUtil::getArrowDownIcon(nullptr) : SpecUtil::getArrowNextIcon(nullptr));
}

void MySyncSettingsDialog::syncOtherButtonClicked()
{
    const bool open = syncOtherLayout->visibility.value_or(View::VISIBLE) == View::VISIBLE;
    if (open)
        syncOtherLayout->collapse();
    else
        syncOtherLayout->expand();
    setOtherButtonBackground(!open);
    setState([] {});
}

void MySyncSettingsDialog::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        auto sys = AppUtil::getSysDataDb();
        const QString old = sys->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF"));
        const bool on = syncOnRadioButton->checked.value_or(false);
        sys->setProperty(QStringLiteral("SYNC_AUTO"), on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        if (old == QLatin1String("OFF") && on) {
            sys->setProperty(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("YES"));
            MyUtil::launch(dismiss([] { std::make_shared<MySyncStartDialog>(false)->show(); }));
        } else {
            MyUtil::launch(dismiss());
        }
    });
}

void MySyncSettingsDialog::deleteLocalDataButtonClicked()
{
    MyUtil::launch(dismiss([] { std::make_shared<MySyncDeleteLocalDialog>()->show(); }));
}

void MySyncSettingsDialog::deleteServerDataButtonClicked()
{
    MyUtil::launch(dismiss([] { std::make_shared<MySyncDeleteServerDialog>()->show(); }));
}

// ---- Deletions ----

MySyncDeleteDialogBase::MySyncDeleteDialogBase(bool isCloud) : cloud(isCloud), code(syncviews::drawConfirmCode())
{
    setDesignedDialog();
}

MySyncDeleteDialogBase::~MySyncDeleteDialogBase() noexcept = default;

void MySyncDeleteDialogBase::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncDeleteDialogBase> weak = std::static_pointer_cast<MySyncDeleteDialogBase>(shared_from_this());
    deleteButton = std::make_shared<MyButtonBlue>();
    deleteButton->id = QStringLiteral("deleteButton");
    deleteButton->text = syncviews::tr(QStringLiteral("Delete"));
    deleteButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    cancelButton = std::make_shared<MyButtonBlue>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    addDialogButton(deleteButton);
    addDialogButton(cancelButton, true);
    addDialogContent([this] { return layout_sync_delete(); });
}

std::shared_ptr<View> MySyncDeleteDialogBase::layout_sync_delete()
{
    if (m_content)
        return m_content;
    auto heading = syncviews::label(QStringLiteral("deleteTitleTextView"),
                                    syncviews::tr(cloud ? QStringLiteral("Delete_all_synchronized_data_stored_in_the_cloud")
                                             : QStringLiteral("Delete_all_locally_stored_data")),
                                    22, true);
    if (!cloud)
        heading->setTextColor(QColor(0xff, 0x8c, 0x00));
    const QString email = storedEmail();
    emailTextView = syncviews::label(QStringLiteral("emailTextView"), syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 0, true);
    emailTextView->setVisibility(cloud && !email.isEmpty() ? View::VISIBLE : View::GONE);
    codeTextView = syncviews::label(QStringLiteral("codeTextView"), code, 18, true);
    codeEditText = syncviews::field(QStringLiteral("codeEditText"));
    codeEditText->keyboardType = TextInputType::Number;
    m_content = syncviews::column(
        QStringLiteral("syncDeleteLayout"),
        {heading, emailTextView,
         syncviews::label(QStringLiteral("warningTextView"), syncviews::tr(QStringLiteral("This_operation_can_not_be_undone__Are_you_sure_to_continue_"))),
         syncviews::label(QStringLiteral("captchaTextView"), syncviews::tr(QStringLiteral("Please_enter_the_following_characters_"))),
         codeTextView, codeEditText});
    return m_content;
}

void MySyncDeleteDialogBase::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        if (codeEditText->getText() != code) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")) + QLatin1Char(' ') + code);
            return;
        }
        SpecUtil::hideKeyboard();
        deleteData();
        MyUtil::launch(dismiss([] { MyUtil::myToast(syncviews::tr(QStringLiteral("Ok"))); }));
    });
}

void MySyncDeleteServerDialog::deleteData()
{
    auto sys = AppUtil::getSysDataDb();
    sys->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("-3"));
    sys->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
}

void MySyncDeleteLocalDialog::deleteData() { MySyncTables().deleteLocalData(); }
