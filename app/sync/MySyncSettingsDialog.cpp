/*
 * Shows the sync settings and runs the two confirmed deletions. The settings dialog reads
 * SYNC_AUTO and the account e-mail from the system database; Save writes the mode back and goes on
 * to the sync offer when automatic sync was just switched on. A special operation closes the
 * settings and opens a confirmation dialog, whose base class shows a drawn code, compares the
 * typed text with it and then calls the subclass's deleteData. Both layouts are built once and
 * kept in m_content, so later calls return the same views.
 */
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

// Both layouts test the result for emptiness and hide their e-mail line in that case.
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
    // The dialog owns its buttons and the buttons own their listeners, so a strong pointer
    // captured here would form a cycle and keep the dialog alive for good.
    std::weak_ptr<MySyncSettingsDialog> weak = std::static_pointer_cast<MySyncSettingsDialog>(shared_from_this());
    m_okButton = std::make_shared<MyButtonBlue>();
    m_okButton->id = QStringLiteral("okButton");
    m_okButton->text = syncviews::tr(QStringLiteral("Save"));
    m_okButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    addDialogButton(m_okButton, true);
    // Called here for its side effect: it creates the three buttons that get their listeners
    // below. The builder passed on the next line then returns the same cached view. Without this
    // early call the buttons could still be null when the listeners are set.
    layout_sync_settings();
    addDialogContent([this] { return layout_sync_settings(); });
    // Turns a member function into a click listener: the weak pointer is locked for the length of
    // the call, and an exception from the member ends up in runGuarded. A click after the dialog
    // is gone does nothing.
    const auto action = [weak](void (MySyncSettingsDialog::*member)()) {
        return [weak, member] {
            if (auto d = weak.lock())
                MyUtil::runGuarded([&] { (d.get()->*member)(); });
        };
    };
    m_syncOtherButton->onClickListener = action(&MySyncSettingsDialog::syncOtherButtonClicked);
    m_deleteLocalDataButton->onClickListener = action(&MySyncSettingsDialog::deleteLocalDataButtonClicked);
    m_deleteServerDataButton->onClickListener = action(&MySyncSettingsDialog::deleteServerDataButtonClicked);
}

std::shared_ptr<View> MySyncSettingsDialog::layout_sync_settings()
{
    // Building again would replace the buttons and lose their listeners, the radio choice and the
    // open or closed state of the special operations.
    if (m_content)
        return m_content;
    // Read once with the layout, so an address stored later does not show in a dialog already
    // built.
    const QString email = storedEmail();
    m_emailTextView = syncviews::label(QStringLiteral("emailTextView"),
                                       syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 0, true);
    m_emailTextView->setVisibility(email.isEmpty() ? View::GONE : View::VISIBLE);
    m_syncOnRadioButton = std::make_shared<RadioButton>();
    m_syncOnRadioButton->id = QStringLiteral("syncOnRadioButton");
    m_syncOnRadioButton->text = syncviews::tr(QStringLiteral("Automatically_synchronize_my_data"));
    m_syncOffRadioButton = std::make_shared<RadioButton>();
    m_syncOffRadioButton->id = QStringLiteral("syncOffRadioButton");
    m_syncOffRadioButton->text = syncviews::tr(QStringLiteral("Turn_off_automatic_synchronization"));
    RadioButton::setGroup({m_syncOnRadioButton, m_syncOffRadioButton});
    // A missing property counts as OFF, and so does a stored text other than ON, since only an
    // exact ON selects the first button.
    const bool on = AppUtil::getSysDataDb()->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) == QLatin1String("ON");
    (on ? m_syncOnRadioButton : m_syncOffRadioButton)->setChecked(true);
    m_syncOtherButton = std::make_shared<MyButtonCream>();
    m_syncOtherButton->id = QStringLiteral("syncOtherButton");
    m_syncOtherButton->text = syncviews::tr(QStringLiteral("Special_operations"));
    m_syncOtherButton->setTextSize(13);
    m_syncOtherButton->layout_width = View::WRAP_CONTENT;
    m_syncOtherButton->layout_marginTop = 10;
    m_deleteLocalDataButton = wideButton(QStringLiteral("deleteLocalDataButton"),
                                         syncviews::tr(QStringLiteral("Delete_all_locally_stored_data")));
    m_deleteServerDataButton =
        wideButton(QStringLiteral("deleteServerDataButton"),
                   syncviews::tr(QStringLiteral("Delete_all_synchronized_data_stored_in_the_cloud")));
    m_syncOtherLayout = std::make_shared<MyCollapseLinearLayout>();
    m_syncOtherLayout->id = QStringLiteral("syncOtherLayout");
    m_syncOtherLayout->setOrientation(LinearLayout::VERTICAL);
    m_syncOtherLayout->layout_width = View::MATCH_PARENT;
    m_syncOtherLayout->layout_height = View::WRAP_CONTENT;
    m_syncOtherLayout->children = {m_deleteLocalDataButton, m_deleteServerDataButton};
    // The group starts closed, and the arrow set on the next line has to agree with that.
    m_syncOtherLayout->collapse();
    setOtherButtonBackground(false);
    m_content = syncviews::column(
        QStringLiteral("syncSettingsLayout"),
        {m_emailTextView, syncviews::label(QStringLiteral("modeTextView"), syncviews::tr(QStringLiteral("Mode_"))),
         m_syncOnRadioButton, m_syncOffRadioButton, m_syncOtherButton, m_syncOtherLayout});
    return m_content;
}

