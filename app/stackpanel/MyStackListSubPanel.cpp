/*
 * Gives list sub-panels their common view tree and click path: an outer column holds a content
 * column, which holds the list. A child click goes through onChildClick to the subclass's
 * doResultClick. Changes of state reach the screen through refreshSubPanel or through a refresh
 * asked of the main panel's state.
 */
#include "stackpanel/MyStackListSubPanel.h"
#include "stackpanel/MyStackMainPanel.h"

#include "uiutil/MyExpandableListView.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/MyUtil.h"

MyStackListSubPanel::MyStackListSubPanel(MyStackMainPanel* panel, TopMargin margin)
    : mainPanel(panel), listView(std::make_shared<MyExpandableListView>()),
      outerLayout(std::make_shared<LinearLayout>()), contentLayout(std::make_shared<LinearLayout>())
{
    outerLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->id = QStringLiteral("contentLayout");
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    listView->id = QStringLiteral("resultListView");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    // Just one of the two views gets the margin, so the gap is 10 and not 20.
    if (margin == TopMargin::OnList)
        listView->layout_marginTop = 10;
    else
        contentLayout->layout_marginTop = 10;
    // The virtual call is made at click time, so a subclass's onChildClick is the one that runs.
    // What it throws is shown here and does not travel on into the code that delivered the click.
    listView->setOnChildClickListener([this](int group, int child) {
        try {
            onChildClick(group, child);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    contentLayout->addView(listView);
    outerLayout->addView(contentLayout);
}

MyStackListSubPanel::~MyStackListSubPanel() noexcept = default;

QWidget* MyStackListSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    return outerLayout->buildCustomWidget(state);
}

void MyStackListSubPanel::changeNightMode()
{
    // The rows' dividers take the list's colour when the rows are built anew.
    listView->changeNightMode();
    refreshSubPanel();
}

MyTitleStackLayout* MyStackListSubPanel::titleBarOnTop()
{
    // shared_from_this throws unless a shared_ptr holds this object, so subclasses must not call
    // this from their constructors.
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return nullptr;
    return mainPanel->titleBar.get();
}

void MyStackListSubPanel::redraw()
{
    // Does nothing while the main panel has no state, that is, no page to refresh.
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}
