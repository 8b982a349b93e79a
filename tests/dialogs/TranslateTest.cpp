/*
 * Runs the translation dialog against small dictionary modules written into the database folder,
 * and checks the rows it finds, the language and dictionary boxes, and the actions of its buttons.
 * A test writes its modules with transl(), opens the dialog with open(), and reads the table back
 * through rows() as word, meaning and boldness. The dialog also depends on process-wide state:
 * stored settings, the current language code, the locale source, the module opener and the
 * download parameters. SetUp and TearDown install and reset the hooks among these, so tests that
 * need a certain language or locale set it before opening.
 */
#include "uiutil/UiTestFixture.h"

#include "dialogs/MyTranslateDialog.h"
#include "dialogs/MyTranslateSpeaker.h"

#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbSearchComparator.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/TextView.h"
#include "util/MyTestSupport.h"

#include <QFile>

#include <algorithm>

namespace {

using Entries = QList<QPair<QString, QString>>;

// One table row reduced to what the tests compare. Equality covers the three fields, so a row with
// the right texts but the wrong boldness counts as a mismatch.
struct Row {
    QString word;
    QString meaning;
    bool bold;
    bool operator==(const Row& o) const { return word == o.word && meaning == o.meaning && bold == o.bold; }
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the same namespace as Row. Without it a mismatch would show raw bytes.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{" << r.word.toStdString() << " = " << r.meaning.toStdString() << (r.bold ? ", bold}" : "}");
}

/// English headwords with Hungarian translations.
Entries englishHungarian()
{
    // The entries are picked in groups that interfere with each other: "hop" against "hope", "go"
    // against "go on" and "to go", and "light" twice with different meanings. A lone "1." and a
    // "1. 2." pair exercise the handling of numbered meanings.
    Entries e{{"bless", "megáld"},       {"blessing", "áldás"},   {"go", "menni"},
              {"go on", "folytat"},      {"to go", "elmegy"},     {"happy", "boldog"},
              {"hop", "ugrál"},          {"hope", "remény"},      {"to hope", "remél"},
              {"saw", "fűrész"},         {"LORD", "Úr"},          {"consecrate", "1. felszentel"},
              {"worship", "1. imád 2. tisztel"}, {"light", "fény"}, {"light", "könnyű"},
              {"zebu", "zebu"},          {"star", "csillag"}};
    // Adds 26 words, "stara" to "starz", so that a search for "star" matches more entries than one
    // wide lookup may add.
    for (char c = 'a'; c <= 'z'; ++c)
        e.append({QStringLiteral("star") + QLatin1Char(c), QStringLiteral("csillag ") + QLatin1Char(c)});
    return e;
}

// Each pair shares a beginning ("szent" and "szentel", "abcd" and "abcde"), which reveals how far
// a word was cut before something was found.
Entries hungarianEnglish()
{
    return {{"szent", "holy"}, {"szentel", "sanctify"}, {"abcd", "four"}, {"abcde", "five"}};
}

class TranslateTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyDbFileModuleOpener::install();
        // The presenter captures this fixture, so TearDown has to remove it before the object is
        // destroyed. Collected messages let a test assert that nothing went wrong along the way.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        // These parameters are static. Resetting them ensures that what a test reads later was not
        // left behind by an earlier one.
        AppUIUtil::downloadStartParameters = DownloadStartParameters();
    }
    void TearDown() override
    {
        // The factory set by the speech test captures a local list by reference, so it must not
        // survive that test.
        MyTestSupport::get().makeTranslateSpeaker = nullptr;
        MyLanguageUtil::setLocaleNameSource(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
        MyDbUtil::releaseInstance();
        MyDbUtil::setModuleOpener(nullptr);
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    /// A word-translation module in the module folder; entries are stored in the module's word order.
    void transl(const QString& code, const QString& wordLanguage, const QString& language, Entries entries)
    {
        MyDbSearchComparator order;
        // The sort uses the application's own comparator rather than plain string order. Being
        // stable, it keeps entries with equal headwords as given: "light" stays "fény" first, then
        // "könnyű", which the lookup test relies on. The list was passed by value, so the caller's
        // copy is untouched.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const auto& a, const auto& b) { return order.compareTexts(a.first, b.first) < 0; });
        ModuleKindWriter::Dictionary d;
        d.params = {{QStringLiteral("DICT_TYPE"), code}, {QStringLiteral("LANGUAGE"), language}};
        // An empty word language leaves the parameter out altogether instead of writing a blank
        // value, which gives a module that declares only its target language.
        if (!wordLanguage.isEmpty())
            d.params.append({QStringLiteral("WORDLANGUAGE"), wordLanguage});
        for (const auto& [headword, text] : entries) {
            ModuleKindWriter::Entry e;
            e.headword = headword;
            e.text = text;
            d.entries.append(e);
        }
        QDir().mkpath(MyDbUtil::getDatabasePath());
        // The code serves both as the DICT_TYPE parameter and as the file name, so two modules in
        // one test need different codes.
        ModuleKindWriter::dictionary(d).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + code + ".transl");
    }
    // Builds a dictionary where only the number of entries matters. Zero padding keeps text order
    // equal to number order: sized(3) gives w0000, w0001 and w0002.
    static Entries sized(int count)
    {
        Entries e;
        for (int i = 0; i < count; ++i)
            e.append({QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("x")});
        return e;
    }

    // Several tests read the table right after this call without a flush, so they rely on the
    // lookup being finished when show() returns. A test that opens several dialogs pops the route
    // and flushes in between.
    std::shared_ptr<MyTranslateDialog> open(const QString& word, const QString& language = "en",
                                            const QString& next = {}, bool canBack = false)
    {
        auto d = std::make_shared<MyTranslateDialog>(word, next, QString(), language, std::nullopt, canBack);
        d->show();
        return d;
    }

    static QList<Row> rows(const MyTranslateDialog& d)
    {
        QList<Row> out;
        for (const auto& row : d.getTableLayout()->rows.list) {
            // Bold is inferred from the first cell having a typeface set at all; which typeface it
            // is goes unchecked. A first child that is not a TextView counts as not bold.
            auto cell = std::dynamic_pointer_cast<TextView>(row->getChildAt(0));
            out.append({MyTranslateDialog::cellText(row, 0), MyTranslateDialog::cellText(row, 1),
                        cell && cell->typeface.has_value()});
        }
        return out;
    }

    static QStringList itemTexts(const ComboBox& box)
    {
        QStringList out;
        for (const auto& item : box.items.list)
            out << item->text;
        return out;
    }

    // A box with no selection yields an empty string, so callers need no null check.
    static QString selectedText(const ComboBox& box) { return box.selectedItem ? box.selectedItem->text : QString(); }

    /// Picks an item as the user does.
    static void pick(ComboBox& box, const QString& text)
    {
        for (const auto& item : box.items.list)
            if (item->text == text) {
                // The listener takes no argument, so the new selection has to be in the box before
                // it is called. Setting the item alone would not run the dialog's reaction.
                box.selectedItem = item;
                box.onItemSelectedListener();
                return;
            }
        // Records a failure without stopping the test; the selection stays as it was.
        ADD_FAILURE() << "no item " << text.toStdString();
    }

    // Buttons of an alert are found by object name, counted from 0, in whichever dialog is on top.
    // The alert must therefore already be showing.
    ButtonWidget* alertButton(int i) { return top()->findChild<ButtonWidget*>(QStringLiteral("alertButton%1").arg(i)); }

    QStringList errors;
};

} // namespace

