/*
 * Shows toolbar buttons as the rows of a menu and, when one is chosen, hands that button's click
 * to dismiss. The constructor sets up the list and its listeners, then fillTable copies the
 * buttons into the adapter. The adapter keeps row texts and buttons in two parallel lists, so one
 * index serves both the drawing of a row and the click on it. keyPressed leads the arrow keys into
 * the list by looking up the row widgets by their id.
 */
#include "uiutil/MyToolbarMenuChooserDialog.h"

#include "uiutil/MyToolBarButton.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewHooks.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

MyToolbarMenuChooserArrayAdapter::MyToolbarMenuChooserArrayAdapter(MyToolbarMenuChooserDialog* owner)
    : MyListViewAdapter(owner ? owner->listView.get() : nullptr), dialog(owner)
{
}

void MyToolbarMenuChooserArrayAdapter::addRow(std::shared_ptr<MyToolBarButton> button)
{
    // A missing button or tooltip still adds an empty item, so that texts and rowButtons stay the
    // same length and an index means the same row in both.
    add(button && button->tooltipText ? QVariant(*button->tooltipText) : QVariant());
    rowButtons.push_back(std::move(button));
}

void MyToolbarMenuChooserArrayAdapter::clearRows()
{
    // Both lists are emptied together, or the rows added next would be paired with old buttons.
    clear();
    rowButtons.clear();
}

// Fills fresh views for one row from the item text and the button with the same index, then passes
// them to the layout method. An error is reported and the row is still built.
ViewWidget* MyToolbarMenuChooserArrayAdapter::getView(int index, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    auto iconView = std::make_shared<ImageView>();
    auto textView = std::make_shared<TextView>();
    try {
        textView->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
        const QString text = getItem(index).toString();
        // The item text may have two lines. "Night mode\nOn" gives the label "Night mode" here and
        // the state "On" below; a text without a line break gives an empty state.
        textView->text = text.section(QLatin1Char('\n'), 0, 0);
        const std::shared_ptr<MyToolBarButton>& button = rowButtons.at(size_t(index));
        // A menu's closing row ("Cancel") is its last; a sub-menu or a list of switches ends on a
        // row like any other, which keeps the menu colour.
        if (index == getCount() - 1 && textView->text == MyUtil::fordit2("Cancel"))
            iconView->image = SpecUtil::getColorizedWarningIcon(button->baseImage, iconView.get());
        else
            iconView->image = SpecUtil::getColorizedMenuIcon(button->baseImage, iconView.get());
        initOnItemClick(rowLayout.get(), index, state);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        // New views replace the ones that the failed attempt may have left half filled.
        rowLayout = std::make_shared<LinearLayout>();
        iconView = std::make_shared<ImageView>();
        textView = std::make_shared<TextView>();
    }
    // A second line of the text is the row's state (a switch's On or Off).
    const QString stateText = getItem(index).toString().section(QLatin1Char('\n'), 1, 1);
    return layout_toolbar_menu_chooser_list(state, rowLayout.get(), iconView.get(), textView.get(), stateText);
}

// Puts the icon and the label side by side, and adds a third, bold text when the row has a state.
ViewWidget* MyToolbarMenuChooserArrayAdapter::layout_toolbar_menu_chooser_list(ViewState* state,
                                                                               LinearLayout* rowLayout,
                                                                               ImageView* iconView, TextView* textView,
                                                                               const QString& stateText)
{
    ViewWidgetParams ip = ViewWidgetParams::sized(48, 48);
    ip.id = QStringLiteral("toolbar_menu_chooser_icon");
    ip.layout_marginTop = 4;
    ip.layout_marginLeft = 4;
    ip.layout_marginRight = 10;
    ip.gravity = QStringLiteral("center_vertical");
    ip.layout_gravity = QStringLiteral("center_vertical");
    ImageViewWidgetOptions io;
    io.image = ViewHooks::assetImage(QStringLiteral("icon_empty.png"));
    auto* icon = new ImageViewWidget(state, iconView, ip, io);

    ViewWidgetParams tp = ViewWidgetParams::sized(-1, -2);
    tp.id = QStringLiteral("toolbar_menu_chooser_label");
    tp.layout_marginLeft = 4;
    tp.layout_marginRight = 10;
    tp.gravity = QStringLiteral("center_vertical");
    tp.layout_gravity = QStringLiteral("center_vertical");
    TextViewWidgetOptions to;
    to.color = LegacyExtensions::toColor(MyColor::getColor(QStringLiteral("#202020")).value_or(0));
    to.fontSize = 19;
    to.maxLines = 2;
    auto* label = new TextViewWidget(state, textView, tp, to);

    ViewWidgetParams rp = ViewWidgetParams::sized(-2, -2);
    // keyPressed searches for exactly this id, so a change here must be made there too, or the
    // arrow keys find no rows.
    rp.id = QStringLiteral("toolbar_menu_chooser_row");
    rp.minHeight = 40;
    LinearLayoutWidgetOptions ro;
    ro.children = {icon, label};
    // A switch's row says where it stands now.
    if (!stateText.isEmpty()) {
        ViewWidgetParams sp = ViewWidgetParams::sized(-2, -2);
        sp.id = QStringLiteral("toolbar_menu_chooser_state");
        sp.layout_marginLeft = 8;
        sp.layout_marginRight = 10;
        sp.gravity = QStringLiteral("center_vertical");
        sp.layout_gravity = QStringLiteral("center_vertical");
        // Starts as a copy of the label's options, so the state has the same colour and font size;
        // only the text, weight and line limit differ.
        TextViewWidgetOptions so = to;
        so.text = stateText;
        so.fontWeight = 700;
        so.maxLines = 1;
        // The state text has no TextView behind it, hence the null; all it shows comes from the
        // options.
        ro.children << new TextViewWidget(state, nullptr, sp, so);
    }
    return new LinearLayoutWidget(state, rowLayout, rp, ro);
}

