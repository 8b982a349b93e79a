/*
 * Creates the scroll controller together with the view, and leaves item lookups to the adapter.
 */
#include "uiutilandroid/ListViewA.h"

#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/ScrollController.h"
#include "util/MyException.h"

ListViewA::ListViewA() : scrollController(std::make_shared<ScrollController>()) {}

ListViewA::~ListViewA() noexcept = default;

QVariant ListViewA::getItemAtPosition(int position) const
{
    // Raises instead of returning an empty QVariant, which a caller could take for a real item.
    if (!adapter)
        throw MyException(QStringLiteral("The list has no adapter."));
    return adapter->getItem(position);
}

ViewWidget* ListViewA::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ListViewWidget>(state, [&] { return new ListViewWidget(this, state); });
}
