/*
 * Checks how StringBuilder turns values of different types into text and how it cuts and replaces
 * ranges. Null values are written as the word null, and range errors raise std::out_of_range.
 */
#include "TestPrinters.h"

#include "util/MyCodeString.h"
#include "util/StringBuilder.h"

#include <gtest/gtest.h>

TEST(StringBuilder, AppendWritesCharactersForIntegers)
{
    StringBuilder sb(50);
    EXPECT_TRUE(sb.isEmpty());
    // Integers are written as characters, also inside a QVariant: 65 gives "A" and 66 gives "B".
    // Fractions are written as numbers.
    sb.append(65).append(QString()).append(nullptr).append("-").append(QVariant(66)).append(QVariant(1.5));
    sb.append(true).append(QVariant()).append(QChar(u'!')).append(2.25).append('c');
    EXPECT_EQ(sb.toString(), "Anullnull-B1.5truenull!2.25c");
    StringBuilder pair;
    pair.append(std::make_shared<MyCodeString>(1, "shown"));
    pair.append(std::shared_ptr<MyCodeString>());
    EXPECT_EQ(pair.toString(), "shownnull");
}

TEST(StringBuilder, SubstringReplaceIndexOf)
{
    StringBuilder sb("abcdef");
    EXPECT_EQ(sb.substring(2), "cdef");
    EXPECT_EQ(sb.substring(2, 4), "cd");
    // Starting exactly at the length is allowed and gives an empty text; 7 is the first start to
    // fail.
    EXPECT_EQ(sb.substring(6), "");
    EXPECT_THROW(sb.substring(7), std::out_of_range);
    EXPECT_THROW(sb.substring(-1, 2), std::out_of_range);
    EXPECT_THROW(sb.substring(4, 2), std::out_of_range);
    EXPECT_THROW(sb.substring(0, 7), std::out_of_range);
    EXPECT_EQ(sb.indexOf("cd"), 2);
    EXPECT_EQ(sb.indexOf("x"), -1);

    sb.replace(1, 3, "XYZ");
    EXPECT_EQ(sb.toString(), "aXYZdef");
    // The end is cut back to the length: from 5 on, "ef" is replaced.
    sb.replace(5, 99, "!");
    EXPECT_EQ(sb.toString(), "aXYZd!");
    // The start is not cut back: 7 lies past the length of 6 and raises, leaving the text
    // unchanged.
    EXPECT_THROW(sb.replace(7, 8, "x"), std::out_of_range);
    EXPECT_EQ(sb.length(), 6);

    sb.setLength(0);
    EXPECT_TRUE(sb.isEmpty());
    EXPECT_EQ(StringBuilder("start").toString(), "start");
}
