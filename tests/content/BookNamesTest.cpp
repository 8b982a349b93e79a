/*
 * Checks how book names become numbers, from SWORD keys and from OSIS references. Unknown input
 * has to come back as an empty result or as book 0, never as a wrong book.
 */
#include "ContentFixtures.h"

#include "content/BookNames.h"

#include <gtest/gtest.h>

using content::BookNames;

TEST(BookNames, SwordKeysOfTheCanonAndBeyond)
{
    const auto genesis = BookNames::parseSwordKey(QStringLiteral("Genesis 1:1"));
    ASSERT_TRUE(genesis);
    EXPECT_EQ(genesis->book, 1);
    EXPECT_EQ(genesis->chapter, 1);
    EXPECT_EQ(genesis->verse, 1);

    const auto revelation = BookNames::parseSwordKey(QStringLiteral("Revelation of John 22:21"));
    ASSERT_TRUE(revelation);
    EXPECT_EQ(revelation->book, 66);

    const auto samuel = BookNames::parseSwordKey(QStringLiteral("I Samuel 3:0"));
    ASSERT_TRUE(samuel);
    EXPECT_EQ(samuel->book, 9);
    EXPECT_EQ(samuel->verse, 0);

    const auto range = BookNames::parseSwordKey(QStringLiteral("John 3:16-18"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->endVerse, 18);

    // A book outside the canon still parses: it gets number 0 and keeps its name, whereas a
    // heading gives no key at all.
    const auto tobit = BookNames::parseSwordKey(QStringLiteral("Tobit 1:1"));
    ASSERT_TRUE(tobit);
    EXPECT_EQ(tobit->book, 0);
    EXPECT_EQ(tobit->bookName, QStringLiteral("Tobit"));

    EXPECT_FALSE(BookNames::parseSwordKey(QStringLiteral("[ Testament 1 Heading ]")));
}

TEST(BookNames, OsisReferencesInTheInternalForm)
{
    struct Case {
        const char* osisRef;
        const char* internal;
    };
    // A range adds the end's chapter and verse without repeating the book, so Isa.1.2-Isa.1.5
    // gives 23.1.2.1.5. A range into another book keeps only its start, and a chapter alone gets
    // verse 0.
    const Case cases[] = {
        {"1John.5.20", "62.5.20"},
        {"Isa.1.2-Isa.1.5", "23.1.2.1.5"},
        {"Gen.1.31-Gen.2.3", "1.1.31.2.3"},
        {"Ps.23", "19.23.0"},
        {"Bible:Matt.5.3", "40.5.3"},
        {"Gen.50.26-Exod.1.1", "1.50.26"},
        {"Tob.1.1", ""},
        {"Gen.x.1", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookNames::internalFromOsisRef(QString::fromLatin1(c.osisRef)), QString::fromLatin1(c.internal))
            << c.osisRef;
}
