/*
 * Checks how dates are written, read, subtracted and cut to the day, including null and malformed
 * input. The fixture sets a fixed time zone, because local midnights and the daylight saving
 * change depend on it. The storage form has dashes and the display form has dots. The helper at
 * reads the storage form, so the tests that use it also rely on getInstallDateTime.
 */
#include "TestPrinters.h"

#include "support/VirtualClock.h"
#include "util/MyException.h"
#include "util/MyUtilDate.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

/// Runs a test in a time zone with daylight saving (the change of
/// 2024-03-31), restoring the machine's zone afterwards.
class MyUtilDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Budapest");
        // Makes the C library take over the changed variable; without this, it could go on using
        // the zone read before. TearDown needs it for the same reason.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_oldTz;
    // Kept apart from the old value, since an unset variable and an empty one both read as empty
    // bytes, and the first must be unset again.
    bool m_hadTz = false;
};

Date at(const char* text)
{
    // Only for text that gives a date: a null text would leave the optional empty, and reading it
    // would be undefined.
    return *MyUtilDate::getInstallDateTime(QString::fromLatin1(text));
}

} // namespace

TEST_F(MyUtilDateTest, StorageAndDisplayForms)
{
    const Date d = Date::fromDateAndTime(2024, 2, 9, 7, 5, 3);
    EXPECT_EQ(MyUtilDate::getInstallDateString(d), "2024-02-09");
    EXPECT_EQ(MyUtilDate::covertInstallDateToString(d), "2024-02-09");
    EXPECT_EQ(MyUtilDate::getInstallDateTimeString(d), "2024-02-09 07:05:03");
    // The display form has no leading zero in the hour, 7 against 07 in the storage form, and puts
    // a dot after the day that the date pattern below lacks.
    EXPECT_EQ(MyUtilDate::getLocalSystemDateTimeString(d), "2024.02.09. 7:05:03");
    EXPECT_EQ(MyUtilDate::getLocalSystemDatePattern(), "yyyy.MM.dd");
    EXPECT_EQ(MyUtilDate::getLocalSystemDateFormatter().format(d), "2024.02.09");

    EXPECT_TRUE(MyUtilDate::getInstallDateString(QDateTime()).isNull());
    EXPECT_EQ(MyUtilDate::covertInstallDateToString(QDateTime()), "");
    // A null date gives an empty but non-null text here, unlike getInstallDateString, which
    // returns a null one.
    EXPECT_FALSE(MyUtilDate::covertInstallDateToString(QDateTime()).isNull());
    EXPECT_TRUE(MyUtilDate::getInstallDateTimeString(QDateTime()).isNull());
}

TEST_F(MyUtilDateTest, ReadingDates)
{
    const Date midnight = at("2024-02-29");
    EXPECT_EQ(midnight, Date::fromDateAndTime(2024, 2, 29));
    EXPECT_EQ(at("2024-02-29 13:05:00"), Date::fromDateAndTime(2024, 2, 29, 13, 5));
    EXPECT_FALSE(midnight.isUtc());

    EXPECT_FALSE(MyUtilDate::getInstallDateTime(QString()).has_value());
    EXPECT_FALSE(MyUtilDate::getInstallDate(QString()).has_value());
    EXPECT_EQ(*MyUtilDate::getInstallDate("2024-03-01"), Date::fromDateAndTime(2024, 3, 1));
    // An empty text is an error, while the null text above is simply no date. The whole text has
    // to match, so a trailing x is refused as well.
    for (const char* bad : {"2024-13-01", "29/02/2024", "2024-02-29 25:00:00", "", "2024-02-29x"})
        EXPECT_THROW(MyUtilDate::getInstallDateTime(bad), MyException) << bad;
    EXPECT_THROW(MyUtilDate::getInstallDate("2024.02.29"), MyException);

    EXPECT_EQ(*MyUtilDate::covertStringToInstallDate("2024.02.29"), Date::fromDateAndTime(2024, 2, 29));
    EXPECT_EQ(*MyUtilDate::covertStringToInstallDate("2024-02-29"), Date::fromDateAndTime(2024, 2, 29));
    // Unlike getInstallDate, this reads both dots and dashes, and returns no value for a wrong
    // form instead of throwing.
    EXPECT_FALSE(MyUtilDate::covertStringToInstallDate("29/02/2024").has_value());
    EXPECT_FALSE(MyUtilDate::covertStringToInstallDate(QString()).has_value());

    EXPECT_EQ(*MyUtilDate::getDate(2000, 1, 1), Date::fromDateAndTime(2000, 1, 1));
}

