/*
 * Resolves the colours and fonts of named interface elements from key/value settings, with
 * built-in values behind them. A read picks a key, works out the default, then looks in the
 * settings and falls back to that default when nothing is stored or the database is not open; the
 * writers skip that test and need an open database. Program colours and font choices are also held
 * in process-wide caches. The colour setters do not touch the two cached program colours, so
 * clearProgramColorCache must follow a change to them or a switch between day and night.
 */
#include "prgutil/FontProperty.h"

#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"

#include "db/MyDb.h"
#include "db/MySysDataDbSQL.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QHash>

namespace {

// Stands between the element's key and the colour suffix, as in SEARCH_NIGHTMODE_BACKGROUND_RED;
// day keys have nothing in its place.
const QString kNight = QStringLiteral("_NIGHTMODE");
// readColour and writeColour rely on the order red, green, blue, and readColour on red being
// first.
const QString kForeground[3] = {QStringLiteral("_FOREGROUND_RED"), QStringLiteral("_FOREGROUND_GREEN"),
                                QStringLiteral("_FOREGROUND_BLUE")};
const QString kBackground[3] = {QStringLiteral("_BACKGROUND_RED"), QStringLiteral("_BACKGROUND_GREEN"),
                                QStringLiteral("_BACKGROUND_BLUE")};

// Empty until first asked for. The mode is not kept with the value, so a colour fetched by day
// would still be returned at night unless the cache is emptied in between.
std::optional<quint32> g_programForeground;
std::optional<quint32> g_programBackground;

// The readers ask this before they touch the settings, which lets them answer with defaults during
// start-up.
bool storeOpen() { return AppUtil::isSysDataDbOpen(); }

// Null when the setting is absent.
QString readSetting(const QString& key) { return AppUtil::getSysDataDb()->getProperty(key); }
void writeSetting(const QString& key, const QString& value) { AppUtil::getSysDataDb()->setDbParameter(key, value); }
void deleteSetting(const QString& key) { AppUtil::getSysDataDb()->deleteDbParameter(key); }

// The module registry scans the module folder on first use; asked before the
// data directory is known it would come up empty and report the failure.
bool dataDirectoryKnown()
{
    // What matters is whether the call throws; the path itself is dropped.
    try {
        MyDbUtil::getSdcardPath();
        return true;
    } catch (const MyException&) {
        return false;
    }
}

// An explicit mode wins; without one the program's present mode counts.
bool currentNight(std::optional<bool> night) { return night ? *night : SpecUtil::isNightMode(); }

// Text that does not parse as a colour gives 0 instead of an error.
quint32 hex(const char* text) { return MyColor::getColor(QString::fromLatin1(text)).value_or(0); }

// Builds the three component keys and joins their values to one colour. The red key alone decides
// whether a colour is stored at all; writeColour writes the three together and deleteColour
// removes them together, so they must not be handled singly.
quint32 readColour(const QString& key, const QString (&suffix)[3], quint32 def, bool night)
{
    if (!storeOpen())
        return def;
    const QString base = key + (night ? kNight : QString());
    const QString red = readSetting(base + suffix[0]);
    if (red.isNull())
        return def;
    return LegacyExtensions::rgb(MyUtil::stringToInt(red, 0), MyUtil::stringToInt(readSetting(base + suffix[1]), 0),
                                 MyUtil::stringToInt(readSetting(base + suffix[2]), 0));
}

// Alpha is not stored: 0xFF1B1B1B is kept as the decimal texts 27, 27 and 27, so a caller must not
// compare a colour read back with the one it wrote without masking the top byte.
void writeColour(const QString& key, const QString (&suffix)[3], quint32 colour, bool night)
{
    const QString base = key + (night ? kNight : QString());
    writeSetting(base + suffix[0], QString::number(LegacyExtensions::red(colour)));
    writeSetting(base + suffix[1], QString::number(LegacyExtensions::green(colour)));
    writeSetting(base + suffix[2], QString::number(LegacyExtensions::blue(colour)));
}

// Once the keys are gone readColour returns its default again, which is how an element is put back
// to its built-in look.
void deleteColour(const QString& key, const QString (&suffix)[3], bool night)
{
    const QString base = key + (night ? kNight : QString());
    for (const QString& s : suffix)
        deleteSetting(base + s);
}

// A dark base gets lighter by the shift, a light one darker.
quint32 shifted(quint32 base, int shift) { return MyColor::getColorPlus(base, MyColor::isDarkColor(base) ? shift : -shift); }

// The key of an element: prefixed only when a font is stored for the prefix.
QString prefixedKey(const QString& name, const QString& prefix)
{
    // With name BIBLE and prefix X the key XBIBLE is used once XBIBLE_FONT_NAME exists. Before
    // that a colour or style stored under XBIBLE is passed over and the plain BIBLE key is read.
    if (!prefix.isEmpty() && FontProperty::isInitializedFont(name, prefix))
        return prefix + name;
    return name;
}

// The pairs are indexed 0 for night and 1 for day, the same index setColorTemplate2 works out. The
// navigation bar background has a day value alone, since no night value is written for it.
struct TemplateColours {
    const char* programBackground[2]; // night, day
    const char* navBarForeground[2];
    const char* navBarIconForeground[2];
    const char* navBarBackgroundDay;
    const char* bibleBook[2];
    const char* dictWord[2];
};

// Row n holds template n + 1, so the order of the rows is the numbering that callers of
// setColorTemplate use.
const TemplateColours kTemplates[8] = {
    {{"#1c1c1c", "#e7f1f9"}, {"#b7dbe4", "#635266"}, {"#C29BA1", "#635266"}, "#b7dbe4", {"#b7dbe4", "#635266"},
     {"#B8C29B", "#326E7D"}},
    {{"#262626", "#fef3d1"}, {"#f8cc8c", "#d46e56"}, {"#A66DBD", "#421e33"}, "#f8cc8c", {"#f8cc8c", "#421e33"},
     {"#B34F5F", "#1488A5"}},
    {{"#262626", "#ffedf1"}, {"#e0bec6", "#785667"}, {"#B3969B", "#ac3633"}, "#e0bec6", {"#e0bec6", "#ac3633"},
     {"#B34F5F", "#6E9669"}},
    {{"#2c2c2c", "#f7f7f6"}, {"#cfd7b7", "#779665"}, {"#AB8E94", "#de7068"}, "#cfd7b7", {"#cfd7b7", "#415d43"},
     {"#AB8E94", "#6B5D58"}},
    {{"#2d2b29", "#eae1d0"}, {"#e1c0a9", "#a73441"}, {"#8F84B0", "#403143"}, "#e1c0a9", {"#e1c0a9", "#73978c"},
     {"#B5743F", "#947E6F"}},
    {{"#252727", "#e3e8f0"}, {"#e1dcd6", "#876758"}, {"#A3968E", "#755d57"}, "#e1dcd6", {"#e3d5c7", "#876758"},
     {"#A3968E", "#739797"}},
    {{"#323232", "#edeee7"}, {"#d9d1cc", "#657371"}, {"#A2B0A7", "#879997"}, "#d9d1cc", {"#d9d1cc", "#657371"},
     {"#A2B0A7", "#805E45"}},
    {{"#252523", "#e4e2d4"}, {"#b4bdb7", "#8f6861"}, {"#66BA7B", "#414540"}, "#b4bdb7", {"#b4bdb7", "#8f6861"},
     {"#a29493", "#30573D"}},
};

// ---- Font caches ----

QStringList& availableFamilies()
{
    // A static inside a function is built at its first use, so code that runs during static
    // initialisation can already reach it. The reference lets containsInFonts fill the list and
    // resetFontCaches empty it.
    static QStringList families;
    return families;
}

QHash<QString, QString>& preferenceCache()
{
    // Maps a cache name such as "greek" to the family chosen for it, "Default" included.
    static QHash<QString, QString> cache;
    return cache;
}

// Picks the first available family, so the order of the list is the order of preference: with Sans
// and Arial present but no Helvetica, getGeorgia yields "Sans". The result is remembered by cache
// name alone and the list is not looked at again, so two different lists must not share a name.
QString preferred(const char* cacheName, std::initializer_list<const char*> families)
{
    const QString name = QString::fromLatin1(cacheName);
    auto it = preferenceCache().constFind(name);
    if (it != preferenceCache().cend())
        return *it;
    MyVector<QString> list;
    for (const char* f : families)
        list.add(QString::fromUtf8(f));
    QString result = FontProperty::getFont(list);
    // The fallback is cached like a real hit, which saves searching the whole list again at the
    // next call.
    if (result.isNull())
        result = QStringLiteral("Default");
    preferenceCache().insert(name, result);
    return result;
}

} // namespace

