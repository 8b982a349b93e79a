/*
 * Compares expected Portuguese texts and book names with the dictionary, the lookup and the
 * book-name service. Two tables supply most of the data and the inherited helpers walk them: a row
 * is checked against both the dictionary and the lookup, while a book name is fetched by number
 * and then searched for by name. The last test passes texts the way a screen does, in English
 * wording or in key form. Each test starts with no stored language and depends on its helper to
 * switch to "pt" before anything is read. Checks that follow a helper call run in the language
 * that call left current.
 */
#include "TranslateLanguageFixture.h"

namespace {

// The position is the book number: book b is read from index b - 1, so "João" at index 42 is book
// 43, and a row moved or inserted shifts the books after it. A dropped row still compiles, because
// the size is fixed at 66; the last entry then holds null pointers, which read as empty names.
const TranslateBook kPortugueseBooks[66] = {
    {"GN", "Gênesis"},
    {"ÊX", "Êxodo"},
    {"LV", "Levítico"},
    {"NM", "Números"},
    {"DT", "Deuteronômio"},
    {"JS", "Josué"},
    {"JZ", "Juízes"},
    {"RT", "Rute"},
    {"1SM", "1 Samuel"},
    {"2SM", "2 Samuel"},
    {"1RS", "1 Reis"},
    {"2RS", "2 Reis"},
    {"1CR", "1 Crônicas"},
    {"2CR", "2 Crônicas"},
    {"ED", "Esdras"},
    {"NE", "Neemias"},
    {"ET", "Ester"},
    {"JÓ", "Jó"},
    {"SL", "Salmos"},
    {"PV", "Provérbios"},
    {"EC", "Eclesiastes"},
    {"CT", "Cantares de Salomão"},
    {"IS", "Isaías"},
    {"JR", "Jeremias"},
    {"LM", "Lamentações"},
    {"EZ", "Ezequiel"},
    {"DN", "Daniel"},
    {"OS", "Oséias"},
    {"JL", "Joel"},
    {"AM", "Amós"},
    {"OB", "Obadias"},
    {"JN", "Jonas"},
    {"MQ", "Miquéias"},
    {"NA", "Naum"},
    {"HC", "Habacuque"},
    {"SF", "Sofonias"},
    {"AG", "Ageu"},
    {"ZC", "Zacarias"},
    {"ML", "Malaquias"},
    {"MT", "Mateus"},
    {"MC", "Marcos"},
    {"LC", "Lucas"},
    {"JO", "João"},
    {"AT", "Atos"},
    {"RM", "Romanos"},
    {"1CO", "1 Coríntios"},
    {"2CO", "2 Coríntios"},
    {"GL", "Gálatas"},
    {"EF", "Efésios"},
    {"FP", "Filipenses"},
    {"CL", "Colossenses"},
    {"1TS", "1 Tessalonicenses"},
    {"2TS", "2 Tessalonicenses"},
    {"1TM", "1 Timóteo"},
    {"2TM", "2 Timóteo"},
    {"TT", "Tito"},
    {"FM", "Filemon"},
    {"HB", "Hebreus"},
    {"TG", "Tiago"},
    {"1PE", "1 Pedro"},
    {"2PE", "2 Pedro"},
    {"1JO", "1 João"},
    {"2JO", "2 João"},
    {"3JO", "3 João"},
    {"JD", "Judas"},
    {"AP", "Apocalipse"},
};

// Values are written as the dictionary stores them, not as the user sees them. The stored text is
// compared as it stands, and the lookup result after "&#160;" is turned into a blank: "_row_s_" is
// stored as "&#160;linha(s)" and shown as " linha(s)". Markup such as <b> has to come through both
// checks unchanged. A key absent from the dictionary gives an empty string there and fails its
// row.
const TranslateRow kPortugueseRows[] = {
    // The settings screen and the common commands.
    {"Ok", "Ok"},
    {"Cancel", "Cancelar"},
    {"Yes", "Sim"},
    {"No", "Não"},
    {"Close", "Fechar"},
    {"Delete", "Apagar"},
    {"Error", "Erro"},
    {"Settings", "Configurações"},
    {"Search", "Buscar"},
    {"Language", "Idioma"},
    {"Night_mode", "Modo noturno"},
    {"Exit", "Sair"},
    {"Download", "Transferência"},
    {"Bible", "Bíblia"},
    {"General_settings", "Preferências gerais"},
    {"Icon_size", "Tamanho do ícone"},
    {"Default", "Padrão"},
    {"Reset_all_to_default", "Redefinir tudo para padrão"},
    {"Bible_pane_settings", "Painel de ajustes da Bíblia"},
    {"On", "Ligar"},
    {"Off", "Desligar"},
    {"The_language_will_be_changed_only_after_restarting_the_application_",
     "O idioma apenas será alterado quando você reiniciar o programa."},
    {"Are_you_sure_that_you_want_to_exit_", "Você deseja realmente sair?"},
    // Values that stay English.
    {"Continue_reading_", "Continue reading…"},
    {"_2_min_", "2 min."},
    {"_1_hour", "1 hora"},
    {"_2_hour", "2 horas"},
    // The product's name after the article, its contractions and "programa".
    {"app_name", "Lumenverse"},
    {"Please_restart_Lumenverse_for_the_changes_to_take_effect_",
     "Reinicie o Lumenverse para as alterações entrarem em vigor."},
    {"A_newer_version_of_Lumenverse_program_is_available_", "Uma nova versão do Lumenverse está disponível."},
    {"What_did_you_DISLIKE_in_Lumenverse_", "O que você NÃO gostou no Lumenverse?"},
    {"Please_rate_and_comment_on_Google_Play_", "Avalie e comente o Lumenverse na Loja do Android!"},
    {"Various_audio_Bible_sound_files_can_be_downloaded_or_purchased_on_different_websites_that_can_even_be_used_"
     "in_Lumenverse_software__if_they_have_the_proper_format_",
     "Vários áudios da Bíblia podem ser transferidos ou comprados em diferentes sites da web, que podem ser usados no "
     "programa Lumenverse (desde que estejam em formato adequado)."},
    // "&#160;" only where a leading blank must survive.
    {"_row_s_", "&#160;linha(s)"},
    {"row_s_", "linha(s)"},
    // Markup, placeholders and typographic quotes kept as stored.
    {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
     "from_the_web_page_",
     "Você pode transferir e instalar mais de <b>150 traduções da Bíblia</b> e mais de <b>40 dicionários</b> do nosso "
     "site."},
    {"The_e_mail_field_must_contain_a___character_", "O campo de e-mail deve conter um caractere “.”."},
    {"The_e_mail_field_must_contain_a__a__character_", "O campo de e-mail deve conter um caractere @."},
    {"The_character_encoding_of_this_file_seems__X__X__", "A codificação de carateres deste arquivo parece ##."},
    {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory",
     "Você pode começar a usar este banco de dados copiando o arquivo “.bbl”, para o diretório “databases”."},
    {"If_you_run_this_application_on_Windows_Vista__or_above__then_please_start_it_in_administrator_mode__Instead_of_"
     "double_clicking_the_program_icon_to_launch_it__right_click_the_icon_and_choose__Run_as_Administrator__from_the_"
     "shortcut_menu_",
     "Se você usar este aplicativo no Windows Vista (ou posterior), inicie-o em modo de administrador. Em vez de "
     "clicar duas vezes sobre o ícone do programa paar carregá-lo, clique o botão direito do mouse sobre o ícone e "
     "escolha “Usar como Administrador” do menu."},
    // Keys in capitals give capitals; a marked capital stays.
    {"ANY", "QUALQUER"},
    {"BOOK", "LIVRO"},
    {"CHAPTER", "CAPÍTULO"},
    {"LINE_NUMBER", "NÚMERO DE LINHA"},
    {"OT_NT", "AT-NT"},
    {"TEXT", "TEXTO"},
    {"URL", "URL"},
    {"VERSE", "VERSÍCULO"},
    {"UPPER_case", "MAIÚSCULAS"},
    {"iMperative", "iMperativo"},
    {"iNfinitive", "iNfinitivo"},
    {"peRfect", "peRfeito"},
    // The four pairs that share a text, and look-alike keys that do not.
    {"Comment", "Comentário"},
    {"Commentary", "Comentário"},
    {"Feedback", "Comentários"},
    {"Commentaries", "Comentários"},
    {"Case_sensitive", "Maiúsculas e minúsculas"},
    {"Match_case", "Maiúsculas e minúsculas"},
    {"Example_", "Exemplo:"},
    {"Sample_", "Exemplo:"},
    {"Tab", "Aba"},
    {"tab", "tabulação"},
    {"Null", "Zero"},
    {"User_friendly", "Apelido do usuário"},
    {"NUM_01____", "01_---"},
    {"NUM_02____", "02_---"},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own. GoogleTest builds a
// new object for each test, so a language stored by one test does not reach the next.
class TranslatePortuguese : public TranslateLanguageTest {};

} // namespace

// The code and the dictionary are passed separately and must mean the same language, since the
// code selects what the lookup reads and the second argument what the stored texts are compared
// with.
TEST_F(TranslatePortuguese, Rows) { expectRows("pt", TranslateHelper::dictionary_pt(), kPortugueseRows); }

TEST_F(TranslatePortuguese, BookNames)
{
    // Has to run first, because it makes Portuguese current for the checks below. The search by
    // name is tried only for names of two or more characters, which here covers every name in the
    // table, "JÓ" included.
    expectBooks("pt", kPortugueseBooks);
    // Job and John differ only by the accent; each keeps its own book.
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QStringLiteral("JÓ")), 18);
    // A search that dropped accents would see one key here and could not give both 18 and 43. A
    // leading digit separates names in the same way: "1JO" is book 62.
    EXPECT_EQ(MyBookUtil::searchInBookHashMap(QStringLiteral("JO")), 43);
    // Book 22 is the entry at index 21. Its short name is "CT", so the expected text also shows
    // that false selects the long name, blanks included.
    EXPECT_EQ(MyBookUtil::getBookVerseName(22, 1, 2, false), QStringLiteral("Cantares de Salomão 1:2"));
}

TEST_F(TranslatePortuguese, Lookups)
{
    // Values here are the shown form, so "_row_s_" expects a real blank. The "@" has to become
    // "_a_" in the key: as a single underscore it would lead to the row about “.” instead. "book"
    // comes back as passed although "BOOK" gives "LIVRO", so case counts.
    const TranslateRow cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "Visibilidade da barra de ferramentas da Bíblia"},
        {"Panel_toolbar_visibility", "Visibilidade da barra de ferramentas dos painéis"},
        {"_row_s_", " linha(s)"},
        {"row(s)", "linha(s)"},
        {"The e-mail field must contain a @ character.",
         "O campo de e-mail deve conter um caractere @."},
        {"General settings", "Preferências gerais"},
        {"book", "book"},
    };
    expectLookups("pt", cases);
}
