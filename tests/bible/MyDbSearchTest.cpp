/*
 * Runs searches over small Bible and dictionary modules and compares the rows found. params()
 * describes the kind of search, makeKey() turns a word into a key bound to one database, search()
 * fills the hit map of that key, and hits() renders the map as text. A key needs its maps and
 * patterns before the search, because the results are read from the key. The last test looks at
 * single verses instead, and at the Strong numbers attached to their words.
 */
#include "BibleFixtures.h"

#include "db/MyBibleDb.h"
#include "db/MyDbVerseWordInfo.h"
#include "db/MyDictDbFile.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The database is shared because makeKey() stores it in the key as targetDb.
std::shared_ptr<MyBibleDbFile> openBible(ModuleTestScope& scope, const ModuleKindWriter::Bible& bible,
                                         const QString& name = QStringLiteral("kjv.bbl"))
{
    const QString path = scope.path(name);
    ModuleKindWriter::bible(bible).write(path);
    return std::make_shared<MyBibleDbFile>(path);
}

/// A key as the search driver makes it for a module.
std::shared_ptr<MySearchKey> makeKey(const std::shared_ptr<MyDb>& db, const QString& word, const MySearchParam& param)
{
    // The word is in capitals from the start, so the prefix test below needs to know only H and G.
    auto key = std::make_shared<MySearchKey>(word.toUpper());
    key->targetDb = db;
    // Each key gets maps of its own, so the hits of two keys in one search stay apart.
    key->hitHashMap = std::make_shared<MyCalcHashMap>();
    key->wordIdHashMap = std::make_shared<MyCalcHashMap>();
    const QString text = key->word;
    // Ordinary words that start with H or G pass this test too: HEAVEN gets the prefix H, but
    // EAVEN is not a number, so the key ends up as a text key. H430 splits into H and 430, and a
    // bare 430 has no prefix.
    const bool prefixed = text.startsWith(QLatin1Char('H')) || text.startsWith(QLatin1Char('G'));
    if (prefixed)
        key->strongPrefix = text.left(1);
    bool ok = false;
    const int number = (prefixed ? text.mid(1) : text).toInt(&ok);
    // Zero is refused along with failed conversions; such a word is treated as text.
    if (ok && number != 0) {
        key->isStrongNumber = true;
        key->strongNumber = number;
    } else {
        // Only text keys are converted by the settings of the search. A Strong key keeps its word
        // in capitals.
        key->word = MySearchKey::getConvertedString(param, key->word, false, false);
    }
    key->setPatterns(param.searchType);
    // The wildcard test reads the word of the key, so it has to follow the conversion above.
    key->hasWildcard = MySearchKey::containsWildcard(key->word);
    return key;
}

QString hits(const MySearchKey& key)
{
    // Rows are sorted as numbers before they become text, so 3 comes before 22 and the order of
    // the map does not matter.
    std::vector<int> rows;
    for (const auto& [row, value] : key.hitHashMap->map)
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (int row : rows)
        out << QString::number(row);
    return out.join(QLatin1Char(' '));
}

/// Searches one word and answers its hit rows.
QString searchOne(const std::shared_ptr<MyDbFile>& db, const QString& word, MySearchParam param)
{
    // param is a copy, so nothing set here or by search() reaches the caller. A search text that
    // is already given is kept, for a phrase that is longer than the word of the key.
    if (param.searchText.isNull())
        param.searchText = word;
    auto key = makeKey(db, word, param);
    db->search(param, MyVector<std::shared_ptr<MySearchKey>>{key});
    // A key has to be marked as searched even when it has no hits, so a test in which the key
    // stays unsearched cannot use this helper.
    EXPECT_TRUE(key->isSearched) << word.toStdString();
    return hits(*key);
}

// The defaults look for the beginnings of words in the texts of the whole module, with accents
// respected. The arguments are positional, so changing a later one means spelling out those before
// it.
MySearchParam params(const char* type = "WORDSTART", const char* interval = "ENTIRE",
                     const char* accents = "WITHACCENTS", const char* where = "WHERETEXT")
{
    MySearchParam p = *MySearchParam::fromEmpty();
    p.searchType = QString::fromLatin1(type);
    p.searchInterval = QString::fromLatin1(interval);
    p.searchAccents = QString::fromLatin1(accents);
    p.searchWhere = QString::fromLatin1(where);
    return p;
}

