/*
 * Turns the groups and children of a MyExpandableDatastore into widgets for a two-level list. The
 * data methods pass straight to the store. getGroupView() and getChildView() work in two stages:
 * they fill view objects with text, colours, pictures and visibility from the store and the
 * adapter's settings, then hand them to the layout_ methods, which build the nested widgets with
 * sizes and margins. Clicks go to the listeners of the list view given to the constructor.
 * Changing the data does not redraw by itself: reloadData() has to be called with a state.
 */
#include "uiutil/MyExpandableListAdapter.h"

#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyExpandableListView.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// Shared by all adapters, since the static lives in this function; it starts empty, which
// getChildView() tests before calling it.
MyExpandableListAdapter::ModuleImageFiller& moduleImageFiller()
{
    static MyExpandableListAdapter::ModuleImageFiller filler;
    return filler;
}


// -1 selects the program's foreground colour. The 64-bit type keeps that apart from the colour
// value 0xFFFFFFFF, which is 4294967295 here but would be -1 in a signed 32-bit int.
QColor textColour(qint64 value)
{
    return value == -1 ? LegacyExtensions::toColor(FontProperty::getProgramForeground()) : LegacyExtensions::toColor(quint32(value));
}

QColor defaultText() { return LegacyExtensions::toColor(MyColor::getColor(QStringLiteral("#202020")).value_or(0)); }

// Used in the layout and again when getGroupView() sets a padding for the badge, so the title's
// top and bottom spacing is the same with and without one.
constexpr int kGroupTitlePadding = 7;

/// The width a count badge covers from the right edge of the texts, with a gap before it.
int badgeRoom(const QString& text)
{
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    constexpr int kBadgeMargins = 8;
    constexpr int kBadgeInset = 10;
    constexpr int kGap = 4;
    // A badge text 12 pixels wide needs 12 + 8 + 10 + 4 = 34.
    return QFontMetrics(font).horizontalAdvance(text) + kBadgeMargins + kBadgeInset + kGap;
}

// Accepts signed and unsigned int and long long; bool, double and numeric text do not count as
// picture ids.
bool isInt(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong;
}

} // namespace

MyExpandableListAdapter::MyExpandableListAdapter(MyExpandableListView* view)
    : listView(view), groupDS(std::make_shared<MyExpandableDatastore>())
{
}

MyExpandableListAdapter::~MyExpandableListAdapter() noexcept = default;

int MyExpandableListAdapter::addGroup(const QVariant& title, const QVariant& source, const QVariant& badge)
{
    return groupDS->addGroup(title, source, badge);
}

int MyExpandableListAdapter::addChild(int group, const QVariant& title, const QVariant& obj, const QVariant& obj2,
                                      const QVariant& image)
{
    return groupDS->addChild(group, title, obj, obj2, image);
}

void MyExpandableListAdapter::addChildV(int group, const MyVector<QVariant>& objects, const MyVector<int>* imageIds)
{
    groupDS->addChildV(group, objects, imageIds);
}

void MyExpandableListAdapter::removeChildren(int group) { groupDS->removeChildren(group); }
void MyExpandableListAdapter::removeChildren2(int group, int child) { groupDS->removeChildren2(group, child); }
QVariant MyExpandableListAdapter::getGroupSource(int group) { return groupDS->getGroupSource(group); }
std::optional<QString> MyExpandableListAdapter::getGroupBadge(int group) { return groupDS->getGroupBadge(group); }
QVariant MyExpandableListAdapter::getChildSubTitle(int g, int c) { return groupDS->getChildSubTitle(g, c); }
QVariant MyExpandableListAdapter::getChildObj(int g, int c) { return groupDS->getChildObj(g, c); }
QVariant MyExpandableListAdapter::getChildObj2(int g, int c) { return groupDS->getChildObj2(g, c); }
void MyExpandableListAdapter::setChildObj(int g, int c, const QVariant& v) { groupDS->setChildObj(g, c, v); }
QVariant MyExpandableListAdapter::getChildImage2Id(int g, int c) { return groupDS->getChildImage2Id(g, c); }
std::optional<QString> MyExpandableListAdapter::getChildBadge(int g, int c) { return groupDS->getChildBadge(g, c); }
std::shared_ptr<GlobalKey> MyExpandableListAdapter::getChildKey(int g, int c) { return groupDS->getChildKey(g, c); }
void MyExpandableListAdapter::setGroupExpanded(int g, bool e) { groupDS->setGroupExpanded(g, e); }
bool MyExpandableListAdapter::isGroupExpanded(int g) { return groupDS->isGroupExpanded(g); }
void MyExpandableListAdapter::removeAll() { groupDS->removeAllRows(); }

