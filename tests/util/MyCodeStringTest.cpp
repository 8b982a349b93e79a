/*
 * Checks the order, text and identity rules of code and text pairs, and the starting values of the
 * MyReturn holders. A pair compares by code until its compareByText flag, also the third
 * constructor argument, switches it to text. Null sorts before a value in both modes, and two
 * nulls are equal.
 */
#include "TestPrinters.h"

#include "util/MyCodeString.h"
#include "util/MyReturn.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"
#include "util/MyVector.h"

#include <gtest/gtest.h>

TEST(MyCodeString, CompareToByCodeOrByText)
{
    MyCodeString first(1, "b");
    const MyCodeString second(2, "a");
    EXPECT_LT(first.compareTo(&second), 0);
    first.compareByText = true;
    EXPECT_GT(first.compareTo(&second), 0);
    // Only the left pair's flag counts: by text, a would sort before b.
    EXPECT_GT(second.compareTo(&first), 0);

    // The flag is still set from above, so b against a gives 1 by text in the last line too; by
    // code, 1 against 2 would be negative.
    EXPECT_EQ(first.compareTo(QVariant(5)), 1);
    EXPECT_EQ(first.compareTo(static_cast<const MyCodeString*>(nullptr)), 1);
    EXPECT_EQ(first.compareTo(QVariant::fromValue(std::make_shared<MyCodeString>(2, "a"))), 1);
}

TEST(MyCodeString, NullCodesAndTexts)
{
    const MyCodeString nullCode(QVariant(), "x");
    const MyCodeString other(QVariant(), "y");
    const MyCodeString coded(1, "y");
    EXPECT_EQ(nullCode.compareTo(&other), 0);
    EXPECT_EQ(nullCode.compareTo(&coded), -1);
    EXPECT_EQ(coded.compareTo(&nullCode), 1);

    // The codes 1 and 2 differ, so the result 0 can only come from the two null texts.
    const MyCodeString noText(1, QString(), true);
    const MyCodeString noText2(2, QString(), true);
    const MyCodeString text(3, "t", true);
    EXPECT_EQ(noText.compareTo(&noText2), 0);
    EXPECT_EQ(noText.compareTo(&text), -1);
    EXPECT_EQ(text.compareTo(&noText), 1);
    EXPECT_EQ(noText.toString(), "null");
    EXPECT_EQ(text.toString(), "t");
}

TEST(MyCodeString, ListsFindTheVeryObject)
{
    auto a = std::make_shared<MyCodeString>("x", "X");
    auto twin = std::make_shared<MyCodeString>("x", "X");
    MyVector<std::shared_ptr<MyCodeString>> list;
    list.add(a);
    EXPECT_EQ(list.indexOf(a), 0);
    // The twin has the same code and text but is another object, and shared pointers are equal
    // only when they point to the same one.
    EXPECT_EQ(list.indexOf(twin), -1);
    EXPECT_EQ(list.toString(), "[X]");
}

TEST(MyReturn, InitialValues)
{
    const MyReturnInteger i;
    EXPECT_EQ(i.value, 0);
    EXPECT_EQ(i.toString(), "0");
    MyReturnString s;
    EXPECT_TRUE(s.value.isNull());
    EXPECT_EQ(s.toString(), "null");
    s.value = "v";
    EXPECT_EQ(s.toString(), "v");
    const MyReturn r;
    EXPECT_FALSE(r.value.isValid());
    EXPECT_FALSE(r.intValue.has_value());
    EXPECT_FALSE(r.value2.isValid());
    EXPECT_FALSE(r.intValue2.has_value());
}
