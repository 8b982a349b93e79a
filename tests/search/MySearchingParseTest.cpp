/*
 * Checks what the MySearching constructor makes of a query, without running a search. Each word
 * becomes a key in searchKeys, and the logic between the words becomes the token list of calc,
 * where a number between @ signs stands for the key at that index. The helper parse flattens both
 * into strings that can be compared. Proximity conditions do not appear in those strings but in
 * the tags of the tokens.
 */
#include "TestPrinters.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "db/MyDb.h"
#include "util/MyCalc.h"

#include <gtest/gtest.h>

namespace {

/// A module without content: the parse only needs one to make keys.
class EmptyDb : public MyDb {
public:
    QString getDbParameter(const QString&) override { return {}; }
    std::shared_ptr<MyDbItem> getDbItem(int) override { return nullptr; }
    // Ids and indexes are the same here and run from 0 to 9, which agrees with the ten rows
    // reported below.
    int getItemMaxId() override { return 9; }
    int getItemRowCount() override { return 10; }
    int convertItemIdToIndex(int id) override { return id; }
    int convertItemIndexToId(int index) override { return index; }
    void close() override {}
    void setDbModuleCode(const QString&) override {}
};

// Keeps the search itself beside its flattened form, because several tests go on to look into its
// keys and tokens.
struct Parsed {
    std::unique_ptr<MySearching> searching;
    /// The expression's tokens, blank-separated.
    QString expression;
    QStringList words;
};

// Only constructs the search and never calls doSearch, so a module without entries is enough.
Parsed parse(const QString& query, std::shared_ptr<MySearchParam> param = MySearchParam::fromEmpty())
{
    Parsed p;
    p.searching = std::make_unique<MySearching>(std::make_shared<EmptyDb>(), query, param);
    QStringList parts;
    for (const auto& t : p.searching->calc->tokenV.list)
        parts << t->value.toString();
    p.expression = parts.join(u' ');
    for (const auto& k : p.searching->searchKeys.list)
        p.words << k->word;
    return p;
}

// The pointer form of any_cast gives null when the tag is empty or holds another type, so a token
// without a condition yields an empty list and not an exception.
QStringList tagOf(const MySearching& s, int tokenIndex)
{
    const auto* texts = std::any_cast<QStringList>(&s.calc->tokenV.list.at(tokenIndex)->tag);
    return texts ? *texts : QStringList();
}

} // namespace

