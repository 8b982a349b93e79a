/*
 * Gives access to a row's cells, either one view by position or the widgets of them all together
 * with the row's fill.
 */
#include "uiutilandroid/TableRowA.h"

TableRowA::TableRowA(ViewList cells) : children(std::move(cells)) {}

std::shared_ptr<View> TableRowA::getChildAt(int position) const { return children.elementAt(position); }

TableRowCells TableRowA::buildCustomTableRowWidget(ViewState* state)
{
    return TableRowCells{View::getChildrenWidget(state, children), backgroundColor};
}
