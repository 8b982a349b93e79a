/*
 * Checks the Spanish dictionary in two ways: by reading its table directly, and by asking the text
 * lookup and the book-name service while Spanish is the current language. The fixture provides
 * both, a reference to the table and a stored language code set before each test. Some tests pin
 * chosen rows, while others walk the whole table, so that a text left in English or an unexpected
 * character is reported even when no row here quotes it. A changed dictionary text may therefore
 * need edits in several tests.
 */
#include "TranslateTestSupport.h"

#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <gtest/gtest.h>

using namespace translate_test;

namespace {

// Each test gets a fresh fixture object, so the stored language starts empty and is set anew every
// time. The inherited TearDown removes the setting store, whose callbacks capture this object; an
// override of TearDown here would have to call the base version, or those callbacks would outlive
// the fixture.
class SpanishTexts : public CurrentLanguage {
protected:
    void SetUp() override
    {
        // Installs the callbacks that read and write the fixture's stored code. Without this call,
        // the "es" set below would sit in the member and the language service would not read it
        // from there.
        CurrentLanguage::SetUp();
        // Stores the code and then clears both the cached language code and the book-name map, so
        // that neither can carry over names or a language from an earlier lookup.
        useLanguage(q("es"));
    }
    // Bound when the fixture is constructed, before SetUp runs. Table checks through it read the
    // Spanish rows whatever language is current; only checks that go through fordit2 or
    // getBookName depend on SetUp.
    const QHash<QString, QString>& dictionary = TranslateHelper::dictionary_es();
};

} // namespace

