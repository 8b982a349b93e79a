/*
 * Connects a row's clicks to the list's item callbacks through closures that remember the row's
 * position.
 */
#include "uiutilandroid/ListViewAdapter.h"

#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/View.h"

ListViewAdapter::ListViewAdapter(ListViewA* list) : listView(list) {}

ListViewAdapter::~ListViewAdapter() noexcept = default;

void ListViewAdapter::initOnItemClick(View* rowLayout, int position, ViewState*)
{
    if (!rowLayout || !listView)
        return;
    // The row widget runs these inside a refresh of the owning state.
    ListViewA* list = listView;
    // A callback must be set by now for the row to get a listener; one set later reaches only rows
    // wired after that. The check inside covers a callback cleared since. The closure holds a
    // plain pointer, so the list must outlive it.
    if (list->onItemClickListener)
        rowLayout->onClickListener = [list, position] {
            if (list->onItemClickListener)
                list->onItemClickListener(position);
        };
    if (list->onItemLongClickListener)
        rowLayout->onLongClickListener = [list, position] {
            if (list->onItemLongClickListener)
                list->onItemLongClickListener(position);
        };
}
