/*
 * Appends a child row through the adapter's addChild, then writes the subtitle, second image and
 * badge into the group's data store at the index that call returned, leaving cells without a value
 * untouched.
 */
#include "dict/MyGroupedListUtil.h"

#include "uiutil/MyExpandableDatastore.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "util/MyDataStore.h"

int MyGroupedListUtil::addRow(MyExpandableListAdapter& adapter, int group, const Row& row)
{
    const int child = adapter.addChild(group, row.title, row.obj, row.obj2, row.image);
    const auto children = adapter.groupDS->getChildrenDS(group);
    if (row.subtitle.isValid())
        children->setValueAt2(row.subtitle, child, MyExpandableDatastore::CHILD_SUBTITLE);
    if (row.image2.isValid())
        children->setValueAt2(row.image2, child, MyExpandableDatastore::CHILD_IMAGE2);
    if (row.badge)
        children->setValueAt2(*row.badge, child, MyExpandableDatastore::CHILD_BADGE);
    return child;
}
