#include "bookmark/MyBookmarkIconChooserListAdapter.h"

#include "bookmark/MyBookmarkIconChooserDialog.h"
#include "bookmark/MyBookmarkIconChooserListLayout.h"

#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"

namespace bookmark_icon_adapter_detail {

QIcon imageOf(const QString& value)
{
    const QIcon icon = MyBookmarkIconChooserDialog::getBookmarkNoteIcon(value);
    return icon.isNull() ? SpecUtil::getAssetImage(QStringLiteral("icon_empty32")) : icon;
}

} // namespace bookmark_icon_adapter_detail

MyBookmarkIconChooserListAdapter::MyBookmarkIconChooserListAdapter(MyExpandableListView* list)
    : MyExpandableListAdapter(list)
{
}

int MyBookmarkIconChooserListAdapter::getGroupCount() { return iconCategoryV.size(); }

int MyBookmarkIconChooserListAdapter::getChildrenCount(int group)
{
    return group >= 0 && group < iconCategoryVV.size() ? iconCategoryVV.get(group).size() : 0;
}

QString MyBookmarkIconChooserListAdapter::getGroup(int group) const { return iconCategoryV.get(group); }

QString MyBookmarkIconChooserListAdapter::getChild(int group, int child) const
{
    return iconCategoryVV.get(group).get(child);
}

ViewWidget* MyBookmarkIconChooserListAdapter::getGroupView(int group, ViewState* state)
{
    auto row = std::make_shared<MyBookmarkIconChooserListLayout>();
    const QString value = getGroup(group);
    row->imageView->image = bookmark_icon_adapter_detail::imageOf(value);
    const int cut = value.indexOf(QLatin1Char('_'));
    row->textView->setText(cut < 0 ? value : value.left(cut));
    ViewWidget* widget = row->buildCustomWidget(state);
    widget->retainView(row);
    return widget;
}

ViewWidget* MyBookmarkIconChooserListAdapter::getChildView(int group, int child, ViewState* state)
{
    auto row = std::make_shared<MyBookmarkIconChooserListLayout>();
    const QString value = getChild(group, child);
    row->imageView->image = bookmark_icon_adapter_detail::imageOf(value);
    row->textView->setText(value + QStringLiteral(" "));
    initOnItemClick(row.get(), group, child, state);
    ViewWidget* widget = row->buildCustomWidget(state);
    widget->retainView(row);
    return widget;
}