int MyExpandableListAdapter::getGroupCount() { return groupDS->getRowCount(); }
int MyExpandableListAdapter::getChildrenCount(int group) { return groupDS->getChildrenCount(group); }
QVariant MyExpandableListAdapter::getGroupTitle(int group) { return groupDS->getGroupTitle(group); }
QVariant MyExpandableListAdapter::getChildTitle(int g, int c) { return groupDS->getChildTitle(g, c); }
QVariant MyExpandableListAdapter::getChildImageId(int g, int c) { return groupDS->getChildImageId(g, c); }

// Replaces the filler for every adapter; an empty function brings back the default pictures.
void MyExpandableListAdapter::setModuleImageFiller(ModuleImageFiller filler) { moduleImageFiller() = std::move(filler); }

// Styled spans pass through unchanged, while other values are turned to text and read as HTML, so
// a plain title may carry markup. The view is handed to the conversion, so callers set its size
// and colour first.
std::shared_ptr<const StyledSpan> MyExpandableListAdapter::titleSpan(const QVariant& value, const TextView& textView)
{
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<const StyledSpan>>())
        return value.value<std::shared_ptr<const StyledSpan>>();
    return HtmlSpanSource::fromHtmlWithTextView(MyExpandableDatastore::textOf(value), textView);
}

ViewWidget* MyExpandableListAdapter::getGroupView(int group, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    auto textView = std::make_shared<TextView>();
    // The unset value is -1 here but 0 for childFontSize.
    textView->textSize = groupFontSize == -1 ? SpecUtil::getIconFontSize() : groupFontSize;
    textView->textColor = textColour(groupTextColor);
    textView->setTextSpanned(titleSpan(getGroupTitle(group), *textView));
    if (groupBadgeVisible) {
        const std::optional<QString> badge = getGroupBadge(group);
        // An absent badge and an empty one are treated alike: the badge is hidden and no extra
        // room is kept beside the title.
        if (!badge || MyUtilEquality::isEmpty(*badge))
            MyUtil::hideBadgeViewText(rowLayout.get());
        else {
            MyUtil::setBadgeViewText(rowLayout.get(), *badge, QVariant(), FontProperty::getBadgeBackground(),
                                     FontProperty::getBadgeForeground());
            // As on a child row: the title wraps before the badge instead of running under it.
            textView->setPadding(0, kGroupTitlePadding, badgeRoom(*badge), kGroupTitlePadding);
        }
    }
    return layout_expandable_group(state, rowLayout.get(), textView.get());
}

