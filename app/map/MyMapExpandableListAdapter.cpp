/*
 * Builds the rows of a check list and keeps their flags in step with one another. A row is a
 * shared MyCodeString whose data slot holds a shared MyReturn, so a flag changed through one
 * pointer is seen by every holder of that row. A click on a box sets the row's own flag, then
 * onCheckedChanged carries the change to related rows, and a reload shows the result.
 */
#include "map/MyMapExpandableListAdapter.h"

#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/PlatformUtil.h"
#include "svg/SVGDoc.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyCodeString.h"
#include "util/MyDataStore.h"
#include "util/MyReturn.h"
#include "util/MyUtil.h"

// The flag sits behind its own shared pointer, which lets setChecked change it through a const
// row. tableRow goes into intValue2 and stays empty for a row made without one.
QVariant MyMapExpandableListAdapter::makeRow(const QVariant& code, const QString& text, bool checked,
                                             std::optional<int> tableRow)
{
    auto row = std::make_shared<MyCodeString>(code, text);
    auto flag = std::make_shared<MyReturn>();
    flag->value = checked;
    flag->intValue2 = tableRow;
    row->data = QVariant::fromValue(flag);
    return QVariant::fromValue(row);
}

std::shared_ptr<MyCodeString> MyMapExpandableListAdapter::rowAt(int group, int child)
{
    const QVariant obj = getChildObj(group, child);
    if (obj.metaType() != QMetaType::fromType<std::shared_ptr<MyCodeString>>())
        return nullptr;
    return obj.value<std::shared_ptr<MyCodeString>>();
}

std::shared_ptr<MyReturn> MyMapExpandableListAdapter::flagOf(const MyCodeString& row)
{
    if (row.data.metaType() != QMetaType::fromType<std::shared_ptr<MyReturn>>())
        return nullptr;
    return row.data.value<std::shared_ptr<MyReturn>>();
}

// A row without a flag holder counts as unchecked, and setChecked leaves such a row as it is.
bool MyMapExpandableListAdapter::isChecked(const MyCodeString& row)
{
    const auto flag = flagOf(row);
    return flag && flag->value.toBool();
}

void MyMapExpandableListAdapter::setChecked(const MyCodeString& row, bool checked)
{
    if (const auto flag = flagOf(row))
        flag->value = checked;
}

int MyMapExpandableListAdapter::childRowCount()
{
    int n = 0;
    for (int g = 0; g < getGroupCount(); ++g)
        n += getChildrenCount(g);
    return n;
}