// Covers both forms of every book twice, once as stored in the table and once as the book-name
// service returns them.
TEST_F(SpanishTexts, BookNames)
{
    // The position in this array is the book number less one, so entries must stay in book order.
    // The English forms only serve to build the keys: "Gen" becomes "01_Gen" and then the key
    // NUM_01_Gen, which must hold "GN", and getBookName(1, true) must return "GN" too. James
    // stands at index 58 and is asked for as book 59, giving "STG" or "Santiago". The closing
    // "---" entry is the placeholder pair and has no book number.
    const Book books[] = {
        {"Gen", "Genesis", "GN", "Génesis"},
        {"Ex", "Exodus", "EX", "Éxodo"},
        {"Lev", "Leviticus", "LV", "Levítico"},
        {"Num", "Numbers", "NM", "Números"},
        {"Deut", "Deuteronomy", "DT", "Deuteronomio"},
        {"Josh", "Joshua", "JOS", "Josué"},
        {"Judg", "Judges", "JUE", "Jueces"},
        {"Ruth", "Ruth", "RT", "Rut"},
        {"1Sam", "1 Samuel", "1S", "1 Samuel"},
        {"2Sam", "2 Samuel", "2S", "2 Samuel"},
        {"1Kgs", "1 Kings", "1R", "1 Reyes"},
        {"2Kgs", "2 Kings", "2R", "2 Reyes"},
        {"1Chr", "1 Chronicles", "1CR", "1 Crónicas"},
        {"2Chr", "2 Chronicles", "2CR", "2 Crónicas"},
        {"Ezra", "Ezra", "ESD", "Esdras"},
        {"Neh", "Nehemiah", "NEH", "Nehemías"},
        {"Esth", "Esther", "EST", "Ester"},
        {"Job", "Job", "JOB", "Job"},
        {"Pss", "Psalms", "SAL", "Salmos"},
        {"Prov", "Proverbs", "PR", "Proverbios"},
        {"Eccl", "Ecclesiastes", "EC", "Eclesiastés"},
        {"Song", "Song of Solomon", "CNT", "Cantares"},
        {"Isa", "Isaiah", "IS", "Isaías"},
        {"Jer", "Jeremiah", "JER", "Jeremías"},
        {"Lam", "Lamentations", "LM", "Lamentaciones"},
        {"Eze", "Ezekiel", "EZ", "Ezequiel"},
        {"Dan", "Daniel", "DN", "Daniel"},
        {"Hos", "Hosea", "OS", "Oseas"},
        {"Joel", "Joel", "JL", "Joel"},
        {"Amos", "Amos", "AM", "Amós"},
        {"Ob", "Obadiah", "ABD", "Abdías"},
        {"Jonah", "Jonah", "JON", "Jonás"},
        {"Mic", "Micah", "MI", "Miqueas"},
        {"Nh", "Nahum", "NAH", "Nahum"},
        {"Hab", "Habakkuk", "HAB", "Habacuc"},
        {"Zeph", "Zephaniah", "SOF", "Sofonías"},
        {"Hag", "Haggai", "HAG", "Hageo"},
        {"Zech", "Zechariah", "ZAC", "Zacarías"},
        {"Mal", "Malachi", "MAL", "Malaquías"},
        {"Mt", "Matthew", "MT", "Mateo"},
        {"Mk", "Mark", "MR", "Marcos"},
        {"Lk", "Luke", "LC", "Lucas"},
        {"Jn", "John", "JN", "Juan"},
        {"Acts", "Acts", "HCH", "Hechos"},
        {"Rom", "Romans", "RO", "Romanos"},
        {"1Cor", "1 Corinthians", "1CO", "1 Corintios"},
        {"2Cor", "2 Corinthians", "2CO", "2 Corintios"},
        {"Gal", "Galatians", "GÁ", "Gálatas"},
        {"Eph", "Ephesians", "EF", "Efesios"},
        {"Php", "Philippians", "FIL", "Filipenses"},
        {"Col", "Colossians", "COL", "Colosenses"},
        {"1Thes", "1 Thessalonians", "1TS", "1 Tesalonicenses"},
        {"2Thes", "2 Thessalonians", "2TS", "2 Tesalonicenses"},
        {"1Tim", "1 Timothy", "1TI", "1 Timoteo"},
        {"2Tim", "2 Timothy", "2TI", "2 Timoteo"},
        {"Tit", "Titus", "TIT", "Tito"},
        {"Phm", "Philemon", "FLM", "Filemón"},
        {"Heb", "Hebrews", "HE", "Hebreos"},
        {"Jas", "James", "STG", "Santiago"},
        {"1Pet", "1 Peter", "1P", "1 Pedro"},
        {"2Pet", "2 Peter", "2P", "2 Pedro"},
        {"1Jn", "1 John", "1JN", "1 Juan"},
        {"2Jn", "2 John", "2JN", "2 Juan"},
        {"3Jn", "3 John", "3JN", "3 Juan"},
        {"Jude", "Jude", "JUD", "Judas"},
        {"Rev", "Revelation", "AP", "Apocalipsis"},
        {"---", "---", "01_---", "02_---"},
    };
    // Stops at once unless there are exactly 67 entries, because the second half of the check
    // indexes the first 66 by book number. The placeholder is compared in the table only. A stored
    // value that begins with "01_" or "02_" is expected from the service without those three
    // characters; the Spanish names have no such prefix and must come back whole.
    expectBooks(dictionary, books);
}

