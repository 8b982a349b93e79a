// The colour items: one per element and colour set, and the colour templates.
#include "setting/MySettingsActivity.h"

#include "setting/Preference.h"
#include "setting/SettingsText.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyTitleStackLayout.h"
#include "util/MyColor.h"
#include "util/MyException.h"

using namespace SettingsText;

// The position in this table is the identity of a colour item: colorPreferences uses the same
// index. With 7, 6 and 5 elements, each once for day and once for night, the total is 2 * 18 = 36.
// Bible items take 0-6 by day and 7-13 by night, dictionary items 14-19 and 20-25, program items
// 26-30 and 31-35.
const std::array<MySettingsActivity::ColorElement, 36>& MySettingsActivity::colorElements()
{
    static const std::array<ColorElement, 36> table = [] {
        const std::pair<const char*, bool> bible[] = {
            {"BIBLE_STRONG", true}, {"BIBLE_MORPH", true}, {"BIBLE_HEBREW_TRANSLITERATION", true},
            {"BIBLE_GREEK_TRANSLITERATION", true}, {"BIBLE_BOOK", true}, {"BIBLE_BOOK_SELECTED", true},
            {"SEARCH", false}};
        const std::pair<const char*, bool> dict[] = {
            {"DICT_STRONG", true}, {"DICT_WORD", true}, {"DICT_HEBREW_WORD", true}, {"DICT_GREEK_WORD", true},
            {"DICT_HEBREW_TRANSLITERATION", true}, {"DICT_GREEK_TRANSLITERATION", true}};
        const std::pair<const char*, bool> program[] = {{"PROGRAMFOREGROUND", true},
                                                        {"PROGRAMBACKGROUND", false},
                                                        {"NAVBARFOREGROUND", true},
                                                        {"NAVBARBACKGROUND", false},
                                                        {"NAVBARICONFOREGROUND", true}};
        // The size is fixed and the fill below has no bounds check, so adding an element means
        // raising 36 by two here and in the header. Inside this lambda t is the array and hides
        // the translating function.
        std::array<ColorElement, 36> t{};
        size_t i = 0;
        const auto both = [&](const auto& group) {
            for (bool night : {false, true})
                for (const auto& [name, fg] : group)
                    t[i++] = ColorElement{name, fg, night};
        };
        both(bible);
        both(dict);
        both(program);
        return t;
    }();
    return table;
}

// Null also comes back for a known element whose slot has not been filled yet, so callers test the
// result. Day and night carry the same name, which is why the mode is compared too.
std::shared_ptr<MyColorListPreference> MySettingsActivity::colorPreferenceOf(const QString& element, bool night) const
{
    const auto& table = colorElements();
    for (size_t i = 0; i < table.size(); ++i)
        if (element == QLatin1String(table[i].name) && table[i].night == night)
            return colorPreferences[i];
    return nullptr;
}

// Runs parallel to getColorHexArray: "Current" at 0, "Default" at 1, and the named colour n of
// MyColor at n + 2. A change of the leading entries must be made in both.
QStringList MySettingsActivity::getColorNameArray()
{
    return QStringList{t("Current"), t("Default")} + MyColor::getHtmlNameArray();
}

QStringList MySettingsActivity::getColorHexArray(quint32 current, quint32 def)
{
    return QStringList{MyColor::getColorHexString(current), MyColor::getColorHexString(def)}
           + MyColor::getHtmlHexArray();
}

// A star marks a colour that differs from the default. Current 0xFF112233 against default
// 0x00112233 gives none, as both mask to 0x112233; current 0xFF112234 gets one.
QString MySettingsActivity::getColorSummary(const QString& colorText, quint32 current, quint32 def)
{
    // Stored colours come back without alpha; only the colour itself counts.
    const bool differs = (current & 0xFFFFFF) != (def & 0xFFFFFF);
    return colorText + QStringLiteral(" ") + MyColor::getColorNameForInt(current) + (differs ? QStringLiteral(" *") : QString());
}

