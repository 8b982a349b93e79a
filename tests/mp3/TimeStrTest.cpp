/*
 * Checks that milliseconds are cut down to whole seconds, not rounded, and that the hour field
 * appears from 3600000 ms on, not before.
 */
#include "mp3/MyPlayMp3.h"

#include <gtest/gtest.h>

TEST(MyPlayMp3, GetTimeStr)
{
    struct Case {
        qint64 ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},          {999, "00:00"},        {59999, "00:59"},
        {61000, "01:01"},      {3599999, "59:59"},    {3600000, "01:00:00"},
        {3723000, "01:02:03"}, {36000000, "10:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyPlayMp3::getTimeStr(c.ms).toStdString(), c.text) << c.ms;
}