// Makes fresh views for one row and wires the box to the row's flag. An exception is reported and
// an empty layout returned, so the list gets a widget in that case too.
ViewWidget* MyMapExpandableListAdapter::getChildView(int group, int child, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    auto icon = std::make_shared<ImageView>();
    auto label = std::make_shared<TextView>();
    auto box = std::make_shared<CheckBox>();
    try {
        const auto row = rowAt(group, child);
        const bool checked = row && isChecked(*row);
        label->setTextSpanned(titleSpan(row ? QVariant(row->text) : getChildTitle(group, child), *label));
        box->checked = checked;
        // A row without a code has no object to switch on or off, so its box is hidden.
        if (row && !row->code.isValid())
            box->visibility = View::GONE;
        // The box owns this callback: capturing the box strongly would keep it alive through
        // itself.
        std::weak_ptr<CheckBox> weakBox = box;
        box->onCheckedChanged = [this, row, weakBox, group, child, state] {
            try {
                const auto b = weakBox.lock();
                const bool value = b && b->checked.value_or(false);
                if (!row)
                    return;
                // The row's own flag is set before onCheckedChanged runs, because that method
                // skips the row itself and changes the others.
                setChecked(*row, value);
                setChildObj(group, child, QVariant::fromValue(row));
                onCheckedChanged(row, value);
                // Rows whose flags followed this one show them.
                reloadData(state);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
        initOnItemClick(rowLayout.get(), group, child, state);
        ViewWidget* widget = layout_iconvisibility_list(state, rowLayout.get(), icon.get(), label.get(), box.get());
        // The layout is held by a local pointer that ends with this function; the widget is given
        // a share of it to go on using it.
        widget->retainView(rowLayout);
        return widget;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        auto empty = std::make_shared<LinearLayout>();
        ViewWidget* widget = empty->buildCustomWidget(state);
        widget->retainView(empty);
        return widget;
    }
}

ViewWidget* MyMapExpandableListAdapter::layout_iconvisibility_list(ViewState* state, LinearLayout* rowLayout,
                                                                   ImageView* iconView, View* labelView,
                                                                   CheckBox* checkBox)
{
    rowLayout->orientation = LinearLayout::HORIZONTAL;
    rowLayout->layout_width = View::MATCH_PARENT;
    rowLayout->gravity = QStringLiteral("center_vertical|");
    iconView->image = SpecUtil::getEmptyIcon();
    iconView->layout_width = 48;
    iconView->layout_height = 48;
    // The label arrives as a plain View, so the text settings apply just when it really is a
    // TextView.
    if (auto* text = dynamic_cast<TextView*>(labelView)) {
        text->setSingleLine();
        text->textSize = 20;
    }
    labelView->layout_width = View::MATCH_PARENT;
    labelView->layout_weight = 1;
    checkBox->id = QStringLiteral("mapRowCheck");
    // A check box fills its row when nothing sizes it; this one has no label
    // and is given the room of its mark alone, at the row's right edge.
    checkBox->layout_width = 30;
    checkBox->layout_marginRight = 10;
    rowLayout->children = ViewList();
    // The raw pointers must already belong to shared owners, as they do in getChildView:
    // shared_from_this cannot work on an object without one.
    rowLayout->addView(std::shared_ptr<View>(iconView->shared_from_this()));
    rowLayout->addView(std::shared_ptr<View>(labelView->shared_from_this()));
    rowLayout->addView(std::shared_ptr<View>(checkBox->shared_from_this()));
    return rowLayout->buildCustomWidget(state);
}

// Walks through the rows of all groups once. Rows with the same code take over the new value. When
// a tile source is switched on, the other sources are switched off: with A checked, ticking B
// leaves B alone checked. Unticking B switches nothing on in its place, so no source may be
// checked at all.
void MyMapExpandableListAdapter::onCheckedChanged(const std::shared_ptr<MyCodeString>& row, bool value)
{
    const bool isSource = row->code.metaType() == QMetaType::fromType<std::shared_ptr<MyMapTileServer>>();
    for (int g = 0; g < getGroupCount(); ++g) {
        for (int c = 0; c < getChildrenCount(g); ++c) {
            const auto other = rowAt(g, c);
            if (!other || other == row)
                continue;
            // The same object may be listed in more than one group, and its rows have to agree.
            // This test comes first, so a second row of the source just ticked is checked, not
            // cleared by the next branch.
            if (other->code == row->code)
                setChecked(*other, value);
            else if (isSource && value
                     && other->code.metaType() == QMetaType::fromType<std::shared_ptr<MyMapTileServer>>())
                setChecked(*other, false);
        }
    }

    // The rest concerns a layer that was just switched on; unticking it or clicking a row of
    // another kind ends here.
    if (row->code.metaType() != QMetaType::fromType<std::shared_ptr<SVGDoc>>() || !value)
        return;
    const auto doc = row->code.value<std::shared_ptr<SVGDoc>>();
    if (!doc || doc->svgPathElementV.empty() || !doc->mapDb || !doc->mapDb->getPlaceVerseIndexDS())
        return;
    MyMapDb& db = *doc->mapDb;
    // The first index row found for the layer supplies book and chapter; a negative result means
    // there is none, and no message appears.
    const int first = db.getPlaceVerseIndex(doc->svgId, -1, -1, -1);
    if (first < 0)
        return;
    MyDataStore& index = *db.getPlaceVerseIndexDS();
    const int book = index.getIntegerValueAt(first, db.getPLACEVERSEINDEX_BOOK()).value_or(0);
    const int chapter = index.getIntegerValueAt(first, db.getPLACEVERSEINDEX_CHAPTER()).value_or(0);
    MyUtil::myToast(MyBookUtil::getBookVerseName(book, chapter, -1));
}