QString strongs(const MyDbVerseWordInfo& info)
{
    // Each part brings its own brackets, as in (God:3-[430]) for word, word number and Strong
    // numbers, so the parts are joined without a separator.
    QStringList out;
    for (const MyDbVerseWordStrongInfo& w : info.wordInfos)
        out << w.toString();
    return out.join(QString());
}

} // namespace

TEST(MyDbFileSearch, BibleWordsAndIntervals)
{
    ModuleTestScope scope;
    auto db = openBible(scope, smallBible());
    EXPECT_EQ(searchOne(db, QStringLiteral("earth"), params()), QStringLiteral("0 1 2"));
    // The two testament searches below split this result between them: 0 and 3 under OLD, 22 and
    // 23 under NEW.
    EXPECT_EQ(searchOne(db, QStringLiteral("god"), params("WORDEXACT")), QStringLiteral("0 3 22 23"));
    EXPECT_EQ(searchOne(db, QStringLiteral("god"), params("WORDEXACT", "OLD")), QStringLiteral("0 3"));
    EXPECT_EQ(searchOne(db, QStringLiteral("god"), params("WORDEXACT", "NEW")), QStringLiteral("22 23"));
    // Row 2 is found by the beginning of the word but not by the exact search below, so it holds a
    // longer form.
    EXPECT_EQ(searchOne(db, QStringLiteral("heaven"), params("WORDSTART")), QStringLiteral("0 2"));
    EXPECT_EQ(searchOne(db, QStringLiteral("heaven"), params("WORDEXACT")), QStringLiteral("0"));
    EXPECT_EQ(searchOne(db, QStringLiteral("eave"), params("WORDPORTION")), QStringLiteral("0 2"));
    // The wildcard stands for the rest of the word, so three letters are enough to reach the same
    // rows.
    EXPECT_EQ(searchOne(db, QStringLiteral("hea*"), params("WORDSTART")), QStringLiteral("0 2"));
    EXPECT_EQ(searchOne(db, QStringLiteral("nothing"), params()), QStringLiteral(""));

    // A Bible is searched in its text, whatever the caller asked.
    MySearchParam entry = params("WORDEXACT", "ENTIRE", "WITHACCENTS", "WHEREENTRY");
    auto key = makeKey(db, QStringLiteral("grace"), entry);
    entry.searchText = QStringLiteral("grace");
    // search() changes searchWhere in the object it receives. searchOne() works on a copy and
    // would hide that change, so the call is made directly here.
    db->search(entry, MyVector<std::shared_ptr<MySearchKey>>{key});
    EXPECT_EQ(entry.searchWhere, QStringLiteral("WHERETEXT"));
    EXPECT_EQ(hits(*key), QString::number(kRev22_21));
    // The word id map of the key is filled along with its hit map.
    EXPECT_FALSE(key->wordIdHashMap->map.empty());

    // Without Matthew, "NEW" leaves the range whole.
    ModuleKindWriter::Bible noMatthew = ModuleKindWriter::Bible::fromText(QStringLiteral("1.1.1 light\n43.1.1 light\n"));
    auto other = openBible(scope, noMatthew, QStringLiteral("nomt.bbl"));
    EXPECT_EQ(searchOne(other, QStringLiteral("light"), params("WORDSTART", "NEW")), QStringLiteral("0 1"));
}

