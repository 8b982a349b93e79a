#pragma once

#include "util/MyVector.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The program's look: every coloured surface and styled kind of text is a
/// named element ("BIBLE", "PROGRAMBACKGROUND", ...) with a foreground and a
/// background colour for day and night and a font family, size and style,
/// stored in the settings table with built-in defaults. Colours are
/// 0xAARRGGBB; stored colours come back with alpha 0 (opaque to toColor),
/// built-in defaults opaque. Until the system database is open every reader
/// returns its default without touching the store.
class FontProperty {
public:
    // ---- Colours ----

    /// Whether a font family is stored under prefix + name + "_FONT_NAME":
    /// the test that makes colour and font reads use the prefixed keys.
    static bool isInitializedFont(const QString& name, const QString& prefix);

    /// The foreground of an element; night defaults to the current mode.
    static quint32 getForeground(const QString& name, const QString& prefix = QString(),
                                 std::optional<bool> night = std::nullopt);
    static quint32 getBackground(const QString& name, std::optional<bool> night = std::nullopt);
    /// The stored colour of a ready key, or def when its red component is absent.
    static quint32 getPropertyForeground(const QString& key, quint32 def, bool night);
    static quint32 getPropertyBackground(const QString& key, quint32 def, bool night);
    static quint32 getDefaultForeground(const QString& name, bool night);
    static quint32 getDefaultBackground(const QString& name, bool night);

    /// Cached until the cache is emptied (clearProgramColorCache, removeAllColors).
    static quint32 getProgramForeground();
    static quint32 getProgramBackground();
    static quint32 getNavBarForeground();
    static quint32 getNavBarBackground();
    static quint32 getNavBarIconForeground(std::optional<bool> night = std::nullopt);
    static quint32 getMenuForeground();
    static quint32 getMenuBackground();
    static quint32 getWarningForeground();
    /// Empties the two cached program colours (night switch, colour changes, migrations).
    static void clearProgramColorCache();

    static void setForeground(const QString& name, quint32 colour, bool night);
    static void setPropertyForeground(const QString& key, quint32 colour, bool night);
    static void setBackground(const QString& name, quint32 colour, bool night);
    static void setPropertyBackground(const QString& key, quint32 colour, bool night);
    static void removeForeground(const QString& name, bool night);
    static void removePropertyForeground(const QString& key, bool night);
    static void removeBackground(const QString& name, bool night);
    static void removePropertyBackground(const QString& key, bool night);
    static void setForegrounds(const MyVector<QString>& names, quint32 colour, bool night);
    /// Deletes every colour key of the 25 elements for the mode and empties the caches.
    static void removeAllColors(bool night);
    /// Template 0 (defaults) to 8, for both modes.
    static void setColorTemplate(int colorTemplate);
    static void setColorTemplate2(bool night, int colorTemplate);

    // Shades derived from the current colours.
    static quint32 getSeparatorBackgroundColor();
    static quint32 getDialogBackgroundColor();
    static quint32 getLayoutRowPressedBackgroundColor();
    static quint32 getProgramBackgroundBrighterColor(int amount = 35);
    static quint32 getNavBarButtonPressedBackgroundColor();
    static quint32 getProgramForegroundBrighterColor();
    static quint32 getMenuRowPressedBackgroundColor();
    static quint32 getButtonPressedBackgroundColor();
    static quint32 getBadgeBackground();
    static quint32 getBadgeForeground();

    /// The 25 element codes, "BIBLE" to "MENUBACKGROUND", then "WARNING".
    static const QStringList& getColorCodes();

    // ---- Fonts ----

    static QString getFontName(const QString& name, const QString& prefix);
    /// The family stored under key + "_FONT_NAME", else def.
    static QString getPropertyFontName(const QString& key, const QString& def);
    /// The built-in family; for "BIBLE" the prefix names the Bible module.
    static QString getDefaultFontName(const QString& name, const QString& prefix);
    static void setFontName(const QString& name, const QString& prefix, const QString& family);
    static void setPropertyFontName(const QString& key, const QString& family);
    /// The first family of the list that is available; null when none is.
    static QString getFont(const MyVector<QString>& families);
    static bool containsInFonts(const QString& family);
    static QString getGeorgia();
    static QString getArial();
    static QString getHebrewFont();
    static QString getGreekFont();
    static QString getHebrewTransliterationFont();
    static QString getCode2000Font();
    static QString getKoreanFont();
    static QString getChineseFont();

    /// The Bible text size (20 when none above 2 is stored).
    static int getFontSize();
    static int getProgramFontSize() { return getFontSize(); }
    static int getPropertyFontSize(const QString& key, int def);
    static void setFontSize(int size);
    static void setPropertyFontSize(const QString& key, int size);
    /// Zooms the Bible text by step within 7 to 71.
    static void increaseProgramFontSize(int step);

    /// Bit set: 1 bold, 2 italic.
    static int getFontStyle(const QString& name, const QString& prefix);
    static int getPropertyFontStyle(const QString& key, int def);
    static int getDefaultFontStyle(const QString& name);

    /// Forgets the cached font lists (tests only: they are fixed for a run).
    static void resetFontCaches();
};
