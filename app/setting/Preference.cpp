/*
 * Turns nodes of the settings tree into the rows and sections a page shows, and carries a user's
 * choice back into the node and on to its listener. A build asks the page for the tile it keeps
 * for that node, refreshes texts and handlers, and returns the row. Tapping a navigation tile
 * launches a coroutine that pushes a child page, while tapping a list tile waits for the picker
 * and stores the chosen key. The node holds the state, so it is written first and the listener
 * called after.
 */
#include "setting/Preference.h"

#include "setting/ListPickerScreen.h"
#include "setting/Navigation.h"
#include "setting/SettingsPreferenceScreen.h"
#include "setting/SettingsTile.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/View.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QPointer>

#include <algorithm>
namespace {

/// The widget a tap came from, so the new route opens over the right navigator.
QWidget* preferenceTapContext(const SettingsTile& tile) { return tile.row->widget(); }

/// Shows the page and waits until it is closed.
QCoro::Task<> openPage(std::shared_ptr<PreferenceScreen> screen, QPointer<QWidget> context)
{
    // Each tap makes a new page object with its own tiles, while the settings shown live on in the
    // shared nodes. The result is dropped, as items on that page report their own changes.
    auto navigation = Navigation::navigateTo(context, std::make_shared<SettingsPreferenceScreen>(screen));
    co_await std::move(navigation);
}

/// Opens the picker of the list and applies the chosen entry on the page.
QCoro::Task<> pickAndApply(std::shared_ptr<ListPreference> self, std::weak_ptr<NavigationPage> weakPage,
                           QPointer<QWidget> context)
{
    // The parameters are taken by value so that the coroutine keeps the list alive while the
    // picker is open, long after the tap handler has returned.
    auto picker = std::make_shared<ListPickerScreen>(self, self->pickerItems());
    // A named task: this compiler destroys temporaries of a co_await expression twice.
    auto navigation = Navigation::navigateTo(context, picker);
    const std::optional<QString> chosen = co_await std::move(navigation);
    // A back action ends here: the old value stays and the listener is not called.
    if (!chosen)
        co_return;
    // With the page alive, the change runs inside its state update, so the tile is rebuilt with
    // the new value text. If the page went away during the wait, the choice still reaches the node
    // and its listener.
    const auto apply = [self, key = *chosen] { self->choose(key); };
    if (auto p = weakPage.lock())
        p->setState(apply);
    else
        apply();
}

/// A colour's name drawn in that colour. Where that colour is too close to the
/// page's ground (pale names by day, dark ones at night) it gets a halo of the
/// program's text colour, which stands out from that ground by design.
class ColorNameView : public TextView {
public:
    ViewWidget* buildCustomWidget(ViewState* state) override
    {
        return ensureWidget<TextViewWidget>(state, [&] {
            TextViewWidget::Options options;
            options.shadows = haloOf(textColor.value_or(QColor(Qt::black)));
            return new TextViewWidget(state, this, {}, options);
        });
    }

private:
    static QList<TextLabel::Shadow> haloOf(const QColor& colour)
    {
        const QColor ground = LegacyExtensions::toColor(FontProperty::getProgramBackground());
        // A ratio of exactly 4.5 already counts as readable and gets no halo; 4.4 gets one.
        if (MyColor::contrastRatio(colour, ground) >= 4.5)
            return {};
        QColor halo = LegacyExtensions::toColor(FontProperty::getProgramForeground());
        halo.setAlpha(220);
        QList<TextLabel::Shadow> shadows;
        // The 3 by 3 offsets without the centre give eight copies, one step out on each side and
        // corner, which together close an outline around the letters.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0)
                    shadows.append({halo, QPointF(dx, dy), 0});
        return shadows;
    }
};

} // namespace

void Preference::notifyChange(const QVariant& newValue)
{
    // choose and toggle have already written the new state when this throws, so the node keeps it.
    // The message names the key, or the title for an item without one.
    if (!onPreferenceChangeListener)
        throw MyException(QStringLiteral("The setting has no change listener: ") + key.value_or(titleText()));
    // The listener's bool is ignored, so returning false does not undo the change.
    onPreferenceChangeListener(*this, newValue);
}

std::shared_ptr<View> PreferenceScreen::buildCustomSettings(SettingsPreferenceScreen& page)
{
    SettingsTile& tile = page.tileFor(*this, SettingsTile::Kind::Navigation);
    tile.setTitle(titleText());
    // Needs a node owned by a shared_ptr, otherwise shared_from_this throws. The captured pointer
    // keeps the node alive for as long as the handler exists.
    auto self = std::static_pointer_cast<PreferenceScreen>(shared_from_this());
    SettingsTile* tilePtr = &tile;
    tile.setOnTap([self, tilePtr] {
        // Looked up at the tap, not at the build, when the row may not have its widget yet.
        QWidget* context = preferenceTapContext(*tilePtr);
        MyUtil::launch(openPage(self, context));
    });
    return tile.row;
}

std::shared_ptr<View> PreferenceCategory::buildCustomSettings(SettingsPreferenceScreen& page)
{
    std::vector<std::shared_ptr<View>> tiles;
    for (const auto& child : preferences)
        if (child)
            tiles.push_back(child->buildCustomSettings(page));
    SettingsSection& section = page.sectionFor(*this);
    section.set(titleText(), tiles);
    return section.column;
}

