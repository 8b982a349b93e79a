/*
 * Builds the widgets for a table of rows in one of two forms, chosen by tablelayoutInLayout. The
 * grid form hands this view to a TableLayoutWidget; the linear form keeps one row widget per
 * non-null row in m_rowWidgets and refreshes these on later builds instead of making new ones. The
 * methods that change the rows or the column width end in updateWidget().
 */
#include "uiutilandroid/TableLayout.h"

#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TableLayoutWidget.h"

TableLayout::TableLayout() = default;
TableLayout::~TableLayout() noexcept = default;

void TableLayout::removeAllViews()
{
    rows = MyVector<std::shared_ptr<TableRowA>>();
    updateWidget();
}

void TableLayout::setStretchAllColumns()
{
    columnWidth = ColumnWidth::Flexible;
    updateWidget();
}

ViewWidget* TableLayout::buildCustomWidget(ViewState* state)
{
    if (tablelayoutInLayout)
        return build_tablelayoutInLayout(state);
    m_rowWidgets.clear();
    return ensureWidget<TableLayoutWidget>(state, [&] { return new TableLayoutWidget(state, this); });
}

ViewWidget* TableLayout::build_tablelayoutInLayout(ViewState* state)
{
    QList<QWidget*> rowWidgets;
    int index = 0;
    // index counts only non-null rows, so it stays in step with m_rowWidgets when a null row is
    // skipped.
    for (const auto& row : rows.list) {
        if (!row)
            continue;
        for (const auto& cell : row->children.list)
            if (cell)
                cell->layout_width = MATCH_PARENT;
        QList<QWidget*> cells;
        for (ViewWidget* w : View::getChildrenWidget(state, row->children))
            cells.append(w);
        ViewWidgetParams p;
        p.layout_width = -1;
        p.backgroundColor = row->backgroundColor;
        p.pressedColor = row->pressedColor;
        p.onClicked = row->onClickListener;
        // The guarded pointer reads as null once its widget has been destroyed elsewhere; a new
        // widget then takes the same slot.
        LinearLayoutWidget* rw = index < m_rowWidgets.size() ? m_rowWidgets[index].data() : nullptr;
        if (!rw) {
            LinearLayoutWidgetOptions o;
            o.children = cells;
            rw = new LinearLayoutWidget(state, nullptr, p, o);
            if (index < m_rowWidgets.size())
                m_rowWidgets[index] = rw;
            else
                m_rowWidgets.append(rw);
        } else {
            rw->setState(state);
            rw->params() = p;
            rw->setChildren(cells);
        }
        rowWidgets.append(rw);
        ++index;
    }
    // When five rows shrink to three, index is 3 and the last two widgets go. deleteLater keeps
    // them alive until setChildren below has given the column its new list.
    while (m_rowWidgets.size() > index) {
        if (LinearLayoutWidget* extra = m_rowWidgets.takeLast())
            extra->deleteLater();
    }
    // The table's own common fields are not drawn in this form.
    auto* column = dynamic_cast<LinearLayoutWidget*>(widget());
    // Columns made here are constructed with a null view, so one that reports a view is not taken
    // over.
    if (!column || column->view()) {
        column = ensureWidget<LinearLayoutWidget>(state, [&] {
            LinearLayoutWidgetOptions o;
            o.isColumn = true;
            o.children = rowWidgets;
            return new LinearLayoutWidget(state, nullptr, {}, o);
        });
    }
    column->setState(state);
    column->setChildren(rowWidgets);
    return column;
}
