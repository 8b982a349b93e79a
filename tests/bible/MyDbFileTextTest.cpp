/*
 * Rebuilds, cuts and looks up texts in small dictionaries made from a word list and from items
 * that refer to words by position. openWords() turns both lists into a module file, and the tests
 * compare what the reader puts together with the expected text. The last test needs no file: it
 * checks the word order and the accent keys directly.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyDbSearchComparator.h"
#include "db/MyDictDbFile.h"
#include "support/ModuleTestScope.h"
#include "util/MyException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A dictionary built table by table, so that each item's word list is
/// exactly what a case needs.
std::unique_ptr<MyDictDbFile> openWords(ModuleTestScope& scope, const QStringList& words, const QStringList& items,
                                        const ModuleKindWriter::Params& params = {},
                                        const QString& name = QStringLiteral("words.dic"))
{
    // The position of a word in this list is its id, which is how the item rows name words. An
    // item row has four fields separated by |, in the order of the ITEM columns below.
    QStringList wordRows;
    for (const QString& w : words)
        wordRows << w;
    ModuleKindWriter::Module module;
    module.tables.append(ModuleKindWriter::typedTable(QStringLiteral("WORD"), QStringLiteral("WORDSCRIPT:)"), wordRows));
    ModuleTable item = ModuleKindWriter::typedTable(QStringLiteral("ITEM"),
                                                    QStringLiteral("WORDSCRIPT:) CODE:I WORDIDS:r CAPITALS:r"), items);
    // The properties are set before the table is appended, since append() stores a copy.
    for (const auto& [key, value] : params)
        item.setProperty(key, value);
    module.tables.append(item);
    const QString path = scope.path(name);
    module.write(path);
    return std::make_unique<MyDictDbFile>(path);
}

// The item rows use these ids: 0 empty, 1 in, 2 the, 3 beginning, 4 comma, 5 opening bracket, 6
// word, 7 x&&y, 8 pilcrow, 9 one, 10 two, 11 three, 12 bold inside tags, 13 two with a line break
// tag. A new word belongs at the end, or the numbers in the rows shift.
const QStringList kWords{
    QString(), QStringLiteral("in"), QStringLiteral("the"), QStringLiteral("beginning"), QStringLiteral(","),
    QStringLiteral("("), QStringLiteral("word"), QStringLiteral("x&&y"), QString::fromUtf8("\u00B6"),
    QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("<b>bold</b>"),
    QStringLiteral("two<br>"),
};

} // namespace

// The last field of an item holds zero-based places in its own word list, not word ids: item h has
// words 9,10 and place 1, which gives "one Two". Item e shows that id 0 adds neither text nor a
// blank, so 6,0,6 becomes "wordword".
TEST(MyDbFileText, RebuildsItemTexts)
{
    ModuleTestScope scope;
    auto db = openWords(scope, kWords,
                        {
                            QStringLiteral("a|0|1,2,3|0"),
                            QStringLiteral("b|1|1,2,3|"),
                            QStringLiteral("c|2|6,4,6|"),
                            QStringLiteral("d|3|5,6,5,6|2"),
                            QStringLiteral("e|4|6,0,6|"),
                            QStringLiteral("f|5|7|"),
                            QStringLiteral("g|6|8,9,10,8,0,11|"),
                            QStringLiteral("h|7|9,10|1"),
                        });
    struct Case {
        int item;
        const char* text;
    };
    const Case cases[] = {
        {0, "In the beginning"},
        {1, "in the beginning"},
        // A delimiter of the module gets no blank before it.
        {2, "word, word"},
        // No blank before "(" (a delimiter), nor after it in structure version
        // 1.0; the capital at 2 is the second "(", which stays as it is.
        {3, "(word(word"},
        {4, "wordword"},
        {5, "x; y"},
        // Pilcrows with their blank, and lone ones, leave a whole text.
        {6, "one two three"},
        {7, "one Two"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->getDbItemDescription(c.item), QString::fromUtf8(c.text)) << c.item;
    // The items here are 0 to 7. An index of -1 gives an empty text, but one past the end is an
    // error.
    EXPECT_EQ(db->getDbItemDescription(-1), QStringLiteral(""));
    EXPECT_THROW(db->getDbItemDescription(8), MyException);

    // These are the word ids of item d under structure version 2.0: the blank after an opening
    // bracket now stays, while the one before it is still left out. Items are addressed by
    // position, so the row with code 3 is item 0 here.
    auto other = openWords(scope, kWords, {QStringLiteral("d|3|5,6,5,6|")},
                           {{QStringLiteral("STRU_VERSION"), QStringLiteral("2.0")}}, QStringLiteral("v2.dic"));
    EXPECT_EQ(other->getDbItemDescription(0), QStringLiteral("( word( word"));
}

// Five characters of item b end on the opening bracket of its bold tag, which is dropped. Eleven
// characters of item c end just after its line break tag, as "one two" takes 7 and the tag 4, and
// the tag goes before the dots are added. Nine characters of item d include the first pilcrow.
TEST(MyDbFileText, CutTexts)
{
    ModuleTestScope scope;
    auto db = openWords(scope, kWords,
                        {
                            QStringLiteral("a|0|9,10,11|"),
                            QStringLiteral("b|1|9,12|"),
                            QStringLiteral("c|2|9,13,11|"),
                            QStringLiteral("d|3|9,8,10,8,11|"),
                            QStringLiteral("e|4|7,9,9|"),
                        });
    // The first 10 characters are "one two th"; the dots do not count towards the limit.
    EXPECT_EQ(db->getDbItemDescription(0, 10), QStringLiteral("one two th..."));
    // A limit of 0 means no limit, and a limit beyond the 13 characters of the text adds no dots.
    EXPECT_EQ(db->getDbItemDescription(0, 0), QStringLiteral("one two three"));
    EXPECT_EQ(db->getDbItemDescription(0, 100), QStringLiteral("one two three"));
    // The cut opens a tag: the text ends before it.
    EXPECT_EQ(db->getDbItemDescription(1, 5), QStringLiteral("one ..."));
    // A cut text loses a trailing line break before "...".
    EXPECT_EQ(db->getDbItemDescription(2, 11), QStringLiteral("one two..."));
    // A cut text keeps its pilcrows, and turns "&&" into "; ".
    EXPECT_EQ(db->getDbItemDescription(3, 9), QString::fromUtf8("one \u00B6 two..."));
    // The two ampersands and their replacement are equally long, so the replacement does not move
    // the cut at 7 characters.
    EXPECT_EQ(db->getDbItemDescription(4, 7), QStringLiteral("x; y on..."));

    struct Case {
        const char* text;
        const char* opened;
        const char* lineEnds;
    };
    // Each row gives the input, then the result of cutOpenedHtml(), then that of cutLineEnds().
    // The first drops a tag only if it is still open at the end; the second strips complete line
    // break tags and newlines, as many as follow each other.
    const Case cases[] = {
        {"abc <b", "abc ", "abc <b"},
        {"abc <b>x", "abc <b>x", "abc <b>x"},
        {"abc<br>", "abc<br>", "abc"},
        {"abc<br />\n<br/>\r\n", "abc<br />\n<br/>\r\n", "abc"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyDbFile::cutOpenedHtml(QString::fromLatin1(c.text)), QString::fromLatin1(c.opened)) << c.text;
        EXPECT_EQ(MyDbFile::cutLineEnds(QString::fromLatin1(c.text)), QString::fromLatin1(c.lineEnds)) << c.text;
    }
    // Only the last 51 characters are looked at.
    const QString far = QStringLiteral("<b") + QString(59, QLatin1Char('x'));
    // The bracket is 2 + 59 = 61 characters from the end, outside that window, so the text is
    // unchanged.
    EXPECT_EQ(MyDbFile::cutOpenedHtml(far), far);
    // This text has 4 + 49 = 53 characters, so the window starts at index 2, exactly on the
    // bracket, and the tag is still found.
    const QString near = QStringLiteral("ab<b") + QString(49, QLatin1Char('x'));
    EXPECT_EQ(MyDbFile::cutOpenedHtml(near), QStringLiteral("ab"));
}

TEST(MyDbFileText, WordListsAndWordLookups)
{
    ModuleTestScope scope;
    // Ids 2 to 5 share the beginning "lov" and stand next to each other, with kind before them and
    // low after them.
    auto db = openWords(scope,
                        {QString(), QStringLiteral("kind"), QStringLiteral("love"), QStringLiteral("loved"),
                         QStringLiteral("lovely"), QStringLiteral("lover"), QStringLiteral("low")},
                        {QStringLiteral("a|0|2,-2|"), QStringLiteral("b|1|3|")});
    // Word ids are read back as unsigned 16-bit values: -2 becomes 65536 - 2 = 65534.
    const MyVector<int> ids = db->getWordIdListOfItemId(0);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids.get(1), 65534);

    const auto texts = [](const MyVector<MyDbWord>& words) {
        QStringList out;
        for (const MyDbWord& w : words)
            out << w.toString();
        return out.join(QLatin1Char(' '));
    };
    // The second argument limits the number of hits, and 0 lifts the limit. Case is ignored, and
    // the hits come in word order, each with its id.
    EXPECT_EQ(texts(db->searchWords(QStringLiteral("LOV"), 3)), QStringLiteral("love(2) loved(3) lovely(4)"));
    EXPECT_EQ(texts(db->searchWords(QStringLiteral("lov"), 0)), QStringLiteral("love(2) loved(3) lovely(4) lover(5)"));
    EXPECT_EQ(texts(db->searchWords(QStringLiteral("lovex"), 0)), QStringLiteral(""));
    EXPECT_EQ(texts(db->searchWords(QStringLiteral("zzz"), 0)), QStringLiteral(""));
    EXPECT_EQ(texts(db->searchWords(QStringLiteral("K"), 0)), QStringLiteral("kind(1)"));

    EXPECT_EQ(db->getWord(3), MyDbWord(3, QStringLiteral("loved"), 3));
    // Outside 0 to 6 getWord() answers a default word and does not throw, so a caller has to
    // recognise it or ask isValidWordIndex() first.
    EXPECT_EQ(db->getWord(7), MyDbWord());
    EXPECT_EQ(db->getWord(-1), MyDbWord());
    EXPECT_TRUE(db->isValidWordIndex(6));
    EXPECT_FALSE(db->isValidWordIndex(7));
    // The empty word at id 0 counts as a row too.
    EXPECT_EQ(db->getWordRowCount(), 7);
    // A dictionary has no unaccented index.
    EXPECT_THROW(db->getWordUnaccentedRowCount(), MyException);
}

TEST(MyDbFileText, WordOrderAndAccentKeys)
{
    // With these arguments a comma sorts before letters and a question mark after them, so their
    // place does not follow from their character codes.
    const MyDbSearchComparator order(QStringLiteral(","), QStringLiteral("?"), QStringLiteral(",?"));
    EXPECT_LT(order.compareTexts(QStringLiteral(","), QStringLiteral("aaa")), 0);
    EXPECT_GT(order.compareTexts(QStringLiteral("?"), QStringLiteral("zzz")), 0);
    EXPECT_LT(order.compareTexts(QStringLiteral(","), QStringLiteral("?")), 0);
    EXPECT_EQ(order.compareTexts(QStringLiteral("Love"), QStringLiteral("love")), 0);
    // An accented vowel sorts after the plain vowel followed by any letter.
    EXPECT_LT(order.compareTexts(QStringLiteral("az"), QString::fromUtf8("á")), 0);
    EXPECT_LT(order.compareTexts(QString::fromUtf8("ö"), QString::fromUtf8("ő")), 0);
    EXPECT_LT(order.compare(QVariant(1), QVariant(2)), 0);

    // U+FFFF is the highest 16-bit code unit and so sorts above any letter. It follows the plain
    // vowel once for an acute accent, twice for a diaeresis and three times for a double acute,
    // which puts "az" before "á" and "ö" before "ő".
    const QChar m(0xFFFF);
    struct Case {
        QString text;
        QString key;
    };
    // The key keeps upper and lower case and drops curly quotes. In the patterns arg() fills in
    // the mark for every %1.
    const Case cases[] = {
        {QString::fromUtf8("Őr"), QStringLiteral("O") + QString(3, m) + QStringLiteral("r")},
        {QString::fromUtf8("áéíóú"), QStringLiteral("a%1e%1i%1o%1u%1").arg(m)},
        {QString::fromUtf8("ÖÜöü"), QStringLiteral("O%1%1U%1%1o%1%1u%1%1").arg(m)},
        {QString::fromUtf8("it\u2019s \u2018x"), QStringLiteral("its x")},
        {QString(), QStringLiteral("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyDbFile::ekezetRendezeshez(c.text), c.key) << c.text.toStdString();
}
