#pragma once

#include "uiutil/MyExpandableListView.h"

class MySearchResultAdapter;

/// The two-level list of search hits, verse lists and dictionary entries,
/// always with a MySearchResultAdapter. Rows are built only near the screen.
class MySearchResultListView : public MyExpandableListView {
public:
    MySearchResultListView();

    void myInit2();
    MySearchResultAdapter* getMyAdapter() const;
    void setLastClickedPosition(int group, int child);
    /// One row forward over the groups; true when the position changed.
    bool nextLastClicked();
    bool prevLastClicked();
    void myRefresh();
    void changeNightMode() override;
    /// Opens the group and brings the child's row on screen, also when it is far from the shown rows.
    void showChild(int group, int child);
    /// Brings the list's widget in line with the adapter.
    void refreshWidget() { updateWidget(); }

private:
    bool finishMove(int group, int child);
};
