/*
 * Checks the emptiness test, the tolerant comparison of doubles and the ordering of QVariant
 * values, mostly through tables. In compare, null comes before other values, numbers go by value
 * whatever their type, lists go element by element, and the mixed kinds in the table go by their
 * texts. The table checks only the sign of a result, through the helper sign.
 */
#include "TestPrinters.h"

#include "util/Date.h"
#include "util/MyCodeString.h"
#include "util/MyUtilEquality.h"
#include "util/MyVector.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Wraps the values as a shared pointer to a MyVector, the form in which the tests hand lists to
// isEmpty and compare.
QVariant list(std::initializer_list<QVariant> values)
{
    return QVariant::fromValue(std::make_shared<MyVector<QVariant>>(values));
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

TEST(MyUtilEquality, IsEmpty)
{
    // Zero counts as empty in each number type used here, and so do null and the empty text. The
    // text 0, false and an empty list do not.
    const struct {
        QVariant value;
        bool empty;
    } cases[] = {
        {QVariant(), true},       {QString(""), true},     {0, true},         {0.0, true},
        {-0.0, true},             {qint64(0), true},       {QString("0"), false}, {false, false},
        {list({}), false},        {QString(" "), false},   {1, false},        {0.5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtilEquality::isEmpty(c.value), c.empty) << myToString(c.value).toStdString();
}

TEST(MyUtilEquality, IsFloatEqual)
{
    // A difference of 0.000000001 is still equal and one of 0.00000002 is not, so the tolerance
    // lies between them.
    EXPECT_TRUE(MyUtilEquality::isFloatEqual(1.000000001, 1.0));
    EXPECT_FALSE(MyUtilEquality::isFloatEqual(1.00000002, 1.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(MyUtilEquality::isFloatEqual(nan, nan));
}

TEST(MyUtilEquality, CompareTable)
{
    // With case, a (97) comes after B (66); without it, a comes before b. For lists the first
    // differing element decides before the length, so 1, 3 is greater than 1, 2, 3. The number 10
    // comes before the text 9 because the character 1 is below 9.
    const struct {
        QVariant a, b;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {QVariant(), QVariant(), false, 0},
        {QVariant(), 5, false, -1},
        {5, QVariant(), false, 1},
        {1.000000001, 1.0, false, 0},
        {1.1, 1.0, false, 1},
        {1.0, 1.1, false, -1},
        {2, 2.0, false, 0},
        {2, 3, false, -1},
        {qint64(1) << 40, 3, false, 1},
        {QString("a"), QString("B"), false, 1},
        {QString("a"), QString("B"), true, -1},
        {QString("abc"), QString("abd"), false, -1},
        {QString("x"), QString("x"), false, 0},
        {false, true, false, -1},
        {true, false, false, 1},
        {true, true, false, 0},
        {list({1, 2}), list({1, 2, 3}), false, -1},
        {list({1, 2, 3}), list({1, 2}), false, 1},
        {list({1, 3}), list({1, 2, 3}), false, 1},
        {list({1, 2}), list({1, 2}), false, 0},
        {list({QString("A")}), list({QString("a")}), true, 0},
        // Different kinds: by their text forms.
        {10, QString("9"), false, -1},
        {QString("9"), 10, false, 1},
        {true, QString("true"), false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign(MyUtilEquality::compare(c.a, c.b, c.ignoreCase)), c.expected)
            << myToString(c.a).toStdString() << " vs " << myToString(c.b).toStdString();
}

TEST(MyUtilEquality, CompareDatesAndPairs)
{
    const Date earlier = Date::fromDateAndTime(2024, 1, 1);
    const Date later = Date::fromDateAndTime(2024, 1, 2);
    EXPECT_LT(MyUtilEquality::compare(QVariant::fromValue(earlier), QVariant::fromValue(later)), 0);
    // A Date and a QDateTime count as the same kind, whichever side each is on.
    EXPECT_GT(MyUtilEquality::compare(QDateTime(later), QVariant::fromValue(earlier)), 0);
    EXPECT_EQ(MyUtilEquality::compare(QVariant::fromValue(earlier), QDateTime(earlier)), 0);

    auto a = std::make_shared<MyCodeString>(1, "b");
    auto b = std::make_shared<MyCodeString>(2, "a");
    // The number decides first: 1 is below 2, although the text b comes after a.
    EXPECT_LT(MyUtilEquality::compare(QVariant::fromValue(a), QVariant::fromValue(b)), 0);
    EXPECT_EQ(MyUtilEquality::compare(QVariant::fromValue(a), 5), 1);
}
