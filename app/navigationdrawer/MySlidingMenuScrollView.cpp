/*
 * Builds the drawer's column of headings and clickable rows, and keeps a plain list of the same
 * items beside it. myInit has to run first, because it makes the column that the other methods add
 * to or empty. Every item goes into both the column and the list, and removeAllMenus clears both,
 * so the list's length gives the next item its number.
 */
#include "navigationdrawer/MySlidingMenuScrollView.h"

#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MySlidingMenuScrollView::MySlidingMenuScrollView() = default;

void MySlidingMenuScrollView::myInit(MyNavigationDrawerManager* manager)
{
    slidingMenu = manager;
    menuLayout = std::make_shared<LinearLayout>();
    menuLayout->setOrientation(LinearLayout::VERTICAL);
    menuLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getMenuBackground()));
    menuLayout->layout_width = View::MATCH_PARENT;
    // Earlier children are dropped, so after a repeated call the new column is the only one.
    children = ViewList();
    addView(menuLayout);
    setBackgroundColor(LegacyExtensions::toColor(FontProperty::getMenuBackground()));
}

void MySlidingMenuScrollView::addGroupView(const QString& html)
{
    QString plain = html;
    // The tags act as a switch for the whole heading: even if they enclose one word, all of it
    // turns bold, and they are cut from the text.
    const bool bold = plain.contains(QLatin1String("<b>"));
    plain.remove(QStringLiteral("<b>"));
    plain.remove(QStringLiteral("</b>"));
    auto heading = std::make_shared<TextView>();
    heading->setText(plain);
    heading->textSize = 15;
    heading->maxLines = 1;
    heading->textColor = LegacyExtensions::toColor(FontProperty::getMenuForeground());
    heading->layout_width = View::MATCH_PARENT;
    heading->setLayoutMargin(10, 25, 10, 5);
    if (bold) {
        QFont f;
        f.setBold(true);
        heading->typeface = f;
    }
    // The number is the item's index in the list, counted across headings and entries alike: a
    // heading first is drawerHeading0, the entry after it drawerEntry1, the next heading
    // drawerHeading2.
    heading->id = QStringLiteral("drawerHeading%1").arg(rows.size());
    menuLayout->addView(heading);
    rows.push_back({plain, true, {}});
}

void MySlidingMenuScrollView::addButtonView(const QIcon& icon, const QString& label, std::function<void()> action)
{
    auto row = std::make_shared<LinearLayout>();
    row->setOrientation(LinearLayout::HORIZONTAL);
    row->layout_width = View::MATCH_PARENT;
    SpecUtil::setMenuRowBackgroundDrawable(row.get());
    auto image = std::make_shared<ImageView>();
    image->image = SpecUtil::getColorizedMenuIcon(icon, image.get());
    SpecUtil::fillIconResizeParam2(image.get(), 0.8);
    auto text = std::make_shared<TextView>();
    text->setText(label);
    text->textSize = 18;
    // A long entry ("Show bubble help (Last used)") wraps rather than lose its end.
    text->maxLines = 2;
    text->layout_width = View::MATCH_PARENT;
    text->textColor = LegacyExtensions::toColor(FontProperty::getMenuForeground());
    text->layout_gravity = QStringLiteral("center_vertical|");
    text->setLayoutMargin(10, 0, 10, 0);
    row->children = {image, text};
    row->id = QStringLiteral("drawerEntry%1").arg(rows.size());
    // Copied to a local so that the click handler captures the manager's pointer and not this
    // view.
    auto* manager = slidingMenu;
    row->setOnClickListener([manager, action] {
        try {
            // Closing comes first, so the action starts with the drawer already told to close. If
            // closing throws, the action does not run; an error from either is reported here.
            if (manager)
                manager->showContent();
            if (action)
                action();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    menuLayout->addView(row);
    rows.push_back({label, false, action});
}

void MySlidingMenuScrollView::removeAllMenus()
{
    // Column and list must be emptied together, or the numbers in the ids would no longer match
    // the items on screen.
    menuLayout->removeAllViews();
    rows.clear();
}
