#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SettingsPreferenceScreen;
class View;

/// A node of the settings tree. The tree owns its nodes; the pages that show
/// them only refer to them, so a page built again shows them as they are.
class Preference : public std::enable_shared_from_this<Preference> {
public:
    using ChangeListener = std::function<bool(Preference& preference, const QVariant& newValue)>;

    Preference() = default;
    virtual ~Preference() noexcept = default;
    Preference(const Preference&) = delete;
    Preference& operator=(const Preference&) = delete;

    /// The stored setting this item stands for; none where the listener stores otherwise.
    std::optional<QString> key;
    /// The current value (the entry key for the list kinds).
    std::optional<QString> value;
    std::optional<QString> title;
    /// The second line of the tile.
    std::optional<QString> summary;
    /// Unset until assigned; a change reaching an item without one is an error.
    ChangeListener onPreferenceChangeListener;

    /// The control that shows this item on the page; a category yields a section.
    virtual std::shared_ptr<View> buildCustomSettings(SettingsPreferenceScreen& page) = 0;

    QString titleText() const { return title.value_or(QString()); }

protected:
    /// Hands a new value to the listener, which must be set.
    void notifyChange(const QVariant& newValue);
};

/// A page of the tree; shown from its parent as a navigation tile.
class PreferenceScreen : public Preference {
public:
    std::vector<std::shared_ptr<Preference>> preferences;

    void addPreference(std::shared_ptr<Preference> preference) { preferences.push_back(std::move(preference)); }
    std::shared_ptr<View> buildCustomSettings(SettingsPreferenceScreen& page) override;
};

/// A titled section of a page; sections do not nest.
class PreferenceCategory : public Preference {
public:
    std::vector<std::shared_ptr<Preference>> preferences;

    void addPreference(std::shared_ptr<Preference> preference) { preferences.push_back(std::move(preference)); }
    std::shared_ptr<View> buildCustomSettings(SettingsPreferenceScreen& page) override;
};

/// A choice among entries: entry i is shown as entries[i] and stored as entryKeys[i].
class ListPreference : public Preference {
public:
    QStringList entries;
    QStringList entryKeys;
    /// The title of the list picker.
    std::optional<QString> dialogTitle;

    std::shared_ptr<View> buildCustomSettings(SettingsPreferenceScreen& page) override;
    /// The control of one entry in the list picker.
    virtual std::shared_ptr<View> getListItemSettingsTile(const QString& entryKey, const QString& displayText);

    /// The tile's value text: none without a value, the display text of the
    /// first matching key, else the value itself.
    std::optional<QString> valueText() const;
    /// Key to display text in key order; a repeated key keeps its first place
    /// and takes its last text.
    std::vector<std::pair<QString, QString>> pickerItems() const;
    /// Sets the value and calls the listener, as a choice in the picker does.
    void choose(const QString& entryKey);
};

/// An on/off switch.
class CheckBoxPreference : public Preference {
public:
    bool checkState = false;

    std::shared_ptr<View> buildCustomSettings(SettingsPreferenceScreen& page) override;
    /// Sets the state and calls the listener, as a toggle of the switch does.
    void toggle(bool newState);
};

/// One colour of one text element in the day or night set; entry keys are "#rrggbb".
class MyColorListPreference : public ListPreference {
public:
    bool nightMode = false;
    bool refreshPanels = false;
    /// A text colour; false: a background colour.
    bool foreground = false;

    std::shared_ptr<View> getListItemSettingsTile(const QString& entryKey, const QString& displayText) override;
};

/// A font family; entries and keys are family names.
class MyFontListPreference : public ListPreference {
public:
    std::shared_ptr<View> getListItemSettingsTile(const QString& entryKey, const QString& displayText) override;
    /// The family name at 16, then a sample line at 12, both in that family.
    static std::shared_ptr<View> fontSample(const QString& family, const QString& displayText);
};
