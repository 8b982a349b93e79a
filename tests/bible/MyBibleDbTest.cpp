/*
 * Checks a Bible module reader against modules that the tests build in memory, write to a scratch
 * path and open from disk. A module is plain data until it is written, so a test can first drop,
 * reorder, rename or retype its tables and then see how the reader copes. Lookups run from book,
 * chapter and verse to a row number, and from a row back to a reference or a text. A place the
 * module does not hold is answered with -1, while damage to its structure raises MyException.
 */
#include "BibleFixtures.h"

#include "db/MyBibleDb.h"
#include "db/MyDbItemFile.h"
#include "support/ModuleTestScope.h"
#include "util/MyException.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes the module before opening it, so later changes to the module object do not reach the
// returned database. The default name suits one module per test; a second one needs its own name,
// or it would be written over the file the first database was opened from.
std::unique_ptr<MyBibleDbFile> openBible(ModuleTestScope& scope, const ModuleKindWriter::Module& module,
                                         const QString& name = QStringLiteral("kjv.bbl"))
{
    const QString path = scope.path(name);
    module.write(path);
    return std::make_unique<MyBibleDbFile>(path);
}

} // namespace

// Row numbers are zero-based positions: Genesis 1 has two verses, so Genesis 2:2 is row 2 + 1 = 3.
// A miss is -1 in each form tried: an absent book (3), an absent chapter (43:5), a verse before
// the first one held (2:1:1) and a verse past the last (43:3:19), although John 4 follows.
TEST(MyBibleDb, LocatesVerseRows)
{
    ModuleTestScope scope;
    auto db = openBible(scope, ModuleKindWriter::bible(smallBible()));
    struct Case {
        int book, chapter, verse, row;
    };
    const Case cases[] = {
        {1, 1, 1, kGen1_1},
        {1, 2, 2, 3},
        {43, 3, 16, kJohn3_1 + 15},
        {43, 3, 1, kJohn3_1},
        // Exodus 1 starts at verse 2: the candidate row is off, the scan finds it.
        {2, 1, 2, kExo1_2},
        {2, 1, 3, kExo1_2 + 1},
        {2, 1, 1, -1},
        {43, 3, 19, -1},
        {43, 5, 1, -1},
        {3, 1, 1, -1},
        {66, 22, 21, kRev22_21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->searchStartRowID(c.book, c.chapter, c.verse), c.row) << c.book << " " << c.chapter << ":" << c.verse;
    // Without a verse the lookup answers the first row of the chapter.
    EXPECT_EQ(db->searchStartRowID(43, 4), kJohn4_1);
}

// getLastVerse() counts the rows of a chapter and does not return the highest verse number. Exodus
// 1 holds verses 2 and 3 and gives 2; Revelation 22 holds only verse 21 and gives 1. The result
// equals the last verse number only when a chapter starts at verse 1 and has no gaps.
TEST(MyBibleDb, ChapterAndVerseCounts)
{
    ModuleTestScope scope;
    auto db = openBible(scope, ModuleKindWriter::bible(smallBible()));
    EXPECT_EQ(db->getLastVerse(43, 3), 18);
    EXPECT_EQ(db->getLastVerse(1, 1), 2);
    EXPECT_EQ(db->getLastVerse(2, 1), 2);
    // The last chapter of the module counts up to its last row.
    EXPECT_EQ(db->getLastVerse(66, 22), 1);
    EXPECT_EQ(db->getLastVerse(3, 1), -1);

    // A result of -1 does not mean that a book is empty: John has chapters 3 and 4 in this module
    // and still gives -1.
    EXPECT_EQ(db->getLastChapter(1), 2);
    // John and Revelation have no chapter 1 here, Leviticus nothing.
    EXPECT_EQ(db->getLastChapter(43), -1);
    EXPECT_EQ(db->getLastChapter(66), -1);
    EXPECT_EQ(db->getLastChapter(3), -1);
    // Exodus has no verse 1:1, so it counts as missing.
    EXPECT_EQ(db->getLastChapter(2), -1);
    EXPECT_EQ(db->getFirstBook(), 1);
    EXPECT_EQ(db->getLastBook(), 66);

    // John 3:16 lies 15 rows after John 3:1, and the reference is rendered as book.chapter.verse.
    const VerseParam v = db->getVerseParam(kJohn3_1 + 15);
    EXPECT_EQ(v.getVerseParamInternalString(), QStringLiteral("43.3.16"));
    // Row 28 is the first one past the end. An invalid row yields the reference 0.0.0 instead of
    // an exception.
    for (int row : {-1, 28, 1000})
        EXPECT_EQ(db->getVerseParam(row).getVerseParamInternalString(), QStringLiteral("0.0.0")) << row;
    // Rows are numbered from zero, so the highest id is one less than the count.
    EXPECT_EQ(db->getItemRowCount(), 28);
    EXPECT_EQ(db->getItemMaxId(), 27);
}

// In the fixture text each line is a book.chapter.verse reference followed by the words of the
// verse.
TEST(MyBibleDb, LastChapterOfABookBeforeAGap)
{
    ModuleTestScope scope;
    // Genesis 1-3 and Exodus 2: Genesis' next book has no chapter 1, so the
    // chapter index is scanned.
    auto db = openBible(scope, ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral(
                                   "1.1.1 a\n1.2.1 b\n1.3.1 c\n1.3.2 d\n2.2.1 e\n40.1.1 f\n"))));
    EXPECT_EQ(db->getLastChapter(1), 3);
    EXPECT_EQ(db->getFirstBook(), 1);

    // In a module that starts at Matthew the rows still begin at 0, so Matthew 1:2 is row 1, and a
    // Genesis lookup gives -1 instead of falling on the first row.
    ModuleKindWriter::Bible nt = ModuleKindWriter::Bible::fromText(QStringLiteral("40.1.1 a\n40.1.2 b\n41.1.1 c\n"));
    auto newTestament = openBible(scope, ModuleKindWriter::bible(nt), QStringLiteral("nt.bbl"));
    EXPECT_EQ(newTestament->getFirstBook(), 40);
    EXPECT_EQ(newTestament->getLastBook(), 41);
    EXPECT_EQ(newTestament->searchStartRowID(40, 1, 2), 1);
    EXPECT_EQ(newTestament->searchStartRowID(1, 1, 1), -1);
    // Matthew is followed by a book that has a chapter 1, while Mark is the last book and has no
    // successor; both must give 1.
    EXPECT_EQ(newTestament->getLastChapter(40), 1);
    EXPECT_EQ(newTestament->getLastChapter(41), 1);
}

