/*
 * Checks that a thrown exception gives back its accented message both as a QString and as UTF-8
 * bytes, and that a copy still holds the stack trace.
 */
#include "util/MyException.h"
#include "util/MyStackTrace.h"

#include <gtest/gtest.h>

namespace {
// Inlining would remove this function's own frame, and its name could then be missing from the
// trace.
[[gnu::noinline]] void failDeepInside() { throw MyException(QStringLiteral("Bad module: ÁÉ")); }
} // namespace

TEST(MyException, CarriesItsMessageAndWhereItWasThrown)
{
    try {
        failDeepInside();
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bad module: ÁÉ"));
        EXPECT_STREQ(e.what(), "Bad module: ÁÉ");
        const MyException copy = e;
        if (!mystacktrace::recorded())
            GTEST_SKIP() << "built without stack traces";
        EXPECT_FALSE(copy.stackTrace().isEmpty());
        EXPECT_TRUE(copy.stackTrace().contains(QStringLiteral("failDeepInside"))) << copy.stackTrace().toStdString();
    }
}
