/*
 * Shows the verse-list categories as one expanded group, each with its icon, its name in the
 * category's colour and the number of its verses. loadCategories rebuilds the whole list from the
 * database, and it runs at construction and again whenever the category dialog reports a save.
 * Each row carries its category id as its object; a click reads that id back and loads the verses
 * into the result sub-panel. The title bar's button starts a new category.
 */
#include "bookmark/MyStackBookmarkCategoryListSubPanel.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "bookmark/MyBookmarkCategoryAddListener2.h"
#include "bookmark/MyBookmarkIconChooserDialog.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"

#include "db/MyDbItem.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyGroupedListUtil.h"
#include "highlight/MyHighlight.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/TextView.h"
#include "util/MyColor.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

MyStackBookmarkCategoryListSubPanel::MyStackBookmarkCategoryListSubPanel(MyStackMainPanel* panel)
    : MyStackListSubPanel(panel), adapter(std::make_shared<MyExpandableListAdapter>(listView.get()))
{
    // The adapter must be attached before loading, since loadCategories ends by expanding the
    // groups through the list view.
    listView->setAdapter(adapter);
    loadCategories();
}

MyStackBookmarkCategoryListSubPanel::~MyStackBookmarkCategoryListSubPanel() noexcept = default;

// Fits a stored colour to the current mode so that text stays readable: kind 1, a background, is
// made dark at night and bright by day, while kind 2, a text colour, goes the other way. A colour
// already on the right side is kept: at night a background in the dark third stays as it is, and
// any other is darkened three times. Other kinds pass through unchanged.
quint32 MyStackBookmarkCategoryListSubPanel::adjustLookColor(int kind, quint32 colour, bool night)
{
    if (kind == 1) {
        if (night) {
            if (!MyColor::isDarkThird(colour))
                colour = MyColor::darker(MyColor::darker(MyColor::darker(colour)));
        } else if (!MyColor::isBrightThird(colour)) {
            colour = MyColor::toBrightThird(colour);
        }
    } else if (kind == 2) {
        if (night) {
            if (MyColor::isDarkThird(colour))
                colour = MyColor::toBright(colour);
        } else if (MyColor::isBrightThird(colour)) {
            colour = MyColor::toDark(colour);
        }
    }
    return colour;
}

