/*
 * Checks that MyVersionUtil::compare orders dotted version texts by the numbers in their parts,
 * whichever side comes first.
 */
#include "prgutil/MyVersionUtil.h"

#include <gtest/gtest.h>

TEST(MyVersionUtil, ComparesPartsAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "9.6" comes before "9.10" because 6 is less than 10, though text order says otherwise.
    // Missing parts count as 0, so "9.5" equals "9.5.0".
    const Case cases[] = {
        {"9.5.0", "9.5.0", 0}, {"9.5.0", "10.0.0", -1}, {"9.5.0", "10.2", -1}, {"9.5.0", "9.6", -1},
        {"9.5.0", "9.5.1", -1}, {"9.5.0", "9.4.9", 1}, {"9.5.0", "1.0", 1}, {"9.5", "9.5.0", 0},
        {"9.5.0", "9.5.0b", -1}, {"", "0", 0}, {"9.6", "9.10", -1}, {"9.10", "10.0", -1},
        {"10.0", "10.0.1", -1}, {"9.6", "10.0.1", -1},
    };
    for (const auto& c : cases) {
        const int r = MyVersionUtil::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = MyVersionUtil::compare(QString::fromLatin1(c.b), QString::fromLatin1(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}
