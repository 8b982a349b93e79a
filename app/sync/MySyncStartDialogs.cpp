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

MySyncStartDialog::MySyncStartDialog(bool autoCheck) : fromAutoCheck(autoCheck) { setDesignedDialog(); }

MySyncStartDialog::~MySyncStartDialog() noexcept = default;

void MySyncStartDialog::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncStartDialog> weak = std::static_pointer_cast<MySyncStartDialog>(shared_from_this());
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = syncviews::tr(QStringLiteral("Ok"));
    okButton->onClickListener = [weak] {
        MyUtil::runGuarded([&] {
            if (auto d = weak.lock()) {
                d->save();
                MyUtil::launch(d->dismiss([] { MySyncDisplayThread::startSync(false); }));
            }
        });
    };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [weak] {
        MyUtil::runGuarded([&] {
            if (auto d = weak.lock()) {
                d->saveDeclined();
                MySyncDisplayThread::startDialogDeclined = true;
                MyUtil::launch(d->dismiss());
            }
        });
    };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);
    addDialogContent([this] { return layout_sync_start(); });
}

std::shared_ptr<View> MySyncStartDialog::layout_sync_start()
{
    if (m_content)
        return m_content;
    auto sys = AppUtil::getSysDataDb();
    const QString email = sys->getProperty(QStringLiteral("USEREMAIL"));
    const bool autoOn = sys->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) == QLatin1String("ON");
    syncEmailTextView = syncviews::label(QStringLiteral("syncEmailTextView"),
                                         syncviews::tr(QStringLiteral("E_mail")) + QStringLiteral(": ") + email, 14, true);
    syncEmailTextView->setVisibility(email.isEmpty() ? View::GONE : View::VISIBLE);
    syncOnCheckBox = checkBox(QStringLiteral("syncOnCheckBox"), syncviews::tr(QStringLiteral("Automatically_synchronize_my_data")), autoOn);
    syncOnCheckBox->setVisibility(autoOn ? View::GONE : View::VISIBLE);
    syncAutoAskCheckBox = checkBox(QStringLiteral("syncAutoAskCheckBox"), syncviews::tr(QStringLiteral("Show_this_dialog_in_the_future")), true);
    syncAutoAskCheckBox->setVisibility(fromAutoCheck ? View::VISIBLE : View::GONE);
    m_content = syncviews::column(
        QStringLiteral("syncStartLayout"),
        {syncviews::label(QStringLiteral("syncTitleTextView"), syncviews::tr(QStringLiteral("Would_you_like_to_synchronize_your_locally_stored_data_")), 18),
         syncviews::label(QStringLiteral("syncSubtitleTextView"),
                          syncviews::tr(QStringLiteral("Synchronization_saves_your_data__bookmarks__notes__highlights__etc__so_they_aren_t_lost_when_you_install_the_app_on_a_new_device")),
                          14),
         syncEmailTextView, syncOnCheckBox, syncAutoAskCheckBox});
    return m_content;
}

void MySyncStartDialog::save()
{
    auto sys = AppUtil::getSysDataDb();
    sys->setProperty(QStringLiteral("SYNC_AUTO"), syncOnCheckBox->checked.value_or(false) ? QStringLiteral("ON") : QStringLiteral("OFF"));
    saveDeclined();
}

void MySyncStartDialog::saveDeclined()
{
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("SYNC_AUTO_ASK"),
                                         syncAutoAskCheckBox->checked.value_or(false) ? QStringLiteral("YES") : QStringLiteral("NO"));
}

// ---- The local-data question ----

MySyncAskStartDialog::MySyncAskStartDialog(MyHashMap<QString, qint64> cloud, MyHashMap<QString, qint64> local)
    : confirmCode(syncviews::drawConfirmCode()), cloudCounts(std::move(cloud)), localCounts(std::move(local))
{
    setDesignedDialog();
}

MySyncAskStartDialog::~MySyncAskStartDialog() noexcept = default;

qint64 MySyncAskStartDialog::getCount(const MyHashMap<QString, qint64>& counts, const QString& shortTableName)
{
    return counts.containsKey(shortTableName) ? counts.get(shortTableName) : 0;
}

void MySyncAskStartDialog::initState()
{
    MyDialog::initState();
    std::weak_ptr<MySyncAskStartDialog> weak = std::static_pointer_cast<MySyncAskStartDialog>(shared_from_this());
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = syncviews::tr(QStringLiteral("Synchronization"));
    okButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            d->okButtonClicked();
    };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = syncviews::tr(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [weak] {
        if (auto d = weak.lock())
            MyUtil::launch(d->dismiss());
    };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);
    addDialogContent([this] { return layout_sync_ask_start(); });
}

