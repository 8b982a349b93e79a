/*
 * Checks how MySearching joins hit sets under distance conditions, negation and the plain
 * operators. run() builds a search from a query, fills the hit map of each key and only then
 * awaits doSearch(); the keys exist once the constructor is done, and hits put in later would miss
 * the evaluation. Some tests go below that level and call evaluateMerge() or getDistanceNumbers()
 * directly, to see keys and spans that the final row list no longer tells apart. The others look
 * at the universe set, the result columns, malformed queries and the state after myFinalize().
 */
#include "TestPrinters.h"

#include "support/AwaitTask.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "db/MyDb.h"
#include "util/MyCalc.h"
#include "util/MyCalcException.h"
#include "util/MyCalcResult.h"

#include <gtest/gtest.h>

#include <map>

// Proximity, negation and the shape of the result on hit sets given by hand:
// the module below has rows but no search of its own.

namespace {

// Row ids run from 0 to maxId and equal their indexes, so maxId 40 means 41 rows. No item is ever
// handed out, which leaves a search only row numbers to work with.
class RowsOnlyDb : public MyDb {
public:
    explicit RowsOnlyDb(int maxId) : m_maxId(maxId) {}
    QString getDbParameter(const QString&) override { return {}; }
    std::shared_ptr<MyDbItem> getDbItem(int) override { return nullptr; }
    int getItemMaxId() override { return m_maxId; }
    int getItemRowCount() override { return m_maxId + 1; }
    int convertItemIdToIndex(int id) override { return id; }
    int convertItemIndexToId(int index) override { return index; }
    void close() override {}
    void setDbModuleCode(const QString&) override {}
    QString getDbModuleCode() override { return QStringLiteral("ROWS"); }

private:
    int m_maxId;
};

/// Runs the query with the hits of each key (in key order) given.
QList<int> run(const QString& query, const QList<QList<int>>& hits, int maxId = 40,
               std::unique_ptr<MySearching>* keep = nullptr)
{
    auto s = std::make_unique<MySearching>(std::make_shared<RowsOnlyDb>(maxId), query, MySearchParam::fromEmpty());
    // A wrong number of hit sets is reported but does not stop the run; the loop below therefore
    // stays within the shorter of the two lists.
    EXPECT_EQ(s->searchKeys.size(), hits.size()) << query.toStdString();
    for (int k = 0; k < s->searchKeys.size() && k < hits.size(); ++k)
        for (int row : hits.at(k))
            s->searchKeys.elementAt(k)->hitHashMap->put(row, nullptr);
    awaitTask(s->doSearch());
    QList<int> rows;
    for (int r = 0; r < s->searchDS->getRowCount(); ++r)
        rows << *s->searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
    // The search is handed over last, because s is empty after the move and the rows above are
    // read through it.
    if (keep)
        *keep = std::move(s);
    return rows;
}

// An empty list in entries becomes a null span, the same form run() gives a plain hit; a filled
// list becomes the span of that row.
std::shared_ptr<MyCalcToken> setToken(const std::map<int, QList<int>>& entries, MyCalcHashMap* universe = nullptr)
{
    auto map = std::make_shared<MyCalcHashMap>();
    map->universeMap = universe;
    for (const auto& [row, span] : entries) {
        std::shared_ptr<MyVector<int>> s;
        if (!span.isEmpty()) {
            s = std::make_shared<MyVector<int>>();
            s->list = span;
        }
        map->put(row, s);
    }
    auto t = std::make_shared<MyCalcToken>();
    t->setHashMap(map);
    return t;
}

/// key -> sorted span of a merge result.
std::map<int, QList<int>> entriesOf(const MyCalcHashMap& map)
{
    // Null and empty spans both come out as an empty list, and filled ones are sorted, so the
    // expectations do not depend on the order in which rows joined a span.
    std::map<int, QList<int>> out;
    for (const auto& [row, span] : map.map) {
        QList<int> s = span ? span->list : QList<int>();
        std::sort(s.begin(), s.end());
        out[row] = s;
    }
    return out;
}

// Merges two hit sets with an "&" whose tag carries the condition. If evaluateMerge() leaves the
// result unevaluated, the answer is the single key -1, which no hit set here uses, so it stays
// distinct from an evaluated but empty result.
std::map<int, QList<int>> proximity(const std::map<int, QList<int>>& left, const char* condition,
                                    const std::map<int, QList<int>>& right)
{
    MySearching s(std::make_shared<RowsOnlyDb>(40), "x", MySearchParam::fromEmpty());
    auto op = std::make_shared<MyCalcToken>();
    op->setOperator("&");
    op->tag = QStringList{QString::fromLatin1(condition)};
    MyCalcResult result;
    s.evaluateMerge(*s.calc, setToken(left).get(), *op, setToken(right).get(), result);
    if (!result.isEvaluated)
        return {{-1, {}}};
    return entriesOf(*result.hashMapValue);
}

} // namespace

