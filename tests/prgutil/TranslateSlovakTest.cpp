/*
 * Checks the Slovak texts, language code "sk", through the helpers shared with the other language
 * tests. Expected strings are given literally, so a reworded dictionary entry has to be changed
 * here as well. Only the _row_s_ row has two different values: the entity &#160; in one is a blank
 * in the other.
 */
#include "TranslateLanguageCheck.h"

namespace {

using namespace translatecheck;

class TranslateSlovak : public LanguageTest {};

const QString kCode = q("sk");

} // namespace

TEST_F(TranslateSlovak, QuotedRows)
{
    expectRows(kCode, {
                          {"_row_s_", "&#160;sor", " sor"},
                          {"NUM_01_Gen", "1Moj", "1Moj"},
                          {"NUM_02_Genesis", "1 Mojžišova", "1 Mojžišova"},
                          {"NUM_02_James", "Jakub", "Jakub"},
                          {"Cancel", "Zrušiť", "Zrušiť"},
                          // Stored as written, blank after the comma missing.
                          {"Are_you_sure_that_you_want_to_exit_", "Ste si istý,že chcete skončiť?",
                           "Ste si istý,že chcete skončiť?"},
                          {"NUM_01____", "01_---", "01_---"},
                          {"NUM_02____", "02_---", "02_---"},
                          {"_2_min_", "2 min.", "2 min."},
                          {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_"
                           "dictionaries__b__from_the_web_page_",
                           "Z našej webovej stránky si môžete stiahnuť a nainštalovať viac než <b>150 prekladov "
                           "Biblie</b> a viac než <b>40 slovníkov</b>.",
                           "Z našej webovej stránky si môžete stiahnuť a nainštalovať viac než <b>150 prekladov "
                           "Biblie</b> a viac než <b>40 slovníkov</b>."},
                      });
    // Relies on expectRows having made Slovak current, since no code is passed here. The sentence
    // also fills both value columns of its row above, so rewording it touches three strings in
    // this test.
    EXPECT_EQ(MyUtil::fordit2(q("Are you sure that you want to exit?")), q("Ste si istý,že chcete skončiť?"));
}

TEST_F(TranslateSlovak, BookNames)
{
    // Books 1 and 5 are numbered, not named, in Slovak, so their names begin with the book number
    // itself. Rows need not follow book order, as 19 after 59 shows, because each one carries its
    // own number.
    expectBooks(kCode, {{1, true, "1Moj"}, {1, false, "1 Mojžišova"}, {5, false, "5 Mojžišova"},
                        {59, true, "Jak"}, {59, false, "Jakub"}, {19, false, "Žalmy"}, {43, false, "Ján"},
                        {66, false, "Zjavenie"}});
}

TEST_F(TranslateSlovak, EnglishOnlyWhereKept) { expectEnglishWhereKept(kCode, 55); }

TEST_F(TranslateSlovak, LookupsSwitchOnceTheCodeIsCleared) { expectSwitchTo(kCode, "Cancel", "Zrušiť"); }
