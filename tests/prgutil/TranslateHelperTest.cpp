/*
 * Checks the English and Hungarian dictionaries and the lookup that reads them. The invariant
 * tests walk through whole tables and compare them with the English one, which serves as the
 * reference for keys and for untranslated texts. The row tests pin single Hungarian texts and the
 * book names. The remaining tests call MyUtil::fordit2 with a stored language that the fixture
 * controls. The language code is cached after it has been read, so a test that changes the stored
 * value must clear that cache before the change counts.
 */
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The literals hold UTF-8. Decoding them as Latin-1 would turn a letter such as "ő" into two wrong
// characters and make every comparison with it fail.
QString q(const char* s) { return QString::fromUtf8(s); }

// The real lookup over the real dictionaries, with the stored language under
// the test's control.
class Dictionaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without replacement sources, fordit2 answers from TranslateHelper's own tables, which is
        // what the expected texts in these tests rely on.
        MyUtil::setTranslationSources(nullptr, nullptr);
        // Both functions capture the fixture and look at its members when they are called, not
        // now. A test can therefore change the stored language or switch on the read failure after
        // SetUp, and the next read sees it.
        MyLanguageUtil::setSettingStore({[this](const QString& defaultValue) {
                                             if (failRead)
                                                 throw MyException(q("database is locked"));
                                             // With nothing stored, the reader hands back the
                                             // caller's default, as for a setting that was never
                                             // saved.
                                             return stored ? *stored : defaultValue;
                                         },
                                         [this](const QString& value) { stored = value; }});
        // A code cached by an earlier test would otherwise answer without asking the new store.
        MyLanguageUtil::clearCurLanguageCode();
    }
    // The store's functions point into this fixture object, which is destroyed after the test.
    // They must be taken out first, or a later read of the setting would use a dead object.
    // Clearing the cache keeps this test's language from reaching the next one.
    void TearDown() override
    {
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
    }
    // Writes the member directly instead of going through the setting's writer, so the cached code
    // has to be dropped by hand. Without that second step a language used earlier in the same test
    // would stay in force.
    void useLanguage(const char* code)
    {
        stored = q(code);
        MyLanguageUtil::clearCurLanguageCode();
    }

    // No value means that the setting was never saved. This differs from an empty string, which
    // counts as a saved code and is tried as such in CodesWithoutADictionaryUseEnglish.
    std::optional<QString> stored;
    // While true, each read of the setting throws a MyException, as a locked database would.
    bool failRead = false;
};

// The reference table: its keys are the ones other dictionaries must have, and its values decide
// what counts as untranslated.
const QHash<QString, QString>& english() { return TranslateHelper::dictionary_en(); }

// The ten English entries whose text does not form their key.
const QHash<QString, QString>& englishExceptions()
{
    // Maps such a key to its full expected text, so these entries are still checked exactly. "1
    // min." would form "NUM_1_min_" because of its leading digit, yet its key is "_1_min_". The
    // synchronization text ends in a full stop, which would add a "_" that its key lacks. The
    // table is built on the first call and then shared.
    static const QHash<QString, QString> exceptions{
        {q("app_name"), q("Lumenverse")},
        {q("_row_s_"), q("&#160;row(s)")},
        {q("You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
           "from_the_web_page_"),
         q("You can download and install more than <b>150 Bible translations</b>; and more than <b>40 dictionaries</b> "
           "from the web page.")},
        {q("Write_External_Storage_permission___"),
         q("'Write External Storage permission for media files' allows us to save your downloaded files to SD card "
           "and back up your data. Please allow this permission.")},
        {q("Continue_reading_"), q("Continue reading…")},
        {q("_1_min_"), q("1 min.")},
        {q("_2_min_"), q("2 min.")},
        {q("_1_hour"), q("1 hour")},
        {q("_2_hour"), q("2 hours")},
        {q("Synchronization_saves_your_data__bookmarks__notes__highlights__etc__so_they_aren_t_lost_when_you_"
           "install_the_app_on_a_new_device"),
         q("Synchronization saves your data, bookmarks, notes, highlights, etc. so they aren't lost when you install "
           "the app on a new device.")},
    };
    return exceptions;
}

// What every dictionary must satisfy, and where the languages differ.
struct DictionaryRules {
    // Names the language in the failure trace; it plays no part in choosing the dictionary.
    const char* code;
    // A function, not a map, so the dictionary is fetched when the test runs and not during static
    // initialisation.
    const QHash<QString, QString>& (*dictionary)();
    // The smallest number of entries.
    int entries;
    // Values equal to the English dictionary's, or -1 for English itself.
    int englishIdentical;
    // Characters beyond Latin-1 that the language's texts may hold; null for any.
    const char* beyondLatin1;
};

