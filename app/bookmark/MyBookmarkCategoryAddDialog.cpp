/*
 * Creates or changes a category: its name, icon and text style. These live in a property row; in
 * the bookmark database there is also an item row linked to it, and the item is what verses are
 * filed under. initState() finds the property, reads its values and passes them to
 * buildControls(), after which the controls alone hold the edited state. save() checks the name,
 * reads the controls back and writes the rows in one transaction, telling the listener before the
 * commit. The member ids change after the commit.
 */
#include "bookmark/MyBookmarkCategoryAddDialog.h"

#include "bookmark/MyBookmarkCategoryAddListener.h"
#include "bookmark/MyBookmarkIconChooserDialog.h"

#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyColorSamplesDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <algorithm>
#include <iterator>

namespace bookmark_category_detail {

// The style items; an item's position is the stored style kind.
struct StyleItem {
    const char* code;
    // Key of the translated text; null marks the entry for no style, which is shown in
    // parentheses.
    const char* key;
};
// The order is part of the stored data: BOLD is saved as 3 and UNDERLINE as 5. Moving an entry or
// inserting one in between would change the look of saved categories. save() and buildControls()
// also rely on 1 and 2 being the two colour styles.
constexpr StyleItem kStyles[] = {{"", nullptr},           {"BACKGROUND", "Background_color"},
                                 {"FOREGROUND", "Foreground_color"}, {"BOLD", "Bold"},
                                 {"ITALIC", "Italic"},    {"UNDERLINE", "Underline"}};
constexpr int kStyleCount = int(std::size(kStyles));
// Stored as the first highlight type when an icon is set, and 0 when there is none. The style kind
// goes into the second type, so this 6 does not collide with positions in kStyles.
constexpr int kIconKind = 6;
// The colour the sample dialog starts from while no colour has been chosen.
constexpr quint32 kPaletteStart = 0xff9e9e9eu;

std::shared_ptr<TextView> label(const char* id, const QString& text)
{
    auto view = std::make_shared<TextView>();
    view->id = QString::fromLatin1(id);
    view->setText(text);
    view->layout_width = View::WRAP_CONTENT;
    view->layout_height = View::WRAP_CONTENT;
    view->layout_gravity = QStringLiteral("center_vertical");
    view->layout_marginRight = 10;
    return view;
}

// Puts the given views side by side in a line of full width. The views are shared, so the members
// used here can still be changed after the layout is built.
std::shared_ptr<LinearLayout> row(const char* id, const ViewList& children)
{
    auto layout = std::make_shared<LinearLayout>();
    layout->id = QString::fromLatin1(id);
    layout->setOrientation(LinearLayout::HORIZONTAL);
    layout->layout_width = View::MATCH_PARENT;
    layout->layout_height = View::WRAP_CONTENT;
    layout->layout_marginTop = 5;
    layout->children = children;
    return layout;
}

} // namespace bookmark_category_detail

namespace bcd = bookmark_category_detail;

// A null database stands for the bookmark database, which initState() fetches. Property and item 0
// mean a new category; an item without a property is enough to edit an existing one.
MyBookmarkCategoryAddDialog::MyBookmarkCategoryAddDialog(std::shared_ptr<MyDictDbSQL> database,
                                                         std::shared_ptr<MyBookmarkCategoryAddListener> categoryListener,
                                                         int property, int item)
    : db(std::move(database)), listener(std::move(categoryListener)), propertyId(property), itemId(item)
{
    setDesignedDialog();
}

MyBookmarkCategoryAddDialog::~MyBookmarkCategoryAddDialog() noexcept = default;

QString MyBookmarkCategoryAddDialog::iconName() const
{
    // Before buildControls() has run there is no button, and the name is empty. The pointer form
    // of any_cast gives null for an empty tag or another type, where the reference form would
    // throw.
    if (!iconButton)
        return QString();
    const QString* name = std::any_cast<QString>(&iconButton->tag1);
    return name ? *name : QString();
}

// The icon name lives in the button's tag, where save() finds it through iconName(). This changes
// the tag alone; the picture on the button has to be set separately.
void MyBookmarkCategoryAddDialog::setIconName(const QString& name)
{
    if (iconButton)
        iconButton->tag1 = name;
}

