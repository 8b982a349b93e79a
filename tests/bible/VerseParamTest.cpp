/*
 * Checks how a Bible reference is written, parsed, compared and sorted. Most tests run a table of
 * rows and print the failing row's text. References come from the constructors or range(), and
 * parsed ones are flattened by fields() so that one string comparison covers every value,
 * leftovers included. Where book names are written or read, a ModuleTestScope must be alive first;
 * plain comparisons do without it.
 */
#include "bible/VerseParam.h"
#include "support/ModuleTestScope.h"
#include "util/MyUtilSort.h"
#include "util/MyComparator2.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An ec of 0 with a verse in ev means the end lies in the start chapter: 3, 16, 0, 18 reads as
// 3:16-18.
VerseParam range(qint64 b, qint64 c, qint64 v, qint64 ec, qint64 ev)
{
    VerseParam p(b, c, v);
    p.endChapter = ec;
    p.endVerse = ev;
    return p;
}

QString fields(const VerseParam& p)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(p.book).arg(p.chapter).arg(p.verse).arg(p.endChapter).arg(p.endVerse)
        .arg(p.moduleCode.isNull() ? QStringLiteral("<none>") : p.moduleCode);
}

} // namespace

TEST(VerseParam, TextForms)
{
    ModuleTestScope scope;
    struct Case {
        VerseParam verse;
        // The internal form writes the end as stored, even one equal to the start, which the human
        // form drops.
        const char* internal;
        const char* internal3;
        const char* human;
    };
    const Case cases[] = {
        {VerseParam(43, 3, 16), "43.3.16", "043.003.016", "Jn 3:16"},
        {range(43, 3, 16, 3, 18), "43.3.16.3.18", "043.003.016.003.018", "Jn 3:16-18"},
        {range(43, 3, 16, 0, 18), "43.3.16.0.18", "043.003.016.000.018", "Jn 3:16-18"},
        {range(43, 3, 16, 4, 2), "43.3.16.4.2", "043.003.016.004.002", "Jn 3:16-4:2"},
        {range(43, 3, 16, 4, 0), "43.3.16.4.0", "043.003.016.004.000", "Jn 3:16-4"},
        // An end equal to the start is no range end.
        {range(43, 3, 16, 3, 16), "43.3.16.3.16", "043.003.016.003.016", "Jn 3:16"},
        {VerseParam(43, 3), "43.3.0", "043.003.000", "Jn 3"},
        {VerseParam(0, 3, 16), "0.3.16", "000.003.016", "3:16"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.verse.getVerseParamInternalString(), QString::fromLatin1(c.internal));
        EXPECT_EQ(c.verse.getVerseParamInternalString3(), QString::fromLatin1(c.internal3));
        // The end chapter is written only if it differs from the start's, and a verse of 0 is left
        // out: end 4, 0 gives "-4". Book 0 leaves out the name.
        EXPECT_EQ(c.verse.getVerseParamText(), QString::fromLatin1(c.human)) << c.internal;
    }
    EXPECT_FALSE(range(43, 3, 16, 3, 16).isEndExist());
    EXPECT_TRUE(range(43, 3, 16, 0, 18).isEndExist());

    VerseParam withCode(43, 3, 16, QStringLiteral("KJV"));
    EXPECT_EQ(withCode.toString(), QStringLiteral("Jn 3:16 KJV"));
    EXPECT_EQ(range(43, 3, 16, 3, 18).getBookName(), QStringLiteral("Jn 3:16"));
}

