#pragma once

#include "setting/Navigation.h"
#include "setting/SettingsPreferenceScreen.h"

#include <memory>
#include <utility>
#include <vector>

class ListPreference;

/// Offers the entries of one list preference; a tap closes it with that entry's key.
class ListPickerScreen : public NavigationPage {
public:
    ListPickerScreen(std::shared_ptr<ListPreference> list, std::vector<std::pair<QString, QString>> entries);
    ~ListPickerScreen() noexcept override;

    std::shared_ptr<ListPreference> preference;
    /// Entry key to display text, in order.
    std::vector<std::pair<QString, QString>> items;

    QString pageClassName() const override { return QStringLiteral("ListPickerScreen"); }
    QWidget* buildCustomWidget(ViewState* state) override;

    /// The row of each item, in order (made on the first build).
    std::vector<std::unique_ptr<SettingsTile>> rows;

    SettingsPageFrame frame;
    SettingsSection section;
};
