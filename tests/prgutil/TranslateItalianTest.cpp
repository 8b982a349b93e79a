/*
 * Pins the Italian texts to literal expected values, so that a change in the table shows up as a
 * failing row. Four of the tests read the Italian table directly through the fixture's reference
 * and hand it, with a local array of expectations, to a shared checking helper. The last test goes
 * through MyUtil::fordit2 instead, the lookup that depends on the current language, which is why
 * the fixture switches to Italian before each test body. Some keys stand in more than one array,
 * so changing one Italian text can mean editing several tests, and the rules that hold across
 * languages apply to it as well.
 */
#include "TranslateTestSupport.h"

#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <gtest/gtest.h>

using namespace translate_test;

namespace {

// Googletest builds a fresh fixture for each test, so the language switch and the table reference
// are set up again every time and no test relies on another having run first.
class ItalianTexts : public CurrentLanguage {
protected:
    // Runs after the constructor and before the test body, so the members are already initialised
    // here and the body starts with Italian selected.
    void SetUp() override
    {
        // The framework calls only the most derived SetUp, so the base version has to be called by
        // hand. It comes first, so that the base set-up is complete before the language is chosen.
        CurrentLanguage::SetUp();
        // Needed for fordit2, which takes no language argument. The tests that read the table
        // directly name it through dictionary_it and do not choose it by this setting.
        useLanguage(q("it"));
    }
    // Bound when the fixture is constructed, before SetUp selects Italian. That order does no
    // harm, because dictionary_it names its language itself. The accessor returns a const
    // reference, so this is the shared table and not a copy.
    const QHash<QString, QString>& dictionary = TranslateHelper::dictionary_it();
};

} // namespace

// Covers the 66 books in Bible order, each with its short and its long name, plus a closing
// placeholder row.
TEST_F(ItalianTexts, BookNames)
{
    // Each row gives the English short and long name, then the Italian short and long name:
    // "1Thes" and "1 Thessalonians" go with "1Ts" and "1 Tessalonicesi". Some values equal the
    // English ones, such as "Amos" or "Mt", and are still correct Italian. In the last row the
    // dashes stand for no book, and its two values, "01_---" and "02_---", are what the invariants
    // test expects under NUM_01____ and NUM_02____.
    const Book books[] = {
        {"Gen", "Genesis", "Gn", "Genesi"},
        {"Ex", "Exodus", "s", "Esodo"},
        {"Lev", "Leviticus", "Lv", "Levitico"},
        {"Num", "Numbers", "Nm", "Numeri"},
        {"Deut", "Deuteronomy", "Dt", "Deuteronomio"},
        {"Josh", "Joshua", "Gs", "Giosué"},
        {"Judg", "Judges", "Gdc", "Giudici"},
        {"Ruth", "Ruth", "Rt", "Rut"},
        {"1Sam", "1 Samuel", "1Sam", "1 Samuele"},
        {"2Sam", "2 Samuel", "2Sam", "2 Samuele"},
        {"1Kgs", "1 Kings", "1Re", "1 Re"},
        {"2Kgs", "2 Kings", "2Re", "2 Re"},
        {"1Chr", "1 Chronicles", "1Cr", "1 Cronache"},
        {"2Chr", "2 Chronicles", "2Cr", "2 Cronache"},
        {"Ezra", "Ezra", "Esd", "Esdra"},
        {"Neh", "Nehemiah", "Ne", "Neemia"},
        {"Esth", "Esther", "Est", "Ester"},
        {"Job", "Job", "Gb", "Giobbe"},
        {"Pss", "Psalms", "Sal", "Salmi"},
        {"Prov", "Proverbs", "Prv", "Proverbi"},
        {"Eccl", "Ecclesiastes", "Ec", "Ecclesiaste"},
        {"Song", "Song of Solomon", "Ct", "Cantico dei cantici"},
        {"Isa", "Isaiah", "Is", "Isaia"},
        {"Jer", "Jeremiah", "Ger", "Geremia"},
        {"Lam", "Lamentations", "Lam", "Lamentazioni"},
        {"Eze", "Ezekiel", "Ez", "Ezechiele"},
        {"Dan", "Daniel", "Dn", "Daniele"},
        {"Hos", "Hosea", "Os", "Osea"},
        {"Joel", "Joel", "Gl", "Gioele"},
        {"Amos", "Amos", "Am", "Amos"},
        {"Ob", "Obadiah", "Abd", "Abdia"},
        {"Jonah", "Jonah", "Gio", "Giona"},
        {"Mic", "Micah", "Mic", "Michea"},
        {"Nh", "Nahum", "Na", "Naum"},
        {"Hab", "Habakkuk", "Ab", "Abacuc"},
        {"Zeph", "Zephaniah", "Sof", "Sofonia"},
        {"Hag", "Haggai", "Ag", "Aggeo"},
        {"Zech", "Zechariah", "Zc", "Zaccaria"},
        {"Mal", "Malachi", "Ml", "Malachia"},
        {"Mt", "Matthew", "Mt", "Matteo"},
        {"Mk", "Mark", "Mc", "Marco"},
        {"Lk", "Luke", "Lc", "Luca"},
        {"Jn", "John", "Gv", "Giovanni"},
        {"Acts", "Acts", "At", "Atti degli Apostoli"},
        {"Rom", "Romans", "Rm", "Romani"},
        {"1Cor", "1 Corinthians", "1Cor", "1 Corinzi"},
        {"2Cor", "2 Corinthians", "2Cor", "2 Corinzi"},
        {"Gal", "Galatians", "Gal", "Galati"},
        {"Eph", "Ephesians", "Ef", "Efesini"},
        {"Php", "Philippians", "Fil", "Filippesi"},
        {"Col", "Colossians", "Col", "Colossesi"},
        {"1Thes", "1 Thessalonians", "1Ts", "1 Tessalonicesi"},
        {"2Thes", "2 Thessalonians", "2Ts", "2 Tessalonicesi"},
        {"1Tim", "1 Timothy", "1Tim", "1 Timoteo"},
        {"2Tim", "2 Timothy", "2Tim", "2 Timoteo"},
        {"Tit", "Titus", "Tt", "Tito"},
        {"Phm", "Philemon", "Fm", "Filemone"},
        {"Heb", "Hebrews", "Eb", "Ebrei"},
        {"Jas", "James", "Gc", "Giacomo"},
        {"1Pet", "1 Peter", "1Pt", "1 Pietro"},
        {"2Pet", "2 Peter", "2Pt", "2 Pietro"},
        {"1Jn", "1 John", "1Gv", "1 Giovanni"},
        {"2Jn", "2 John", "2Gv", "2 Giovanni"},
        {"3Jn", "3 John", "3Gv", "3 Giovanni"},
        {"Jude", "Jude", "Gd", "Giuda"},
        {"Rev", "Revelation", "Ap", "Apocalisse"},
        {"---", "---", "01_---", "02_---"},
    };
    // Takes the whole array in one call, so a corrected book name needs an edit only in the row
    // above.
    expectBooks(dictionary, books);
}