void MyStackBookmarkCategoryListSubPanel::loadCategories()
{
    const auto db = MyHighlight::getBookmarkDb();
    // Emptying first lets the method run again after each save without doubling the rows.
    adapter->removeAll();
    const int group = adapter->addGroup(MyUtil::fordit2("Categories"));
    const bool night = SpecUtil::isNightMode();
    const auto categories = db->getItems();
    // The arrow is the same for every row, so it is loaded and coloured once, outside the loop.
    const QIcon arrow =
        SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_arrow_next")), listView.get());
    for (int row = 0; row < categories->getRowCount(); ++row) {
        const int id = categories->getIntegerValueAt(row, QStringLiteral("id")).value_or(0);
        const QString name = db->getDbItem(id)->getName();
        // The plain title is escaped, so a name like "A < B" becomes "A &lt; B" and is not taken
        // for markup. The styled title further down uses the raw name, because it is inserted into
        // a document as text.
        QVariant title = name.toHtmlEscaped();
        QVariant image = SpecUtil::getAssetImage(QStringLiteral("icon_empty"));
        const auto look = db->getItemProperties(id);
        // Only the first property row counts; a category without one keeps the plain name and the
        // empty picture.
        if (look->getRowCount() > 0) {
            const int type1 = look->getIntegerValueAt(0, QStringLiteral("highlight_type1")).value_or(0);
            const QString value1 = look->getStringValueAt(0, QStringLiteral("highlight_value1"));
            // Type 6 marks the value as an icon name such as "star_red"; with another type or an
            // empty value the empty picture stays.
            if (type1 == 6 && !value1.isEmpty())
                image = MyBookmarkIconChooserDialog::getBookmarkNoteIcon(value1);
            const int type2 = look->getIntegerValueAt(0, QStringLiteral("highlight_type2")).value_or(0);
            const QString value2 = look->getStringValueAt(0, QStringLiteral("highlight_value2"));
            if ((type2 == 1 || type2 == 2) && !value2.isEmpty()) {
                // A colour that does not parse leaves the name as it is.
                if (const auto colour = MyColor::getColor(value2)) {
                    SimpleAttributeSet set;
                    const quint32 adjusted = adjustLookColor(type2, *colour, night);
                    // The same type number picks both the adjustment and the attribute: 1 colours
                    // the background, 2 the letters.
                    if (type2 == 1)
                        StyleConstants::setBackground(set, adjusted);
                    else
                        StyleConstants::setForeground(set, adjusted);
                    auto document = std::make_shared<MyDocument>();
                    document->addInsertString(name, &set);
                    // QVariant keeps the exact type it is given, so whoever reads the title must
                    // ask for a shared pointer to a const StyledSpan.
                    title = QVariant::fromValue(std::shared_ptr<const StyledSpan>(document->getSpannableText()));
                }
            }
        }
        MyGroupedListUtil::Row entry;
        entry.title = title;
        // doResultClick depends on this id to know which category was clicked.
        entry.obj = id;
        entry.image = image;
        entry.image2 = arrow;
        // One count query runs per category, so the badge is as fresh as the last load and does
        // not follow later changes by itself.
        entry.badge = QString::number(
            db->queryValue(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id = ?"), {id}).toInt());
        MyGroupedListUtil::addRow(*adapter, group, entry);
    }
    adapter->setChildIconVisible();
    adapter->setChildIcon2Visible();
    adapter->setChildBadgeVisible();
    listView->expandAllGroups();
    redraw();
}

void MyStackBookmarkCategoryListSubPanel::doResultClick(int group, int child)
{
    // A position of -1 means that no child row was hit, so there is no id to read.
    if (group == -1 || child == -1)
        return;
    const qint64 id = adapter->getChildObj(group, child).toLongLong();
    // The sub-panel has to be opened first, because the verses are loaded into the object this
    // call returns; if that is not a result sub-panel, nothing is loaded.
    auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(mainPanel->openMyStackBookmarkResultSubPanel());
    if (result)
        result->loadVerseList(id);
}

void MyStackBookmarkCategoryListSubPanel::operation_BOOKMARK_NEW_CATEGORY()
{
    std::weak_ptr<MyStackBookmarkCategoryListSubPanel> weak = weakSelf<MyStackBookmarkCategoryListSubPanel>();
    // The dialog can outlive this sub-panel, so the listener holds it weakly and does nothing once
    // it is gone. The ids are ignored because the whole list is read again.
    auto listener = std::make_shared<MyBookmarkCategoryAddListener2>([weak](int, int) {
        if (auto self = weak.lock())
            self->loadCategories();
    });
    auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(nullptr, listener, 0, 0);
    dialog->show();
}

void MyStackBookmarkCategoryListSubPanel::fillStackSubPanelTitleLayout()
{
    auto* top = titleBarOnTop();
    // Without a title bar to fill there is nothing to do.
    if (!top)
        return;
    auto& bar = *top;
    bar.titleStackTextView->setText(MyUtil::fordit2("Verse_list"));
    bar.setTitleStackImageDrawable(SpecUtil::getBookmarkNewIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("New_category"));
    // The button keeps this callback, so a weak pointer stops the title bar from holding a closed
    // sub-panel alive.
    std::weak_ptr<MyStackBookmarkCategoryListSubPanel> weak = weakSelf<MyStackBookmarkCategoryListSubPanel>();
    bar.titleStackButton->setOnClickListener([weak] {
        // An exception is shown to the user here instead of leaving the click handler.
        try {
            if (auto self = weak.lock())
                self->operation_BOOKMARK_NEW_CATEGORY();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}
