/*
 * Lists the modules that have stored highlights, in one expanded group, and opens the verse list
 * of the one clicked. The rows come from the distinct module ids in item_highlight, matched to
 * modules through their codes. Each row carries the id and code that the click handler needs, so a
 * click does not query the highlight database here.
 */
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
    : MyStackListSubPanel(panel), adapter(std::make_shared<MyExpandableListAdapter>(listView.get()))
{
    // The adapter has to be attached and filled in this order, since loadCategories writes to it
    // straight away.
    listView->setAdapter(adapter);
    loadCategories();
}

MyStackHighlightCategoryListSubPanel::~MyStackHighlightCategoryListSubPanel() noexcept = default;

void MyStackHighlightCategoryListSubPanel::loadCategories()
{
    // Refreshing runs this method again, so the old group is dropped first or it would appear
    // twice.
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
        // Highlights of a module that cannot be resolved stay stored; the module is merely left
        // out of the list.
        if (code.isEmpty() || !module)
            continue;
        MyGroupedListUtil::Row entry;
        entry.title = code.toHtmlEscaped();
        entry.subtitle = module->getModuleName().toHtmlEscaped();
        // The shown texts are HTML-escaped, but the id and the raw code are kept here for
        // doResultClick to read back.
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
    redraw();
}

void MyStackHighlightCategoryListSubPanel::doResultClick(int group, int child)
{
    // Both indices must name a row before its objects are read.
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
    // Both fields must be set before the load, which reads them to choose the marks and the Bible.
    result->moduleCode = code;
    result->loadHighlightVerseList();
}

QString MyStackHighlightCategoryListSubPanel::getStackSubPanelTitle()
{
    return MyUtil::fordit2(QStringLiteral("Highlight"));
}

void MyStackHighlightCategoryListSubPanel::fillStackSubPanelTitleLayout()
{
    auto* bar = titleBarOnTop();
    if (!bar)
        return;
    bar->titleStackTextView->setText(getStackSubPanelTitle());
    bar->setTitleStackImageDrawable(SpecUtil::getHighlightIcon(bar->titleStackButton.get()));
    bar->titleStackButton->setVisibility(View::GONE);
}
