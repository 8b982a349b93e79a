/*
 * Writes small dictionary, commentary and ebook modules to disk, opens them as MyDictDbFile and
 * checks how rows are found by Strong code, headword or Bible verse, and which texts, references
 * and files belong to a row. A test fills a ModuleKindWriter::Dictionary, turns it into a Module,
 * may change its tables, and hands it to openDict. Lookups answer with zero-based row numbers, or
 * -1 for not found, so the order of entries in the test data is part of the expectation. The tests
 * of MyStrongComparator and MyDictParam work without a module.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyDbItemFile.h"
#include "db/MyDictDbFile.h"
#include "db/MyStrongComparator.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "support/ModuleTestScope.h"
#include "util/MyException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Entry = ModuleKindWriter::Entry;

// The file has to exist before the store is constructed on its path. Tests that open several
// modules pass a different name each time, so a later write does not replace the file of a store
// still in use. The tests declare the scope ahead of the returned pointer, so it is destroyed
// after the store.
std::unique_ptr<MyDictDbFile> openDict(ModuleTestScope& scope, const ModuleKindWriter::Module& module,
                                       const QString& name)
{
    const QString path = scope.path(name);
    module.write(path);
    return std::make_unique<MyDictDbFile>(path);
}

/// Hebrew entries H1, H43, H430 in rows 0-2, Greek G500, G2500, G5000 in rows 3-5.
ModuleKindWriter::Dictionary strongDictionary()
{
    ModuleKindWriter::Dictionary d;
    // Both start ids are row numbers, not Strong numbers. Adding or removing Hebrew entries shifts
    // the first Greek row, and the Greek start has to move with it.
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("STRONGS")},
                {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                {QStringLiteral("GREEK_DICT_START_ID"), 3}};
    // Codes are bare numbers that rise within each part. The letter in answers such as H43 comes
    // from the part the row lies in.
    d.entries = {
        Entry{QString::fromUtf8("אָב"), 1, QStringLiteral("father"), {}},
        Entry{QString::fromUtf8("אֱלָהּ"), 43, QStringLiteral("God"), {}},
        Entry{QString::fromUtf8("אֱלֹהִים"), 430, QStringLiteral("God, gods"), {}},
        Entry{QString::fromUtf8("ἀγάπη"), 500, QStringLiteral("love"), {}},
        Entry{QString::fromUtf8("θεός"), 2500, QStringLiteral("God"), {}},
        Entry{QString::fromUtf8("λόγος"), 5000, QStringLiteral("word"), {}},
    };
    return d;
}

ModuleKindWriter::Dictionary commentary()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("MHC")}};
    // The entries have no code. The verse index tests cut these texts by character position, so a
    // changed wording or length breaks their expected paragraphs.
    d.entries = {
        Entry{QStringLiteral("a"), {}, QStringLiteral("On love. On the world."), {}},
        Entry{QStringLiteral("b"), {}, QStringLiteral("On belief."), {}},
        Entry{QStringLiteral("c"), {}, QStringLiteral("On the well."), {}},
        Entry{QStringLiteral("d"), {}, QStringLiteral("On grace."), {}},
    };
    // One book.chapter.verse per entry, in entry order: row 1 is 43.3.18, shown elsewhere as Jn
    // 3:18. The gap at 3:17 tells an exact lookup from a nearest one.
    d.verseParents = {QStringLiteral("43.3.16"), QStringLiteral("43.3.18"), QStringLiteral("43.4.1"),
                      QStringLiteral("45.1.1")};
    return d;
}

// Joins the row ids into one text, so a single comparison covers their number, order and values.
// No rows give an empty text, and a row without an id shows as -9, which cannot pass for item 0.
QString itemIds(MySearchDataStore& rows)
{
    QStringList out;
    for (int r = 0; r < rows.getRowCount(); ++r)
        out << QString::number(rows.getLongValueAt2(r, MySearchDataStore::COL_ROWID).value_or(-9));
    return out.join(QLatin1Char(' '));
}

} // namespace

// The letter picks the part and the number is matched only among that part's rows: h430 is sought
// in rows 0-2 and found in row 2.
TEST(MyDictDbFile, StrongLookupKeepsToItsPart)
{
    ModuleTestScope scope;
    auto db = openDict(scope, ModuleKindWriter::dictionary(strongDictionary()), QStringLiteral("strongs.dic"));
    struct Case {
        const char* text;
        int row;
    };
    // Letter case and surrounding blanks do not matter. H500 fails although 500 exists in row 3,
    // because that row is Greek.
    const Case cases[] = {
        {"H43", 1}, {"h430", 2}, {" H1 ", 0}, {"G500", 3}, {"g5000", 5},
        // A bare letter is the first number of its part; this Greek part has no G1.
        {"H", 0}, {"g", -1},
        // The Hebrew part ends before the first Greek row.
        {"H500", -1}, {"G43", -1},
        // Without a letter the key is "-1".
        {"43", -1}, {"", -1}, {"   ", -1}, {"Hx", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->lookupDictID(QString::fromUtf8(c.text)), c.row) << c.text;
    // The empty text in the table becomes an empty but non-null QString, so the null one needs its
    // own check.
    EXPECT_EQ(db->lookupDictID(QString()), -1);

    EXPECT_TRUE(db->isHebrew());
    EXPECT_TRUE(db->isGreek());
    EXPECT_TRUE(db->isHebrewAndGreek());
    EXPECT_TRUE(db->isDisplayCode());
    EXPECT_FALSE(db->isCommentary());
    // The category is a different text from the module code: DICT_TYPE is STRONGS, the category
    // STRONG.
    EXPECT_EQ(db->getDictCategoryType(), QStringLiteral("STRONG"));
    EXPECT_EQ(db->getDictModuleCode(), QStringLiteral("STRONGS"));
    // The argument is a row, not a Strong number. Rows 2 and 3 are the last Hebrew and the first
    // Greek one, so an error of one at the border shows here.
    EXPECT_TRUE(db->isHebrewNumber(2));
    EXPECT_FALSE(db->isHebrewNumber(3));
    EXPECT_EQ(db->getStrongNumberPrefix(2), QStringLiteral("H"));
    EXPECT_EQ(db->getStrongNumberPrefix(3), QStringLiteral("G"));
    EXPECT_EQ(db->getDictLookupCodeStr(1), QStringLiteral("H43"));
    EXPECT_EQ(db->getDictLookupCodeStr(-1), QStringLiteral(""));
    EXPECT_EQ(db->getDictCodeWordscriptStr(4), QString::fromUtf8("G2500 θεός"));
    // QString compares null and empty as equal, so only isNull proves that the answer for row -1
    // is null.
    EXPECT_TRUE(db->getDictCodeWordscriptStr(-1).isNull());
    const QString greek = db->getDictCodeWordscriptTransliterationStr(4);
    // Only the frame around the transliteration is checked, namely code, headword, two blanks and
    // the brackets, so its spelling may change without breaking the test.
    EXPECT_TRUE(greek.startsWith(QString::fromUtf8("G2500 θεός  ("))) << greek.toStdString();
    EXPECT_TRUE(greek.endsWith(QLatin1Char(')')));
    EXPECT_EQ(db->getDbItemDescription(2), QStringLiteral("God, gods"));

    // The reference holds the bare number 430; the letter H is not part of its code.
    const MyDictParam param = db->getDictParam(2);
    EXPECT_EQ(param.moduleCode, QStringLiteral("STRONGS"));
    EXPECT_EQ(param.entryId, 2);
    EXPECT_EQ(param.code.toInt(), 430);
    EXPECT_EQ(param.headword, QString::fromUtf8("אֱלֹהִים"));
}

// With one part only, codes of the other letter must find nothing, not even through a bare letter.
TEST(MyDictDbFile, OnePartDictionaries)
{
    ModuleTestScope scope;
    ModuleKindWriter::Dictionary greekOnly = strongDictionary();
    // Dropping the three Hebrew rows moves G500 to row 0 and G2500 to row 1, which is why the
    // Greek start becomes 0.
    greekOnly.entries = greekOnly.entries.mid(3);
    greekOnly.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("G")},
                        {QStringLiteral("HEBREW_DICT_START_ID"), -1},
                        {QStringLiteral("GREEK_DICT_START_ID"), 0}};
    auto greek = openDict(scope, ModuleKindWriter::dictionary(greekOnly), QStringLiteral("greek.dic"));
    EXPECT_EQ(greek->lookupDictID(QStringLiteral("G2500")), 1);
    EXPECT_EQ(greek->lookupDictID(QStringLiteral("H1")), -1);
    // In the two-part dictionary a bare H gives row 0; here there is no Hebrew part to begin.
    EXPECT_EQ(greek->lookupDictID(QStringLiteral("H")), -1);
    EXPECT_FALSE(greek->isHebrewNumber(0));
    EXPECT_EQ(greek->getStrongNumberPrefix(0), QStringLiteral("G"));

    ModuleKindWriter::Dictionary hebrewOnly = strongDictionary();
    hebrewOnly.entries = hebrewOnly.entries.mid(0, 3);
    hebrewOnly.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("H")},
                         {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                         {QStringLiteral("GREEK_DICT_START_ID"), -1}};
    auto hebrew = openDict(scope, ModuleKindWriter::dictionary(hebrewOnly), QStringLiteral("hebrew.dic"));
    // A Greek start of -1 stands for the last row.
    EXPECT_EQ(hebrew->lookupDictID(QStringLiteral("H430")), 2);
    EXPECT_EQ(hebrew->lookupDictID(QStringLiteral("G500")), -1);
    EXPECT_EQ(hebrew->getStrongNumberPrefix(1), QStringLiteral("H"));
}

TEST(MyDictDbFile, TextCodesAndHeadwords)
{
    ModuleTestScope scope;
    // Strong codes stored as texts, ordered by the Strong order.
    ModuleKindWriter::Dictionary texts;
    // Code type S goes with codes stored as texts that already contain their letter. The start ids
    // still mark the parts: Hebrew from row 0, Greek from row 2.
    texts.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("ST")},
                    {QStringLiteral("DICT_CODE_DATA_TYPE"), QStringLiteral("S")},
                    {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                    {QStringLiteral("GREEK_DICT_START_ID"), 2}};
    // These rows are sorted by letter with H first, then by number, then by suffix. Plain text
    // order would put H25 before H7 and G before H, so a search using it could miss rows.
    texts.entries = {Entry{QStringLiteral("a"), QStringLiteral("H7"), QStringLiteral("x"), {}},
                     Entry{QStringLiteral("b"), QStringLiteral("H25"), QStringLiteral("x"), {}},
                     Entry{QStringLiteral("c"), QStringLiteral("G25"), QStringLiteral("x"), {}},
                     Entry{QStringLiteral("d"), QStringLiteral("G25a"), QStringLiteral("x"), {}}};
    auto codes = openDict(scope, ModuleKindWriter::dictionary(texts), QStringLiteral("codes.dic"));
    EXPECT_EQ(codes->lookupDictID(QStringLiteral("g25a")), 3);
    EXPECT_EQ(codes->lookupDictID(QStringLiteral("H25")), 1);
    EXPECT_EQ(codes->lookupDictID(QStringLiteral("G26")), -1);
    // The stored code already has its letter, so the prefix stays empty; otherwise row 1 would
    // read HH25.
    EXPECT_EQ(codes->getStrongNumberPrefix(1), QStringLiteral(""));
    EXPECT_EQ(codes->getDictLookupCodeStr(1), QStringLiteral("H25"));

    // A plain dictionary looked up by headword.
    ModuleKindWriter::Dictionary words;
    words.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EN")}};
    words.entries = {Entry{QStringLiteral("apple"), {}, QStringLiteral("A fruit."), {}},
                     Entry{QStringLiteral("banana"), {}, QStringLiteral("A fruit."), {}},
                     Entry{QStringLiteral("cherry"), {}, QStringLiteral("A fruit."), {}}};
    auto dict = openDict(scope, ModuleKindWriter::dictionary(words), QStringLiteral("en.dic"));
    // With nearest on, a text that is not found takes the row where it would be inserted.
    // checkPrefix then accepts that row only if headword and text share a beginning.
    struct Case {
        const char* text;
        bool nearest;
        bool checkPrefix;
        int row;
    };
    // "ban" would be inserted at row 1, and banana begins with it, so the answer is 1. "bananas"
    // lands on cherry and is refused. "zzz" falls behind the last row, so there is no row to take
    // even without the prefix check.
    const Case cases[] = {
        {"banana", false, true, 1}, {"BANANA", false, true, 1}, {"ban", true, true, 1}, {"ban", false, true, -1},
        // Lands on cherry, which neither begins with the text nor is its beginning.
        {"bz", true, true, -1},     {"bz", true, false, 2},     {"zzz", true, false, -1}, {"bananas", true, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dict->lookupDictID(QString::fromLatin1(c.text), c.nearest, c.checkPrefix), c.row)
            << c.text << " " << c.nearest << c.checkPrefix;
    EXPECT_FALSE(dict->isDisplayCode());
    EXPECT_TRUE(dict->getDictCategoryType().isNull());
    // A dictionary that does not display codes uses the headword as its lookup text. The
    // transliterated form adds no brackets to this Latin word.
    EXPECT_EQ(dict->getDictLookupCodeStr(2), QStringLiteral("cherry"));
    EXPECT_EQ(dict->getDictCodeWordscriptTransliterationStr(2), QStringLiteral("cherry"));
    // getDbItem returns a base pointer, so the cast also checks the concrete type. ASSERT ends the
    // test before a null pointer is used.
    const auto item = std::dynamic_pointer_cast<MyDbItemFile>(dict->getDbItem(1));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), QStringLiteral("banana"));

    // Unsorted headwords are searched one by one.
    words.params.append({QStringLiteral("DICT_CODE_IS_SORTED"), false});
    // The order becomes cherry, banana, apple, where halving the range would lose rows. Apple is
    // therefore expected in row 2 and the beginning "cher" in row 0.
    std::swap(words.entries[0], words.entries[2]);
    auto unsorted = openDict(scope, ModuleKindWriter::dictionary(words), QStringLiteral("unsorted.dic"));
    EXPECT_EQ(unsorted->lookupDictID(QStringLiteral("Apple")), 2);
    EXPECT_EQ(unsorted->lookupDictID(QStringLiteral("cher"), true), 0);

    // This module shows its codes without being told.
    ModuleKindWriter::Dictionary labj;
    labj.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("SZPA_LABJ")}};
    labj.entries = {Entry{QStringLiteral("x"), 7, QStringLiteral("y"), {}}};
    auto shown = openDict(scope, ModuleKindWriter::dictionary(labj), QStringLiteral("labj.dic"));
    EXPECT_TRUE(shown->isDisplayCode());
    // A number without a letter is found here, while the Strong dictionary answers -1 for "43".
    EXPECT_EQ(shown->lookupDictID(QStringLiteral("7")), 0);
    EXPECT_EQ(shown->getDictLookupCodeStr(0), QStringLiteral("7"));
}

// The order compares the letter first, with H before G, then the number by value, then the suffix,
// and ignores case.
TEST(MyDictDbFile, StrongOrder)
{
    const MyStrongComparator order;
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // H9999 precedes G1 because the letter outweighs the number. G7 precedes G25 because 7 is less
    // than 25, though as texts they would sort the other way round.
    const Case cases[] = {
        {"H9999", "G1", -1}, {"g1", "h9999", 1}, {"G25", "G25a", -1}, {"G25a", "G25b", -1}, {"G7", "G25", -1},
        {"G25", "g25", 0},   {"G25A", "g25a", 0}, {"H430", "H43", 1},
    };
    for (const Case& c : cases) {
        const int r = order.compareTexts(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so the test depends on its sign and not on its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    }
}

// Two references are equal when they name the same entry in the same module with the same search;
// the position inside the entry does not count.
TEST(MyDictDbFile, DictionaryReferences)
{
    MyDictParam a(QStringLiteral("KJV"), 5);
    MyDictParam b = a.clone();
    b.position = 120;
    EXPECT_TRUE(a == b);
    MyDictParam c = a.clone();
    // The clone differs from the original only in having a search, which is enough to make the two
    // unequal.
    c.searching = std::make_shared<MySearching>(nullptr, QStringLiteral("love"), nullptr);
    EXPECT_FALSE(a == c);
    MyDictParam d = a.clone();
    d.moduleCode = QString();
    EXPECT_FALSE(a == d);
}

// Verses are parsed from text, with long and short book names, and matched against the verse
// stored for each entry.
TEST(MyDictDbFile, CommentaryByVerse)
{
    ModuleTestScope scope;
    auto db = openDict(scope, ModuleKindWriter::dictionary(commentary()), QStringLiteral("mhc.cmt"));
    EXPECT_TRUE(db->isCommentary());
    struct Case {
        const char* text;
        int row;
    };
    // John 3:17 lies between rows 0 and 1 and gives -1, since a full verse must match exactly
    // unless nearest is asked for. Xyz is no known book, while Genesis is known but has no entry.
    const Case cases[] = {
        {"John 3:16", 0}, {"Jn 3:18", 1}, {"John 4:1", 2},
        // A chapter or a book alone is looked up with nearest on.
        {"John 3", 0}, {"John 4", 2}, {"Romans", 3}, {"John", 0},
        {"John 3:17", -1}, {"Xyz 3:16", -1}, {"", -1}, {"Genesis 1:1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->lookupDictID(QString::fromLatin1(c.text)), c.row) << c.text;
    // The nearest entry of a verse is the one that starts at it or before it in its chapter, the
    // last entry too.
    const Case nearest[] = {{"John 3:16", 0}, {"Jn 3:20", 1}, {"John 4:7", 2}, {"Rom 1:5", 3}};
    // Jn 3:20 falls between 3:18 in row 1 and 4:1 in row 2. Row 2 belongs to another chapter, so
    // the answer is row 1. Rom 1:5 lies behind the last row and still gets row 3.
    for (const Case& c : nearest)
        EXPECT_EQ(db->lookupDictID(QString::fromLatin1(c.text), true), c.row) << c.text;

    // The text is built from the verse of the row; the stored headword "b" does not appear.
    EXPECT_EQ(db->getDictLookupCodeStr(1), QStringLiteral("Jn 3:18"));
    EXPECT_EQ(db->getDictParam(1).headword, QStringLiteral("Jn 3:18"));
    EXPECT_FALSE(db->getDictParam(1).code.isValid());
    const auto verse = db->getCommentaryVerseParam(2);
    ASSERT_TRUE(verse.has_value());
    EXPECT_EQ(verse->getVerseParamInternalString(), QStringLiteral("43.4.1"));
    const auto item = std::dynamic_pointer_cast<MyDbItemFile>(db->getDbItem(3));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), QStringLiteral("Rom 1:1"));

    // A dictionary without verses answers with an empty optional and with a result of zero rows
    // that is still a valid object, so a caller can ask for its row count without a null check.
    auto plain = openDict(scope, ModuleKindWriter::dictionary(strongDictionary()), QStringLiteral("s.dic"));
    EXPECT_FALSE(plain->getCommentaryVerseParam(0).has_value());
    EXPECT_EQ(plain->searchItemVerseParam(43, 3, 16, 0)->getRowCount(), 0);
}

// ITEMVERSE links verses or verse ranges to paragraphs of items, so one verse can list several
// items and one item can appear under several verses.
TEST(MyDictDbFile, VerseIndexOfACommentary)
{
    ModuleTestScope scope;
    using IV = ModuleKindWriter::ItemVerse;
    ModuleKindWriter::Dictionary d = commentary();
    // Without verse parents the store no longer counts as a commentary, although DICT_TYPE is
    // unchanged; the index alone serves the search. An ItemVerse lists book, chapter, verse, last
    // verse, item, paragraph start and paragraph end.
    d.verseParents.clear();
    // "On love. On the world.": the paragraphs are 0-8 and 9-22.
    d.itemVerses = {
        IV{43, 3, 0, 0, 0, 0, 8},  IV{43, 3, 1, 3, 1, 0, 100}, IV{43, 3, 2, 0, 2, 0, 3},
        IV{43, 3, 3, 0, 3, 3, 9},  IV{43, 4, 1, 3, 0, 9, 22},  IV{43, 4, 1, 0, 1, 0, 0},
        IV{43, 5, 2, 0, 0, -5, 3}, IV{43, 5, 2, 0, 1, 0, 3},   IV{43, 5, 2, 0, 2, 0, 3},
        IV{43, 5, 2, 0, 3, 0, 3},  IV{43, 5, 2, 0, 0, 0, 3},
    };
    auto db = openDict(scope, ModuleKindWriter::dictionary(d), QStringLiteral("index.cmt"));
    EXPECT_FALSE(db->isCommentary());
    struct Case {
        int chapter, verse;
        const char* items;
    };
    // For 3:2 the search takes the row of 3:2 and walks back over the range 3:1-3 and the row of
    // verse 0, giving items 0, 1 and 2. Asking for verse 0 lists the whole chapter.
    const Case cases[] = {
        {3, 2, "0 1 2"},
        // The walk back stops at the row of verse 2, which does not match.
        {3, 3, "3"},
        {3, 0, "0 1 2 3"},
        // A range row followed by a single verse of its range: both are listed.
        {4, 1, "0 1"},
        // The nearest row (4:1 alone) does not match 4:2, so the range row
        // before it is not reached.
        {4, 2, ""},
        {3, 9, ""},
        {6, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemIds(*db->searchItemVerseParam(43, c.chapter, c.verse, -1)), QString::fromLatin1(c.items))
            << c.chapter << ":" << c.verse;

    // The range 9 to 22 excludes its end: 13 characters, "On the world.". The second row has the
    // range 0 to 0, so its text is empty. A limit of 0 still fills in text, so it does not mean
    // none.
    const auto texts = db->searchItemVerseParam(43, 4, 1, 0);
    ASSERT_EQ(texts->getRowCount(), 2);
    EXPECT_EQ(texts->getStringValueAt2(0, MySearchDataStore::COL_TEXT), QStringLiteral("On the world."));
    EXPECT_EQ(texts->getStringValueAt2(1, MySearchDataStore::COL_TEXT), QStringLiteral(""));
    EXPECT_EQ(texts->getStringValueAt2(0, MySearchDataStore::COL_DBTYPE), QStringLiteral("MHC"));
    // Item 3 is "On grace."; characters 3 up to 9 leave "grace.".
    EXPECT_EQ(db->searchItemVerseParam(43, 3, 3, 0)->getStringValueAt2(0, MySearchDataStore::COL_TEXT),
              QStringLiteral("grace."));

    // maxTexts 2 of five rows: the first two carry their paragraph.
    const auto five = db->searchItemVerseParam(43, 5, 2, 2);
    ASSERT_EQ(five->getRowCount(), 5);
    // This row's range starts at -5, which is read as 0, so it yields the same three characters as
    // the next row with 0 to 3.
    EXPECT_EQ(five->getStringValueAt2(0, MySearchDataStore::COL_TEXT), QStringLiteral("On "));
    EXPECT_EQ(five->getStringValueAt2(1, MySearchDataStore::COL_TEXT), QStringLiteral("On "));
    // These rows have the valid range 0 to 3 as well, so their empty texts come from the limit and
    // not from their data.
    for (int r = 2; r < 5; ++r)
        EXPECT_TRUE(five->getStringValueAt2(r, MySearchDataStore::COL_TEXT).isEmpty()) << r;
}

// Column positions must be kept per store. If two open modules shared them, opening the second
// would make the first read the wrong columns.
TEST(MyDictDbFile, VerseIndexColumnsBelongToEachModule)
{
    ModuleTestScope scope;
    ModuleKindWriter::Dictionary first = commentary();
    first.verseParents.clear();
    first.itemVerses = {ModuleKindWriter::ItemVerse{43, 3, 16, 0, 1, 0, 3}};
    auto a = openDict(scope, ModuleKindWriter::dictionary(first), QStringLiteral("a.cmt"));
    EXPECT_EQ(itemIds(*a->searchItemVerseParam(43, 3, 16, -1)), QStringLiteral("1"));

    // The same index with its columns in another order.
    ModuleKindWriter::Dictionary second = commentary();
    second.verseParents.clear();
    ModuleKindWriter::Module module = ModuleKindWriter::dictionary(second);
    // Values follow the column list from left to right: 2|3|0|0|16|3|43|0 is item 2, paragraph end
    // 3 and start 0, no last verse, verse 16, chapter 3, book 43.
    module.tables.append(ModuleKindWriter::typedTable(
        QStringLiteral("ITEMVERSE"),
        QStringLiteral("ITEM_ID:I PARAGRAPH_HTML_POS_TO:I PARAGRAPH_HTML_POS_FROM:I VERSE_END:I VERSE:I CHAPTER:I "
                       "BOOK:I HTML_POS:I"),
        {QStringLiteral("2|3|0|0|16|3|43|0"), QStringLiteral("3|3|0|0|17|3|43|0")}));
    auto b = openDict(scope, module, QStringLiteral("b.cmt"));
    EXPECT_EQ(itemIds(*b->searchItemVerseParam(43, 3, 16, -1)), QStringLiteral("2"));
    EXPECT_EQ(itemIds(*b->searchItemVerseParam(43, 3, 17, 0)), QStringLiteral("3"));
    EXPECT_EQ(b->searchItemVerseParam(43, 3, 17, 0)->getStringValueAt2(0, MySearchDataStore::COL_TEXT),
              QStringLiteral("On "));
    // Repeats the first query after the second store has been opened and searched, when shared
    // positions would show.
    EXPECT_EQ(itemIds(*a->searchItemVerseParam(43, 3, 16, -1)), QStringLiteral("1"));
}

// The function starts from a candidate row and returns it or an earlier row of the same chapter
// that does not lie after the verse, or -1.
TEST(MyDictDbFile, AdjustVerseIndex)
{
    ModuleTestScope scope;
    ModuleKindWriter::Module module = ModuleKindWriter::dictionary(commentary());
    auto db = openDict(scope, module, QStringLiteral("c.cmt"));
    MyDataStore& parents = *db->getItemVerseParentDS();
    // Rows: 43.3.16, 43.3.18, 43.4.1, 45.1.1.
    struct Case {
        VerseParam ref;
        int row;
        int answer;
    };
    // 3:17 from row 1 meets 3:18, which is too late, and steps back to 3:16 in row 0. Verse 0
    // stands for the chapter, so 4:0 accepts 4:1 in row 2, also when it starts from row 3 in
    // another book. Rows -1 and 4 lie outside 0-3 and give -1.
    const Case cases[] = {
        {VerseParam(43, 3, 16), 0, 0},
        {VerseParam(43, 3, 0), 0, 0},
        {VerseParam(43, 3, 17), 1, 0},
        {VerseParam(43, 4, 0), 2, 2},
        {VerseParam(43, 4, 0), 3, 2},
        {VerseParam(44, 1, 1), 2, -1},
        {VerseParam(43, 9, 1), 2, -1},
        {VerseParam(43, 3, 16), -1, -1},
        {VerseParam(43, 3, 16), 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyDictDbFile::adjustVerseIndex(parents, c.ref, c.row, false, false), c.answer)
            << c.ref.getVerseParamInternalString().toStdString() << " from " << c.row;
}

TEST(MyDictDbFile, EbooksAndStoredFiles)
{
    ModuleTestScope scope;
    ModuleKindWriter::Dictionary book;
    book.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("BOOK")},
                   {QStringLiteral("EBOOK"), QStringLiteral("Y")},
                   {QStringLiteral("IS_HTML_TEXT"), QStringLiteral("Y")}};
    book.entries = {Entry{QStringLiteral("Chapter 1"), 1, QStringLiteral("<p>Text</p>"), {}}};
    // The explicit length makes the content exactly six bytes. The second name is stored in mixed
    // case for the lookup by pic.png.
    book.files = {{QStringLiteral("a.png"), QByteArray("\x89PNG-a", 6)}, {QStringLiteral("Pic.PNG"), QByteArray("b")}};
    book.etymology = true;
    book.entries[0].etymology = QStringLiteral("x");
    auto db = openDict(scope, ModuleKindWriter::dictionary(book), QStringLiteral("book.ebook"));
    EXPECT_TRUE(db->isEbook());
    EXPECT_TRUE(db->isHtmlText());
    EXPECT_TRUE(db->isEtymologyExist());
    // File names are matched without regard to case, and the id is the row of the file.
    EXPECT_EQ(db->getFileId(QStringLiteral("pic.png")), 1);
    EXPECT_EQ(db->getFileId(QStringLiteral("none.png")), -1);
    EXPECT_EQ(db->getImageContent(0).value_or(QByteArray()), QByteArray("\x89PNG-a", 6));
    // Asking for a row beyond the stored files throws, whereas a module without any files returns
    // an empty optional, as checked at the end of this test.
    EXPECT_THROW(db->getImageContent(7), MyException);

    auto plain = openDict(scope, ModuleKindWriter::dictionary(strongDictionary()), QStringLiteral("s.dic"));
    EXPECT_FALSE(plain->isEbook());
    EXPECT_FALSE(plain->isHtmlText());
    EXPECT_FALSE(plain->isEtymologyExist());
    EXPECT_EQ(plain->getFileId(QStringLiteral("a.png")), -1);
    EXPECT_FALSE(plain->getImageContent(0).has_value());
}

// Stores must still be recognised after untype(), which the verse lookup and the item text
// confirm.
TEST(MyDictDbFile, UntypedAndForeignStores)
{
    ModuleTestScope scope;
    ModuleKindWriter::Module module = ModuleKindWriter::dictionary(commentary());
    // Runs before the extra table is appended, so WORDUNACCENTED keeps its typed form.
    module.untype();
    // A dictionary never keeps an unaccented index, nor a fifth untyped table.
    module.tables.append(ModuleKindWriter::typedTable(QStringLiteral("WORDUNACCENTED"),
                                                      QStringLiteral("WORDSCRIPT:) WORDIDS:r"), {QStringLiteral("a|1")}));
    auto db = openDict(scope, module, QStringLiteral("untyped.cmt"));
    EXPECT_TRUE(db->isCommentary());
    EXPECT_EQ(db->lookupDictID(QStringLiteral("John 4:1")), 2);
    EXPECT_EQ(db->getDbItemDescription(1), QStringLiteral("On belief."));
    EXPECT_EQ(db->getWordUnaccentedDS(), nullptr);
}