// The fixture uses the number 430 in both testaments, in rows 0 and 23. The letter picks the
// testament: H finds the row in the Old, G the one in the New, and a number without a letter finds
// both. The interval applies on top of that, so G430 within OLD leaves nothing.
TEST(MyDbFileSearch, StrongNumbersByTestament)
{
    ModuleTestScope scope;
    auto db = openBible(scope, smallBible());
    EXPECT_EQ(searchOne(db, QStringLiteral("H430"), params()), QStringLiteral("0"));
    EXPECT_EQ(searchOne(db, QStringLiteral("G430"), params()), QStringLiteral("23"));
    EXPECT_EQ(searchOne(db, QStringLiteral("430"), params()), QStringLiteral("0 23"));
    EXPECT_EQ(searchOne(db, QStringLiteral("G430"), params("WORDSTART", "OLD")), QStringLiteral(""));
    EXPECT_EQ(searchOne(db, QStringLiteral("G25"), params()), QStringLiteral("22"));
    EXPECT_EQ(searchOne(db, QStringLiteral("G9999"), params()), QStringLiteral(""));

    // With a Greek-numbered Old Testament, G430 finds both testaments.
    ModuleKindWriter::Bible greekNumbers = smallBible();
    greekNumbers.params.append({QStringLiteral("OLD_TESTAMENT_HEBREW_STRONG"), false});
    auto greek = openBible(scope, greekNumbers, QStringLiteral("greek.bbl"));
    EXPECT_EQ(searchOne(greek, QStringLiteral("G430"), params()), QStringLiteral("0 23"));

    // A Bible without Strong numbers marks the key searched and finds nothing.
    ModuleKindWriter::Bible plain = smallBible();
    plain.strong = false;
    auto none = openBible(scope, plain, QStringLiteral("plain.bbl"));
    EXPECT_EQ(searchOne(none, QStringLiteral("H430"), params()), QStringLiteral(""));
}

TEST(MyDbFileSearch, VerseReferences)
{
    ModuleTestScope scope;
    auto db = openBible(scope, smallBible());
    MySearchParam p = params();
    // The full reference is in searchText, while each key holds only a part of it. Neither John
    // nor 3:16 names a verse alone, yet both keys receive the row of John 3:16, so combining the
    // hits of all keys still keeps that row.
    p.searchText = QStringLiteral("John 3:16");
    auto a = makeKey(db, QStringLiteral("John"), p);
    auto b = makeKey(db, QStringLiteral("3:16"), p);
    db->search(p, MyVector<std::shared_ptr<MySearchKey>>{a, b});
    EXPECT_EQ(hits(*a), QString::number(kJohn3_1 + 15));
    EXPECT_EQ(hits(*b), QString::number(kJohn3_1 + 15));
    EXPECT_TRUE(a->isSearched && b->isSearched);

    // In a commentary with a verse index: the entries of that verse.
    using IV = ModuleKindWriter::ItemVerse;
    ModuleKindWriter::Dictionary cmt;
    cmt.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("MHC")}};
    cmt.entries = {ModuleKindWriter::Entry{QStringLiteral("a"), {}, QStringLiteral("one"), {}},
                   ModuleKindWriter::Entry{QStringLiteral("b"), {}, QStringLiteral("two"), {}}};
    // The first index row begins at John 3:1 and the second at 3:16. Asking for 3:16 finds both
    // entries, so an entry can match without its index row beginning at that very verse.
    cmt.itemVerses = {IV{43, 3, 1, 20, 0, 0, 3}, IV{43, 3, 16, 0, 1, 0, 3}};
    const QString path = scope.path(QStringLiteral("mhc.cmt"));
    ModuleKindWriter::dictionary(cmt).write(path);
    auto commentary = std::make_shared<MyDictDbFile>(path);
    EXPECT_EQ(searchOne(commentary, QStringLiteral("John 3:16"), params()), QStringLiteral("0 1"));

    // Without a verse index the key is left for the word searches.
    cmt.itemVerses.clear();
    // The changed data goes to a file of its own; the commentary written before keeps its index.
    ModuleKindWriter::dictionary(cmt).write(scope.path(QStringLiteral("plain.cmt")));
    auto plain = std::make_shared<MyDictDbFile>(scope.path(QStringLiteral("plain.cmt")));
    MySearchParam q = params();
    q.searchText = QStringLiteral("John 3:16");
    auto key = makeKey(plain, QStringLiteral("John"), q);
    plain->search(q, MyVector<std::shared_ptr<MySearchKey>>{key});
    // The entry texts are just "one" and "two", so a word search for John has nothing to find. The
    // check covers the hits only, not isSearched.
    EXPECT_EQ(hits(*key), QStringLiteral(""));
}