TEST(MyBibleDb, EmptyChapterIndexAndMissingOne)
{
    ModuleTestScope scope;
    ModuleKindWriter::Module module = ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral("1.1.1 a\n")));
    // Only the rows go and the table itself stays, which the reader treats differently from the
    // missing table further down.
    module.table(QStringLiteral("BIBLE_CHAPTER_INDEX")).rows.clear();
    auto empty = openBible(scope, module);
    // The first and last book are known even with an empty chapter index, so they do not depend on
    // its rows. The verse lookup does, and answers -1 although verse 1:1:1 is in the module.
    EXPECT_EQ(empty->getFirstBook(), 1);
    EXPECT_EQ(empty->getLastBook(), 1);
    EXPECT_EQ(empty->searchStartRowID(1, 1, 1), -1);

    // The database opened above reads its own file, so the same module object can be altered again
    // here.
    module.removeTable(QStringLiteral("BIBLE_CHAPTER_INDEX"));
    auto none = openBible(scope, module, QStringLiteral("none.bbl"));
    // Opening succeeds without the index; the error comes with the first lookup that needs it.
    // Turning a row into a reference still works.
    EXPECT_THROW(none->searchStartRowID(1, 1, 1), MyException);
    EXPECT_EQ(none->getVerseParam(0).getVerseParamInternalString(), QStringLiteral("1.1.1"));
}

