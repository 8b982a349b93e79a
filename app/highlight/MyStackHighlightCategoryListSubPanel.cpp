#include "highlight/MyStackHighlightCategoryListSubPanel.h"

#include "highlight/MyHighlight.h"
#include "highlight/MyStackHighlightResultSubPanel.h"

#include "db/MyDb.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyGroupedListUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "db/MyResultSet.h"
#include "util/MyUtil.h"

MyStackHighlightCategoryListSubPanel::MyStackHighlightCategoryListSubPanel(MyStackMainPanel* panel)
    : mainPanel(panel),
      listView(std::make_shared<MyExpandableListView>()),
      outerLayout(std::make_shared<LinearLayout>()),
      contentLayout(std::make_shared<LinearLayout>())
{
    outerLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    contentLayout->layout_marginTop = 10;
    listView->id = QStringLiteral("resultListView");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    adapter = std::make_shared<MyExpandableListAdapter>(listView.get());
    listView->setAdapter(adapter);
    listView->setOnChildClickListener([this](int group, int child) {
        try {
            doResultClick(group, child);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    contentLayout->addView(listView);
    outerLayout->addView(contentLayout);
    loadCategories();
}

MyStackHighlightCategoryListSubPanel::~MyStackHighlightCategoryListSubPanel() noexcept = default;

void MyStackHighlightCategoryListSubPanel::loadCategories()
{
    adapter->removeAll();
    const int group = adapter->addGroup(MyUtil::fordit2(QStringLiteral("Highlight")));
    const auto db = MyHighlight::getHighlightDb();
    const MyResultSet ids =
        db->queryRows(QStringLiteral("SELECT DISTINCT module_id FROM item_highlight ORDER BY module_id"));
    const QIcon arrow =
        SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_arrow_next")), listView.get());
    for (const auto& row : ids.rows) {
        const int moduleId = row.value(0).toInt();
        const QString code = db->getModuleTypeNameByModuleId(moduleId);
        const auto module = MyDbUtil::getDb(code);
        if (code.isEmpty() || !module)
            continue;
        MyGroupedListUtil::Row entry;
        entry.title = code.toHtmlEscaped();
        entry.subtitle = module->getModuleName().toHtmlEscaped();
        entry.obj = moduleId;
        entry.obj2 = code;
        entry.image = code;
        entry.image2 = arrow;
        MyGroupedListUtil::addRow(*adapter, group, entry);
    }
    adapter->setChildIconVisible();
    adapter->setChildSubTitleVisible();
    adapter->setChildIcon2Visible();
    listView->expandAllGroups();
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}

void MyStackHighlightCategoryListSubPanel::doResultClick(int group, int child)
{
    if (group == -1 || child == -1)
        return;
    const int moduleId = adapter->getChildObj(group, child).toInt();
    const QString code = adapter->getChildObj2(group, child).toString();
    auto result =
        std::dynamic_pointer_cast<MyStackHighlightResultSubPanel>(mainPanel->openMyStackHighlightResultSubPanel(moduleId, code));
    if (!result)
        return;
    // A sub-panel already in the stack is reused for this module.
    result->moduleId = moduleId;
    result->moduleCode = code;
    result->loadHighlightVerseList();
}

QWidget* MyStackHighlightCategoryListSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    return outerLayout->buildCustomWidget(state);
}

QString MyStackHighlightCategoryListSubPanel::getStackSubPanelTitle()
{
    return MyUtil::fordit2(QStringLiteral("Highlight"));
}

void MyStackHighlightCategoryListSubPanel::fillStackSubPanelTitleLayout()
{
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getHighlightIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::GONE);
}
