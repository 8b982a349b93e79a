#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <memory>

class CheckBox;
class ImageView;
class MyCodeString;
class MyReturn;

/// The two-level check list of the map: its rows carry a MyCodeString whose
/// code is the row's object (tile source, layer or place), whose text is the
/// label and whose extra slot holds a MyReturn with the check flag.
class MyMapExpandableListAdapter : public MyExpandableListAdapter {
public:
    using MyExpandableListAdapter::MyExpandableListAdapter;

    /// A child row of this kind of list.
    static QVariant makeRow(const QVariant& code, const QString& text, bool checked, std::optional<int> tableRow = {});
    /// The row's pair and its flag holder; null for a row of another kind.
    std::shared_ptr<MyCodeString> rowAt(int group, int child);
    static std::shared_ptr<MyReturn> flagOf(const MyCodeString& row);
    static bool isChecked(const MyCodeString& row);
    static void setChecked(const MyCodeString& row, bool checked);
    /// Counts the child rows of every group.
    int childRowCount();

    ViewWidget* getChildView(int group, int child, ViewState* state) override;
    ViewWidget* layout_iconvisibility_list(ViewState* state, LinearLayout* rowLayout, ImageView* iconView,
                                           View* labelView, CheckBox* checkBox);
    /// Keeps one relief checked at most and tells which passage a route layer belongs to.
    void onCheckedChanged(const std::shared_ptr<MyCodeString>& row, bool value);
};