// Values that are not set come back as null strings or empty optionals, so the checks use isNull()
// and has_value() and do not compare with an empty text.
TEST(MyBibleDb, ParametersAndFlags)
{
    ModuleTestScope scope;
    auto db = openBible(scope, ModuleKindWriter::bible(smallBible()));
    EXPECT_EQ(db->getBibleModuleCode(), QStringLiteral("KJV"));
    EXPECT_EQ(db->getDbModuleCode(), QStringLiteral("KJV"));
    EXPECT_EQ(db->getDefaultStrongDictType(), QStringLiteral("STRONGS"));
    EXPECT_TRUE(db->getFootNoteDictCategoryType().isNull());
    EXPECT_TRUE(db->getDbParameter(QStringLiteral("NO_SUCH_PARAMETER")).isNull());
    EXPECT_TRUE(db->isOldTestamentHebrewStrong());
    EXPECT_FALSE(db->isFootNoteBeforeText());
    EXPECT_TRUE(db->isStrongExist());
    EXPECT_TRUE(db->isMorphExist());
    EXPECT_TRUE(db->isFootNoteExist());
    EXPECT_TRUE(db->isFootNoteTextExist());
    EXPECT_TRUE(db->isTitleExist());
    EXPECT_TRUE(db->isFormatTextExist());
    // With Hebrew numbers in the Old Testament the letter changes between books 39 and 40, the
    // last of the Old Testament and the first of the New.
    EXPECT_EQ(db->getStrongPrefix(39), QStringLiteral("H"));
    EXPECT_EQ(db->getStrongPrefix(40), QStringLiteral("G"));
    EXPECT_EQ(db->getBibleFontProperty(), QStringLiteral("BIBLE"));

    // The codes come as one tab-separated text; getFootNoteCodeV() splits it, so index 1 is b.
    EXPECT_EQ(db->getFootNoteCodes(kGen1_1), QStringLiteral("a\tb"));
    const auto codes = db->getFootNoteCodeV(kGen1_1);
    ASSERT_TRUE(codes.has_value());
    ASSERT_EQ(codes->size(), 2);
    EXPECT_EQ(codes->get(1), QStringLiteral("b"));
    const auto notes = db->getFootNoteTextV(kGen1_1);
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(notes->get(0), QStringLiteral("First note"));
    // A verse without footnotes has no list at all, which is not the same as an empty list.
    EXPECT_FALSE(db->getFootNoteCodeV(1).has_value());

    // Lines that begin with param set module parameters. This module has one bare verse, so the
    // flags for Strong numbers, footnotes, titles and formatting must all be off.
    ModuleKindWriter::Bible greek = ModuleKindWriter::Bible::fromText(QStringLiteral(
        "param LANGUAGE = grc\nparam OLD_TESTAMENT_HEBREW_STRONG = false\nparam ISFOOTNOTEBEFORETEXT = true\n40.1.1 a\n"));
    auto plain = openBible(scope, ModuleKindWriter::bible(greek), QStringLiteral("grc.bbl"));
    EXPECT_EQ(plain->getBibleFontProperty(), QStringLiteral("GREEK_BIBLE"));
    EXPECT_TRUE(plain->isGreekLanguage());
    EXPECT_FALSE(plain->isOldTestamentHebrewStrong());
    EXPECT_TRUE(plain->isFootNoteBeforeText());
    // With the Hebrew flag off, book 39 gets G, where the module above gives H.
    EXPECT_EQ(plain->getStrongPrefix(39), QStringLiteral("G"));
    EXPECT_FALSE(plain->isStrongExist());
    EXPECT_FALSE(plain->isFootNoteExist());
    EXPECT_FALSE(plain->isFootNoteTextExist());
    EXPECT_FALSE(plain->isTitleExist());
    EXPECT_FALSE(plain->isFormatTextExist());
    EXPECT_TRUE(plain->getFootNoteCodes(0).isNull());
    EXPECT_FALSE(plain->getFootNoteTextV(0).has_value());
    EXPECT_TRUE(plain->getBibleModuleCode().isNull());

    // The temporary database lives until the end of the full expression, long enough for the call
    // made on it.
    ModuleKindWriter::Bible hebrew = ModuleKindWriter::Bible::fromText(QStringLiteral("param LANGUAGE = he\n1.1.1 a\n"));
    EXPECT_EQ(openBible(scope, ModuleKindWriter::bible(hebrew), QStringLiteral("he.bbl"))->getBibleFontProperty(),
              QStringLiteral("HEBREW_BIBLE"));
}

