#include "TestPrinters.h"

#include "ModuleSearchFixture.h"

#include "support/DefaultContent.h"

// Whole-word searches find a word also where it stands with its possessive
// ending, as the texts write it: king’s, kings’, Lamb's.

namespace {
using PossessiveWords = ModuleSearchTest;
} // namespace

TEST_F(PossessiveWords, WholeWordsTakeTheirPossessiveEnding)
{
    write("pos.bbl", QString::fromUtf8(R"(
param BIBLE_TYPE = POS
param LANGUAGE = en
1.1.1 The king sat down.
1.1.2 The king’s house stood.
1.1.3 The kings’ daughters came.
1.1.4 The kingdom of the kings.
1.1.5 Thy love’s fire and love.
1.1.6 The Lamb's book.
1.1.7 Kingly robes.
)"));
    struct Case {
        const char* query;
        const char* type;
        QList<int> rows;
    };
    const Case cases[] = {
        {"king", "WORDEXACT", {0, 1}},
        {"kings", "WORDEXACT", {2, 3}},
        {"King", "WORDEXACT", {0, 1}},
        {"lamb", "WORDEXACT", {5}},
        // The possessive itself asked for: only that form.
        {"love’s", "WORDEXACT", {4}},
        {"king’s", "WORDEXACT", {1}},
        {"love", "WORDEXACT", {4}},
        // Word starts and portions find them as before.
        {"king", "WORDSTART", {0, 1, 2, 3, 6}},
        {"ing’", "WORDPORTION", {1}},
        // An anchored end keeps its meaning.
        {"king$", "WORDEXACT", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QStringLiteral("POS"), QString::fromUtf8(c.query), c.type), c.rows)
            << c.query << " " << c.type;
}

TEST_F(PossessiveWords, DefaultKingJamesVersionCountsEveryVerseOfAWord)
{
    if (!defaultcontent::install(MyDbUtil::getDatabasePath(), {QStringLiteral("KJV.bbl")}))
        GTEST_SKIP() << "the default content cannot be built here";
    // Verses of each whole word, counted apart from the program in the
    // packaged text (each verse with its titles, without its notes): a word is
    // a run of letters and apostrophes, a hyphen ends it (God-ward holds God),
    // and a final ’s, 's or ’ is its possessive ending.
    struct Case {
        const char* query;
        int verses;
    };
    const Case cases[] = {{"king", 1917}, {"God", 3893}, {"kings", 309}, {"Lamb", 100},
                         {"love", 281}, {"shepherd", 42}, {"Jerusalem", 767}};
    for (const Case& c : cases)
        EXPECT_EQ(run(QStringLiteral("KJV"), QString::fromUtf8(c.query), "WORDEXACT").size(), c.verses) << c.query;
    // The possessive alone stays a small subset, the default mode keeps its result.
    const int kingStart = run(QStringLiteral("KJV"), QStringLiteral("king"), "WORDSTART").size();
    EXPECT_GT(kingStart, 1917);
    const int kings = run(QStringLiteral("KJV"), QString::fromUtf8("king’s"), "WORDEXACT").size();
    EXPECT_GT(kings, 100);
    EXPECT_LT(kings, 300);
}