// Pins single rows exactly as the table stores them, before any lookup changes them.
TEST_F(SpanishTexts, FixedRows)
{
    // Values are raw table text, so _row_s_ keeps its &#160; here, while the lookup test at the
    // end expects a blank in its place. Different keys may share a value, as Search and Find do
    // with "Buscar". Rows whose value equals the English text, such as Ok, No, Error and URL, must
    // also be listed in EnglishTextOnlyWhereItBelongs.
    const Row rows[] = {
        {"Ok", "Ok"},
        {"Cancel", "Cancelar"},
        {"Yes", "Sí"},
        {"No", "No"},
        {"Close", "Cerrar"},
        {"Delete", "Borrar"},
        {"Error", "Error"},
        {"Save", "Guardar"},
        {"Exit", "Salir"},
        {"Help", "Ayuda"},
        {"About", "Acerca del programa"},
        {"Settings", "Ajustes"},
        {"Search", "Buscar"},
        {"Find", "Buscar"},
        {"Language", "Idioma"},
        {"Night_mode", "Modo nocturno"},
        {"Download", "Descarga"},
        {"Bible", "Biblia"},
        {"Chapter", "Capítulo"},
        {"Verse", "Versículo"},
        {"Undo", "Deshacer"},
        {"Redo", "Rehacer"},
        {"General_settings", "Ajustes generales"},
        {"Bible_pane_settings", "Ajustes de panel de Biblia"},
        {"Dictionary_pane_settings", "Ajustes del panel de diccionario"},
        {"Default", "Predefinido"},
        {"Default_dictionaries", "Diccionarios predeterminados"},
        {"Reset_all_to_default", "Volver todo a predefinido"},
        {"On", "Encender"},
        {"Off", "Apagar"},
        {"Icon_size", "Tamaño de los iconos"},
        {"Color_template", "Plantilla de colores"},
        {"The_language_will_be_changed_only_after_restarting_the_application_",
         "El idioma sólo se cambiará cuando usted reinicie el programa."},
        {"app_name", "Lumenverse"},
        {"A_newer_version_of_Lumenverse_program_is_available_", "¡Ha aparecido una nueva versión del Lumenverse!"},
        {"Do_you_like_Lumenverse_", "¿Le gusta el Lumenverse?"},
        {"Please_restart_Lumenverse_for_the_changes_to_take_effect_",
         "Por favor reinicie el Lumenverse para que los cambios entren en vigor."},
        {"Please_rate_and_comment_on_Google_Play_", "¡Por favor evalúe y comente el Lumenverse en Google Play!"},
        {"Enjoy_using_Lumenverse_app_", "Enjoy using Lumenverse app?"},
        {"_row_s_", "&#160;línea(s)"},
        {"row_s_", "línea(s)"},
        {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
         "from_the_web_page_",
         "Usted puede descargar e instalar más de <b>150 traducciones de Biblia</b> y más de <b>40 diccionarios</b> de "
         "nuestra página web."},
        {"The_e_mail_field_must_contain_a___character_", "El campo de e-mail debe contener el carácter “.” (punto)."},
        {"The_character_encoding_of_this_file_seems__X__X__",
         "La codificación de caracteres de este archivo parece ##."},
        {"iMperative", "Imperativo"},
        {"Imperative", "Imperative"},
        {"Null", "Cero"},
        {"Pick", "Cambiar"},
        {"Hits_", "Resultado:"},
        {"Path", "Camino"},
        {"If_you_run_this_application_on_Windows_Vista__or_above__then_please_start_it_in_administrator_mode__Instead_"
         "of_double_clicking_the_program_icon_to_launch_it__right_click_the_icon_and_choose__Run_as_Administrator__"
         "from_the_shortcut_menu_",
         "Si usted usa esta aplicación bajo Windows Vista, por favor arránquela en modo administrador. En vez de clic "
         "doble haga clic derecho en el icono del programa y seleccione “Uso como Administrador” en la lista que "
         "aparece."},
        {"Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_even_be_used_"
         "in_Lumenverse_software__if_they_have_the_proper_format_",
         "Vd. puede descargar o adquirir diversos archivos de Audio Biblia de diferentes páginas web, que puede usar "
         "hasta en el programa Lumenverse (si son de formato adecuado)."},
        {"Hebrew_font_and_color", "Fuente y color hebreos"},
        {"This_version_does_not_contain_this_verse_", "Esta versión no contiene este versículo."},
        // Capitals, punctuation and shared values as the language writes them.
        {"ANY", "CUALQUIERA"},
        {"BOOK", "LIBRO"},
        {"CHAPTER", "CAPÍTULO"},
        {"LINE_NUMBER", "NÚMERO DE LÍNEA"},
        {"OT_NT", "AT-NT"},
        {"TEXT", "TEXTO"},
        {"URL", "URL"},
        {"VERSE", "VERSÍCULO"},
        {"What_did_you_DISLIKE_in_Lumenverse_", "¿Qué NO le gustó en el Lumenverse?"},
        {"iNfinitive", "Infinitivo"},
        {"peRfect", "Perfecto"},
        {"Turn_off", "Apagar"},
        {"Comment", "Comentario"},
        {"Commentary", "Comentario"},
        {"Example_", "Ejemplo:"},
        {"Sample_", "Ejemplo:"},
        {"Turn_on", "Encender"},
        {"Strong_number", "Número Strong"},
        {"Strong_s_number", "Número Strong"},
        {"Without_the_words_", "Sin las siguientes palabras:"},
        {"Without_these_words_", "Sin las siguientes palabras:"},
        {"Back", "Atrás"},
        {"tab", "tab"},
        {"Tab", "Tab"},
        {"New_name_of_this_category", "Nuevo nombre de esta categoría:"},
        {"Sample_inflection_", "Ejemplo de inflexión"},
    };
    // A key absent from the table is reported as missing instead of being compared as an empty
    // text, and the loop goes on, so one run shows every row that differs. Table rows not quoted
    // above are not looked at.
    expectRows(dictionary, rows);
}

