// The Bible and dictionary pane pages: click functions, fonts and colours of each kind of text.
#include "setting/MySettingsActivity.h"

#include "setting/Preference.h"
#include "setting/SettingsText.h"

#include "bible/MyStackBibleSubPanel.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/FontProperty.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyTitleStackLayout.h"
#include "util/MyException.h"

using namespace SettingsText;

namespace {

// A missing setting counts as off. Only the exact texts "YES" and "TRUE" mean on, so "yes" or "Y"
// reads as off.
bool settingIsOn(const char* key)
{
    const QString v = sys()->getProperty(QString::fromLatin1(key), QStringLiteral("NO"));
    return v == QLatin1String("YES") || v == QLatin1String("TRUE");
}

/// The new Bible font on a panel's title bar (the Bible panel's sits in its sub-panel).
void settingsApplyTitleFont(const QString& code, bool mustExist)
{
    // mustExist decides what a closed panel means: an exception for a panel the caller requires,
    // or nothing to do for an optional one.
    auto panel = AppUIUtil::myPanels().get(code);
    if (!panel) {
        if (mustExist)
            throw MyException(QStringLiteral("The panel is not open: ") + code);
        return;
    }
    if (panel->titleBar)
        panel->titleBar->initTitleFontName();
    // The title may sit in either place, so both are tried. The cast gives null for a missing
    // sub-panel or one of another class, and the step is then skipped.
    if (auto sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel()))
        if (sub->titleLayout)
            sub->titleLayout->initTitleFontName();
}

// Throws instead of returning null, so the caller can use the result unchecked. The click listener
// calls it before touching its row, so a closed panel leaves the shown choice as it was.
std::shared_ptr<MyStackBibleSubPanel> settingsBibleSubPanel()
{
    auto panel = AppUIUtil::myPanels().biblePanel;
    if (!panel)
        throw MyException(QStringLiteral("The panel is not open: BIBLE"));
    auto sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel());
    if (!sub)
        throw MyException(QStringLiteral("The Bible sub-panel is not open."));
    return sub;
}

