/*
 * Checks how a dictionary database derives its kind from its stored parameters, and how it turns a
 * typed text into an entry id. Ordinary dictionaries are looked up by headword, whereas
 * commentaries go through the verse parser and book names of `MyDbServicesInterface`, for which
 * one test installs a fake and later puts the former instance back. The same commentary is then
 * read through the `MyDictDb` base type. The last test opens one file first as foreign and then as
 * the program's own, to compare whether its triggers run.
 */
#include "DbTestSupport.h"

#include "db/MyDbServicesInterface.h"

#include <QStringList>

namespace {

// A null pointer means that the parameter is not stored at all, which gives a different result
// from a stored value such as N.
struct Flags {
    const char* ebook;      // null: absent
    const char* commentary; // null: absent
    bool isEbook;
    bool isCommentary;
    const char* type;
};

} // namespace

TEST_F(UserDbTest, KindFlagsFromParameters)
{
    // With neither parameter the file is an ebook; a commentary flag alone turns that off. `EBOOK`
    // needs a capital Y, `COMMENTARY` accepts Y or true, and where both are set the type is that
    // of a commentary.
    const Flags cases[] = {
        {nullptr, nullptr, true, false, "EBOOK"},
        {nullptr, "Y", false, true, "CMT"},
        {nullptr, "true", false, true, "CMT"},
        {"Y", "Y", true, true, "CMT"},
        {"y", nullptr, false, false, "DICT"},
        {"N", nullptr, false, false, "DICT"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a file of its own, kind0.db onwards. The counter has already moved on
        // when a check fails, so the first case is reported as 1.
        const QString file = dir.path() + QStringLiteral("/kind%1.db").arg(n++);
        MyDictDbSQL kind(file, true);
        MyHashMap<QString, QString> extra;
        if (c.ebook)
            extra.put(QStringLiteral("EBOOK"), QString::fromLatin1(c.ebook));
        if (c.commentary)
            extra.put(QStringLiteral("COMMENTARY"), QString::fromLatin1(c.commentary));
        kind.createDb(QStringLiteral("K"), QStringLiteral("K"), &extra);
        EXPECT_EQ(kind.isEbook(), c.isEbook) << n;
        EXPECT_EQ(kind.isCommentary(), c.isCommentary) << n;
        EXPECT_EQ(kind.getDbModuleType(), QString::fromLatin1(c.type)) << n;
    }
}

TEST_F(UserDbTest, HtmlFlagAndCategory)
{
    EXPECT_TRUE(db->isHtmlText());
    // The value is compared with regard to case: a small y turns the flag off.
    db->setProperty(QStringLiteral("IS_HTML_TEXT"), QStringLiteral("y"));
    EXPECT_FALSE(db->isHtmlText());
    EXPECT_TRUE(db->getDictCategoryType().isNull());
    EXPECT_EQ(db->getDictModuleCode(), QStringLiteral("MyNote"));
    EXPECT_EQ(db->getModuleCode(), QStringLiteral("MyNote"));
}

TEST_F(UserDbTest, StrongParts)
{
    db->setProperty(QStringLiteral("HEBREW_DICT_START_ID"), QStringLiteral("1"));
    db->setProperty(QStringLiteral("GREEK_DICT_START_ID"), QStringLiteral("8675"));
    // Hebrew numbers run from their start up to just below the Greek start, so with 1 and 8675 the
    // last one is 8674.
    EXPECT_TRUE(db->isHebrewNumber(8674));
    EXPECT_FALSE(db->isHebrewNumber(8675));
    EXPECT_EQ(db->getDictCategoryType(), QStringLiteral("STRONG"));
    EXPECT_EQ(db->getDbModuleType(), QStringLiteral("STRONG"));

    MyDictDbSQL hebrew(path("hebrew.db"), true);
    hebrew.createDb(QStringLiteral("H"), QStringLiteral("H"));
    hebrew.setProperty(QStringLiteral("HEBREW_DICT_START_ID"), QStringLiteral("0"));
    // Without a Greek start there is no upper limit, and even 100000 counts as Hebrew.
    EXPECT_TRUE(hebrew.isHebrewNumber(100000));
    EXPECT_FALSE(hebrew.isGreek());
}

TEST_F(UserDbTest, LookupByHeadword)
{
    const int h1 = db->setItem(0, QStringLiteral("H1"), -1);
    const int abraham = db->setItem(0, QStringLiteral("Abraham"), -1);
    const int percent = db->setItem(0, QStringLiteral("50%"), -1);
    const int quote = db->setItem(0, QStringLiteral("O'Neil"), -1);
    db->setItem(0, QStringLiteral("5000"), -1);
    struct Case {
        const char* text;
        int id;
    };
    // A text matches the beginning of a headword in either case: ABRA finds Abraham, but abrahams
    // is longer than the headword and finds nothing. `%` and `_` are plain characters, otherwise
    // `5_` would match 50% or 5000. An empty text finds nothing, and the quote in O'Neil does no
    // harm to the query.
    const Case cases[] = {
        {"Abraham", abraham}, {"abraham", abraham}, {"ABRA", abraham}, {"abrahams", -1}, {"", -1},
        {"50%", percent},     {"5_", -1},            {"O'Neil", quote},  {"x", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db->lookupDictID(QString::fromUtf8(c.text)), c.id) << c.text;

    db->setProperty(QStringLiteral("HEBREW_DICT_START_ID"), QStringLiteral("0"));
    // The second handle opens the file with the Hebrew start already stored; a bare h must still
    // lead to the headword H1.
    MyDictDbSQL reopened(path("MyNote.db"), false);
    EXPECT_EQ(reopened.lookupDictID(QStringLiteral("h")), h1);
}

TEST_F(UserDbTest, CommentaryEntriesAreFoundByVerse)
{
    MyDictDbSQL cmt(path("cmt.db"), true);
    MyHashMap<QString, QString> extra;
    extra.put(QStringLiteral("COMMENTARY"), QStringLiteral("true"));
    cmt.createDb(QStringLiteral("MyCommentary"), QStringLiteral("MyCommentary"), &extra);
    const int a = cmt.setItem(0, QStringLiteral("a"), -1);
    const int b = cmt.setItem(0, QStringLiteral("b"), -1);
    const int c = cmt.setItem(0, QStringLiteral("c"), -1);
    // The verses run against the order of the ids, so a lookup that simply took the lowest id
    // would fail below.
    cmt.setCommentary(a, 43, 3, 16);
    cmt.setCommentary(b, 43, 3, 5);
    cmt.setCommentary(c, 43, 1, 9);

    // "book chapter verse" stands in for the reference reader here.
    struct FakeServices final : MyDbServicesInterface {
        QString catalogueTitle(const QString&) override { return {}; }
        QString bookShortName(int book) override { return book == 43 ? QStringLiteral("John") : QStringLiteral("?"); }
        std::optional<Verse> parseVerseText(const QString& text) override
        {
            const QStringList p = text.split(QLatin1Char(' '));
            // Text that is not a number converts to 0, so the book check rejects it along with a
            // wrong number of parts.
            if (p.size() != 3 || p[0].toInt() < 1)
                return std::nullopt;
            return Verse{p[0].toInt(), p[1].toInt(), p[2].toInt()};
        }
        QStringList availableFontFamilyNames() override { return {}; }
    } fake;
    // The current instance is kept so that the last line can install it again for the tests that
    // follow.
    MyDbServicesInterface& saved = MyDbServicesInterface::instance();
    MyDbServicesInterface::setInstance(&fake);

    // Verse 0 stands for the whole chapter and finds its first entry, b at 3:5. Chapter 0 does the
    // same for the book and finds c at 1:9. A definite verse must match exactly: 3:17 does not
    // fall back to 3:16.
    EXPECT_EQ(cmt.lookupDictID(QStringLiteral("43 3 0")), b);
    EXPECT_EQ(cmt.lookupDictID(QStringLiteral("43 0 0")), c);
    EXPECT_EQ(cmt.lookupDictID(QStringLiteral("43 3 16")), a);
    EXPECT_EQ(cmt.lookupDictID(QStringLiteral("43 3 17")), -1);
    EXPECT_EQ(cmt.lookupDictID(QStringLiteral("nothing")), -1);
    // The commentary's title is built from the book's short name and the verse, and it replaces
    // the item's own name a.
    EXPECT_EQ(cmt.getDictLookupCodeStr(a), QStringLiteral("John 3:16"));
    EXPECT_EQ(cmt.getDbItem(a)->getName(), QStringLiteral("John 3:16"));
    // For an id of -1 the lookup code compares equal to an empty string, while the second call
    // must return a null one.
    EXPECT_EQ(cmt.getDictLookupCodeStr(-1), QStringLiteral(""));
    EXPECT_TRUE(cmt.getDictCodeWordscriptStr(-1).isNull());
    ASSERT_TRUE(cmt.getCommentaryVerse(c).has_value());
    EXPECT_EQ(cmt.getCommentaryVerse(c)->verse, 9);
    EXPECT_FALSE(cmt.getCommentaryVerse(99).has_value());

    // The same through the dictionary interface.
    MyDictDb& dict = cmt;
    const auto verse = dict.getCommentaryVerseParam(c);
    ASSERT_TRUE(verse.has_value());
    EXPECT_EQ(verse->book, 43);
    EXPECT_EQ(verse->chapter, 1);
    EXPECT_EQ(verse->verse, 9);
    EXPECT_TRUE(verse->moduleCode.isEmpty());
    EXPECT_FALSE(dict.getCommentaryVerseParam(99).has_value());
    // The headword handed out is the verse title, not the name stored with the item.
    const MyDictParam param = dict.getDictParam(a);
    EXPECT_EQ(param.moduleCode, cmt.getDictModuleCode());
    EXPECT_EQ(param.entryId, a);
    EXPECT_EQ(param.position, 0);
    EXPECT_EQ(param.headword, QStringLiteral("John 3:16"));
    // An item without a verse falls back to its name.
    const int plain = cmt.setItem(0, QStringLiteral("loose"), -1);
    EXPECT_EQ(dict.getDictParam(plain).headword, QStringLiteral("loose"));

    MyDbServicesInterface::setInstance(&saved);
}

TEST_F(UserDbTest, DictParamOfANoteIsItsName)
{
    const int id = db->setItem(0, QStringLiteral("Faith"), -1);
    // The cast makes the call through the base type. A note has no verse, so its name serves as
    // headword and its code stays empty.
    const MyDictParam param = static_cast<MyDictDb&>(*db).getDictParam(id);
    EXPECT_EQ(param.entryId, id);
    EXPECT_EQ(param.headword, QStringLiteral("Faith"));
    EXPECT_EQ(param.code.toString(), QStringLiteral(""));
    EXPECT_FALSE(db->getCommentaryVerseParam(id).has_value());
}

TEST_F(UserDbTest, RenamedModuleCode)
{
    // The new code is kept whole, with its hash sign and file ending.
    db->setDbModuleCode(QStringLiteral("MyNote#x.sqlite"));
    EXPECT_EQ(db->getModuleCode(), QStringLiteral("MyNote#x.sqlite"));
}

TEST(MyDictDbSQLForeign, TriggersOfAForeignFileDoNotRun)
{
    QTemporaryDir dir;
    // The inner block closes the first handle before the file is opened again.
    const QString path = dir.path() + QStringLiteral("/user.sqlite");
    {
        MyDictDbSQL maker(path, true);
        maker.createDb(QStringLiteral("U"), QStringLiteral("U"));
        maker.execSQL(QStringLiteral("CREATE TABLE spy (what TEXT)"));
        // The trigger leaves one row in `spy` for each item inserted while triggers are active.
        maker.execSQL(QStringLiteral("CREATE TRIGGER t AFTER INSERT ON item BEGIN INSERT INTO spy VALUES ('ran'); END"));
    }
    // The third argument opens the file as foreign: the item is inserted, but the trigger stays
    // silent.
    MyDictDbSQL foreign(path, false, true);
    foreign.setItem(0, QStringLiteral("entry"), -1);
    EXPECT_EQ(foreign.queryValue(QStringLiteral("SELECT count(*) FROM spy")).toInt(), 0);

    // The same insert through an ordinary handle does fire it. The count of 1 proves that the
    // trigger works and that the earlier insert left nothing behind.
    MyDictDbSQL own(path, false);
    own.setItem(0, QStringLiteral("second"), -1);
    EXPECT_EQ(own.queryValue(QStringLiteral("SELECT count(*) FROM spy")).toInt(), 1);
}