// Only draws the arrow, down for open and next for closed; the caller has to pass the state that
// the group really has.
void MySyncSettingsDialog::setOtherButtonBackground(bool open)
{
    m_syncOtherButton->setCompoundDrawablesWithIntrinsicBounds(QIcon(), open ? SpecUtil::getArrowDownIcon(nullptr)
                                                                             : SpecUtil::getArrowNextIcon(nullptr));
}

void MySyncSettingsDialog::syncOtherButtonClicked()
{
    // Read before the toggle, because the arrow below needs the opposite of the old state. A
    // visibility that was never set counts as open, so the first click would then collapse the
    // group.
    const bool open = m_syncOtherLayout->visibility.value_or(View::VISIBLE) == View::VISIBLE;
    if (open)
        m_syncOtherLayout->collapse();
    else
        m_syncOtherLayout->expand();
    setOtherButtonBackground(!open);
    setState([] {});
}

void MySyncSettingsDialog::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        auto sys = AppUtil::getSysDataDb();
        // The old mode must be read before setProperty replaces it; afterwards a change could no
        // longer be told from a mode saved again.
        const QString old = sys->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF"));
        const bool on = m_syncOnRadioButton->checked.value_or(false);
        sys->setProperty(QStringLiteral("SYNC_AUTO"), on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        // Only the step from OFF to ON leads to the offer. With nothing stored, old is OFF as
        // well, so the first switch-on counts; saving ON over ON, or switching off, just closes
        // the dialog.
        if (old == QLatin1String("OFF") && on) {
            // Undoes a NO that the offer may have stored earlier through its check box.
            sys->setProperty(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("YES"));
            // SYNC_AUTO is already ON when the offer reads it, so the offer hides its own box for
            // automatic sync. Cancelling there skips this first sync but leaves the mode ON.
            MyUtil::launch(dismiss([] { std::make_shared<MySyncStartDialog>(false)->show(); }));
        } else {
            MyUtil::launch(dismiss());
        }
    });
}

void MySyncSettingsDialog::deleteLocalDataButtonClicked()
{
    // The confirmation is created in the dismiss callback, so its code is drawn only then. A mode
    // picked in the settings but not saved is not written on this path.
    MyUtil::launch(dismiss([] { std::make_shared<MySyncDeleteLocalDialog>()->show(); }));
}

void MySyncSettingsDialog::deleteServerDataButtonClicked()
{
    MyUtil::launch(dismiss([] { std::make_shared<MySyncDeleteServerDialog>()->show(); }));
}

// ---- Deletions ----

MySyncDeleteDialogBase::MySyncDeleteDialogBase(bool isCloud) : m_cloud(isCloud), m_code(syncviews::drawConfirmCode())
{
    // The code is drawn once per dialog, in the initialiser list, so it stays the same through
    // failed attempts, and a newly opened dialog draws again.
    setDesignedDialog();
}

MySyncDeleteDialogBase::~MySyncDeleteDialogBase() noexcept = default;

