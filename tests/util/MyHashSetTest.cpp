/*
 * Checks that a set of QVariant keeps the order of first insertion and treats numbers as equal by
 * value, with texts and null as separate elements.
 */
#include "TestPrinters.h"

#include "util/MyHashSet.h"

#include <gtest/gtest.h>

TEST(MyHashSet, KeepsFirstInsertionOrder)
{
    MyHashSet<QVariant> s;
    s.add("b");
    s.add("a");
    s.add("b");
    const QList<QVariant> items = s.toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toString(), "b");
    EXPECT_EQ(items[1].toString(), "a");
    EXPECT_EQ(s.toString(), "{b, a}");
    EXPECT_TRUE(s.contains("a"));
    EXPECT_FALSE(s.contains("c"));
}

TEST(MyHashSet, NumbersEqualByValueTextsApart)
{
    MyHashSet<QVariant> s;
    s.add(1);
    s.add(1.0);
    s.add("1");
    s.add(QVariant());
    // 1.0 is dropped as equal to 1; the second 1 printed here is the text.
    EXPECT_EQ(s.toString(), "{1, 1, null}");
    EXPECT_EQ(s.toArray().size(), 3);
    EXPECT_TRUE(s.contains(QVariant()));
}