// The reader gives each table its role by DATASTORE_TYPE, or by its rank among the untyped tables
// when that entry is absent. The checks depend on different tables, so a wrong assignment shows:
// verse lookups need the chapter index, item texts need the words, and the Strong flag needs the
// Strong tables.
TEST(MyBibleDb, StoresAreFiledByTypeOrPosition)
{
    ModuleTestScope scope;
    ModuleKindWriter::Module typed = ModuleKindWriter::bible(smallBible());
    // Typed stores in another order, one of an unknown type among them.
    std::swap(typed.tables[0], typed.tables[5]);
    // Inserting at 2 also shifts every later table by one, so a reader that went by position would
    // now pick wrong tables.
    typed.tables.insert(2, ModuleKindWriter::typedTable(QStringLiteral("SOMETHING_ELSE"), QStringLiteral("A:I"),
                                                        {QStringLiteral("1")}));
    auto reordered = openBible(scope, typed);
    EXPECT_EQ(reordered->searchStartRowID(43, 3, 16), kJohn3_1 + 15);
    EXPECT_EQ(reordered->getDbItemDescription(kJohn3_1 + 15), QStringLiteral("For God so loved the world."));
    EXPECT_TRUE(reordered->isStrongExist());

    // Without types the first six tables take their roles by position; a
    // seventh untyped one is ignored.
    ModuleKindWriter::Module untyped = ModuleKindWriter::bible(smallBible());
    // The tables are removed by type name, so this has to come before untype() takes the types
    // away. With these three gone, the table appended below is the seventh.
    untyped.removeTable(QStringLiteral("FOOTNOTE_TEXT"));
    untyped.removeTable(QStringLiteral("TITLE"));
    untyped.removeTable(QStringLiteral("FORMATTEXT"));
    untyped.untype();
    untyped.tables.append(ModuleKindWriter::typedTable(QStringLiteral(""), QStringLiteral("A:I"), {QStringLiteral("1")}));
    // Clearing the properties leaves the extra table without any type entry.
    untyped.tables.last().properties.clear();
    auto positional = openBible(scope, untyped, QStringLiteral("untyped.bbl"));
    EXPECT_EQ(positional->searchStartRowID(43, 3, 16), kJohn3_1 + 15);
    EXPECT_EQ(positional->getDbItemDescription(kGen1_1),
              QStringLiteral("In the beginning God created the heaven and the earth."));
    EXPECT_TRUE(positional->isStrongExist());
    EXPECT_FALSE(positional->isTitleExist());
    // Equal row counts indicate that the position led to the same Strong count table as the type
    // did.
    EXPECT_EQ(positional->getStrongCountDS()->getRowCount(), reordered->getStrongCountDS()->getRowCount());

    // An untyped table after typed ones takes the next free position: the
    // untyped counter counts untyped tables only.
    ModuleKindWriter::Module mixed = ModuleKindWriter::bible(smallBible());
    // Drops the type entry and keeps the other properties of the table.
    const auto untypeTable = [](ModuleTable& t) {
        t.properties.removeIf([](const auto& p) { return p.first == QLatin1String("DATASTORE_TYPE"); });
    };
    // WORD, ITEM, WORD_COUNT_INDEX untyped, then STRONG typed, then the
    // chapter index untyped: it is the fourth untyped table.
    ModuleTable chapters = mixed.table(QStringLiteral("BIBLE_CHAPTER_INDEX"));
    // chapters is a copy, so it outlives the removal and can be put back in another place.
    mixed.removeTable(QStringLiteral("BIBLE_CHAPTER_INDEX"));
    for (int i = 0; i < 3; ++i)
        untypeTable(mixed.tables[i]);
    untypeTable(chapters);
    // Index 4 is the fifth table of the file but the fourth without a type: 0, 1 and 2 are
    // untyped, 3 is STRONG and 4 is the chapter index. A counter over all tables would give it the
    // wrong role, and the verse lookup below would lose its index.
    mixed.tables.insert(4, chapters);
    auto partly = openBible(scope, mixed, QStringLiteral("mixed.bbl"));
    EXPECT_EQ(partly->searchStartRowID(43, 3, 16), kJohn3_1 + 15);
    EXPECT_TRUE(partly->isStrongExist());
}

