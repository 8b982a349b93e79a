#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

/// Colours by name, "#" colour texts and the brightness maths of the day and
/// night looks. Colour integers are 0xAARRGGBB; the brightness functions
/// return alpha 0, which LegacyExtensions::toColor makes opaque.
class MyColor {
public:
    /// Builds the named-colour table once; the lookups call it themselves.
    static void fill();
    /// Appends a name to the table (also under its lower-case name without blanks).
    static void addColor(const QString& name, quint32 color);

    /// A table name in lower case ("indian red" or "indianred") or a "#"
    /// colour text; nothing for null, unknown names and bad texts. Named
    /// colours come back opaque.
    static std::optional<quint32> getColor(const QString& text);
    /// "#" and six lower-case hex digits of the low 24 bits; null for nothing.
    static QString getColorHexString(std::optional<quint32> color);
    /// The first name whose hex text equals hex exactly, or the empty text.
    static QString getColorName(const QString& hex);
    /// The name of the colour (alpha ignored), the empty text when it has
    /// none, null for nothing.
    static QString getColorNameForInt(std::optional<quint32> color);
    static QStringList getHtmlHexArray();
    /// The 142 names in table order, "Light Salmon" twice included.
    static QStringList getHtmlNameArray();

    static int getColorAverage(quint32 color);
    /// How far apart two colours read, 1 (equal) to 21 (black on white); body text needs 4.5.
    static double contrastRatio(const QColor& a, const QColor& b);
    static bool isDarkColor(quint32 color) { return getColorAverage(color) < 128; }
    static bool isBrightColor(quint32 color) { return !isDarkColor(color); }
    static bool isMediumColor(quint32 color);
    static bool isBrightThird(quint32 color) { return !isDarkColor(color) && !isMediumColor(color); }
    static bool isDarkThird(quint32 color) { return !isBrightColor(color) && !isMediumColor(color); }

    /// Brightens (positive amount) or darkens a colour keeping its hue; the
    /// result has alpha 0 unless amount is 0.
    static quint32 getColorPlus(quint32 color, int amount);
    static quint32 brighter(quint32 color) { return getColorPlus(color, 30); }
    static quint32 darker(quint32 color) { return getColorPlus(color, -30); }
    /// A dark colour brightened by amount, any other darkened by it.
    static quint32 darkerOrBrighter(quint32 color, int amount);
    static quint32 toBright(quint32 color);
    static quint32 toDark(quint32 color);
    /// Brightens by 30 at most six times, until the colour is in the bright third.
    static quint32 toBrightThird(quint32 color);
    /// Darkens by 30 at most six times, until the colour is in the dark third.
    static quint32 toDarkThird(quint32 color);

    // The program's own palette, all opaque.
    static inline const QColor MyBlue2 = QColor(QRgb(0x1468cf));
    static inline const QColor MyBlue3 = QColor(QRgb(0x2d8de1));
    static inline const QColor MyBlue4 = QColor(QRgb(0x45a3e6));
    static inline const QColor MyBrown1 = QColor(QRgb(0xd89001));
    static inline const QColor MyBrown2 = QColor(QRgb(0xffa602));
    static inline const QColor MyCream2 = QColor(QRgb(0xbd9d64));
    static inline const QColor MyCream3 = QColor(QRgb(0xc3ab7f));
    static inline const QColor MyCyan2 = QColor(QRgb(0x0aa3a4));
    static inline const QColor MyCyan3 = QColor(QRgb(0x17c9bb));
    static inline const QColor MyGray1 = QColor(QRgb(0x333333));
    static inline const QColor MyGray2 = QColor(QRgb(0x555555));
    static inline const QColor MyGray3 = QColor(QRgb(0x777777));
    static inline const QColor MyGray5 = QColor(QRgb(0xaaaaaa));
    static inline const QColor MyGreen2 = QColor(QRgb(0x25890d));
    static inline const QColor MyGreen3 = QColor(QRgb(0x44b21a));
    static inline const QColor MyOrange1 = QColor(QRgb(0xe24105));
    static inline const QColor MyOrange2 = QColor(QRgb(0xeb670f));
    static inline const QColor MyOrange3 = QColor(QRgb(0xf08818));
    static inline const QColor MyOrange4 = QColor(QRgb(0xf5a23e));
    static inline const QColor MyPurple2 = QColor(QRgb(0x471790));
    static inline const QColor MyPurple3 = QColor(QRgb(0x5326b5));
    static inline const QColor MyRed2 = QColor(QRgb(0xe31c3e));
    static inline const QColor MyRed3 = QColor(QRgb(0xdf476d));
    static inline const QColor MyWhite1 = QColor(QRgb(0xcccccc));
    static inline const QColor MyWhite2 = QColor(QRgb(0xdddddd));
    static inline const QColor MyWhite4 = QColor(QRgb(0xf2f2f2));
    static inline const QColor GRAY = QColor(QRgb(0x888888));
    static inline const QColor LTGRAY = QColor(QRgb(0xcccccc));
};
