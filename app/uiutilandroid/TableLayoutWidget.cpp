#include "uiutilandroid/TableLayoutWidget.h"

#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/ViewLayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {
// A row height for virtual rows before any row was measured.
constexpr int kEstimatedRowHeight = 60;
// Rows built for a table not placed yet.
constexpr int kFirstRows = 16;
}

// Lays out a grid of cells: columns by the table's rule, each row as high as
// its tallest cell, every cell as wide as its column and at the row's top.
class TableLayoutWidget::Grid : public QLayout {
public:
    explicit Grid(QWidget* parent) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~Grid() override { clearItems(); }

    void setCells(const QList<QList<QWidget*>>& cells, bool stretch)
    {
        QList<QWidget*> flat;
        for (const auto& r : cells)
            flat += r;
        QList<QWidget*> old;
        for (QLayoutItem* it : m_items)
            old.append(it->widget());
        if (old != flat) {
            // The items of cells that stay are kept: the next chapter mostly
            // reuses the cells of the last one, in other places.
            const QSet<QWidget*> wanted(flat.cbegin(), flat.cend());
            QSet<QWidget*> held;
            for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
                QWidget* w = m_items[i]->widget();
                if (w && wanted.contains(w) && !held.contains(w)) {
                    held.insert(w);
                    continue;
                }
                delete m_items.takeAt(i);
                // Hidden, not unparented: taking a widget out of its window
                // costs far more than hiding it, and a longer chapter brings
                // it back.
                if (w && !wanted.contains(w) && w->parentWidget() == parentWidget()) {
                    if (auto* vw = qobject_cast<ViewWidget*>(w))
                        vw->setOutOfLayout(true);
                    else
                        w->setParent(nullptr);
                }
            }
            for (QWidget* w : flat) {
                if (held.contains(w))
                    continue;
                if (QWidget* p = w->parentWidget(); p && p != parentWidget() && p->layout())
                    p->layout()->removeWidget(w);
                addWidget(w);
                if (auto* vw = qobject_cast<ViewWidget*>(w))
                    vw->setOutOfLayout(false);
                held.insert(w);
            }
        }
        m_cells = cells;
        m_stretch = stretch;
        {
            // Cells that come back after a shorter chapter would each lay out the whole table.
            ShowBatch batch(parentWidget(), flat);
            for (QWidget* w : flat)
                if (auto* vw = qobject_cast<ViewWidget*>(w)) {
                    // A widget handed from a row that left the screen comes back in.
                    vw->setOutOfLayout(false);
                    vw->applyVisibility();
                }
            invalidate();
        }
    }

    void invalidate() override
    {
        m_columnsAt.clear();
        m_heightsAt.clear();
        m_hint.reset();
        QLayout::invalidate();
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    int count() const override { return int(m_items.size()); }

    // The layouts above ask for the hint, the height at a width and the
    // geometry in turn, several times a pass: each answer is kept until a
    // cell changes (its updateGeometry, show or hide invalidates this layout).
    QList<int> columns(int width) const
    {
        if (auto it = m_columnsAt.constFind(width); it != m_columnsAt.constEnd())
            return it.value();
        QList<int> cols;
        if (m_stretch) {
            // Equal shares: no cell needs measuring.
            int count = m_columnCount;
            for (const auto& r : m_cells)
                count = qMax(count, int(r.size()));
            cols = ViewLayoutRules::tableColumnWidths({QList<int>(count, 0)}, true, width);
        } else {
            QList<QList<int>> hints;
            for (const auto& r : m_cells) {
                QList<int> row;
                for (QWidget* w : r)
                    row.append(w->isHidden() && !w->sizePolicy().retainSizeWhenHidden() ? 0
                                                                                      : ViewLayout::boundedHint(w).width());
                hints.append(row);
            }
            cols = ViewLayoutRules::tableColumnWidths(hints, m_stretch, width);
        }
        m_columnsAt.insert(width, cols);
        return cols;
    }

    QList<int> rowHeights(const QList<int>& cols) const
    {
        if (auto it = m_heightsAt.constFind(cols); it != m_heightsAt.constEnd())
            return it.value();
        int width = 0;
        for (int c : cols)
            width += c;
        // The layouts ask at the natural width and at the real one in turn:
        // each width keeps its own measured heights.
        QList<int>* known = nullptr;
        if (m_virtual) {
            known = &m_knownAt[width];
            if (known->size() != m_cells.size())
                *known = QList<int>(m_cells.size(), -1);
        }
        QList<int> out;
        out.reserve(m_cells.size());
        qint64 sum = 0;
        int measured = 0;
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const auto& r = m_cells[i];
            if (m_virtual && r.isEmpty()) {
                out.append(-1);
                continue;
            }
            int h = 0;
            for (qsizetype c = 0; c < r.size() && c < cols.size(); ++c)
                if (!(r[c]->isHidden() && !r[c]->sizePolicy().retainSizeWhenHidden()))
                    h = qMax(h, ViewLayout::heightAt(r[c], cols[c]));
            out.append(h);
            if (known) {
                (*known)[i] = h;
                sum += h;
                ++measured;
            }
        }
        if (m_virtual) {
            // Rows without widgets: their last height, else the built rows' average.
            const int average = measured > 0 ? int(sum / measured) : kEstimatedRowHeight;
            for (qsizetype i = 0; i < out.size(); ++i)
                if (out[i] < 0)
                    out[i] = (*known)[i] > 0 ? (*known)[i] : average;
        }
        m_heightsAt.insert(cols, out);
        return out;
    }

    /// Virtual rows: a new set of rows forgets the heights of the old one.
    void setVirtual(bool on, qsizetype rowCount, bool newRows)
    {
        m_virtual = on;
        if (!on || newRows || rowCount != m_rowCount)
            m_knownAt.clear();
        m_rowCount = rowCount;
    }
    void setColumnCount(int count) { m_columnCount = count; }

    QSize sizeHint() const override
    {
        if (m_hint)
            return *m_hint;
        // The natural width is the sum of the widest cells, stretched or not.
        QList<QList<int>> hints;
        for (const auto& r : m_cells) {
            QList<int> row;
            for (QWidget* cell : r)
                row.append(ViewLayout::boundedHint(cell).width());
            hints.append(row);
        }
        const QList<int> natural = ViewLayoutRules::tableColumnWidths(hints, false, 0);
        int w = 0;
        for (int c : natural)
            w += c;
        int h = 0;
        for (int rh : rowHeights(natural))
            h += rh;
        m_hint = QSize(w, h);
        return *m_hint;
    }
    QSize minimumSize() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        int h = 0;
        for (int rh : rowHeights(columns(width)))
            h += rh;
        return h;
    }

    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        const QList<int> cols = columns(r.width());
        const QList<int> heights = rowHeights(cols);
        m_rowRects.clear();
        int y = r.y();
        int tableWidth = 0;
        for (int c : cols)
            tableWidth += c;
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            int x = r.x();
            for (qsizetype c = 0; c < m_cells[i].size() && c < cols.size(); ++c) {
                QWidget* w = m_cells[i][c];
                // Most cells of a pass stay where they are.
                const QRect cell(x, y, cols[c], ViewLayout::heightAt(w, cols[c]));
                if (w->geometry() != cell)
                    w->setGeometry(cell);
                x += cols[c];
            }
            m_rowRects.append(QRect(r.x(), y, tableWidth, heights[i]));
            y += heights[i];
        }
    }

    QList<QRect> m_rowRects;

