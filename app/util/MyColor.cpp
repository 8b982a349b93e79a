/*
 * Keeps a table of named colours that is filled on first use, and does brightness arithmetic on
 * RGB integers. The lookups call fill(), which sends the built-in names through addColor() into
 * three parallel lists and a lower-case map. A text becomes a colour by way of the map and
 * parseColor, a colour becomes a name by way of its hex text. The brightening and darkening
 * methods choose an amount from getColorAverage() and leave the channel work to getColorPlus().
 */
#include "util/MyColor.h"

#include "util/LegacyExtensions.h"
#include "util/MyHashMap.h"
#include "util/MyVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The three lists run in parallel: one index means the same colour in each, which getColorName()
// relies on. The map is separate and may hold two keys for one colour.
struct Table {
    MyVector<QString> colorNameV;
    MyVector<quint32> colorIntegerV;
    MyVector<QString> colorHexV;
    MyHashMap<QString, quint32> colorMap;
    bool filled = false;
};

// A local static is built on the first call, so colours can be looked up while other static
// objects are still being set up.
Table& table()
{
    static Table t;
    return t;
}

struct NamedColor {
    const char* name;
    quint32 rgb;
};

// The order counts, because a search by hex text stops at the first match: 0xff00ff is reported as
// "Fuchsia" and not "Magenta", 0x00ffff as "Aqua" and not "Cyan".
const NamedColor namedColors[] = {
    {"Indian Red", 0xcd5c5c},
    {"Light Coral", 0xf08080},
    {"Salmon", 0xfa8072},
    {"Dark Salmon", 0xe9967a},
    {"Light Salmon", 0xffa07a},
    {"Red", 0xff0000},
    {"Crimson", 0xdc143c},
    {"Fire Brick", 0xb22222},
    {"Dark Red", 0x8b0000},
    {"Pink", 0xffc0cb},
    {"Light Pink", 0xffb6c1},
    {"Hot Pink", 0xff69b4},
    {"Deep Pink", 0xff1493},
    {"Medium Violet Red", 0xc71585},
    {"Pale Violet Red", 0xdb7093},
    {"Lavender", 0xe6e6fa},
    {"Thistle", 0xd8bfd8},
    {"Plum", 0xdda0dd},
    {"Violet", 0xee82ee},
    {"Orchid", 0xda70d6},
    {"Fuchsia", 0xff00ff},
    {"Magenta", 0xff00ff},
    {"Medium Orchid", 0xba55d3},
    {"Medium Purple", 0x9370db},
    {"Blue Violet", 0x8a2be2},
    {"Dark Violet", 0x9400d3},
    {"Dark Orchid", 0x9932cc},
    {"Dark Magenta", 0x8b008b},
    {"Purple", 0x800080},
    {"Indigo", 0x4b0082},
    {"Dark Slate Blue", 0x483d8b},
    {"Slate Blue", 0x6a5acd},
    {"Medium Slate Blue", 0x7b68ee},
    {"Light Salmon", 0xffa07a},
    {"Coral", 0xff7f50},
    {"Tomato", 0xff6347},
    {"Orange Red", 0xff4500},
    {"Dark Orange", 0xff8c00},
    {"Orange", 0xffa500},
    {"Gold", 0xffd700},
    {"Yellow", 0xffff00},
    {"Light Yellow", 0xffffe0},
    {"Lemon Chiffon", 0xfffacd},
    {"Light Goldenrod Yellow", 0xfafad2},
    {"Papaya Whip", 0xffefd5},
    {"Moccasin", 0xffe4b5},
    {"Peach Puff", 0xffdab9},
    {"Pale Goldenrod", 0xeee8aa},
    {"Khaki", 0xf0e68c},
    {"Dark Khaki", 0xbdb76b},
    {"Green Yellow", 0xadff2f},
    {"Chartreuse", 0x7fff00},
    {"Lawn Green", 0x7cfc00},
    {"Lime", 0x00ff00},
    {"Lime Green", 0x32cd32},
    {"Pale Green", 0x98fb98},
    {"Light Green", 0x90ee90},
    {"Medium Spring Green", 0x00fa9a},
    {"Spring Green", 0x00ff7f},
    {"Medium Sea Green", 0x3cb371},
    {"Sea Green", 0x2e8b57},
    {"Forest Green", 0x228b22},
    {"Green", 0x008000},
    {"Dark Green", 0x006400},
    {"Yellow Green", 0x9acd32},
    {"Olive Drab", 0x6b8e23},
    {"Olive", 0x808000},
    {"Dark Olive Green", 0x556b2f},
    {"Medium Aquamarine", 0x66cdaa},
    {"Dark Sea Green", 0x8fbc8f},
    {"Light Sea Green", 0x20b2aa},
    {"Dark Cyan", 0x008b8b},
    {"Teal", 0x008080},
    {"Aqua", 0x00ffff},
    {"Cyan", 0x00ffff},
    {"Light Cyan", 0xe0ffff},
    {"Pale Turquoise", 0xafeeee},
    {"Aquamarine", 0x7fffd4},
    {"Turquoise", 0x40e0d0},
    {"Medium Turquoise", 0x48d1cc},
    {"Dark Turquoise", 0x00ced1},
    {"Cadet Blue", 0x5f9ea0},
    {"Steel Blue", 0x4682b4},
    {"Light Steel Blue", 0xb0c4de},
    {"Powder Blue", 0xb0e0e6},
    {"Light Blue", 0xadd8e6},
    {"Sky Blue", 0x87ceeb},
    {"Light Sky Blue", 0x87cefa},
    {"Deep Sky Blue", 0x00bfff},
    {"Dodger Blue", 0x1e90ff},
    {"Cornflower Blue", 0x6495ed},
    {"Royal Blue", 0x4169e1},
    {"Blue", 0x0000ff},
    {"Medium Blue", 0x0000cd},
    {"Dark Blue", 0x00008b},
    {"Navy", 0x000080},
    {"Midnight Blue", 0x191970},
    {"Cornsilk", 0xfff8dc},
    {"Blanched Almond", 0xffebcd},
    {"Bisque", 0xffe4c4},
    {"Navajo White", 0xffdead},
    {"Wheat", 0xf5deb3},
    {"Burly Wood", 0xdeb887},
    {"Tan", 0xd2b48c},
    {"Rosy Brown", 0xbc8f8f},
    {"Sandy Brown", 0xf4a460},
    {"Goldenrod", 0xdaa520},
    {"Dark Goldenrod", 0xb8860b},
    {"Peru", 0xcd853f},
    {"Chocolate", 0xd2691e},
    {"Saddle Brown", 0x8b4513},
    {"Sienna", 0xa0522d},
    {"Brown", 0xa52a2a},
    {"Maroon", 0x800000},
    {"White", 0xffffff},
    {"Snow", 0xfffafa},
    {"Honeydew", 0xf0fff0},
    {"Mint Cream", 0xf5fffa},
    {"Azure", 0xf0ffff},
    {"Alice Blue", 0xf0f8ff},
    {"Ghost White", 0xf8f8ff},
    {"White Smoke", 0xf5f5f5},
    {"Seashell", 0xfff5ee},
    {"Beige", 0xf5f5dc},
    {"Old Lace", 0xfdf5e6},
    {"Floral White", 0xfffaf0},
    {"Ivory", 0xfffff0},
    {"Antique White", 0xfaebd7},
    {"Linen", 0xfaf0e6},
    {"Lavender Blush", 0xfff0f5},
    {"Misty Rose", 0xffe4e1},
    {"Gainsboro", 0xdcdcdc},
    {"Light Grey", 0xd3d3d3},
    {"Silver", 0xc0c0c0},
    {"Gray", 0xa9a9a9},
    {"Grey", 0xa9a9a9},
    {"Dark Gray", 0x808080},
    {"Dim Gray", 0x696969},
    {"Light Slate Gray", 0x778899},
    {"Slate Gray", 0x708090},
    {"Dark Slate Gray", 0x2f4f4f},
    {"Black", 0x000000},
};

} // namespace

