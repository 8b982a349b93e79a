/*
 * Builds a page that offers the entries of a list preference as tappable tiles and closes with the
 * key of the tapped one. The tiles are made on the first build and reused later, while colours,
 * the mark on the current value and the section are renewed at each build.
 */
#include "setting/ListPickerScreen.h"

#include "setting/Preference.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/LegacyExtensions.h"

#include <typeinfo>

ListPickerScreen::ListPickerScreen(std::shared_ptr<ListPreference> list,
                                   std::vector<std::pair<QString, QString>> entries)
    : preference(std::move(list)),
      items(std::move(entries)),
      frame(QStringLiteral("listPickerPage"), QStringLiteral("listPickerList"))
{
    frame.body->addView(section.column);
}

ListPickerScreen::~ListPickerScreen() noexcept = default;

QWidget* ListPickerScreen::buildCustomWidget(ViewState* state)
{
    const QString title = preference ? preference->dialogTitle.value_or(QString()) : QString();
    frame.update(title, {}, backAction());
    // Only a change in the number of entries rebuilds the tiles. The weak pointer is taken here
    // because weak_from_this is still empty in the constructor.
    if (rows.size() != items.size()) {
        rows.clear();
        std::weak_ptr<NavigationPage> weak = weak_from_this();
        for (const auto& [key, text] : items) {
            auto tile = std::make_unique<SettingsTile>(SettingsTile::Kind::Plain);
            tile->row->id = QStringLiteral("listPickerItem");
            // typeid compares the exact class, so a class derived from ListPreference does not
            // count as plain and supplies its own tile content, apart from the font list.
            if (!preference || typeid(*preference) == typeid(ListPreference))
                tile->setTitle(text);
            else if (typeid(*preference) == typeid(MyFontListPreference))
                tile->setTitleControl(MyFontListPreference::fontSample(key, text));
            else
                tile->setTitleControl(preference->getListItemSettingsTile(key, text));
            const QString chosen = key;
            tile->setOnTap([weak, chosen] {
                if (auto self = weak.lock())
                    self->closeWith(chosen);
            });
            rows.push_back(std::move(tile));
        }
    }
    std::vector<std::shared_ptr<View>> tiles;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->applyColors();
        // rows and items run in the same order, so one index serves both. A preference without a
        // value marks no tile.
        const bool marked = preference && preference->value && *preference->value == items[i].first;
        rows[i]->setValue(marked ? std::optional<QString>(QStringLiteral("*")) : std::nullopt);
        tiles.push_back(rows[i]->row);
    }
    section.set(title, tiles);
    return frame.build(state);
}