TEST_F(TranslateTest, LookupsOfTheWordShapes)
{
    // With both directions installed, the language of a case decides the dictionary: "en" searches
    // ENHU and "hu" searches HUEN.
    transl("ENHU", "en", "hu", englishHungarian());
    transl("HUEN", "hu", "en", hungarianEnglish());
    struct Case {
        const char* language;
        const char* word;
        // The word that follows in the text. With "go" and "on", the phrase "go on" is looked up
        // too and takes the first row.
        const char* next;
        QList<Row> expected;
    };
    // Rows are compared in display order, with nothing extra allowed. Stored texts may be changed
    // for display: "lord" finds "LORD" and shows "Lord", and "consecrate" drops its lone "1. ",
    // while "worship" keeps its numbers because it has two meanings.
    const Case cases[] = {
        // A suffix gives the stem; its rows come first, in bold.
        {"en", "blessed", "", {{"bless", "megáld", true}, {"blessing", "áldás", false}}},
        {"en", "happiness", "", {{"happy", "boldog", true}}},
        {"en", "hopping", "", {{"hop", "ugrál", true}, {"hope", "remény", true}, {"to hope", "remél", true}}},
        // The irregular verb found by its past, glossed for a Hungarian dictionary.
        {"en", "went", "", {{"go, went, gone", "megy", true}, {"go", "menni", true}, {"to go", "elmegy", true}}},
        // A present match comes before a past one: saw is not see.
        {"en", "saw", "", {{"saw", "fűrész", true}, {"saw, sawed, sawn", "fűrészel", true}}},
        {"en", "light", "",
         {{"light", "fény", true}, {"light", "könnyű", true}, {"light, lit, lit", "meggyújt", true}}},
        {"en", "Jesus", "", {{"Jesus", "?", false}}},
        // Two letters: exact lookups only; the phrase with the next word goes to the top.
        {"en", "go", "on",
         {{"go on", "folytat", true}, {"go", "menni", true}, {"to go", "elmegy", true},
          {"go, went, gone", "megy", true}}},
        {"en", "lord", "", {{"Lord", "Úr", true}}},
        {"en", "consecrate", "", {{"consecrate", "felszentel", true}}},
        {"en", "worship", "", {{"worship", "1. imád 2. tisztel", true}}},
        // Nothing found: the word with "?", then the first truncation that finds anything.
        {"en", "zebras", "", {{"zebras", "?", false}, {"zebu", "zebu", false}}},
        {"hu", "megszentelte", "", {{"szentel", "sanctify", true}, {"szent", "holy", true}}},
        // Nine letters: cut by at most four (five would leave fewer than five).
        {"hu", "abcdefghi", "", {{"abcde", "five", true}}},
    };
    for (const Case& c : cases) {
        auto d = open(QString::fromUtf8(c.word), QString::fromLatin1(c.language), QString::fromLatin1(c.next));
        EXPECT_EQ(rows(*d), c.expected) << c.word;
        // Stops the test before first() is called on an empty list, which Qt does not allow.
        ASSERT_FALSE(d->getTableLayout()->rows.empty());
        // The first row is selected as soon as the results are in, so the buttons have something
        // to act on without a tap.
        EXPECT_EQ(d->getSelectedRow(), d->getTableLayout()->rows.list.first()) << c.word;
        EXPECT_EQ(d->getProgressLayout()->visibility, View::GONE);
        // No search thread and a hidden progress layout together show that the lookup has ended
        // and cleaned up after itself.
        EXPECT_EQ(d->getMyTranslateSearchThread(), nullptr);
        d->route()->pop();
        flush();
    }
    // Checked once after the loop, so it covers the whole table of cases; joining the messages
    // puts them into the failure output.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TranslateTest, OneWideLookupAddsAtMostTwentyEntries)
{
    transl("ENHU", "en", "hu", englishHungarian());
    auto d = open("star");
    const QList<Row> r = rows(*d);
    // One row for "star" itself plus the twenty allowed by the limit. The twentieth letter is t,
    // so the last row is "start", and "staru" to "starz" are left out.
    ASSERT_EQ(r.size(), 21);
    EXPECT_EQ(r.first(), (Row{"star", "csillag", true}));
    EXPECT_EQ(r.last().word, QStringLiteral("start"));
}

TEST_F(TranslateTest, MergingSkipsKnownPairsAndInsertsAtTheFrontInReverse)
{
    MyVector<QString> words{"a", "b"};
    MyVector<QString> meanings{"1", "2"};
    // Passing false inserts at the front. The pair b/2 is already known and is skipped; c/3 goes
    // to the front, then d/4 goes before it, giving d, c, a, b.
    MyTranslateDialog::addTempToVector({"b", "c", "d"}, {"2", "3", "4"}, words, meanings, false);
    EXPECT_EQ(words.list, QStringList({"d", "c", "a", "b"}));
    EXPECT_EQ(meanings.list, QStringList({"4", "3", "1", "2"}));
    // Without the last argument new pairs are appended. A duplicate means the same word and the
    // same meaning, so a/1 is skipped while a/5 is added as a second "a".
    MyTranslateDialog::addTempToVector({"a", "a"}, {"1", "5"}, words, meanings);
    EXPECT_EQ(words.list, QStringList({"d", "c", "a", "b", "a"}));
    EXPECT_EQ(meanings.list.last(), QStringLiteral("5"));
}

TEST_F(TranslateTest, TheIrregularVerbTableHoldsItsRowsAndGlosses)
{
    // The dialog is never shown here; the table is filled by a direct call, so no module is
    // needed.
    MyTranslateDialog d("", "", "", "en");
    d.fillIrregularVerbs();
    // Present, past, participle and meaning are parallel vectors joined by index. The size is
    // asserted because the loops below index up to 165. Only 145 present forms are distinct, as
    // some verbs take more than one row.
    ASSERT_EQ(d.getIrregularPresentV().size(), 165);
    EXPECT_EQ(QSet<QString>(d.getIrregularPresentV().list.begin(), d.getIrregularPresentV().list.end()).size(), 145);
    QHash<QString, QString> gloss;
    for (int i = 0; i < 165; ++i) {
        const QString present = d.getIrregularPresentV().list.at(i);
        const QString meaning = d.getIrregularMeaningV().list.at(i);
        EXPECT_FALSE(meaning.trimmed().isEmpty()) << present.toStdString();
        EXPECT_FALSE(d.getIrregularPastV().list.at(i).isEmpty());
        EXPECT_FALSE(d.getIrregularParticipleV().list.at(i).isEmpty());
        // "bear" is the exception to the shared gloss: its rows with "borne" and "born" have
        // different meanings, both checked further down.
        if (present == QLatin1String("bear"))
            continue;
        // Both rows of a verb with two forms share the gloss.
        if (gloss.contains(present)) {
            EXPECT_EQ(gloss.value(present), meaning) << present.toStdString();
        }
        gloss.insert(present, meaning);
    }
    struct Case {
        const char* present;
        const char* participle;
        const char* meaning;
    };
    // A row is identified by present and participle together, because the present form alone would
    // not separate the two rows of "bear".
    const Case telling[] = {{"be", "been", "lenni (létige)"}, {"bear", "borne", "elvisel"}, {"bear", "born", "születik"},
                            {"go", "gone", "megy"},           {"saw", "sawn", "fűrészel"},  {"see", "seen", "lát"}};
    for (const Case& c : telling) {
        bool found = false;
        for (int i = 0; i < 165 && !found; ++i)
            if (d.getIrregularPresentV().list.at(i) == QLatin1String(c.present) &&
                d.getIrregularParticipleV().list.at(i) == QLatin1String(c.participle)) {
                found = true;
                EXPECT_EQ(d.getIrregularMeaningV().list.at(i), QString::fromUtf8(c.meaning)) << c.present;
            }
        EXPECT_TRUE(found) << c.present;
    }
}

TEST_F(TranslateTest, NoDictionarySelectedShowsAnEmptyTableAndOffersTheDownload)
{
    transl("ENHU", "en", "hu", englishHungarian());
    // The only module translates from English, so opening with Hungarian leaves the dictionary box
    // without items and nothing is searched.
    auto d = open("szent", "hu");
    EXPECT_TRUE(itemTexts(*d->getSearchDbSpinner()).isEmpty());
    EXPECT_TRUE(d->getTableLayout()->rows.empty());
    EXPECT_EQ(d->getSelectedRow(), nullptr);
    flush();
    // The two routes are the dialog and the question on top of it.
    ASSERT_EQ(routes().size(), 2) << "the download question follows the first frame";
    click(alertButton(1)); // Yes
    // The dialog is gone and the download parameters are filled in only after this delay has been
    // played out.
    clock.advance(1500);
    flush();
    EXPECT_FALSE(d->isShowing());
    EXPECT_EQ(AppUIUtil::downloadStartParameters.category, QStringLiteral("TRANSL"));
    EXPECT_TRUE(AppUIUtil::downloadStartParameters.wordTranslations);
    EXPECT_FALSE(AppUIUtil::downloadStartParameters.bibles);
    EXPECT_FALSE(AppUIUtil::downloadStartParameters.ask);
}

TEST_F(TranslateTest, ClosingButtonReadsCancelFromALink)
{
    for (bool canBack : {false, true}) {
        auto d = open("go", "en", {}, canBack);
        EXPECT_EQ(d->getCloseButton()->text, canBack ? QStringLiteral("  Cancel  ") : QStringLiteral("  Close  "));
        d->route()->pop();
        flush();
    }
    // The text views open it through its interface, with the tapped word trimmed.
    MyTranslateDialogInterface::instance().openTranslateDialog(QStringLiteral(" word "), {}, {}, QStringLiteral("en"),
                                                               std::nullopt, true);
    // The result is null both when nothing is open and when the top dialog is of another kind, so
    // the single assertion below covers both.
    auto* shown = top() ? dynamic_cast<MyTranslateDialog*>(static_cast<MyDialog*>(top()->keepAlive.get())) : nullptr;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSearchEditText()->getText(), QStringLiteral("word"));
    EXPECT_EQ(shown->getCloseButton()->text, QStringLiteral("  Cancel  "));
}