TEST_F(MyUtilDateTest, DayDifferenceIgnoresDaylightSaving)
{
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-03-30 00:00:00"), at("2024-03-31 00:00:00")), 1);
    // Because of the lost hour, only 47 hours pass between these midnights; dividing the elapsed
    // time by 24 hours would give 1.
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-03-30 00:00:00"), at("2024-04-01 00:00:00")), 2);
    // By the clock fields this is 23 hours, so not yet a whole day. The part of a day is cut
    // towards zero, which gives 0 in the reverse order too.
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-03-30 10:00:00"), at("2024-03-31 09:00:00")), 0);
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-03-31 09:00:00"), at("2024-03-30 10:00:00")), 0);
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-04-02 00:00:00"), at("2024-03-30 00:00:00")), -3);
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(QDateTime(), at("2024-03-30 00:00:00")), 0);
    EXPECT_EQ(MyUtilDate::getDateDiffInDay(at("2024-03-30 00:00:00"), QDateTime()), 0);
    // Across the change an hour goes missing in local time, not in the fields.
    ASSERT_EQ(at("2024-03-31 04:00:00").toMSecsSinceEpoch() - at("2024-03-31 01:00:00").toMSecsSinceEpoch(),
              2 * 3'600'000);
    // Only two hours pass, but the difference is taken from the fields, 1:00 to 4:00, which makes
    // 180 minutes.
    EXPECT_EQ(MyUtilDate::getDateDiffInMinute(at("2024-03-31 01:00:00"), at("2024-03-31 04:00:00")), 180);
    // Minus 59 seconds is less than a whole minute and is cut to 0.
    EXPECT_EQ(MyUtilDate::getDateDiffInMinute(at("2024-03-31 01:00:59"), at("2024-03-31 01:00:00")), 0);
    EXPECT_EQ(MyUtilDate::getDateDiffInMinute(QDateTime(), at("2024-03-31 01:00:00")), 0);
}

TEST_F(MyUtilDateTest, OnlyDateAndToday)
{
    EXPECT_EQ(MyUtilDate::getOnlyDate(Date::fromDateAndTime(2024, 5, 6, 13, 14, 15, 16)),
              Date::fromDateAndTime(2024, 5, 6));
    // Years after 1900 with a month counted from 0.
    EXPECT_EQ(MyUtilDate::getOnlyDate(Date::fromDateAndTime(124, 4, 6, 10)), Date::fromDateAndTime(2024, 5, 6));
    // Above, 124 is read as 2024 and month 4 as May. Here 123 is 2023 and month 12 is one past
    // December, which rolls over to January 2024.
    EXPECT_EQ(MyUtilDate::getOnlyDate(Date::fromDateAndTime(123, 12, 6)), Date::fromDateAndTime(2024, 1, 6));

    // Sets the current time to noon on 1 June 2024, so that isToday has a known answer.
    VirtualClock clock(Date::fromDateAndTime(2024, 6, 1, 12).toMSecsSinceEpoch());
    EXPECT_TRUE(MyUtilDate::isToday(Date::fromDateAndTime(2024, 6, 1, 23, 59)));
    EXPECT_FALSE(MyUtilDate::isToday(Date::fromDateAndTime(2024, 6, 2)));
    EXPECT_FALSE(MyUtilDate::isToday(QDateTime()));
    EXPECT_EQ(MyUtilDate::getTodayNow().toMSecsSinceEpoch(), clock.nowMs());
    // 0 stands for the current time; 5000 below is taken as milliseconds since the epoch.
    EXPECT_EQ(MyUtilDate::getDateTime(0).toMSecsSinceEpoch(), clock.nowMs());
    EXPECT_EQ(MyUtilDate::getDateTime(5000).toMSecsSinceEpoch(), 5000);
}