private:
    void clearItems()
    {
        while (!m_items.isEmpty())
            delete m_items.takeFirst();
    }
    QList<QLayoutItem*> m_items;
    QList<QList<QWidget*>> m_cells;
    bool m_stretch = false;
    bool m_virtual = false;
    int m_columnCount = 0;
    // Virtual rows: the last measured height of each row, by table width.
    mutable QHash<int, QList<int>> m_knownAt;
    qsizetype m_rowCount = 0;
    mutable QHash<int, QList<int>> m_columnsAt;
    mutable QHash<QList<int>, QList<int>> m_heightsAt;
    mutable std::optional<QSize> m_hint;
};

TableLayoutWidget::TableLayoutWidget(ViewState* state, TableLayout* view, QWidget* parent)
    : ViewWidget(state, view, ViewWidgetParams{}, parent, Deferred{})
{
    m_grid = new Grid(this);
    rebuild(true);
}

TableLayoutWidget::~TableLayoutWidget() noexcept = default;

TableLayout* TableLayoutWidget::getTableLayout() const { return static_cast<TableLayout*>(view()); }

QList<QRect> TableLayoutWidget::rowRects() const { return m_grid->m_rowRects; }

void TableLayoutWidget::syncContent(bool deep)
{
    TableLayout* t = getTableLayout();
    const bool stretch = t && t->columnWidth == TableLayout::ColumnWidth::Flexible;
    m_virtual = t && t->virtualRows && stretch;
    QList<const void*> keys;
    if (t)
        for (const auto& row : t->rows.list)
            if (row)
                keys.append(row.get());
    const bool newRows = keys != m_rowKeys;
    m_rowKeys = std::move(keys);
    m_grid->setVirtual(m_virtual, m_rowKeys.size(), newRows);
    if (!m_virtual) {
        m_built.clear();
        m_spares.clear();
    }
    syncCells(deep);
}

