#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CheckBox;
class LinearLayout;
class TextView;
class View;

/// One row of a settings list: a plain tile (title, description, value
/// text), a switch tile (title, description, switch) or a navigation tile
/// (title and an arrow). The views are kept and updated in place, so a page
/// rebuilt after a change keeps its widgets.
class SettingsTile {
public:
    enum class Kind { Plain, Switch, Navigation };

    explicit SettingsTile(Kind tileKind);

    Kind kind;
    std::shared_ptr<LinearLayout> row;
    std::shared_ptr<TextView> titleView;
    std::shared_ptr<TextView> descriptionView;
    std::shared_ptr<TextView> valueView;
    std::shared_ptr<CheckBox> switchView;

    void setTitle(const QString& title);
    /// Shows the control in place of the title text.
    void setTitleControl(std::shared_ptr<View> control);
    void setDescription(const std::optional<QString>& text);
    void setValue(const std::optional<QString>& text);
    void setOnTap(std::function<void()> onTap);
    /// The switch's state and what a toggle runs (inside the page's state update).
    void setSwitch(bool on, std::function<void(bool on)> onToggle);
    /// Takes the program's current colours.
    void applyColors();

private:
    std::shared_ptr<LinearLayout> m_texts;
    std::shared_ptr<View> m_titleControl;
};

/// A section of a settings list: an optional title above its tiles.
class SettingsSection {
public:
    SettingsSection();

    std::shared_ptr<LinearLayout> column;
    std::shared_ptr<TextView> titleView;

    /// Replaces the title (none or empty: no title row) and the tiles.
    void set(const std::optional<QString>& title, const std::vector<std::shared_ptr<View>>& tiles);
};