// A dictionary is covered by EveryDictionaryIsWellFormed only if it has a row here. The 19 for
// Hungarian has to agree with the number of keys listed in HungarianKeepsEnglishOnlyWhereItSays.
// Its character list names "Ő" but not the capital "Ű", so a text starting with that letter would
// need it added.
const DictionaryRules kDictionaries[] = {
    {"en", &TranslateHelper::dictionary_en, 946, -1, "…"},
    {"hu", &TranslateHelper::dictionary_hu, 946, 19, "őűŐ…"},
};

// The one entry that may contain markup; the well-formedness test treats it separately.
const QString kDownloadKey = q("You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_"
                               "40_dictionaries__b__from_the_web_page_");

} // namespace

// Walks through every entry of every listed dictionary and applies the same rules to each. The
// checks are EXPECT, so one bad entry does not hide the next, and each message carries the key.
// Totals that only make sense for a whole table are counted on the way and compared after the
// loop.
TEST(TranslateHelperInvariants, EveryDictionaryIsWellFormed)
{
    // A key starts with an ASCII letter or an underscore, never with a digit. That is why a text
    // with a leading digit, such as "01_Gen", is stored under a key with "NUM_" in front.
    const QRegularExpression keyShape(q("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Matches named and numeric entities alike. A lone "&" without a closing semicolon is not
    // counted.
    const QRegularExpression entity(q("&[#A-Za-z0-9]+;"));
    const QSet<QString> englishKeys(english().keyBegin(), english().keyEnd());
    for (const auto& rules : kDictionaries) {
        // Adds the language code to each failure inside this loop pass, including those whose own
        // message shows only a key.
        SCOPED_TRACE(rules.code);
        const auto& dictionary = rules.dictionary();
        // New screens add keys; the dictionaries never lose one of the original set.
        EXPECT_GE(dictionary.size(), rules.entries);
        // Set equality works in both directions: a missing key fails, and so does one that English
        // does not have. A new key therefore has to be added to all listed dictionaries together.
        EXPECT_EQ(QSet<QString>(dictionary.keyBegin(), dictionary.keyEnd()), englishKeys);
        int books = 0;
        int underscoreKeys = 0;
        int identical = 0;
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
            const QString& key = it.key();
            const QString& value = it.value();
            EXPECT_TRUE(keyShape.match(key).hasMatch()) << key.toStdString();
            // A key must pass through the key rule unchanged. This is what allows callers to hand
            // fordit2 either the English text or the key itself, without saying which of the two
            // it is.
            EXPECT_EQ(MyUtil::makeKey(key), key) << key.toStdString();
            // The comparison result adds 1 or 0, so this counts matches without a branch.
            books += key.startsWith(q("NUM_"));
            underscoreKeys += key.startsWith(QLatin1Char('_'));
            identical += value == english().value(key);

            EXPECT_FALSE(value.isEmpty()) << key.toStdString();
            // Trimming would remove a blank at either end, so none may be stored there. A blank
            // that is wanted has to be written as an entity, which trimming leaves alone.
            EXPECT_EQ(value.trimmed(), value) << key.toStdString();
            EXPECT_FALSE(value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
                         value.contains(QLatin1Char('\t')))
                << key.toStdString();
            // "&#160;" keeps a leading blank of "_row_s_"; no other entity anywhere.
            const qsizetype entities = value.count(entity);
            if (key == q("_row_s_")) {
                EXPECT_TRUE(value.startsWith(q("&#160;"))) << value.toStdString();
                EXPECT_EQ(entities, 1);
            } else {
                EXPECT_EQ(entities, 0) << key.toStdString() << " " << value.toStdString();
            }
            // Markup only where its caller shows HTML.
            if (key == kDownloadKey) {
                // Opening and closing tags are counted separately, so a translation that loses one
                // end of a pair fails.
                EXPECT_EQ(value.count(q("<b>")), 2);
                EXPECT_EQ(value.count(q("</b>")), 2);
            } else {
                EXPECT_FALSE(value.contains(QLatin1Char('<'))) << key.toStdString();
            }
            // Straight quotes only, and no look-alike letters (õ for ő is the classic slip).
            for (QChar c : value) {
                // Characters up to U+00FF pass without being listed, for example "é" at U+00E9.
                // Above that limit a character must occur in the language's list, as "ő" at U+0151
                // does for Hungarian.
                if (c.unicode() > 0xFF) {
                    EXPECT_TRUE(QString::fromUtf8(rules.beyondLatin1).contains(c))
                        << key.toStdString() << " holds U+" << QString::number(c.unicode(), 16).toStdString();
                }
            }
        }
        // 66 books with a short and a long name make 132, and the two placeholder entries bring
        // the total to 134.
        EXPECT_EQ(books, 134);
        // These are "_row_s_", "_1_min_", "_2_min_", "_1_hour" and "_2_hour".
        EXPECT_EQ(underscoreKeys, 5);
        // English is compared with itself here, so all of its values count as identical and the
        // number says nothing; -1 skips the check.
        if (rules.englishIdentical >= 0) {
            EXPECT_EQ(identical, rules.englishIdentical);
        }
        // The sleep timer puts the minutes where the one "2" stands.
        EXPECT_EQ(dictionary.value(q("_2_min_")).count(QLatin1Char('2')), 1);
        EXPECT_EQ(dictionary.value(q("app_name")), q("Lumenverse"));
        // The placeholders keep their prefix in both languages, just as the English book names do.
        EXPECT_EQ(dictionary.value(q("NUM_01____")), q("01_---"));
        EXPECT_EQ(dictionary.value(q("NUM_02____")), q("02_---"));
    }
}

// Screens may pass plain English text, which works only if that text forms the key of its own
// entry. So "Are you sure that you want to exit?" must give "Are_you_sure_that_you_want_to_exit_".
// Changing an English wording without its key breaks this link, and the lookup would then return
// the English text in every language.
TEST(TranslateHelperInvariants, EnglishValuesFormTheirKeys)
{
    int exceptions = 0;
    for (auto it = english().cbegin(); it != english().cend(); ++it) {
        if (englishExceptions().contains(it.key())) {
            ++exceptions;
            EXPECT_EQ(it.value(), englishExceptions().value(it.key())) << it.key().toStdString();
        } else {
            EXPECT_EQ(MyUtil::makeKey(it.value()), it.key()) << it.value().toStdString();
        }
    }
    // Catches an exception whose key is no longer in the dictionary. The loop visits only keys
    // that exist, so it would never notice such a leftover.
    EXPECT_EQ(exceptions, englishExceptions().size());
    // Book values keep the prefix the book-name lookup strips.
    EXPECT_EQ(english().value(q("NUM_01_Gen")), q("01_Gen"));
    EXPECT_EQ(english().value(q("NUM_02_Song_of_Solomon")), q("02_Song of Solomon"));
    EXPECT_EQ(english().value(q("NUM_02_1_Samuel")), q("02_1 Samuel"));
    // Each replaced character leaves its own underscore, and runs are not merged. Before "bbl"
    // stand a blank, a quote and a full stop, which gives three; after it a quote and a blank give
    // two.
    EXPECT_EQ(english().value(q("You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__"
                                "directory")),
              q("You can start using of this database copying the \".bbl\" file into the \"databases\" directory"));
}

// Names the entries that EveryDictionaryIsWellFormed only counts, so a failure here shows which
// text is concerned.
TEST(TranslateHelperInvariants, HungarianKeepsEnglishOnlyWhereItSays)
{
    // Some are words Hungarian shares with English, others are names or placeholders. An entry
    // that gets its own Hungarian text must be removed here, and the count in kDictionaries
    // lowered.
    const QSet<QString> expected{q("Android"), q("Blog"), q("E_mail"), q("Font"), q("Font_"), q("Internet"),
                                 q("Null"), q("Ok"), q("Panel"), q("PC_Mac"), q("Strong"), q("Tab"), q("URL"),
                                 q("Unicode"), q("space"), q("tab"), q("app_name"), q("NUM_01____"),
                                 q("NUM_02____")};
    QSet<QString> identical;
    const auto& hu = TranslateHelper::dictionary_hu();
    for (auto it = hu.cbegin(); it != hu.cend(); ++it)
        if (it.value() == english().value(it.key()))
            identical << it.key();
    // Fails for a text that is identical but not listed, and also for a listed one that has since
    // been translated.
    EXPECT_EQ(identical, expected);
    // Every value that names the product keeps its name.
    int naming = 0;
    // Iterating over the hash yields its values, and each value counts once however often it
    // contains the name. A translation that drops or misspells the name lowers the total; a new
    // text that mentions it raises the total, and the number below must follow.
    for (const QString& value : hu)
        naming += value.contains(q("Lumenverse"));
    EXPECT_EQ(naming, 11);
}

// Reads the Hungarian map directly, so neither the stored language nor the key rule plays a part.
// The values are the raw stored ones: "_row_s_" still shows its entity here, whereas the lookup
// turns it into a blank.
TEST(TranslateHelperRows, HungarianRows)
{
    struct Row {
        const char* key;
        const char* value;
    };
    // Several keys may share one text, such as "Search" and "Find", so a text does not lead back
    // to a single key. Keys that differ only in case, such as "Imperative" and "iMperative", are
    // separate entries and each needs its own row.
    const Row rows[] = {
        // The settings screens.
        {"Settings", "Beállítások"},
        {"Language", "Nyelv"},
        {"General_settings", "Általános beállítások"},
        {"Night_mode", "Éjszakai mód"},
        {"On", "Be"},
        {"Off", "Ki"},
        {"Icon_size", "Ikonméret"},
        {"Default", "Alapértelmezett"},
        {"Foreground_color", "Betűszín"},
        {"Background_color", "Háttérszín"},
        {"Color_template", "Színsablon"},
        {"Reset_all_to_default", "Mind visszaállítása alapértelmezettre"},
        {"Header_foreground_color", "Fejléc betűszíne"},
        {"Header_background_color", "Fejléc háttér színe"},
        {"Header_icon_color", "Fejléc ikon színe"},
        {"Color_correction", "Színkorrekció"},
        {"Other", "Egyéb"},
        {"Recommended", "Javasolt"},
        {"Yes", "Igen"},
        {"No", "Nem"},
        {"Bible_toolbar_visibility", "Biblia eszköztár láthatósága"},
        {"Panel_toolbar_visibility", "Panel eszköztár láthatósága"},
        {"Default_dictionaries", "Alapértelmezett szótárak"},
        {"Strong_number", "Strong szám"},
        {"Hebrew", "Héber"},
        {"Greek", "Görög"},
        {"Word", "Szó"},
        {"Commentary", "Kommentár"},
        {"Bible_pane_settings", "Biblia panel beállításai"},
        {"Dictionary_pane_settings", "Szótár panel beállításai"},
        {"Click_function", "Funkció klikkeléshez"},
        {"Show_bubble_help", "Buborék súgó megjelenítése"},
        {"When_clicking_on_the_word__perform_the_lookup", "Szavakra klikkelésnél végrehajtja a fellapozást"},
        {"Turn_on_off_translation_help_displaying", "Szó fordító ki/bekapcsolása"},
        {"Turn_off", "Kikapcsolás"},
        {"Font_name", "Font név"},
        {"Bible_text_font_and_color", "Biblia szövegének fontja és színe"},
        {"Verse_numbers_color", "Versek számának színe"},
        {"Color_of_current_verse_number", "Aktuális vers számának színe"},
        {"Search_results_background_color", "Keresési eredmény háttér színe"},
        {"Hebrew_Bible_text_font_and_color", "Héber Biblia szövegének fontja és színe"},
        {"Greek_Bible_text_font_and_color", "Görög Biblia szövegének fontja és színe"},
        {"Strong_s_numbers_font_and_color", "Strong számok fontja és színe"},
        {"Morphological_tags_font_and_color", "Morfológiai tagok fontja és színe"},
        {"Hebrew_transliteration_font_and_color", "Héber átírás font és szín"},
        {"Greek_transliteration_font_and_color", "Görög átírás font és szín"},
        {"Description_font_and_color", "Leírás fontja és színe"},
        {"Ordinal_numbers_font_and_color", "Sorszámok fontja és színe"},
        {"Entry_font_and_color", "Szótári szó fontja és színe"},
        {"Hebrew_entry_font_and_color", "Héber szótári szó fontja és színe"},
        {"Greek_entry_font_and_color", "Görög szótári szó fontja és színe"},
        {"Color", "Szín"},
        {"Current", "Jelenlegi"},
        {"The_language_will_be_changed_only_after_restarting_the_application_",
         "Ez a nyelv csak akkor lép érvénybe, mikor a programot újra elindítja!"},
        {"Please_restart_Lumenverse_for_the_changes_to_take_effect_",
         "Kérem indítsa újra a Lumenverse-t a módosítások életbe léptetéséhez."},
        {"Are_you_sure_that_you_want_to_exit_", "Biztos ki szeretne lépni?"},
        // Common words, shared texts, capitals, the program's name and special values.
        {"Ok", "Ok"},
        {"Cancel", "Mégse"},
        {"Close", "Bezárás"},
        {"Delete", "Törlés"},
        {"Error", "Hiba"},
        {"Save", "Mentés"},
        {"Back", "Vissza"},
        {"Exit", "Kilépés"},
        {"Help", "Súgó"},
        {"About", "Névjegy"},
        {"Feedback", "Visszajelzés"},
        {"Search", "Keresés"},
        {"Find", "Keresés"},
        {"Redo", "Ismétlés"},
        {"Repeat", "Ismétlés"},
        {"Order", "Sorrend"},
        {"Sort_order", "Sorrend"},
        {"Strong_s_number", "Strong szám"},
        {"Imperative", "Felszólító mód"},
        {"iMperative", "Felszólító mód"},
        {"Infinitive", "Főnévi igenév"},
        {"iNfinitive", "Főnévi igenév"},
        {"peRfect", "Befejezett (Perfektum)"},
        {"Add_new_category", "Új kategóriához hozzáadás"},
        {"Add_to_new_category", "Új kategóriához hozzáadás"},
        {"ANY", "BÁRMI"},
        {"BOOK", "KÖNYV"},
        {"CHAPTER", "FEJEZET"},
        {"VERSE", "VERS"},
        {"TEXT", "SZÖVEG"},
        {"LINE_NUMBER", "SORSZÁM"},
        {"OT_NT", "ÓSz-ÚSz"},
        {"UPPER_case", "NAGYbetűssé"},
        {"After_uninstalling_program__it_will_NOT_be_deleted_", "Program törlése után sem törlődik."},
        {"Unsupported_operation", "Nem támogatott művelet"},
        {"Please_ensure_that_you_are_using_the_most_recent_version_of_Lumenverse_",
         "Kérjük győződjön meg róla, hogy a Lumenverse legújabb verzióját használja!"},
        {"app_name", "Lumenverse"},
        {"A_newer_version_of_Lumenverse_program_is_available_", "Egy újabb Lumenverse programverzió jelent meg!"},
        {"Do_you_like_Lumenverse_", "Tetszik Önnek a Lumenverse program?"},
        {"Do_you_want_to_close_Lumenverse_now_", "Be szeretné most zárni a Lumenverse programot?"},
        {"Visit_the_Lumenverse_web_site", "Látogatás a Lumenverse weboldalán"},
        {"What_did_you_DISLIKE_in_Lumenverse_", "Mit nem szeret a Lumenverse programban?"},
        {"Enjoy_using_Lumenverse_app_", "Élvezi a Lumenverse alkalmazás használatát?"},
        {"Please_give_us_feedback_", "Adna egy visszajelzést?"},
        {"Timer", "Időzítő"},
        {"_1_min_", "1 perc"},
        {"_2_min_", "2 perc"},
        {"_1_hour", "1 óra"},
        {"_2_hour", "2 óra"},
        {"_row_s_", "&#160;sor"},
        {"row_s_", "sor"},
        {"column_s_", "oszlop"},
        {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
         "from_the_web_page_",
         "A weboldalunkról le tud tölteni és telepíteni tud több, mint <b>150 Biblia fordítást</b> és több, mint "
         "<b>40 szótárt</b>!"},
        {"Continue_reading_", "Olvasás folytatása…"},
        {"Process_was_aborted_by_user_", "Ön szakította meg a folyamatot!"},
        {"Command_", "Parancs"},
        {"New_name_of_this_category", "A kategória új neve:"},
        {"Version_", "Verzió:"},
        {"Sample_inflection_", "Mintaragozás:"}, // the heading of every sample paradigm
        {"space", "space"},
        {"tab", "tab"},
        {"Tab", "Tab"},
        {"colon", "kettőspont"},
        {"Synchronization_saves_your_data__bookmarks__notes__highlights__etc__so_they_aren_t_lost_when_you_install_"
         "the_app_on_a_new_device",
         "A szinkronizálás elmenti az adatait, könyvjelzőit, jegyzeteit, kiemeléseit, stb. Így azok nem vesznek el új "
         "eszközre telepítésnél."},
        {"Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_even_be_used_"
         "in_Lumenverse_software__if_they_have_the_proper_format_",
         "Különböző internetes weboldalakról változatos audio Biblia hanganyagokat lehet letölteni vagy megvásárolni, "
         "amelyeket akár a Lumenverse programban is használhat (ha azok megfelelő formátumúak)."},
    };
    const auto& hu = TranslateHelper::dictionary_hu();
    // A key that is absent yields an empty string, so a lost entry fails the comparison like a
    // wrong text.
    for (const auto& row : rows)
        EXPECT_EQ(hu.value(q(row.key)), q(row.value)) << row.key;
}

// Checks the names twice: first as entries in the tables, then through MyBookUtil, which finds a
// book by its number. The second part depends on the order of the rows, the first does not.
TEST_F(Dictionaries, BookNamesInBookOrder)
{
    // The keys stand without "NUM_01_" and "NUM_02_", which the test puts in front. Long keys are
    // in key form, with underscores for blanks.
    struct Book {
        const char* shortKey;
        const char* shortName;
        const char* longKey;
        const char* longName;
    };
    // The position is the book number less one: Genesis at index 0 is book 1 and Revelation at
    // index 65 is book 66. Moving a row breaks the second half of the test.
    const Book books[] = {
        {"Gen", "1Móz", "Genesis", "1 Mózes"},
        {"Ex", "2Móz", "Exodus", "2 Mózes"},
        {"Lev", "3Móz", "Leviticus", "3 Mózes"},
        {"Num", "4Móz", "Numbers", "4 Mózes"},
        {"Deut", "5Móz", "Deuteronomy", "5 Mózes"},
        {"Josh", "Józs", "Joshua", "Józsué"},
        {"Judg", "Bír", "Judges", "Bírák"},
        {"Ruth", "Ruth", "Ruth", "Rúth"},
        {"1Sam", "1Sám", "1_Samuel", "1 Sámuel"},
        {"2Sam", "2Sám", "2_Samuel", "2 Sámuel"},
        {"1Kgs", "1Kir", "1_Kings", "1 Királyok"},
        {"2Kgs", "2Kir", "2_Kings", "2 Királyok"},
        {"1Chr", "1Krón", "1_Chronicles", "1 Krónikák"},
        {"2Chr", "2Krón", "2_Chronicles", "2 Krónikák"},
        {"Ezra", "Ezsd", "Ezra", "Ezsdrás"},
        {"Neh", "Neh", "Nehemiah", "Nehémiás"},
        {"Esth", "Eszt", "Esther", "Eszter"},
        {"Job", "Jób", "Job", "Jób"},
        {"Pss", "Zsolt", "Psalms", "Zsoltárok"},
        {"Prov", "Péld", "Proverbs", "Példabeszédek"},
        {"Eccl", "Préd", "Ecclesiastes", "Prédikátor"},
        {"Song", "Én", "Song_of_Solomon", "Énekek éneke"},
        {"Isa", "Ézs", "Isaiah", "Ézsaiás"},
        {"Jer", "Jer", "Jeremiah", "Jeremiás"},
        {"Lam", "JSir", "Lamentations", "Jeremiás siralmai"},
        {"Eze", "Ez", "Ezekiel", "Ezékiel"},
        {"Dan", "Dán", "Daniel", "Dániel"},
        {"Hos", "Hós", "Hosea", "Hóseás"},
        {"Joel", "Jóel", "Joel", "Jóel"},
        {"Amos", "Ámós", "Amos", "Ámós"},
        {"Ob", "Abd", "Obadiah", "Abdiás"},
        {"Jonah", "Jón", "Jonah", "Jónás"},
        {"Mic", "Mik", "Micah", "Mikeás"},
        {"Nh", "Náh", "Nahum", "Náhum"},
        {"Hab", "Hab", "Habakkuk", "Habakuk"},
        {"Zeph", "Sof", "Zephaniah", "Sofóniás"},
        {"Hag", "Agg", "Haggai", "Aggeus"},
        {"Zech", "Zak", "Zechariah", "Zakariás"},
        {"Mal", "Mal", "Malachi", "Malakiás"},
        {"Mt", "Máté", "Matthew", "Máté"},
        {"Mk", "Márk", "Mark", "Márk"},
        {"Lk", "Luk", "Luke", "Lukács"},
        {"Jn", "Ján", "John", "János"},
        {"Acts", "Apcs", "Acts", "Apostolok cselekedetei"},
        {"Rom", "Róm", "Romans", "Róma"},
        {"1Cor", "1Kor", "1_Corinthians", "1 Korinthus"},
        {"2Cor", "2Kor", "2_Corinthians", "2 Korinthus"},
        {"Gal", "Gal", "Galatians", "Galáczia"},
        {"Eph", "Ef", "Ephesians", "Efézus"},
        {"Php", "Fil", "Philippians", "Filippi"},
        {"Col", "Kol", "Colossians", "Kolossé"},
        {"1Thes", "1Thess", "1_Thessalonians", "1 Thessalonika"},
        {"2Thes", "2Thess", "2_Thessalonians", "2 Thessalonika"},
        {"1Tim", "1Tim", "1_Timothy", "1 Timótheus"},
        {"2Tim", "2Tim", "2_Timothy", "2 Timótheus"},
        {"Tit", "Tit", "Titus", "Titus"},
        {"Phm", "Filem", "Philemon", "Filemon"},
        {"Heb", "Zsid", "Hebrews", "Zsidó"},
        {"Jas", "Jak", "James", "Jakab"},
        {"1Pet", "1Pét", "1_Peter", "1 Péter"},
        {"2Pet", "2Pét", "2_Peter", "2 Péter"},
        {"1Jn", "1Ján", "1_John", "1 János"},
        {"2Jn", "2Ján", "2_John", "2 János"},
        {"3Jn", "3Ján", "3_John", "3 János"},
        {"Jude", "Júd", "Jude", "Júdás"},
        {"Rev", "Jel", "Revelation", "Jelenések"},
    };
    // ASSERT ends the test at once on a wrong count. The loop further down uses a fixed 66, and
    // with fewer rows it would read past the array.
    ASSERT_EQ(std::size(books), 66u);
    const auto& hu = TranslateHelper::dictionary_hu();
    for (const auto& book : books) {
        EXPECT_EQ(hu.value(q("NUM_01_") + q(book.shortKey)), q(book.shortName)) << book.shortKey;
        EXPECT_EQ(hu.value(q("NUM_02_") + q(book.longKey)), q(book.longName)) << book.longKey;
        // No extra column is needed for English, because the short value is the prefix followed by
        // the short key: "NUM_01_Gen" holds "01_Gen".
        EXPECT_EQ(english().value(q("NUM_01_") + q(book.shortKey)), q("01_") + q(book.shortKey));
    }
    // Through the book-name service, which adds and strips the "01_"/"02_" prefix.
    for (const char* language : {"en", "hu"}) {
        useLanguage(language);
        // Cleared after the language has been set, so that names collected for the previous
        // language cannot answer for this one.
        MyBookUtil::clearBookHashMap();
        const bool hungarian = q(language) == q("hu");
        for (int i = 0; i < 66; ++i) {
            const auto& book = books[i];
            EXPECT_EQ(MyBookUtil::getBookName(i + 1, true), hungarian ? q(book.shortName) : q(book.shortKey))
                << language << " " << book.shortKey;
            // The English long name is derived from the key by turning underscores into blanks:
            // "1_Samuel" gives "1 Samuel" and "Song_of_Solomon" gives "Song of Solomon".
            EXPECT_EQ(MyBookUtil::getBookName(i + 1, false),
                      hungarian ? q(book.longName) : q(book.longKey).replace(QLatin1Char('_'), QLatin1Char(' ')))
                << language << " " << book.longKey;
        }
    }
    // Hungarian came last in the loop, and TearDown does not touch the book map. Clearing it here
    // keeps those names from later tests.
    MyBookUtil::clearBookHashMap();
}

// Follows fordit2 from the passed text through the key to the stored text, in both languages. The
// special steps of the key rule and the return of the entity as a blank each have their own group
// of rows.
TEST_F(Dictionaries, LookupThroughTheKeyRule)
{
    struct Case {
        const char* language;
        const char* in;
        const char* out;
    };
    // In "contain a @ character." the blank, the "@" and the next blank give "_", "_a_" and "_",
    // so the key holds "contain_a__a__character_". With a full stop in place of the "@" there are
    // just three underscores, which is a different key with its own text. "02_Apostolok" forms no
    // existing key and comes back as passed, prefix included.
    const Case cases[] = {
        // English wording and key form reach the same entry.
        {"en", "Are you sure that you want to exit?", "Are you sure that you want to exit?"},
        {"en", "Are_you_sure_that_you_want_to_exit_", "Are you sure that you want to exit?"},
        {"hu", "Are you sure that you want to exit?", "Biztos ki szeretne lépni?"},
        {"en", "Amazing_", "Amazing!"},
        {"en", "After_", "After:"},
        {"en", "Can_t_find_text", "Can't find text"},
        {"en", "Continue_reading_", "Continue reading…"},
        {"en", "_2_hour", "2 hours"},
        {"hu", "General settings", "Általános beállítások"},
        {"hu", "General_settings", "Általános beállítások"},
        // "@" and "#" become "_a_" and "_X_".
        {"en", "The_e_mail_field_must_contain_a__a__character_", "The e-mail field must contain a @ character."},
        {"hu", "The e-mail field must contain a @ character.", "Az e-mail mezőnek tartalmaznia kell egy @ karaktert!"},
        {"hu", "The e-mail field must contain a . character.", "Az e-mail mezőnek tartalmaznia kell egy . karaktert!"},
        {"hu", "The character encoding of this file seems ##.", "A fájl karakterkódolása valószínűleg ##."},
        // A leading digit gets "NUM_": the book names.
        {"en", "01_Gen", "01_Gen"},
        {"hu", "01_Gen", "1Móz"},
        {"hu", "02_1 Samuel", "1 Sámuel"},
        {"hu", "02_Song of Solomon", "Énekek éneke"},
        {"hu", "02_Apostolok", "02_Apostolok"},
        // "&#160;" comes back as a plain blank.
        {"en", "_row_s_", " row(s)"},
        {"hu", "_row_s_", " sor"},
        {"hu", "row(s)", "sor"},
        {"hu", "row_s_", "sor"},
        {"hu", "Bible toolbar visibility", "Biblia eszköztár láthatósága"},
        {"hu", "Panel_toolbar_visibility", "Panel eszköztár láthatósága"},
        {"en", "Bible_toolbar_visibility", "Bible toolbar visibility"},
        {"hu", "Version:", "Verzió:"},
        {"hu", "2 min.", "2 min."}, // "NUM_2_min_" is no key: the timer passes "_2_min_"
        {"hu", "_2_min_", "2 perc"},
    };
    for (const auto& c : cases) {
        // Set again for each row because the languages alternate; it also drops the cached code.
        useLanguage(c.language);
        EXPECT_EQ(MyUtil::fordit2(q(c.in)), q(c.out)) << c.language << " " << c.in;
    }
}

// A miss returns the text exactly as it was passed, not its key form: "Send errorlog.txt" keeps
// its blank and its full stop. A caller can therefore pass text that has no entry and still show
// something readable.
TEST_F(Dictionaries, MissingKeysComeBackAsPassed)
{
    // "Version" misses because the entry is "Version_", formed from the text with a colon.
    // "Tetszik" is the beginning of a Hungarian value and shows that values are not searched.
    const char* const texts[] = {"Send errorlog.txt", "Version", "Description of problem:",
                                 "Send user files (note, bookmark, settings, etc.)", "No_such_key", "book",
                                 "imperative", "Tetszik"};
    for (const char* language : {"en", "hu"}) {
        useLanguage(language);
        for (const char* text : texts)
            EXPECT_EQ(MyUtil::fordit2(q(text)), q(text)) << language << " " << text;
        // The exception to that rule: "@@" is not handed back but gives an empty string.
        EXPECT_EQ(MyUtil::fordit2(q("@@")), q(""));
        EXPECT_EQ(MyUtil::fordit2(q("")), q(""));
    }
}

// Keys that differ only in case are separate entries with separate texts, so neither the key rule
// nor the lookup may fold case. "TAB" and "book" have no entry and come back as passed, although
// "Tab" and "Book" exist.
TEST_F(Dictionaries, KeysAreCaseSensitive)
{
    useLanguage("hu");
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"Book", "Könyv"},   {"BOOK", "KÖNYV"},     {"book", "book"},
                          {"Chapter", "Fejezet"}, {"CHAPTER", "FEJEZET"}, {"Text", "Szöveg"},
                          {"TEXT", "SZÖVEG"}, {"Verse", "Vers"},      {"VERSE", "VERS"},
                          {"Tab", "Tab"},     {"tab", "tab"},         {"TAB", "TAB"},
                          {"Perfect", "Perfektum"}, {"peRfect", "Befejezett (Perfektum)"}};
    for (const auto& c : cases)
        EXPECT_EQ(MyUtil::fordit2(q(c.in)), q(c.out)) << c.in;
}