// Checks chosen keys against their full Italian text, including punctuation and capitals. It is a
// selection: a key such as Panels is not pinned here, though the rules for all languages still
// cover it.
TEST_F(ItalianTexts, FixedRows)
{
    // Keys are case-sensitive and are not merged when their texts agree. Thus iNfinitive gives
    // "Infinito" but Infinitive gives "Infinitivo", while Find, Look_up and Search all give
    // "Ricerca". Two rows are also bound by the invariants test: the download hint must keep its
    // bold tags in the order open, close, open, close and the numbers 150 and 40, and the encoding
    // message writes "# #" with a blank, which is listed there as an Italian departure.
    const Row rows[] = {
        {"Ok", "Ok"},
        {"Cancel", "Annullare"},
        {"Yes", "Sì"},
        {"No", "No"},
        {"Close", "Chiudi"},
        {"Delete", "Cancella"},
        {"Error", "Errore"},
        {"Exit", "Esci"},
        {"Save", "Salva"},
        {"Copy", "Copia"},
        {"Search", "Ricerca"},
        {"Settings", "Impostazioni"},
        {"Language", "Lingua"},
        {"Night_mode", "Modalità notturna"},
        {"Default", "Predefinito"},
        {"Recommended", "Raccomandato"},
        {"On", "Acceso"},
        {"Off", "Spento"},
        {"General_settings", "Impostazioni generali"},
        {"Bible_pane_settings", "Impostazioni del pannello Bibbia"},
        {"Dictionary_pane_settings", "Impostazioni del pannello dizionario"},
        {"Reset_all_to_default", "Ripristina predefinite"},
        {"Foreground_color", "Colore del sfondo"},
        {"Background_color", "Colore di sfondo"},
        {"Header_foreground_color", "Colore del testo dell'intestazione"},
        {"Color_template", "Modello di colori"},
        {"Click_function", "Funzione del clic"},
        {"The_language_will_be_changed_only_after_restarting_the_application_", "La lingua sarà cambiata solo dopo il riavvio dell'applicazione."},
        {"Please_restart_Lumenverse_for_the_changes_to_take_effect_", "Riavviare Lumenverse affinché le modifiche abbiano effetto."},
        {"Are_you_sure_that_you_want_to_exit_", "Sei sicuro di voler uscire?"},
        {"Back", "Indietro"},
        {"Backup", "Supporto"},
        {"_row_s_", "fila(e)"},
        {"row_s_", "riga"},
        {"Passwords_do_not_match__please_retype_", "Password non corretto, riprova"},
        {"Module_name_", "Nome del modulo:"},
        {"Abbreviation_of_module_name_", "Abbreviazione dei moduli"},
        {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__from_the_web_page_", "Si può scaricare e installare più di <b>150 traduzioni della Bibbia </b> e più di 40 dizionari <b> </b> dal sito web."},
        {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory", "Si può iniziare a utilizzare di questo database copiando il \". Bbl\" file nella cartella \"database\""},
        {"The_exercise_is_ready", "L’esercizioo è pronto"},
        {"Continue_reading_", "Continue reading…"},
        {"app_name", "Lumenverse"},
        {"A_newer_version_of_Lumenverse_program_is_available_", "Una nuova versione di Lumenverse è disponibile."},
        {"Do_you_like_Lumenverse_", "Le piace il Lumenverse?"},
        {"What_did_you_DISLIKE_in_Lumenverse_", "Che cosa non ti piace nella Lumenverse?"},
        {"Please_ensure_that_you_are_using_the_most_recent_version_of_Lumenverse_", "Si prega di assicurarsi che sta usando la  versione più recente di Lumenverse"},
        {"Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_even_be_used_in_Lumenverse_software__if_they_have_the_proper_format_", "Vari audio-Bibbia file possono essere scaricati o acquistati su diversi siti web che possono essere utilizzati anche nel programma Lumenverse (se hanno il formato corretto)"},
        {"The_character_encoding_of_this_file_seems__X__X__", "La codifica dei caratteri di questo file sembra # #"},
        {"iMperative", "Imperativo"},
        {"UPPER_case", "MAIUSCOLE"},
        // Capitals, punctuation and shared values as the language writes them.
        {"ANY", "QUALSIASI"},
        {"BOOK", "LIBRO"},
        {"CHAPTER", "CAPITOLO"},
        {"VERSE", "VERSO"},
        {"TEXT", "TESTO"},
        {"LINE_NUMBER", "NUMERO DI RIGA"},
        {"OT_NT", "AT-NT"},
        {"URL", "URL"},
        {"iNfinitive", "Infinito"},
        {"peRfect", "Perfetto"},
        {"Infinitive", "Infinitivo"},
        {"Find", "Ricerca"},
        {"Look_up", "Ricerca"},
        {"Support", "Supporto"},
        {"Footnote_", "Nota"},
        {"Note", "Nota"},
        {"Hit", "Risultato"},
        {"Result_", "Risultato"},
        {"Example_", "Esempio:"},
        {"Sample_", "Esempio:"},
        {"Mode", "Modalità"},
        {"Mode_", "Modalità"},
        {"Imperative", "Imperativo"},
        {"Perfect", "Perfetto"},
        {"Case_sensitive", "Distingui maiuscole/minuscole"},
        {"Match_case", "Distingui maiuscole/minuscole"},
        {"Look_up_in_all_dictionaries", "Ricerca in tutti i dizionari"},
        {"Search_in_all_dictionaries", "Ricerca in tutti i dizionari"},
        {"Look_up_in_dictionary", "Ricerca nel dizionario"},
        {"Search_in_dictionary", "Ricerca nel dizionario"},
        {"Without_the_words_", "Senza le parole seguenti:"},
        {"Without_these_words_", "Senza le parole seguenti:"},
        {"Compose_a_new_message_", "Componi un nuovo messaggio"},
        {"Sample_inflection_", "Esempio di flessione:"},
        {"Visit_the_Lumenverse_web_site", "Visita il sito web del programma Lumenverse"},
    };
    // These keys are in stored form, with underscores for blanks and punctuation, because the
    // table is read without the conversion that fordit2 offers its callers.
    expectRows(dictionary, rows);
}

// Lists the keys whose Italian value is the same as the English one, either because the word is
// shared, as with "No" and "Password", or because the text stays in English, as with "Continue
// reading…".
TEST_F(ItalianTexts, EnglishTextOnlyWhereItBelongs)
{
    // A text that gets translated has to leave this list, and its row in FixedRows changes too if
    // it has one, as Continue_reading_ does. Keys that FirstScreensSpeakTheUsersLanguage checks
    // cannot be added, since that test demands a value different from English. Book names that
    // happen to match, such as "Amos", are left to BookNames. Tab and tab are separate keys. The
    // very long key is written as adjacent literals that the compiler joins, so a comma between
    // its pieces would turn it into several keys.
    const char* const keys[] = {
        "_1_min_",
        "_2_min_",
        "After_uninstalling_program__it_will_NOT_be_deleted_",
        "Amazing_",
        "app_name",
        "Awesome_",
        "Blog",
        "Congratulations_",
        "Continue_reading_",
        "Database",
        "Directory",
        "Directory_of_downloaded_data",
        "Don_t_forget_to_read_the_Bible_today_",
        "Don_t_forget_to_study_the_Bible_today_",
        "Don_t_give_up_",
        "E_book",
        "E_books",
        "Enjoy_using_Lumenverse_app_",
        "Fantastic_",
        "Feedback",
        "If_you_enjoy_using_this_app__would_you_mind_taking_a_moment_to_rate_it__Thank_you_for_your_support_",
        "Internet",
        "Is_there_any_imperfect_feature_in_the_app_that_you_would_like_to_see_improve_",
        "It_is_time_to_read_the_Bible_",
        "It_is_time_to_study_the_Bible_",
        "Keep_going_",
        "No",
        "No__thanks",
        "Not_really",
        "Notification_time",
        "NUM_01____",
        "NUM_02____",
        "Ok",
        "Old",
        "Password",
        "PC_Mac",
        "Please__do_not_spare_this__The_sufficient_amount_of_time_could_be_several_times_the_minimum__If_you_move_on_"
        "to_the_next_step_too_soon__it_is_likely_that_the_exercise_won_t_achieve_its_purpose__Are_you_sure_you_move_"
        "on_",
        "Primary_external_storage",
        "Primary_external_storage__public_directory",
        "Primary_internal_storage",
        "Rate_now",
        "Rate_this_app",
        "Reading_reminder",
        "Remarkable_achievement_",
        "Remind_later",
        "Strong",
        "Super_",
        "Tab",
        "tab",
        "Thank_you_for_your_support_",
        "Timer",
        "Touch_screen",
        "Unicode",
        "Upload",
        "URL",
        "Write_External_Storage_permission___",
        "Yes_",
        "You_are_amazing_",
        "You_are_on_a_55_day_streak__Do_not_stop_reading_",
        "You_have_a_55_day_streak_today__Do_not_end_it_now_",
        "You_have_kept_your_streak_for_55_days__Don_t_end_it_today_",
    };
    // Works on the same table reference as the other direct checks, so the result does not depend
    // on how fordit2 builds its keys.
    expectEnglishExactly(dictionary, keys);
}

// Latin-1 ends at U+00FF, so accented letters such as "ù" and "é" fall inside it and need no row
// here.
TEST_F(ItalianTexts, CharactersBeyondLatin1)
{
    // The second column holds only the character in question, not the whole text: the curly
    // apostrophe is U+2019 and the ellipsis is U+2026. An Italian text that gains another such
    // character needs a row here.
    const Row rows[] = {
        {"The_exercise_is_ready", "’"},
        {"Continue_reading_", "…"},
    };
    // A plain apostrophe, as in "dell'intestazione", is ASCII and does not count, so swapping it
    // for the curly form would bring that key under this check.
    expectBeyondLatin1(dictionary, rows);
}

// Exercises the path callers use: fordit2 has to turn what it is given into a table key and answer
// from the language selected in SetUp.
TEST_F(ItalianTexts, LookupWhileItalianIsCurrent)
{
    // The first column is what a caller passes, either a finished key or the English text.
    // "row(s)" has to reach row_s_ and give "riga", whereas "_row_s_" is a key of its own and
    // gives "fila(e)". "Module name:" reaches Module_name_ once the blank and the colon have
    // become underscores. "01_---" belongs to NUM_01____, whose key carries a prefix that the
    // caller does not pass.
    const Row cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "Visibilità della barra degli strumenti della Bibbia"},
        {"Panel_toolbar_visibility", "Visibilità della barra degli strumenti dei pannelli"},
        // No entity in Italian, and the two row keys give two different words.
        {"_row_s_", "fila(e)"},
        {"row(s)", "riga"},
        // English text that the table holds is a hit like any other.
        {"app_name", "Lumenverse"},
        {"01_---", "01_---"},
        {"Foreground color", "Colore del sfondo"},
        {"Background color", "Colore di sfondo"},
        {"Find", "Ricerca"},
        {"Look up", "Ricerca"},
        {"Search", "Ricerca"},
        {"Module name:", "Nome del modulo:"},
        {"Abbreviation of module name:", "Abbreviazione dei moduli"},
        {"The character encoding of this file seems ##.", "La codifica dei caratteri di questo file sembra # #"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each
    // labelled with the text that was passed in.
    for (const auto& c : cases)
        EXPECT_EQ(MyUtil::fordit2(q(c.key)), q(c.value)) << c.key;
}