std::shared_ptr<View> MySyncAskStartDialog::layout_sync_ask_start()
{
    if (m_content)
        return m_content;
    const auto lines = [](const MyHashMap<QString, qint64>& counts) {
        const std::pair<const char*, const char*> kinds[] = {
            {"Note", "NOTE_I"}, {"Commentary", "CMT_I"}, {"Verse list", "BM_IV"}, {"Highlight", "HL_IH"}};
        QString text;
        for (const auto& [label, table] : kinds)
            text += QStringLiteral("\n- ") + syncviews::tr(QLatin1String(label)) + QStringLiteral(": ") +
                    QString::number(getCount(counts, QLatin1String(table))) + QLatin1Char(' ') + syncviews::tr(QStringLiteral("row(s)"));
        return text;
    };
    syncInfoTextView = syncviews::label(QStringLiteral("syncInfoTextView"),
                                        syncviews::tr(QStringLiteral("Locally stored data")) + QStringLiteral(": ") + lines(localCounts) +
                                            QStringLiteral("\n\n") + syncviews::tr(QStringLiteral("Synchronized data stored in the cloud")) +
                                            QStringLiteral(":") + lines(cloudCounts),
                                        14);
    const QString duplication = QStringLiteral(" (") + syncviews::tr(QStringLiteral("It may cause data duplication")) + QStringLiteral(")");
    preserveLocalRadioButton =
        radio(QStringLiteral("preserveLocalRadioButton"), syncviews::tr(QStringLiteral("Preserve all locally stored data")) + duplication);
    syncWithDownloadLocalRadioButton =
        radio(QStringLiteral("syncWithDownloadLocalRadioButton"),
              syncviews::tr(QStringLiteral("Preserve all locally stored data")) + QStringLiteral(". ") +
                  syncviews::tr(QStringLiteral("Refresh locally stored data")) + QStringLiteral(".") + duplication);
    deleteLocalRadioButton = radio(QStringLiteral("deleteLocalRadioButton"), syncviews::tr(QStringLiteral("Delete_all_locally_stored_data")));
    RadioButton::setGroup({preserveLocalRadioButton, syncWithDownloadLocalRadioButton, deleteLocalRadioButton});
    preserveLocalRadioButton->setChecked(true);
    std::weak_ptr<MySyncAskStartDialog> weak = std::static_pointer_cast<MySyncAskStartDialog>(shared_from_this());
    for (const auto& button : {preserveLocalRadioButton, syncWithDownloadLocalRadioButton, deleteLocalRadioButton})
        button->onCheckedChanged = [weak] {
            if (auto d = weak.lock())
                d->showCode(d->deleteLocalRadioButton->checked.value_or(false));
        };
    captcha1TextView = syncviews::label(QStringLiteral("captcha1TextView"), syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")));
    captcha2TextView = syncviews::label(QStringLiteral("captcha2TextView"), confirmCode, 18, true);
    captchaEditText = syncviews::field(QStringLiteral("captchaEditText"));
    captchaEditText->keyboardType = TextInputType::Number;
    m_content = syncviews::column(QStringLiteral("syncAskStartLayout"),
                                  {syncviews::label(QStringLiteral("syncAskTitleTextView"), syncviews::tr(QStringLiteral("Synchronization")), 22, true),
                                   syncInfoTextView, preserveLocalRadioButton, syncWithDownloadLocalRadioButton,
                                   deleteLocalRadioButton, captcha1TextView, captcha2TextView, captchaEditText});
    showCode(false);
    return m_content;
}

void MySyncAskStartDialog::showQuestion()
{
    show();
    if (MyModalRoute* layer = route())
        layer->barrierDismissible = false;
}

bool MySyncAskStartDialog::keyPressed(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    MyUtil::launch(dismiss());
    return true;
}

void MySyncAskStartDialog::showCode(bool show)
{
    for (const std::shared_ptr<View>& view : {std::static_pointer_cast<View>(captcha1TextView),
                                              std::static_pointer_cast<View>(captcha2TextView),
                                              std::static_pointer_cast<View>(captchaEditText)})
        view->setVisibility(show ? View::VISIBLE : View::GONE);
    setState([] {});
}

void MySyncAskStartDialog::okButtonClicked()
{
    MyUtil::runGuarded([this] {
        SpecUtil::hideKeyboard();
        auto sys = AppUtil::getSysDataDb();
        if (deleteLocalRadioButton->checked.value_or(false)) {
            if (captchaEditText->getText() != confirmCode) {
                MyUtil::msgError2(syncviews::tr(QStringLiteral("Please_enter_the_following_characters_")) + QLatin1Char(' ') + confirmCode);
                return;
            }
            MySyncTables().deleteLocalData();
        } else if (syncWithDownloadLocalRadioButton->checked.value_or(false)) {
            sys->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("-2"));
        }
        sys->setProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral("NOT_ASK"));
        MyUtil::launch(dismiss([] { MySyncDisplayThread::startSync(false); }));
    });
}
