/*
 * Shows the speech generator and the stored audio Bibles as a list, and turns a tap, a long press
 * or a button into a choice, an import or a deletion. initState builds the buttons and the list
 * and calls fillTable last, because filling needs the adapter and sets the state of the Start
 * button. The choice travels through a stored setting: chooseRow writes it, and Start and
 * fillTable read it back. The import screen gets its input through the two static members, which
 * are set before it is opened.
 */
#include "mp3/MyMp3ChooserDialog.h"

#include "mp3/MyMp3ChooserArrayAdapter.h"
#include "mp3/MyMp3ChooserListener.h"
#include "mp3/MySelectedAudioBibleObj.h"

#include "db/MyDbTransaction.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ListViewA.h"
#include "util/MyCodeString.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

namespace {

const QString kLastAudioBible = QStringLiteral("LAST_AUDIOBIBLE_ID");

} // namespace

MyMp3ChooserDialog::MyMp3ChooserDialog(MyMp3ChooserListener* listener, bool withVersesOnly)
    : filter(withVersesOnly), myMp3ChooserListener(listener)
{
    setDesignedDialog();
}

MyMp3ChooserDialog::~MyMp3ChooserDialog() noexcept = default;

int MyMp3ChooserDialog::lastChosenId()
{
    return MyUtil::stringToInt(AppUtil::getSysDataDb()->getProperty(kLastAudioBible), 0);
}

void MyMp3ChooserDialog::initState()
{
    MyDialog::initState();
    QString title = MyUtil::fordit2(QStringLiteral("Select"));
    // With the filter the title takes the form "Select (Database: By_the_verses)", each of the
    // three texts being looked up on its own.
    if (filter)
        title += QStringLiteral(" (") + MyUtil::fordit2(QStringLiteral("Database")) + QStringLiteral(": ") +
                 MyUtil::fordit2(QStringLiteral("By_the_verses")) + QStringLiteral(")");
    setTitle(title);

    // The dialog is shared; callbacks hold it weakly so a closed one can go.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    // Each call locks the pointer anew, so every callback has to cope with null once the dialog is
    // gone.
    auto self = [weak] { return std::static_pointer_cast<MyMp3ChooserDialog>(weak.lock()); };

    startButton = std::make_shared<MyButtonBlue>();
    startButton->id = QStringLiteral("mp3StartButton");
    startButton->text = MyUtil::fordit2(QStringLiteral("Start_reading"));
    startButton->onClickListener = [self] {
        MyUtil::runGuarded([&self] {
            auto dialog = self();
            if (!dialog)
                return;
            // The id comes from the stored setting and not from the list, which is why fillTable
            // enables this button only when that id is among the rows.
            const int id = lastChosenId();
            // The listener and the id are copied out so that the callback given to dismiss needs
            // nothing from the dialog. The listener is borrowed and has to live until that
            // callback has run.
            MyMp3ChooserListener* listener = dialog->myMp3ChooserListener;
            MyUtil::launch(dialog->dismiss([listener, id] {
                if (listener)
                    MyUtil::launch(listener->onMyMp3ChooserListener(id));
            }));
        });
    };

    newButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("New")));
    newButton->id = QStringLiteral("mp3NewButton");
    newButton->setImageDrawable(SpecUtil::getNewFolderIcon(newButton.get()));
    newButton->onClickListener = [self] {
        MyUtil::runGuarded([&self] {
            auto dialog = self();
            if (!dialog)
                return;
            // Both statics are set before the dismissal begins, so they are in place when its
            // callback opens the import screen.
            editAudioBibleId = 0;
            myMp3ChooserDialog = dialog;
            // Left open, the chooser's barrier would cover the screen the user goes on to.
            MyUtil::launch(dialog->dismiss([] { AppUIUtil::openMyImportMp3BibleActivity(); }));
        });
    };

    cancelButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Cancel")));
    cancelButton->id = QStringLiteral("mp3CancelButton");
    cancelButton->setImageDrawable(SpecUtil::getCancelIcon(cancelButton.get()));
    cancelButton->onClickListener = [self] {
        if (auto dialog = self())
            MyUtil::launch(dialog->dismiss());
    };

    addDialogButton(startButton);
    addDialogButton(newButton);
    addDialogButton(cancelButton, true);

    listView = std::make_shared<ListViewA>();
    listView->id = QStringLiteral("mp3List");
    adapter = std::make_shared<MyMp3ChooserArrayAdapter>(listView.get());
    listView->adapter = adapter;
    listView->onItemClickListener = [self](int position) {
        if (auto dialog = self())
            dialog->chooseRow(position);
    };
    listView->onItemLongClickListener = [self](int position) {
        auto dialog = self();
        return dialog && dialog->openRowMenu(position);
    };
    LayoutParams params(View::MATCH_PARENT, View::WRAP_CONTENT, 1);
    listView->setLayoutParams(params);
    listView->shrinkWrap = true;
    // Only the list is captured here, not the dialog, in keeping with the weak hold of the other
    // callbacks.
    std::shared_ptr<ListViewA> list = listView;
    addDialogContent([list] { return std::static_pointer_cast<View>(list); });

    fillTable();
}

