/*
 * Pins down how Strong numbers are read, how verse references are told from words, and how titles
 * are capitalised.
 */
#include "prgutil/AppUtilText.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

TEST(AppUtilText, StrongNumbers)
{
    struct Case {
        const char* text;
        int number;
        bool isStrong;
    };
    // Both functions must agree on the limits but not on bare numbers: 1234 yields its value yet
    // is no Strong number without G or H. Outer blanks and a trailing letter are dropped, so
    // H1234a gives 1234; zero and negative values give 0.
    const Case cases[] = {
        {"H1234", 1234, true}, {"h1234", 1234, true}, {"H1234a", 1234, true}, {" g25 ", 25, true},
        {"G", 0, false}, {"G0", 0, false}, {"G-5", 0, false}, {"Gx", 0, false}, {"1234", 1234, false},
        {"0", 0, false}, {"-7", 0, false}, {"", 0, false}, {"X12", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppUtilText::getStrongNumber(QString::fromLatin1(c.text)), c.number) << c.text;
        EXPECT_EQ(AppUtilText::isStrongNumber(QString::fromLatin1(c.text)), c.isStrong) << c.text;
    }
    EXPECT_EQ(AppUtilText::getStrongNumber(QString()), 0);
    EXPECT_FALSE(AppUtilText::isStrongNumber(QString()));
}

TEST(AppUtilText, VerseNumbersAndInitials)
{
    ModuleTestScope scope;
    EXPECT_TRUE(AppUtilText::isVerseNumber(QStringLiteral("John 3:16")));
    EXPECT_TRUE(AppUtilText::isVerseNumber(QStringLiteral("Jn 3")));
    EXPECT_FALSE(AppUtilText::isVerseNumber(QStringLiteral("love")));
    EXPECT_FALSE(AppUtilText::isVerseNumber(QString()));

    EXPECT_EQ(AppUtilText::getInitalsToUppercase(QStringLiteral("ACTS OF the apostles")),
              QStringLiteral("Acts Of The Apostles"));
    // Blanks keep their number and place while bC becomes Bc.
    EXPECT_EQ(AppUtilText::getInitalsToUppercase(QStringLiteral(" a  bC ")), QStringLiteral(" A  Bc "));
    EXPECT_EQ(AppUtilText::getInitalsToUppercase(QStringLiteral("")), QStringLiteral(""));
    // Null and empty strings compare equal in Qt, so null has to be asked for explicitly.
    EXPECT_TRUE(AppUtilText::getInitalsToUppercase(QString()).isNull());
}
