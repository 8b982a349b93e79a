/*
 * Keeps a two-level list in tables: each group is a row of this store, and one cell of that row
 * holds a shared pointer to a separate table with the group's children. Group methods read and
 * write this store directly, while child methods first fetch the group's table through
 * getChildrenDS(), which throws when there is none. A group therefore has to be added before its
 * children. Absent titles, badges and flags are invalid QVariants, which several getters turn into
 * a fallback or an empty result.
 */
#include "uiutil/MyExpandableDatastore.h"

#include "util/MyException.h"

namespace {
// The position of a name is its column index, so the order must match the GROUP_ constants:
// CHILDREN_DS is 1 and stands second here.
const char* const kGroupColumns[] = {"GROUP_TITLE", "CHILDREN_DS", "GROUP_SOURCE", "GROUP_BADGE",
                                     "GROUP_OBJ",   "GROUP_OBJ2",  "GROUP_EXPANDED"};
// The same rule holds for the CHILD_ constants, from CHILD_TITLE at 0 to CHILD_KEY at 7.
const char* const kChildColumns[] = {"CHILD_TITLE", "CHILD_SUBTITLE", "CHILD_OBJ",   "CHILD_OBJ2",
                                     "CHILD_IMAGE", "CHILD_IMAGE2",   "CHILD_BADGE", "CHILD_KEY"};
} // namespace

MyExpandableDatastore::MyExpandableDatastore()
{
    for (const char* name : kGroupColumns)
        addColumn(QString::fromLatin1(name), ColumnType::Any);
}

std::shared_ptr<MyDataStore> MyExpandableDatastore::getChildDatastore()
{
    auto ds = std::make_shared<MyDataStore>();
    for (const char* name : kChildColumns)
        ds->addColumn(QString::fromLatin1(name), ColumnType::Any);
    return ds;
}

// Gives the group its empty child table at once, so addChild() and getChildrenDS() work straight
// after. GROUP_EXPANDED stays null, which isGroupExpanded() reads as collapsed.
int MyExpandableDatastore::addGroup(const QVariant& title, const QVariant& source, const QVariant& badge)
{
    const int row = addRowWithNulls();
    setValueAt2(title, row, GROUP_TITLE);
    setValueAt2(QVariant::fromValue(getChildDatastore()), row, CHILDREN_DS);
    setValueAt2(source, row, GROUP_SOURCE);
    setValueAt2(badge, row, GROUP_BADGE);
    return row;
}

int MyExpandableDatastore::addChild(int group, const QVariant& title, const QVariant& obj, const QVariant& obj2,
                                    const QVariant& image)
{
    std::shared_ptr<MyDataStore> children = getChildrenDS(group);
    const int row = children->addRowWithNulls();
    children->setValueAt2(title, row, CHILD_TITLE);
    children->setValueAt2(obj, row, CHILD_OBJ);
    children->setValueAt2(obj2, row, CHILD_OBJ2);
    children->setValueAt2(image, row, CHILD_IMAGE);
    return row;
}

void MyExpandableDatastore::addChildV(int group, const MyVector<QVariant>& objects, const MyVector<int>* imageIds)
{
    for (int i = 0; i < objects.size(); ++i) {
        // The image list may be shorter than the objects: with three objects and two ids the third
        // child gets an invalid image.
        const QVariant image = imageIds && i < imageIds->size() ? QVariant(imageIds->elementAt(i)) : QVariant();
        addChild(group, QVariant(), objects.elementAt(i), QVariant(), image);
    }
}

std::shared_ptr<MyDataStore> MyExpandableDatastore::getChildrenDS(int group)
{
    // value() yields a null pointer when the cell holds no table pointer, and that becomes the
    // exception below.
    auto ds = getValueAt2(group, CHILDREN_DS).value<std::shared_ptr<MyDataStore>>();
    if (!ds)
        throw MyException(QStringLiteral("The group %1 has no child table.").arg(group));
    return ds;
}

int MyExpandableDatastore::getChildrenCount(int group)
{
    if (group < 0 || group >= getRowCount())
        return 0;
    return getChildrenDS(group)->getRowCount();
}

QVariant MyExpandableDatastore::getGroupTitle(int group) { return getValueAt2(group, GROUP_TITLE); }

QVariant MyExpandableDatastore::getGroupSource(int group) { return getValueAt2(group, GROUP_SOURCE); }

std::optional<QString> MyExpandableDatastore::getGroupBadge(int group)
{
    const QVariant v = getValueAt2(group, GROUP_BADGE);
    // Just an unset badge gives none; a stored empty text still comes back as text, so callers
    // test for empty themselves.
    if (!v.isValid())
        return std::nullopt;
    return textOf(v);
}