// Works in both directions over the whole table: a listed key must hold the English value, and an
// unlisted one must differ from it.
TEST_F(SpanishTexts, EnglishTextOnlyWhereItBelongs)
{
    // Translating one of these texts means removing its key here, and adding an English text to
    // the Spanish table means adding its key. Being listed does not imply that a translation is
    // still to come: No and Error are spelled alike in both languages. Tab and tab are separate
    // entries because keys are case-sensitive. The order is free, since the keys go into a set,
    // but a key listed twice fails the test.
    const char* const keys[] = {
        "_1_min_",
        "_2_min_",
        "After_uninstalling_program__it_will_NOT_be_deleted_",
        "Almost_all_buttons_are_visible",
        "Amazing_",
        "Android",
        "app_name",
        "Awesome_",
        "Backup",
        "Biblical_meditation",
        "Blog",
        "Color",
        "Congratulations_",
        "Continue_reading_",
        "Could_not_initialize_the_Media_Player",
        "Could_not_initialize_the_speech_generator",
        "Customize_toolbar",
        "Directory_of_downloaded_data",
        "Display_Hebrew_Bible_with_cantillations",
        "Display_one_chapter_in_Bible_panel",
        "Display_one_verse_in_Bible_panel",
        "Display_search_results_in_Bible_panel",
        "Does_it_break_off_thinking_",
        "Don_t_forget_to_read_the_Bible_today_",
        "Don_t_forget_to_study_the_Bible_today_",
        "Don_t_give_up_",
        "End_of_the_selection",
        "Enjoy_using_Lumenverse_app_",
        "Error",
        "Fantastic_",
        "Full_screen",
        "Grid_functions",
        "I_accept",
        "I_refuse",
        "If_you_enjoy_using_this_app__would_you_mind_taking_a_moment_to_rate_it__Thank_you_for_your_support_",
        "Imperative",
        "Infinitive",
        "Internet",
        "Is_there_any_imperfect_feature_in_the_app_that_you_would_like_to_see_improve_",
        "It_is_time_to_read_the_Bible_",
        "It_is_time_to_study_the_Bible_",
        "Keep_going_",
        "Keep_the_screen_on",
        "Known",
        "Language_learning",
        "Left",
        "Mark_as_known",
        "Maximize_panel_size",
        "Meaning",
        "minute_s_",
        "Mode",
        "My_settings",
        "No",
        "No__thanks",
        "Normal",
        "Not_really",
        "Notification_time",
        "NUM_01____",
        "NUM_02____",
        "Occurrence",
        "Ok",
        "Old",
        "Order",
        "Original",
        "Paragraph_mode",
        "PC_Mac",
        "Perfect",
        "Pick_a_color",
        "Play",
        "Please__do_not_spare_this__The_sufficient_amount_of_time_could_be_several_times_the_minimum__If_you_move_on_"
        "to_the_next_step_too_soon__it_is_likely_that_the_exercise_won_t_achieve_its_purpose__Are_you_sure_you_move_"
        "on_",
        "Please_download_the_latest_version_of_the_module",
        "Primary_external_storage",
        "Primary_external_storage__public_directory",
        "Primary_internal_storage",
        "Random",
        "Rate_now",
        "Rate_this_app",
        "Reading_reminder",
        "Remarkable_achievement_",
        "Remind_later",
        "Repeat",
        "Repeat_after_every_5",
        "Repeat_of_sentences",
        "Repeat_of_words",
        "Restore",
        "Result_",
        "Right",
        "Search_in_all_Bibles",
        "Select_your_email_client",
        "Sequential",
        "Skip",
        "Source",
        "Split_window",
        "Start_of_the_selection",
        "Strong",
        "Super_",
        "Synchronize",
        "Tab",
        "tab",
        "Task",
        "Tasks",
        "Thank_you_for_your_support_",
        "The_exercise_is_ready",
        "The_following_file_is_obsolete_",
        "The_key_verse_was_the_following_",
        "The_minimal_amount_of_time_to_think_hasn_t_run_out_yet_",
        "Toolbar",
        "Toolbar_buttons_visibility",
        "Touch_screen",
        "Turn_on_off_red_letters_displaying",
        "Turn_on_off_result_list_displaying",
        "Turn_on_off_title_displaying",
        "Type_",
        "Unicode",
        "Unknown",
        "Unreachable",
        "URL",
        "User_friendly",
        "Verses_on_new_line",
        "Visible",
        "Write_External_Storage_permission___",
        "Yes_",
        "You_are_amazing_",
        "You_are_on_a_55_day_streak__Do_not_stop_reading_",
        "You_don_t_have_permissions_to_write_into_the_following_directory_",
        "You_have_a_55_day_streak_today__Do_not_end_it_now_",
        "You_have_kept_your_streak_for_55_days__Don_t_end_it_today_",
        "Your_SD_Card_is_not_accessible_or_not_mounted_",
        "Panel",
    };
    // Values are compared as stored, not as shown. Daniel is stored as "Daniel" and is not listed,
    // so the check passes only while the English table holds something different under that book's
    // key. The placeholder keys NUM_01____ and NUM_02____ are listed because their values match
    // the English ones, prefix included.
    expectEnglishExactly(dictionary, keys);
}

