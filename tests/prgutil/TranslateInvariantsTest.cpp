#include "TranslateLanguageCheck.h"
#include "TranslateTestSupport.h"

#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace translate_test;

// Rules that hold for the dictionary of every language the program has; a
// language whose table has not landed yet is skipped, so each one is checked
// as soon as it is there.

namespace {

const QHash<QString, QString>& english() { return TranslateHelper::dictionary_en(); }

const QString kDownloadHint = q("You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_"
                                "40_dictionaries__b__from_the_web_page_");
const QString kEncodingKey = q("The_character_encoding_of_this_file_seems__X__X__");

// Where a language's stored text departs from a rule below, as it is written.
struct Departure {
    const char* code;
    const char* key;
};
// Korean gives the download hint as plain text.
const Departure kWithoutMarkup[] = {
    {"ko", "You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
           "from_the_web_page_"}};
// The Italian text writes the two signs apart ("# #").
const Departure kWithoutHashes[] = {{"it", "The_character_encoding_of_this_file_seems__X__X__"}};

template <size_t N>
bool departs(const Departure (&list)[N], const QString& code, const QString& key)
{
    for (const auto& d : list)
        if (code == q(d.code) && key == q(d.key))
            return true;
    return false;
}

/// The codes that have a dictionary of their own in this build, English first.
QStringList languagesWithDictionaries()
{
    QStringList codes{q("en")};
    for (const QString& code : MyLanguageUtil::getLanguageCodes())
        if (code != q("en") && &TranslateHelper::dictionary(code) != &english())
            codes << code;
    return codes;
}

QStringList tagsOf(const QString& text)
{
    static const QRegularExpression tag(q("</?[A-Za-z][^>]*>"));
    QStringList tags;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        tags << it.next().captured();
    return tags;
}

QStringList numbersOf(QString text)
{
    static const QRegularExpression number(q("[0-9]+"));
    text.remove(q("&#160;"));
    QStringList numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured();
    return numbers;
}

} // namespace

TEST(TranslateInvariants, TheLoopSeesTheTranslatedTables)
{
    const QStringList codes = languagesWithDictionaries();
    EXPECT_TRUE(codes.contains(q("hu")));
    for (const char* code : {"de", "es", "fr", "it"})
        EXPECT_TRUE(codes.contains(q(code))) << code;
}

// A key English has and a language lacks shows in key form there.
TEST(TranslateInvariants, EveryLanguageHasExactlyTheEnglishKeys)
{
    const QSet<QString> expected(english().keyBegin(), english().keyEnd());
    for (const QString& code : languagesWithDictionaries()) {
        SCOPED_TRACE(code.toStdString());
        const auto& dictionary = TranslateHelper::dictionary(code);
        const QSet<QString> keys(dictionary.keyBegin(), dictionary.keyEnd());
        for (const QString& key : expected - keys)
            ADD_FAILURE() << "missing " << key.toStdString();
        for (const QString& key : keys - expected)
            ADD_FAILURE() << "not an English key, or not for this language: " << key.toStdString();
    }
}

TEST(TranslateInvariants, ValuesAreOneLineWithTheirPlaceholdersAndMarkup)
{
    static const QRegularExpression entity(q("&[#A-Za-z0-9]+;"));
    for (const QString& code : languagesWithDictionaries()) {
        SCOPED_TRACE(code.toStdString());
        const auto& dictionary = TranslateHelper::dictionary(code);
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
            const QString& key = it.key();
            const QString& value = it.value();
            const QString englishValue = english().value(key);
            const std::string where = key.toStdString() + " = " + value.toStdString();
            EXPECT_FALSE(value.isEmpty()) << where;
            EXPECT_EQ(value.trimmed(), value) << where;
            for (QChar c : value)
                EXPECT_FALSE(c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator)
                    << where;
            // "&#160;" only stands for a blank that begins a value.
            for (auto m = entity.globalMatch(value); m.hasNext();) {
                const auto match = m.next();
                EXPECT_TRUE(match.captured() == q("&#160;") && match.capturedStart() == 0) << where;
            }
            if (!departs(kWithoutMarkup, code, key)) {
                EXPECT_EQ(tagsOf(value), tagsOf(englishValue)) << where;
            }
            if (!departs(kWithoutHashes, code, key)) {
                EXPECT_EQ(value.contains(q("##")), englishValue.contains(q("##"))) << where;
            }
            // Counts and numbers the code fills in stay; book values are names.
            if (!key.startsWith(q("NUM_"))) {
                const QStringList numbers = numbersOf(value);
                for (const QString& n : numbersOf(englishValue))
                    EXPECT_TRUE(numbers.contains(n)) << where << " lost " << n.toStdString();
            }
        }
    }
}