void MyExpandableDatastore::setGroupExpanded(int group, bool expanded)
{
    setValueAt2(QVariant(expanded), group, GROUP_EXPANDED);
}

bool MyExpandableDatastore::isGroupExpanded(int group)
{
    if (group < 0 || group >= getRowCount())
        return false;
    const QVariant v = getValueAt2(group, GROUP_EXPANDED);
    return v.isValid() && v.toBool();
}

QVariant MyExpandableDatastore::childValue(int group, int child, int column)
{
    return getChildrenDS(group)->getValueAt2(child, column);
}

void MyExpandableDatastore::setChildValue(int group, int child, int column, const QVariant& value)
{
    std::shared_ptr<MyDataStore> children = getChildrenDS(group);
    // Checks the row: an in-memory row is not checked on writing.
    children->getValueAt2(child, column);
    children->setValueAt2(value, child, column);
}

QVariant MyExpandableDatastore::getChildTitle(int group, int child)
{
    const QVariant title = childValue(group, child, CHILD_TITLE);
    // A valid but empty title counts as a title and stops the fallback; children from addChildV()
    // have no title and show their object's text.
    if (title.isValid())
        return title;
    const QVariant obj = childValue(group, child, CHILD_OBJ);
    if (!obj.isValid())
        return QString(QLatin1String(""));
    return textOf(obj);
}

QVariant MyExpandableDatastore::getChildSubTitle(int g, int c) { return childValue(g, c, CHILD_SUBTITLE); }
QVariant MyExpandableDatastore::getChildObj(int g, int c) { return childValue(g, c, CHILD_OBJ); }
QVariant MyExpandableDatastore::getChildObj2(int g, int c) { return childValue(g, c, CHILD_OBJ2); }
QVariant MyExpandableDatastore::getChildImageId(int g, int c) { return childValue(g, c, CHILD_IMAGE); }
QVariant MyExpandableDatastore::getChildImage2Id(int g, int c) { return childValue(g, c, CHILD_IMAGE2); }

std::optional<QString> MyExpandableDatastore::getChildBadge(int g, int c)
{
    const QVariant v = childValue(g, c, CHILD_BADGE);
    if (!v.isValid())
        return std::nullopt;
    return textOf(v);
}

void MyExpandableDatastore::setChildSubTitle(int g, int c, const QVariant& v) { setChildValue(g, c, CHILD_SUBTITLE, v); }
void MyExpandableDatastore::setChildObj(int g, int c, const QVariant& v) { setChildValue(g, c, CHILD_OBJ, v); }
void MyExpandableDatastore::setChildImage2Id(int g, int c, const QVariant& v) { setChildValue(g, c, CHILD_IMAGE2, v); }
void MyExpandableDatastore::setChildBadge(int g, int c, const QVariant& v) { setChildValue(g, c, CHILD_BADGE, v); }

void MyExpandableDatastore::setChildKey(int g, int c, std::shared_ptr<GlobalKey> key)
{
    setChildValue(g, c, CHILD_KEY, QVariant::fromValue(std::move(key)));
}

std::shared_ptr<GlobalKey> MyExpandableDatastore::getChildKey(int group, int child)
{
    std::shared_ptr<MyDataStore> children = getChildrenDS(group);
    // Answers before a row is read, so child 0 of an empty group gives null.
    if (children->getRowCount() == 0)
        return nullptr;
    auto key = children->getValueAt2(child, CHILD_KEY).value<std::shared_ptr<GlobalKey>>();
    if (!key) {
        key = std::make_shared<GlobalKey>();
        // Stored in the row, so later calls return the same key object until the row goes or
        // setChildKey() replaces it.
        children->setValueAt2(QVariant::fromValue(key), child, CHILD_KEY);
    }
    return key;
}

void MyExpandableDatastore::removeChildren(int group) { getChildrenDS(group)->removeAllRows(); }

void MyExpandableDatastore::removeChildren2(int group, int child)
{
    std::shared_ptr<MyDataStore> children = getChildrenDS(group);
    // The value is dropped; the read is here for its row check before the removal, as in
    // setChildValue().
    children->getValueAt2(child, CHILD_TITLE);
    children->removeRow(child);
}

QString MyExpandableDatastore::textOf(const QVariant& value)
{
    // The type must match exactly: a shared pointer to a non-const StyledSpan is another metatype
    // and would go to convertToString(). A null span pointer gives a null string.
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<const StyledSpan>>()) {
        auto span = value.value<std::shared_ptr<const StyledSpan>>();
        return span ? span->toPlainText() : QString();
    }
    return convertToString(value);
}