TEST(MySearchingParse, ExpressionsAndKeys)
{
    struct Case {
        const char* query;
        const char* expression;
        QStringList words;
    };
    // Neighbouring words are joined by an inserted &. Operators count only as separate words or
    // signs in their own place: a | b is an OR, while a|b merely divides two words, and lower-case
    // and and or are ordinary words. A straight apostrophe opens a phrase even without a closing
    // one if words follow it, so Lord's house becomes LORD and the phrase S HOUSE. A lone ?
    // becomes [?], a literal question mark. A condition with no word after it is dropped.
    const Case cases[] = {
        {"faith hope", "@000@ & @001@", {"FAITH", "HOPE"}},
        {"faith OR hope", "@000@ | @001@", {"FAITH", "HOPE"}},
        {"faith VAGY hope", "@000@ | @001@", {"FAITH", "HOPE"}},
        {"hope NOT faith", "@000@ & ! @001@", {"HOPE", "FAITH"}},
        {"hope NEM faith", "@000@ & ! @001@", {"HOPE", "FAITH"}},
        {"(faith OR hope) love", "( @000@ | @001@ ) & @002@", {"FAITH", "HOPE", "LOVE"}},
        {"love (faith OR hope)", "@000@ & ( @001@ | @002@ )", {"LOVE", "FAITH", "HOPE"}},
        {"(a) (b)", "( @000@ ) & ( @001@ )", {"A", "B"}},
        {"a|b", "@000@ & @001@", {"A", "B"}},
        {"a | b", "@000@ | @001@", {"A", "B"}},
        {"a&b", "@000@ & @001@", {"A", "B"}},
        // A compound must stand as its parts in that order: a phrase.
        {"a-b", "#WORD# ( @000@ , @001@ )", {"A", "B"}},
        {"El-elohe-Israel", "#WORD# ( @000@ , @001@ , @002@ )", {"EL", "ELOHE", "ISRAEL"}},
        {"x -b", "@000@ & @001@ & @002@", {"X", "-", "B"}},
        // An empty or unclosed straight quote is no phrase.
        {"sons'", "@000@", {"SONS"}},
        {"'' sons", "@000@", {"SONS"}},
        {"a,b", "@000@ & @001@", {"A", "B"}},
        {"and or", "@000@ & @001@", {"AND", "OR"}},
        {"'a b c'", "#WORD# ( @000@ , @001@ , @002@ )", {"A", "B", "C"}},
        {"'a, b'", "#WORD# ( @000@ , @001@ )", {"A", "B"}},
        {"x 'a b'", "@000@ & #WORD# ( @001@ , @002@ )", {"X", "A", "B"}},
        {"Lord's house", "@000@ & #WORD# ( @001@ , @002@ )", {"LORD", "S", "HOUSE"}},
        {"faith !", "@000@ & @001@", {"FAITH", "!"}},
        {"'!'", "#WORD# ( @000@ )", {"!"}},
        {"?", "@000@", {"[?]"}},
        {"a<VERSE 2>b", "@000@ & @001@ & @002@ & @003@ & @004@ & @005@", {"A", "<", "VERSE", "2", ">", "B"}},
        {"faith <VERSE 2>", "@000@", {"FAITH"}},
        {"s.t", "@000@", {"ST"}},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(QString::fromUtf8(c.query));
        EXPECT_EQ(p.expression, QString::fromUtf8(c.expression)) << c.query;
        EXPECT_EQ(p.words, c.words) << c.query;
    }
    const Parsed typographic = parse(QString::fromUtf16(u"Lord’s house"));
    // The typographic apostrophe belongs to the word, so LORD’S stays one key, unlike the straight
    // one in the table above.
    EXPECT_EQ(typographic.words, (QStringList{QString::fromUtf16(u"LORD’S"), "HOUSE"}));
    // The texts keep a final ’ apart from its word.
    const Parsed plural = parse(QString::fromUtf16(u"sons’"));
    EXPECT_EQ(plural.expression, "#WORD# ( @000@ , @001@ )");
    EXPECT_EQ(plural.words, (QStringList{"SONS", QString::fromUtf16(u"’")}));
}

TEST(MySearchingParse, VerseConditionsAttachToTheNextAnd)
{
    // An explicit AND, an implicit one and the short lower-case spelling must all lead to the same
    // expression. The condition is absent from the expression and sits on token 1, the &.
    for (const char* q : {"faith <VERSE 2>AND hope", "faith <VERSE 2> hope", "faith <vers +2> hope"}) {
        const Parsed p = parse(QString::fromLatin1(q));
        EXPECT_EQ(p.expression, "@000@ & @001@") << q;
        EXPECT_EQ(tagOf(*p.searching, 1).size(), 1) << q;
    }
    // An implicit "and" that the walk inserts takes no pending condition.
    const Parsed start = parse("<VERSE 2> faith hope");
    EXPECT_EQ(start.expression, "& @000@ & @001@");
    // Token 0 is the leading &, token 1 is faith and token 2 is the & between the two words. The
    // condition stays with the first & and must not be repeated on the second.
    EXPECT_EQ(tagOf(*start.searching, 0), QStringList{"<VERSE 2>"});
    EXPECT_TRUE(tagOf(*start.searching, 2).isEmpty());
}

