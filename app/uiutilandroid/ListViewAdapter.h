#pragma once

#include "util/MyVector.h"

#include <QVariant>

class ListViewA;
class View;
class ViewState;
class ViewWidget;

/// Holds a list's items and builds the row widget of one position.
class ListViewAdapter {
public:
    explicit ListViewAdapter(ListViewA* listView);
    virtual ~ListViewAdapter() noexcept;

    MyVector<QVariant> items;
    /// The list served (not owned).
    ListViewA* listView = nullptr;

    void add(const QVariant& item) { items.add(item); }
    void clear() { items.removeAllElements(); }
    /// The number of rows: the items, unless the adapter counts its rows itself.
    virtual int getCount() const { return items.size(); }
    /// Raises the range error outside 0 to count - 1.
    QVariant getItem(int position) const { return items.elementAt(position); }

    /// The row widget of a position, in practice the widget of a row
    /// LinearLayout. Implementations catch their failures, report them and
    /// return the widget of an empty layout, so one bad row never breaks the list.
    virtual ViewWidget* getView(int position, ViewState* state) = 0;
    /// Wires the row's click and long click to the list's item callbacks,
    /// looked up when the click happens.
    void initOnItemClick(View* rowLayout, int position, ViewState* state);
};
