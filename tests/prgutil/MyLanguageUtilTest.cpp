/*
 * Checks how MyLanguageUtil chooses, caches and stores the language code, with the setting store
 * and the locale replaced by lambdas over the fixture's fields. The setters and the cached code
 * are static and so shared by all tests, which is why SetUp installs the fakes and clears the
 * code, and TearDown undoes both. The counters tell a cached answer from a fresh read. A test
 * usually changes stored, calls MyLanguageUtil and compares; the cached code has to be cleared
 * before a changed value shows. The last test drops the fakes and goes through the system
 * database.
 */
#include "support/FakeNativeServices.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"

#include "util/MyException.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// An in-memory setting LANGUAGE and a locale name the test sets; counts what
// reaches the store.
class Language : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both lambdas capture this, so they must be taken out before the fixture dies; TearDown
        // does that.
        MyLanguageUtil::setSettingStore({[this](const QString& defaultValue) {
                                             ++reads;
                                             // The count goes up before the throw, so failed reads
                                             // are counted too.
                                             if (failRead)
                                                 throw MyException(q("database is locked"));
                                             // Only a missing value yields the default. A stored
                                             // empty text is handed back as it is.
                                             return stored ? *stored : defaultValue;
                                         },
                                         [this](const QString& value) {
                                             if (failWrite)
                                                 throw MyException(q("disk full"));
                                             // A failing write throws before this point and leaves
                                             // both writes and stored unchanged.
                                             writes << value;
                                             stored = value;
                                         }});
        MyLanguageUtil::setLocaleNameSource([this] {
            ++localeReads;
            return localeName;
        });
        // A code cached by an earlier test would otherwise answer without asking the fakes.
        MyLanguageUtil::clearCurLanguageCode();
    }
    void TearDown() override
    {
        // An empty store brings back the default one, the system database.
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::setLocaleNameSource(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
    }
    // Installs the source anew because MyLanguageUtil keeps the first locale language it reads;
    // assigning localeName alone would go unnoticed after that first read.
    void setLocale(const char* name)
    {
        localeName = q(name);
        MyLanguageUtil::setLocaleNameSource([this] {
            ++localeReads;
            return localeName;
        });
    }

    // Without a value nothing is stored, which differs from a stored empty text.
    std::optional<QString> stored;
    QString localeName = q("en_US");
    bool failRead = false;
    bool failWrite = false;
    int reads = 0;
    int localeReads = 0;
    QStringList writes;
};

} // namespace

