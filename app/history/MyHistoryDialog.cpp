/*
 * Shows a history as a list of days and entries and acts on taps and long presses. The adapter
 * reads the shared MyHistory at each call, and rows are addressed by group and child index into
 * its categories. A tap closes the dialog and hands the entry to the listener; a long press opens
 * an alert whose actions copy, delete or pass on a day. Deleting alters the history in memory and
 * marks it changed.
 */
#include "history/MyHistoryDialog.h"

#include "history/MyHistory.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchParam.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutilandroid/CheckBox.h"
#include "util/MyUtil.h"

namespace {

} // namespace

MyHistoryListAdapter::MyHistoryListAdapter(MyExpandableListView* view, std::shared_ptr<MyHistory> shown)
    : MyExpandableListAdapter(view), history(std::move(shown))
{
}

// Without a history there are no groups; the other methods use the pointer unchecked and need a
// valid group index.
int MyHistoryListAdapter::getGroupCount() { return history ? history->categoryV.size() : 0; }

int MyHistoryListAdapter::getChildrenCount(int group) { return history->categoryV.get(group).size(); }

QVariant MyHistoryListAdapter::getGroupTitle(int group)
{
    return QStringLiteral("<b>") + history->categoryV.get(group).name + QStringLiteral("</b>");
}

// A row whose text fails is reported and shown empty, so one bad entry does not break the whole
// list.
QVariant MyHistoryListAdapter::getChildTitle(int group, int child)
{
    try {
        return MyHistoryDialog::getRowText(history->historyType, history->categoryV.get(group).getItem(child));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return QString();
    }
}

MyHistoryDialog::MyHistoryDialog() = default;
MyHistoryDialog::~MyHistoryDialog() noexcept = default;

QString MyHistoryDialog::getTitleKey(int historyType)
{
    switch (historyType) {
    case 1:
        return QStringLiteral("Verse_history_window");
    case 3:
        return QStringLiteral("Search_history");
    default:
        return QStringLiteral("History");
    }
}

QString MyHistoryDialog::getRowText(int historyType, const MyHistoryItem& entry)
{
    const auto verseText = [&] {
        return QStringLiteral("<b>") + entry.getBookName() + QStringLiteral("</b> / ") + entry.verseParam->moduleCode;
    };
    // The row is HTML, so a query such as a<b has to be escaped to show as typed.
    const auto query = [&] { return QStringLiteral("<b>") + entry.searchParam->searchText.toHtmlEscaped() + QStringLiteral("</b>"); };
    if (historyType == 1)
        return entry.verseParam ? verseText() : QString();
    if (historyType == 3)
        return entry.searchParam ? query() : QString();
    if (entry.verseParam)
        return MyUtil::fordit2("Bible") + QStringLiteral(": ") + verseText();
    // An empty bibleType marks a search in dictionaries.
    if (entry.searchParam)
        return (entry.searchParam->bibleType.isEmpty() ? MyUtil::fordit2("Search_in_dictionary")
                                                       : MyUtil::fordit2("Search_in_Bible")) +
               QStringLiteral(": ") + query();
    static const QHash<QString, const char*> names{{QStringLiteral("BIBLE"), "Bible"},
                                                   {QStringLiteral("SEARCH"), "Search"},
                                                   {QStringLiteral("DICT"), "Dictionary"},
                                                   {QStringLiteral("BOOKMARK"), "Verse_list"},
                                                   {QStringLiteral("NOTE"), "Note"}};
    const auto it = names.constFind(entry.windowName);
    return it == names.constEnd() ? QStringLiteral("???") : MyUtil::fordit2(*it);
}

