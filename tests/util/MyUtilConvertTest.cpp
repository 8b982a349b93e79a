/*
 * Checks the conversion of texts and QVariant values to numbers and booleans, and of bytes to hex
 * text. Unreadable text gives a default, zero or false instead of an error. Only toInt separates a
 * null value, which gives an empty optional, from a type it cannot convert, which throws.
 */
#include "TestPrinters.h"

#include "util/MyException.h"
#include "util/MyUtilConvert.h"

#include <gtest/gtest.h>

TEST(MyUtilConvert, StringToNumbers)
{
    // asInt equals def where the text is no whole int: 1.5, 0x10 and 1e3 fall back, and so does
    // 99999999999, which is above 2147483647 but still fits a qint64.
    const struct {
        QString text;
        int def;
        int asInt;
        qint64 asLong;
        double asDouble;
    } cases[] = {
        {"x", 7, 7, 0, 0.0},
        {"", 7, 7, 0, 0.0},
        {QString(), 3, 3, 0, 0.0},
        {"42", 0, 42, 42, 42.0},
        {"-5", 0, -5, -5, -5.0},
        {" 12 ", 0, 12, 12, 12.0},
        {"1.5", 9, 9, 0, 1.5},
        {"0x10", 9, 9, 0, 0.0},
        {"99999999999", 1, 1, 99999999999LL, 99999999999.0},
        {"1e3", 2, 2, 0, 1000.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtilConvert::stringToInt(c.text, c.def), c.asInt) << c.text;
        EXPECT_EQ(MyUtilConvert::stringToLong(c.text), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(MyUtilConvert::stringToDouble(c.text), c.asDouble) << c.text;
        EXPECT_DOUBLE_EQ(MyUtilConvert::toDouble(c.text), c.asDouble) << c.text;
    }
}

TEST(MyUtilConvert, ToInt)
{
    EXPECT_EQ(MyUtilConvert::toInt(true), 1);
    EXPECT_EQ(MyUtilConvert::toInt(false), 0);
    EXPECT_EQ(MyUtilConvert::toInt(17), 17);
    // The fraction is cut towards zero, so this gives -2 and not -3.
    EXPECT_EQ(MyUtilConvert::toInt(-2.9), -2);
    EXPECT_EQ(MyUtilConvert::toInt(2.9), 2);
    EXPECT_EQ(MyUtilConvert::toInt(QString("31")), 31);
    EXPECT_EQ(MyUtilConvert::toInt(QString("abc")), 0);
    EXPECT_FALSE(MyUtilConvert::toInt(QVariant()).has_value());
    EXPECT_THROW(MyUtilConvert::toInt(QVariant::fromValue(QByteArray("x"))), MyException);
}

TEST(MyUtilConvert, StringToBoolean)
{
    for (const char* yes : {"true", "T", " yes ", "Y", "1"})
        EXPECT_TRUE(MyUtilConvert::stringToBoolean(yes)) << yes;
    // Unknown words such as maybe count as false and raise no error.
    for (const char* no : {"false", "f", "No", "n", "0", "maybe", ""})
        EXPECT_FALSE(MyUtilConvert::stringToBoolean(no)) << no;
    EXPECT_FALSE(MyUtilConvert::stringToBoolean(QString()));
}

TEST(MyUtilConvert, ToHexFromBytes)
{
    EXPECT_EQ(MyUtilConvert::toHexFromBytes(QByteArray::fromHex("00ff1aA0")), "00FF1AA0");
    EXPECT_EQ(MyUtilConvert::toHexFromBytes(QByteArray()), "");
}