TEST(MySearchingParse, NumberKeys)
{
    // Covers a number with a letter, a bare number, a word that begins with H, and a Greek number.
    const Parsed p = parse("H430 0 Hello G12");
    ASSERT_EQ(p.searching->searchKeys.size(), 4);
    const auto& h = *p.searching->searchKeys.elementAt(0);
    EXPECT_TRUE(h.isStrongNumber);
    EXPECT_EQ(h.strongNumber, 430);
    EXPECT_EQ(h.strongPrefix, "H");
    EXPECT_EQ(h.word, "H430");
    EXPECT_EQ(h.pattern.pattern(), "^H430$"); // a number key matches the whole word in every mode
    const auto& zero = *p.searching->searchKeys.elementAt(1);
    EXPECT_TRUE(zero.isStrongNumber);
    // Zero is a valid number here, so only isStrongNumber tells whether a key is a number, not the
    // value.
    EXPECT_EQ(zero.strongNumber, 0);
    EXPECT_EQ(zero.strongPrefix, "");
    const auto& hello = *p.searching->searchKeys.elementAt(2);
    EXPECT_FALSE(hello.isStrongNumber);
    // The prefix is filled from the first letter of an ordinary word as well. It means something
    // only when isStrongNumber is true.
    EXPECT_EQ(hello.strongPrefix, "H");
    EXPECT_EQ(p.searching->searchKeys.elementAt(3)->strongPrefix, "G");
}

TEST(MySearchingParse, KeysFollowTheParameters)
{
    // The constructor writes into this very record, as the last check shows, so a record reused
    // for another query loses its earlier text.
    auto param = MySearchParam::fromEmpty();
    param->searchType = "WORDEXACT";
    param->searchAccents = "WITHOUTACCENTS";
    const Parsed p = parse(QString::fromUtf16(u"Dávid lov*"), param);
    // The accent is already gone from the word itself, not just from its unaccented form, because
    // the record asks for WITHOUTACCENTS.
    ASSERT_EQ(p.words, (QStringList{"DAVID", "LOV*"}));
    const auto& david = *p.searching->searchKeys.elementAt(0);
    EXPECT_EQ(david.wordUnaccented, "david");
    EXPECT_EQ(david.pattern.pattern(), QString::fromUtf8("^DAVID(?:['’]S?)?$"));
    EXPECT_FALSE(david.hasWildcard);
    EXPECT_TRUE(p.searching->searchKeys.elementAt(1)->hasWildcard);
    // The record now carries the query.
    EXPECT_EQ(param->searchText, QString::fromUtf16(u"Dávid lov*"));
}

TEST(MySearchingParse, WordsThatFoldToNothingMatchNothing)
{
    const Parsed p = parse(":");
    ASSERT_EQ(p.searching->searchKeys.size(), 1);
    const auto& key = *p.searching->searchKeys.elementAt(0);
    // A word with nothing left would give the pattern .* and match everything. Four U+FFFF
    // characters stand in its place, a code point that Unicode reserves as a noncharacter, so
    // ordinary text does not contain it.
    EXPECT_EQ(key.word, QString(4, QChar(0xFFFF)));
    EXPECT_FALSE(key.matches(":"));
    EXPECT_FALSE(key.matches(""));
}

TEST(MySearchingParse, WithoutAModuleOnlyTheTextIsKept)
{
    // Without a module the constructor makes no keys, no expression and no data store. The null
    // calc and searchDS must not be used afterwards.
    MySearching s(nullptr, "faith hope", MySearchParam::fromEmpty());
    EXPECT_EQ(s.searchText, "faith hope");
    EXPECT_TRUE(s.searchKeys.empty());
    EXPECT_FALSE(s.calc);
    EXPECT_FALSE(s.searchDS);
}

TEST(MySearchingParse, EveryKeyHasAnEmptyHitSetAimedAtTheModule)
{
    const Parsed p = parse("faith hope");
    for (const auto& key : p.searching->searchKeys.list) {
        // The hit set must exist before the next line looks into it. It starts empty, and a search
        // fills it later.
        ASSERT_TRUE(key->hitHashMap);
        EXPECT_TRUE(key->hitHashMap->map.empty());
        // A word without a module prefix is aimed at the searched module itself, which is then the
        // only one in searchDbV.
        EXPECT_EQ(key->targetDb, p.searching->searchDb);
        EXPECT_FALSE(key->isSearched);
    }
    EXPECT_EQ(p.searching->searchDbV.size(), 1);
    // The data store exists as soon as the query is parsed, with no rows, so it can be read even
    // before a search.
    ASSERT_TRUE(p.searching->searchDS);
    EXPECT_EQ(p.searching->searchDS->getRowCount(), 0);
}