namespace {

quint32 settingsCurrentColor(const QString& element, bool night, bool foreground)
{
    return foreground ? FontProperty::getForeground(element, QString(), night) : FontProperty::getBackground(element, night);
}

quint32 settingsDefaultColor(const QString& element, bool night, bool foreground)
{
    return foreground ? FontProperty::getDefaultForeground(element, night)
                      : FontProperty::getDefaultBackground(element, night);
}

} // namespace

// The key is the bare element name, so the day and night items of an element share it and only
// nightMode tells them apart. The listener needs that flag and foreground to reach the right
// stored colour.
std::shared_ptr<MyColorListPreference> MySettingsActivity::getMyColorListPreference(const QString& element, bool night,
                                                                                    bool foreground)
{
    const quint32 current = settingsCurrentColor(element, night, foreground);
    const quint32 def = settingsDefaultColor(element, night, foreground);
    auto item = std::make_shared<MyColorListPreference>();
    item->entries = getColorNameArray();
    item->entryKeys = getColorHexArray(current, def);
    item->key = element;
    item->value = MyColor::getColorHexString(current);
    QString title = foreground ? t("Color") : t("Background_color");
    if (night)
        title += QStringLiteral(" (") + t("Night_mode") + QStringLiteral(")");
    item->title = title;
    item->summary = getColorSummary(*item->value, current, def);
    item->nightMode = night;
    item->refreshPanels = true;
    item->foreground = foreground;
    // The cast holds because this listener is attached only to items made here. It captures this
    // object, so an item must not be changed after the activity is gone.
    item->onPreferenceChangeListener = guardedListener([this](Preference& p, const QVariant& v) {
        onMyColorListPreferencePreferenceChange(static_cast<MyColorListPreference&>(p), v.toString());
    });
    return item;
}

// Makes both the day and the night item but shows only the one for the mode on now. For
// BIBLE_STRONG slots 0 and 7 are filled, and by day slot 0 goes into the section. The mode is read
// once, while the tree is built.
void MySettingsActivity::addColorItem(PreferenceCategory& section, const QString& element, bool foreground)
{
    const auto& table = colorElements();
    // A filled slot is left alone, so adding an element twice reuses its first items. The
    // foreground flag comes from the caller, which is why backgrounds such as SEARCH must pass
    // false. An element missing from the table adds no row.
    for (size_t i = 0; i < table.size(); ++i)
        if (element == QLatin1String(table[i].name) && !colorPreferences[i])
            colorPreferences[i] = getMyColorListPreference(element, table[i].night, foreground);
    if (auto shown = colorPreferenceOf(element, SpecUtil::isNightMode()))
        section.addPreference(shown);
}

// Stores the picked colour, repaints, and only then updates the row, so an exception on the way
// leaves the row showing its former choice.
void MySettingsActivity::onMyColorListPreferencePreferenceChange(MyColorListPreference& preference,
                                                                 const QString& colorText)
{
    const QString element = preference.key.value_or(QString());
    const bool night = preference.nightMode;
    // Parsed before anything is stored, so unreadable text changes no setting.
    const auto colour = MyColor::getColor(colorText);
    if (!colour)
        throw MyException(QStringLiteral("Unknown color: ") + colorText);
    const quint32 def = settingsDefaultColor(element, night, preference.foreground);
    // Choosing the default drops the stored colour, so the element follows its default from then on.
    const bool isDefault = (*colour & 0xFFFFFF) == (def & 0xFFFFFF);
    if (preference.foreground) {
        if (isDefault)
            FontProperty::removeForeground(element, night);
        else
            FontProperty::setForeground(element, *colour, night);
    } else {
        if (isDefault)
            FontProperty::removeBackground(element, night);
        else
            FontProperty::setBackground(element, *colour, night);
    }
    if (preference.refreshPanels)
        markPanels({QStringLiteral("BIBLE")}, {QStringLiteral("SEARCH"), QStringLiteral("BOOKMARK")});
    // The mode passed is the one already on: the call applies the colours again and does not
    // switch. It has to follow the storing above to pick up the new colour.
    AppUIUtil::setNightMode(SpecUtil::isNightMode());
    AppUIUtil::refreshPanels();
    preference.summary = getColorSummary(colorText, *colour, def);
    preference.value = colorText;
    // The header background is read again for both modes, so that its value and star stay right if
    // it follows the program background. A slot without an item is passed over.
    if (element == QLatin1String("PROGRAMBACKGROUND"))
        for (bool n : {false, true})
            if (auto header = colorPreferenceOf(QStringLiteral("NAVBARBACKGROUND"), n))
                reInitColorPreference(*header);
    MyTitleStackLayout::colorizeStatusBar();
}