std::optional<QString> ListPreference::valueText() const
{
    if (!value)
        return std::nullopt;
    // With keys {s, l} and entries {Small, Large}, the value l has index 1 and shows Large. An
    // unknown x has index -1 and shows as x, and so does a key whose index lies past the end of
    // entries.
    const int i = entryKeys.indexOf(*value);
    if (i >= 0 && i < entries.size())
        return entries.at(i);
    return *value;
}

std::vector<std::pair<QString, QString>> ListPreference::pickerItems() const
{
    std::vector<std::pair<QString, QString>> items;
    for (int i = 0; i < entryKeys.size(); ++i) {
        const QString& k = entryKeys.at(i);
        const QString text = i < entries.size() ? entries.at(i) : QString();
        // Keys {a, b, a} with texts {1, 2, 3} give a with 3, then b with 2. A key without an entry
        // is still listed, with empty text.
        auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == k; });
        if (it != items.end())
            it->second = text;
        else
            items.emplace_back(k, text);
    }
    return items;
}

void ListPreference::choose(const QString& entryKey)
{
    // Stored before the call so that the listener finds the new key in the node. There is no
    // comparison with the old value: passing the current key again calls the listener too.
    value = entryKey;
    notifyChange(entryKey);
}

std::shared_ptr<View> ListPreference::buildCustomSettings(SettingsPreferenceScreen& page)
{
    SettingsTile& tile = page.tileFor(*this, SettingsTile::Kind::Plain);
    tile.setTitle(titleText());
    tile.setDescription(summary);
    tile.setValue(valueText());
    auto self = std::static_pointer_cast<ListPreference>(shared_from_this());
    // Weak because the page owns the tile and the tile holds the handler; a shared pointer would
    // close a cycle and the page would never be freed.
    std::weak_ptr<NavigationPage> weakPage = page.weak_from_this();
    SettingsTile* tilePtr = &tile;
    tile.setOnTap([self, weakPage, tilePtr] {
        QWidget* context = preferenceTapContext(*tilePtr);
        MyUtil::launch(pickAndApply(self, weakPage, context));
    });
    return tile.row;
}

std::shared_ptr<View> ListPreference::getListItemSettingsTile(const QString&, const QString& displayText)
{
    auto text = std::make_shared<TextView>();
    text->setText(displayText);
    return text;
}

void CheckBoxPreference::toggle(bool newState)
{
    // Only checkState changes here; the inherited value string is left alone, and the listener
    // receives a bool.
    checkState = newState;
    notifyChange(newState);
}

std::shared_ptr<View> CheckBoxPreference::buildCustomSettings(SettingsPreferenceScreen& page)
{
    SettingsTile& tile = page.tileFor(*this, SettingsTile::Kind::Switch);
    tile.setTitle(titleText());
    tile.setDescription(summary);
    auto self = std::static_pointer_cast<CheckBoxPreference>(shared_from_this());
    // The switch widget runs this inside the page's state update.
    tile.setSwitch(checkState, [self](bool on) { self->toggle(on); });
    return tile.row;
}

std::shared_ptr<View> MyColorListPreference::getListItemSettingsTile(const QString& entryKey,
                                                                     const QString& displayText)
{
    // A key that getColor cannot resolve falls back to 0, so the row is still built.
    const QColor colour = LegacyExtensions::toColor(MyColor::getColor(entryKey).value_or(0));
    auto row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->layout_height = View::WRAP_CONTENT;
    row->setGravity(QStringLiteral("center_vertical"));
    auto swatch = std::make_shared<View>();
    swatch->id = QStringLiteral("colorSwatch");
    swatch->layout_width = 30;
    swatch->layout_height = 30;
    swatch->backgroundColor = colour;
    swatch->borderWidth = 1;
    // Half-transparent grey keeps the swatch's edge visible even where its colour equals the
    // page's ground.
    swatch->borderColor = QColor(128, 128, 128, 128);
    swatch->setLayoutMargin(0, 0, 10, 0);
    auto text = std::make_shared<ColorNameView>();
    text->id = QStringLiteral("colorName");
    text->setText(displayText);
    text->setTextColor(colour);
    text->layout_width = View::MATCH_PARENT;
    row->children = {swatch, text};
    return row;
}

std::shared_ptr<View> MyFontListPreference::fontSample(const QString& family, const QString& displayText)
{
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    const QColor fg = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    auto name = std::make_shared<TextView>();
    name->setText(displayText);
    name->setTextSize(16);
    name->setTextColor(fg);
    // Qt substitutes another font for a family that is not installed, so the text still shows. The
    // family comes from the entry key, not from the display text.
    name->typeface = QFont(family);
    auto sample = std::make_shared<TextView>();
    sample->setText(QStringLiteral("abcdefghijklmnopqrst ABCDEFGHIJKLMNOPQRST"));
    sample->setTextSize(12);
    sample->setTextColor(fg);
    sample->typeface = QFont(family);
    column->children = {name, sample};
    return column;
}

std::shared_ptr<View> MyFontListPreference::getListItemSettingsTile(const QString& entryKey,
                                                                    const QString& displayText)
{
    return fontSample(entryKey, displayText);
}
