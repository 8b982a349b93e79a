/*
 * Checks how stored reference strings become verse lists, how ranges are split and neighbouring
 * verses merged again, and which references a module gives for a verse. Each list is compared as
 * one comma-joined text, so order, duplicates and empty entries show up in the comparison. The
 * first two tests call the static conversions directly. The last one writes a reference module to
 * a scoped path, opens it with MyRefDb and queries it by verse and item row.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyRefDb.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

namespace {

// An empty list and a list holding one empty reference both give "", so an expected "" does not
// tell the two apart.
QString texts(const MyVector<VerseParam>& list)
{
    QStringList out;
    for (const VerseParam& v : list)
        out << v.getVerseParamText();
    return out.join(QStringLiteral(", "));
}

} // namespace

TEST(MyRefDb, ReadsReferenceLists)
{
    ModuleTestScope scope;
    struct Case {
        const char* stored;
        const char* read;
        const char* merged;
    };
    // A stored reference is book.chapter.verse, optionally followed by end chapter and end verse,
    // and "|" separates references. Reading alone keeps the stored order and duplicates, and opens
    // a range within one chapter into its verses: 43.3.16.3.18 gives verses 16, 17 and 18. A range
    // into another chapter stays whole, and one that ends before it starts gives nothing. The
    // merged column is sorted, freed of duplicates and joined again, so the second 3:17 disappears
    // into 3:16-18.
    const Case cases[] = {
        {"43.3.16.3.18", "Jn 3:16, Jn 3:17, Jn 3:18", "Jn 3:16-18"},
        {"43.3.36.4.2", "Jn 3:36-4:2", "Jn 3:36-4:2"},
        {"43.3.18.3.16", "", ""},
        {"43.3.16|43.3.17|43.3.18|43.3.20", "Jn 3:16, Jn 3:17, Jn 3:18, Jn 3:20", "Jn 3:16-18, Jn 3:20"},
        {"43.3.16.3.18|43.3.17", "Jn 3:16, Jn 3:17, Jn 3:18, Jn 3:17", "Jn 3:16-18"},
        {"43.3.16|1.1.1|43.3.16", "Jn 3:16, Gen 1:1, Jn 3:16", "Gen 1:1, Jn 3:16"},
        // A trailing "|" adds an empty reference, which sorts first.
        {"43.3.16|", "Jn 3:16, ", ", Jn 3:16"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(texts(MyRefDb::getVerseParamFromString(stored)), QString::fromLatin1(c.read)) << c.stored;
        EXPECT_EQ(texts(MyRefDb::getVerseParamFromStringVector(MyVector<QString>{stored})), QString::fromLatin1(c.merged))
            << c.stored;
    }
    // The verses come from two separate strings in descending order, so they join only if sorting
    // covers the whole vector before neighbours are merged.
    EXPECT_EQ(texts(MyRefDb::getVerseParamFromStringVector(MyVector<QString>{QStringLiteral("43.3.17"),
                                                                               QStringLiteral("43.3.16")})),
              QStringLiteral("Jn 3:16-17"));
}

TEST(MyRefDb, SplitsAndMerges)
{
    VerseParam range(43, 3, 16, QStringLiteral("KJV"));
    range.endChapter = 3;
    range.endVerse = 18;
    range.text = QStringLiteral("Jn 3:16-18");
    // Each part takes over the module code and the text but loses the range end. The text
    // therefore still names the whole range, even on the part for verse 18.
    const MyVector<VerseParam> split = MyRefDb::getSplittedVerseParamVFromVerseParam(range);
    ASSERT_EQ(split.size(), 3);
    EXPECT_EQ(split.get(2).verse, 18);
    EXPECT_EQ(split.get(2).moduleCode, QStringLiteral("KJV"));
    EXPECT_EQ(split.get(2).text, QStringLiteral("Jn 3:16-18"));
    EXPECT_FALSE(split.get(2).isEndExist());

    // A range end that is the verse itself, or lies in another chapter, is kept.
    VerseParam same(43, 3, 16);
    same.endVerse = 16;
    EXPECT_EQ(MyRefDb::getSplittedVerseParamVFromVerseParam(same).size(), 1);
    // A huge range (a damaged module) is kept whole instead of growing a list.
    VerseParam huge(43, 3, 1);
    huge.endVerse = 2000000000;
    EXPECT_EQ(MyRefDb::getSplittedVerseParamVFromVerseParam(huge).size(), 1);

    // Merging leaves the end chapter alone and skips a successor with an end.
    MyVector<VerseParam> list;
    VerseParam withEnd(43, 3, 17);
    withEnd.endVerse = 18;
    list.add(VerseParam(43, 3, 16));
    list.add(withEnd);
    list.add(VerseParam(43, 3, 18));
    // The merge edits the list in place. 3:18 stays a separate entry although 3:17-18 already
    // covers it.
    MyRefDb::mergeVerseParams(list);
    EXPECT_EQ(texts(list), QStringLiteral("Jn 3:16, Jn 3:17-18, Jn 3:18"));
}

TEST(MyRefDb, ReferencesOfAVerse)
{
    ModuleTestScope scope;
    ModuleKindWriter::CrossReference refs;
    refs.params = {{QStringLiteral("REF_TYPE"), QStringLiteral("TSK")},
                   {QStringLiteral("REF_SOURCE_DICT_TYPE"), QStringLiteral("TSKDICT")},
                   {QStringLiteral("REF_ALWAYS_DECOMPOSE"), true}};
    // The position in this list is the item row used below: "Love" is row 0 and "World" is row 1.
    refs.items = {
        ModuleKindWriter::RefItem{QStringLiteral("Love"), QStringLiteral("43.3.16|62.4.9.4.10")},
        ModuleKindWriter::RefItem{QStringLiteral("World"), QStringLiteral("43.3.16|43.3.17|1.1.1")},
    };
    const QString path = scope.path(QStringLiteral("tsk.ref"));
    ModuleKindWriter::crossReference(refs).write(path);
    MyRefDb db;
    db.open(path);
    EXPECT_EQ(db.getRefModuleCode(), QStringLiteral("TSK"));
    EXPECT_EQ(db.getDbModuleCode(), QStringLiteral("TSK"));
    EXPECT_EQ(db.getRefSourceDictType(), QStringLiteral("TSKDICT"));
    EXPECT_TRUE(db.getRefAlwaysDecompose());

    // Both items refer to John 3:16, which is listed once.
    EXPECT_EQ(texts(db.getAllVerses(VerseParam(43, 3, 16), -1)), QStringLiteral("Gen 1:1, Jn 3:16-17, 1Jn 4:9-10"));
    // Row 0 limits the answer to "Love", while -1 above takes in both items. Without "World", 3:17
    // is missing and 3:16 stays a single verse.
    EXPECT_EQ(texts(db.getAllVerses(VerseParam(43, 3, 16), 0)), QStringLiteral("Jn 3:16, 1Jn 4:9-10"));
    // 4:10 is stored only as the end of the range 4:9-10, yet it is found. The answer lists the
    // matching item's references, including the one that matched.
    EXPECT_EQ(texts(db.getAllVerses(VerseParam(62, 4, 10), -1)), QStringLiteral("Jn 3:16, 1Jn 4:9-10"));
    EXPECT_EQ(texts(db.getAllVerses(VerseParam(43, 3, 18), -1)), QStringLiteral(""));
    // A reference with a range end finds nothing.
    VerseParam range(43, 3, 16);
    range.endVerse = 17;
    EXPECT_EQ(texts(db.getAllVerses(range, -1)), QStringLiteral(""));
    EXPECT_EQ(db.getDbItemDescription(1), QStringLiteral("World"));
    db.close();

    // Parameters left out of the module read as an empty type and as false.
    refs.params = {{QStringLiteral("REF_TYPE"), QStringLiteral("X")}};
    ModuleKindWriter::crossReference(refs).write(scope.path(QStringLiteral("x.ref")));
    MyRefDb plain;
    plain.open(scope.path(QStringLiteral("x.ref")));
    EXPECT_EQ(plain.getRefSourceDictType(), QStringLiteral(""));
    EXPECT_FALSE(plain.getRefAlwaysDecompose());
}
