/*
 * Checks the book names and the parser that finds verse references in free text, in English and
 * Hungarian with a little Spanish. Names are looked up from number to text and from text to
 * number, and the splitter turns a sentence into plain pieces and VerseParam values. The helpers
 * flatten such a result into one string, so a whole list is compared at once. Language,
 * translations and the cached short names are shared by the process, which makes the order of
 * switching and clearing matter.
 */
#include "bible/VerseParam.h"
#include "prgutil/MyBookUtil.h"
#include "support/ModuleTestScope.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

/// The pieces as one line: plain text in quotes, references as
/// [book chapter:verse-endChapter:endVerse "text"].
QString describe(const MyVector<QVariant>& pieces)
{
    QStringList out;
    for (const QVariant& piece : pieces) {
        // A piece that does not hold a VerseParam is taken as plain text. An end of 0:0 stands for
        // a reference without a range, as in [43 3:16-0:0 "John 3:16"].
        if (piece.metaType() == QMetaType::fromType<VerseParam>()) {
            const VerseParam v = piece.value<VerseParam>();
            // The text is filled in last, so a percent sign with a digit in it cannot be taken for
            // a place marker by a later arg call.
            out << QStringLiteral("[%1 %2:%3-%4:%5 \"%6\"]")
                       .arg(v.book)
                       .arg(v.chapter)
                       .arg(v.verse)
                       .arg(v.endChapter)
                       .arg(v.endVerse)
                       .arg(v.text);
        } else {
            out << QLatin1Char('"') + piece.toString() + QLatin1Char('"');
        }
    }
    return out.join(QLatin1Char(' '));
}

QString split(const char* text, bool allowZero = false)
{
    // The sources hold UTF-8; read as Latin-1, the accented Hungarian titles would not match.
    return describe(MyBookUtil::splitToVerseRef(QString::fromUtf8(text), allowZero));
}

} // namespace

TEST(MyBookUtil, BookNames)
{
    ModuleTestScope scope;
    // Numbers outside 1 to 66 give a star, and a negative one is not taken by its absolute value.
    for (qint64 book : {0, 67, -1, -66})
        EXPECT_EQ(MyBookUtil::getBookName(book), QStringLiteral("*")) << book;
    EXPECT_EQ(MyBookUtil::getBookName(19), QStringLiteral("Pss"));
    EXPECT_EQ(MyBookUtil::getBookName(19, false), QStringLiteral("Psalms"));
    // For these books the short name is the same as the long one.
    for (qint64 book : {8, 15, 18, 29, 30, 32, 44, 65})
        EXPECT_EQ(MyBookUtil::getBookName(book), MyBookUtil::getBookName(book, false)) << book;
    EXPECT_EQ(MyBookUtil::getBookName(22, false), QStringLiteral("Song of Solomon"));
    EXPECT_EQ(MyBookUtil::getBookName(66), QStringLiteral("Rev"));

    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 16), QStringLiteral("Jn 3:16"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 16, true, QStringLiteral("KJV")), QStringLiteral("Jn 3:16 KJV"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 16, false), QStringLiteral("John 3:16"));
    // A part that is zero is left out together with its sign: book 0 gives 3:16 and verse 0 gives
    // Jn 3. The blank after the book name stays even when no chapter follows.
    EXPECT_EQ(MyBookUtil::getBookVerseName(0, 3, 16), QStringLiteral("3:16"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 0), QStringLiteral("Jn 3"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 0, 0), QStringLiteral("Jn "));
    EXPECT_EQ(MyBookUtil::getBookVerseName(0, 0, 5), QStringLiteral(":5"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 16, true, QStringLiteral("")), QStringLiteral("Jn 3:16"));
}