TEST(VerseParam, RelativeFormsAgainstJohnThree)
{
    ModuleTestScope scope;
    // Same book and chapter shorten to "#:16", same book to "#5:2", and another book is written in
    // full. A range end is shortened against its own start, not against this base.
    const VerseParam base(43, 3, 1);
    struct Case {
        VerseParam verse;
        const char* text;
    };
    const Case cases[] = {
        {VerseParam(43, 3, 16), "#:16"},
        {VerseParam(43, 5, 2), "#5:2"},
        {VerseParam(1, 1, 1), "Gen 1:1"},
        {range(43, 3, 16, 3, 18), "#:16-18"},
        {range(43, 3, 16, 4, 2), "#:16-4:2"},
        {VerseParam(43, 3, 1), "#:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.verse.getRelativeVerseParamText(base), QString::fromLatin1(c.text)) << c.text;
}

TEST(VerseParam, InternalParser)
{
    ModuleTestScope scope;
    struct Case {
        const char* text;
        // When true, the code is overwritten even if the text has none; when false, OLD survives a
        // code in the text.
        bool keep;
        const char* fields;
    };
    // After the dash, one number is a verse and takes the start chapter (16-18 gives 3 18), two
    // are chapter and verse, three begin with the book. In the all-dots form an end chapter of 0
    // stays 0.
    const Case cases[] = {
        {"43.3.16", false, "43 3 16 0 0 OLD"},
        {"43.3.16.3.18", false, "43 3 16 3 18 OLD"},
        {"43.3.16.0.18", false, "43 3 16 0 18 OLD"},
        {"#b43.3.16-18/KJV", true, "43 3 16 3 18 KJV"},
        {"#b43.3.16-18/KJV", false, "43 3 16 3 18 OLD"},
        {"43.3.16-4.2", false, "43 3 16 4 2 OLD"},
        {"43.3.16-43.4.2", false, "43 3 16 4 2 OLD"},
        {"43.3.16/", true, "43 3 16 0 0 "},
        {"Jn.3.16", false, "43 3 16 0 0 OLD"},
        {"Xyz.3.16", false, "-1 3 16 0 0 OLD"},
        {"", false, "0 0 0 0 0 OLD"},
        // A first piece that names no book is not read as human text.
        {"John 3:16", true, "-1 0 0 0 0 <none>"},
    };
    for (const Case& c : cases) {
        // Starts with values in every number, so a piece missing from the text must show up as 0
        // and not as a leftover 9.
        VerseParam p(9, 9, 9, QStringLiteral("OLD"));
        p.setVerseParamInternalString(QString::fromLatin1(c.text), c.keep);
        EXPECT_EQ(fields(p), QString::fromLatin1(c.fields)) << c.text;
    }
    for (const char* text : {"43.3.16", "43.3.16.3.18", "43.3.16.0.18"}) {
        VerseParam p;
        p.setVerseParamInternalString(QString::fromLatin1(text));
        EXPECT_EQ(p.getVerseParamInternalString(), QString::fromLatin1(text));
    }
}

TEST(VerseParam, HumanParserReadsTheFirstReference)
{
    ModuleTestScope scope;
    struct Case {
        const char* text;
        const char* fields;
    };
    const Case cases[] = {
        {"John 3,16", "43 3 16 0 0 <none>"},
        {"John 3:16", "43 3 16 0 0 <none>"},
        // An end chapter equal to the chapter is not copied.
        {"  Jn 3:16-18 ", "43 3 16 0 18 <none>"},
        {"Jn 3:16-4:2", "43 3 16 4 2 <none>"},
        {"see Jn 3:16", "43 3 16 0 0 <none>"},
        // Nothing found among the first two pieces: the value keeps what it had.
        {"nothing here at all", "7 7 7 0 0 X"},
        {"", "7 7 7 0 0 X"},
    };
    for (const Case& c : cases) {
        VerseParam p(7, 7, 7, QStringLiteral("X"));
        p.setVerseParamText(QString::fromLatin1(c.text));
        EXPECT_EQ(fields(p), QString::fromLatin1(c.fields)) << c.text;
    }
    VerseParam zero;
    zero.setVerseParamText(QStringLiteral("Gen 0"), true);
    EXPECT_EQ(fields(zero), QStringLiteral("1 0 0 0 0 <none>"));
}

TEST(VerseParam, EqualityIgnoresTheRangeEnd)
{
    // Payloads match by the shared object: a second pointer to another 1 makes the references
    // unequal.
    auto payload = std::make_shared<int>(1);
    VerseParam a(43, 3, 16, QStringLiteral("KJV"), QVariant::fromValue(payload));
    VerseParam b = range(43, 3, 16, 3, 18);
    b.moduleCode = QStringLiteral("KJV");
    b.payload = QVariant::fromValue(payload);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a == b);

    VerseParam otherPayload = a.clone();
    otherPayload.payload = QVariant::fromValue(std::make_shared<int>(1));
    EXPECT_FALSE(a.equals(otherPayload));
    // The second argument decides whether module codes count, the third whether payloads do.
    EXPECT_TRUE(a.equalsVerseParam(otherPayload, true, false));

    VerseParam otherCode = a.clone();
    otherCode.moduleCode = QString();
    EXPECT_FALSE(a.equals(otherCode));
    EXPECT_TRUE(a.equalsVerseParam(otherCode, false, true));

    ModuleTestScope scope;
    EXPECT_TRUE(VerseParam(43, 3, 16).equals(QStringLiteral("Jn 3:16")));
    EXPECT_FALSE(VerseParam(43, 3, 16).equals(QVariant(43)));
}

TEST(VerseParam, NaturalOrderIsAStrictWeakOrder)
{
    EXPECT_EQ(VerseParam(43, 3, 16).compareTo(VerseParam(43, 3, 16)), 0);
    EXPECT_EQ(VerseParam(43, 3, 16).compareTo(static_cast<const VerseParam*>(nullptr)), 1);
    // Text is not parsed here, so even a matching reference gives 1, while equals() does read a
    // human reference.
    EXPECT_EQ(VerseParam(43, 3, 16).compareTo(QVariant(QStringLiteral("43.3.16"))), 1);
    EXPECT_EQ(VerseParam(43, 3, 16).compareTo(VerseParam(43, 4, 1)), -1);
    EXPECT_EQ(VerseParam(44, 1, 1).compareTo(VerseParam(43, 4, 1)), 1);
    // Equal starts are ordered by their ends, the same way in both directions.
    const VerseParam shortRange = range(43, 3, 16, 3, 17);
    const VerseParam longRange = range(43, 3, 16, 3, 18);
    EXPECT_EQ(shortRange.compareTo(longRange), -1);
    EXPECT_EQ(longRange.compareTo(shortRange), 1);
    EXPECT_EQ(VerseParam(43, 3, 16).compareTo(shortRange), -1);

    // Many references with equal starts sort like std::sort sorts them.
    MyVector<VerseParam> list;
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    // Three verses, three end chapters and four end verses allow 36 different references, so 400
    // entries must hold many equal ones.
    for (int i = 0; i < 400; ++i)
        list.add(range(43, 3, 1 + random.bounded(3), random.bounded(3) + 3, random.bounded(4)));
    const MyComparator2<VerseParam> order([](const VerseParam& a, const VerseParam& b) { return a.compareTo(b); });
    MyUtilSort::sortVectorOneDimension(list, -1, false, &order);
    for (int i = 1; i < list.size(); ++i)
        EXPECT_LE(list.get(i - 1).compareTo(list.get(i)), 0) << i;
}