// Writes the off switches as well as the on ones. The start position of a click list is the first
// switch found on, so an old YES left in place could win over the new choice.
void storeSwitches(std::initializer_list<std::pair<const char*, bool>> switches)
{
    for (const auto& [key, on] : switches)
        sys()->setDbParameter(QString::fromLatin1(key), on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

/// A titled section appended to a pane page.
std::shared_ptr<PreferenceCategory> paneSection(PreferenceScreen& page, const char* title)
{
    // The section is already on the page when it is returned, so callers add rows to it afterwards
    // and the order of calls is the order on screen.
    auto s = std::make_shared<PreferenceCategory>();
    s->title = t(title);
    page.addPreference(s);
    return s;
}

/// The root's section that leads to a pane page.
void addPaneHolder(PreferenceScreen& root, const char* title, std::shared_ptr<PreferenceScreen> page)
{
    auto holder = std::make_shared<PreferenceCategory>();
    holder->title = t(title);
    holder->addPreference(std::move(page));
    root.addPreference(holder);
}

} // namespace

// start must be a valid position in both lists, which run parallel. Value and summary come from
// that one position, so the row opens with a matching pair.
std::shared_ptr<ListPreference> MySettingsActivity::clickList(const MyVector<QString>& names,
                                                              const MyVector<QString>& codes, int start)
{
    auto click = std::make_shared<ListPreference>();
    click->title = t("Click function");
    click->dialogTitle = t("Click function");
    click->entries = names.list;
    click->entryKeys = codes.list;
    click->value = codes.get(start);
    click->summary = names.get(start);
    return click;
}

void MySettingsActivity::addFontAndColorSections(PreferenceScreen& screenPage,
                                                 std::span<const std::pair<const char*, const char*>> sections,
                                                 const QStringList& fontNames)
{
    // Elements named here should stand in colorElements() as text colours: addColorItem is called
    // with its default foreground flag, and an unknown element would get a font row but no colour
    // row.
    for (const auto& [title, element] : sections) {
        auto s = paneSection(screenPage, title);
        s->addPreference(fontItem(QString::fromLatin1(element), fontNames));
        addColorItem(*s, QString::fromLatin1(element));
    }
}

// The star is decided on the stored names, not on the translated text. With the default "Default",
// a font "Serif" reads "Serif *", while "Default" itself reads as the translated word alone.
QString MySettingsActivity::getFontNameSummary(const QString& fontName, const QString& defaultFontName)
{
    const QString shown = fontDisplayName(fontName);
    return fontName != defaultFontName ? shown + QStringLiteral(" *") : shown;
}

QString MySettingsActivity::fontDisplayName(const QString& fontName)
{
    // "Default" stands for the system's font, not a family: a word of the user's language.
    return fontName == QLatin1String("Default") ? t("Default") : fontName;
}

// The keys are the family names as the system gives them and only the shown entries are
// translated, so a stored font stays valid after a change of language.
std::shared_ptr<Preference> MySettingsActivity::fontItem(const QString& element, const QStringList& fontNames)
{
    auto font = std::make_shared<MyFontListPreference>();
    font->title = t("Font_name");
    font->dialogTitle = t("Font_name");
    font->entryKeys = fontNames;
    for (const QString& name : fontNames)
        font->entries.append(fontDisplayName(name));
    font->value = FontProperty::getFontName(element, QString());
    font->summary = getFontNameSummary(*font->value, FontProperty::getDefaultFontName(element, QString()));
    // The element is captured by value because the listener outlives this call. The font is stored
    // first, so the titles and panels updated below can read it.
    font->onPreferenceChangeListener = guardedListener([element](Preference& p, const QVariant& v) {
        const QString family = v.toString();
        FontProperty::setFontName(element, QString(), family);
        const QString bibleCodes[] = {QStringLiteral("BIBLE"), QStringLiteral("SEARCH"), QStringLiteral("BOOKMARK")};
        // The prefix decides who is affected: DICT_ elements concern the dictionary and note
        // panels, others the Bible, search and bookmark panels. HEBREW_BIBLE, for example, takes
        // the second branch.
        if (element.startsWith(QLatin1String("DICT_"))) {
            // Only the description font is also applied to the title bars of these panels. Either
            // may be closed, so neither is required.
            if (element == QLatin1String("DICT_DESCRIPTION")) {
                settingsApplyTitleFont(QStringLiteral("NOTE"), false);
                settingsApplyTitleFont(QStringLiteral("DICT"), false);
            }
            markPanels({}, {QStringLiteral("DICT"), QStringLiteral("NOTE")});
        } else {
            markPanels({bibleCodes[0]}, {bibleCodes[1], bibleCodes[2]});
            // Only the main Bible font reaches the titles. The Bible and search panels are
            // required and throw when closed; the bookmark panel may be absent.
            if (element == QLatin1String("BIBLE")) {
                settingsApplyTitleFont(bibleCodes[0], true);
                settingsApplyTitleFont(bibleCodes[1], true);
                settingsApplyTitleFont(bibleCodes[2], false);
            }
        }
        p.summary = fontDisplayName(family);
        p.value = family;
        AppUIUtil::refreshPanels();
    });
    return font;
}

// Makes the names and codes of the click functions, finds the one in force, and fills the page
// before hanging it on the root. The two lists are members because the listener looks them up
// again at each pick.
void MySettingsActivity::addBiblePreference(PreferenceScreen& root, const QStringList& fontNames)
{
    bibleClickNameV = MyVector<QString>({t("Show bubble help"), t("When clicking on the word, perform the lookup"),
                                         t("Turn on/off translation help displaying"), t("Turn off")});
    bibleClickCodeV = MyVector<QString>({QStringLiteral("DISPLAY_BIBLE_BUBBLE_ON"), QStringLiteral("BIBLE_CLICK_LOOKUP_ON"),
                                         QStringLiteral("DISPLAY_BIBLE_TRANSLATE_ON"),
                                         QStringLiteral("DISPLAY_BIBLE_BUBBLE_ALL_OFF")});
    // The first switch found on wins: with both lookup and translate on, the start is 1. With none
    // on it is 3, "Turn off". The numbers are positions in the two lists above and must follow
    // their order.
    const int start = settingIsOn("DISPLAY_READER_BUBBLE")        ? 0
                      : settingIsOn("DISPLAY_BIBLE_LOOKUP_MOUSE") ? 1
                      : settingIsOn("DISPLAY_READER_TRANSLATE")   ? 2
                                                                  : 3;
    auto click = clickList(bibleClickNameV, bibleClickCodeV, start);
    click->onPreferenceChangeListener = guardedListener([this](Preference& p, const QVariant& v) {
        const QString key = v.toString();
        // indexOf gives -1 for a key that is not in the list, and max turns that into 0, so an
        // unknown key acts as the first entry.
        const int position = std::max(0, bibleClickCodeV.indexOf(key));
        auto sub = settingsBibleSubPanel();
        // The cases follow the order of bibleClickCodeV, so moving an entry there means moving its
        // case here. The work is left to the sub-panel's own operations, and nothing is stored in
        // this listener.
        switch (position) {
        case 0: sub->operation_DISPLAY_BIBLE_BUBBLE_ON(); break;
        case 1: sub->operation_BIBLE_CLICK_LOOKUP_ON(); break;
        case 2: sub->operation_DISPLAY_BIBLE_TRANSLATE_ON(); break;
        default: sub->operation_DISPLAY_BIBLE_BUBBLE_ALL_OFF(); break;
        }
        p.summary = bibleClickNameV.get(position);
        p.value = key;
    });

    auto panePage = std::make_shared<PreferenceScreen>();
    panePage->title = t("Bible_pane_settings") + QStringLiteral(" >");
    // Each call appends a new section, so the page's order is the order of the statements below.
    const auto section = [&](const char* title) { return paneSection(*panePage, title); };
    section("Click function")->addPreference(click);
    section("Bible_text_font_and_color")->addPreference(fontItem(QStringLiteral("BIBLE"), fontNames));
    addColorItem(*section("Verse_numbers_color"), QStringLiteral("BIBLE_BOOK"));
    addColorItem(*section("Color_of_current_verse_number"), QStringLiteral("BIBLE_BOOK_SELECTED"));
    // The search colour is a background, so false is passed, in step with its entry in
    // colorElements().
    addColorItem(*section("Search_results_background_color"), QStringLiteral("SEARCH"), false);
    section("Hebrew_Bible_text_font_and_color")->addPreference(fontItem(QStringLiteral("HEBREW_BIBLE"), fontNames));
    section("Greek_Bible_text_font_and_color")->addPreference(fontItem(QStringLiteral("GREEK_BIBLE"), fontNames));
    const std::pair<const char*, const char*> fontAndColor[] = {
        {"Strong_s_numbers_font_and_color", "BIBLE_STRONG"},
        {"Morphological_tags_font_and_color", "BIBLE_MORPH"},
        {"Hebrew_transliteration_font_and_color", "BIBLE_HEBREW_TRANSLITERATION"},
        {"Greek_transliteration_font_and_color", "BIBLE_GREEK_TRANSLITERATION"}};
    addFontAndColorSections(*panePage, fontAndColor, fontNames);
    addPaneHolder(root, "Bible_pane_settings", panePage);
}

// Works like the Bible page but with three click functions, and it stores the switches itself
// instead of calling operations on a sub-panel.
void MySettingsActivity::addDictPreference(PreferenceScreen& root, const QStringList& fontNames)
{
    dictClickNameV =
        MyVector<QString>({t("Show bubble help"), t("Turn on/off translation help displaying"), t("Turn off")});
    dictClickCodeV = MyVector<QString>({QStringLiteral("DISPLAY_DICT_BUBBLE_ON"), QStringLiteral("DISPLAY_DICT_TRANSLATE_ON"),
                                        QStringLiteral("DISPLAY_DICT_BUBBLE_ALL_OFF")});
    // Bubble is tested before translate, so it wins if both are on; with neither on the start is
    // 2, "Turn off".
    const int start = settingIsOn("DISPLAY_DICT_BUBBLE") ? 0 : settingIsOn("DISPLAY_DICT_TRANSLATE") ? 1 : 2;
    auto click = clickList(dictClickNameV, dictClickCodeV, start);
    click->onPreferenceChangeListener = guardedListener([this](Preference& p, const QVariant& v) {
        const QString key = v.toString();
        // As on the Bible page, a key that is not found becomes position 0.
        const int position = std::max(0, dictClickCodeV.indexOf(key));
        // Checked before anything is stored, so a pick made with the dictionary panel closed
        // changes neither the settings nor the row. After that both switches are written in each
        // case, which leaves at most one of them on.
        if (!AppUIUtil::myPanels().dictPanel)
            throw MyException(QStringLiteral("The panel is not open: DICT"));
        // The dictionary panel reads its display switches from these settings.
        if (position == 0)
            storeSwitches({{"DISPLAY_DICT_BUBBLE", true}, {"DISPLAY_DICT_TRANSLATE", false}});
        else if (position == 1)
            storeSwitches({{"DISPLAY_DICT_TRANSLATE", true}, {"DISPLAY_DICT_BUBBLE", false}});
        else
            storeSwitches({{"DISPLAY_DICT_BUBBLE", false}, {"DISPLAY_DICT_TRANSLATE", false}});
        // Must follow the storing, as the panel would otherwise be refreshed with the former
        // switches.
        refreshOpenPanels({QStringLiteral("DICT")});
        p.summary = dictClickNameV.get(position);
        p.value = key;
    });

    auto panePage = std::make_shared<PreferenceScreen>();
    panePage->title = t("Dictionary_pane_settings") + QStringLiteral(" >");
    const auto section = [&](const char* title) { return paneSection(*panePage, title); };
    section("Click function")->addPreference(click);
    section("Description_font_and_color")->addPreference(fontItem(QStringLiteral("DICT_DESCRIPTION"), fontNames));
    const std::pair<const char*, const char*> fontAndColor[] = {
        {"Ordinal_numbers_font_and_color", "DICT_STRONG"},
        {"Entry_font_and_color", "DICT_WORD"},
        {"Hebrew_entry_font_and_color", "DICT_HEBREW_WORD"},
        {"Greek_entry_font_and_color", "DICT_GREEK_WORD"},
        {"Hebrew_transliteration_font_and_color", "DICT_HEBREW_TRANSLITERATION"},
        {"Greek_transliteration_font_and_color", "DICT_GREEK_TRANSLITERATION"}};
    // These six elements are the whole dictionary group of colorElements(), so each section gets a
    // font row and a colour row.
    addFontAndColorSections(*panePage, fontAndColor, fontNames);
    addPaneHolder(root, "Dictionary_pane_settings", panePage);
}