TEST(MyBookUtil, TranslatedNamesAndTheirCache)
{
    ModuleTestScope scope(QStringLiteral("hu"));
    EXPECT_EQ(MyBookUtil::getBookName(1), QString::fromUtf8("1Móz"));
    // With the third argument false the name stays English whatever the language is.
    EXPECT_EQ(MyBookUtil::getBookName(1, true, false), QStringLiteral("Gen"));
    EXPECT_EQ(MyBookUtil::getBookName(1, false, false), QStringLiteral("Genesis"));
    EXPECT_EQ(MyBookUtil::getBookName(43, false), QString::fromUtf8("János"));

    // The short names keep the language of their first use; the long ones do not.
    EXPECT_EQ(MyBookUtil::getBookName(43), QString::fromUtf8("Ján"));
    // This and the next call switch the language to English. The long name follows at once, while
    // the short one stays Ján until the cache is cleared.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyBookUtil::getBookName(43), QString::fromUtf8("Ján"));
    EXPECT_EQ(MyBookUtil::getBookName(43, false), QStringLiteral("John"));
    MyBookUtil::clearBookHashMap();
    EXPECT_EQ(MyBookUtil::getBookName(43), QStringLiteral("Jn"));

    // A dictionary value that keeps its "01_" comes back without it.
    MyUtil::setTranslationSources([] { return QStringLiteral("hu"); },
                                  [](const QString&) -> const QHash<QString, QString>& {
                                      // The function returns a reference, so the dictionary must
                                      // be static to outlive the call.
                                      static const QHash<QString, QString> d{{QStringLiteral("NUM_01_Gen"),
                                                                              QStringLiteral("01_Ter")}};
                                      return d;
                                  });
    MyBookUtil::clearBookHashMap();
    EXPECT_EQ(MyBookUtil::getBookName(1), QStringLiteral("Ter"));
    // Book 2 has no entry in this dictionary and falls back to its English short name.
    EXPECT_EQ(MyBookUtil::getBookName(2), QStringLiteral("Ex"));
    // The sources hold for the whole process; left in place they would give later tests the name
    // Ter.
    MyUtil::setTranslationSources(nullptr, nullptr);
}

TEST(MyBookUtil, BookNameLookup)
{
    ModuleTestScope scope;
    struct Case {
        const char* name;
        int book;
    };
    const Case cases[] = {
        {"John", 43}, {"jn", 43}, {"Jn.", 43}, {"I Kings", 11}, {"1 Kings", 11}, {"1Kings", 11}, {"1 kgs", 11},
        {"II Kings", 12}, {"iii john", 64}, {"IV x", -1}, {"samuel", 9}, {"kings", 11}, {"corinthians", 46},
        // Short prefixes beat long ones; of two books the lower number wins.
        {"jo", 6}, {"ma", 39}, {"am", 30}, {"gene", 1},
        {"Song of Solomon", 22}, {"songofsol", 22}, {"Revelation of John", 66},
        // Extras and fixed keys of every language.
        {"Mrk", 41}, {"Phlm", 57}, {"gn", 1}, {"jd", 65}, {"jud", 7}, {"co1", 46}, {"iob", 18},
        {"xyz", -1}, {"", -1}, {"j", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyBookUtil::searchInBookHashMap(QString::fromUtf8(c.name)), c.book) << c.name;
}

TEST(MyBookUtil, HungarianBookNames)
{
    ModuleTestScope scope(QStringLiteral("hu"));
    struct Case {
        const char* name;
        int book;
    };
    // Accents may be missing, so Janos finds 43 like János, and English names still work. General
    // words from the titles, such as levél and apostol, must not name a book.
    const Case cases[] = {
        {"1Móz", 1}, {"1moz", 1}, {"Mózes", 1}, {"János", 43}, {"Janos", 43}, {"1 János", 62}, {"Zsidókhoz", 58},
        {"Apcsel", 44}, {"Jel", 66}, {"levél", -1}, {"apostol", -1}, {"Genesis", 1}, {"szám", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyBookUtil::searchInBookHashMap(QString::fromUtf8(c.name)), c.book) << c.name;

    // The Spanish extras belong to Spanish only.
    scope.setLanguage(QStringLiteral("es"));
    // The lookup must follow each change of language: a Hungarian name is unknown under Spanish,
    // and Ezq is unknown again under English.
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QStringLiteral("Ezq")), 26);
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QString::fromUtf8("Zsidókhoz")), -1);
    scope.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QStringLiteral("Ezq")), -1);
}

