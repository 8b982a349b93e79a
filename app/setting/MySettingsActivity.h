#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"
#include "util/MyVector.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>

class ListPreference;
class MyColorListPreference;
class MyStackMainPanel;
class Preference;
class PreferenceCategory;
class PreferenceScreen;
class SettingsPreferenceScreen;

/// The settings sub-panel: a tree of preference pages over the stored
/// settings, built once when the sub-panel is made. Each change is stored at
/// once and reaches the open panels through their refresh paths.
class MySettingsActivity : public MyStackSubPanelInterface {
public:
    explicit MySettingsActivity(MyStackMainPanel* panel);
    /// Makes the main panels create this class for their settings sub-panel.
    static void registerClasses();
    ~MySettingsActivity() noexcept override;

    /// Day then night items of each element group, in the order of colorElements().
    const std::array<std::shared_ptr<MyColorListPreference>, 36>& getColorPreferences() const
    {
        return colorPreferences;
    }

    QString getSubPanelClassName() const override { return QStringLiteral("MySettingsActivity"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    /// Leaving the settings saves the program's state.
    void beforeCloseSubPanel() override;

    std::shared_ptr<PreferenceScreen> createPreferenceHierarchy();
    /// The page control on the root page; it closes the sub-panel from its bar.
    std::shared_ptr<SettingsPreferenceScreen> buildCustomWidget();

    // ---- Pane pages ----
    void addBiblePreference(PreferenceScreen& root, const QStringList& fontNames);
    void addDictPreference(PreferenceScreen& root, const QStringList& fontNames);
    static QString getFontNameSummary(const QString& fontName, const QString& defaultFontName);
    /// How a font family is shown: its name, "Default" translated.
    static QString fontDisplayName(const QString& fontName);

    // ---- Colours ----
    /// The element of each of the 36 colour items and whether it is a text colour.
    struct ColorElement {
        const char* name;
        bool foreground;
        bool night;
    };
    static const std::array<ColorElement, 36>& colorElements();
    /// The day or night item of an element; null for an element without items.
    std::shared_ptr<MyColorListPreference> colorPreferenceOf(const QString& element, bool night) const;
    std::shared_ptr<MyColorListPreference> getMyColorListPreference(const QString& element, bool night,
                                                                    bool foreground = true);
    static QStringList getColorNameArray();
    static QStringList getColorHexArray(quint32 current, quint32 def);
    static QString getColorSummary(const QString& colorText, quint32 current, quint32 def);
    void onMyColorListPreferencePreferenceChange(MyColorListPreference& preference, const QString& colorText);
    void reInitColorPreference(MyColorListPreference& preference);
    void reInitAllColorPreferences();

private:
    MyStackMainPanel* mainPanel = nullptr;
    std::array<std::shared_ptr<MyColorListPreference>, 36> colorPreferences;
    MyVector<QString> bibleClickNameV;
    MyVector<QString> bibleClickCodeV;
    MyVector<QString> dictClickNameV;
    MyVector<QString> dictClickCodeV;
    std::shared_ptr<PreferenceScreen> rootScreen;
    /// The page control shown for the root page (made on the first build).
    std::shared_ptr<SettingsPreferenceScreen> page;

    /// Adds the item of the mode on now to the section.
    void addColorItem(PreferenceCategory& section, const QString& element, bool foreground = true);
    std::shared_ptr<ListPreference> colorTemplateList();
    void addGeneralSettings(PreferenceScreen& root, const QStringList& fontNames);
    void addDefaultDictionaries(PreferenceScreen& root);
    std::shared_ptr<Preference> fontItem(const QString& element, const QStringList& fontNames);
    /// A click-function list starting at the entry of that position.
    static std::shared_ptr<ListPreference> clickList(const MyVector<QString>& names, const MyVector<QString>& codes,
                                                     int start);
    /// One section per (title, element): the element's font item, then its colour item.
    void addFontAndColorSections(PreferenceScreen& page, std::span<const std::pair<const char*, const char*>> sections,
                                 const QStringList& fontNames);
};
