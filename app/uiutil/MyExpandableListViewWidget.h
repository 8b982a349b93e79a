#pragma once

#include "uiutilandroid/ViewWidget.h"

#include <memory>
#include <utility>
#include <vector>

class ListViewA;
class ListViewWidget;
class MyExpandableListView;
class QAbstractScrollArea;
class ViewLayout;

/// The widget of a MyExpandableListView: the groups and the children of the
/// open groups laid out as one virtualised list of rows, a group tile (title
/// and open/close arrow) followed by its child rows and their lines.
class MyExpandableListViewWidget : public ViewWidget {
    Q_OBJECT
public:
    MyExpandableListViewWidget(MyExpandableListView* listView, ViewState* state,
                               std::optional<QString> id = std::nullopt, int layout_width = -2,
                               int layout_height = -2, std::optional<int> layout_marginTop = std::nullopt,
                               QWidget* parent = nullptr);
    ~MyExpandableListViewWidget() noexcept override;

    MyExpandableListView* getListView() const;
    /// The colour of the open/close arrows.
    QColor iconColor;

    /// Rows in the list: every group tile and the children of the open groups.
    int rowCount() const { return m_rowCount; }
    /// The group and child (-1 for the group tile) of a row.
    std::pair<int, int> rowAt(int row) const;
    /// The row of a group's tile.
    int rowOfGroup(int group) const;
    /// Opens a closed group and closes an open one, keeping its tile in place.
    void toggleGroup(int group);

    ListViewWidget* listWidget() const { return m_listWidget; }
    QAbstractScrollArea* scrollArea() const;

protected:
    void syncContent(bool deep) override;

private:
    class FlatAdapter;
    ViewWidget* buildRow(int row, ViewState* state);

    std::shared_ptr<ListViewA> m_list;
    std::shared_ptr<FlatAdapter> m_adapter;
    std::vector<int> m_groupStart;
    int m_rowCount = 0;
    ViewLayout* m_layout = nullptr;
    ListViewWidget* m_listWidget = nullptr;
};