TEST(MyDbFileSearch, UnaccentedIndex)
{
    ModuleTestScope scope;
    // The row is the verse number less one. Row 1 holds földet, row 2 both föld and fold, row 3
    // foldok and folyó, and row 4 zúg.
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QString::fromUtf8(
        "param LANGUAGE = hu\n1.1.1 Kezdetben teremtette Isten az eget\n1.1.2 és a földet\n"
        "1.1.3 föld fold\n1.1.4 foldok folyó\n1.1.5 zúg\n"));
    // The flag has to be set before openBible() writes the module, or the file would lack the
    // index of unaccented forms.
    bible.unaccented = true;
    auto db = openBible(scope, bible);
    // Every accented form listed under the unaccented forms that begin with the text.
    EXPECT_EQ(searchOne(db, QStringLiteral("fold"), params("WORDSTART", "ENTIRE", "WITHOUTACCENTS")),
              QStringLiteral("1 2 3"));
    // An exact search with accents accepts neither föld nor foldok, which leaves the fold in row
    // 2.
    EXPECT_EQ(searchOne(db, QStringLiteral("fold"), params("WORDEXACT")), QStringLiteral("2"));
    // With accents only the forms that match as written count.
    EXPECT_EQ(searchOne(db, QString::fromUtf8("föld"), params("WORDSTART")), QStringLiteral("1 2"));
    // The text is typed without an accent, and zúg is reached through its unaccented form.
    EXPECT_EQ(searchOne(db, QString::fromUtf8("zug"), params("WORDSTART", "ENTIRE", "WITHOUTACCENTS")),
              QStringLiteral("4"));
    // A portion may lie inside a word: with accents ignored, "ol" is in földet, föld, fold, foldok
    // and folyó.
    EXPECT_EQ(searchOne(db, QStringLiteral("ol"), params("WORDPORTION", "ENTIRE", "WITHOUTACCENTS")),
              QStringLiteral("1 2 3"));
}

TEST(MyDbFileSearch, DictionaryEntriesAndWords)
{
    ModuleTestScope scope;
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EN")}};
    // The number in each entry is its code, which is separate from its row: cherry has code 30 and
    // is row 2.
    d.entries = {ModuleKindWriter::Entry{QStringLiteral("apple"), 10, QStringLiteral("A red fruit."), {}},
                 ModuleKindWriter::Entry{QStringLiteral("banana"), 20, QStringLiteral("A yellow fruit."), {}},
                 ModuleKindWriter::Entry{QStringLiteral("cherry"), 30, QStringLiteral("A red stone fruit."), {}}};
    const QString path = scope.path(QStringLiteral("en.dic"));
    ModuleKindWriter::dictionary(d).write(path);
    auto db = std::make_shared<MyDictDbFile>(path);
    EXPECT_EQ(searchOne(db, QStringLiteral("red"), params("WORDEXACT")), QStringLiteral("0 2"));
    EXPECT_EQ(searchOne(db, QStringLiteral("fru"), params("WORDSTART")), QStringLiteral("0 1 2"));
    EXPECT_EQ(searchOne(db, QStringLiteral("ell"), params("WORDPORTION")), QStringLiteral("1"));
    // WHEREENTRY looks at the headwords: "an" is found inside banana, although the text of that
    // entry does not contain it.
    EXPECT_EQ(searchOne(db, QStringLiteral("an"), params("WORDPORTION", "ENTIRE", "WITHACCENTS", "WHEREENTRY")),
              QStringLiteral("1"));
    // makeKey() marks 30 as a Strong number, since it consists of digits, but WHERECODE still
    // compares it with the codes of the entries and finds cherry.
    EXPECT_EQ(searchOne(db, QStringLiteral("30"), params("WORDSTART", "ENTIRE", "WITHACCENTS", "WHERECODE")),
              QStringLiteral("2"));
    // Transliteration in a dictionary that is neither Hebrew nor Greek.
    EXPECT_EQ(searchOne(db, QStringLiteral("apple"),
                        params("WORDSTART", "ENTIRE", "WITHACCENTS", "WHERETRANSLITERATION")),
              QStringLiteral(""));
    // Keys of another module are left alone.
    MySearchParam p = params();
    p.searchText = QStringLiteral("red");
    // A key with no target database does not belong to db. search() skips it and leaves it
    // unmarked, so searchOne() with its check of isSearched would fail here.
    auto foreign = makeKey(nullptr, QStringLiteral("red"), p);
    db->search(p, MyVector<std::shared_ptr<MySearchKey>>{foreign});
    EXPECT_FALSE(foreign->isSearched);
    EXPECT_EQ(hits(*foreign), QStringLiteral(""));

    MyCalcHashMap all;
    // Both ends are included, so 3, 4 and 5 are added. With the ends in the wrong order, as below,
    // nothing is added and no error is raised.
    db->searchingFillHashMap(all, 3, 5);
    EXPECT_EQ(all.map.size(), 3u);
    EXPECT_TRUE(all.containsKey(5));
    MyCalcHashMap none;
    db->searchingFillHashMap(none, 5, 3);
    EXPECT_TRUE(none.map.empty());
}

