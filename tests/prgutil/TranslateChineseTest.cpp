/*
 * Checks the Traditional Chinese texts: dictionary rows, Bible book names, lookups, and the switch
 * from one language to another at run time. The tables hold the expected texts, and the helpers
 * inherited from TranslateLanguageTest take them together with the code "zh". The last test works
 * on the stored code and the cached code directly, because a lookup follows the cached one.
 */
#include "TranslateLanguageFixture.h"

namespace {

// As the Chinese Union Version prints them, in traditional characters.
const TranslateBook kChineseBooks[66] = {
    {"創", "創世記"},     {"出", "出埃及記"},     {"利", "利未記"},     {"民", "民數記"},
    {"申", "申命記"},     {"書", "約書亞記"},     {"士", "士師記"},     {"得", "路得記"},
    {"撒上", "撒母耳記上"}, {"撒下", "撒母耳記下"}, {"王上", "列王紀上"}, {"王下", "列王紀下"},
    {"代上", "歷代志上"}, {"代下", "歷代志下"},   {"拉", "以斯拉記"},   {"尼", "尼希米記"},
    {"斯", "以斯帖記"},   {"伯", "約伯記"},       {"詩", "詩篇"},       {"箴", "箴言"},
    {"傳", "傳道書"},     {"歌", "雅歌"},         {"賽", "以賽亞書"},   {"耶", "耶利米書"},
    {"哀", "耶利米哀歌"}, {"結", "以西結書"},     {"但", "但以理書"},   {"何", "何西阿書"},
    {"珥", "約珥書"},     {"摩", "阿摩司書"},     {"俄", "俄巴底亞書"}, {"拿", "約拿書"},
    {"彌", "彌迦書"},     {"鴻", "那鴻書"},       {"哈", "哈巴谷書"},   {"番", "西番雅書"},
    {"該", "哈該書"},     {"亞", "撒迦利亞書"},   {"瑪", "瑪拉基書"},   {"太", "馬太福音"},
    {"可", "馬可福音"},   {"路", "路加福音"},     {"約", "約翰福音"},   {"徒", "使徒行傳"},
    {"羅", "羅馬書"},     {"林前", "哥林多前書"}, {"林後", "哥林多後書"}, {"加", "加拉太書"},
    {"弗", "以弗所書"},   {"腓", "腓立比書"},     {"西", "歌羅西書"},   {"帖前", "帖撒羅尼迦前書"},
    {"帖後", "帖撒羅尼迦後書"}, {"提前", "提摩太前書"}, {"提後", "提摩太後書"}, {"多", "提多書"},
    {"門", "腓利門書"},   {"來", "希伯來書"},     {"雅", "雅各書"},     {"彼前", "彼得前書"},
    {"彼後", "彼得後書"}, {"約壹", "約翰一書"},   {"約貳", "約翰二書"}, {"約參", "約翰三書"},
    {"猶", "猶大書"},     {"啟", "啟示錄"},
};

// The texts stand as the dictionary holds them, entities included: "_row_s_" has &#160; here,
// while Lookups expects the character itself.
const TranslateRow kChineseRows[] = {
    {"Cancel", "取消"},
    {"Are_you_sure_that_you_want_to_exit_", "你確定要退出嗎？"},
    {"_row_s_", "&#160;橫列"},
    {"NUM_01_Gen", "創"},
    {"NUM_02_Genesis", "創世記"},
    {"NUM_02_James", "雅各書"},
    {"NUM_01____", "01_---"},
    {"NUM_02____", "02_---"},
    // Texts every translated dictionary keeps in English.
    {"app_name", "Lumenverse"},
    {"URL", "URL"},
    {"PC_Mac", "PC/Mac"},
    {"Continue_reading_", "Continue reading…"},
    {"_1_min_", "1 min."},
    {"_2_min_", "2 分鐘"},
    {"_1_hour", "1 小時"},
    {"_2_hour", "2 小時"},
    // Markup and placeholders survive translation.
    {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
     "from_the_web_page_",
     "你可以從網頁下載並安裝超過 <b>150 種聖經譯本</b>和超過 <b>40 部辭典</b>。"},
    {"The_character_encoding_of_this_file_seems__X__X__", "此檔案的字元編碼似乎是 ##。"},
    {"The_e_mail_field_must_contain_a__a__character_", "電子郵件欄位必須包含「@」字元。"},
};

class TranslateChinese : public TranslateLanguageTest {};

} // namespace

TEST_F(TranslateChinese, Rows) { expectRows("zh", TranslateHelper::dictionary_zh(), kChineseRows); }

TEST_F(TranslateChinese, BookNames)
{
    expectBooks("zh", kChineseBooks);
    // Books count from 1, so 59 is the entry at index 58 of kChineseBooks. With false the long
    // name is used, not "雅".
    EXPECT_EQ(MyBookUtil::getBookVerseName(59, 1, 5, false), QStringLiteral("雅各書 1:5"));
    // Chinese abbreviations are single characters: the long names lead to the books.
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QStringLiteral("約翰福音")), 43);
}

TEST_F(TranslateChinese, Lookups)
{
    // The first column may be a key or the English text: the last row finds the entry
    // Are_you_sure_that_you_want_to_exit_ by its sentence.
    const TranslateRow cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "聖經工具列顯示"},
        {"Panel_toolbar_visibility", "面板工具列顯示"},
        {"_row_s_", " 橫列"},
        {"Are you sure that you want to exit?", "你確定要退出嗎？"},
    };
    expectLookups("zh", cases);
}

TEST_F(TranslateChinese, PickingALanguageSwitchesTheNextLookup)
{
    struct Step {
        const char* code;
        const char* cancel;
        // Returns a reference, so the test can compare addresses and prove that the very same
        // dictionary is used.
        const QHash<QString, QString>& (*dictionary)();
    };
    // "zh" comes back after other languages to show that a switch leaves nothing behind. "KO" is
    // no code because of its capitals, so it gets the English dictionary.
    const Step steps[] = {
        {"en", "Cancel", &TranslateHelper::dictionary_en},   {"zh", "取消", &TranslateHelper::dictionary_zh},
        {"pt", "Cancelar", &TranslateHelper::dictionary_pt}, {"ko", "취소", &TranslateHelper::dictionary_ko},
        {"zh", "取消", &TranslateHelper::dictionary_zh},     {"KO", "Cancel", &TranslateHelper::dictionary_en},
    };
    useLanguage("en");
    // Must match the language set just above, as the first step checks it before switching.
    QString before = QStringLiteral("Cancel");
    for (const auto& step : steps) {
        // Stored but not yet taken up: the cached code still answers.
        stored = QString::fromUtf8(step.code);
        // In the "pt" step, for example, "pt" is already stored but the answer is still "取消".
        EXPECT_EQ(MyUtil::fordit2(QStringLiteral("Cancel")), before) << step.code;
        // The settings screen clears the cached code right after storing it.
        MyLanguageUtil::clearCurLanguageCode();
        // This lookup also caches the new code, which the first check of the next step relies on.
        EXPECT_EQ(MyUtil::fordit2(QStringLiteral("Cancel")), QString::fromUtf8(step.cancel)) << step.code;
        EXPECT_EQ(&TranslateHelper::dictionary(QString::fromUtf8(step.code)), &step.dictionary()) << step.code;
        before = QString::fromUtf8(step.cancel);
    }
}
