#pragma once

#include "setting/Navigation.h"
#include "setting/SettingsTile.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ImageButton;
class LinearLayout;
class PreferenceScreen;
class Preference;
class ScrollViewA;
class TextView;
class View;

/// The page bar of the settings pages: a back button at its start on a page
/// pushed over another, the title in the header colours and, when the page
/// has one, a close button at its end.
class SettingsAppBar {
public:
    SettingsAppBar();

    std::shared_ptr<LinearLayout> bar;
    std::shared_ptr<ImageButton> backButton;
    std::shared_ptr<TextView> titleView;
    std::shared_ptr<ImageButton> closeButton;

    /// Takes the title, the header colours and the actions; a button shows
    /// only when its action is given.
    void update(const QString& title, std::function<void()> onClose, std::function<void()> onBack);
};

/// The frame of a settings page: the bar over a scrolling column.
class SettingsPageFrame {
public:
    /// The widest the list of a page grows, in pixels.
    static constexpr int kMaxListWidth = 760;

    SettingsPageFrame(const QString& rootId, const QString& listId);

    std::shared_ptr<LinearLayout> root;
    SettingsAppBar appBar;
    std::shared_ptr<ScrollViewA> scroll;
    std::shared_ptr<LinearLayout> body;

    /// Takes the bar's title and actions and the program's background.
    void update(const QString& title, std::function<void()> onClose, std::function<void()> onBack);
    /// The page's widget; a page built for the first time takes the keys at its first row.
    QWidget* build(ViewState* state);
};

/// Shows one page of the settings tree as a list of sections. The tiles are
/// kept per preference, so rebuilding the page brings them in line in place.
class SettingsPreferenceScreen : public NavigationPage {
public:
    SettingsPreferenceScreen(std::shared_ptr<PreferenceScreen> screen, std::function<void()> closeAction = {});
    ~SettingsPreferenceScreen() noexcept override;

    std::shared_ptr<PreferenceScreen> preferenceScreen;
    std::function<void()> onClose;

    QString pageClassName() const override { return QStringLiteral("SettingsPreferenceScreen"); }
    QWidget* buildCustomWidget(ViewState* state) override;

    /// The bar title: the page title without a trailing " >".
    static QString pageTitle(const std::optional<QString>& title);

    /// The tile of a preference on this page, made on the first call.
    SettingsTile& tileFor(const Preference& preference, SettingsTile::Kind kind);
    /// The section of a category, or the untitled section around a single item.
    SettingsSection& sectionFor(const Preference& preference);
    /// The tile shown for the preference, or null when this page has not shown it.
    SettingsTile* findTile(const Preference& preference) const;

    SettingsPageFrame frame;

private:
    std::unordered_map<const Preference*, std::unique_ptr<SettingsTile>> m_tiles;
    std::unordered_map<const Preference*, std::unique_ptr<SettingsSection>> m_sections;
};