TEST(MyLanguageUtilTable, CodesNamesAndPositions)
{
    // The order counts: a code's position here is also the index of its name in
    // getLanguageNames().
    const QStringList codes{q("de"), q("en"), q("es"), q("fr"), q("hu"), q("it"), q("ko"),
                            q("pt"), q("ro"), q("ru"), q("sk"), q("sr"), q("zh")};
    EXPECT_EQ(MyLanguageUtil::getLanguageCodes(), codes);
    const QStringList names = MyLanguageUtil::getLanguageNames();
    ASSERT_EQ(names.size(), 13);
    EXPECT_EQ(names[1], q("English"));
    EXPECT_EQ(names[4], q("Magyar (Hungarian)"));
    EXPECT_EQ(names[12], q("漢語 (Traditional Chinese)"));
    // Each language's own name for itself, as its speakers write it.
    EXPECT_EQ(names[3], q("Français (French)"));
    EXPECT_EQ(names[6], q("한국어 (Korean)"));
    for (int i = 0; i < names.size(); ++i) {
        // English is the one name without a translation in brackets.
        if (i != 1) {
            EXPECT_TRUE(names[i].endsWith(QLatin1Char(')')) && names[i].contains(q(" ("))) << names[i].toStdString();
        }
    }

    struct Case {
        QString code;
        int pos;
    };
    // The match is exact and case-sensitive, so "Zh" and "it_IT" give -1, as do empty and null
    // texts.
    const Case cases[] = {{q("de"), 0}, {q("zh"), 12}, {q("hu"), 4}, {q("Zh"), -1},
                          {q("EN"), -1}, {q("it_IT"), -1}, {q(""), -1}, {QString(), -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MyLanguageUtil::getLanguageCodePos(c.code), c.pos) << c.code.toStdString();

    EXPECT_EQ(MyLanguageUtil::getCurLanguageName(q("ko")), q("한국어 (Korean)"));
    EXPECT_EQ(MyLanguageUtil::getCurLanguageName(q("xx")), q(""));
    EXPECT_EQ(MyLanguageUtil::getCurLanguageName(q("")), q(""));
}

TEST_F(Language, FirstStartTakesTheLocaleLanguageWhenItIsACode)
{
    struct Case {
        const char* locale;
        const char* stored;
    };
    // The text before the underscore is taken if it is a code: "pt_BR" gives "pt". "nl_NL" gives
    // "nl", which is no code, so "en" is stored. "en-US" has no underscore and "IT_it" starts in
    // capitals, so both end at "en" too.
    const Case cases[] = {{"it_IT", "it"}, {"pt_BR", "pt"}, {"zh_TW", "zh"}, {"zh_CN", "zh"}, {"en_US", "en"},
                          {"hu_HU", "hu"}, {"nl_NL", "en"}, {"de", "de"},     {"en-US", "en"}, {"_US", "en"},
                          {"C", "en"},     {"", "en"},      {"IT_it", "en"}};
    for (const auto& c : cases) {
        // Without the reset the "it" from the first row would count as a valid stored code, and
        // "pt_BR" would change nothing.
        stored.reset();
        writes.clear();
        setLocale(c.locale);
        MyLanguageUtil::initCurLocale();
        EXPECT_EQ(stored.value_or(q("<none>")), q(c.stored)) << c.locale;
        EXPECT_EQ(writes.size(), 1) << c.locale;
    }
    // A stored empty text counts as nothing stored.
    stored = q("");
    // "sk" differs from the fallback "en", so the result shows that the locale was really used.
    setLocale("sk_SK");
    MyLanguageUtil::initCurLocale();
    EXPECT_EQ(*stored, q("sk"));
}

TEST_F(Language, StoredValuesAreRewrittenToACode)
{
    // An Italian locale keeps the two possible outcomes apart: falling back to the locale would
    // give "it", not "en".
    setLocale("it_IT");
    struct Case {
        const char* stored;
        const char* result;
        int writes;
    };
    // An unknown value becomes "en", never the locale language.
    const Case cases[] = {{"EN", "en", 1}, {"it_IT", "en", 1}, {"xx", "en", 1}, {" hu", "en", 1},
                          {"hu", "hu", 0}, {"zh", "zh", 0},    {"en", "en", 0}};
    for (const auto& c : cases) {
        stored = q(c.stored);
        writes.clear();
        MyLanguageUtil::initCurLocale();
        EXPECT_EQ(*stored, q(c.result)) << c.stored;
        // A valid code is not written again. " hu" is not trimmed, so it counts as unknown and
        // costs one write.
        EXPECT_EQ(writes.size(), c.writes) << c.stored;
    }
}

TEST_F(Language, InitLeavesTheCachedCodeAndReportsStoreErrors)
{
    stored = q("sk");
    // This call fills the cache with "sk" before the stored value changes.
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("sk"));
    stored = q("xx");
    MyLanguageUtil::initCurLocale();
    EXPECT_EQ(*stored, q("en"));
    // initCurLocale corrects only the store; the running session keeps its language until the
    // cached code is cleared.
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("sk"));

    failRead = true;
    EXPECT_THROW(MyLanguageUtil::initCurLocale(), MyException);
    failRead = false;
    // With nothing stored, init has to write. The valid "en" left from above would need no write,
    // and failWrite would have no effect.
    stored.reset();
    failWrite = true;
    EXPECT_THROW(MyLanguageUtil::initCurLocale(), MyException);
}

TEST_F(Language, CurrentCodeIsReadOnceUntilCleared)
{
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("en")); // nothing stored
    stored = q("xx");
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("en")); // cached
    EXPECT_EQ(reads, 1);
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("xx")); // as stored, though no code
    stored = q("sk");
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("xx"));
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("sk"));
    // The name comes from the cached code, so the count below stays at three reads: "en", "xx" and
    // "sk".
    EXPECT_EQ(MyLanguageUtil::getCurLanguageName(), q("Slovenský (Slovak)"));
    EXPECT_EQ(reads, 3);

    // A stored empty text is cached as it is.
    stored = q("");
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q(""));
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q(""));
    // One more read for two calls: an empty code counts as cached, not as missing.
    EXPECT_EQ(reads, 4);
}