// ---------------------------------------------------------------- colours

bool FontProperty::isInitializedFont(const QString& name, const QString& prefix)
{
    if (!storeOpen())
        return false;
    return !readSetting(prefix + name + QStringLiteral("_FONT_NAME")).isNull();
}

quint32 FontProperty::getForeground(const QString& name, const QString& prefix, std::optional<bool> night)
{
    // The mode is settled once, so that the stored colour and the default below belong to the same
    // one. The default is worked out even when a stored colour will win.
    const bool n = currentNight(night);
    return getPropertyForeground(prefixedKey(name, prefix), getDefaultForeground(name, n), n);
}

quint32 FontProperty::getBackground(const QString& name, std::optional<bool> night)
{
    // Backgrounds take no prefix: a module with its own font still shares the element's
    // background.
    const bool n = currentNight(night);
    return getPropertyBackground(name, getDefaultBackground(name, n), n);
}

quint32 FontProperty::getPropertyForeground(const QString& key, quint32 def, bool night)
{
    return readColour(key, kForeground, def, night);
}

quint32 FontProperty::getPropertyBackground(const QString& key, quint32 def, bool night)
{
    return readColour(key, kBackground, def, night);
}

quint32 FontProperty::getDefaultForeground(const QString& name, bool night)
{
    struct Default {
        const char* code;
        const char* night;
        const char* day;
    };
    // The PROGRAMFOREGROUND row must stay. Unlisted elements go on to getForeground for that name,
    // which comes back here for its default; without the row the two would call each other without
    // end.
    static const Default table[] = {
        {"BIBLE_BOOK", "#61abc0", "#13586c"},       {"BIBLE_BOOK_SELECTED", "#0099e2", "#004a92"},
        {"BIBLE_STRONG", "#00c7ff", "#003b82"},     {"BIBLE_MORPH", "#00bab0", "#007b70"},
        {"DICT_WORD", "#00b194", "#008388"},        {"DICT_HEBREW_WORD", "#00b194", "#008388"},
        {"DICT_GREEK_WORD", "#00b194", "#008388"},  {"NAVBARFOREGROUND", "#61abc0", "#13586c"},
        {"NAVBARICONFOREGROUND", "#d0d0d0", "#68573D"}, {"PROGRAMFOREGROUND", "#ecf0f1", "#303030"},
        {"MENUFOREGROUND", "#e0e0e0", "#e0e0e0"},   {"WARNING", "#fe785f", "#bc1e00"},
    };
    for (const Default& d : table)
        if (name == QLatin1String(d.code))
            return hex(night ? d.night : d.day);
    // Elements without their own default follow the user's program colour.
    return getForeground(QStringLiteral("PROGRAMFOREGROUND"), QString(), night);
}