TEST(MyDbVerseWordInfo, StrongNumbersOfTheWords)
{
    ModuleTestScope scope;
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(
        QStringLiteral("1.1.1 In beginning, God created.\n1.1.2 Word two\n40.1.1 The book\n"));
    bible.strong = true;
    // The two lists run in parallel: 9 goes with word 0, 7225 with word 2, 430 with word 3 and
    // 1254 with word 4.
    bible.verses[0].strongCodes = {9, 7225, 430, 1254};
    bible.verses[0].wordNumbers = {0, 2, 3, 4};
    bible.verses[2].strongCodes = {976};
    bible.verses[2].wordNumbers = {2};
    auto db = openBible(scope, bible);

    // The verse is chosen by row, and the letter of its codes follows from its book: row 0 is in
    // book 1 and gives H, while row 2 is in book 40 and gives G.
    const MyDbVerseWordInfo gen(*db, 0);
    EXPECT_EQ(gen.book, 1);
    ASSERT_TRUE(gen.strongCodes.has_value());
    EXPECT_EQ(gen.strongCodes->get(1), QStringLiteral("H7225"));
    // A group ending in a comma gives its numbers to the word before the comma;
    // a code of word number 0 belongs to no word.
    EXPECT_EQ(strongs(gen), QStringLiteral("(In:1-[])(beginning:2-[7225])(,:2-[])(God:3-[430])(created:4-[1254])(.:4-[])"));
    EXPECT_EQ(gen.wordTexts.get(0), QStringLiteral("In"));
    // Punctuation has entries of its own in the id list: In, beginning, the comma, God, created
    // and the full stop make 6. It does not advance the word number, so the full stop shares
    // number 4 with created.
    EXPECT_EQ(gen.wordIds.size(), 6);

    const MyDbVerseWordInfo mt(*db, 2);
    EXPECT_EQ(mt.strongCodes->get(0), QStringLiteral("G976"));
    EXPECT_EQ(strongs(mt), QStringLiteral("(The:1-[])(book:2-[976])"));

    // Codes stored as texts; no BOOK column: the letter of book 0.
    bible.strongCodesAsText = true;
    // Without the BOOK column the book is read as 0, so the letter is H although the verse is in
    // Matthew. Codes stored as texts still reach the same word with the same number.
    ModuleKindWriter::Module module = ModuleKindWriter::bible(bible);
    module.removeColumn(QStringLiteral("ITEM"), QStringLiteral("BOOK"));
    module.write(scope.path(QStringLiteral("nobook.bbl")));
    MyBibleDbFile noBook(scope.path(QStringLiteral("nobook.bbl")));
    const MyDbVerseWordInfo texts(noBook, 2);
    EXPECT_EQ(texts.book, 0);
    EXPECT_EQ(texts.strongCodes->get(0), QStringLiteral("H976"));
    EXPECT_EQ(strongs(texts), QStringLiteral("(The:1-[])(book:2-[976])"));

    // A Bible without Strong numbers.
    bible.strong = false;
    auto plain = openBible(scope, bible, QStringLiteral("plain.bbl"));
    const MyDbVerseWordInfo words(*plain, 1);
    // The list of codes is absent, not empty, while the words below keep their numbers.
    EXPECT_FALSE(words.strongCodes.has_value());
    EXPECT_EQ(strongs(words), QStringLiteral("(Word:1-[])(two:2-[])"));
}