void MySyncDeleteDialogBase::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncDeleteDialogBase> weak = std::static_pointer_cast<MySyncDeleteDialogBase>(shared_from_this());
    m_deleteButton = std::make_shared<MyButtonBlue>();
    m_deleteButton->id = QStringLiteral("deleteButton");
    m_deleteButton->text = syncviews::tr(QStringLiteral("Delete"));
    m_deleteButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    m_cancelButton = std::make_shared<MyButtonBlue>();
    m_cancelButton->id = QStringLiteral("cancelButton");
    m_cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    // Cancel closes without reaching deleteData, so neither the tables nor the stored properties
    // are touched.
    m_cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    addDialogButton(m_deleteButton);
    addDialogButton(m_cancelButton, true);
    addDialogContent([this] { return layout_sync_delete(); });
}

// One layout serves both deletions, and m_cloud picks the differences. The cloud version shows the
// e-mail, if there is one, and the note on replaced data; the local version hides both and has an
// orange heading.
std::shared_ptr<View> MySyncDeleteDialogBase::layout_sync_delete()
{
    if (m_content)
        return m_content;
    auto heading =
        syncviews::label(QStringLiteral("deleteTitleTextView"),
                         syncviews::tr(m_cloud ? QStringLiteral("Delete_all_synchronized_data_stored_in_the_cloud")
                                               : QStringLiteral("Delete_all_locally_stored_data")),
                         22, true);
    if (!m_cloud)
        heading->setTextColor(QColor(0xff, 0x8c, 0x00));
    const QString email = storedEmail();
    m_emailTextView = syncviews::label(QStringLiteral("emailTextView"),
                                       syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 0, true);
    m_emailTextView->setVisibility(m_cloud && !email.isEmpty() ? View::VISIBLE : View::GONE);
    // What the run does: the cloud is emptied and this computer's data goes up again.
    auto replacedTextView = syncviews::label(
        QStringLiteral("replacedTextView"),
        syncviews::tr(QStringLiteral("The_data_stored_in_the_cloud_is_deleted_at_the_next_synchronization_and_replaced_"
                                     "by_the_data_stored_on_this_computer_")));
    replacedTextView->setVisibility(m_cloud ? View::VISIBLE : View::GONE);
    m_codeTextView = syncviews::label(QStringLiteral("codeTextView"), m_code, 18, true);
    m_codeEditText = syncviews::field(QStringLiteral("codeEditText"));
    // This concerns the keyboard only; the check in okButtonClicked compares text, not numbers, so
    // 421 would not match 0421.
    m_codeEditText->keyboardType = TextInputType::Number;
    m_content = syncviews::column(
        QStringLiteral("syncDeleteLayout"),
        {heading, m_emailTextView, replacedTextView,
         syncviews::label(QStringLiteral("warningTextView"),
                          syncviews::tr(QStringLiteral("This_operation_can_not_be_undone__Are_you_sure_to_continue_"))),
         syncviews::label(QStringLiteral("captchaTextView"),
                          syncviews::tr(QStringLiteral("Please_enter_the_following_characters_"))),
         m_codeTextView, m_codeEditText});
    return m_content;
}

void MySyncDeleteDialogBase::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        // A mismatch shows the code again in the message and leaves the dialog open with nothing
        // deleted, so the user can correct the entry.
        if (m_codeEditText->getText() != m_code) {
            MyUtil::msgError2(syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")) +
                              QLatin1Char(' ') + m_code);
            return;
        }
        SpecUtil::hideKeyboard();
        // Runs before the dismissal on purpose of order: if it throws, the lines below are
        // skipped, the dialog stays open and no Ok toast appears.
        deleteData();
        MyUtil::launch(dismiss([] { MyUtil::myToast(syncviews::tr(QStringLiteral("Ok"))); }));
    });
}

// Contacts no server: it only leaves two properties in the system database. DEV_UP_ID is also
// written by the local-data question, with -2, so whichever dialog is confirmed last decides the
// value.
void MySyncDeleteServerDialog::deleteData()
{
    auto sys = AppUtil::getSysDataDb();
    sys->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("-3"));
    sys->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
}

void MySyncDeleteLocalDialog::deleteData() { MySyncTables().deleteLocalData(); }