quint32 FontProperty::getDefaultBackground(const QString& name, bool night)
{
    if (name == QLatin1String("SEARCH"))
        return hex(night ? "#bc5300" : "#ffcd40");
    // This branch ends the recursion: other names fall through to getBackground for
    // PROGRAMBACKGROUND, which asks here again for its default. NAVBARBACKGROUND has no branch and
    // so follows the program background.
    if (name == QLatin1String("PROGRAMBACKGROUND"))
        return hex(night ? "#1b1b1b" : "#efefef");
    if (name == QLatin1String("MENUBACKGROUND"))
        return hex("#404040");
    return getBackground(QStringLiteral("PROGRAMBACKGROUND"), night);
}

quint32 FontProperty::getProgramForeground()
{
    // The first call fixes the colour for the mode of that moment; later calls do not look at the
    // mode or the settings.
    if (!g_programForeground)
        g_programForeground = getForeground(QStringLiteral("PROGRAMFOREGROUND"), QString());
    return *g_programForeground;
}

quint32 FontProperty::getProgramBackground()
{
    if (!g_programBackground)
        g_programBackground = getBackground(QStringLiteral("PROGRAMBACKGROUND"));
    return *g_programBackground;
}

void FontProperty::clearProgramColorCache()
{
    // The two values are dropped together, and the next getter reads afresh for the mode then in
    // force.
    g_programForeground.reset();
    g_programBackground.reset();
}