void MyBookmarkCategoryAddDialog::initState()
{
    MyDialog::initState();
    // The flag decides more than the title: with it save() also writes the item row, links it to
    // the property and remembers the category as last used.
    if (!db) {
        db = MyHighlight::getBookmarkDb();
        isBookmarkDb = true;
    }
    // A caller that knows just the item gets the first property linked to it. If no link exists,
    // the dialog is titled as for a new category, yet itemId is kept and save() passes it on to
    // setItem().
    if (propertyId < 1 && itemId > 0) {
        const auto links = db->getItemProperties(itemId);
        if (links->getRowCount() > 0)
            propertyId = links->getIntegerValueAt(0, QStringLiteral("property_id")).value_or(0);
    }

    const QString action = MyUtil::fordit2(propertyId > 0 ? "Modify_category" : "New_category");
    setTitle((isBookmarkDb ? MyUtil::fordit2("Verse_list") : db->getDictModuleCode()) + QStringLiteral(" - ") + action);

    QString name;
    int iconKind = 0;
    QString iconValue;
    int styleKind = 0;
    QString styleValue;
    // The defaults above stay in force for a new category and for an id without a row, so the
    // controls start empty.
    if (propertyId > 0) {
        try {
            const auto rows = db->getPropertyType(propertyId);
            if (rows->getRowCount() > 0) {
                propertyId = rows->getIntegerValueAt(0, QStringLiteral("id")).value_or(propertyId);
                name = rows->getStringValueAt(0, QStringLiteral("name"));
                iconKind = rows->getIntegerValueAt(0, QStringLiteral("highlight_type1")).value_or(0);
                iconValue = rows->getStringValueAt(0, QStringLiteral("highlight_value1"));
                styleKind = rows->getIntegerValueAt(0, QStringLiteral("highlight_type2")).value_or(0);
                styleValue = rows->getStringValueAt(0, QStringLiteral("highlight_value2"));
            }
        } catch (...) {
            // The exception may come after some values were read. They are reset together, so the
            // controls do not show a mixture of read and default values.
            MyUtil::msgError(std::current_exception());
            name.clear();
            iconKind = styleKind = 0;
            iconValue.clear();
            styleValue.clear();
        }
    }

    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = action;
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = MyUtil::fordit2("Cancel");

    // The dialog is shared; callbacks hold it weakly so a closed one can go.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MyBookmarkCategoryAddDialog>(weak.lock()); };
    // No runGuarded() here, unlike the handlers below: save() catches and shows its own
    // exceptions.
    okButton->onClickListener = [self] {
        if (auto dialog = self())
            dialog->save();
    };
    cancelButton->onClickListener = [self] {
        if (auto dialog = self())
            MyUtil::launch(dialog->dismiss());
    };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);

    // Has to come before the handlers below and the visibility calls, because it creates the
    // buttons, the combo box and the two layouts they use.
    buildControls(name, iconKind, iconValue, styleKind, styleValue);
    iconButton->onClickListener = [self] {
        MyUtil::runGuarded([&] {
            if (auto dialog = self())
                std::make_shared<MyBookmarkIconChooserDialog>(dialog)->show();
        });
    };
    styleColorButton->onClickListener = [self] {
        MyUtil::runGuarded([&] {
            if (auto dialog = self())
                dialog->styleColorButtonClicked();
        });
    };
    styleComboBox->onItemSelectedListener = [self] {
        if (auto dialog = self())
            dialog->displayIconButtonVisible();
    };

    // Note categories have a name only: their look is never drawn.
    if (!isBookmarkDb && !db->isCommentary()) {
        // Hidden rows still have their controls, filled with the stored values. save() reads them
        // as usual, so changing the name of such a category writes its icon and style back as they
        // were loaded.
        m_iconLayout->setVisibility(View::GONE);
        m_styleLayout->setVisibility(View::GONE);
    }
    addDialogContent([this] { return layout_bookmark_category_add_dialog(); });
    // Brings the colour button in line with the style loaded from the database, without waiting
    // for a pick by the user.
    displayIconButtonVisible();
}