TEST(MySearchingProximity, MergeKeysAndSpans)
{
    using E = std::map<int, QList<int>>;
    // a in row 10, b in rows 11 and 30.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE 2>", {{11, {}}, {30, {}}}), (E{{11, {10}}}));
    // The result is keyed by the right operand's row and the left row goes into the span, so
    // swapping the operands swaps the two.
    EXPECT_EQ(proximity({{11, {}}, {30, {}}}, "<VERSE 2>", {{10, {}}}), (E{{10, {11}}}));
    // Several right rows in the window: one span each, each its own key.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE 2>", {{9, {}}, {11, {}}}), (E{{9, {10}}, {11, {10}}}));
    // Chaining: the entry 12 with span 10 looks for c in rows 5 to 15.
    EXPECT_EQ(proximity({{12, {10}}}, "<VERSE 5>", {{5, {}}}), (E{{5, {10, 12}}}));
    // The window is laid around the span's 10, not the key 12: 10 - 5 = 5 and 10 + 5 = 15, so 4
    // and 16 both miss by one.
    EXPECT_EQ(proximity({{12, {10}}}, "<VERSE 5>", {{4, {}}, {16, {}}}), E{});
    // A right entry whose own span reaches outside the window is not combined.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE 2>", {{11, {20}}}), E{});
    // Here 11 and 12 both lie within 8 to 12. The key becomes 12, from the right entry's span, and
    // 11 joins 10 in the new span.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE 2>", {{11, {12}}}), (E{{12, {10, 11}}}));
    // Distance 0 (or no number) is left to the plain and.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE 0>", {{10, {}}}), (E{{-1, {}}}));
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE x>", {{10, {}}}), (E{{-1, {}}}));
    // Direction.
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE +2>", {{8, {}}, {12, {}}}), (E{{12, {10}}}));
    EXPECT_EQ(proximity({{10, {}}}, "<VERSE -2>", {{8, {}}, {12, {}}}), (E{{8, {10}}}));
    // Without a sign the window reaches both ways, and the shorter lower-case spelling of the
    // condition is accepted too.
    EXPECT_EQ(proximity({{10, {}}}, "<vers 2>", {{8, {}}, {12, {}}}), (E{{8, {10}}, {12, {10}}}));
}

TEST(MySearchingProximity, Windows)
{
    MySearching s(std::make_shared<RowsOnlyDb>(40), "x", MySearchParam::fromEmpty());
    MyCalcHashMap right;
    for (int r = 0; r <= 20; ++r)
        right.put(r, nullptr);
    // Every row from 0 to 20 is a candidate, so the first row of each returned span shows exactly
    // which rows the window covers, the starting row included.
    const auto windowOf = [&](int row, int distance, int direction) {
        QList<int> xs;
        for (const auto& span : s.getDistanceNumbers(row, nullptr, distance, direction, right).list)
            xs << span->list.first();
        return xs;
    };
    EXPECT_EQ(windowOf(10, 2, 1), (QList<int>{10, 11, 12}));
    EXPECT_EQ(windowOf(10, 2, -1), (QList<int>{8, 9, 10}));
    EXPECT_EQ(windowOf(10, 1, 0), (QList<int>{9, 10, 11}));
    EXPECT_EQ(windowOf(1, 3, 0), (QList<int>{0, 1, 2, 3, 4})); // no rows below 0
}