quint32 FontProperty::getNavBarForeground() { return getForeground(QStringLiteral("NAVBARFOREGROUND")); }
quint32 FontProperty::getNavBarBackground() { return getBackground(QStringLiteral("NAVBARBACKGROUND")); }
quint32 FontProperty::getNavBarIconForeground(std::optional<bool> night)
{
    return getForeground(QStringLiteral("NAVBARICONFOREGROUND"), QString(), night);
}
quint32 FontProperty::getMenuForeground() { return getForeground(QStringLiteral("MENUFOREGROUND")); }
quint32 FontProperty::getMenuBackground() { return getBackground(QStringLiteral("MENUBACKGROUND")); }
quint32 FontProperty::getWarningForeground() { return getForeground(QStringLiteral("WARNING")); }

void FontProperty::setForeground(const QString& name, quint32 colour, bool night)
{
    setPropertyForeground(name, colour, night);
}

void FontProperty::setPropertyForeground(const QString& key, quint32 colour, bool night)
{
    writeColour(key, kForeground, colour, night);
}

void FontProperty::setBackground(const QString& name, quint32 colour, bool night)
{
    setPropertyBackground(name, colour, night);
}

void FontProperty::setPropertyBackground(const QString& key, quint32 colour, bool night)
{
    writeColour(key, kBackground, colour, night);
}

void FontProperty::removeForeground(const QString& name, bool night) { removePropertyForeground(name, night); }
void FontProperty::removePropertyForeground(const QString& key, bool night) { deleteColour(key, kForeground, night); }
void FontProperty::removeBackground(const QString& name, bool night) { removePropertyBackground(name, night); }
void FontProperty::removePropertyBackground(const QString& key, bool night) { deleteColour(key, kBackground, night); }

void FontProperty::setForegrounds(const MyVector<QString>& names, quint32 colour, bool night)
{
    for (int i = 0; i < names.size(); ++i)
        setPropertyForeground(names.elementAt(i), colour, night);
}

// The list drives removeAllColors, so an element left out here would keep its stored colours when
// a template is applied.
const QStringList& FontProperty::getColorCodes()
{
    static const QStringList codes{
        QStringLiteral("BIBLE"),
        QStringLiteral("HEBREW_BIBLE"),
        QStringLiteral("GREEK_BIBLE"),
        QStringLiteral("BIBLE_BOOK"),
        QStringLiteral("BIBLE_BOOK_SELECTED"),
        QStringLiteral("SEARCH"),
        QStringLiteral("BIBLE_STRONG"),
        QStringLiteral("BIBLE_MORPH"),
        QStringLiteral("BIBLE_HEBREW_TRANSLITERATION"),
        QStringLiteral("BIBLE_GREEK_TRANSLITERATION"),
        QStringLiteral("DICT_STRONG"),
        QStringLiteral("DICT_WORD"),
        QStringLiteral("DICT_HEBREW_WORD"),
        QStringLiteral("DICT_GREEK_WORD"),
        QStringLiteral("DICT_HEBREW_TRANSLITERATION"),
        QStringLiteral("DICT_GREEK_TRANSLITERATION"),
        QStringLiteral("DICT_DESCRIPTION"),
        QStringLiteral("PROGRAMFOREGROUND"),
        QStringLiteral("PROGRAMBACKGROUND"),
        QStringLiteral("NAVBARFOREGROUND"),
        QStringLiteral("NAVBARBACKGROUND"),
        QStringLiteral("NAVBARICONFOREGROUND"),
        QStringLiteral("MENUFOREGROUND"),
        QStringLiteral("MENUBACKGROUND"),
        QStringLiteral("WARNING"),
    };
    return codes;
}

