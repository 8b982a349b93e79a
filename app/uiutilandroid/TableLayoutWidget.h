#pragma once

#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/ViewWidget.h"

class TableLayout;

/// The widget of a TableLayout built as a real table: every row gets the
/// same number of cells (short rows are padded with empty cells), columns are
/// as wide as their widest cell or share the width equally, and each row is
/// filled with its colour.
class TableLayoutWidget : public ViewWidget {
    Q_OBJECT
public:
    TableLayoutWidget(ViewState* state, TableLayout* view, QWidget* parent = nullptr);
    ~TableLayoutWidget() noexcept override;

    TableLayout* getTableLayout() const;
    const QList<TableRowCells>& rows() const { return m_rows; }
    /// Cells per row after padding.
    int cellCount() const { return m_cellCount; }
    /// The rectangles of the rows at the last layout.
    QList<QRect> rowRects() const;

protected:
    void syncContent(bool deep) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Grid;
    Grid* m_grid = nullptr;
    QList<TableRowCells> m_rows;
    QList<QWidget*> m_padding;
    int m_cellCount = 0;
};