TEST_F(TranslateTest, LanguagesAndDictionaryLabelsAndThePickedDictionaryIsStored)
{
    transl("ENHU", "en", "hu", englishHungarian());
    transl("HUEN", "hu", "en", hungarianEnglish());
    transl("ENDE", "en", "de", sized(3));
    transl("NOWL", "", "fr", sized(1));
    // "grc" belongs to no module. It still appears among the languages because the caller asked
    // for it, but it has no dictionary to offer.
    auto d = open("go", "grc");
    // The translation languages of the installed modules and the caller's language.
    EXPECT_EQ(itemTexts(*d->getSearchFromLangSpinner()), QStringList({"de", "en", "fr", "grc", "hu"}));
    EXPECT_EQ(selectedText(*d->getSearchFromLangSpinner()), QStringLiteral("grc"));
    EXPECT_TRUE(itemTexts(*d->getSearchDbSpinner()).isEmpty());

    // Only modules whose word language is "en" are listed. HUEN starts from Hungarian and NOWL
    // declares no word language, so neither appears. Labels consist of target language and code,
    // and are sorted.
    pick(*d->getSearchFromLangSpinner(), "en");
    EXPECT_EQ(itemTexts(*d->getSearchDbSpinner()), QStringList({"de  (ENDE)", "hu  (ENHU)"}));
    EXPECT_TRUE(d->getTableLayout()->rows.empty()) << "picking a language searches nothing";
    pick(*d->getSearchDbSpinner(), "hu  (ENHU)");
    // The choice is stored per source language, with the language code at the end of the key.
    EXPECT_EQ(setting("TRANSLATE_en"), QStringLiteral("ENHU"));
    EXPECT_TRUE(d->getTableLayout()->rows.empty()) << "picking a dictionary searches nothing";
    d->route()->pop();
    flush();

    // The stored choice wins while its module is installed.
    setting("TRANSLATE_en", "ENDE");
    auto again = open("go");
    EXPECT_EQ(selectedText(*again->getSearchDbSpinner()), QStringLiteral("de  (ENDE)"));
    again->route()->pop();
    flush();
    // No module has this code, so the stored choice is passed over. ENDE is then selected although
    // ENHU has far more entries.
    setting("TRANSLATE_en", "GONE");
    auto third = open("go");
    EXPECT_EQ(selectedText(*third->getSearchDbSpinner()), QStringLiteral("de  (ENDE)")) << "first item by label";
}

