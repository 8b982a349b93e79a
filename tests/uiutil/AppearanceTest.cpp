/*
 * Pins down how stored settings become colours, fonts, icon sizes and a device identity, and how
 * icons and window orientation are found. The fixture's helpers write a setting or flag and clear
 * the cached values that depend on it, because some answers are read once and then kept. Tests
 * therefore follow a fixed order: store, reset, ask. Answers from FontProperty, SpecUtil, MyUtil
 * and AppUtil are then compared with literal values or with each other.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonBrown.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageView.h"
#include "util/MyColor.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The result is dereferenced at once, so the text has to be a colour that getColor can parse.
quint32 hex(const char* text) { return *MyColor::getColor(QString::fromLatin1(text)); }
// Drops the alpha byte, because a colour rebuilt from stored components has alpha 0: 0xff102030
// comes back as 0x00102030.
quint32 rgbOf(quint32 argb) { return argb & 0xffffffu; }

class AppearanceTest : public UiTest {
protected:
    // Sets the cached flag directly and leaves the NIGHTMODE setting alone. The colour cache goes
    // with it, so that a program colour found for the other mode is not returned.
    void night(bool on) { SpecUtil::setCachedNightMode(on), FontProperty::clearProgramColorCache(); }
    void useIconSize(const char* value)
    {
        setting(QStringLiteral("ICONSIZE"), QString::fromLatin1(value));
        // Has to follow the write, or a scale worked out from the previous value could still be in
        // use.
        SpecUtil::resetIconRelativeSize();
    }
};

} // namespace

TEST_F(AppearanceTest, BuiltInColoursOfAFreshDay)
{
    // This sets the mode for calls that do not name one. The calls below that pass true ask for
    // the night colour in spite of it.
    night(false);
    EXPECT_EQ(FontProperty::getProgramBackground(), hex("#efefef"));
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("BIBLE_STRONG")), hex("#003b82"));
    // With nothing stored for either, the navigation bar follows the program background.
    EXPECT_EQ(FontProperty::getNavBarBackground(), FontProperty::getProgramBackground());
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("BIBLE")), hex("#303030"));
    EXPECT_EQ(FontProperty::getBackground(QStringLiteral("SEARCH"), true), hex("#bc5300"));
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("NAVBARICONFOREGROUND"), QString(), true), hex("#d0d0d0"));
}

TEST_F(AppearanceTest, StoredComponentsAndTheFallbacksThatFollowThem)
{
    night(false);
    // Only the red key: green and blue count as 0, and the alpha byte stays 0.
    setting(QStringLiteral("PROGRAMBACKGROUND_BACKGROUND_RED"), QStringLiteral("255"));
    EXPECT_EQ(FontProperty::getBackground(QStringLiteral("PROGRAMBACKGROUND")), 0x00ff0000u);
    // The navigation bar and BIBLE have no background of their own stored, so they take over the
    // program's red.
    EXPECT_EQ(FontProperty::getBackground(QStringLiteral("NAVBARBACKGROUND")), 0x00ff0000u);
    EXPECT_EQ(FontProperty::getBackground(QStringLiteral("BIBLE")), 0x00ff0000u);
    EXPECT_EQ(FontProperty::getBackground(QStringLiteral("SEARCH")), hex("#ffcd40")) << "it has its own default";

    FontProperty::setForeground(QStringLiteral("WARNING"), 0xff102030u, true);
    // Components are stored as decimal text: the green byte 0x20 becomes 32. The alpha of 0xff is
    // not kept, as the next line shows.
    EXPECT_EQ(setting(QStringLiteral("WARNING_NIGHTMODE_FOREGROUND_GREEN")), QStringLiteral("32"));
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("WARNING"), QString(), true), 0x00102030u);
    // The night value has its own keys, so the day colour is still the built-in one.
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("WARNING"), QString(), false), hex("#bc1e00"));
    FontProperty::removeForeground(QStringLiteral("WARNING"), true);
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("WARNING"), QString(), true), hex("#fe785f"));
}

TEST_F(AppearanceTest, TheModulePrefixCountsOnlyWithAStoredFont)
{
    night(false);
    setting(QStringLiteral("BIBLE_FOREGROUND_RED"), QStringLiteral("1"));
    setting(QStringLiteral("KJVBIBLE_FOREGROUND_RED"), QStringLiteral("2"));
    // The KJV red of 2 is already stored but not used, because no KJV font is. The plain red of 1
    // answers, giving 0x010000; once the font name is set, the same question gives 0x020000.
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("BIBLE"), QStringLiteral("KJV")), 0x00010000u);
    FontProperty::setFontName(QStringLiteral("BIBLE"), QStringLiteral("KJV"), QStringLiteral("Cardo"));
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("BIBLE"), QStringLiteral("KJV")), 0x00020000u);
    EXPECT_EQ(FontProperty::getFontName(QStringLiteral("BIBLE"), QStringLiteral("KJV")), QStringLiteral("Cardo"));
    // Prefixed keys in use: no plain key leaks in, the built-in default does.
    setting(QStringLiteral("WEBBIBLE_FONT_NAME"), QStringLiteral("Cardo"));
    EXPECT_EQ(FontProperty::getForeground(QStringLiteral("BIBLE"), QStringLiteral("WEB")), hex("#303030"));
    setting(QStringLiteral("BIBLE_FONT_STYLE"), QStringLiteral("3"));
    EXPECT_EQ(FontProperty::getFontStyle(QStringLiteral("BIBLE"), QString()), 3);
    // WEB has a font name stored and so uses its own keys. The plain style 3 does not reach it,
    // and 0 is the default.
    EXPECT_EQ(FontProperty::getFontStyle(QStringLiteral("BIBLE"), QStringLiteral("WEB")), 0);
}

TEST_F(AppearanceTest, ColourTemplates)
{
    // Comes before the switch to night, which clears the cached program colours and so lets the
    // template's colours show.
    FontProperty::setColorTemplate(1);
    night(true);
    // No red component is stored for the bar at night, yet the next line expects a colour, so that
    // colour does not come from this setting.
    EXPECT_EQ(setting(QStringLiteral("NAVBARBACKGROUND_NIGHTMODE_BACKGROUND_RED")), QString());
    EXPECT_EQ(rgbOf(FontProperty::getNavBarBackground()), rgbOf(hex("#1c1c1c")));
    EXPECT_EQ(rgbOf(FontProperty::getBackground(QStringLiteral("NAVBARBACKGROUND"), false)), rgbOf(hex("#b7dbe4")));
    EXPECT_EQ(rgbOf(FontProperty::getForeground(QStringLiteral("DICT_GREEK_WORD"), QString(), false)),
              rgbOf(hex("#326E7D")));
    // Choosing a template also writes the colour type of the verse chooser: GREEN2 for template 1,
    // YELLOW2 for template 0.
    EXPECT_EQ(setting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE")), QStringLiteral("GREEN2"));
    // The current verse number is worked out from the verse numbers' colour: at night three
    // steps darker than #f8cc8c, which reads only 3.1:1 on the night background.
    FontProperty::setColorTemplate(2);
    EXPECT_EQ(rgbOf(FontProperty::getForeground(QStringLiteral("BIBLE_BOOK_SELECTED"), QString(), true)),
              rgbOf(hex("#866d4a")));

    // Template 0 leads back to the built-in colours, so none of the keys checked below may still
    // hold a value.
    FontProperty::setColorTemplate(0);
    EXPECT_EQ(setting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE")), QStringLiteral("YELLOW2"));
    // Red stands for the three components here. With 25 codes, two modes and two suffixes the
    // loops make 100 checks.
    const QStringList suffixes{QStringLiteral("_FOREGROUND_RED"), QStringLiteral("_BACKGROUND_RED")};
    for (const QString& code : FontProperty::getColorCodes())
        for (const QString& mode : {QString(), QStringLiteral("_NIGHTMODE")})
            for (const QString& suffix : suffixes)
                EXPECT_EQ(setting(code + mode + suffix), QString()) << (code + mode + suffix).toStdString();
    // Keeps the loop above meaningful, since a shortened list of codes would check less without
    // failing.
    EXPECT_EQ(FontProperty::getColorCodes().size(), 25);
}

TEST_F(AppearanceTest, DerivedShadesGoLighterOnDarkAndDarkerOnLight)
{
    night(false);
    // Both sides go through getColorPlus, so what is fixed here is the direction and the amount:
    // 10 down from #efefef by day, 10 up from #1b1b1b at night, and 15 up for dialogs.
    EXPECT_EQ(rgbOf(FontProperty::getSeparatorBackgroundColor()), rgbOf(MyColor::getColorPlus(hex("#efefef"), -10)));
    night(true);
    EXPECT_EQ(rgbOf(FontProperty::getSeparatorBackgroundColor()), rgbOf(MyColor::getColorPlus(hex("#1b1b1b"), 10)));
    EXPECT_EQ(rgbOf(FontProperty::getDialogBackgroundColor()), rgbOf(MyColor::getColorPlus(hex("#1b1b1b"), 15)));
}

TEST_F(AppearanceTest, NightModeFlagIsReadOnceFromTheSettings)
{
    // A flag left in the cache would hide the setting written next.
    SpecUtil::clearCachedNightMode();
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    EXPECT_TRUE(SpecUtil::isNightMode());
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("N"));
    EXPECT_TRUE(SpecUtil::isNightMode()) << "cached until the night switch";
    SpecUtil::clearCachedNightMode();
    EXPECT_FALSE(SpecUtil::isNightMode());
}

TEST_F(AppearanceTest, FontsSizesAndStyles)
{
    EXPECT_EQ(FontProperty::getFontName(QStringLiteral("BIBLE"), QString()), QStringLiteral("Sans"));
    EXPECT_EQ(FontProperty::getFontName(QStringLiteral("HEBREW_BIBLE"), QString()), QStringLiteral("Ezra SIL"));
    EXPECT_EQ(FontProperty::getFontName(QStringLiteral("DICT_GREEK_WORD"), QString()), QStringLiteral("Galatia SIL"));
    EXPECT_EQ(FontProperty::getHebrewTransliterationFont(), QStringLiteral("Gentium Plus"));
    EXPECT_EQ(FontProperty::getArial(), QStringLiteral("Serif"));
    EXPECT_EQ(FontProperty::getChineseFont(), QStringLiteral("Default"));
    EXPECT_EQ(FontProperty::getFontStyle(QStringLiteral("DICT_STRONG"), QString()), 1);
    EXPECT_EQ(FontProperty::getFontStyle(QStringLiteral("BIBLE_GREEK_TRANSLITERATION"), QString()), 2);
    // Family names are matched with their letter case.
    EXPECT_FALSE(FontProperty::containsInFonts(QStringLiteral("cardo")));
    EXPECT_TRUE(FontProperty::containsInFonts(QStringLiteral("Cardo")));

    struct Size {
        // Null means that nothing is stored; the loop writes an empty string for it.
        const char* stored;
        int size;
    };
    // A stored 3 is accepted and 2 is not, so the lower limit lies at 3. Text that is no number, a
    // negative number and a missing value all give 20.
    const Size sizes[] = {{nullptr, 20}, {"2", 20}, {"3", 3}, {"x", 20}, {"-4", 20}, {"33", 33}};
    for (const Size& s : sizes) {
        setting(QStringLiteral("BIBLE_FONT_SIZE"), QString::fromLatin1(s.stored ? s.stored : ""));
        EXPECT_EQ(FontProperty::getFontSize(), s.size) << (s.stored ? s.stored : "none");
    }

    struct Zoom {
        int from, step, to;
    };
    // Stepping stops at 7 and 71: from 70 one step reaches 71, and from 71 it changes nothing.
    // These limits belong to the step, since a size of 3 written to the setting is still read back
    // above.
    const Zoom zooms[] = {{70, 1, 71}, {71, 1, 71}, {8, -1, 7}, {7, -1, 7}, {20, -1, 19}};
    for (const Zoom& z : zooms) {
        // Sets the start anew for each row, so that the steps do not add up.
        FontProperty::setFontSize(z.from);
        FontProperty::increaseProgramFontSize(z.step);
        EXPECT_EQ(FontProperty::getFontSize(), z.to) << z.from << " " << z.step;
    }
}

TEST_F(AppearanceTest, TheProgramsOwnFontFamilies)
{
    const MyVector<QString> families = AppUtil::getFontCodeV();
    // Has to hold before elementAt(35) is asked for, as 36 entries make 35 the last index.
    ASSERT_EQ(families.size(), 36);
    EXPECT_EQ(families.elementAt(0), QStringLiteral("Galatia SIL"));
    EXPECT_EQ(families.elementAt(35), QStringLiteral("Tajawal"));
    EXPECT_EQ(AppUtil::getFontTypefaceV().size(), 36);
    const QStringList names = MyUtil::getAvailableFontFamilyNames();
    // Four general names come first and the program's own 36 families make up the rest.
    ASSERT_EQ(names.size(), 40);
    EXPECT_EQ(names.mid(0, 4), (QStringList{QStringLiteral("Default"), QStringLiteral("Sans"), QStringLiteral("Serif"),
                                            QStringLiteral("Monospace")}));
    ASSERT_TRUE(AppUtil::getGreekTypeface());
    EXPECT_EQ(AppUtil::getGreekTypeface()->family(), QStringLiteral("Galatia SIL"));
}

TEST_F(AppearanceTest, IconScaleLevels)
{
    struct Case {
        const char* setting;
        double multiplier;
        int fontSize;
    };
    // The font size is 16 times the multiplier with the fraction cut off: 16 × 1.1 = 17.6 gives
    // 17, and 16 × 0.65 = 10.4 gives 10. The unknown values 7 and junk fall back to 1.0.
    const Case cases[] = {{"DEFAULT", 1.0, 16}, {"-5", 0.65, 10}, {"-1", 0.95, 15}, {"+1", 1.1, 17},
                          {"+5", 1.3, 20},      {"3", 1.2, 19},   {"7", 1.0, 16},   {"junk", 1.0, 16}};
    for (const Case& c : cases) {
        // Must come before the buttons are constructed, because they take their font size at that
        // moment.
        useIconSize(c.setting);
        EXPECT_DOUBLE_EQ(SpecUtil::getIconSizeMultiplier(), c.multiplier) << c.setting;
        EXPECT_EQ(SpecUtil::getIconFontSize(), c.fontSize) << c.setting;
        // Styled buttons take the base font size once, and look alike by day and night.
        MyButtonBlue blue;
        MyButtonCream cream;
        MyButtonBrown brown;
        EXPECT_EQ(blue.fontSize, c.fontSize) << c.setting;
        EXPECT_EQ(blue.buttonStyle, QStringLiteral("lightblue"));
        EXPECT_EQ(cream.buttonStyle, QStringLiteral("cream"));
        EXPECT_EQ(brown.buttonStyle, QStringLiteral("brown"));
        EXPECT_EQ(brown.color, QColor(Qt::white));
    }

    useIconSize("DEFAULT");
    ImageView plain;
    SpecUtil::fillIconResizeParam2(&plain);
    EXPECT_EQ(plain.layout_width, 48);
    EXPECT_EQ(plain.layout_height, 48);
    MyToolBarButton button;
    LayoutParams params;
    button.setPadding(0, 0, 0, 0);
    // Writes the size into the separate params, whereas fillIconResizeParam2 sets it on the view
    // itself.
    SpecUtil::fillIconResizeParam(params, &button);
    EXPECT_EQ(params.width, 38);

    useIconSize("+5");
    ImageView padded;
    padded.setPadding(6, 6, 6, 6);
    SpecUtil::fillIconResizeParam2(&padded);
    // The padding is part of what is scaled: (48 + 6 + 6) × 1.3 = 78. Scaling 48 alone and adding
    // 12 afterwards would give about 74.
    EXPECT_EQ(padded.layout_width, 78);
    EXPECT_EQ(padded.layout_height, 78);
}

TEST_F(AppearanceTest, ToolbarIconsAreTintedByDayAndNight)
{
    for (const bool isNight : {true, false}) {
        night(isNight);
        // A new button for each mode, so that the tint of the night round cannot be taken for the
        // day's.
        MyToolBarButton b;
        b.setImageDrawable(SpecUtil::getSearchIcon(&b));
        ASSERT_TRUE(b.tint.has_value());
        // The names leave out alpha, so the comparison covers red, green and blue. The night value
        // is the built-in night colour of NAVBARICONFOREGROUND.
        EXPECT_EQ(b.tint->name(), QColor(isNight ? "#d0d0d0" : "#68573D").name()) << isNight;
    }
}

TEST_F(AppearanceTest, EveryIconTheProgramNamesIsBundled)
{
    QStringList names = SpecUtil::getIconAssetNames();
    // Names used outside the getters: default pictures of controls and the chapter buttons.
    names << QStringLiteral("icon_empty.png") << QStringLiteral("icon_ok.png") << QStringLiteral("icon_backup");
    // Three names were added above, so the getters must supply at least 110. Without this floor an
    // empty list would pass the loop.
    EXPECT_GE(names.size(), 113);
    for (const QString& name : names) {
        // The added names come with and without an extension, and both forms have to be found.
        EXPECT_TRUE(SpecUtil::hasAssetImage(name)) << name.toStdString();
        EXPECT_FALSE(SpecUtil::getAssetImage(name).isNull()) << name.toStdString();
    }
    EXPECT_FALSE(SpecUtil::hasAssetImage(QStringLiteral("icon_no_such_thing")));
    // The leading colon makes this a Qt resource path, so the picture is looked up inside the
    // program and not on disk.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/icon_search.svg")));
}

TEST_F(AppearanceTest, AssetPathsAndModulePictures)
{
    struct Case {
        const char* name;
        const char* path;
    };
    // Folder and extension are completed independently. icon_search gets both, maps/tile keeps its
    // folder and gets .png, and the .jpg name keeps its ending and gets images/.
    const Case cases[] = {{"icon_search", "images/icon_search.png"},
                          {"maps/tile", "maps/tile.png"},
                          {"download_image_map.jpg", "images/download_image_map.jpg"}};
    for (const Case& c : cases)
        EXPECT_EQ(SpecUtil::getAssetImagePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path));

    const QIcon dict = SpecUtil::getDownloadImageDictIcon();
    // QIcon has no equality operator, so cache keys are compared. Copies of an icon share the key,
    // while one loaded separately has its own, so this also shows that the same icon is handed out
    // again.
    EXPECT_EQ(SpecUtil::getDefDownloadImageIcon(QStringLiteral("X"), QStringLiteral("STRONG")).cacheKey(),
              dict.cacheKey());
    EXPECT_EQ(SpecUtil::getDefDownloadImageIcon(QStringLiteral("X"), QStringLiteral("AUDIOBIBLE")).cacheKey(),
              SpecUtil::getEmptyIcon().cacheKey());
    EXPECT_EQ(SpecUtil::getDefDownloadImageLargeIcon(std::nullopt).cacheKey(), SpecUtil::getEmptyIcon().cacheKey());
    SpecUtil::ModuleTypeFlags both;
    both.bible = true;
    both.map = true;
    // With both flags set, bible takes precedence over map.
    EXPECT_EQ(SpecUtil::getModuleImageKind(both), QStringLiteral("bible"));
}

TEST_F(AppearanceTest, DeviceIdentity)
{
    const QString random = MyUtil::getHostNameRandomID();
    // Seven digits starting with 1 to 8; the next check also rules out two sixes in a row.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-8][0-9]{6}$")).match(random).hasMatch()) << random.toStdString();
    EXPECT_FALSE(random.contains(QStringLiteral("66")));
    // A second call has to return the first value, since the identifier is built into other names.
    EXPECT_EQ(MyUtil::getHostNameRandomID(), random);
    // The second argument asks for the computer's identifier, and the first puts the random one
    // and a hyphen before it. With the defaults the result is empty.
    EXPECT_EQ(SpecUtil::getDeviceId(true, true), random + QStringLiteral("-") + services.deviceInfo.id);
    EXPECT_EQ(SpecUtil::getDeviceId(false, true), services.deviceInfo.id);
    EXPECT_EQ(SpecUtil::getDeviceId(), QString());
    EXPECT_EQ(SpecUtil::getHtmlDeviceId(), QString());

    // A stored name that is this computer's identifier in other letter case stays as it is.
    setting(QStringLiteral("HNAME"), services.deviceInfo.id.toUpper());
    EXPECT_EQ(MyUtil::getHostName(), services.deviceInfo.id.toUpper());
    // Without this the name found above could be returned again and the new setting would not be
    // looked at.
    MyUtilDialogs::resetIdentityCache();
    setting(QStringLiteral("HNAME"), QStringLiteral("copied-from-elsewhere"));
    // The stored name does not match this computer's identifier, so it is replaced by the random
    // one and written back to HNAME. That one is the same as before the reset, so it outlasts the
    // cache.
    EXPECT_EQ(MyUtil::getHostName(), random);
    EXPECT_EQ(setting(QStringLiteral("HNAME")), random);
}

TEST_F(AppearanceTest, WindowSizeAndOrientation)
{
    // A square window does not count as portrait; the height has to exceed the width, which one
    // more pixel does below. Each resize is followed by flush() before the question is asked.
    window.resize(800, 800);
    flush();
    EXPECT_FALSE(SpecUtil::isPortraitScreenOrientation());
    window.resize(800, 801);
    flush();
    EXPECT_TRUE(SpecUtil::isPortraitScreenOrientation());
    EXPECT_EQ(SpecUtil::getScreenWidthInPx(&window), 800);
    EXPECT_EQ(SpecUtil::getScreenWidthInPx(nullptr), 800) << "the last known width";
}
