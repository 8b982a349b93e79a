/*
 * Shows the installed modules in a list grouped by kind and reports the picked one by its code.
 * open makes and shows the dialog, and initState builds the groups from the modules in MyDbUtil,
 * with the recently used ones first. A click goes to childClicked, which reads the code stored
 * with the row, dismisses the dialog and hands the code to the listener in the dismissal's
 * callback. Cancel dismisses without calling the listener.
 */
#include "dict/MyDictChooserDialog.h"

#include "db/MyDb.h"
#include "db/MyDictDb.h"
#include "prgutil/MyDbUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyExpandableDatastore.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "util/MyUtil.h"

#include <functional>

namespace dict_chooser_detail {

// Gives null both for a null pointer and for a database that is no MyDictDb.
MyDictDb* asDict(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

// The db must not be null, because the fallback for databases that are no MyDictDb dereferences
// it.
QString codeOf(const std::shared_ptr<MyDb>& db)
{
    auto* dict = asDict(db);
    return dict ? dict->getDictModuleCode() : db->getDbModuleCode();
}

} // namespace dict_chooser_detail

namespace dcd = dict_chooser_detail;

MyDictChooserDialog::MyDictChooserDialog(std::shared_ptr<MyDictChooserDialogListener> listener,
                                         MyVector<QString> lastUsed)
    : myDictChooserDialogListener(std::move(listener)), lastUsedDictTypeV(std::move(lastUsed))
{
    setDesignedDialog();
}

MyDictChooserDialog::~MyDictChooserDialog() noexcept = default;

std::shared_ptr<MyDictChooserDialog> MyDictChooserDialog::open(std::shared_ptr<MyDictChooserDialogListener> listener,
                                                               MyVector<QString> lastUsed)
{
    try {
        auto dialog = std::make_shared<MyDictChooserDialog>(std::move(listener), std::move(lastUsed));
        dialog->show();
        return dialog;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return nullptr;
    }
}

void MyDictChooserDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2("Dictionary") + QStringLiteral("/") + MyUtil::fordit2("Commentary") + QStringLiteral("/") +
             MyUtil::fordit2("E_book"));
    // The callbacks below are held by the dialog's own widgets. A shared pointer in them would
    // form a cycle and keep the dialog alive, so they lock a weak one and do nothing once the
    // dialog is gone.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    cancelButton = std::make_shared<MyButtonBlue>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = QStringLiteral(" ") + MyUtil::fordit2("Cancel") + QStringLiteral(" ");
    cancelButton->onClickListener = [weak] {
        if (auto dialog = weak.lock())
            MyUtil::launch(dialog->dismiss());
    };
    addDialogButton(cancelButton, true);

    listView = std::make_shared<MyExpandableListView>();
    listView->id = QStringLiteral("dictChooserList");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    adapter = std::make_shared<MyExpandableListAdapter>(listView.get());

    const auto& dbs = MyDbUtil::getInstance()->dictDbV;
    // A kind without modules gets no heading, so the group numbers depend on what is installed and
    // must not be taken as fixed.
    const auto addGroup = [this](const QString& title, const QList<std::shared_ptr<MyDb>>& modules) {
        if (modules.isEmpty())
            return;
        const int group = adapter->addGroup(title);
        for (const auto& db : modules) {
            // The code is stored with the row, so childClicked can find the module from the group
            // and child numbers without knowing which groups were left out.
            const QString code = dcd::codeOf(db);
            const int child = adapter->addChild(group, db->getModuleShortName(), code, QVariant(), code);
            adapter->groupDS->getChildrenDS(group)->setValueAt2(db->getModuleName(), child,
                                                                MyExpandableDatastore::CHILD_SUBTITLE);
        }
    };
    const auto select = [&dbs](const std::function<bool(MyDictDb&)>& test) {
        QList<std::shared_ptr<MyDb>> out;
        for (const auto& db : dbs)
            if (auto* dict = dcd::asDict(db); dict && test(*dict))
                out << db;
        return out;
    };
    // The list is walked from its end, so the entries A, B, C are shown as C, B, A. A code without
    // an installed module adds no row, and a code that stands twice in the list is shown twice. A
    // module shown here can appear again under its own kind below.
    QList<std::shared_ptr<MyDb>> lastUsed;
    for (int i = lastUsedDictTypeV.size() - 1; i >= 0; --i)
        for (const auto& db : dbs)
            if (db && dcd::codeOf(db) == lastUsedDictTypeV.get(i))
                lastUsed << db;
    addGroup(MyUtil::fordit2("Last_used"), lastUsed);
    addGroup(MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Strong_number") +
                 QStringLiteral(")"),
             select([](MyDictDb& d) { return d.isHebrewOrGreek(); }));
    // This group takes the modules that none of the other three kinds claims, so every MyDictDb
    // lands in at least one group. A new kind needs its test excluded here too, or its modules are
    // listed twice.
    addGroup(MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Word") + QStringLiteral(")"),
             select([](MyDictDb& d) { return !d.isHebrewOrGreek() && !d.isCommentary() && !d.isEbook(); }));
    addGroup(MyUtil::fordit2("Commentaries") + QStringLiteral(" (") + MyUtil::fordit2("Verse") + QStringLiteral(")"),
             select([](MyDictDb& d) { return d.isCommentary(); }));
    addGroup(MyUtil::fordit2("E_books"), select([](MyDictDb& d) { return d.isEbook(); }));

    adapter->setChildIconVisible();
    adapter->setChildSubTitleVisible();
    listView->setAdapter(adapter);
    listView->expandAllGroups();
    listView->setOnChildClickListener([weak](int group, int child) {
        if (auto dialog = std::static_pointer_cast<MyDictChooserDialog>(weak.lock()))
            dialog->childClicked(group, child);
    });
    std::shared_ptr<MyExpandableListView> list = listView;
    addDialogContent([list] { return std::static_pointer_cast<View>(list); });
}

bool MyDictChooserDialog::childClicked(int group, int child)
{
    try {
        const QString code = adapter->getChildObj(group, child).toString();
        // The callback gets its own copies of the listener and the code, so it needs nothing from
        // the dialog when it runs.
        std::shared_ptr<MyDictChooserDialogListener> listener = myDictChooserDialogListener;
        MyUtil::launch(dismiss([listener, code] {
            // The callback may run after childClicked has returned, where the outer handler no
            // longer catches anything, so it reports the listener's failure itself.
            try {
                if (listener)
                    listener->onMyDictChooserDialogListener(code);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        }));
        return true;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return false;
    }
}