TEST(MySearchingProximity, EndToEnd)
{
    // Key and span rows both count as results: 11 is the key and 10 its span, while 30 is too far
    // from 10.
    EXPECT_EQ(run("a <VERSE 2> b", {{10}, {11, 30}}), (QList<int>{10, 11}));
    EXPECT_EQ(run("b <VERSE 2>AND a", {{11, 30}, {10}}), (QList<int>{10, 11}));
    // With distance 0 only the common row 11 remains; row 10 is a neighbour of 11 but not a hit of
    // b.
    EXPECT_EQ(run("a <VERSE 0> b", {{10, 11}, {11}}), (QList<int>{11}));
    EXPECT_EQ(run("a b", {{3, 1, 2}, {2, 3}}), (QList<int>{2, 3})); // ascending row ids
    EXPECT_EQ(run("a | b", {{5}, {1}}), (QList<int>{1, 5}));
    // Rows within two of a hope row that lack faith, with the hope rows.
    EXPECT_EQ(run("hope <VERSE 2>AND NOT faith", {{10}, {9, 10, 12}}, 20), (QList<int>{8, 10, 11}));
    EXPECT_EQ(run("(a <VERSE 2> b) <VERSE 5> c", {{10}, {12}, {15}}), (QList<int>{10, 12, 15}));
}

TEST(MySearchingProximity, LoneNegationUsesTheWholeModule)
{
    std::unique_ptr<MySearching> s;
    EXPECT_EQ(run("NOT faith", {{1, 2}}, 4, &s), (QList<int>{0, 3, 4}));
    ASSERT_TRUE(s->fullIntervallHashMap);
    // maxId 4 gives the rows 0 to 4, and taking 1 and 2 from these five leaves 0, 3 and 4.
    EXPECT_EQ(s->fullIntervallHashMap->map.size(), 5u);
    EXPECT_EQ(run("NEM faith", {{1, 2}}, 4), (QList<int>{0, 3, 4}));
}

TEST(MySearchingProximity, UniverseOnlyWhenNeeded)
{
    struct Case {
        const char* query;
        bool universe;
    };
    // One plain word gets by without the set of all rows; a second word, a code like H430, a
    // wildcard or a negation each cause it to be built.
    const Case cases[] = {
        {"love", false}, {"love faith", true}, {"H430", true}, {"lov*", true}, {"NOT love", true},
    };
    for (const auto& c : cases) {
        MySearching s(std::make_shared<RowsOnlyDb>(9), QString::fromLatin1(c.query), MySearchParam::fromEmpty());
        awaitTask(s.doSearch());
        EXPECT_EQ(s.fullIntervallHashMap != nullptr, c.universe) << c.query;
    }
}

TEST(MySearchingProximity, ResultRowsOfAPlainModule)
{
    std::unique_ptr<MySearching> s;
    run("a", {{4, 2}}, 9, &s);
    ASSERT_EQ(s->searchDS->getRowCount(), 2);
    EXPECT_EQ(s->searchDS->getStringValueAt2(0, MySearchDataStore::COL_DBTYPE), "ROWS");
    EXPECT_EQ(s->searchDS->getStringValueAt2(0, MySearchDataStore::COL_TAG), "WORD");
    // A hit row still carries the module code and a tag, while book and text stay unset.
    EXPECT_FALSE(s->searchDS->getIntegerValueAt2(0, MySearchDataStore::COL_BOOK));
    EXPECT_TRUE(s->searchDS->getStringValueAt2(0, MySearchDataStore::COL_TEXT).isNull());
    EXPECT_EQ(run("", {}), QList<int>{});
}

TEST(MySearchingProximity, ExpressionErrors)
{
    // A condition at the very start leaves an "and" without a left operand.
    EXPECT_THROW(run("<VERSE 2> a b", {{1}, {1}}), MyCalcException);
    // A module prefix left pending in front of an operator.
    EXPECT_THROW(run("a <XYZ> & b", {{1}, {1}}), MyCalcException);
    // An unclosed bracket, and below it an operator without a right operand. The hit sets must
    // still match the number of keys, as run() checks that before it searches.
    EXPECT_THROW(run("(a b", {{1}, {1}}), MyCalcException);
    EXPECT_THROW(run("a & ", {{1}}), MyCalcException);
    // A condition at the very end has no effect.
    EXPECT_EQ(run("a <VERSE 2>", {{1}}), (QList<int>{1}));
}

TEST(MySearchingProximity, FinalizeReleasesTheSearch)
{
    std::unique_ptr<MySearching> s;
    run("a b", {{1}, {1}}, 9, &s);
    // The search object itself stays alive in s, so its fields can be read after they were
    // released.
    s->myFinalize();
    EXPECT_TRUE(s->searchText.isNull());
    EXPECT_TRUE(s->searchKeys.empty());
    EXPECT_FALSE(s->searchParam);
    EXPECT_FALSE(s->fullIntervallHashMap);
    EXPECT_FALSE(s->searchDS);
    EXPECT_FALSE(s->searchDb);
}
