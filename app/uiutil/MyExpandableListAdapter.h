#pragma once

#include "uiutil/MyExpandableDatastore.h"

#include <functional>
#include <memory>

class ImageView;
class LinearLayout;
class MyExpandableListView;
class TextView;
class View;
class ViewState;
class ViewWidget;

/// Keeps the groups of a two-level list, the switches for what a row shows,
/// and builds the group and child rows. Screens subclass it to read their
/// own data (counts, titles, images, rows).
class MyExpandableListAdapter {
public:
    explicit MyExpandableListAdapter(MyExpandableListView* listView);
    virtual ~MyExpandableListAdapter() noexcept;

    /// The view served (not owned).
    MyExpandableListView* listView = nullptr;
    std::shared_ptr<MyExpandableDatastore> groupDS;
    bool groupBadgeVisible = false;
    bool childIconVisible = false;
    bool childSubTitleVisible = false;
    bool childIcon2Visible = false;
    bool childBadgeVisible = false;
    bool childTextBackgroundColorToProgramDefault = false;
    /// 0: the icon font size.
    int childFontSize = 0;
    int childLeftMargin = 0;
    int childTopMargin = 0;
    int childBottomMargin = 0;
    /// -1: the icon font size.
    int groupFontSize = -1;
    /// 0xAARRGGBB; -1: the program text colour.
    qint64 groupTextColor = -1;
    qint64 childTextColor = -1;

    // Forwarders to groupDS.
    int addGroup(const QVariant& title, const QVariant& source = QVariant(), const QVariant& badge = QVariant());
    int addChild(int group, const QVariant& title, const QVariant& obj = QVariant(), const QVariant& obj2 = QVariant(),
                 const QVariant& image = QVariant());
    void addChildV(int group, const MyVector<QVariant>& objects, const MyVector<int>* imageIds = nullptr);
    void removeChildren(int group);
    void removeChildren2(int group, int child);
    QVariant getGroupSource(int group);
    std::optional<QString> getGroupBadge(int group);
    QVariant getChildSubTitle(int group, int child);
    QVariant getChildObj(int group, int child);
    QVariant getChildObj2(int group, int child);
    void setChildObj(int group, int child, const QVariant& value);
    QVariant getChildImage2Id(int group, int child);
    std::optional<QString> getChildBadge(int group, int child);
    std::shared_ptr<GlobalKey> getChildKey(int group, int child);
    void setGroupExpanded(int group, bool expanded);
    bool isGroupExpanded(int group);
    /// Removes every group (and so their expanded flags).
    void removeAll();

    // What the list asks; subclasses override these to read their own data.
    virtual int getGroupCount();
    virtual int getChildrenCount(int group);
    virtual QVariant getGroupTitle(int group);
    virtual QVariant getChildTitle(int group, int child);
    virtual QVariant getChildImageId(int group, int child);
    virtual ViewWidget* getGroupView(int group, ViewState* state);
    virtual ViewWidget* getChildView(int group, int child, ViewState* state);

    void setGroupBadgeVisible() { groupBadgeVisible = true; }
    void setChildIconVisible() { childIconVisible = true; }
    void setChildSubTitleVisible() { childSubTitleVisible = true; }
    void setChildIcon2Visible() { childIcon2Visible = true; }
    void setChildBadgeVisible() { childBadgeVisible = true; }
    void setChildTextBackgroundColorToProgramDefault() { childTextBackgroundColorToProgramDefault = true; }
    void setChildTopMargin() { childTopMargin = 10; }
    void setChildBottomMargin() { childBottomMargin = 10; }

    /// Wires a child row's click and long click to the list's listeners,
    /// looked up when the click happens.
    void initOnItemClick(View* rowLayout, int group, int child, ViewState* state);
    ViewWidget* layout_expandable_group(ViewState* state, LinearLayout* rowLayout, TextView* textView);
    ViewWidget* layout_expandable_child(ViewState* state, LinearLayout* rowLayout, ImageView* imageView,
                                        LinearLayout* textLayout, TextView* titleView, TextView* subtitleView,
                                        TextView* thirdView, ImageView* image2View);
    /// Asks the state for a rebuild; the adapter itself does not change.
    void reloadData(ViewState* state);

    /// Shows a module's catalogue picture in an image view (the download
    /// subsystem installs it); without it the default picture of the module's kind shows.
    using ModuleImageFiller = std::function<void(ImageView& imageView, const QString& moduleCode, ViewState* state)>;
    static void setModuleImageFiller(ModuleImageFiller filler);

    /// A title value as styled text: a span as it is, anything else read as HTML.
    static std::shared_ptr<const StyledSpan> titleSpan(const QVariant& value, const TextView& textView);
};
