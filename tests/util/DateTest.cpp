/*
 * Checks how Date values are built from the clock, from milliseconds and from single fields, and
 * how the UTC mark is put on and taken off. A virtual clock supplies the current time, so the
 * answers that mean "now" can be compared exactly.
 */
#include "TestPrinters.h"

#include "support/VirtualClock.h"
#include "util/Date.h"
#include "util/MyException.h"

#include <gtest/gtest.h>

TEST(Date, ZeroAndNothingMeanNow)
{
    VirtualClock clock(1'700'000'000'123);
    EXPECT_EQ(Date().toMSecsSinceEpoch(), 1'700'000'000'123);
    EXPECT_EQ(Date(0).toMSecsSinceEpoch(), 1'700'000'000'123);
    EXPECT_EQ(Date(86'400'000).toMSecsSinceEpoch(), 86'400'000);
    EXPECT_FALSE(Date(1).isUtc());
    EXPECT_THROW((void)Date(std::numeric_limits<qint64>::max()), MyException);
}

TEST(Date, FieldsCarryOver)
{
    // Fields outside their range carry into the larger ones: 30 February 2024 is one day past the
    // 29th and gives 1 March, and minute -1 borrows from the hour, the day and the month. Month 0
    // is December of the year before.
    const struct {
        int y, mo, d, h, mi;
        const char* expected;
    } cases[] = {
        {2024, 2, 30, 0, 0, "2024-03-01 00:00"},
        {2023, 13, 1, 0, 0, "2024-01-01 00:00"},
        {2024, 1, 31, 24, 0, "2024-02-01 00:00"},
        {2024, 3, 1, 0, -1, "2024-02-29 23:59"},
        {2024, 0, 1, 0, 0, "2023-12-01 00:00"},
    };
    for (const auto& c : cases) {
        const Date d = Date::fromDateAndTime(c.y, c.mo, c.d, c.h, c.mi);
        EXPECT_EQ(d.toString("yyyy-MM-dd HH:mm"), c.expected);
        EXPECT_FALSE(d.isUtc());
    }
    const Date d = Date::fromDateAndTime(2024, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(d.year(), 2024);
    EXPECT_EQ(d.month(), 7);
    EXPECT_EQ(d.day(), 8);
    EXPECT_EQ(d.hour(), 9);
    EXPECT_EQ(d.minute(), 10);
    EXPECT_EQ(d.second(), 11);
    EXPECT_EQ(d.millisecond(), 12);
}

TEST(Date, UtcWithEqualFields)
{
    const Date local = Date::fromDateAndTime(2024, 5, 1, 10);
    const Date utc = Date::fromUtcDateTime(local);
    EXPECT_TRUE(utc.isUtc());
    EXPECT_EQ(utc.hour(), 10);
    EXPECT_EQ(utc.day(), 1);
    EXPECT_EQ(utc.toUtcDateWithEqualFormat(), utc);
    EXPECT_TRUE(utc.toUtcDateWithEqualFormat().isUtc());
    EXPECT_EQ(local.toUtcDateWithEqualFormat().hour(), 10);
    EXPECT_TRUE(local.toUtcDateWithEqualFormat().isUtc());

    // The conversion keeps the fields and changes the mark, so hour 10 in UTC becomes hour 10
    // local time.
    const Date back = utc.toLocalDateTimeWithEqualFormat();
    EXPECT_FALSE(back.isUtc());
    EXPECT_EQ(back, local);
    EXPECT_EQ(local.toLocalDateTimeWithEqualFormat(), local);
    EXPECT_EQ(Date::fromDateTime(utc), local);
}
