#pragma once

#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/View.h"

#include <QPointer>

class LinearLayoutWidget;

/// Views in rows and columns: built as a real table, or (tablelayoutInLayout)
/// as a column of rows of linear layouts whose rows answer taps.
class TableLayout : public View {
public:
    enum class ColumnWidth {
        /// Every column as wide as its widest cell.
        Intrinsic,
        /// Equal shares of the table's width.
        Flexible,
    };

    TableLayout();
    ~TableLayout() noexcept override;

    std::optional<ColumnWidth> columnWidth;
    MyVector<std::shared_ptr<TableRowA>> rows;
    bool tablelayoutInLayout = false;
    /// Only the rows near the screen of the scroll view around the table get
    /// widgets; the others keep their last measured height or an estimate.
    /// Taken only with equal column shares (other widths need every cell).
    bool virtualRows = false;
    /// A cell whose row keeps its widgets wherever the screen is (the verse
    /// a scroll is about to bring up must be there to be found).
    std::weak_ptr<View> keepBuilt;

    int getChildCount() const { return rows.size(); }
    void removeAllViews();
    void setStretchAllColumns();

    ViewWidget* buildCustomWidget(ViewState* state) override;
    /// The linear form: every cell's width becomes MATCH_PARENT in its view.
    ViewWidget* build_tablelayoutInLayout(ViewState* state);

private:
    QList<QPointer<LinearLayoutWidget>> m_rowWidgets;
};