MyToolbarMenuChooserDialog::MyToolbarMenuChooserDialog(const std::optional<QString>& title,
                                                       MyVector<std::shared_ptr<MyToolBarButton>> buttons)
    : listView(std::make_shared<ListViewA>()), buttonV(std::move(buttons))
{
    setDesignedDialog();
    if (title && !title->isEmpty())
        setTitle(*title);
    // The adapter's constructor reads listView from this dialog, so the list must exist by now;
    // the initialiser list has created it.
    adapter = std::make_shared<MyToolbarMenuChooserArrayAdapter>(this);
    listView->id = QStringLiteral("toolbar_menu_chooser_list");
    listView->adapter = adapter;
    listView->onItemClickListener = [this](int position) {
        try {
            // The shared pointer is copied into the callback, so the button stays alive until its
            // click has run, even if the rows are cleared in the meantime.
            std::shared_ptr<MyToolBarButton> button = adapter->rowButtons.at(size_t(position));
            dismiss([button] { button->performClick(); });
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    listView->onItemLongClickListener = [this](int position) {
        try {
            // A reference is enough here, because the button is used at once and not kept for
            // later.
            const std::shared_ptr<MyToolBarButton>& button = adapter->rowButtons.at(size_t(position));
            MyUtil::myToast(button->tooltipText.value_or(QString()), false, button->baseImage);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        // As in Android, true reports the long press as handled; this holds after an error as
        // well.
        return true;
    };
    // Up to five buttons make the list shrink to its rows; from six on it does not.
    listView->shrinkWrap = buttonV.size() <= 5;
    LayoutParams params(View::MATCH_PARENT, View::WRAP_CONTENT, 1);
    params.marginLeft = 3;
    params.marginTop = 10;
    params.marginBottom = 10;
    params.marginRight = 0;
    listView->setLayoutParams(params);
    addDialogContent([this] { return std::static_pointer_cast<View>(listView); });
    // Needs the adapter created above, so it comes after the set-up.
    fillTable();
}

void MyToolbarMenuChooserDialog::fillTable()
{
    // Clearing first lets this run again without doubling the rows; buttonV remains the source and
    // is not changed.
    adapter->clearRows();
    for (int i = 0; i < buttonV.size(); ++i)
        adapter->addRow(buttonV.elementAt(i));
}

// Returns true only when it has moved the focus. In the other cases the key is reported as not
// used.
bool MyToolbarMenuChooserDialog::keyPressed(QKeyEvent* event)
{
    // Down and Up from outside the rows (the menu just opened with the mouse) reach its first or
    // last row, as in every desktop menu, not the title's close button; the rows walk on from there.
    const bool down = event->key() == Qt::Key_Down;
    // The keypad flag is masked out because Qt can set it on arrow keys from the numeric keypad.
    // With another modifier, such as Shift, the key is left alone.
    if ((!down && event->key() != Qt::Key_Up) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget* list = listView->widget();
    // Once the focus is inside the list this method stays out of the way. Before the list has a
    // widget there is nothing to search.
    if (!list || list->isAncestorOf(QApplication::focusWidget()))
        return false;
    QList<QWidget*> rows;
    for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("toolbar_menu_chooser_row")))
        if (FocusNavigation::isKeyboardFocusable(row))
            rows << row;
    // A menu whose rows cannot take the focus leaves the key unused.
    if (rows.isEmpty())
        return false;
    // Rows are compared by their position in the window, because the order in which findChildren
    // returns them need not be the order on screen. With tops at 40, 90 and 140, Down goes to the
    // row at 40 and Up to the one at 140.
    const auto top = [](const QWidget* a, const QWidget* b) {
        return FocusNavigation::windowRect(a).top() < FocusNavigation::windowRect(b).top();
    };
    FocusNavigation::focusByKeyboard(down ? *std::min_element(rows.begin(), rows.end(), top)
                                          : *std::max_element(rows.begin(), rows.end(), top));
    return true;
}
