/*
 * Compares quoted Romanian texts with the dictionary and the lookup, sends book names through the
 * book-name service and back, counts the entries left in English and watches a change of language
 * take effect. Every helper sets the stored language itself, so no test relies on another.
 */
#include "TranslateLanguageCheck.h"

namespace {

using namespace translatecheck;

class TranslateRomanian : public LanguageTest {};

const QString kCode = q("ro");

} // namespace

TEST_F(TranslateRomanian, QuotedRows)
{
    expectRows(kCode, {
                          {"_row_s_", "&#160;rând(uri)", " rând(uri)"},
                          {"NUM_01_Gen", "Gen", "Gen"},
                          {"NUM_02_Genesis", "Geneza", "Geneza"},
                          // The English long name, prefix and all.
                          {"NUM_02_James", "02_James", "02_James"},
                          {"Cancel", "Anulare", "Anulare"},
                          {"Are_you_sure_that_you_want_to_exit_", "Sunteţi sigur că doriţi să ieşiţi?",
                           "Sunteţi sigur că doriţi să ieşiţi?"},
                          {"NUM_01____", "01_---", "01_---"},
                          {"NUM_02____", "02_---", "02_---"},
                          {"_1_min_", "1 min.", "1 min."},
                          {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_"
                           "dictionaries__b__from_the_web_page_",
                           "De pe pagina noastră web puteţi descărca şi instala peste <b>150 de traduceri ale "
                           "Bibliei</b> şi peste <b>40 de dicţionare</b>.",
                           "De pe pagina noastră web puteţi descărca şi instala peste <b>150 de traduceri ale "
                           "Bibliei</b> şi peste <b>40 de dicţionare</b>."},
                      });
    // Runs in the language expectRows left current; blanks and the question mark become the
    // underscores of the key quoted above.
    EXPECT_EQ(MyUtil::fordit2(q("Are you sure that you want to exit?")), q("Sunteţi sigur că doriţi să ieşiţi?"));
}

TEST_F(TranslateRomanian, BookNames)
{
    // The book-name service cuts the "02_" the stored James keeps.
    expectBooks(kCode, {{1, true, "Gen"}, {1, false, "Geneza"}, {59, true, "Iac"}, {59, false, "James"},
                        {11, false, "1 Împăraţi"}, {36, true, "Ţef"}, {66, false, "Apocalipsa"}});
}

// The 35 common entries and these 126 must add up to exactly 161 entries equal to their English,
// book names aside. Translating one of the 126 means lowering the number to 125.
TEST_F(TranslateRomanian, EnglishOnlyWhereKept) { expectEnglishWhereKept(kCode, 126); }

// The chosen word must differ from its English, or the old and the new language would give the
// same answer.
TEST_F(TranslateRomanian, LookupsSwitchOnceTheCodeIsCleared) { expectSwitchTo(kCode, "Cancel", "Anulare"); }
