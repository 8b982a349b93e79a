#include "setting/ListPickerScreen.h"

#include "setting/Preference.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/LegacyExtensions.h"

#include <typeinfo>

ListPickerScreen::ListPickerScreen(std::shared_ptr<ListPreference> list,
                                   std::vector<std::pair<QString, QString>> entries)
    : preference(std::move(list)), items(std::move(entries))
{
    root = std::make_shared<LinearLayout>();
    root->id = QStringLiteral("listPickerPage");
    root->orientation = LinearLayout::VERTICAL;
    root->layout_width = View::MATCH_PARENT;
    root->layout_height = View::MATCH_PARENT;
    scroll = std::make_shared<ScrollViewA>();
    scroll->id = QStringLiteral("listPickerList");
    scroll->layout_width = View::MATCH_PARENT;
    scroll->layout_height = View::MATCH_PARENT;
    scroll->layout_weight = 1;
    body = std::make_shared<LinearLayout>();
    body->orientation = LinearLayout::VERTICAL;
    body->layout_width = View::MATCH_PARENT;
    body->layout_height = View::WRAP_CONTENT;
    body->addView(section.column);
    scroll->addView(body);
    root->children = {appBar.bar, scroll};
}

ListPickerScreen::~ListPickerScreen() noexcept = default;

QWidget* ListPickerScreen::buildCustomWidget(ViewState* state)
{
    const QString title = preference ? preference->dialogTitle.value_or(QString()) : QString();
    appBar.update(title, {});
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    root->backgroundColor = background;
    scroll->backgroundColor = background;
    body->backgroundColor = background;
    if (rows.size() != items.size()) {
        rows.clear();
        std::weak_ptr<NavigationPage> weak = weak_from_this();
        for (const auto& [key, text] : items) {
            auto tile = std::make_unique<SettingsTile>(SettingsTile::Kind::Plain);
            tile->row->id = QStringLiteral("listPickerItem");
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
        const bool marked = preference && preference->value && *preference->value == items[i].first;
        rows[i]->setValue(marked ? std::optional<QString>(QStringLiteral("*")) : std::nullopt);
        tiles.push_back(rows[i]->row);
    }
    section.set(title, tiles);
    return root->buildCustomWidget(state);
}
