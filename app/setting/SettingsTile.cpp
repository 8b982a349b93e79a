/*
 * Builds the rows and sections of a settings page from kept views. The constructor lays out the
 * views a tile's kind needs, and the setters then change text, visibility and listeners in place,
 * so a page can be brought up to date without new widgets. A tile and a section hold their views
 * by shared pointer and hand the same ones to the layout. Colours and sizes are read when
 * applyColors or SettingsSection::set runs, so these must be called again after a colour change.
 */
#include "setting/SettingsTile.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

namespace {

QColor settingsTileForeground() { return LegacyExtensions::toColor(FontProperty::getProgramForeground()); }

QColor settingsTileSecondary()
{
    return LegacyExtensions::toColor(FontProperty::getProgramForegroundBrighterColor());
}

} // namespace

SettingsTile::SettingsTile(Kind tileKind) : kind(tileKind)
{
    row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->layout_height = View::WRAP_CONTENT;
    row->setGravity(QStringLiteral("center_vertical"));
    row->setPadding(16, 10, 16, 10);

    m_texts = std::make_shared<LinearLayout>();
    m_texts->orientation = LinearLayout::VERTICAL;
    m_texts->layout_width = View::MATCH_PARENT;
    m_texts->layout_height = View::WRAP_CONTENT;
    m_texts->layout_weight = 1;

    titleView = std::make_shared<TextView>();
    titleView->layout_width = View::MATCH_PARENT;
    descriptionView = std::make_shared<TextView>();
    descriptionView->layout_width = View::MATCH_PARENT;
    // Hidden until setDescription brings text, so a tile with a title alone takes no space for a
    // second line.
    descriptionView->setVisibility(View::GONE);
    m_texts->children = {titleView, descriptionView};
    row->addView(m_texts);

    valueView = std::make_shared<TextView>();
    valueView->layout_width = View::WRAP_CONTENT;
    valueView->setLayoutMargin(12, 0, 0, 0);
    valueView->maxWidth = 260;
    valueView->setVisibility(View::GONE);
    row->addView(valueView);
    if (tileKind == Kind::Navigation) {
        // On a navigation tile the value view carries the arrow, which is why setValue leaves this
        // kind alone.
        valueView->setText(QStringLiteral("›"));
        valueView->setVisibility(View::VISIBLE);
    }
    if (tileKind == Kind::Switch) {
        switchView = std::make_shared<CheckBox>();
        switchView->layout_width = View::WRAP_CONTENT;
        switchView->setLayoutMargin(12, 0, 0, 0);
        row->addView(switchView);
    }
    applyColors();
}

void SettingsTile::setTitle(const QString& title)
{
    titleView->setText(title);
    // A title that ends in its own " >" already says the row leads on: no second arrow.
    if (kind == Kind::Navigation)
        valueView->setVisibility(title.endsWith(QLatin1String(" >")) ? View::GONE : View::VISIBLE);
    // A plain title takes its place back from a control set earlier. The children are reassigned
    // only in that case, so an ordinary title update leaves the layout untouched.
    if (m_titleControl) {
        m_titleControl.reset();
        m_texts->children = {titleView, descriptionView};
    }
}

void SettingsTile::setTitleControl(std::shared_ptr<View> control)
{
    // The control stands where titleView stood until the next setTitle, so on each rebuild it has
    // to be set after the title.
    m_titleControl = std::move(control);
    m_texts->children = {m_titleControl, descriptionView};
}

void SettingsTile::setDescription(const std::optional<QString>& text)
{
    descriptionView->setText(text.value_or(QString()));
    descriptionView->setVisibility(text && !text->isEmpty() ? View::VISIBLE : View::GONE);
}

void SettingsTile::setValue(const std::optional<QString>& text)
{
    if (kind == Kind::Navigation)
        return;
    valueView->setText(text.value_or(QString()));
    // An empty text that is given still shows the view, unlike in setDescription, where empty text
    // hides it.
    valueView->setVisibility(text ? View::VISIBLE : View::GONE);
}

void SettingsTile::setOnTap(std::function<void()> onTap) { row->setOnClickListener(std::move(onTap)); }

// Takes over the row's click listener, which setOnTap sets too, so a switch tile should get its
// action through onToggle.
void SettingsTile::setSwitch(bool on, std::function<void(bool on)> onToggle)
{
    if (!switchView)
        return;
    switchView->checked = on;
    // A raw pointer, because the box itself stores the callback: a shared pointer captured there
    // would keep the box alive for good.
    CheckBox* box = switchView.get();
    switchView->onCheckedChanged = [box, onToggle = std::move(onToggle)] {
        if (onToggle)
            onToggle(box->checked.value_or(false));
    };
    // A tap anywhere on the row toggles, as on the switch itself.
    row->setOnClickListener([box, toggle = switchView->onCheckedChanged] {
        // The state flips before the handler runs, since the handler reads the new state from the
        // box. An unset state counts as off, so the first tap on it gives true.
        box->checked = !box->checked.value_or(false);
        toggle();
    });
}

// Sizes follow the icon font size: at 16 the title gets 16, the description 13 and the value 15.
void SettingsTile::applyColors()
{
    const QColor fg = settingsTileForeground();
    const int size = SpecUtil::getIconFontSize();
    titleView->setTextColor(fg);
    titleView->setTextSize(size);
    descriptionView->setTextColor(settingsTileSecondary());
    descriptionView->setTextSize(size - 3);
    valueView->setTextColor(fg);
    valueView->setTextSize(size - 1);
    if (switchView)
        switchView->color = fg;
    row->pressedColor = LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor());
}

SettingsSection::SettingsSection()
{
    column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    column->setLayoutMargin(0, 6, 0, 6);
    titleView = std::make_shared<TextView>();
    titleView->layout_width = View::MATCH_PARENT;
    titleView->setPadding(16, 10, 16, 2);
    titleView->typeface = QFont(QString(), -1, QFont::Bold);
}

void SettingsSection::set(const std::optional<QString>& title, const std::vector<std::shared_ptr<View>>& tiles)
{
    // The list is built afresh on each call, so tiles left out of the argument leave the section,
    // and a missing or empty title leaves no gap above the first tile.
    ViewList children;
    if (title && !title->isEmpty()) {
        titleView->setText(*title);
        titleView->setTextColor(LegacyExtensions::toColor(FontProperty::getNavBarIconForeground()));
        titleView->setTextSize(SpecUtil::getIconFontSize() - 2);
        children.add(titleView);
    }
    for (const auto& tile : tiles)
        children.add(tile);
    column->children = children;
    column->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
}
