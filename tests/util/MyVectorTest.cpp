/*
 * Checks MyVector, a list used with plain types, shared pointers and QVariant values that may
 * themselves hold vectors. Most tests change a vector and compare its toString, which shows
 * content and order at once. The main rules are that a bad index raises and leaves the list as it
 * was, that texts and numbers compare by value but program objects by identity, and that a clone
 * shares no nested vector with its source. Two tests build a vector that holds itself.
 */
#include "TestPrinters.h"

#include "util/MyException.h"
#include "util/MyVector.h"

#include <gtest/gtest.h>

namespace {

using Shared = std::shared_ptr<MyVector<QVariant>>;

// Wraps a new vector in a shared pointer inside a QVariant, the form in which a vector can be an
// element of another.
QVariant nested(std::initializer_list<QVariant> values)
{
    return QVariant::fromValue(std::make_shared<MyVector<QVariant>>(values));
}

// Takes the shared pointer back out of the QVariant. It points to the same vector as the element,
// so changes made through it show in the owner.
Shared inner(const QVariant& v)
{
    return v.value<Shared>();
}

// A type that MyVector knows nothing about, to stand for program objects.
struct Thing {
    int n = 0;
};

} // namespace

TEST(MyVector, IndexErrorsChangeNothing)
{
    MyVector<QVariant> v{1, 2, 3};
    EXPECT_THROW(v.elementAt(3), std::out_of_range);
    EXPECT_THROW(v.elementAt(-1), std::out_of_range);
    EXPECT_THROW(v.get(3), std::out_of_range);
    EXPECT_THROW(v.set(3, 9), std::out_of_range);
    EXPECT_THROW(v.removeAt(3), std::out_of_range);
    EXPECT_THROW(v.removeElementAt(-1), std::out_of_range);
    // Inserting allows one index more than reading does: with three elements, 3 would append and 4
    // is the first to fail.
    EXPECT_THROW(v.insert(4, 9), std::out_of_range);
    EXPECT_THROW(v.insert(-1, 9), std::out_of_range);
    EXPECT_THROW(v.insertElementAt(9, 4), std::out_of_range);
    // One check after all the failed calls: none of them may have changed the list.
    EXPECT_EQ(v.toString(), "[1, 2, 3]");

    try {
        // The message must name both the wrong index and the valid range, here 7 and 0 to 2.
        v.elementAt(7);
        FAIL();
    } catch (const std::out_of_range& e) {
        const QString message = QString::fromStdString(e.what());
        EXPECT_TRUE(message.contains("7")) << message;
        EXPECT_TRUE(message.contains("0 to 2")) << message;
    }
}

TEST(MyVector, InsertAtSizeAppendsAndOrderIsKept)
{
    MyVector<QVariant> v;
    v.insert(0, "b");
    v.insert(v.size(), "c");
    // The argument orders differ: insert takes the index first, insertElementAt takes it last.
    v.insertElementAt("a", 0);
    // addAgain returns the vector itself, so calls can be chained.
    v.addAgain("d").addAgain("e");
    EXPECT_EQ(v.toString(), "[a, b, c, d, e]");
    v.removeAt(1);
    v.set(0, "z");
    EXPECT_EQ(v.toString(), "[z, c, d, e]");
    EXPECT_EQ(v.get(3).toString(), "e");
    v.removeAllElements();
    EXPECT_TRUE(v.empty());
}

TEST(MyVector, EqualityIsByValueForTextsAndNumbersOnly)
{
    // One null, one text, one number and one boolean, so that each search below has a near miss to
    // pass over.
    MyVector<QVariant> v{QVariant(), "2", 2.0, true};
    EXPECT_EQ(v.indexOf(2), 2);        // 2 equals 2.0, not the text 2
    EXPECT_EQ(v.indexOf("2"), 1);
    EXPECT_EQ(v.indexOf(1), -1);       // true is no number
    EXPECT_EQ(v.indexOf(QVariant()), 0);
    EXPECT_EQ(v.indexOf(QString()), -1);  // an empty text is not null
    EXPECT_FALSE(v.contains("x"));
    v.removeObject("x");
    EXPECT_EQ(v.size(), 4);
    // Removes the number 2.0 by value; the text "2" stays, though it prints the same.
    v.removeObject(2);
    EXPECT_EQ(v.toString(), "[null, 2, true]");
}

