/*
 * Checks the German dictionary of TranslateHelper: its book names, a choice of fixed texts, the
 * entries that keep English wording, and the characters above U+00FF. The fixture binds the German
 * table and makes German the current language before each test body runs. Four tests hand that
 * table and a list of expectations to the shared check functions. The last one takes the path a
 * screen takes, through MyUtil::fordit2, which turns the passed text into a key and reads the
 * table of the current language.
 */
#include "TranslateTestSupport.h"

#include "prgutil/TranslateHelper.h"

#include "util/MyUtil.h"

#include <gtest/gtest.h>

using namespace translate_test;

namespace {

// Gives each test the German table in two ways: directly through the member, and as the current
// language for lookups through MyUtil::fordit2. GoogleTest builds a new fixture object for each
// test, so a test cannot inherit state held in these members.
class GermanTexts : public CurrentLanguage {
protected:
    void SetUp() override
    {
        // The base prepares first, so that the language chosen on the next line is the last one
        // set when the test body starts.
        CurrentLanguage::SetUp();
        useLanguage(q("de"));
    }
    // Bound while the fixture is constructed, which is before SetUp runs. That order does no harm,
    // because dictionary_de() names its language itself and does not ask for the current one.
    // Checks on this member therefore test the table alone, while fordit2 also depends on the
    // language set above.
    const QHash<QString, QString>& dictionary = TranslateHelper::dictionary_de();
};

} // namespace

// A book has two entries in the table, a short and a long name, so each row carries both English
// names followed by both German ones. The German texts stand without the "01_" or "02_" prefix
// that the English values have.
TEST_F(GermanTexts, BookNames)
{
    // The 66 books in Bible order, then the placeholder row. In that last row the short German
    // text is "---" while the long one keeps its prefix as "02_---", so the two columns differ on
    // purpose; the lookup test below expects the same pair.
    const Book books[] = {
        {"Gen", "Genesis", "1Mo", "1. Mose"},
        {"Ex", "Exodus", "2Mo", "2. Mose"},
        {"Lev", "Leviticus", "3Mo", "3. Mose"},
        {"Num", "Numbers", "4Mo", "4. Mose"},
        {"Deut", "Deuteronomy", "5Mo", "5. Mose"},
        {"Josh", "Joshua", "Jos", "Josua"},
        {"Judg", "Judges", "Ri", "Richter"},
        {"Ruth", "Ruth", "Rut", "Rut"},
        {"1Sam", "1 Samuel", "1Sam", "1. Samuel"},
        {"2Sam", "2 Samuel", "2Sam", "2. Samuel"},
        {"1Kgs", "1 Kings", "1Kö", "1. Könige"},
        {"2Kgs", "2 Kings", "2Kö", "2. Könige"},
        {"1Chr", "1 Chronicles", "1Chr", "1. Chronik"},
        {"2Chr", "2 Chronicles", "2Chr", "2. Chronik"},
        {"Ezra", "Ezra", "Esra", "Esra"},
        {"Neh", "Nehemiah", "Neh", "Nehemia"},
        {"Esth", "Esther", "Est", "Ester"},
        {"Job", "Job", "Hiob", "Hiob"},
        {"Pss", "Psalms", "Ps", "Psalmen"},
        {"Prov", "Proverbs", "Spr", "Sprüche"},
        {"Eccl", "Ecclesiastes", "Pred", "Prediger"},
        {"Song", "Song of Solomon", "Hld", "Das Hohelied"},
        {"Isa", "Isaiah", "Jes", "Jesaja"},
        {"Jer", "Jeremiah", "Jer", "Jeremia"},
        {"Lam", "Lamentations", "Klgl", "Klagelieder"},
        {"Eze", "Ezekiel", "Hes", "Hesekiel"},
        {"Dan", "Daniel", "Dan", "Daniel"},
        {"Hos", "Hosea", "Hos", "Hosea"},
        {"Joel", "Joel", "Joel", "Joel"},
        {"Amos", "Amos", "Am", "Amos"},
        {"Ob", "Obadiah", "Obd", "Obadja"},
        {"Jonah", "Jonah", "Jona", "Jona"},
        {"Mic", "Micah", "Mi", "Micha"},
        {"Nh", "Nahum", "Nah", "Nahum"},
        {"Hab", "Habakkuk", "Hab", "Habakuk"},
        {"Zeph", "Zephaniah", "Zef", "Zefanja"},
        {"Hag", "Haggai", "Hag", "Haggai"},
        {"Zech", "Zechariah", "Sach", "Sacharja"},
        {"Mal", "Malachi", "Mal", "Maleachi"},
        {"Mt", "Matthew", "Mt", "Matthäus"},
        {"Mk", "Mark", "Mk", "Markus"},
        {"Lk", "Luke", "Lk", "Lukas"},
        {"Jn", "John", "Joh", "Johannes"},
        {"Acts", "Acts", "Apg", "Apostelgeschichte"},
        {"Rom", "Romans", "Röm", "Römer"},
        {"1Cor", "1 Corinthians", "1Kor", "1. Korinther"},
        {"2Cor", "2 Corinthians", "2Kor", "2. Korinther"},
        {"Gal", "Galatians", "Gal", "Galater"},
        {"Eph", "Ephesians", "Eph", "Epheser"},
        {"Php", "Philippians", "Phil", "Philipper"},
        {"Col", "Colossians", "Kol", "Kolosser"},
        {"1Thes", "1 Thessalonians", "1Thes", "1. Thessalonicher"},
        {"2Thes", "2 Thessalonians", "2Thes", "2. Thessalonicher"},
        {"1Tim", "1 Timothy", "1Tim", "1. Timotheus"},
        {"2Tim", "2 Timothy", "2Tim", "2. Timotheus"},
        {"Tit", "Titus", "Tit", "Titus"},
        {"Phm", "Philemon", "Phlm", "Philemon"},
        {"Heb", "Hebrews", "Heb", "Hebräer"},
        {"Jas", "James", "Jak", "Jakobus"},
        {"1Pet", "1 Peter", "1Petr", "1. Petrus"},
        {"2Pet", "2 Peter", "2Petr", "2. Petrus"},
        {"1Jn", "1 John", "1Joh", "1. Johannes"},
        {"2Jn", "2 John", "2Joh", "2. Johannes"},
        {"3Jn", "3 John", "3Joh", "3. Johannes"},
        {"Jude", "Jude", "Jud", "Judas"},
        {"Rev", "Revelation", "Offb", "Offenbarung"},
        {"---", "---", "---", "02_---"},
    };
    expectBooks(dictionary, books);
}

