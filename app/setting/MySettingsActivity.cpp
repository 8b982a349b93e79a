/*
 * Builds the tree of settings rows from the stored properties and hands it to a page control that
 * draws it. The constructor makes the whole tree at once, while the page control is made on the
 * first request and reused after that. Rows start with the value in force, and their listeners
 * later apply or store a pick, bring the row's own summary and value up to date, and refresh the
 * panels or ask for a restart where the setting needs it. The colour, Bible and dictionary rows
 * come from methods of the same class that hang their pages on the same root.
 */
#include "setting/MySettingsActivity.h"

#include "setting/Preference.h"
#include "setting/SettingsPreferenceScreen.h"
#include "setting/SettingsText.h"

#include "blog/MyDownloadBlog.h"
#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyTitleStackLayout.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"

#include <QDateTime>

using namespace SettingsText;

MySettingsActivity::MySettingsActivity(MyStackMainPanel* panel) : mainPanel(panel)
{
    // A setting that cannot be read must not stop the panel from opening, so an exception is shown
    // as a message and construction goes on. If the tree itself fails, rootScreen is still null
    // here; if a later step fails, the finished tree is kept.
    try {
        rootScreen = createPreferenceHierarchy();
        rootScreen->title = t("Settings");
        MyTitleStackLayout::colorizeStatusBar();
        // The full-screen flag is applied in both directions, so a flag left over from before is
        // cleared when the property is N or absent.
        if (MyUtilConvert::stringToBoolean(sys()->getProperty(QStringLiteral("FULL_SCREEN"), QStringLiteral("N"))))
            SpecUtil::addFlagFullScreen();
        else
            SpecUtil::clearFlagFullScreen();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // From here on rootScreen is non-null, which buildCustomWidget relies on when it passes it to
    // the page control. After a failed build the user gets an empty page.
    if (!rootScreen)
        rootScreen = std::make_shared<PreferenceScreen>();
}

MySettingsActivity::~MySettingsActivity() noexcept = default;

// Returns the same page object on each call, so state held by that object outlives a rebuild of
// the widgets. The two callbacks capture the main panel pointer and not this object, so they touch
// no member of the settings panel when they run.
std::shared_ptr<SettingsPreferenceScreen> MySettingsActivity::buildCustomWidget()
{
    if (!page) {
        MyStackMainPanel* panel = mainPanel;
        // Going back is run inside redraw when the main panel has a view state, so the change of
        // panel and the new drawing happen together. Without a state there is nothing to redraw
        // and goBack is called directly. A null panel makes the callback do nothing.
        page = std::make_shared<SettingsPreferenceScreen>(rootScreen, [panel] {
            if (!panel)
                return;
            if (panel->state)
                panel->state->redraw([panel] { panel->goBack(); });
            else
                panel->goBack();
        });
        // The change has to happen even when nothing can be redrawn: with a mounted state it is
        // run through redraw, otherwise it is called here. An empty function is tolerated on the
        // direct path, since calling an empty std::function would throw.
        page->stateUpdater = [panel](const std::function<void()>& change) {
            if (panel && panel->state && panel->state->isMounted())
                panel->state->redraw(change);
            else if (change)
                change();
        };
    }
    return page;
}

// The page control is kept between calls, but its widget is requested anew for the state given, so
// this may be called again after a redraw.
QWidget* MySettingsActivity::getStackSubPanelContentLayout(ViewState* state)
{
    return buildCustomWidget()->buildCustomWidget(state);
}

void MySettingsActivity::beforeCloseSubPanel() { AppUIUtil::windowClosing(false); }

// ---- The tree ----

std::shared_ptr<PreferenceScreen> MySettingsActivity::createPreferenceHierarchy()
{
    // Sections appear in the order they are added: language, general settings, default
    // dictionaries, Bible pane, dictionary pane. The font families are queried once and shared by
    // the pages that offer fonts.
    auto root = std::make_shared<PreferenceScreen>();
    const QStringList fontNames = MyUtil::getAvailableFontFamilyNames();

    // Language.
    const QString stored = sys()->getProperty(QStringLiteral("LANGUAGE"));
    // By the language the run speaks, which a stored choice awaiting the restart is not.
    const bool english = !stored.isNull() && MyLanguageUtil::getCurLanguageCode() == QLatin1String("en");
    // Unless the run speaks English by a stored choice, the English word follows in brackets, so
    // that a user who cannot read the present language still recognises the row.
    const QString languageTitle =
        english ? t("Language")
                : t("Language") + QStringLiteral(" (") + QStringLiteral("Language") + QStringLiteral(")");
    auto languageSection = std::make_shared<PreferenceCategory>();
    languageSection->title = languageTitle;
    auto language = std::make_shared<ListPreference>();
    language->key = QStringLiteral("LANGUAGE");
    language->title = languageTitle;
    language->dialogTitle = languageTitle;
    language->entries = MyLanguageUtil::getLanguageNames();
    language->entryKeys = MyLanguageUtil::getLanguageCodes();
    // With nothing stored the value stays unset, so the row claims no choice; the summary then
    // names the language in use instead of a stored one.
    if (!stored.isNull())
        language->value = stored;
    language->summary = stored.isNull() ? MyLanguageUtil::getCurLanguageName() : MyLanguageUtil::getCurLanguageName(stored);
    // Three cases, for a run that speaks "en" with "de" stored. Picking "en" differs from the
    // stored code, so it is stored and the downloads are marked, but it is already spoken and no
    // restart is asked for. Picking "de" again stores nothing, yet the notice and the question
    // come again because the restart is still due. Picking "fr" does both.
    language->onPreferenceChangeListener = guardedListener([](Preference& p, const QVariant& v) {
        const QString code = v.toString();
        p.summary = MyLanguageUtil::getCurLanguageName(code);
        p.value = code;
        // Picking back the language the run speaks undoes a choice awaiting the restart.
        const bool spoken = code == MyLanguageUtil::getCurLanguageCode();
        // Compared with the stored code and not with the spoken one, so picking the same entry
        // twice does not mark the downloads and blogs for another refresh.
        if (code != sys()->getProperty(QStringLiteral("LANGUAGE"))) {
            // Stored for the next start; the run keeps the language it speaks to the end, so
            // no screen, menu or cached name mixes two.
            sys()->setDbParameter(QStringLiteral("LANGUAGE"), code);
            MyLanguageUtil::initCurLocale();
            sys()->markAllDownloadsToRefresh();
            MyDownloadBlog::markAllBlogsToRefresh();
        }
        if (spoken)
            return;
        // Told in the new language, which the user reads, as the question below is.
        MyUtil::myToast(
            MyUtil::fordit2In(code,
                              QStringLiteral("The_language_will_be_changed_only_after_restarting_the_application_")),
            false);
        askRestart(code);
    });
    languageSection->addPreference(language);
    root->addPreference(languageSection);

    addGeneralSettings(*root, fontNames);
    addDefaultDictionaries(*root);
    addBiblePreference(*root, fontNames);
    addDictPreference(*root, fontNames);
    return root;
}

// Adds one section with two direct rows, night mode and icon size, and two rows that open further
// pages, colours and toolbars. Titles of rows that lead to a page end in " >".
void MySettingsActivity::addGeneralSettings(PreferenceScreen& root, const QStringList&)
{
    auto general = std::make_shared<PreferenceCategory>();
    general->title = t("General_settings");

    // This row has no key and stores nothing itself: the state is read from SpecUtil and a change
    // is handed to setNightMode.
    auto night = std::make_shared<CheckBoxPreference>();
    night->title = t("Night_mode");
    night->checkState = SpecUtil::isNightMode();
    night->summary = onOff(night->checkState);
    MyStackMainPanel* panel = mainPanel;
    // The row's own fields are set before the redraw, so the redrawn page already shows the new
    // state.
    night->onPreferenceChangeListener = guardedListener([panel](Preference& p, const QVariant& v) {
        const bool on = v.toBool();
        AppUIUtil::setNightMode(on);
        p.summary = onOff(on);
        static_cast<CheckBoxPreference&>(p).checkState = on;
        if (panel && panel->state)
            panel->state->redraw();
    });
    general->addPreference(night);

    auto iconSize = std::make_shared<ListPreference>();
    iconSize->key = QStringLiteral("ICONSIZE");
    iconSize->title = t("Icon_size");
    iconSize->dialogTitle = t("Icon_size");
    iconSize->entries = {t("Default")};
    iconSize->entryKeys = {QStringLiteral("DEFAULT")};
    // entries and entryKeys are matched by position, so both grow together: "DEFAULT" at 0, then
    // "-5" at 1 up to "+5" at 11. The sign is part of the key, so "+1" is stored with its plus.
    for (const char* k : {"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"}) {
        iconSize->entries << QString::fromLatin1(k);
        iconSize->entryKeys << QString::fromLatin1(k);
    }
    iconSize->value = sys()->getProperty(QStringLiteral("ICONSIZE"), QStringLiteral("DEFAULT"));
    // The stored key of the default is no text for the user.
    const auto iconSizeText = [](const QString& k) { return k == QLatin1String("DEFAULT") ? t("Default") : k; };
    iconSize->summary = iconSizeText(*iconSize->value);
    // iconSizeText is captured by value because the listener runs long after this method has
    // returned. No panel is refreshed here; the restart question takes that place.
    iconSize->onPreferenceChangeListener = guardedListener([iconSizeText](Preference& p, const QVariant& v) {
        const QString k = v.toString();
        p.summary = iconSizeText(k);
        p.value = k;
        sys()->setDbParameter(QStringLiteral("ICONSIZE"), k);
        askRestart();
    });
    general->addPreference(iconSize);

    // The colours of the program and its headers.
    auto colors = std::make_shared<PreferenceScreen>();
    colors->title = t("Foreground_color") + QStringLiteral(" / ") + t("Background_color") + QStringLiteral(" >");
    auto templateSection = std::make_shared<PreferenceCategory>();
    templateSection->title = t("Color_template");
    templateSection->addPreference(colorTemplateList());
    colors->addPreference(templateSection);
    struct ColorSection {
        const char* title;
        const char* element;
        bool foreground;
    };
    // The flag tells whether the element's text colour or its background is read and written. It
    // must agree with the element's flag in colorElements(), or the row would show and change the
    // other kind of colour.
    for (const ColorSection& s : {ColorSection{"Foreground_color", "PROGRAMFOREGROUND", true},
                                  ColorSection{"Background_color", "PROGRAMBACKGROUND", false},
                                  ColorSection{"Header_foreground_color", "NAVBARFOREGROUND", true},
                                  ColorSection{"Header_background_color", "NAVBARBACKGROUND", false},
                                  ColorSection{"Header_icon_color", "NAVBARICONFOREGROUND", true}}) {
        auto section = std::make_shared<PreferenceCategory>();
        section->title = t(QString::fromLatin1(s.title));
        addColorItem(*section, QString::fromLatin1(s.element), s.foreground);
        colors->addPreference(section);
    }
    auto correctionSection = std::make_shared<PreferenceCategory>();
    correctionSection->title = t("Color_correction");
    auto correction = std::make_shared<CheckBoxPreference>();
    correction->key = QStringLiteral("COLOR_CORRECTION");
    correction->title = t("Color_correction");
    // Correction counts as on until the user has stored a choice, as the fallback is Y.
    correction->checkState =
        MyUtilConvert::stringToBoolean(sys()->getProperty(QStringLiteral("COLOR_CORRECTION"), QStringLiteral("Y")));
    correction->summary = onOff(correction->checkState);
    // The new setting is stored before the correction is cleared and the panels are refreshed, so
    // that what they draw next is worked out from the new value.
    correction->onPreferenceChangeListener = guardedListener([](Preference& p, const QVariant& v) {
        const bool on = v.toBool();
        p.summary = onOff(on);
        sys()->setDbParameter(QStringLiteral("COLOR_CORRECTION"), on ? QStringLiteral("Y") : QStringLiteral("N"));
        static_cast<CheckBoxPreference&>(p).checkState = on;
        MyHighlight::clearColorCorrection();
        markPanels({QStringLiteral("BIBLE")}, {QStringLiteral("SEARCH"), QStringLiteral("BOOKMARK")});
        AppUIUtil::refreshPanels();
    });
    correctionSection->addPreference(correction);
    colors->addPreference(correctionSection);
    general->addPreference(colors);

    // Toolbars.
    auto other = std::make_shared<PreferenceScreen>();
    other->title = t("Other") + QStringLiteral(" >");
    auto otherSection = std::make_shared<PreferenceCategory>();
    otherSection->title = t("Other");
    // Both toolbar rows share one body and differ only in key and title. A third key added here
    // would get the panel toolbar title unless the choice below is extended.
    for (const char* k : {"BIBLE_TOOLBAR_VISIBILITY", "PANEL_TOOLBAR_VISIBILITY"}) {
        const QString key = QString::fromLatin1(k);
        auto list = std::make_shared<ListPreference>();
        list->key = key;
        list->title = key == QLatin1String("BIBLE_TOOLBAR_VISIBILITY") ? t("Bible_toolbar_visibility")
                                                                       : t("Panel_toolbar_visibility");
        list->dialogTitle = list->title;
        list->entries = {t("Default") + QStringLiteral(" (") + t("Recommended") + QStringLiteral(")"), t("Yes"), t("No")};
        list->entryKeys = {QStringLiteral("DEF"), QStringLiteral("YES"), QStringLiteral("No")};
        list->value = sys()->getProperty(key, QStringLiteral("DEF"));
        list->summary = toolbarVisibilitySummary(*list->value);
        // The key is captured by value, since the loop variable is gone when the user taps. It is
        // stored before refreshToolbars so that the toolbars can read the new choice.
        list->onPreferenceChangeListener = guardedListener([key](Preference& p, const QVariant& v) {
            const QString chosen = v.toString();
            p.summary = toolbarVisibilitySummary(chosen);
            p.value = chosen;
            sys()->setDbParameter(key, chosen);
            refreshToolbars();
        });
        otherSection->addPreference(list);
    }
    other->addPreference(otherSection);
    general->addPreference(other);
    root.addPreference(general);
}

// Used both for the first summary and after a change. "YES" must match exactly, while "No" is
// matched in any case because the list above stores it in mixed case. Whatever else is stored,
// "DEF" included, reads as the default.
QString SettingsText::toolbarVisibilitySummary(const QString& value)
{
    if (value == QLatin1String("YES"))
        return t("Yes");
    if (value.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0)
        return t("No");
    return t("Default");
}

// Sorts the installed dictionaries into four choice lists and offers six rows over them. Each
// names list runs parallel to its keys list, so the two must be appended to together.
void MySettingsActivity::addDefaultDictionaries(PreferenceScreen& root)
{
    // An empty stored code (not none) is the program's own choice; the default entry stores it.
    const QString programsChoice = QStringLiteral("");
    QStringList hebrewNames{t("Default")}, hebrewKeys{programsChoice};
    QStringList greekNames{t("Default")}, greekKeys{programsChoice};
    QStringList wordNames{t("Default")}, wordKeys{programsChoice};
    QStringList cmtNames{t("Default")}, cmtKeys{programsChoice};
    // Null entries are skipped, and so is a database of neither known class, as its code, category
    // and flags cannot be read.
    for (const auto& db : MyDbUtil::getInstance()->dictDbV.list) {
        if (!db)
            continue;
        QString code, category;
        bool hebrew = false, greek = false, commentary = false;
        if (auto* file = dynamic_cast<MyDictDbFile*>(db.get())) {
            code = file->getDictModuleCode();
            category = file->getDictCategoryType();
            hebrew = file->isHebrew();
            greek = file->isGreek();
            commentary = file->isCommentary();
        } else if (auto* own = dynamic_cast<MyDictDbSQL*>(db.get())) {
            code = own->getDictModuleCode();
            category = own->getDictCategoryType();
            hebrew = own->isHebrew();
            greek = own->isGreek();
            commentary = own->isCommentary();
        } else {
            continue;
        }
        // The tests are independent, not alternatives. A STRONG dictionary flagged both Hebrew and
        // Greek is listed under both, while a Hebrew one of another category that is no commentary
        // is listed nowhere. These two lists show the short name; the word and commentary lists
        // show the code itself.
        if (category == QLatin1String("STRONG") && hebrew) {
            hebrewNames << db->getModuleShortName();
            hebrewKeys << code;
        }
        if (category == QLatin1String("STRONG") && greek) {
            greekNames << db->getModuleShortName();
            greekKeys << code;
        }
        if (!hebrew && !greek && !commentary) {
            wordNames << code;
            wordKeys << code;
        }
        if (commentary) {
            cmtNames << code;
            cmtKeys << code;
        }
    }
    // Added after the loop so that "-" stays the last choice. It is its own key, and only the
    // Hebrew and Greek lists have it.
    for (QStringList* names : {&hebrewNames, &greekNames})
        *names << QStringLiteral("-");
    for (QStringList* keys : {&hebrewKeys, &greekKeys})
        *keys << QStringLiteral("-");

    const QString strong = t("Strong_number");
    struct Item {
        const char* key;
        QString title;
        const QStringList* names;
        const QStringList* keys;
    };
    // The items point at the local lists above and are used only inside this method. Rows 1 and 2
    // of a language share one list, so the same dictionary can be picked for both.
    const Item items[] = {
        {"DICTIONARY_SELECTION_HEBREW1", QStringLiteral("1) ") + strong + QStringLiteral(" (") + t("Hebrew") + QStringLiteral(")"), &hebrewNames, &hebrewKeys},
        {"DICTIONARY_SELECTION_HEBREW2", QStringLiteral("2) ") + strong + QStringLiteral(" (") + t("Hebrew") + QStringLiteral(")"), &hebrewNames, &hebrewKeys},
        {"DICTIONARY_SELECTION_GREEK1", QStringLiteral("1) ") + strong + QStringLiteral(" (") + t("Greek") + QStringLiteral(")"), &greekNames, &greekKeys},
        {"DICTIONARY_SELECTION_GREEK2", QStringLiteral("2) ") + strong + QStringLiteral(" (") + t("Greek") + QStringLiteral(")"), &greekNames, &greekKeys},
        {"DICTIONARY_SELECTION_WORD1", t("Word"), &wordNames, &wordKeys},
        {"DICTIONARY_SELECTION_CMT1", t("Commentary"), &cmtNames, &cmtKeys},
    };
    auto section = std::make_shared<PreferenceCategory>();
    section->title = t("Default_dictionaries");
    auto dictPage = std::make_shared<PreferenceScreen>();
    dictPage->title = t("Default_dictionaries") + QStringLiteral(" >");
    for (const Item& item : items) {
        const QString key = QString::fromLatin1(item.key);
        auto list = std::make_shared<ListPreference>();
        list->key = key;
        list->title = item.title;
        list->dialogTitle = item.title;
        // Each row gets its own list values, so it does not depend on the local lists once the
        // method returns.
        list->entries = *item.names;
        list->entryKeys = *item.keys;
        list->value = sys()->getProperty(key, QStringLiteral(""));
        // The summary is the stored code, not the name shown in the picker, and the listener below
        // keeps it so.
        list->summary = list->value;
        list->onPreferenceChangeListener = guardedListener([key](Preference& p, const QVariant& v) {
            const QString chosen = v.toString();
            p.summary = chosen;
            p.value = chosen;
            sys()->setDbParameter(key, chosen);
        });
        dictPage->addPreference(list);
    }
    section->addPreference(dictPage);
    root.addPreference(section);
}

// Has to run before a settings panel is asked for by this name. The name is the one
// getSubPanelClassName returns, and the extra arguments are ignored because the panel needs only
// its main panel.
void MySettingsActivity::registerClasses()
{
    MyPanelFactory::registerSubPanel(QStringLiteral("MySettingsActivity"),
                                     [](MyStackMainPanel* mainPanel, const QVariantList&) {
                                         return std::make_shared<MySettingsActivity>(mainPanel);
                                     });
}