TEST_F(Language, UnreadableSettingRaisesAndIsTriedAgain)
{
    stored = q("hu");
    failRead = true;
    EXPECT_THROW(MyLanguageUtil::getCurLanguageCode(), MyException);
    EXPECT_THROW(MyLanguageUtil::getCurLanguageCode(), MyException);
    // A failed read leaves nothing in the cache, so the second call asks the store again.
    EXPECT_EQ(reads, 2);
    failRead = false;
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("hu"));
}

TEST_F(Language, ReadingTheSettingDoesNotReenter)
{
    // An error shown while the store opens translates its title, which asks
    // for the language again: that inner call must fail, not recurse.
    int depth = 0;
    bool innerFailed = false;
    MyLanguageUtil::setSettingStore({[&](const QString&) {
                                         // Bounds the recursion: if inner calls did reach the
                                         // store, the fourth would return "runaway" and the checks
                                         // would fail instead of the stack overflowing.
                                         if (++depth > 3)
                                             return q("runaway");
                                         try {
                                             MyLanguageUtil::getCurLanguageCode();
                                         } catch (const MyException&) {
                                             innerFailed = true;
                                         }
                                         return q("hu");
                                     },
                                     nullptr});
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("hu"));
    // One pass through the store shows that the inner call was refused before it got there, while
    // the outer one still returned "hu".
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(innerFailed);
}

TEST_F(Language, MainLanguageFollowsTheLocaleUnlessItIsEnglish)
{
    struct Case {
        const char* locale;
        const char* ui;
        const char* main;
    };
    // A locale language other than "en" wins even if it is no code, as "nl" does. With "en", "C",
    // "C.UTF-8" or "POSIX" the user-interface language is used. "en-US" is not cut at the hyphen,
    // so it does not equal "en" and is returned whole.
    const Case cases[] = {{"en_GB", "hu", "hu"}, {"en", "de", "de"}, {"de_DE", "hu", "de"},   {"en-US", "hu", "en-US"},
                          {"nl_NL", "en", "nl"}, {"C", "hu", "hu"},  {"C.UTF-8", "hu", "hu"}, {"POSIX", "de", "de"}};
    for (const auto& c : cases) {
        setLocale(c.locale);
        stored = q(c.ui);
        MyLanguageUtil::clearCurLanguageCode();
        EXPECT_EQ(MyLanguageUtil::getMainLanguage(), q(c.main)) << c.locale << " " << c.ui;
    }
    // The current code is read first, so its failure wins over any locale.
    setLocale("de_DE");
    // The last row left "de" in the cache, which would answer without a read and hide the failure.
    MyLanguageUtil::clearCurLanguageCode();
    failRead = true;
    EXPECT_THROW(MyLanguageUtil::getMainLanguage(), MyException);
}

TEST_F(Language, LocaleLanguageIsReadOnce)
{
    setLocale("pt_BR");
    EXPECT_EQ(MyLanguageUtil::getLocaleLanguage(), q("pt"));
    // Set directly, since setLocale would install the source again and cause a second read.
    localeName = q("fr_FR");
    EXPECT_EQ(MyLanguageUtil::getLocaleLanguage(), q("pt"));
    EXPECT_EQ(localeReads, 1);
}

TEST_F(Language, SetResourceLanguageChangesNothing)
{
    stored = q("ru");
    MyLanguageUtil::setResourceLanguage(q("hu"));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(writes.isEmpty());
    MyLanguageUtil::setResourceLanguage(); // fills the cache
    EXPECT_EQ(reads, 1);
    stored = q("de");
    // "ru" rather than "de" shows that the call without an argument had cached the code.
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("ru"));
    EXPECT_EQ(reads, 1);
}

TEST(MyLanguageUtilStore, LivesInTheSystemDatabase)
{
    FakeNativeServices services;
    MyDbUtil::initPaths();
    MyLanguageUtil::setSettingStore({});
    MyLanguageUtil::clearCurLanguageCode();
    auto db = AppUtil::getSysDataDb();

    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("en")); // nothing stored yet
    // Stored past MyLanguageUtil, so the change to "en" below shows that init reads and writes
    // this same parameter.
    db->setDbParameter(q("LANGUAGE"), q("EN"));
    MyLanguageUtil::initCurLocale();
    EXPECT_EQ(db->getProperty(q("LANGUAGE")), q("en"));

    db->setDbParameter(q("LANGUAGE"), q("hu"));
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), q("hu"));

    // Keeps "hu" from staying cached for tests that run later in the process.
    MyLanguageUtil::clearCurLanguageCode();
    AppUtil::releaseDatabases();
}
