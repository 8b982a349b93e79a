/*
 * Asks the user before a sync starts, in two dialogs that both end in startSync(false) when
 * confirmed. The first is the general offer, which stores whether to sync automatically and
 * whether to offer again. The second compares local and cloud row counts and lets the user keep,
 * refresh or delete the local data, with a typed code guarding the deletion. Choices are passed on
 * through properties in the system database, which are written before the dialog is dismissed; the
 * sync itself is started from the dismiss callback.
 */
#include "sync/MySyncAskStartDialog.h"

#include <QKeyEvent>

#include "sync/MySyncUtil.h"
#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncStartDialog.h"
#include "sync/MySyncTables.h"
#include "sync/MySyncViews.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/RadioButton.h"
#include "util/MyUtil.h"


namespace {

std::shared_ptr<CheckBox> checkBox(const QString& id, const QString& text, bool checked)
{
    auto box = std::make_shared<CheckBox>();
    box->id = id;
    box->text = text;
    box->checked = checked;
    box->layout_width = View::MATCH_PARENT;
    box->layout_marginTop = 6;
    return box;
}

std::shared_ptr<RadioButton> radio(const QString& id, const QString& text)
{
    auto button = std::make_shared<RadioButton>();
    button->id = id;
    button->text = text;
    button->layout_width = View::MATCH_PARENT;
    button->layout_marginTop = 6;
    return button;
}

} // namespace

// ---- The offer ----

MySyncStartDialog::MySyncStartDialog(bool autoCheck) : m_fromAutoCheck(autoCheck) { setDesignedDialog(); }

MySyncStartDialog::~MySyncStartDialog() noexcept = default;

// Ok stores both check boxes and then syncs, while Cancel stores only the wish to be asked again.
// Both listeners hold the dialog weakly, because it owns the buttons that own them.
void MySyncStartDialog::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncStartDialog> weak = std::static_pointer_cast<MySyncStartDialog>(shared_from_this());
    m_okButton = std::make_shared<MyButtonBlue>();
    m_okButton->id = QStringLiteral("okButton");
    m_okButton->text = syncviews::tr(QStringLiteral("Ok"));
    m_okButton->onClickListener = [weak] {
        MyUtil::runGuarded([&] {
            if (auto d = weak.lock()) {
                // Saved before the dismissal, so the callback starts the sync with the new
                // settings in place. If saving throws, the dialog stays open and no sync starts.
                d->save();
                MyUtil::launch(d->dismiss([] { MySyncDisplayThread::startSync(false); }));
            }
        });
    };
    m_cancelButton = std::make_shared<MyButtonCream>();
    m_cancelButton->id = QStringLiteral("cancelButton");
    m_cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    m_cancelButton->onClickListener = [weak] {
        MyUtil::runGuarded([&] {
            if (auto d = weak.lock()) {
                d->saveDeclined();
                // Held in memory, apart from the stored SYNC_AUTO_ASK: the user may decline now
                // and still leave the box for future offers ticked.
                MySyncDisplayThread::startDialogDeclined = true;
                MyUtil::launch(d->dismiss());
            }
        });
    };
    addDialogButton(m_okButton);
    addDialogButton(m_cancelButton, true);
    addDialogContent([this] { return layout_sync_start(); });
}

// Both check boxes are created even when hidden, because save and saveDeclined read them without
// looking at their visibility. Their starting values therefore decide what a hidden box stores.
std::shared_ptr<View> MySyncStartDialog::layout_sync_start()
{
    if (m_content)
        return m_content;
    auto sys = AppUtil::getSysDataDb();
    const QString email = sys->getProperty(QStringLiteral("USEREMAIL"));
    const bool autoOn = sys->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) == QLatin1String("ON");
    m_syncEmailTextView =
        syncviews::label(QStringLiteral("syncEmailTextView"),
                         syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 14, true);
    m_syncEmailTextView->setVisibility(email.isEmpty() ? View::GONE : View::VISIBLE);
    m_syncOnCheckBox = checkBox(QStringLiteral("syncOnCheckBox"),
                                syncviews::tr(QStringLiteral("Automatically_synchronize_my_data")), autoOn);
    // With automatic sync already on, the box is hidden but ticked, so Ok writes ON again instead
    // of switching it off.
    m_syncOnCheckBox->setVisibility(autoOn ? View::GONE : View::VISIBLE);
    m_syncAutoAskCheckBox = checkBox(QStringLiteral("syncAutoAskCheckBox"),
                                     syncviews::tr(QStringLiteral("Show_this_dialog_in_the_future")), true);
    // Ticked from the start, so when the dialog was not opened by the automatic check the hidden
    // box stores YES, on Ok and on Cancel alike.
    m_syncAutoAskCheckBox->setVisibility(m_fromAutoCheck ? View::VISIBLE : View::GONE);
    m_content = syncviews::column(
        QStringLiteral("syncStartLayout"),
        {syncviews::label(QStringLiteral("syncTitleTextView"),
                          syncviews::tr(QStringLiteral("Would_you_like_to_synchronize_your_locally_stored_data_")), 18),
         syncviews::label(
             QStringLiteral("syncSubtitleTextView"),
             syncviews::tr(QStringLiteral("Synchronization_saves_your_data__bookmarks__notes__highlights__etc__so_they_"
                                          "aren_t_lost_when_you_install_the_app_on_a_new_device")),
             14),
         m_syncEmailTextView, m_syncOnCheckBox, m_syncAutoAskCheckBox});
    return m_content;
}

