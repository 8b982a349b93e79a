#include "TranslateLanguageCheck.h"

namespace {

using namespace translatecheck;

class TranslateRussian : public LanguageTest {};

const QString kCode = q("ru");

} // namespace

TEST_F(TranslateRussian, QuotedRows)
{
    expectRows(kCode, {
                          // The one row-count text with no blank to keep in front.
                          {"_row_s_", "строка", "строка"},
                          // Follows any count ("0", "1", "5"): one wording that reads right after each of them.
                          {"row_s_", "строк(а/и)", "строк(а/и)"},
                          {"NUM_01_Gen", "Быт", "Быт"},
                          {"NUM_02_Genesis", "Бытие", "Бытие"},
                          {"NUM_02_James", "Иакова", "Иакова"},
                          {"Cancel", "Отменить", "Отменить"},
                          {"Are_you_sure_that_you_want_to_exit_", "Вы уверены, что хотите выйти из программы?",
                           "Вы уверены, что хотите выйти из программы?"},
                          {"NUM_01____", "01_---", "01_---"},
                          {"NUM_02____", "02_---", "02_---"},
                          {"_2_hour", "2 часа", "2 часа"},
                          {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_"
                           "dictionaries__b__from_the_web_page_",
                           "С нашей веб-страницы можно загрузить и установить более <b>150 переводов Библии</b> и "
                           "более <b>40 словарей</b>.",
                           "С нашей веб-страницы можно загрузить и установить более <b>150 переводов Библии</b> и "
                           "более <b>40 словарей</b>."},
                      });
    // The English wording of a text reaches the same entry as its key.
    EXPECT_EQ(MyUtil::fordit2(q("Are you sure that you want to exit?")), q("Вы уверены, что хотите выйти из программы?"));
}

TEST_F(TranslateRussian, BookNames)
{
    expectBooks(kCode, {{1, true, "Быт"}, {1, false, "Бытие"}, {59, true, "Иак"}, {59, false, "Иакова"},
                        // Samuel and Kings are the four books of the Kingdoms.
                        {9, false, "1 Царств"}, {11, false, "3 Царств"}, {19, false, "Псалтирь"},
                        {66, true, "Откр"}});
}

TEST_F(TranslateRussian, EnglishOnlyWhereKept) { expectEnglishWhereKept(kCode, 1); }

TEST_F(TranslateRussian, LookupsSwitchOnceTheCodeIsCleared) { expectSwitchTo(kCode, "Cancel", "Отменить"); }
