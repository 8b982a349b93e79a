/*
 * Checks the record that carries the choices of a search. fromEmpty fills in four defaults, while
 * a plainly constructed record leaves its fields null and every yes-or-no test on it answers
 * false. A clone compares equal to its source but can be changed on its own.
 */
#include "TestPrinters.h"

#include "search/MySearchParam.h"

#include <gtest/gtest.h>

TEST(MySearchParam, FromEmptyHasTheDefaultChoicesOnly)
{
    const auto p = MySearchParam::fromEmpty();
    EXPECT_EQ(p->searchType, "WORDSTART");
    EXPECT_EQ(p->searchAccents, "WITHACCENTS");
    EXPECT_EQ(p->searchWhere, "WHERETEXT");
    EXPECT_EQ(p->searchInterval, "ENTIRE");
    // Null, not merely empty, marks a choice that was never made.
    EXPECT_TRUE(p->bibleType.isNull());
    EXPECT_TRUE(p->dictType.isNull());
    EXPECT_TRUE(p->searchText.isNull());
    EXPECT_TRUE(p->isWhereText());
    EXPECT_FALSE(p->isWordPortion());
    EXPECT_FALSE(p->isWithoutAccents());
}

TEST(MySearchParam, AbsentFieldsTestFalse)
{
    const MySearchParam p;
    EXPECT_FALSE(p.isWhereText());
    EXPECT_FALSE(p.isWhereCode());
    EXPECT_FALSE(p.isWhereTransliteration());
    EXPECT_FALSE(p.isWordPortion());
    EXPECT_FALSE(p.isWithoutAccents());
}

TEST(MySearchParam, CloneCopiesAllSevenAndIsIndependent)
{
    MySearchParam p;
    p.searchType = "WORDPORTION";
    p.searchAccents = "WITHOUTACCENTS";
    p.searchWhere = "WHERECODE";
    p.searchInterval = "NEW";
    // dictType is left unset on purpose, so the clone must also carry over a null field as null.
    p.bibleType = "KJV";
    p.searchText = "love";
    const auto c = p.clone();
    EXPECT_EQ(*c, p);
    EXPECT_TRUE(c->dictType.isNull());
    EXPECT_TRUE(c->isWordPortion() && c->isWithoutAccents() && c->isWhereCode());
    c->searchText = "faith";
    EXPECT_EQ(p.searchText, "love");
}