void MyMp3ChooserDialog::fillTable()
{
    // Before initState has made the adapter there is nothing to fill.
    if (!adapter)
        return;
    const int last = lastChosenId();
    adapter->clear();
    // The speech generator is added ahead of the loop, so it is the first row and the filter
    // cannot remove it.
    adapter->add(QVariant::fromValue(
        std::make_shared<MyCodeString>(MySelectedAudioBibleObj::SPEECH, MyUtil::fordit2(QStringLiteral("Speech_generator")))));
    // Tells whether the stored id is among the rows really added. An audio Bible that was deleted,
    // or that the filter skips, leaves it false.
    bool lastListed = last == MySelectedAudioBibleObj::SPEECH;
    auto rows = AppUtil::getSysDataDb()->getAudioBibles();
    for (int row = 0; row < rows->getRowCount(); ++row) {
        if (filter) {
            // The filter wants both an audio type and a nonzero verse_by_verse: a row with a type
            // but verse_by_verse 0 is skipped, and so is one with verse_by_verse 1 but no type.
            const bool timed = !rows->getStringValueAt(row, QStringLiteral("audio_type")).isEmpty();
            const int byVerse = MyUtil::stringToInt(rows->getStringValueAt(row, QStringLiteral("verse_by_verse")), 0);
            if (!timed || byVerse == 0)
                continue;
        }
        const int id = MyUtil::stringToInt(rows->getStringValueAt(row, QStringLiteral("id")), 0);
        adapter->add(QVariant::fromValue(
            std::make_shared<MyCodeString>(id, rows->getStringValueAt(row, QStringLiteral("name")))));
        if (id == last)
            lastListed = true;
    }
    if (startButton)
        startButton->enabled = lastListed;
    requestRefresh();
}

void MyMp3ChooserDialog::chooseRow(int position)
{
    auto self = std::static_pointer_cast<MyMp3ChooserDialog>(shared_from_this());
    MyUtil::launch([self, position]() -> QCoro::Task<> {
        const int id = self->adapter->idAt(position);
        // The setting is written before the listener is told, so whatever the listener starts can
        // already read the new id. The dialog closes only after the listener's task has ended,
        // whereas the Start button dismisses first and tells the listener from the callback.
        AppUtil::getSysDataDb()->setDbParameter(kLastAudioBible, QString::number(id));
        if (self->myMp3ChooserListener)
            co_await self->myMp3ChooserListener->onMyMp3ChooserListener(id);
        co_await self->dismiss();
    });
}

bool MyMp3ChooserDialog::openRowMenu(int position)
{
    try {
        const int id = adapter->idAt(position);
        // The speech generator has no audio Bible record to refresh or delete, so its row gets no
        // menu and the press is reported as not handled.
        if (id == MySelectedAudioBibleObj::SPEECH)
            return false;
        auto rows = AppUtil::getSysDataDb()->getAudioBibles(id);
        const QString name = rows->getRowCount() > 0 ? rows->getStringValueAt(0, QStringLiteral("name")) : QString();
        std::weak_ptr<MyDialog> weak = weak_from_this();
        MyAlert alert(name);
        // The menu's actions hold the dialog weakly and do nothing if it has gone by the time one
        // is picked.
        alert.addButton(MyUtil::fordit2(QStringLiteral("Refresh")), [weak, id] {
            if (auto dialog = std::static_pointer_cast<MyMp3ChooserDialog>(weak.lock()))
                MyUtil::runGuarded([&] { dialog->refresh(id); });
        });
        alert.addButton(MyUtil::fordit2(QStringLiteral("Delete")), [weak, id] {
            if (auto dialog = std::static_pointer_cast<MyMp3ChooserDialog>(weak.lock()))
                MyUtil::runGuarded([&] { dialog->deleteAudioBible(id); });
        });
        alert.addCancelButton();
        alert.show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // An error that was shown above also counts as a handled press.
    return true;
}

void MyMp3ChooserDialog::deleteAudioBible(int id)
{
    auto rows = AppUtil::getSysDataDb()->getAudioBibles(id);
    const QString name = rows->getRowCount() > 0 ? rows->getStringValueAt(0, QStringLiteral("name")) : QString();
    std::weak_ptr<MyDialog> weak = weak_from_this();
    MyAlert::askToDelete(QString(),
                         MyUtil::fordit2(QStringLiteral("Are_you_sure_you_want_to_delete_this_item_")) +
                             QStringLiteral("\n\n") + name,
                         [weak, id] {
                             auto db = AppUtil::getSysDataDb();
                             try {
                                 // The details and the audio Bible are deleted in one transaction,
                                 // and commit is reached only when both deletes succeeded, so
                                 // details are not removed for good while their audio Bible stays.
                                 MyDbTransaction transaction(*db);
                                 db->deleteAudioBibleDetails(id);
                                 db->deleteAudioBible(id);
                                 transaction.commit();
                             } catch (...) {
                                 MyUtil::msgError(std::current_exception());
                                 return;
                             }
                             // The deletion itself does not need the dialog; only the refill is
                             // skipped when it has closed. If the deleted id was the stored
                             // choice, say 7, the setting still holds 7, but no row matches it and
                             // fillTable disables Start.
                             if (auto dialog = std::static_pointer_cast<MyMp3ChooserDialog>(weak.lock()))
                                 MyUtil::runGuarded([&] { dialog->fillTable(); });
                         },
                         {});
}

void MyMp3ChooserDialog::refresh(int id)
{
    // The callback's strong pointer keeps the dialog object alive through the dismissal. The
    // static it is then stored in is weak, so from there on another owner has to keep the dialog
    // if the import is to refill it.
    auto self = std::static_pointer_cast<MyMp3ChooserDialog>(shared_from_this());
    MyUtil::launch(dismiss([self, id] {
        editAudioBibleId = id;
        myMp3ChooserDialog = self;
        AppUIUtil::openMyImportMp3BibleActivity();
    }));
}