// Creates the controls and fills them from the stored values. It reads propertyId for the label,
// so initState() must have settled that first.
void MyBookmarkCategoryAddDialog::buildControls(const QString& name, int iconKind, const QString& iconValue,
                                                int styleKind, const QString& styleValue)
{
    nameTextField = std::make_shared<EditText>();
    nameTextField->id = QStringLiteral("nameTextField");
    nameTextField->layout_width = View::MATCH_PARENT;
    nameTextField->layout_weight = 1;
    nameTextField->setSingleLine();
    nameTextField->textInputAction = TextInputAction::Next;
    nameTextField->setText(name);

    styleComboBox = std::make_shared<ComboBox>();
    styleComboBox->id = QStringLiteral("styleComboBox");
    // Wide enough for its longest item in every language.
    styleComboBox->layout_width = View::WRAP_CONTENT;
    styleComboBox->layout_height = View::WRAP_CONTENT;
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    styleComboBox->dropDownColor = background;
    for (const auto& style : bcd::kStyles)
        styleComboBox->addItem(QString::fromLatin1(style.code),
                               style.key ? MyUtil::fordit2(style.key)
                                         : QStringLiteral("(") + MyUtil::fordit2("None") + QStringLiteral(")"));
    // A stored kind outside 1 to 5 falls back to the entry for no style: 3 selects Bold, while 6
    // or -1 selects the first line.
    styleComboBox->setSelection(styleKind >= 1 && styleKind < bcd::kStyleCount ? styleKind : 0);

    iconButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Icon"));
    iconButton->id = QStringLiteral("iconButton");
    iconButton->setImageDrawable(SpecUtil::getAssetImage(QStringLiteral("icon_empty")));
    // The blank picture is replaced when the stored kind is an icon and a name is present. A value
    // stored under another kind is not taken for an icon name, neither here nor in the tag.
    if (iconKind == bcd::kIconKind && !iconValue.isEmpty())
        iconButton->setImageDrawable(MyBookmarkIconChooserDialog::getBookmarkNoteIcon(iconValue));
    iconButton->tag1 = iconKind == bcd::kIconKind ? iconValue : QString();
    SpecUtil::fillIconResizeParam2(iconButton.get(), 0.8);
    // Without an icon the picture is blank: the frame shows where to click.
    QColor frame = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    // An alpha of 110 out of 255 lets the background through, so the frame is fainter than text in
    // the same colour.
    frame.setAlpha(110);
    iconButton->borderWidth = 1;
    iconButton->borderColor = frame;
    iconButton->cornerRadiusTopLeft = iconButton->cornerRadiusTopRight = 4;
    iconButton->cornerRadiusBottomLeft = iconButton->cornerRadiusBottomRight = 4;

    // For the kinds from 3 on the stored value is a plain "true", which must not be read as a
    // colour. The button then starts without one.
    std::optional<quint32> colour;
    if ((styleKind == 1 || styleKind == 2) && !styleValue.isEmpty())
        colour = MyColor::getColor(styleValue);
    styleColorButton = std::make_shared<MyToolBarColorButton>(MyUtil::fordit2("Style"), colour);
    styleColorButton->id = QStringLiteral("styleColorButton");
    styleColorButton->setColor(colour);

    catNameTextView =
        bcd::label("catNameTextView", propertyId > 0 ? MyUtil::fordit2("Category_")
                                                     : MyUtil::fordit2("New_category") + QStringLiteral(":"));
    iconTextView = bcd::label("iconTextView", MyUtil::fordit2("Icon_"));
    styleTextView = bcd::label("styleTextView", MyUtil::fordit2("Style") + QStringLiteral(":"));

    m_iconLayout = bcd::row("iconLayout", {iconTextView, iconButton});
    m_styleLayout = bcd::row("styleLayout", {styleTextView, styleComboBox, styleColorButton});
}

std::shared_ptr<View> MyBookmarkCategoryAddDialog::layout_bookmark_category_add_dialog()
{
    // Later calls return the first tree, since the member controls are already placed in it.
    if (m_content)
        return m_content;
    auto column = std::make_shared<LinearLayout>();
    column->id = QStringLiteral("bookmarkCategoryAddLayout");
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    column->children = {bcd::row("categoryLayout", {catNameTextView, nameTextField}), m_iconLayout, m_styleLayout};
    m_content = column;
    return m_content;
}

// Shows the colour button for the two colour styles and removes it from the row for the others. A
// colour chosen before stays in the button while it is hidden and is back when the user returns to
// a colour style.
void MyBookmarkCategoryAddDialog::displayIconButtonVisible()
{
    if (!styleColorButton)
        return;
    // The code of the selected item is read only when something is selected; otherwise the empty
    // code hides the button.
    const QString code = styleComboBox->getSelectedItemPosition() >= 0 ? styleComboBox->getSelectedItemCode().toString()
                                                                       : QString();
    const bool colourStyle = code == QLatin1String("BACKGROUND") || code == QLatin1String("FOREGROUND");
    styleColorButton->setVisibility(colourStyle ? View::VISIBLE : View::GONE);
    requestRefresh();
}