// A default is not remembered as a choice. If opening the dialog stored it, the second dialog
// would still select DE5 after the locale changed.
TEST_F(TranslateTest, DefaultDictionaryPrefersTheLocaleThenTheInterfaceLanguageThenTheMostEntries)
{
    setting("LANGUAGE", "hu");
    MyLanguageUtil::clearCurLanguageCode();
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("de_DE"); });
    transl("DE1", "en", "de", sized(1));
    transl("DE5", "en", "de", sized(5));
    transl("HU9", "en", "hu", sized(9));
    transl("FR9", "en", "fr", sized(9));
    // The locale asks for "de" and beats the interface language "hu", even though HU9 is larger.
    // Between the two German modules, DE5 wins with 5 entries against 1.
    auto d = open("w0001");
    EXPECT_EQ(selectedText(*d->getSearchDbSpinner()), QStringLiteral("de  (DE5)"));
    d->route()->pop();
    flush();

    // No module translates into Italian, so the interface language decides and selects HU9 over
    // the equally large FR9.
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("it_IT"); });
    auto d2 = open("w0001");
    EXPECT_EQ(selectedText(*d2->getSearchDbSpinner()), QStringLiteral("hu  (HU9)"));
    d2->route()->pop();
    flush();

    setting("LANGUAGE", "sk");
    MyLanguageUtil::clearCurLanguageCode();
    // Neither "it" nor "sk" has a module. The first label wins, so DE1 is selected and the number
    // of entries plays no part.
    auto d3 = open("w0001");
    EXPECT_EQ(selectedText(*d3->getSearchDbSpinner()), QStringLiteral("de  (DE1)"));
}

