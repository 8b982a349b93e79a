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
    /// Whether the rows are virtual (see TableLayout::virtualRows).
    bool isVirtual() const { return m_virtual; }
    /// Whether the row has widgets now.
    bool isRowBuilt(int row) const { return m_virtual ? row >= 0 && row < m_built.size() && m_built[row] : true; }
    /// Virtual rows: builds the rows near the screen and gives the widgets of
    /// the others to the rows coming near. True when the built rows changed.
    bool updateWindow();

protected:
    void syncContent(bool deep) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Grid;
    /// The rows to build for the screen as it is now.
    QList<bool> wantedRows() const;
    void syncCells(bool deep);

    Grid* m_grid = nullptr;
    bool m_virtual = false;
    QList<bool> m_built;
    /// Widgets of rows that left the screen, handed to the rows coming near.
    QList<QPointer<ViewWidget>> m_spares;
    /// The rows the table was last synced with (their heights belong to them).
    QList<const void*> m_rowKeys;
    QList<TableRowCells> m_rows;
    QList<QWidget*> m_padding;
    int m_cellCount = 0;
};
