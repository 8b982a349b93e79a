#pragma once

// Shared checks of one translated user-interface dictionary: its quoted rows,
// its book names through the book-name service, the entries that keep the
// English text, and the switch into the language at run time.

#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace translatecheck {

inline QString q(const char* s) { return QString::fromUtf8(s); }

struct Row {
    const char* key;
    const char* stored; // as the dictionary holds it
    const char* shown;  // as the lookup hands it out ("&#160;" made a blank)
};

struct BookRow {
    int book;
    bool isShort;
    const char* name; // what the book-name service gives
};

// Entries that hold the English text in every translated dictionary.
inline const QStringList& keptEnglishEverywhere()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const char* key : {"app_name",
                                "PC_Mac",
                                "URL",
                                "Primary_internal_storage",
                                "Primary_external_storage",
                                "Primary_external_storage__public_directory",
                                "After_uninstalling_program__it_will_NOT_be_deleted_",
                                "Directory_of_downloaded_data",
                                "Old",
                                "Write_External_Storage_permission___",
                                "Reading_reminder",
                                "Notification_time",
                                "It_is_time_to_read_the_Bible_",
                                "It_is_time_to_study_the_Bible_",
                                "Don_t_forget_to_read_the_Bible_today_",
                                "Don_t_forget_to_study_the_Bible_today_",
                                "Continue_reading_",
                                "Congratulations_",
                                "Fantastic_",
                                "Super_",
                                "Amazing_",
                                "Awesome_",
                                "Keep_going_",
                                "Don_t_give_up_",
                                "You_are_amazing_",
                                "Remarkable_achievement_",
                                "You_have_a_55_day_streak_today__Do_not_end_it_now_",
                                "You_have_kept_your_streak_for_55_days__Don_t_end_it_today_",
                                "You_are_on_a_55_day_streak__Do_not_stop_reading_",
                                "_1_min_",
                                "Not_really",
                                "Yes_",
                                "Is_there_any_imperfect_feature_in_the_app_that_you_would_like_to_see_improve_",
                                "Enjoy_using_Lumenverse_app_",
                                "Thank_you_for_your_support_"})
            k << q(key);
        return k;
    }();
    return keys;
}

// The real lookup over the real dictionaries, with the stored language under
// the test's control.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setTranslationSources(nullptr, nullptr);
        MyLanguageUtil::setSettingStore({[this](const QString& defaultValue) { return stored ? *stored : defaultValue; },
                                         [this](const QString& value) { stored = value; }});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }
    void TearDown() override
    {
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }
    // What the language handler of the settings does: store, then forget the cache.
    void useLanguage(const QString& code)
    {
        stored = code;
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }

    void expectRows(const QString& code, std::initializer_list<Row> rows)
    {
        const auto& dictionary = TranslateHelper::dictionary(code);
        useLanguage(code);
        for (const auto& row : rows) {
            EXPECT_EQ(dictionary.value(q(row.key)), q(row.stored)) << row.key;
            EXPECT_EQ(MyUtil::fordit2(q(row.key)), q(row.shown)) << row.key;
        }
    }

    // Names through the book-name service, and typed back into the reference
    // parser they find their own book: a name shared by two books would not.
    void expectBooks(const QString& code, std::initializer_list<BookRow> books)
    {
        useLanguage(code);
        for (const auto& row : books)
            EXPECT_EQ(MyBookUtil::getBookName(row.book, row.isShort), q(row.name)) << row.book;
        for (int book = 1; book <= 66; ++book) {
            for (bool isShort : {true, false}) {
                const QString name = MyBookUtil::getBookName(book, isShort);
                EXPECT_EQ(MyBookUtil::searchInBookHashMap(name), book) << name.toStdString();
            }
        }
    }

    // The common English entries, the further ones of this language (counted
    // among the entries that are not book names), and the two toolbar rows,
    // passed in key form, in this language.
    void expectEnglishWhereKept(const QString& code, int furtherEnglish)
    {
        const auto& english = TranslateHelper::dictionary_en();
        const auto& dictionary = TranslateHelper::dictionary(code);
        ASSERT_NE(&dictionary, &english);
        for (const QString& key : keptEnglishEverywhere())
            EXPECT_EQ(dictionary.value(key), english.value(key)) << key.toStdString();
        int identical = 0;
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
            identical += !it.key().startsWith(q("NUM_")) && it.value() == english.value(it.key());
        EXPECT_EQ(identical, keptEnglishEverywhere().size() + furtherEnglish);

        useLanguage(code);
        for (const char* key : {"Bible_toolbar_visibility", "Panel_toolbar_visibility"}) {
            ASSERT_TRUE(dictionary.contains(q(key))) << key;
            EXPECT_NE(dictionary.value(q(key)), english.value(q(key))) << key;
            EXPECT_EQ(MyUtil::fordit2(q(key)), dictionary.value(q(key)));
        }
        // The sleep timer puts the minutes where the one "2" stands.
        EXPECT_EQ(MyUtil::fordit2(q("_2_min_")).count(QLatin1Char('2')), 1);
    }

    // After the settings store the code and clear the cache, the very next
    // lookup reads the new dictionary; before the clearing the old one answers.
    void expectSwitchTo(const QString& code, const char* key, const char* shown)
    {
        useLanguage(q("en"));
        EXPECT_EQ(MyUtil::fordit2(q(key)), TranslateHelper::dictionary_en().value(q(key)));
        stored = code;
        EXPECT_EQ(MyUtil::fordit2(q(key)), TranslateHelper::dictionary_en().value(q(key)));
        MyLanguageUtil::clearCurLanguageCode();
        EXPECT_EQ(MyUtil::fordit2(q(key)), q(shown));
        EXPECT_TRUE(TranslateHelper::isBuilt(code));
        EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), code);
    }

    std::optional<QString> stored;
};

} // namespace translatecheck