TEST(MyVector, ProgramObjectsCompareByIdentity)
{
    // Two objects with equal content, so only identity can tell them apart.
    auto a = std::make_shared<Thing>();
    auto b = std::make_shared<Thing>();
    MyVector<std::shared_ptr<Thing>> v;
    v.add(a);
    EXPECT_TRUE(v.contains(a));
    EXPECT_FALSE(v.contains(b));

    MyVector<QVariant> mixed{QVariant::fromValue(a)};
    EXPECT_EQ(mixed.indexOf(QVariant::fromValue(a)), 0);
    EXPECT_EQ(mixed.indexOf(QVariant::fromValue(b)), -1);
}

TEST(MyVector, AddAllToItselfDoublesOnce)
{
    MyVector<QVariant> v{1, 2};
    // Source and target are the same list. Reading it while it grows would not end, or would read
    // moved elements.
    v.addAll(v);
    EXPECT_EQ(v.toString(), "[1, 2, 1, 2]");
}

TEST(MyVector, AddUniqueAndAddAllUnique)
{
    MyVector<QVariant> v{"a"};
    v.addUnique("a");
    v.addUnique("b");
    // Repeats within the added list count as well: "c" is taken once, and "a" is already there.
    v.addAllUnique({"c", "a", "c", "d"});
    EXPECT_EQ(v.toString(), "[a, b, c, d]");
    // Passes the vector's own list, of which nothing is new, so the size stays at four.
    v.addAllUnique(v.list);
    EXPECT_EQ(v.size(), 4);
}

TEST(MyVector, CloneCopiesNestedVectorsAtEveryDepth)
{
    auto object = std::make_shared<Thing>();
    MyVector<QVariant> source{1, nested({2, nested({3})}), QVariant::fromValue(object)};
    MyVector<QVariant> copy = source.clone();
    EXPECT_EQ(copy.toString(), "[1, [2, [3]], " + myToString(copy.get(2)) + "]");

    Shared middle = inner(copy.get(1));
    Shared innermost = inner(middle->get(1));
    // Both inner levels must be new objects, while the Thing further down is shared with the
    // source.
    EXPECT_NE(middle, inner(source.get(1)));
    EXPECT_NE(innermost, inner(inner(source.get(1))->get(1)));
    EXPECT_EQ(copy.get(2).value<std::shared_ptr<Thing>>(), object);

    // Changes the copy at all three depths; the source must show none of it.
    copy.set(0, 9);
    middle->add(4);
    innermost->set(0, 30);
    EXPECT_EQ(source.get(0).toInt(), 1);
    EXPECT_EQ(inner(source.get(1))->toString(), "[2, [3]]");
}

TEST(MyVector, CloneOfTypedNestedVectors)
{
    MyVector<MyVector<int>> rows{MyVector<int>{1, 2}, MyVector<int>{3}};
    auto copy = rows.clone();
    copy.get(0).set(0, 7);
    EXPECT_EQ(rows.get(0).get(0), 1);
    EXPECT_EQ(copy.toString(), "[[7, 2], [3]]");
}

TEST(MyVector, CloneOfAVectorHoldingItselfFailsClearly)
{
    auto self = std::make_shared<MyVector<QVariant>>();
    // The vector now owns a pointer to itself. Copying at every depth would never finish, so clone
    // has to notice and raise.
    self->add(QVariant::fromValue(self));
    MyVector<QVariant> outer{QVariant::fromValue(self)};
    EXPECT_THROW(outer.clone(), MyException);
    // Without this the pointer inside would keep the vector alive for good.
    self->removeAllElements(); // break the cycle
}

TEST(MyVector, ToString)
{
    EXPECT_EQ(MyVector<QVariant>().toString(), "[]");
    EXPECT_EQ((MyVector<QVariant>{QVariant(), "a"}).toString(), "[null, a]");
    // A null text prints as null, just like an empty QVariant.
    EXPECT_EQ((MyVector<QVariant>{true, 1.5, QString()}).toString(), "[true, 1.5, null]");

    auto self = std::make_shared<MyVector<QVariant>>();
    self->add(QVariant::fromValue(self));
    EXPECT_EQ(self->toString(), "[(this Collection)]");
    self->removeAllElements();
}

TEST(MyVector, PeekAndPopOnEmptyRaiseEmptyStack)
{
    MyVector<QVariant> v;
    for (int round = 0; round < 2; ++round) {
        try {
            // Both branches are cast to void because their results are not needed. The first round
            // peeks and the second pops, and both must raise the same message.
            round == 0 ? (void)v.peek() : (void)v.pop();
            FAIL();
        } catch (const MyException& e) {
            EXPECT_EQ(e.message(), "EmptyStack");
        }
        EXPECT_TRUE(v.empty());
    }
    v.add(1);
    v.add(2);
    EXPECT_EQ(v.peek().toInt(), 2);
    EXPECT_EQ(v.pop().toInt(), 2);
    EXPECT_EQ(v.size(), 1);
}