QList<bool> TableLayoutWidget::wantedRows() const
{
    const qsizetype n = m_rowKeys.size();
    QList<bool> want(n, false);
    QAbstractScrollArea* area = nullptr;
    for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(p);
    const QList<QRect>& rects = m_grid->m_rowRects;
    if (area && rects.size() == n && n > 0) {
        QWidget* viewport = area->viewport();
        const int top = -mapTo(viewport, QPoint(0, 0)).y();
        const int h = qMax(1, viewport->height());
        // A screen above and below: the text laid out around the screen, and
        // what one page of scrolling brings up.
        const int from = top - h;
        const int to = top + 2 * h;
        auto first = std::partition_point(rects.cbegin(), rects.cend(), [&](const QRect& r) { return r.bottom() < from; });
        for (auto it = first; it != rects.cend() && it->top() < to; ++it)
            want[it - rects.cbegin()] = true;
    } else {
        // Not placed yet: the first screen or so.
        for (qsizetype i = 0; i < n && i < kFirstRows; ++i)
            want[i] = true;
    }
    TableLayout* t = getTableLayout();
    if (auto keep = t ? t->keepBuilt.lock() : nullptr) {
        qsizetype i = 0;
        for (const auto& row : t->rows.list) {
            if (!row)
                continue;
            if (row->children.list.contains(keep)) {
                want[i] = true;
                break;
            }
            ++i;
        }
    }
    return want;
}

bool TableLayoutWidget::updateWindow()
{
    if (!m_virtual)
        return false;
    const QList<bool> want = wantedRows();
    TableLayout* t = getTableLayout();
    if (!t || want.size() != m_built.size())
        return false;
    bool differs = false;
    qsizetype i = 0;
    for (const auto& row : t->rows.list) {
        if (!row)
            continue;
        if (want[i] != m_built[i]) {
            // A row held for its selection stays as it is.
            bool held = false;
            if (!want[i])
                for (const auto& c : row->children.list)
                    if (ViewWidget* w = c ? c->widget() : nullptr; w && !w->isReusable())
                        held = true;
            if (!held) {
                differs = true;
                break;
            }
        }
        ++i;
    }
    if (!differs)
        return false;
    syncCells(false);
    return true;
}

void TableLayoutWidget::syncCells(bool deep)
{
    TableLayout* t = getTableLayout();
    QList<std::shared_ptr<TableRowA>> rows;
    if (t)
        for (const auto& row : t->rows.list)
            if (row)
                rows.append(row);
    if (m_virtual) {
        m_built = wantedRows();
        // Rows that leave the screen give their widgets up first, for the rows coming near.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (m_built[i])
                continue;
            bool held = false;
            for (const auto& c : rows[i]->children.list)
                if (ViewWidget* w = c ? c->widget() : nullptr; w && !w->isReusable())
                    held = true;
            if (held) {
                m_built[i] = true;
                continue;
            }
            for (const auto& c : rows[i]->children.list)
                if (c && c->widget())
                    m_spares.append(c->releaseWidget());
        }
    }
    std::optional<ViewWidget::UseSpares> spares;
    if (m_virtual)
        spares.emplace(m_spares);
    m_rows.clear();
    QList<int> counts;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        int count = 0;
        for (const auto& c : row->children.list)
            if (c)
                ++count;
        counts.append(count);
        if (m_virtual && !m_built[i]) {
            m_rows.append(TableRowCells{{}, row->backgroundColor});
        } else if (deep) {
            m_rows.append(row->buildCustomTableRowWidget(state()));
        } else {
            TableRowCells cells;
            for (const auto& c : row->children.list)
                if (c)
                    cells.cells.append(c->ensureBuilt(state()));
            cells.color = row->backgroundColor;
            m_rows.append(cells);
        }
    }
    m_cellCount = ViewLayoutRules::tableCellCount(counts);
    m_grid->setColumnCount(m_cellCount);

    // Short rows end in empty cells, made once and kept.
    QList<QList<QWidget*>> grid;
    int pad = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const auto& r = m_rows[i];
        QList<QWidget*> cells;
        for (ViewWidget* w : r.cells)
            cells.append(w);
        const bool built = !m_virtual || m_built[i];
        while (built && cells.size() < m_cellCount) {
            if (pad >= m_padding.size())
                m_padding.append(new LinearLayoutWidget(state(), nullptr, {}, {}, this));
            cells.append(m_padding[pad++]);
        }
        grid.append(cells);
    }
    while (m_padding.size() > pad)
        delete m_padding.takeLast();
    const bool stretch = t && t->columnWidth == TableLayout::ColumnWidth::Flexible;
    m_grid->setCells(grid, stretch);
}

void TableLayoutWidget::paintEvent(QPaintEvent* event)
{
    ViewWidget::paintEvent(event);
    QPainter p(this);
    const QList<QRect> rects = m_grid->m_rowRects;
    for (qsizetype i = 0; i < rects.size() && i < m_rows.size(); ++i)
        if (m_rows[i].color)
            p.fillRect(rects[i], *m_rows[i].color);
}
