#pragma once

#include "uiutilandroid/View.h"

/// The widgets of one built table row and its fill.
struct TableRowCells {
    QList<ViewWidget*> cells;
    std::optional<QColor> color;
};

/// The cells of one table row. Of its own fields the table uses the
/// background colour, the pressed colour and the click callback.
class TableRowA : public View {
public:
    explicit TableRowA(ViewList children = {});

    ViewList children;

    /// Raises a range error outside the list.
    std::shared_ptr<View> getChildAt(int position) const;
    /// The cells' widgets in order and the row's fill.
    TableRowCells buildCustomTableRowWidget(ViewState* state);
};
