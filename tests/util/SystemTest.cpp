/*
 * Checks that System reads the virtual clock and copies ranges between lists, and that the Math
 * functions round as expected and refuse values with no integer result.
 */
#include "TestPrinters.h"

#include "support/VirtualClock.h"
#include "util/Math.h"
#include "util/MyException.h"
#include "util/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(System, CurrentTimeMillisReadsTheProgramClock)
{
    // While this object lives, it supplies the time that System reports.
    VirtualClock clock(123'456);
    EXPECT_EQ(System::currentTimeMillis(), 123'456);
    clock.advance(44);
    EXPECT_EQ(System::currentTimeMillis(), 123'500);
}

TEST(System, Arraycopy)
{
    QList<int> src{1, 2, 3, 4, 5};
    QList<int> dest(5, 0);
    System::arraycopy(src, 1, dest, 2, 3);
    EXPECT_EQ(dest, (QList<int>{0, 0, 2, 3, 4}));

    // Out of range in either list: nothing is copied.
    for (auto [sp, dp, n] : {std::tuple{3, 0, 3}, {0, 3, 3}, {-1, 0, 1}, {0, -1, 1}, {0, 0, -1}}) {
        // A fresh target for each bad range, so a partial copy before the exception would show.
        QList<int> untouched(5, 0);
        EXPECT_THROW(System::arraycopy(src, sp, untouched, dp, n), std::out_of_range);
        EXPECT_EQ(untouched, QList<int>(5, 0));
    }

    // Overlapping copies within one list behave as through a temporary.
    QList<int> same{1, 2, 3, 4, 5};
    // Moves upwards within one list; a plain forward copy would repeat the first 1 all the way.
    // The second call moves downwards, where a backward copy would go wrong.
    System::arraycopy(same, 0, same, 1, 4);
    EXPECT_EQ(same, (QList<int>{1, 1, 2, 3, 4}));
    System::arraycopy(same, 1, same, 0, 4);
    EXPECT_EQ(same, (QList<int>{1, 2, 3, 4, 4}));

    MyVector<QVariant> a{1, 2};
    MyVector<QVariant> b{0, 0, 0};
    System::arraycopy(a, 0, b, 1, 2);
    EXPECT_EQ(b.toString(), "[0, 1, 2]");
}

TEST(Math, Functions)
{
    EXPECT_EQ(Math::abs(-3), 3);
    EXPECT_DOUBLE_EQ(Math::abs(-2.5), 2.5);
    EXPECT_EQ(Math::ceil(1.2), 2);
    // Rounding goes towards positive infinity, not away from zero.
    EXPECT_EQ(Math::ceil(-1.2), -1);
    EXPECT_EQ(Math::floor(1.8), 1);
    EXPECT_EQ(Math::floor(-1.2), -2);
    EXPECT_THROW(Math::ceil(std::numeric_limits<double>::infinity()), MyException);
    EXPECT_THROW(Math::floor(std::nan("")), MyException);
    EXPECT_DOUBLE_EQ(Math::PI, 3.141592653589793);
    // Values are random, so many draws are checked against the range: 0 may occur, 1 may not.
    for (int i = 0; i < 100; ++i) {
        const double r = Math::random();
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}
