/*
 * Turns the chooser's icon names into rows. Group and child values are raw strings such as
 * "star_blue", and the same string serves twice: whole, to find the image, and cut at the
 * underscore, to get the word to show. A value without an underscore is taken as finished text.
 * The dialog fills both vectors, which must stay equal in length, before the list asks for rows.
 */
#include "bookmark/MyBookmarkIconChooserListAdapter.h"

#include "bookmark/MyBookmarkIconChooserDialog.h"
#include "bookmark/MyBookmarkIconChooserListLayout.h"

#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

namespace bookmark_icon_adapter_detail {

QIcon imageOf(const QString& value)
{
    const QIcon icon = MyBookmarkIconChooserDialog::getBookmarkNoteIcon(value);
    // A value that is no icon name, such as the "None" text, gets the empty picture.
    return icon.isNull() ? SpecUtil::getAssetImage(QStringLiteral("icon_empty32")) : icon;
}

/// A shape or colour word of an icon name as the user reads it: "star" gives "Star" in their language.
QString shown(const QString& word)
{
    return word.isEmpty() ? word : MyUtil::fordit2(word.left(1).toUpper() + word.mid(1));
}

} // namespace bookmark_icon_adapter_detail

MyBookmarkIconChooserListAdapter::MyBookmarkIconChooserListAdapter(MyExpandableListView* list)
    : MyExpandableListAdapter(list)
{
}

int MyBookmarkIconChooserListAdapter::getGroupCount() { return iconCategoryV.size(); }

int MyBookmarkIconChooserListAdapter::getChildrenCount(int group)
{
    // A group outside the vector counts as having no children; getGroup and getChild make no such
    // check, so their callers must pass existing positions.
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
    // "None" is a shown text already; an icon group is named by its shape.
    const int cut = value.indexOf(QLatin1Char('_'));
    // For "star_blue" the cut is 4, so the header reads the translated "Star" beside the blue
    // star.
    row->textView->setText(cut < 0 ? value : bookmark_icon_adapter_detail::shown(value.left(cut)));
    ViewWidget* widget = row->buildCustomWidget(state);
    // The row's local pointer ends with this method, so the widget built from it is handed the row
    // as well.
    widget->retainView(row);
    return widget;
}

ViewWidget* MyBookmarkIconChooserListAdapter::getChildView(int group, int child, ViewState* state)
{
    auto row = std::make_shared<MyBookmarkIconChooserListLayout>();
    const QString value = getChild(group, child);
    row->imageView->image = bookmark_icon_adapter_detail::imageOf(value);
    // Under its shape's group an icon is named by its colour.
    const int cut = value.indexOf(QLatin1Char('_'));
    // For "star_red" the text after the cut is "red", shown as the translated "Red".
    row->textView->setText((cut < 0 ? value : bookmark_icon_adapter_detail::shown(value.mid(cut + 1))) +
                           QStringLiteral(" "));
    // Only child rows are given a click handler here; it carries the group and child that
    // childClicked later receives.
    initOnItemClick(row.get(), group, child, state);
    ViewWidget* widget = row->buildCustomWidget(state);
    widget->retainView(row);
    return widget;
}
