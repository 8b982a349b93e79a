/*
 * Pins down color parsing, the HTML name table, the brightness classes and the arithmetic that
 * lightens or darkens a color. Brightness is the truncated mean of the three channels, and both
 * the classes and the shifts build on it: the toBright and toDark families move a color until it
 * reaches the wanted class. Expected values are exact, so a change in rounding shows up here.
 */
#include "TestPrinters.h"

#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

#include <gtest/gtest.h>

namespace {

quint32 rgb(int r, int g, int b)
{
    return LegacyExtensions::rgb(r, g, b);
}

} // namespace

TEST(MyColor, GetColor)
{
    // Names match in lower case, with or without their spaces. Three hex digits are doubled (#abc
    // becomes aabbcc), six get the alpha FF, and eight bring their own alpha first. Text of
    // another length, such as #ab, gives no color.
    const struct {
        QString text;
        std::optional<quint32> expected;
    } cases[] = {
        {"red", 0xFFFF0000u},
        {"Red", std::nullopt},
        {"indian red", 0xFFCD5C5Cu},
        {"indianred", 0xFFCD5C5Cu},
        {"lightgoldenrodyellow", 0xFFFAFAD2u},
        {"light goldenrod yellow", 0xFFFAFAD2u},
        {"#abc", 0xFFAABBCCu},
        {"#80ff0000", 0x80FF0000u},
        {"#00ff00", 0xFF00FF00u},
        {"", std::nullopt},
        {"#ab", std::nullopt},
        {"transparent", std::nullopt},
        {"#ggg", std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyColor::getColor(c.text), c.expected) << c.text;
}

TEST(MyColor, HexTextsAndNames)
{
    EXPECT_EQ(MyColor::getColorHexString(0xFFFF0000u), "#ff0000");
    EXPECT_EQ(MyColor::getColorHexString(0x000000FFu), "#0000ff");
    EXPECT_TRUE(MyColor::getColorHexString(std::nullopt).isNull());

    // The alpha byte plays no part in the lookup, so 0x12FF00FF is still Fuchsia. An unknown color
    // gives an empty name, a missing one a null name.
    EXPECT_EQ(MyColor::getColorNameForInt(rgb(255, 0, 255)), "Fuchsia");
    EXPECT_EQ(MyColor::getColorNameForInt(0x12FF00FFu), "Fuchsia");
    EXPECT_EQ(MyColor::getColorNameForInt(rgb(1, 2, 3)), "");
    EXPECT_TRUE(MyColor::getColorNameForInt(std::nullopt).isNull());
    EXPECT_EQ(MyColor::getColorName("#ff00ff"), "Fuchsia");
    EXPECT_EQ(MyColor::getColorName("#FF00FF"), "");
    EXPECT_EQ(MyColor::getColorName("#a9a9a9"), "Gray");

    const QStringList names = MyColor::getHtmlNameArray();
    const QStringList hexes = MyColor::getHtmlHexArray();
    ASSERT_EQ(names.size(), 142);
    ASSERT_EQ(hexes.size(), 142);
    // Light Salmon stands in the table twice. The round trip below works for both places because
    // they must carry the same hex text.
    EXPECT_EQ(names[4], "Light Salmon");
    EXPECT_EQ(names[33], "Light Salmon");
    EXPECT_EQ(names.first(), "Indian Red");
    EXPECT_EQ(names.last(), "Black");
    EXPECT_EQ(hexes.first(), "#cd5c5c");
    EXPECT_EQ(hexes.last(), "#000000");
    // Every table entry can be found again by its lower-case name.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(MyColor::getColorHexString(MyColor::getColor(names[i].toLower())), hexes[i]) << names[i];
}

TEST(MyColor, BrightnessClasses)
{
    // Dark ends at 127. The thirds are separate from that split: up to 85 dark, 86 to 169 medium,
    // from 170 bright, so 127 is both dark and medium.
    const struct {
        int average;
        bool dark, medium, brightThird, darkThird;
    } cases[] = {
        {0, true, false, false, true},      {85, true, false, false, true},
        {86, true, true, false, false},     {127, true, true, false, false},
        {128, false, true, false, false},   {169, false, true, false, false},
        {170, false, false, true, false},   {255, false, false, true, false},
    };
    for (const auto& c : cases) {
        const quint32 gray = rgb(c.average, c.average, c.average);
        EXPECT_EQ(MyColor::getColorAverage(gray), c.average);
        EXPECT_EQ(MyColor::isDarkColor(gray), c.dark) << c.average;
        EXPECT_EQ(MyColor::isBrightColor(gray), !c.dark) << c.average;
        EXPECT_EQ(MyColor::isMediumColor(gray), c.medium) << c.average;
        EXPECT_EQ(MyColor::isBrightThird(gray), c.brightThird) << c.average;
        EXPECT_EQ(MyColor::isDarkThird(gray), c.darkThird) << c.average;
    }
    // (1 + 1 + 2) / 3 is 1.33 and is cut to 1.
    EXPECT_EQ(MyColor::getColorAverage(rgb(1, 1, 2)), 1);
}

TEST(MyColor, GetColorPlus)
{
    // The amount shifts the average, and the channels scale with it: (100, 50, 0) averages 50, -30
    // makes that 20, and the factor 0.4 gives (40, 20, 0). A channel at 255 stays there while the
    // lower ones rise. Amount 0 returns the color unchanged, alpha included.
    const struct {
        quint32 color;
        int amount;
        quint32 expected;
    } cases[] = {
        {rgb(0, 0, 0), 30, rgb(31, 31, 31)},
        {rgb(0, 0, 0), -30, rgb(0, 0, 0)},
        {rgb(255, 0, 0), 30, rgb(255, 39, 39)},
        {rgb(100, 100, 100), 30, rgb(130, 130, 130)},
        {rgb(100, 50, 0), -30, rgb(40, 20, 0)},
        {rgb(255, 255, 0), 30, rgb(255, 255, 48)},
        {rgb(255, 255, 255), 30, rgb(255, 255, 255)},
        {0x80102030u, 0, 0x80102030u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyColor::getColorPlus(c.color, c.amount), c.expected)
            << std::hex << c.color << " " << std::dec << c.amount;
    EXPECT_EQ(MyColor::getColorPlus(0x80646464u, 30) >> 24, 0u);
    EXPECT_EQ(MyColor::brighter(rgb(100, 100, 100)), rgb(130, 130, 130));
    EXPECT_EQ(MyColor::darker(rgb(100, 100, 100)), rgb(70, 70, 70));
    // 100 x (115 / 100) is just below 115 in binary floating point.
    EXPECT_EQ(MyColor::darkerOrBrighter(rgb(100, 100, 100), 15), rgb(114, 114, 114));
    // A bright color goes down instead: 200 becomes 185, while the dark 100 above went up.
    EXPECT_EQ(MyColor::darkerOrBrighter(rgb(200, 200, 200), 15), rgb(185, 185, 185));
}

TEST(MyColor, TowardsBrightAndDark)
{
    // 128 already counts as bright and is still raised by 30. The thirds further down differ: a
    // color that is already in the bright third comes back unchanged.
    EXPECT_EQ(MyColor::toBright(rgb(128, 128, 128)), rgb(158, 158, 158));
    EXPECT_EQ(MyColor::toBright(rgb(40, 40, 40)), rgb(160, 160, 160));
    EXPECT_EQ(MyColor::toDark(rgb(128, 128, 128)), rgb(98, 98, 98));
    EXPECT_EQ(MyColor::toDark(rgb(200, 200, 200)), rgb(100, 100, 100));

    // Black needs all six steps.
    quint32 expected = rgb(0, 0, 0);
    // Stepping with getColorPlus itself carries the rounding of each step into the expected value.
    for (int i = 0; i < 6; ++i)
        expected = MyColor::getColorPlus(expected, 30);
    EXPECT_EQ(MyColor::toBrightThird(rgb(0, 0, 0)), expected);
    EXPECT_EQ(MyColor::toBrightThird(rgb(200, 200, 200)), rgb(200, 200, 200));
    EXPECT_EQ(MyColor::toDarkThird(rgb(100, 100, 100)), rgb(70, 70, 70));
    // Six steps of 30 lead from 255 to 75; after five it is 105, still above the limit of 85.
    EXPECT_EQ(MyColor::toDarkThird(rgb(255, 255, 255)), rgb(75, 75, 75));
    EXPECT_TRUE(MyColor::isDarkThird(MyColor::toDarkThird(rgb(255, 255, 255))));
}

TEST(MyColor, PaletteIsOpaque)
{
    EXPECT_EQ(MyColor::MyBlue2.rgba(), 0xFF1468CFu);
    EXPECT_EQ(MyColor::LTGRAY.rgba(), 0xFFCCCCCCu);
    EXPECT_EQ(MyColor::GRAY.rgba(), 0xFF888888u);
    EXPECT_EQ(MyColor::MyRed2.alpha(), 255);
}