TEST(MyBibleDb, WordIdsTwoAndMissingOptionalColumns)
{
    ModuleTestScope scope;
    ModuleKindWriter::Module module = ModuleKindWriter::bible(smallBible());
    // Only ITEM is changed: the address comparison skips a column of the same name in any other
    // table. Name and title are changed together so that they stay in step.
    for (ModuleTable& t : module.tables)
        for (auto& column : t.columns)
            if (column.name == QLatin1String("WORDIDS") && &t == &module.table(QStringLiteral("ITEM")))
                column.name = column.title = QStringLiteral("WORDIDS2");
    module.removeColumn(QStringLiteral("ITEM"), QStringLiteral("CAPITALS"));
    module.removeColumn(QStringLiteral("ITEM"), QStringLiteral("ROWID"));
    auto db = openBible(scope, module);
    // Without CAPITALS nothing is capitalised; without ROWID the last row's
    // own number ends the last chapter.
    EXPECT_EQ(db->getDbItemDescription(kJohn3_1 + 15), QStringLiteral("for god so loved the world."));
    EXPECT_EQ(db->getLastVerse(66, 22), 1);
    EXPECT_EQ(db->getLastVerse(43, 4), 2);
}

TEST(MyBibleDb, ItemHandles)
{
    ModuleTestScope scope;
    auto db = openBible(scope, ModuleKindWriter::bible(smallBible()));
    // getDbItem() answers a more general pointer type. The cast checks that the item is the
    // file-based kind, and the ASSERT ends the test before a null pointer could be used.
    const auto item = std::dynamic_pointer_cast<MyDbItemFile>(db->getDbItem(27));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->getCode().isNull());
    EXPECT_EQ(item->getDbItemDescription2(), QStringLiteral("The grace of our Lord Jesus Christ be with you all. Amen."));
    // "The grace " is exactly 10 characters with its trailing blank; the dots come on top of the
    // limit.
    EXPECT_EQ(item->getDbItemDescription2(10), QStringLiteral("The grace ..."));
    EXPECT_TRUE(db->toString().startsWith(QStringLiteral("KJV: {")));
    db->close();
    // Closing twice is harmless.
    db->close();
}

TEST(MyBibleDb, DamagedFilesGiveClearErrors)
{
    ModuleTestScope scope;
    const QByteArray good = ModuleKindWriter::bible(smallBible()).toBytes();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a module", QByteArray("This is a plain text file, not a module at all.")},
        {"cut in the first table", good.left(40)},
        {"cut in the middle", good.left(good.size() / 2)},
    };
    for (const Case& c : cases) {
        const QString path = scope.path(QString::fromLatin1(c.name) + QStringLiteral(".bbl"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // The flag is set wherever the exception arises, in the constructor or at any row, and the
        // handler also requires a message with some text. An exception of another type is not
        // caught here and fails the test.
        bool failed = false;
        try {
            MyBibleDbFile db(path);
            // A cut file may open its headers; reading all rows must fail cleanly.
            for (int row = 0; row < db.getItemRowCount(); ++row)
                db.getDbItemDescription(row);
        } catch (const MyException& e) {
            failed = true;
            EXPECT_FALSE(e.message().isEmpty()) << c.name;
        }
        EXPECT_TRUE(failed) << c.name;
    }
    // This path is only named and never written, so the constructor meets a file that does not
    // exist.
    EXPECT_THROW(MyBibleDbFile(scope.path(QStringLiteral("missing.bbl"))), MyException);

    // A module without an ITEM table is refused.
    ModuleKindWriter::Module noItem = ModuleKindWriter::bible(smallBible());
    noItem.removeTable(QStringLiteral("ITEM"));
    noItem.write(scope.path(QStringLiteral("noitem.bbl")));
    EXPECT_THROW(MyBibleDbFile(scope.path(QStringLiteral("noitem.bbl"))), MyException);

    // A word id beyond the word index.
    ModuleKindWriter::Module badWord = ModuleKindWriter::bible(smallBible());
    ModuleTable& item = badWord.table(QStringLiteral("ITEM"));
    // Id 1 is inside the word index and 30000 is not. 30000 still fits a signed 16-bit value, so
    // it does not turn into another number on the way through the file.
    item.rows[0][3] = ModuleValue::shortArray({1, 30000});
    // The bad id does not keep the module from opening; it is met only when the text of row 0 is
    // built.
    auto db = openBible(scope, badWord, QStringLiteral("badword.bbl"));
    EXPECT_THROW(db->getDbItemDescription(0), MyException);
    // Row 28 is one past the last row, where the text reader throws, unlike getVerseParam().
    EXPECT_THROW(db->getDbItemDescription(28), MyException);
}