// Brings an item in line with the stored colours after something other than its own row may have
// changed them. It writes no setting.
void MySettingsActivity::reInitColorPreference(MyColorListPreference& preference)
{
    const QString element = preference.key.value_or(QString());
    const quint32 current = settingsCurrentColor(element, preference.nightMode, preference.foreground);
    const quint32 def = settingsDefaultColor(element, preference.nightMode, preference.foreground);
    preference.value = MyColor::getColorHexString(current);
    preference.summary = getColorSummary(*preference.value, current, def);
}

// Covers the hidden items of the other mode as well; slots that were never filled are null and
// skipped.
void MySettingsActivity::reInitAllColorPreferences()
{
    for (const auto& item : colorPreferences)
        if (item)
            reInitColorPreference(*item);
}

// Offers nine entries with the keys "0" to "8": the reset, then the eight templates. The row has
// no value or summary at first, as no template counts as the present one.
std::shared_ptr<ListPreference> MySettingsActivity::colorTemplateList()
{
    auto list = std::make_shared<ListPreference>();
    list->title = t("Color_template");
    list->dialogTitle = t("Color_template");
    list->entries = {t("Reset_all_to_default")};
    // The order matters, because the position plus one is the number handed to setColorTemplate.
    // Index 5 is shown as "6) Light gray - Light orange" with the men's note, as are 6 and 7, and
    // has the key "6".
    const char* const templates[] = {"Light blue - Purple",  "Light yellow - Orange",     "Light pink - Purple",
                                     "Light green - Green",  "Light yellow - Red",        "Light gray - Light orange",
                                     "Light yellow - Brown", "Light yellow - Gray"};
    for (int i = 0; i < 8; ++i)
        list->entries << QString::number(i + 1) + QStringLiteral(") ") + t(templates[i])
                             + (i >= 5 ? QStringLiteral(" (") + t("for men") + QStringLiteral(")") : QString());
    for (int i = 0; i <= 8; ++i)
        list->entryKeys << QString::number(i);
    list->onPreferenceChangeListener = guardedListener([this](Preference& p, const QVariant& v) {
        const QString key = v.toString();
        p.value = key;
        bool ok = false;
        // Only whole numbers from 0 to 8 get through; "9" or text that is no number throws before
        // any colour is touched.
        const int number = key.toInt(&ok);
        if (!ok || number < 0 || number > 8)
            throw MyException(QStringLiteral("Unknown color template: ") + key);
        FontProperty::setColorTemplate(number);
        markPanels({}, {QStringLiteral("BIBLE"), QStringLiteral("SEARCH"), QStringLiteral("BOOKMARK"),
                        QStringLiteral("DICT"), QStringLiteral("NOTE")});
        AppUIUtil::setNightMode(SpecUtil::isNightMode());
        AppUIUtil::refreshPanels();
        // Runs after the template is set, since the items read their values back from
        // FontProperty. Without it the colour rows would go on showing the colours from before.
        reInitAllColorPreferences();
        MyTitleStackLayout::colorizeStatusBar();
    });
    return list;
}
