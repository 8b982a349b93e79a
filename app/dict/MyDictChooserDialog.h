#pragma once

#include "dict/MyDictChooserDialogListener2.h"
#include "uiutil/MyDialog.h"
#include "util/MyVector.h"

#include <memory>

class MyButtonBlue;
class MyExpandableListAdapter;
class MyExpandableListView;

/// Picks one installed dictionary, commentary or e-book from a grouped list
/// and tells the listener its code once the dialog has closed.
class MyDictChooserDialog : public MyDialog {
public:
    MyDictChooserDialog(std::shared_ptr<MyDictChooserDialogListener> listener, MyVector<QString> lastUsedDictTypeV);
    ~MyDictChooserDialog() noexcept override;

    std::shared_ptr<MyExpandableListAdapter> adapter;
    std::shared_ptr<MyDictChooserDialogListener> myDictChooserDialogListener;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyButtonBlue> cancelButton;
    MyVector<QString> lastUsedDictTypeV;

    /// Makes and shows a chooser; failures are shown, and none is returned.
    static std::shared_ptr<MyDictChooserDialog> open(std::shared_ptr<MyDictChooserDialogListener> listener,
                                                     MyVector<QString> lastUsed);
    void initState() override;
    /// The pick of a row: false when it failed.
    bool childClicked(int group, int child);
};