// Catches stray characters above U+00FF anywhere in the table. Accented Spanish letters, ¿ and ¡
// lie below that limit and are not collected, while curly quotes and the ellipsis lie above it.
TEST_F(SpanishTexts, CharactersBeyondLatin1)
{
    // The second string is not the text but the characters expected in it, each once and in order
    // of first appearance. A text with “Uso como Administrador” therefore gives “”, and a second
    // quoted phrase in it would change nothing. Continue_reading_ is also in the list of English
    // texts, so translating it can affect both tests.
    const Row rows[] = {
        {"If_you_run_this_application_on_Windows_Vista__or_above__then_please_start_it_in_administrator_mode__Instead_of_double_clicking_the_program_icon_to_launch_it__right_click_the_icon_and_choose__Run_as_Administrator__from_the_shortcut_menu_", "“”"},
        {"The_e_mail_field_must_contain_a___character_", "“”"},
        {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory", "“”"},
        {"Continue_reading_", "…"},
    };
    // Keys not listed are expected to yield an empty string, so a single curly quote typed into
    // another row fails under that row's key.
    expectBeyondLatin1(dictionary, rows);
}

// Goes through the lookup used for display instead of the table, and so depends on the language
// chosen in SetUp.
TEST_F(SpanishTexts, LookupWhileSpanishIsCurrent)
{
    // Keys and English wording are both accepted: "row(s)" reaches the entry row_s_ and "Turn off"
    // reaches Turn_off. The case with ## reaches the row whose key ends in seems__X__X__, and its
    // two signs must come back unchanged.
    const Row cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "Visibilidad de la barra de herramientas de la Biblia"},
        {"Panel_toolbar_visibility", "Visibilidad de la barra de herramientas de los paneles"},
        // The entity becomes a plain blank; the other row key has none.
        {"_row_s_", " línea(s)"},
        {"row(s)", "línea(s)"},
        // English text that the table holds is a hit like any other.
        {"app_name", "Lumenverse"},
        // Keys differ by letter case.
        {"iMperative", "Imperativo"},
        {"Imperative", "Imperative"},
        {"Tab", "Tab"},
        {"tab", "tab"},
        {"Search", "Buscar"},
        {"Find", "Buscar"},
        {"Turn off", "Apagar"},
        {"The character encoding of this file seems ##.", "La codificación de caracteres de este archivo parece ##."},
    };
    // The key is added to the failure message because two cases may expect the same text, as
    // Search and Find do, and the value alone would not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(MyUtil::fordit2(q(c.key)), q(c.value)) << c.key;
}