void MyHistoryDialog::initState()
{
    MyDialog::initState();
    const int type = history ? history->historyType : 0;
    setTitle(MyUtil::fordit2(getTitleKey(type)));
    listView = std::make_shared<MyExpandableListView>();
    listView->id = QStringLiteral("historyList");
    listView->myInit();
    adapter = std::make_shared<MyHistoryListAdapter>(listView.get(), history);
    listView->setAdapter(adapter);
    // The smaller value wins: a dialog limit of 600 gives 350, one of 280 gives 280.
    listView->maxHeight = std::min(getDialogMaxHeight(), 350);
    listView->layout_width = View::MATCH_PARENT;
    listView->setLayoutMargin(0, 10, 0, 10);
    if (history && !history->categoryV.empty())
        listView->expandGroup(0);
    // The dialog owns the list and buttons that hold these callbacks, so a strong pointer would
    // form a cycle and keep it alive. shared_from_this needs the dialog to be held by a shared_ptr
    // already.
    std::weak_ptr<MyDialog> weak = shared_from_this();
    listView->setOnChildClickListener([weak](int g, int c) {
        if (auto self = std::static_pointer_cast<MyHistoryDialog>(weak.lock()))
            self->onEntryTapped(g, c);
    });
    listView->onChildLongClickListener = [weak](int g, int c) {
        if (auto self = std::static_pointer_cast<MyHistoryDialog>(weak.lock()))
            self->onEntryLongPressed(g, c);
    };
    addDialogContent([this] { return std::static_pointer_cast<View>(listView); });
    if (type == 3) {
        runCheckBox = std::make_shared<CheckBox>();
        runCheckBox->id = QStringLiteral("runCheckBox");
        runCheckBox->text = MyUtil::fordit2("Search");
        runCheckBox->checked = false;
        runCheckBox->onCheckedChanged = [weak] {
            if (auto self = weak.lock())
                self->setState({});
        };
        addDialogButton(runCheckBox);
    }
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = QStringLiteral(" ") + MyUtil::fordit2("Cancel") + QStringLiteral(" ");
    cancelButton->setOnClickListener([weak] {
        if (auto self = weak.lock())
            MyUtil::launch(self->dismiss());
    });
    addDialogButton(cancelButton);
}

// The entry and the listener are copied because the callback given to dismiss does not hold the
// dialog. Without a check box the run flag is true; in the search history it follows the box,
// which starts unticked, so a plain tap gives false.
void MyHistoryDialog::onEntryTapped(int group, int child)
{
    try {
        const MyHistoryItem entry = history->categoryV.get(group).getItem(child);
        const bool run = runCheckBox ? runCheckBox->checked.value_or(false) : true;
        auto l = listener;
        MyUtil::launch(dismiss([l, entry, run] {
            if (l)
                l->onMyHistoryDialogListener(entry, run);
        }));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// The day stays in the list even when its last entry goes.
void MyHistoryDialog::deleteEntry(int group, int child)
{
    history->categoryV.get(group).itemV.removeAt(child);
    // A deleted entry must not come back from the file at the next start.
    history->changed = true;
}

// The button callbacks hold the dialog strongly, so it lives on while the alert can still call it.
// Deleting goes by position, not by the copied entry, so the indexes must still point to the same
// row when the user confirms.
void MyHistoryDialog::onEntryLongPressed(int group, int child)
{
    const auto& category = history->categoryV.get(group);
    const MyHistoryItem entry = category.itemV.get(child);
    const QString title = MyUtil::fordit2(category.name + QStringLiteral(" - ") + entry.toString());
    auto alert = std::make_shared<MyAlert>(title);
    auto self = std::static_pointer_cast<MyHistoryDialog>(shared_from_this());
    alert->addButton(MyUtil::fordit2("Copy"), [self, entry] {
        const QString text = entry.toString();
        SpecUtil::clipboardCopy(text);
        MyUtil::launch(self->dismiss([text] { MyUtil::myToast(text); }));
    });
    alert->addButton(MyUtil::fordit2("Delete"), [self, title, group, child] {
        MyAlert::askToDelete(title, MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                             [self, group, child] {
                                 self->deleteEntry(group, child);
                                 MyUtil::launch(self->dismiss());
                             },
                             {});
    });
    // Hands over the whole day, not just the pressed entry.
    if (history->historyType == 1)
        alert->addButton(MyUtil::fordit2("Add_to_result_list"), [self, group] {
            try {
                auto h = self->history;
                MyUtil::launch(self->dismiss([h, group] {
                    // The callback may run after the outer try block has been left, so it needs
                    // its own handler.
                    try {
                        MySearchPanelInterface::instance().addToResultList(h, group);
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                }));
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    alert->addCancelButton();
    alert->show();
}
