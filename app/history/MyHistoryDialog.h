#pragma once

#include "uiutil/MyDialog.h"
#include "uiutil/MyExpandableListAdapter.h"

#include <functional>
#include <memory>

class CheckBox;
class MyButtonCream;
class MyExpandableListView;
class MyHistory;
class MyHistoryItem;

/// The callback of the history dialog: the chosen entry and the run flag.
struct MyHistoryDialogListener2 {
    std::function<void(const MyHistoryItem& entry, bool runFlag)> run;
    void onMyHistoryDialogListener(const MyHistoryItem& entry, bool runFlag) const
    {
        if (run)
            run(entry, runFlag);
    }
};

/// The rows of a history: its day categories as groups, their entries as children.
class MyHistoryListAdapter : public MyExpandableListAdapter {
public:
    MyHistoryListAdapter(MyExpandableListView* listView, std::shared_ptr<MyHistory> history);
    std::shared_ptr<MyHistory> history;

    int getGroupCount() override;
    int getChildrenCount(int group) override;
    QVariant getGroupTitle(int group) override;
    QVariant getChildTitle(int group, int child) override;
};

/// One history as a two-level list; a tap hands the entry to the listener,
/// a long press offers copying, deleting and (Bible history) a result list.
class MyHistoryDialog : public MyDialog {
public:
    MyHistoryDialog();
    ~MyHistoryDialog() noexcept override;

    std::shared_ptr<MyHistory> history;
    std::shared_ptr<MyHistoryDialogListener2> listener;
    std::shared_ptr<CheckBox> runCheckBox;
    std::shared_ptr<MyButtonCream> cancelButton;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyHistoryListAdapter> adapter;

    void initState() override;
    /// The row text of an entry in a history of that type (HTML of the program's dialect).
    static QString getRowText(int historyType, const MyHistoryItem& entry);
    /// The title of a history type's dialog (a translation key).
    static QString getTitleKey(int historyType);
    /// A tap on an entry.
    void onEntryTapped(int group, int child);
    /// A long press on an entry.
    void onEntryLongPressed(int group, int child);
    /// Removes an entry for good: the history is written at the next save.
    void deleteEntry(int group, int child);
};
