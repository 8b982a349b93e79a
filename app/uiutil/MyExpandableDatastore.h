#pragma once

#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/StyledSpan.h"
#include "util/MyDataStore.h"

#include <QIcon>
#include <QMetaType>

#include <memory>
#include <optional>

class ImageView;

// Values the two-level list keeps in its table cells.
Q_DECLARE_METATYPE(std::shared_ptr<MyDataStore>)
Q_DECLARE_METATYPE(std::shared_ptr<const StyledSpan>)
Q_DECLARE_METATYPE(std::shared_ptr<GlobalKey>)
Q_DECLARE_METATYPE(std::shared_ptr<ImageView>)

/// The groups of a two-level list, one row per group, each with a table of
/// its children. Titles are texts or styled spans (QVariant of
/// std::shared_ptr<const StyledSpan>); images are a module picture name
/// (text), a QIcon, a std::shared_ptr<ImageView> or an int.
class MyExpandableDatastore : public MyDataStore {
public:
    static constexpr int GROUP_TITLE = 0;
    static constexpr int CHILDREN_DS = 1;
    static constexpr int GROUP_SOURCE = 2;
    static constexpr int GROUP_BADGE = 3;
    static constexpr int GROUP_OBJ = 4;
    static constexpr int GROUP_OBJ2 = 5;
    static constexpr int GROUP_EXPANDED = 6;

    static constexpr int CHILD_TITLE = 0;
    static constexpr int CHILD_SUBTITLE = 1;
    static constexpr int CHILD_OBJ = 2;
    static constexpr int CHILD_OBJ2 = 3;
    static constexpr int CHILD_IMAGE = 4;
    static constexpr int CHILD_IMAGE2 = 5;
    static constexpr int CHILD_BADGE = 6;
    static constexpr int CHILD_KEY = 7;

    MyExpandableDatastore();

    /// A new, empty child table with the eight child columns.
    static std::shared_ptr<MyDataStore> getChildDatastore();

    /// Returns the new group's index.
    int addGroup(const QVariant& title, const QVariant& source = QVariant(), const QVariant& badge = QVariant());
    /// Returns the new child's index within the group.
    int addChild(int group, const QVariant& title, const QVariant& obj = QVariant(), const QVariant& obj2 = QVariant(),
                 const QVariant& image = QVariant());
    /// One untitled child per object, with imageIds[i] (when given) as its image.
    void addChildV(int group, const MyVector<QVariant>& objects, const MyVector<int>* imageIds = nullptr);

    std::shared_ptr<MyDataStore> getChildrenDS(int group);
    /// 0 for an index that names no group.
    int getChildrenCount(int group);
    QVariant getGroupTitle(int group);
    QVariant getGroupSource(int group);
    /// The badge as text; none when absent.
    std::optional<QString> getGroupBadge(int group);
    void setGroupExpanded(int group, bool expanded);
    /// No for an index that names no group and for an unset flag.
    bool isGroupExpanded(int group);

    /// "CHILD_TITLE", else the text form of "CHILD_OBJ", else the empty text.
    QVariant getChildTitle(int group, int child);
    QVariant getChildSubTitle(int group, int child);
    QVariant getChildObj(int group, int child);
    QVariant getChildObj2(int group, int child);
    QVariant getChildImageId(int group, int child);
    QVariant getChildImage2Id(int group, int child);
    std::optional<QString> getChildBadge(int group, int child);
    void setChildSubTitle(int group, int child, const QVariant& value);
    void setChildObj(int group, int child, const QVariant& value);
    void setChildImage2Id(int group, int child, const QVariant& value);
    void setChildBadge(int group, int child, const QVariant& value);
    void setChildKey(int group, int child, std::shared_ptr<GlobalKey> key);
    /// None when the group has no children; else the row's key, made on first need.
    std::shared_ptr<GlobalKey> getChildKey(int group, int child);

    void removeChildren(int group);
    void removeChildren2(int group, int child);

    /// The text form of a title or badge value (a span's plain text).
    static QString textOf(const QVariant& value);

private:
    QVariant childValue(int group, int child, int column);
    void setChildValue(int group, int child, int column, const QVariant& value);
};