// Needs the layout to have been built, since the check boxes are created there. An unset check
// state counts as OFF.
void MySyncStartDialog::save()
{
    auto sys = AppUtil::getSysDataDb();
    sys->setProperty(QStringLiteral("SYNC_AUTO"),
                     m_syncOnCheckBox->checked.value_or(false) ? QStringLiteral("ON") : QStringLiteral("OFF"));
    // Stores the other box, so Ok covers what Cancel keeps and adds the mode to it.
    saveDeclined();
}

void MySyncStartDialog::saveDeclined()
{
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("SYNC_AUTO_ASK"), m_syncAutoAskCheckBox->checked.value_or(false)
                                                                              ? QStringLiteral("YES")
                                                                              : QStringLiteral("NO"));
}

// ---- The local-data question ----

MySyncAskStartDialog::MySyncAskStartDialog(MyHashMap<QString, qint64> cloud, MyHashMap<QString, qint64> local)
    : m_confirmCode(syncviews::drawConfirmCode()), m_cloudCounts(std::move(cloud)), m_localCounts(std::move(local))
{
    setDesignedDialog();
}

MySyncAskStartDialog::~MySyncAskStartDialog() noexcept = default;

// A table without an entry counts as 0 rows, so callers need not check for the key first.
qint64 MySyncAskStartDialog::getCount(const MyHashMap<QString, qint64>& counts, const QString& shortTableName)
{
    return counts.containsKey(shortTableName) ? counts.get(shortTableName) : 0;
}

void MySyncAskStartDialog::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncAskStartDialog> weak = std::static_pointer_cast<MySyncAskStartDialog>(shared_from_this());
    m_okButton = std::make_shared<MyButtonBlue>();
    m_okButton->id = QStringLiteral("okButton");
    m_okButton->text = syncviews::tr(QStringLiteral("Synchronization"));
    m_okButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    m_cancelButton = std::make_shared<MyButtonCream>();
    m_cancelButton->id = QStringLiteral("cancelButton");
    m_cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    // Cancel writes no property and starts no sync, so SYNC_ASK_FOR_DELETE keeps the value it had.
    m_cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    addDialogButton(m_okButton);
    addDialogButton(m_cancelButton, true);
    addDialogContent([this] { return layout_sync_ask_start(); });
}