// A code must match exactly. "HU" and "hu_HU" are not reduced to "hu", and an empty code is
// treated like an unknown one.
TEST_F(Dictionaries, CodesWithoutADictionaryUseEnglish)
{
    for (const char* code : {"xx", "", "HU", "hu_HU", "en"}) {
        useLanguage(code);
        EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Cancel")) << code;
        // Comparing addresses shows that the fallback is the English map itself and not a copy
        // with equal contents.
        EXPECT_EQ(&TranslateHelper::dictionary(q(code)), &TranslateHelper::dictionary_en()) << code;
    }
    EXPECT_EQ(&TranslateHelper::dictionary(q("hu")), &TranslateHelper::dictionary_hu());
}

// A failing read of the setting must not reach the caller of fordit2, which gets the English text
// instead.
TEST_F(Dictionaries, UnreadableSettingAnswersInEnglish)
{
    // No cache needs clearing here: SetUp has just done it, and no lookup has run since.
    stored = q("hu");
    failRead = true;
    EXPECT_EQ(MyUtil::fordit2(q("Error")), q("Error"));
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Cancel"));
    // Once the setting can be read, the stored language answers.
    failRead = false;
    // The cache has not been cleared in between, so this also shows that the English used during
    // the failure was not remembered as the current language.
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Mégse"));
}

// Fixes the caching behaviour in both directions: a changed setting alone has no effect, and
// clearing the cache brings it in.
TEST_F(Dictionaries, ALanguageChangeTakesEffectAfterTheCacheIsCleared)
{
    useLanguage("en");
    // This first lookup matters beyond its result, because it puts "en" into the cache.
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Cancel"));
    stored = q("hu");
    // Still English: the code remembered from the lookup above is used, and the store is not asked
    // again.
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Cancel"));
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(MyUtil::fordit2(q("Cancel")), q("Mégse"));
    // Asked after a Hungarian lookup, which cannot have answered without the table. Earlier tests
    // in the same run may have had it built already, so this says only that it exists by now.
    EXPECT_TRUE(TranslateHelper::isBuilt(q("hu")));
    // Built once: later reads hand out the same map.
    EXPECT_EQ(&TranslateHelper::dictionary_hu(), &TranslateHelper::dictionary(q("hu")));
}