void FontProperty::removeAllColors(bool night)
{
    clearProgramColorCache();
    // Every code is cleared in both roles, so the list need not tell which elements have a
    // foreground and which a background. Colours under prefixed keys are not reached and survive.
    for (const QString& code : getColorCodes())
        removeForeground(code, night);
    for (const QString& code : getColorCodes())
        removeBackground(code, night);
}

void FontProperty::setColorTemplate(int colorTemplate)
{
    setColorTemplate2(true, colorTemplate);
    setColorTemplate2(false, colorTemplate);
}

void FontProperty::setColorTemplate2(bool night, int colorTemplate)
{
    // Old colours go first because a template sets just some of the elements; the rest must fall
    // back to their defaults and not keep the look of the previous template.
    removeAllColors(night);
    const char* chooser = "YELLOW2";
    if (colorTemplate == 1)
        chooser = "GREEN2";
    else if (colorTemplate == 2)
        chooser = "RED2";
    else if (colorTemplate == 7 || colorTemplate == 8)
        chooser = "GRAY2";
    // This key has no night form, so both calls from setColorTemplate write the same value. It is
    // written before the range test, and template 0 therefore gets YELLOW2 too.
    writeSetting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"), QString::fromLatin1(chooser));
    if (colorTemplate < 1 || colorTemplate > 8)
        return;
    const TemplateColours& t = kTemplates[colorTemplate - 1];
    const int m = night ? 0 : 1;
    setBackground(QStringLiteral("PROGRAMBACKGROUND"), hex(t.programBackground[m]), night);
    setForeground(QStringLiteral("NAVBARFOREGROUND"), hex(t.navBarForeground[m]), night);
    setForeground(QStringLiteral("NAVBARICONFOREGROUND"), hex(t.navBarIconForeground[m]), night);
    // At night the navigation bar background stays unset and takes on the program background
    // written above.
    if (!night)
        setBackground(QStringLiteral("NAVBARBACKGROUND"), hex(t.navBarBackgroundDay), night);
    const quint32 book = hex(t.bibleBook[m]);
    setForeground(QStringLiteral("BIBLE_BOOK"), book, night);

    // The selected book's colour is derived from the book colour. At night it is darkened once,
    // again if it is still bright or medium, and a third time if it is bright even then; by day
    // the same steps brighten it while it is dark or medium. The last step ignores medium colours,
    // which limits how far the shade moves.
    quint32 selected = 0;
    if (night) {
        selected = MyColor::darker(book);
        if (MyColor::isBrightColor(selected) || MyColor::isMediumColor(selected))
            selected = MyColor::darker(selected);
        if (MyColor::isBrightColor(selected))
            selected = MyColor::darker(selected);
    } else {
        selected = MyColor::brighter(book);
        if (MyColor::isDarkColor(selected) || MyColor::isMediumColor(selected))
            selected = MyColor::brighter(selected);
        if (MyColor::isDarkColor(selected))
            selected = MyColor::brighter(selected);
    }
    setForeground(QStringLiteral("BIBLE_BOOK_SELECTED"), selected, night);

    MyVector<QString> words{QStringLiteral("DICT_WORD"), QStringLiteral("DICT_HEBREW_WORD"),
                            QStringLiteral("DICT_GREEK_WORD")};
    // The three dictionary word elements share one template colour, although each can be set by
    // itself.
    setForegrounds(words, hex(t.dictWord[m]), night);
}

// The shades below pass through shifted, so the same amount works in both modes: 10 lightens a
// dark background and darkens a light one. Those built on the program colours depend on the cache
// being current.
quint32 FontProperty::getSeparatorBackgroundColor() { return shifted(getProgramBackground(), 10); }
quint32 FontProperty::getDialogBackgroundColor() { return shifted(getProgramBackground(), 15); }
quint32 FontProperty::getLayoutRowPressedBackgroundColor() { return shifted(getProgramBackground(), 25); }
quint32 FontProperty::getProgramBackgroundBrighterColor(int amount) { return shifted(getProgramBackground(), amount); }
quint32 FontProperty::getNavBarButtonPressedBackgroundColor() { return shifted(getProgramBackground(), 40); }
quint32 FontProperty::getProgramForegroundBrighterColor() { return shifted(getProgramForeground(), 40); }
quint32 FontProperty::getMenuRowPressedBackgroundColor() { return shifted(getNavBarForeground(), 40); }

