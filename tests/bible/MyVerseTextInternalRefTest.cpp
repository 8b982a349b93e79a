/*
 * Checks that a reference text of seven parts separated by slashes is read into its fields and
 * written back unchanged. It also covers short, empty and unreadable input, where the written form
 * fills up the missing parts.
 */
#include "bible/MyVerseTextInternalRef.h"

#include <gtest/gtest.h>

TEST(MyVerseTextInternalRef, ParsesAndWritesTheSevenParts)
{
    const MyVerseTextInternalRef ref(QStringLiteral("43.3.16|1.1.1/KJV/TSK/12/STRONG/Love/43.3.16"));
    EXPECT_EQ(ref.references, QStringLiteral("43.3.16|1.1.1"));
    EXPECT_EQ(ref.bibleCode, QStringLiteral("KJV"));
    EXPECT_EQ(ref.refModuleCode, QStringLiteral("TSK"));
    EXPECT_EQ(ref.itemRow, 12);
    EXPECT_EQ(ref.sourceDictType, QStringLiteral("STRONG"));
    EXPECT_EQ(ref.title, QStringLiteral("Love"));
    EXPECT_EQ(ref.sourceVerse, QStringLiteral("43.3.16"));
    EXPECT_EQ(ref.toString(), QStringLiteral("43.3.16|1.1.1/KJV/TSK/12/STRONG/Love/43.3.16"));

    const auto full = MyVerseTextInternalRef::fromFull(QString(), QStringLiteral("TSK"), -1, QString(), QStringLiteral("T"),
                                                       QStringLiteral("1.1.1"));
    // Null strings become empty parts, while the row -1 is written as a number. Reading that text
    // again must give the same text.
    EXPECT_EQ(full.toString(), QStringLiteral("//TSK/-1//T/1.1.1"));
    EXPECT_EQ(MyVerseTextInternalRef(full.toString()).toString(), full.toString());
}

TEST(MyVerseTextInternalRef, ShortAndOddValues)
{
    struct Case {
        const char* text;
        const char* written;
        qint64 itemRow;
    };
    // Missing parts are written as empty ones, so even "" comes back with six slashes. In the "#b"
    // case the cut at the "-" also removes "/KJV", which leaves the Bible code empty.
    const Case cases[] = {
        // "#b" drops everything from the first "-".
        {"#b43.3.16-18/KJV", "43.3.16///-1///", -1},
        {"43.3.16", "43.3.16///-1///", -1},
        // An empty item part stays -1; an unreadable one reads as 0.
        {"a/b/c//e", "a/b/c/-1/e//", -1},
        {"a/b/c/x/e", "a/b/c/0/e//", 0},
        {"", "///-1///", -1},
    };
    for (const Case& c : cases) {
        const MyVerseTextInternalRef ref{QString::fromLatin1(c.text)};
        EXPECT_EQ(ref.toString(), QString::fromLatin1(c.written)) << c.text;
        EXPECT_EQ(ref.itemRow, c.itemRow) << c.text;
    }
}
