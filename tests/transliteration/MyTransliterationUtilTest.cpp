/*
 * Checks how the transliteration type is chosen for Hebrew and Greek and which spelling follows
 * from it. The utility gets its settings and the interface language through two functions handed
 * to setSources(), keeps each type after the first read, and forgets both when setSources() is
 * called again. The tests therefore set the stored values and the language first, call install(),
 * and only then ask for results.
 */
#include "transliteration/MyTransliterationUtil.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Settings and language stand-ins, with a record of what was read.
class MyTransliterationUtilTest : public ::testing::Test {
protected:
    // The functions hold a pointer to this fixture, and gtest makes a new fixture for each test.
    // TearDown() must take them out again, or the utility would keep calling into a destroyed
    // object.
    void install()
    {
        MyTransliterationUtil::setSources(
            [this](const QString& name, const QString& def) {
                // Records the default along with the name, so a test can see which default was
                // offered as well as how often a setting was read.
                reads << name + QLatin1Char('=') + def;
                return stored.value(name, def);
            },
            [this] { return language; });
    }
    void TearDown() override { MyTransliterationUtil::setSources({}, {}); }

    QMap<QString, QString> stored;
    QString language = QStringLiteral("en");
    QStringList reads;
};

const QString shalom = QStringLiteral("\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD");
const QString logos = QStringLiteral("λόγος");

} // namespace

TEST_F(MyTransliterationUtilTest, TheDefaultTypeFollowsTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        const char* type;
    };
    for (const Case c : {Case{"hu", "HUNGARIAN"}, Case{"en", "LATIN"}, Case{"de", "LATIN"}}) {
        language = QLatin1String(c.language);
        reads.clear();
        // Needed in each round, because the types kept from the previous language would otherwise
        // be returned without a read.
        install();
        EXPECT_EQ(MyTransliterationUtil::getHebrewTransliterationType(), QLatin1String(c.type)) << c.language;
        EXPECT_EQ(MyTransliterationUtil::getGreekTransliterationType(), QLatin1String(c.type)) << c.language;
        EXPECT_EQ(reads, (QStringList{QStringLiteral("HEBREW_TRANSLITERATION_TYPE=") + QLatin1String(c.type),
                                      QStringLiteral("GREEK_TRANSLITERATION_TYPE=") + QLatin1String(c.type)}));
    }
}

TEST_F(MyTransliterationUtilTest, TheStoredTypeIsReadOnceAndChoosesTheManner)
{
    // The two settings differ, and Greek also differs from the "hu" default, so mixing them up or
    // ignoring the stored value would show.
    stored[QStringLiteral("HEBREW_TRANSLITERATION_TYPE")] = QStringLiteral("HUNGARIAN");
    stored[QStringLiteral("GREEK_TRANSLITERATION_TYPE")] = QStringLiteral("LATIN");
    language = QStringLiteral("hu");
    install();
    EXPECT_EQ(MyTransliterationUtil::getHebrewTransliteration(shalom), QStringLiteral("šálôm"));
    EXPECT_EQ(MyTransliterationUtil::getGreekTransliteration(logos), QStringLiteral("logos"));

    // A changed setting shows only after the next start.
    stored[QStringLiteral("HEBREW_TRANSLITERATION_TYPE")] = QStringLiteral("LATIN");
    stored[QStringLiteral("GREEK_TRANSLITERATION_TYPE")] = QStringLiteral("HUNGARIAN");
    EXPECT_EQ(MyTransliterationUtil::getHebrewTransliteration(shalom), QStringLiteral("šálôm"));
    EXPECT_EQ(MyTransliterationUtil::getGreekTransliteration(logos), QStringLiteral("logos"));
    // Four transliterations, but one read for each language. The count has to be taken before
    // install() below, since reading again adds to the same list.
    EXPECT_EQ(reads.size(), 2);

    install();
    EXPECT_EQ(MyTransliterationUtil::getHebrewTransliteration(shalom), QStringLiteral("šālôm"));
    EXPECT_EQ(MyTransliterationUtil::getGreekTransliteration(logos), QStringLiteral("logosz"));
}

TEST_F(MyTransliterationUtilTest, AnUnknownStoredTypeCountsAsLatin)
{
    stored[QStringLiteral("HEBREW_TRANSLITERATION_TYPE")] = QStringLiteral("hungarian");
    stored[QStringLiteral("GREEK_TRANSLITERATION_TYPE")] = QStringLiteral("");
    // With "hu" the default would be Hungarian, so the Latin results show that an unknown type
    // does not fall back to the language. The getter still returns the stored text as it is, and
    // the comparison respects case: "hungarian" does not match.
    language = QStringLiteral("hu");
    install();
    EXPECT_EQ(MyTransliterationUtil::getHebrewTransliterationType(), QStringLiteral("hungarian"));
    EXPECT_EQ(MyTransliterationUtil::getHebrewTransliteration(shalom), QStringLiteral("šālôm"));
    EXPECT_EQ(MyTransliterationUtil::getGreekTransliteration(QStringLiteral("Ἰησοῦς")), QStringLiteral("Iēsous"));
}