quint32 FontProperty::getButtonPressedBackgroundColor()
{
    const quint32 f = getNavBarForeground();
    // The two modes apply their steps in opposite order: at night the colour is darkened and then
    // made dark, by day it is made bright first and then darkened.
    if (SpecUtil::isNightMode())
        return MyColor::toDark(MyColor::darker(f));
    return MyColor::darker(MyColor::toBright(f));
}

// Goes through toDark in both modes, unlike the pressed button colour.
quint32 FontProperty::getBadgeBackground() { return MyColor::brighter(MyColor::toDark(getNavBarForeground())); }

quint32 FontProperty::getBadgeForeground()
{
    return MyColor::brighter(MyColor::toBrightThird(getProgramForeground()));
}

// ---------------------------------------------------------------- fonts

QString FontProperty::getFontName(const QString& name, const QString& prefix)
{
    // The default is evaluated before the settings are read, so a call for "BIBLE" with a prefix
    // may ask for that module's database even when a family is stored.
    return getPropertyFontName(prefixedKey(name, prefix), getDefaultFontName(name, prefix));
}

QString FontProperty::getPropertyFontName(const QString& key, const QString& def)
{
    if (!storeOpen())
        return def;
    const QString value = readSetting(key + QStringLiteral("_FONT_NAME"));
    return value.isNull() ? def : value;
}

QString FontProperty::getDefaultFontName(const QString& name, const QString& prefix)
{
    if (name == QLatin1String("BIBLE")) {
        // Without a prefix or a known data directory no module is asked for, and the general font
        // is used as it is for a module that cannot be had.
        std::shared_ptr<MyDb> bible =
            prefix.isEmpty() || !dataDirectoryKnown() ? nullptr : MyDbUtil::getBibleDb(prefix);
        if (!bible)
            return getGeorgia();
        const QString language = bible->getLanguage();
        // Both the two-letter and the longer code of a language are accepted, since the modules'
        // own language values are compared as they stand.
        if (language == QLatin1String("he") || language == QLatin1String("heb"))
            return getHebrewFont();
        if (language == QLatin1String("gr") || language == QLatin1String("grc"))
            return getGreekFont();
        if (language == QLatin1String("zh"))
            return getChineseFont();
        if (language == QLatin1String("ko"))
            return getKoreanFont();
        if (language == QLatin1String("chr") || language == QLatin1String("syr"))
            return getCode2000Font();
        return getGeorgia();
    }
    if (name == QLatin1String("HEBREW_BIBLE") || name == QLatin1String("DICT_HEBREW_WORD"))
        return getHebrewFont();
    if (name == QLatin1String("GREEK_BIBLE") || name == QLatin1String("DICT_GREEK_WORD"))
        return getGreekFont();
    if (name == QLatin1String("BIBLE_HEBREW_TRANSLITERATION") || name == QLatin1String("DICT_HEBREW_TRANSLITERATION"))
        return getHebrewTransliterationFont();
    return getGeorgia();
}

void FontProperty::setFontName(const QString& name, const QString& prefix, const QString& family)
{
    // Besides storing the family this creates the key isInitializedFont looks for. From then on
    // colour and style reads with this prefix use the prefixed keys, and where those are absent
    // they take the element's default, not the value stored under the plain name.
    setPropertyFontName(prefix + name, family);
}

void FontProperty::setPropertyFontName(const QString& key, const QString& family)
{
    writeSetting(key + QStringLiteral("_FONT_NAME"), family);
}

QString FontProperty::getFont(const MyVector<QString>& families)
{
    // The names are tried in list order, and the search stops at the first hit.
    for (int i = 0; i < families.size(); ++i)
        if (containsInFonts(families.elementAt(i)))
            return families.elementAt(i);
    return QString();
}