void MyColor::fill()
{
    Table& t = table();
    if (t.filled)
        return;
    // From here on fill() returns early, so repeated lookups do not append the names a second
    // time.
    t.filled = true;
    for (const NamedColor& c : namedColors)
        addColor(QString::fromLatin1(c.name), c.rgb);
}

// Appends to all three lists together; adding to just one of them would shift every later index
// against the others.
void MyColor::addColor(const QString& name, quint32 color)
{
    Table& t = table();
    t.colorNameV.add(name);
    t.colorIntegerV.add(color);
    t.colorHexV.add(getColorHexString(color));
    const QString lower = name.toLower();
    t.colorMap.put(lower, color);
    if (lower.contains(u' '))
        t.colorMap.put(QString(lower).remove(u' '), color);
}

std::optional<quint32> MyColor::getColor(const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    fill();
    QString colorText = text;
    // The keys are lower case and the text is looked up as given, so "Red" misses the entry "red"
    // and goes on to parseColor unchanged.
    const auto& map = table().colorMap.map;
    // A table value has no alpha bits. Turning it into hex text sends names and "#" texts through
    // the same parser, which settles the alpha for both.
    if (const auto it = map.find(text); it != map.end())
        colorText = getColorHexString(it->second);
    try {
        return LegacyExtensions::parseColor(colorText);
    } catch (...) {
        // Text that names no colour has none; the caller keeps its own.
        return std::nullopt;
    }
}