// Compares whole texts, so that a change to one letter, quote or full stop shows up. The rows are
// a selection: a key that is absent here is simply not pinned by this test.
TEST_F(GermanTexts, FixedRows)
{
    // The text cannot be derived from its key, not even its punctuation: "Last_used" has a colon
    // in German, while "Module_name_" has none. "Strong_s_number" and "Strong_s_number_" are
    // separate entries, the first with a straight apostrophe and the second with a typographic
    // one. Copy such values exactly when a row is added.
    const Row rows[] = {
        {"Ok", "Ok"},
        {"Cancel", "Abbrechen"},
        {"Yes", "Ja"},
        {"No", "Nein"},
        {"Close", "Schließen"},
        {"Delete", "Löschen"},
        {"Error", "Fehler"},
        {"Exit", "Beenden"},
        {"Save", "Speichern"},
        {"Copy", "Kopieren"},
        {"Search", "Durchsuchen"},
        {"Settings", "Einstellungen"},
        {"Language", "Sprache"},
        {"Night_mode", "Nachtmodus"},
        {"Default", "Standard"},
        {"Recommended", "Empfohlene"},
        {"On", "Ein"},
        {"Off", "Aus"},
        {"General_settings", "Grundeinstellungen"},
        {"Bible_pane_settings", "Einstellungen des Bibelabschnittes"},
        {"Dictionary_pane_settings", "Wörterbuchabschnitt-Einstellung"},
        {"Reset_all_to_default", "Grundeinstellungen wiederherstellen"},
        {"Header_foreground_color", "Textfarbe der Kopfzeile"},
        {"Color_template", "Farbvorlage"},
        {"The_language_will_be_changed_only_after_restarting_the_application_", "Der Wechsel der Sprache tritt nur mit Neustart des Programms in Kraft."},
        {"Please_restart_Lumenverse_for_the_changes_to_take_effect_", "Bitte starten Sie Lumenverse neu, um die Änderungen zu übernehmen."},
        {"Are_you_sure_that_you_want_to_exit_", "Wollen Sie das Programm wirklich beenden?"},
        {"Back", "Zurück"},
        {"Stop", "Anhalten"},
        {"_row_s_", "Reihe(n)"},
        {"row_s_", "Reihe(n)"},
        {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__from_the_web_page_", "Sie können mehr als <b>150 Bibelübersetzungen</b> und mehr als <b>40 Wörterbücher</b> von der Webseite herunterladen und installieren."},
        {"Strong_s_number", "Strong's Nummer"},
        {"Strong_s_number_", "Strong’s Nummer:"},
        {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory", "Zum Beginn des Gebrauchs der Datenbank sollte das „.bbl”-File in den Datenbankordner kopiert werden."},
        {"Continue_reading_", "Continue reading…"},
        {"app_name", "Lumenverse"},
        {"A_newer_version_of_Lumenverse_program_is_available_", "Eine neue Version des Lumenverse-Programmes ist verfügbar."},
        {"Visit_the_Lumenverse_web_site", "Besuchen Sie die Lumenverse Webseite"},
        {"What_did_you_DISLIKE_in_Lumenverse_", "Was hat Ihnen an Lumenverse NICHT GEFALLEN?"},
        {"Please_ensure_that_you_are_using_the_most_recent_version_of_Lumenverse_", "Bitte vergewissern Sie sich, dass Sie die neueste Version von Lumenverse benutzen."},
        {"Module_name_", "Modulname"},
        {"Last_used", "Zuletzt benutzt:"},
        {"Redo", "Wiederholen"},
        {"Select_all_from_current", "Alles von hier kopieren"},
        {"iMperative", "befehlsforM"},
        {"peRfect", "veRgangenheit (Perfekt II)"},
        {"The_character_encoding_of_this_file_seems__X__X__", "Die Kodierung dieser Datei scheint ## zu sein."},
        {"Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_even_be_used_in_Lumenverse_software__if_they_have_the_proper_format_", "Verschiedene Audiobibel-Sound-Dateien können auf anderen Websites heruntergeladen oder gekauft werden, und können sogar in der Lumenverse Software benutzt werden (wenn sie das nötige Format haben)"},
        {"Displaying_of_the_Hebrew_pronunciation_is_under_development__Some_inaccuracy_may_occur_in_the_pronunciation_", "Die Anzeige der hebräischen Aussprache befindet sich in der Entwicklungsphase. Es können daher Ungenauigkeiten in der Aussprache auftreten."},
        // Capitals, punctuation and shared values as the language writes them.
        {"ANY", "JEDER"},
        {"BOOK", "BUCH"},
        {"CHAPTER", "KAPITEL"},
        {"VERSE", "VERS"},
        {"LINE_NUMBER", "ZEILENNUMMER"},
        {"OT_NT", "AT-NT"},
        {"UPPER_case", "GROßE Buchstaben"},
        {"iNfinitive", "iNfinitiv"},
        {"Abbreviation_of_module_name_", "Abkürzung des Modulnamens"},
        {"Chapter_cannot_be_determined_", "Kapitel kann nicht ermittelt werden"},
        {"Occurrence", "Vorkommen:"},
        {"You_must_fill_in_this_field_", "Dieses Feld muss ausgefüllt werden!"},
        {"Compose_a_new_message_", "Neue Nachricht erstellen"},
        {"Bible_translations_I", "Bibelübersetzungen I."},
        {"The_exercise_is_ready", "Die Übungsreihe ist fertig."},
        {"Bookmark", "Lesezeichen"},
        {"Bookmarks", "Lesezeichen"},
        {"Comment", "Kommentar"},
        {"Commentary", "Kommentar"},
        {"Finish", "Ende"},
        {"Messages", "Nachrichten"},
        {"News", "Nachrichten"},
        {"Repeat", "Wiederholen"},
        {"Sample_inflection_", "Musterbeugung:"},
        {"Sample_", "Muster:"},
        {"Samples_", "Muster:"},
        {"tab", "Tab"},
        {"Strong_s_number_relation_is_absent", "Relation zu Strong's Nummern ist nicht erreichbar"},
    };
    expectRows(dictionary, rows);
}

// Guards against texts left untranslated by accident. The keys listed are those whose German value
// equals the English one, either because the word is the same in both languages, as with "Name",
// or because the English sentence is kept.
TEST_F(GermanTexts, EnglishTextOnlyWhereItBelongs)
{
    // A text that gets a German wording has to leave this list. "NUM_02____" is here because both
    // languages hold "02_---", but "NUM_01____" is not: English has "01_---" and German "---". For
    // the same reason "Daniel" is missing, since its English value is "02_Daniel".
    const char* const keys[] = {
        "_1_min_",
        "_2_min_",
        "After_uninstalling_program__it_will_NOT_be_deleted_",
        "Amazing_",
        "Android",
        "Aorist",
        "app_name",
        "Awesome_",
        "Blog",
        "Congratulations_",
        "Continue_reading_",
        "Directory_of_downloaded_data",
        "Don_t_forget_to_read_the_Bible_today_",
        "Don_t_forget_to_study_the_Bible_today_",
        "Don_t_give_up_",
        "Enjoy_using_Lumenverse_app_",
        "Fantastic_",
        "Icon",
        "Icon_",
        "Information",
        "Information_",
        "Internet",
        "Is_there_any_imperfect_feature_in_the_app_that_you_would_like_to_see_improve_",
        "It_is_time_to_read_the_Bible_",
        "It_is_time_to_study_the_Bible_",
        "Keep_going_",
        "Name",
        "Normal",
        "Not_really",
        "Notification_time",
        "Null",
        "NUM_02____",
        "Ok",
        "Old",
        "Orange",
        "Original",
        "Panels",
        "Parallel",
        "PC_Mac",
        "Plug_ins",
        "Primary_external_storage",
        "Primary_external_storage__public_directory",
        "Primary_internal_storage",
        "Reading_reminder",
        "Relief",
        "Remarkable_achievement_",
        "Status",
        "Strong",
        "Super_",
        "Tab",
        "Text",
        "TEXT",
        "Text_",
        "Thank_you_for_your_support_",
        "Timer",
        "Unicode",
        "URL",
        "Verb",
        "Version_",
        "Write_External_Storage_permission___",
        "Yes_",
        "You_are_amazing_",
        "You_are_on_a_55_day_streak__Do_not_stop_reading_",
        "You_have_a_55_day_streak_today__Do_not_end_it_now_",
        "You_have_kept_your_streak_for_55_days__Don_t_end_it_today_",
    };
    expectEnglishExactly(dictionary, keys);
}

// Pins the typographic characters that lie above U+00FF. Umlauts and the sharp s lie below that
// limit, so texts such as "Schließen" need no row here.
TEST_F(GermanTexts, CharactersBeyondLatin1)
{
    // The second string is the set of characters expected in the text, not the text itself. The
    // entry about the ".bbl" file, for example, holds an opening and a closing quote, so its row
    // names both.
    const Row rows[] = {
        {"Creating_Strong_s_number_database", "’"},
        {"Display_Strong_s_numbers", "’"},
        {"Include_Strong_s_numbers", "’"},
        {"Strong_s_number_", "’"},
        {"Strong_s_numbers_font_and_color", "’"},
        {"Turn_on_off_Strong_s_number_displaying", "’"},
        {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory", "„”"},
        {"Continue_reading_", "…"},
    };
    expectBeyondLatin1(dictionary, rows);
}

// Runs the complete lookup with German set by the fixture, for key form and for English wording
// alike. It covers what the table checks cannot show: that the passed text leads to the right key.
TEST_F(GermanTexts, LookupWhileGermanIsCurrent)
{
    // "The character encoding of this file seems ##." shows the key rule: each "#" becomes "_X_",
    // the blank and the full stop become "_", which gives the ending "seems__X__X__". A row whose
    // output equals its input, such as "02_---", would also pass if the entry were absent, because
    // a miss returns the passed text; the list of English texts above covers that entry.
    const Row cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "Sichtbarkeit der Bibel-Werkzeugleiste"},
        {"Panel_toolbar_visibility", "Sichtbarkeit der Panel-Werkzeugleiste"},
        {"Bible toolbar visibility", "Sichtbarkeit der Bibel-Werkzeugleiste"},
        // No entity in German: both row keys come back without a leading blank.
        {"_row_s_", "Reihe(n)"},
        {"row(s)", "Reihe(n)"},
        // English text that the table holds is a hit like any other.
        {"app_name", "Lumenverse"},
        {"2 hours", "2 hours"},
        {"NUM_01____", "---"},
        {"02_---", "02_---"},
        {"Last used", "Zuletzt benutzt:"},
        {"Module name:", "Modulname"},
        {"The character encoding of this file seems ##.", "Die Kodierung dieser Datei scheint ## zu sein."},
    };
    // The passed key is streamed into the failure message, since the loop would otherwise not tell
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(MyUtil::fordit2(q(c.key)), q(c.value)) << c.key;
}
