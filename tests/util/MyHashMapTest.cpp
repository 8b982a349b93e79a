/*
 * Checks a QVariant-keyed map: single entries, key equality, the set operations or_, and_ and
 * not_, cloning, clearing and printing. Several tests build their maps with make and compare them
 * through sorted, which turns the contents into one text in key order. The universeMap pointer is
 * set by hand to a local map, so that map has to stay alive as long as an operation may read it.
 */
#include "TestPrinters.h"

#include "util/MyException.h"
#include "util/MyHashMap.h"

#include <gtest/gtest.h>

namespace {

using Map = MyHashMap<QVariant, QVariant>;

Map make(std::initializer_list<std::pair<int, const char*>> entries)
{
    Map m;
    for (const auto& [k, v] : entries)
        m.put(k, QString::fromUtf8(v));
    return m;
}

/// Entries sorted by key, since the map keeps no order.
QString sorted(const Map& m)
{
    // Works only for maps whose keys are distinct ints: each key is turned into an int and then
    // looked up again by that int.
    QList<int> keys;
    for (const auto& [k, v] : m.map)
        keys.append(k.toInt());
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (int k : keys)
        parts << QStringLiteral("%1: %2").arg(k).arg(m.get(k).toString());
    return "{" + parts.join(", ") + "}";
}

} // namespace

TEST(MyHashMap, PutGetRemove)
{
    Map m;
    EXPECT_FALSE(m.get("x").isValid());
    m.put("x", 1);
    m.put("x", 2);
    // A null value still makes an entry. Only containsKey can tell it from an absent key, as get
    // returns an invalid QVariant for both.
    m.put("n", QVariant());
    EXPECT_EQ(m.get("x").toInt(), 2);
    EXPECT_TRUE(m.containsKey("n"));
    EXPECT_FALSE(m.get("n").isValid());
    m.remove("absent");
    m.remove("x");
    EXPECT_FALSE(m.containsKey("x"));
}

TEST(MyHashMap, KeysCompareByValueOfTheirKind)
{
    Map m;
    m.put(2, "number");
    m.put("2", "text");
    EXPECT_EQ(m.get(2.0).toString(), "number"); // 2.0 finds the key 2
    EXPECT_EQ(m.get("2").toString(), "text");
    EXPECT_EQ(m.map.size(), 2u);
    EXPECT_FALSE(m.containsKey(true));
}

TEST(MyHashMap, SetOperations)
{
    const Map a = make({{1, "a"}, {2, "b"}});
    const Map b = make({{2, "c"}, {3, "d"}});
    // Key 2 is in both maps: or_ takes the argument's value c, and_ keeps the receiver's b.
    EXPECT_EQ(sorted(a.or_(b)), "{1: a, 2: c, 3: d}");
    EXPECT_EQ(sorted(a.and_(b)), "{2: b}");
    EXPECT_EQ(sorted(a), "{1: a, 2: b}");
    EXPECT_EQ(sorted(b), "{2: c, 3: d}");
}

TEST(MyHashMap, NotIsTakenWithinTheUniverseAndCarriesIt)
{
    Map universe = make({{1, "a"}, {2, "b"}, {3, "c"}});
    Map hits = make({{2, "b"}});
    hits.universeMap = &universe;
    const Map rest = hits.not_();
    EXPECT_EQ(sorted(rest), "{1: a, 3: c}");
    EXPECT_EQ(rest.universeMap, &universe);
    EXPECT_EQ(rest.or_(hits).universeMap, &universe);
    EXPECT_EQ(rest.and_(hits).universeMap, &universe);
    EXPECT_TRUE(rest.and_(hits).map.empty());

    EXPECT_THROW(make({{1, "a"}}).not_(), MyException);
}

TEST(MyHashMap, CloneDropsTheUniverseClearKeepsIt)
{
    Map universe = make({{1, "a"}});
    Map m = make({{1, "a"}});
    m.universeMap = &universe;
    const Map copy = m.clone();
    EXPECT_EQ(copy.universeMap, nullptr);
    EXPECT_EQ(sorted(copy), "{1: a}");
    m.clear();
    EXPECT_TRUE(m.map.empty());
    EXPECT_EQ(m.universeMap, &universe);
}

TEST(MyHashMap, ToString)
{
    EXPECT_EQ(Map().toString(), "{}");
    EXPECT_EQ(make({{1, "a"}}).toString(), "{1: a}");
    const QString two = make({{1, "a"}, {2, "b"}}).toString();
    // The order of two entries is not fixed, so either one is accepted.
    EXPECT_TRUE(two == "{1: a, 2: b}" || two == "{2: b, 1: a}") << two;
}

TEST(MyHashMap, TypedKeys)
{
    MyHashMap<int, QString> m;
    m.put(5, "five");
    EXPECT_EQ(m.get(5), "five");
    EXPECT_TRUE(m.get(6).isNull());
}