bool FontProperty::containsInFonts(const QString& family)
{
    // An empty list means not loaded yet. If the platform reports no families at all, it is asked
    // again at each call.
    if (availableFamilies().isEmpty())
        availableFamilies() = MyUtil::getAvailableFontFamilyNames();
    return availableFamilies().contains(family, Qt::CaseSensitive);
}

QString FontProperty::getGeorgia() { return preferred("georgia", {"Helvetica", "Sans", "Arial"}); }

QString FontProperty::getArial() { return preferred("arial", {"Helvetica", "Arial", "Times New Roman", "Serif"}); }

QString FontProperty::getHebrewFont()
{
    return preferred("hebrew", {"Ezra SIL", "Cardo", "Vusillus Old Face", "Code2000", "Lucida Sans",
                                "Lucida Sans Unicode"});
}

QString FontProperty::getGreekFont()
{
    return preferred("greek",
                     {"Galatia SIL", "Palatino Linotype", "Code2000", "MgOpen Canonica", "Vusillus Old Face",
                      "Athena Unicode", "Cardo", "DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light",
                      "DejaVu Sans Mono", "DejaVu Serif", "DejaVu Serif Condensed", "Gentium", "GentiumAlt",
                      "New Athena Unicode", "Segoe UI", "TITUS Cyberbit Basic", "Microsoft Sans Serif", "Tahoma"});
}

QString FontProperty::getHebrewTransliterationFont()
{
    return preferred("hebrewTransliteration", {"Code2000", "Tahoma", "Microsoft Sans Serif", "TITUS Cyberbit Basic",
                                               "Gentium", "Gentium Plus"});
}

// With a single candidate the outcome is either that family or "Default".
QString FontProperty::getCode2000Font() { return preferred("code2000", {"Code2000"}); }

QString FontProperty::getKoreanFont() { return preferred("korean", {"NanumGothic", "Nanum Gothic", "Code2000"}); }

QString FontProperty::getChineseFont() { return preferred("chinese", {"Code2000", "NanumGothic"}); }

int FontProperty::getFontSize() { return getPropertyFontSize(QStringLiteral("BIBLE"), 20); }

int FontProperty::getPropertyFontSize(const QString& key, int def)
{
    if (!storeOpen())
        return def;
    const int size = MyUtil::stringToInt(readSetting(key + QStringLiteral("_FONT_SIZE")), 0);
    // Sizes of 2 and below count as not stored, so a 0 from an absent setting leads to the default
    // as well.
    return size > 2 ? size : def;
}

void FontProperty::setFontSize(int size) { setPropertyFontSize(QStringLiteral("BIBLE"), size); }

void FontProperty::setPropertyFontSize(const QString& key, int size)
{
    writeSetting(key + QStringLiteral("_FONT_SIZE"), QString::number(size));
}

void FontProperty::increaseProgramFontSize(int step)
{
    const int size = getFontSize();
    // The limit is tested on the size before the step. With a step of 1, 70 becomes 71 and 71
    // stays; with -1, 8 becomes 7 and 7 stays.
    if (step > 0 ? size <= 70 : size >= 8)
        setFontSize(size + step);
}

int FontProperty::getFontStyle(const QString& name, const QString& prefix)
{
    return getPropertyFontStyle(prefixedKey(name, prefix), getDefaultFontStyle(name));
}

int FontProperty::getPropertyFontStyle(const QString& key, int def)
{
    if (!storeOpen())
        return def;
    const QString value = readSetting(key + QStringLiteral("_FONT_STYLE"));
    // The test is for null, not for 0, because a stored 0 is a real choice: it turns off the
    // italic or bold an element has by default.
    return value.isNull() ? def : MyUtil::stringToInt(value, 0);
}

int FontProperty::getDefaultFontStyle(const QString& name)
{
    if (name == QLatin1String("BIBLE_HEBREW_TRANSLITERATION") || name == QLatin1String("BIBLE_GREEK_TRANSLITERATION"))
        return 2;
    if (name == QLatin1String("DICT_STRONG"))
        return 1;
    return 0;
}

void FontProperty::resetFontCaches()
{
    // The choices were made from the family list, so both go together; a choice left behind would
    // hide a changed list.
    availableFamilies().clear();
    preferenceCache().clear();
}