TEST(MyBookUtil, SplittingFreeText)
{
    ModuleTestScope scope;
    struct Case {
        const char* text;
        // The expected result in the form describe gives. The raw strings spare escaping the
        // quotes; the case that itself contains a bracket followed by a quote needs the delimiter
        // x.
        const char* pieces;
    };
    // Strung together, the pieces give back the input, so no text is lost. What stands between
    // numbers decides their meaning: after 3:16-18 a bare comma makes 20 a verse of chapter 3,
    // while after 3:16 a comma with a blank makes 18 a chapter. A range inside one chapter repeats
    // it, so 3:16-18 ends at 3:18. In a book of one chapter a lone number is the verse, hence Jude
    // 3 is 1:3. The current book carries over " and " but not over a longer stretch of words.
    const Case cases[] = {
        {"John 3:16", R"([43 3:16-0:0 "John 3:16"])"},
        {"see Jn 3:16-18,20", R"("see " [43 3:16-3:18 "Jn 3:16-18"] "," [43 3:20-0:0 "20"])"},
        {"Jn 3:16, 18", R"([43 3:16-0:0 "Jn 3:16"] ", " [43 18:0-0:0 "18"])"},
        {"Jn 3:16-4:2", R"([43 3:16-4:2 "Jn 3:16-4:2"])"},
        {"Jn 3:16-18 20", R"([43 3:16-3:18 "Jn 3:16-18"] " " [43 3:20-0:0 "20"])"},
        {"Jn 3", R"([43 3:0-0:0 "Jn 3"])"},
        {"Jude 3", R"([65 1:3-0:0 "Jude 3"])"},
        {"Jude 1:3", R"([65 1:3-0:0 "Jude 1:3"])"},
        {"II Kings 2:1", R"([12 2:1-0:0 "II Kings 2:1"])"},
        {"2 Kings 2:1", R"([12 2:1-0:0 "2 Kings 2:1"])"},
        {"2Kgs 2:1", R"([12 2:1-0:0 "2Kgs 2:1"])"},
        {"III John 4", R"([64 1:4-0:0 "III John 4"])"},
        {"23 Psalm", R"([19 23:0-0:0 "23 Psalm"])"},
        {"Jn 3:16ff", R"([43 3:16-0:0 "Jn 3:16"] "ff")"},
        {"Jn 3: 16", R"([43 3:0-0:0 "Jn 3"] ": " [43 16:0-0:0 "16"])"},
        {"Jn 250", R"("Jn 250")"},
        {"am 5", R"([30 5:0-0:0 "am 5"])"},
        {"Jn 3:16 and 5", R"([43 3:16-0:0 "Jn 3:16"] " and " [43 5:0-0:0 "5"])"},
        {"Jn 3:16 and much more text 5", R"([43 3:16-0:0 "Jn 3:16"] " and much more text 5")"},
        {"Gen 0", R"("Gen 0")"},
        {"(Jn 3:16)", R"x("(" [43 3:16-0:0 "Jn 3:16"] ")")x"},
        // The point and the blank form one token, which is no separator: the
        // name stays plain and the book stays current.
        {"Jn. 3:16", R"("Jn. " [43 3:16-0:0 "3:16"])"},
        {"Jn.3:16", R"([43 3:16-0:0 "Jn.3:16"])"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text), QString::fromUtf8(c.pieces)) << c.text;

    // With allowZero chapter 0 is accepted, and a book name alone becomes a reference to 0:0;
    // without it both stay plain text.
    EXPECT_EQ(split("Gen 0", true), QStringLiteral(R"([1 0:0-0:0 "Gen 0"])"));
    EXPECT_EQ(split("Gen", true), QStringLiteral(R"([1 0:0-0:0 "Gen"])"));
    EXPECT_EQ(split("Gen"), QStringLiteral(R"("Gen")"));
}

TEST(MyBookUtil, SplittingHungarianTitles)
{
    ModuleTestScope scope(QStringLiteral("hu"));
    struct Case {
        const char* text;
        const char* pieces;
    };
    // A title of several words must win over its first word: János alone is book 43, but "János
    // első levele" is 62.
    const Case cases[] = {
        {"János első levele 2:1", R"([62 2:1-0:0 "János első levele 2:1"])"},
        {"János evangéliuma 3:16", R"([43 3:16-0:0 "János evangéliuma 3:16"])"},
        {"Apostolok cselekedetei 2:4", R"([44 2:4-0:0 "Apostolok cselekedetei 2:4"])"},
        {"Ján 3:16", R"([43 3:16-0:0 "Ján 3:16"])"},
        // The last token is never examined, so a closing title stays plain.
        {"János első levele", R"("János első levele")"},
        {"levél 3", R"("levél 3")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text), QString::fromUtf8(c.pieces)) << c.text;
}
