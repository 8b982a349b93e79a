/*
 * Checks the Serbian texts, language code "sr", by handing expected values to the helpers shared
 * with the other language tests. Every check goes through the same code constant, so dictionary
 * rows, book names and language switching are tested against one language. In the quoted rows, the
 * last two strings differ only for _row_s_, where the entity &#160; of the first is a blank in the
 * second.
 */
#include "TranslateLanguageCheck.h"

namespace {

using namespace translatecheck;

class TranslateSerbian : public LanguageTest {};

const QString kCode = q("sr");

} // namespace

TEST_F(TranslateSerbian, QuotedRows)
{
    expectRows(kCode,
               {
                   {"_row_s_", "&#160;red", " red"},
                   {"NUM_01_Gen", "1Moj", "1Moj"},
                   {"NUM_02_Genesis", "1 Mojsijeva", "1 Mojsijeva"},
                   {"NUM_02_James", "Jakov", "Jakov"},
                   {"Cancel", "Otkaži", "Otkaži"},
                   {"Are_you_sure_that_you_want_to_exit_", "Da li ste sigurni u izlaz?", "Da li ste sigurni u izlaz?"},
                   {"NUM_01____", "01_---", "01_---"},
                   {"NUM_02____", "02_---", "02_---"},
                   {"_1_hour", "1 sat", "1 sat"},
                   {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_"
                    "dictionaries__b__from_the_web_page_",
                    "Sa naše veb stranice možete preuzeti i instalirati više od <b>150 prevoda Biblije</b> i "
                    "više od <b>40 rečnika</b>.",
                    "Sa naše veb stranice možete preuzeti i instalirati više od <b>150 prevoda Biblije</b> i "
                    "više od <b>40 rečnika</b>."},
               });
    // fordit2 is given no language code, so this line relies on expectRows above having made
    // Serbian current and must stay after it.
    EXPECT_EQ(MyUtil::fordit2(q("Are you sure that you want to exit?")), q("Da li ste sigurni u izlaz?"));
}

TEST_F(TranslateSerbian, BookNames)
{
    // The flag picks the short form: book 59 is "Jak" with true and "Jakov" with false. The two
    // names of book 1 also stand in QuotedRows, so renaming it means changing both tests.
    expectBooks(kCode, {{1, true, "1Moj"}, {1, false, "1 Mojsijeva"}, {59, true, "Jak"}, {59, false, "Jakov"},
                        {11, false, "1 Carevima"}, {43, false, "Jovan"}, {66, false, "Otkrivenje"}});
}

TEST_F(TranslateSerbian, EnglishOnlyWhereKept) { expectEnglishWhereKept(kCode, 118); }

TEST_F(TranslateSerbian, LookupsSwitchOnceTheCodeIsCleared) { expectSwitchTo(kCode, "Cancel", "Otkaži"); }