QString MyColor::getColorHexString(std::optional<quint32> color)
{
    if (!color)
        return QString();
    // The mask drops alpha and the padding keeps six digits: 0xff000080 becomes "#000080", where
    // unpadded digits would give "#80".
    return QStringLiteral("#%1").arg(*color & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString MyColor::getColorName(const QString& hex)
{
    fill();
    // The stored texts have lower-case digits, so "#FF0000" finds nothing while "#ff0000" finds
    // "Red".
    const int i = table().colorHexV.indexOf(hex);
    return i < 0 ? QStringLiteral("") : table().colorNameV.get(i);
}

QString MyColor::getColorNameForInt(std::optional<quint32> color)
{
    if (!color)
        return QString();
    return getColorName(getColorHexString(color));
}

// Index i here belongs to index i of getHtmlNameArray(). The list is returned by value, so a
// caller's changes do not reach the table.
QStringList MyColor::getHtmlHexArray()
{
    fill();
    return table().colorHexV.list;
}

QStringList MyColor::getHtmlNameArray()
{
    fill();
    return table().colorNameV.list;
}

double MyColor::contrastRatio(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is made linear first, then weighted, with green counting
    // most. The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller makes the order of the arguments irrelevant. The added 0.05 keeps the
    // division by black finite: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whole-number division of the plain channel sum: pure red gives 255 / 3 = 85 and so counts as
// dark. Alpha plays no part.
int MyColor::getColorAverage(quint32 color)
{
    return (LegacyExtensions::red(color) + LegacyExtensions::green(color) + LegacyExtensions::blue(color)) / 3;
}

bool MyColor::isMediumColor(quint32 color)
{
    const int a = getColorAverage(color);
    // The middle third overlaps both halves: an average of 100 is dark and medium, 150 bright and
    // medium. The dark third therefore ends at 85 and the bright third starts at 170.
    return a >= 86 && a <= 169;
}

// Scales all channels by one factor, which keeps their proportions. For 0x102030 and 30 the
// average rises from 32 to 62, the factor is 1.9375 and the result is 0x1f3e5d.
quint32 MyColor::getColorPlus(quint32 color, int amount)
{
    if (amount == 0)
        return color;
    int r = LegacyExtensions::red(color), g = LegacyExtensions::green(color), b = LegacyExtensions::blue(color);
    if (r == 0 && g == 0 && b == 0)
        r = g = b = 1; // so that black can be brightened
    // Replacing black by 1, 1, 1 above also keeps this average above 0, so the division below has
    // a finite result.
    const double avg = (r + g + b) / 3.0;
    // Darkening by more than the average ends in black, and a later brightening from there yields
    // only grey.
    const double target = std::clamp(avg + amount, 0.0, 255.0);
    const double factor = target / avg;
    int c[3] = {std::min(255, int(r * factor)), std::min(255, int(g * factor)), std::min(255, int(b * factor))};
    const int saturated = int(std::count(std::begin(c), std::end(c), 255));
    // A channel cut off at 255 loses part of the gain. Pure red plus 30 first stays at 255, 0, 0,
    // so the shortfall is the whole 30; times 1.3 it lifts green and blue to 39.
    if (amount > 0 && saturated > 0) {
        // Push the other channels up so the colour still gains about the asked brightness.
        int shortfall = amount + int(std::trunc(avg - (c[0] + c[1] + c[2]) / 3.0));
        if (std::abs(shortfall) > 4) {
            // The fewer channels are still open, the more each of them has to carry. With all
            // three at 255 nothing is left to raise and white stays white.
            if (saturated == 1)
                shortfall = int(shortfall * 1.3);
            else if (saturated == 2)
                shortfall = int(shortfall * 1.6);
            for (int& ch : c)
                if (ch != 255)
                    ch = std::clamp(ch + shortfall, 0, 255);
        }
    }
    return quint32(c[0]) << 16 | quint32(c[1]) << 8 | quint32(c[2]);
}

quint32 MyColor::darkerOrBrighter(quint32 color, int amount)
{
    return getColorPlus(color, isDarkColor(color) ? amount : -amount);
}

quint32 MyColor::toBright(quint32 color)
{
    const int a = getColorAverage(color);
    // A colour that is bright already gets the usual step; a darker one is lifted to an average of
    // about 160, so an average of 100 asks for 60 more.
    return getColorPlus(color, a >= 128 ? 30 : 160 - a);
}

quint32 MyColor::toDark(quint32 color)
{
    const int a = getColorAverage(color);
    // The mirror image of toBright(): a brighter colour is brought down to an average of about
    // 100, so an average of 200 asks for -100.
    return getColorPlus(color, a <= 128 ? -30 : 100 - a);
}

quint32 MyColor::toBrightThird(quint32 color)
{
    // Six steps carry even black into the bright third, by averages of about 31, 61, 91, 121, 151
    // and 181. The limit also ends the loop for colours that gain less per step.
    for (int step = 0; step < 6 && (isDarkColor(color) || isMediumColor(color)); ++step)
        color = getColorPlus(color, 30);
    return color;
}

quint32 MyColor::toDarkThird(quint32 color)
{
    // White needs all six steps, by averages of about 225, 195, 165, 135, 105 and 75.
    for (int step = 0; step < 6 && (isBrightColor(color) || isMediumColor(color)); ++step)
        color = getColorPlus(color, -30);
    return color;
}