// Builds from the inside out, since each layout takes its children through its options: the title,
// then the row, then an outer layout without a view object.
ViewWidget* MyExpandableListAdapter::layout_expandable_group(ViewState* state, LinearLayout* rowLayout,
                                                             TextView* textView)
{
    ViewWidgetParams tp = ViewWidgetParams::sized(-1, -2);
    tp.id = QStringLiteral("group_textview");
    tp.paddingTop = kGroupTitlePadding;
    tp.paddingBottom = kGroupTitlePadding;
    tp.layout_gravity = QStringLiteral("center_vertical");
    TextViewWidgetOptions to;
    to.color = defaultText();
    to.fontSize = 20;
    auto* text = new TextViewWidget(state, textView, tp, to);

    ViewWidgetParams rp = ViewWidgetParams::sized(-1, -2);
    rp.id = QStringLiteral("expandable_group_layout");
    rp.layout_marginRight = 8;
    rp.layout_gravity = QStringLiteral("center_vertical");
    LinearLayoutWidgetOptions ro;
    ro.children = {text};
    auto* row = new LinearLayoutWidget(state, rowLayout, rp, ro);

    LinearLayoutWidgetOptions oo;
    oo.children = {row};
    return new LinearLayoutWidget(state, nullptr, ViewWidgetParams::sized(-2, -2), oo);
}