void MyBookmarkCategoryAddDialog::styleColorButtonClicked()
{
    const QString code = styleComboBox->getSelectedItemPosition() >= 0 ? styleComboBox->getSelectedItemCode().toString()
                                                                       : QString();
    // The sample dialog is told whether the colour is for the text or for what lies behind it. Any
    // other style ends here, as it has no colour to choose.
    const bool foreground = code == QLatin1String("FOREGROUND");
    if (!foreground && code != QLatin1String("BACKGROUND"))
        return;
    // The sample dialog holds the callback, and this dialog may be closed before a colour is
    // picked, so it is held weakly. An empty colour is passed on to the button as no colour.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    auto chosen = std::make_shared<MyColorPickerListener2>([weak](std::optional<quint32> colour) {
        if (auto dialog = std::static_pointer_cast<MyBookmarkCategoryAddDialog>(weak.lock())) {
            dialog->styleColorButton->setColor(colour);
            dialog->requestRefresh();
        }
    });
    std::make_shared<MyColorSamplesDialog>(styleColorButton->getColor().value_or(bcd::kPaletteStart), foreground,
                                           chosen)
        ->show();
}

// Checks first and writes afterwards: an empty or taken name returns before the transaction
// starts, with the focus back in the name field and the dialog still open.
void MyBookmarkCategoryAddDialog::save()
{
    try {
        // A name of blanks alone would be stored empty.
        const QString name = nameTextField->getText().trimmed();
        if (name.isEmpty()) {
            nameTextField->requestFocus();
            MyUtil::msgError2(MyUtil::fordit2("You_must_fill_in_this_field_"));
            return;
        }
        // Two categories of one name cannot be told apart in any list that offers them; nor can
        // "Faith" and "faith". SQLite's NOCASE folds ASCII only, so the names are compared here.
        const MyResultSet others =
            db->queryRows(QStringLiteral("SELECT name FROM property WHERE id <> ?"), {propertyId});
        // Stored names are trimmed as well, so " faith" in the database counts as equal to a newly
        // typed "Faith".
        const bool taken = std::any_of(others.rows.cbegin(), others.rows.cend(), [&name](const auto& row) {
            return !row.isEmpty() && row.first().toString().trimmed().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (taken) {
            nameTextField->requestFocus();
            MyUtil::msgError2(MyUtil::fordit2("This_identification_already_exists_") + QStringLiteral("\n\n") + name);
            return;
        }

        const QString icon = iconName().isEmpty() ? QStringLiteral("") : iconName();
        const int iconKind = icon.isEmpty() ? 0 : bcd::kIconKind;
        // The position in the combo box is the kind that gets stored; no selection gives -1 and is
        // stored as 0, no style.
        const int styleKind = std::max(0, styleComboBox->getSelectedItemPosition());
        QString styleValue = QStringLiteral("");
        // The value depends on the kind: a colour style stores its colour as hex text in lower
        // case, or an empty text if none was chosen, and Bold, Italic and Underline store "true".
        // Underline without an icon thus gives icon kind 0, style kind 5 and "true".
        if (styleKind == 1 || styleKind == 2) {
            const auto colour = styleColorButton->getColor();
            styleValue = colour ? MyColor::getColorHexString(colour).toLower() : QString();
        } else if (styleKind >= 3) {
            styleValue = QStringLiteral("true");
        }

        // The ids are kept only once the rows are committed, so a failed save
        // can be tried again as the same new category.
        int savedProperty = propertyId;
        // Starts as the current id and keeps it in a database other than the bookmark one, where
        // no item is written.
        int savedItem = itemId;
        try {
            MyDbTransaction transaction(*db);
            savedProperty = db->setPropertyType(propertyId, name, iconKind, icon, styleKind, styleValue, -1);
            if (isBookmarkDb) {
                // The item carries the same name as the property, and the link between them is
                // what initState() follows when it is given just an item id.
                savedItem = db->setItem(itemId, name, -1);
                db->setItemProperty(savedItem, savedProperty);
            }
            // Told inside the transaction, so an exception from the listener undoes the save as
            // well. It gets the local ids because the members are not updated yet.
            // MyBookmarkAddDialog rebuilds its lines in this call and selects the saved category.
            if (listener)
                listener->onMyBookmarkCategoryAddListener(savedProperty, savedItem);
            transaction.commit();
        } catch (...) {
            // The rolled-back rows must not leave their ids in the caches.
            db->initCache();
            // Passed on to the outer handler, which shows the message. The lines below are
            // skipped, so the dialog stays open with what the user entered.
            throw;
        }
        propertyId = savedProperty;
        itemId = savedItem;

        // Uses the member after it has taken over the saved id, so a new category is remembered
        // under its real id and not under 0.
        if (isBookmarkDb)
            AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("CATEGORY_LAST_USED"), QString::number(itemId));
        MyUtil::launch(dismiss());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