// The rows, questions and headers a new user meets first (settings and their
// colour page, the download screen, the drawer, the sync question, the news
// and About) read in the user's language. Only words that a language writes
// as English does keep the English text.
TEST(TranslateInvariants, FirstScreensSpeakTheUsersLanguage)
{
    const char* const keys[] = {
        // settings and colours
        "Click_function", "Color_template", "Color_correction", "Header_foreground_color", "Header_background_color",
        "Header_icon_color", "Foreground_color", "Background_color", "Current", "Default", "Icon_size", "Night_mode",
        "Default_dictionaries", "Turn_on_off_translation_help_displaying", "When_clicking_on_the_word__perform_the_lookup",
        "Bible_toolbar_visibility", "Panel_toolbar_visibility", "Greek_transliteration_font_and_color",
        "Hebrew_transliteration_font_and_color", "Back", "Please_restart_Lumenverse_for_the_changes_to_take_effect_",
        "Are_you_sure_that_you_want_to_exit_", "Light_blue___Purple", "Light_gray___Light_orange", "for_men",
        // download screen
        "Categories", "Category", "Download", "Waiting", "Stop", "Stopped", "Newer_modules", "Recommended_downloads",
        "Refresh", "Please_select_an_operation", "Connection_failed", "Please_check_your_internet_connection_and_try_it_again_",
        "Are_you_sure_that_you_want_to_abort_the_download_", "An_error_has_occurred_while_downloading_this_file_",
        "Audio_Bible_import", "Here_are_some_websites_where_audio_Bible_sound_files_can_be_downloaded_",
        "With_the_help_of_file_descriptor", "Cross_references", "Map", "Translate", "Installed",
        // drawer, sync question, news, About
        "Panels", "Window_layout", "Commentary", "Highlight", "History", "Synchronization", "News", "No_new_message",
        "Synchronization_saves_your_data__bookmarks__notes__highlights__etc__so_they_aren_t_lost_when_you_install_the_"
        "app_on_a_new_device",
        "Would_you_like_to_synchronize_your_locally_stored_data_", "Automatically_synchronize_my_data",
        "Locally_stored_data", "Synchronized_data_stored_in_the_cloud", "It_may_cause_data_duplication",
        "Please_enter_the_following_characters_", "About", "License", "Bug_report", "Abbreviation_of_module_name_",
        "Module_name_", "Close", "No_Bible_is_installed_"};
    // Words a language writes as English does.
    const std::pair<const char*, const char*> sameWord[] = {
        {"de", "Panels"}};
    for (const QString& code : languagesWithDictionaries()) {
        if (code == q("en"))
            continue;
        SCOPED_TRACE(code.toStdString());
        const auto& dictionary = TranslateHelper::dictionary(code);
        for (const char* key : keys) {
            bool same = false;
            for (const auto& [c, k] : sameWord)
                same = same || (code == q(c) && q(key) == q(k));
            if (!same) {
                EXPECT_NE(dictionary.value(q(key)), english().value(q(key))) << key;
            }
        }
    }
}

TEST(TranslateInvariants, ValuesEveryLanguageShares)
{
    for (const QString& code : languagesWithDictionaries()) {
        SCOPED_TRACE(code.toStdString());
        const auto& dictionary = TranslateHelper::dictionary(code);
        EXPECT_EQ(dictionary.value(q("app_name")), q("Lumenverse"));
        EXPECT_EQ(dictionary.value(q("NUM_02____")), q("02_---"));
        EXPECT_EQ(dictionary.value(q("NUM_01____")), code == q("de") ? q("---") : q("01_---"));
        // The sleep timer puts the minutes where the one "2" stands.
        const QString minutes = dictionary.value(q("_2_min_"));
        EXPECT_EQ(minutes.count(QLatin1Char('2')), 1) << minutes.toStdString();
        if (code == q("hu"))
            continue;
        // Left in English by every translation but the Hungarian one.
        for (const QString& key : translatecheck::keptEnglishEverywhere())
            EXPECT_EQ(dictionary.value(key), english().value(key)) << key.toStdString();
    }
}

class TranslateSwitching : public CurrentLanguage {};

TEST_F(TranslateSwitching, EachLanguageAnswersOnceTheSettingsSwitchToIt)
{
    useLanguage(q("en"));
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Cancel"));
    QString previous = q("en");
    for (const QString& code : languagesWithDictionaries()) {
        SCOPED_TRACE(code.toStdString());
        const auto& dictionary = TranslateHelper::dictionary(code);
        // Stored but not yet picked up: the language read before still answers.
        stored = code;
        EXPECT_EQ(MyUtil::fordit2(q("Cancel")), TranslateHelper::dictionary(previous).value(q("Cancel")));
        MyLanguageUtil::clearCurLanguageCode();
        EXPECT_EQ(MyUtil::fordit2(q("Cancel")), dictionary.value(q("Cancel")));
        EXPECT_EQ(MyUtil::fordit2(q("Are you sure that you want to exit?")),
                  dictionary.value(q("Are_you_sure_that_you_want_to_exit_")));
        previous = code;
    }
}

TEST(TranslateInvariants, AccessorsHandOutTheDictionaryOfTheirCode)
{
    struct Case {
        const char* code;
        const QHash<QString, QString>& (*accessor)();
    };
    const Case cases[] = {{"en", &TranslateHelper::dictionary_en}, {"hu", &TranslateHelper::dictionary_hu},
                          {"de", &TranslateHelper::dictionary_de}, {"es", &TranslateHelper::dictionary_es},
                          {"fr", &TranslateHelper::dictionary_fr}, {"it", &TranslateHelper::dictionary_it}};
    for (const auto& c : cases) {
        EXPECT_EQ(&c.accessor(), &TranslateHelper::dictionary(q(c.code))) << c.code;
        if (q(c.code) != q("en")) {
            EXPECT_NE(&c.accessor(), &english()) << c.code;
        }
    }
}