// Fills the row's views, attaches the click listeners, then builds the widgets. Unused views are
// switched off by visibility rather than left out, so the widget tree has the same shape for every
// child.
ViewWidget* MyExpandableListAdapter::getChildView(int group, int child, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    // The key is kept in the child's data row, so a rebuild hands the same key to the row. This
    // runs before the try block, so a group the store rejects ends the method with its exception.
    rowLayout->key = getChildKey(group, child);
    auto textLayout = std::make_shared<LinearLayout>();
    textLayout->orientation = LinearLayout::VERTICAL;
    auto imageView = std::make_shared<ImageView>();
    auto titleView = std::make_shared<TextView>();
    auto subtitleView = std::make_shared<TextView>();
    auto thirdView = std::make_shared<TextView>();
    auto image2View = std::make_shared<ImageView>();

    if (childTextBackgroundColorToProgramDefault)
        SpecUtil::setLayoutRowBackgroundDrawable(rowLayout.get());
    const QColor colour = textColour(childTextColor);
    titleView->textColor = colour;
    subtitleView->textColor = colour;
    titleView->setSingleLine();
    titleView->textSize = childFontSize == 0 ? SpecUtil::getIconFontSize() : childFontSize;
    // childFontSize changes the title alone; the subtitle keeps the icon font size.
    subtitleView->textSize = SpecUtil::getIconFontSize();
    // With all three at 0 or below the padding is left untouched; one positive value is enough to
    // set them together.
    if (childLeftMargin > 0 || childTopMargin > 0 || childBottomMargin > 0)
        rowLayout->setPadding(childLeftMargin, childTopMargin, 0, childBottomMargin);

    // A failure while reading or converting the cells is reported, and the row is still built from
    // what was set by then, so one bad child does not stop the rows after it.
    try {
        if (childIconVisible) {
            const QVariant image = getChildImageId(group, child);
            // The stored type decides how the picture is used. Text names a module picture: a
            // filler, when set, receives the view and the state and does the whole job; otherwise
            // the default icon for that name is taken.
            if (image.metaType().id() == QMetaType::QString) {
                if (moduleImageFiller())
                    moduleImageFiller()(*imageView, image.toString(), state);
                else {
                    imageView->image = SpecUtil::getDefDownloadImageIcon(image.toString(), QString());
                    // The default pictures are black line icons: unreadable on the night background.
                    imageView->tint = SpecUtil::isNightMode()
                        ? std::optional<QColor>(LegacyExtensions::toColor(FontProperty::getNavBarIconForeground(true)))
                        : std::nullopt;
                }
            } else if (image.metaType().id() == QMetaType::QIcon) {
                imageView->image = image.value<QIcon>();
            } else if (image.metaType() == QMetaType::fromType<std::shared_ptr<ImageView>>()) {
                // Picture and tint are copied out of the lent view, so the row's own view keeps
                // its own visibility. A null pointer leaves the row's picture unset.
                if (auto lender = image.value<std::shared_ptr<ImageView>>()) {
                    imageView->image = lender->image;
                    imageView->tint = lender->tint;
                }
            } else if (isInt(image)) {
                // 0 and negative ints give the empty icon.
                if (image.toLongLong() < 1)
                    imageView->image = SpecUtil::getEmptyIcon();
            } else if (image.isValid()) {
                imageView->image = SpecUtil::getEmptyIcon();
            }
            // Visible even without a picture, so such rows keep the icon's place and their texts
            // line up with the others.
            imageView->visibility = View::VISIBLE;
        } else {
            imageView->visibility = View::GONE;
        }

        titleView->setTextSpanned(titleSpan(getChildTitle(group, child), *titleView));

        if (childSubTitleVisible) {
            subtitleView->setTextSpanned(titleSpan(getChildSubTitle(group, child), *subtitleView));
            subtitleView->visibility = View::VISIBLE;
        } else {
            subtitleView->visibility = View::GONE;
        }

        // Unlike the first icon, a missing second picture hides its view; the column is not read
        // while the setting is off.
        const QVariant image2 = childIcon2Visible ? getChildImage2Id(group, child) : QVariant();
        if (childIcon2Visible && image2.isValid()) {
            if (image2.metaType().id() == QMetaType::QIcon) {
                image2View->image = image2.value<QIcon>();
            } else if (isInt(image2) && image2.toLongLong() < 1) {
                image2View->image = SpecUtil::getEmptyIcon();
            } else if (image2.metaType() == QMetaType::fromType<std::shared_ptr<ImageView>>()) {
                if (auto lender = image2.value<std::shared_ptr<ImageView>>()) {
                    image2View->image = lender->image;
                    image2View->tint = lender->tint;
                }
            }
            image2View->visibility = View::VISIBLE;
        } else {
            image2View->visibility = View::GONE;
        }

        thirdView->visibility = View::GONE;

        // The badge hangs on the text layout, not on the row as for groups, so it stays left of
        // the second icon. Empty and absent badges are both hidden.
        if (childBadgeVisible) {
            const std::optional<QString> badge = getChildBadge(group, child);
            if (!badge || MyUtilEquality::isEmpty(*badge))
                MyUtil::hideBadgeViewText(textLayout.get());
            else {
                MyUtil::setBadgeViewText(textLayout.get(), *badge, QVariant(), FontProperty::getBadgeBackground(),
                                         FontProperty::getBadgeForeground());
                // The badge sits over the top right of the texts: a long title
                // wraps before it instead of running under it.
                titleView->setPadding(0, 0, badgeRoom(*badge), 0);
            }
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }

    // Outside the try block, so a row whose content failed can still be clicked.
    initOnItemClick(rowLayout.get(), group, child, state);
    return layout_expandable_child(state, rowLayout.get(), imageView.get(), textLayout.get(), titleView.get(),
                                   subtitleView.get(), thirdView.get(), image2View.get());
}

// Attaches a listener just for the events the list handles when the row is built; one set on the
// list later needs a rebuild. The lambdas hold the list by plain pointer, so it must outlive the
// row's listeners. They hold the indexes by value: after a child is removed, rows must be rebuilt
// or they report old positions.
void MyExpandableListAdapter::initOnItemClick(View* rowLayout, int group, int child, ViewState*)
{
    if (!rowLayout || !listView)
        return;
    MyExpandableListView* list = listView;
    if (list->onChildClickListener)
        rowLayout->onClickListener = [list, group, child] {
            // Tested again at click time, because the list's listener may have been cleared since
            // the row was built.
            if (list->onChildClickListener)
                list->onChildClickListener(group, child);
        };
    if (list->onChildLongClickListener)
        rowLayout->onLongClickListener = [list, group, child] {
            if (list->onChildLongClickListener)
                list->onChildLongClickListener(group, child);
        };
}

// Nests an outer layout, the row, and in it the icon, the text column and the second icon. Both
// icon widgets get a default picture through their options, while the pictures chosen by
// getChildView() come in with the view objects.
ViewWidget* MyExpandableListAdapter::layout_expandable_child(ViewState* state, LinearLayout* rowLayout,
                                                             ImageView* imageView, LinearLayout* textLayout,
                                                             TextView* titleView, TextView* subtitleView,
                                                             TextView* thirdView, ImageView* image2View)
{
    const QIcon empty = ViewHooks::assetImage(QStringLiteral("icon_empty.png"));

    ViewWidgetParams ip = ViewWidgetParams::sized(33, 48);
    ip.id = QStringLiteral("expandable_icon");
    ip.layout_marginTop = 4;
    ip.layout_marginBottom = 4;
    ip.layout_marginLeft = 10;
    ip.layout_marginRight = 0;
    ip.layout_gravity = QStringLiteral("center_vertical");
    ImageViewWidgetOptions io;
    io.image = empty;
    // The box is taller than wide: a square icon scaled to cover it lost its top and sides.
    io.fit = BoxFit::Contain;
    auto* icon = new ImageViewWidget(state, imageView, ip, io);

    // Gives the three text widgets the same alignment and default colour. An absent line count
    // sets no limit through the options, and the weight stays at its default unless bold is asked
    // for.
    auto text = [&](TextView* view, const char* id, double size, bool bold, std::optional<int> lines) {
        ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
        p.id = QString::fromLatin1(id);
        p.gravity = QStringLiteral("center_vertical");
        p.layout_gravity = QStringLiteral("center_vertical");
        TextViewWidgetOptions o;
        o.color = defaultText();
        o.fontSize = size;
        o.maxLines = lines;
        if (bold)
            o.fontWeight = 700;
        return new TextViewWidget(state, view, p, o);
    };
    ViewWidgetParams tp = ViewWidgetParams::sized(-1, -2);
    tp.id = QStringLiteral("expandable_textlayout");
    tp.layout_marginTop = 4;
    tp.layout_marginBottom = 4;
    tp.layout_marginLeft = 10;
    tp.layout_marginRight = 10;
    tp.layout_gravity = QStringLiteral("center_vertical");
    LinearLayoutWidgetOptions to;
    to.isColumn = true;
    to.children = {text(titleView, "expandable_textView1", 16, false, std::nullopt),
                   text(subtitleView, "expandable_textView2", 12, false, 1),
                   text(thirdView, "expandable_textView3", 14, true, 1)};
    auto* texts = new LinearLayoutWidget(state, textLayout, tp, to);

    ViewWidgetParams i2 = ViewWidgetParams::sized(32, 32);
    i2.id = QStringLiteral("expandable_iconImageView2");
    i2.layout_marginTop = 5;
    i2.layout_marginBottom = 5;
    i2.layout_marginLeft = 0;
    i2.layout_marginRight = 5;
    i2.layout_gravity = QStringLiteral("right|center_vertical");
    ImageViewWidgetOptions io2;
    io2.image = empty;
    auto* icon2 = new ImageViewWidget(state, image2View, i2, io2);

    ViewWidgetParams rp = ViewWidgetParams::sized(-1, -2);
    rp.id = QStringLiteral("expandable_layout");
    rp.layout_marginLeft = 5;
    rp.layout_marginRight = 5;
    rp.layout_gravity = QStringLiteral("center_vertical");
    rp.minHeight = 40;
    LinearLayoutWidgetOptions ro;
    ro.children = {icon, texts, icon2};
    auto* row = new LinearLayoutWidget(state, rowLayout, rp, ro);

    ViewWidgetParams op = ViewWidgetParams::sized(-1, -2);
    // The program background lies on the outer layout, so it also fills the margins of 5 beside
    // the row, where the row's own background does not reach.
    op.backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    LinearLayoutWidgetOptions oo;
    oo.children = {row};
    return new LinearLayoutWidget(state, nullptr, op, oo);
}

// Asks for a rebuild with an empty change, since the new data already sits in the store and the
// views are made anew from it. With no state the call does nothing.
void MyExpandableListAdapter::reloadData(ViewState* state)
{
    if (state)
        state->setState([] {});
}
