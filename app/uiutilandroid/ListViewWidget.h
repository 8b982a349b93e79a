#pragma once

#include "uiutilandroid/ViewWidget.h"

#include <map>
#include <vector>

class ListViewA;
class QAbstractScrollArea;

/// Row heights of a long list, known for the rows measured so far and
/// estimated by their average for the others, with prefix sums in a Fenwick
/// tree so that the top of any row and the row at any offset are found in
/// logarithmic time.
class ListRowHeights {
public:
    void reset(int count, int estimate);
    int count() const { return m_count; }
    /// Records the measured height of a row.
    void set(int row, int height);
    bool isKnown(int row) const { return m_height[size_t(row)] >= 0; }
    /// The top of a row (row == count gives the total height).
    qint64 top(int row) const;
    qint64 total() const { return top(m_count); }
    /// The row that covers the offset (the last one past the end).
    int rowAt(qint64 offset) const;
    /// The height used for rows not measured yet.
    double estimate() const;

private:
    void add(int row, qint64 height, int known);
    std::pair<qint64, int> prefix(int row) const;

    int m_count = 0;
    int m_initialEstimate = 30;
    qint64 m_knownSum = 0;
    int m_knownCount = 0;
    std::vector<int> m_height;
    std::vector<qint64> m_treeSum;
    std::vector<int> m_treeCount;
};

/// The widget of a ListViewA: a virtualised vertical list. Only the rows in
/// view have widgets, made by the adapter when they come into view and
/// dropped when they leave it; a list that is not shrink-wrapped takes the
/// height its parent gives it.
class ListViewWidget : public ViewWidget {
    Q_OBJECT
public:
    ListViewWidget(ListViewA* view, ViewState* state, QWidget* parent = nullptr);
    ~ListViewWidget() noexcept override;

    ListViewA* getListView() const;
    QAbstractScrollArea* scrollArea() const;
    /// The row widgets now alive, by position.
    QList<int> builtRows() const;
    ViewWidget* rowWidget(int position) const;
    /// How many row widgets the adapter has built in all.
    qint64 rowsBuilt() const { return m_rowsBuilt; }
    const ListRowHeights& heights() const { return m_heights; }
    /// Scrolls so that the row is at the top. A row the list cannot show yet
    /// (its items not counted yet, or the list not laid out) is scrolled to
    /// once the list is built with it; the row stays in view through later
    /// layouts until the user scrolls or the list gets other items.
    void scrollToRow(int position);

    /// Up and Down go from row to row, building and scrolling to rows not in view.
    bool moveFocusWithin(QWidget* from, FocusNavigation::Direction direction) override;

    enum class TabResult { Moved, LeftTheList, NotInARow };
    /// Tab (next) or Shift+Tab from a control of a row: the row's next control,
    /// else the first control of the next row (the last of the previous one),
    /// built and scrolled into view. LeftTheList past the list's last (first) control.
    TabResult tabWithin(QWidget* from, bool next);
    /// Tab into the list from outside: the first control of the first row in
    /// view, or backwards the last control of the last row in view.
    bool tabInto(bool next);
    /// The row whose widget is or holds the widget, -1 when none.
    int rowOf(const QWidget* widget) const;

protected:
    void syncContent(bool deep) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The row that holds the keyboard focus and the focused control's place among its tab stops.
    struct FocusedRow {
        int row = -1;
        int stop = -1;
    };
    std::optional<FocusedRow> focusedRow() const;
    /// Puts the focus back on the same tab stop of the row built anew; false when that row is not built.
    bool restoreFocus(const FocusedRow& kept);
    /// Scrolls so that the row is in view and built.
    void showRow(int position);
    /// The first (step 1) or last (step -1) control of the first row from
    /// `position` on in that direction that has one; false when none does.
    bool focusRowControl(int position, int step);
    class Area;
    friend class Area;
    void layoutRows(bool rebuildVisible);
    ViewWidget* makeRow(int position);
    void dropRow(int position);
    int rowHeightFor(ViewWidget* row, int width) const;
    void scheduleLayout();
    /// Scrolls to the row asked for by scrollToRow once it can be shown.
    void showWantedRow();

    Area* m_area = nullptr;
    ListRowHeights m_heights;
    std::map<int, QPointer<ViewWidget>> m_rows;
    int m_count = -1;
    qint64 m_rowsBuilt = 0;
    bool m_layoutPending = false;
    bool m_inLayout = false;
    std::optional<int> m_wantedRow;
    bool m_wantedRowShown = false;
};