TEST_F(TranslateTest, SwapTurnsTheTargetLanguageIntoTheWordLanguageAndLooksTheFieldUp)
{
    transl("ENHU", "en", "hu", englishHungarian());
    transl("HUEN", "hu", "en", hungarianEnglish());
    auto d = open("go");
    ASSERT_EQ(selectedText(*d->getSearchDbSpinner()), QStringLiteral("hu  (ENHU)"));
    // The field now differs from the word the dialog was opened with, which proves that swapping
    // searches the field's text.
    d->getSearchEditText()->setText(QStringLiteral("szent"));
    d->swapButtonClicked();
    EXPECT_EQ(selectedText(*d->getSearchFromLangSpinner()), QStringLiteral("hu"));
    EXPECT_EQ(selectedText(*d->getSearchDbSpinner()), QStringLiteral("en  (HUEN)"));
    ASSERT_FALSE(d->getTableLayout()->rows.empty());
    EXPECT_EQ(rows(*d).first(), (Row{"szent", "holy", true}));

    // With no dictionary selected, swap changes nothing.
    d->getSearchDbSpinner()->selectedItem.reset();
    d->swapButtonClicked();
    EXPECT_EQ(selectedText(*d->getSearchFromLangSpinner()), QStringLiteral("hu"));
}

TEST_F(TranslateTest, CopyReadAndShareActOnTheSelectedRowAndTheField)
{
    transl("ENHU", "en", "hu", englishHungarian());
    struct Spoken {
        QString language;
        QString text;
    };
    QList<Spoken> spoken;
    // Stands in for real speech output. Initialising reports success at once, and each request is
    // noted in the test's list instead of being spoken.
    class RecordingSpeaker : public MyTranslateSpeaker {
    public:
        explicit RecordingSpeaker(QList<Spoken>* spoken) : out(spoken) {}
        QCoro::Task<bool> initTTS(QString) override { co_return true; }
        QCoro::Task<> speakTTS(QString language, QString text) override
        {
            out->append({language, text});
            // This statement makes the function a coroutine; without it a Task object would have
            // to be returned explicitly.
            co_return;
        }
        QList<Spoken>* out;
    };
    // Installed before the dialog is opened, so the reading button gets the recorder.
    MyTestSupport::get().makeTranslateSpeaker = [&] { return std::make_shared<RecordingSpeaker>(&spoken); };
    auto d = open("blessed");
    ASSERT_EQ(rows(*d).size(), 2);

    // The first row counts as selected without a tap.
    d->copyButtonClicked();
    ASSERT_EQ(routes().size(), 2);
    EXPECT_EQ(textOf(alertButton(0)), QStringLiteral("Copy: bless = megáld"));
    EXPECT_EQ(textOf(alertButton(1)), QStringLiteral("Copy: bless"));
    EXPECT_EQ(textOf(alertButton(2)), QStringLiteral("Copy: megáld"));
    click(alertButton(2));
    flush();
    EXPECT_EQ(services.clipboard.content, QStringLiteral("megáld"));

    // A tap selects another row.
    d->getTableLayout()->rows.list.at(1)->getChildAt(1)->onClickListener();
    EXPECT_EQ(d->getSelectedRow(), d->getTableLayout()->rows.list.at(1));
    EXPECT_TRUE(d->getSelectedRow()->backgroundColor.has_value());
    EXPECT_NE(d->getSelectedRow()->backgroundColor->alpha(), 0);
    EXPECT_EQ(d->getTableLayout()->rows.list.at(0)->backgroundColor->alpha(), 0);
    // Reading speaks the headword of the selected row in the source language, not its translation
    // and not the text in the field.
    d->readingButtonClicked();
    flush();
    ASSERT_EQ(spoken.size(), 1);
    EXPECT_EQ(spoken.at(0).text, QStringLiteral("blessing"));
    EXPECT_EQ(spoken.at(0).language, QStringLiteral("en"));

    // Sharing works from the field, unlike copying and reading, so "typed" is sent while the row
    // "blessing" is still selected.
    d->getSearchEditText()->setText(QStringLiteral("typed"));
    d->shareButtonClicked();
    ASSERT_EQ(services.share.shared.size(), 1u);
    EXPECT_EQ(services.share.shared.at(0).text, QStringLiteral("typed"));

    // Look up searches the field with no following words; an empty result leaves nothing to act on.
    d->getSearchEditText()->setText(QStringLiteral("qqqq"));
    d->searchButtonClicked();
    // A search without a match still leaves one row, the searched word with a question mark, so
    // taking the first row is valid.
    ASSERT_EQ(rows(*d).size(), 1);
    EXPECT_EQ(rows(*d).first().meaning, QStringLiteral("?"));
}