std::shared_ptr<View> MySyncAskStartDialog::layout_sync_ask_start()
{
    // A second build would reset the radio choice to the first button and empty the code field.
    if (m_content)
        return m_content;
    // Local counts come first, then the cloud's, so the user can compare the two before choosing.
    // The text is made once from the maps given to the constructor and does not follow later
    // changes.
    m_syncInfoTextView = syncviews::label(QStringLiteral("syncInfoTextView"),
                                          syncviews::tr(QStringLiteral("Locally stored data")) + QStringLiteral(": ") +
                                              syncviews::countLines(m_localCounts) + QStringLiteral("\n\n") +
                                              syncviews::tr(QStringLiteral("Synchronized data stored in the cloud")) +
                                              QStringLiteral(":") + syncviews::countLines(m_cloudCounts),
                                          14);
    const QString duplication = QStringLiteral(" (") + syncviews::tr(QStringLiteral("It may cause data duplication")) + QStringLiteral(")");
    m_preserveLocalRadioButton = radio(QStringLiteral("preserveLocalRadioButton"),
                                       syncviews::tr(QStringLiteral("Preserve all locally stored data")) + duplication);
    m_syncWithDownloadLocalRadioButton =
        radio(QStringLiteral("syncWithDownloadLocalRadioButton"),
              syncviews::tr(QStringLiteral("Preserve all locally stored data")) + QStringLiteral(". ") +
                  syncviews::tr(QStringLiteral("Refresh locally stored data")) + QStringLiteral(".") + duplication);
    m_deleteLocalRadioButton = radio(QStringLiteral("deleteLocalRadioButton"),
                                     syncviews::tr(QStringLiteral("Delete_all_locally_stored_data")));
    RadioButton::setGroup({m_preserveLocalRadioButton, m_syncWithDownloadLocalRadioButton, m_deleteLocalRadioButton});
    // The choice that deletes nothing is the default. It is set before the listeners are attached,
    // because showCode uses the three captcha views, which do not exist yet at this point.
    m_preserveLocalRadioButton->setChecked(true);
    std::weak_ptr<MySyncAskStartDialog> weak = std::static_pointer_cast<MySyncAskStartDialog>(shared_from_this());
    for (const auto& button :
         {m_preserveLocalRadioButton, m_syncWithDownloadLocalRadioButton, m_deleteLocalRadioButton})
        button->onCheckedChanged = [weak] {
            // Whichever button reports a change, the state of the delete button is what counts.
            // Going from preserve to delete shows the code, and going from delete to either other
            // choice hides it again.
            if (auto d = weak.lock())
                d->showCode(d->m_deleteLocalRadioButton->checked.value_or(false));
        };
    m_captcha1TextView = syncviews::label(QStringLiteral("captcha1TextView"),
                                          syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")));
    m_captcha2TextView = syncviews::label(QStringLiteral("captcha2TextView"), m_confirmCode, 18, true);
    m_captchaEditText = syncviews::field(QStringLiteral("captchaEditText"));
    m_captchaEditText->keyboardType = TextInputType::Number;
    m_content =
        syncviews::column(QStringLiteral("syncAskStartLayout"),
                          {syncviews::label(QStringLiteral("syncAskTitleTextView"),
                                            syncviews::tr(QStringLiteral("Synchronization")), 22, true),
                           m_syncInfoTextView, m_preserveLocalRadioButton, m_syncWithDownloadLocalRadioButton,
                           m_deleteLocalRadioButton, m_captcha1TextView, m_captcha2TextView, m_captchaEditText});
    // Has to follow the creation of the captcha views, and matches the default choice, which needs
    // no code. m_content is already set, so a repeated call to this method would return the
    // finished view.
    showCode(false);
    return m_content;
}

// The layer is looked up after show() and may be null, in which case the setting is skipped. With
// barrierDismissible off, a click beside the dialog does not close it, so the question is not
// dropped by accident.
void MySyncAskStartDialog::showQuestion()
{
    show();
    if (MyModalRoute* layer = route())
        layer->barrierDismissible = false;
}

// Escape still works as Cancel: it closes without storing a choice. Returning true reports the key
// as handled, and other keys are reported as not handled.
bool MySyncAskStartDialog::keyPressed(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    MyUtil::launch(dismiss());
    return true;
}

// The prompt, the code and the input field appear and vanish together; text already typed is not
// cleared here. The empty setState asks for a redraw with the new visibilities.
void MySyncAskStartDialog::showCode(bool show)
{
    for (const std::shared_ptr<View>& view :
         {std::static_pointer_cast<View>(m_captcha1TextView), std::static_pointer_cast<View>(m_captcha2TextView),
          std::static_pointer_cast<View>(m_captchaEditText)})
        view->setVisibility(show ? View::VISIBLE : View::GONE);
    setState([] {});
}

// Deleting needs the matching code and empties the local tables first; refreshing sets DEV_UP_ID
// to -2; preserving does neither and leaves DEV_UP_ID as it was. The three paths then meet at the
// common end, which stores NOT_ASK and starts the sync.
void MySyncAskStartDialog::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        SpecUtil::hideKeyboard();
        auto sys = AppUtil::getSysDataDb();
        if (m_deleteLocalRadioButton->checked.value_or(false)) {
            if (m_captchaEditText->getText() != m_confirmCode) {
                MyUtil::msgError2(syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")) +
                                  QLatin1Char(' ') + m_confirmCode);
                // Leaves before anything is deleted or stored, with the dialog still open for
                // another try at the same code.
                return;
            }
            MySyncTables().deleteLocalData();
        } else if (m_syncWithDownloadLocalRadioButton->checked.value_or(false)) {
            sys->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("-2"));
        }
        // Stored only after the chosen branch has succeeded. If the deletion throws, this line and
        // the sync below are skipped.
        sys->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral("NOT_ASK"));
        MyUtil::launch(dismiss([] { MySyncDisplayThread::startSync(false); }));
    });
}
