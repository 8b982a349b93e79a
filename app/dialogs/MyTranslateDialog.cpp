/*
 * Looks words up in a translation module and shows headwords with their meanings in a table the
 * user can copy from or have read aloud. initState builds the controls, loads the irregular verbs
 * and starts a search task; search2 collects the results and makeTable turns them into rows. Two
 * parallel lists carry headwords and meanings, and a third, the forms, carries spellings tried: it
 * feeds the phrase and prefix steps and decides which rows come first, in bold. The verbs must be
 * loaded before a search, and the language chosen before the module list is filled.
 */
#include "dialogs/MyTranslateDialog.h"

#include "dialogs/MyTranslateSearchThread.h"
#include "dialogs/MyTranslateSpeaker.h"

#include "db/MyDbSearchComparator.h"
#include "db/MyDictDbFile.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "textstyle/Typeface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ProgressBar.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilSort.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {

// Endings cut from an English word to reach its stem. All that fit are tried, not just the first:
// "darkness" yields "dark" through "ness" and "darknes" through "s", so the order here affects
// only the order of the hits.
const QStringList& translateSuffixesEn()
{
    static const QStringList list{QStringLiteral("less"), QStringLiteral("ness"), QStringLiteral("es"),
                                  QStringLiteral("ers"),  QStringLiteral("s"),    QStringLiteral("ing"),
                                  QStringLiteral("ed"),   QStringLiteral("d"),    QStringLiteral("fully"),
                                  QStringLiteral("ful"),  QStringLiteral("ly"),   QStringLiteral("y"),
                                  QStringLiteral("est"),  QStringLiteral("er"),   QStringLiteral("al"),
                                  QStringLiteral("ance"), QStringLiteral("able"), QStringLiteral("tion")};
    return list;
}

const QStringList& translatePrefixesEn()
{
    static const QStringList list{QStringLiteral("dis"), QStringLiteral("a"),   QStringLiteral("de"),
                                  QStringLiteral("be"),  QStringLiteral("un"),  QStringLiteral("pre"),
                                  QStringLiteral("pro"), QStringLiteral("pos"), QStringLiteral("re"),
                                  QStringLiteral("en"),  QStringLiteral("in"),  QStringLiteral("out"),
                                  QStringLiteral("over")};
    return list;
}

const QStringList& translatePrefixesHu()
{
    static const QStringList list = [] {
        QStringList l;
        for (const char* p : {"fel",   "föl",    "le",    "meg",    "ki",    "be",    "bé",    "át",    "össze",
                              "vissza", "el",    "rá",    "ide",    "oda",   "szét",  "elé",   "felé",  "felől",
                              "belé",  "ellene", "felül", "alul",   "körül", "mellől", "rajta", "együtt", "alá",
                              "alól",  "fölé",   "által", "elöl",   "elől",  "félre", "hozzá", "tova"})
            l.append(QString::fromUtf8(p));
        return l;
    }();
    return list;
}

// Rows are told apart by the pair, not the headword, so one word may appear with two meanings. The
// comparison is case-sensitive.
bool translateHasPair(const MyVector<QString>& words, const MyVector<QString>& meanings, const QString& w,
                      const QString& m)
{
    for (int i = 0; i < words.size() && i < meanings.size(); ++i)
        if (words.list.at(i) == w && meanings.list.at(i) == m)
            return true;
    return false;
}

// The name is kept out of the cutting steps: the suffix "s" would shorten it to "Jesu", and the
// fallback would go as far as "Jes".
bool isJesus(const QString& text) { return text.compare(QLatin1String("Jesus"), Qt::CaseInsensitive) == 0; }

/// An entry's text as a meaning: line breaks as line feeds, a lone sense number dropped.
QString translateMeaning(QString text)
{
    text.replace(QLatin1String("<br>"), QLatin1String("\n"));
    text.replace(QLatin1String("<br/>"), QLatin1String("\n"));
    text.replace(QLatin1String("<br />"), QLatin1String("\n"));
    text = text.trimmed();
    // The number goes only when it stands alone: "1. house" becomes "house", but "1. house 2.
    // home" keeps its numbering. A 2 or 3 anywhere counts as a further sense, so "1. born in 1920"
    // also stays as it is.
    for (const QLatin1String number : {QLatin1String("1."), QLatin1String("1 ")}) {
        if (text.startsWith(number) && !text.contains(QLatin1Char('2')) && !text.contains(QLatin1Char('3')))
            text = text.mid(2).trimmed();
    }
    return text;
}

} // namespace

MyTranslateDialog::MyTranslateDialog(QString firstWord, QString secondWord, QString thirdWord, QString language,
                                     std::optional<VerseParam> /*verse*/, bool withBack)
    : boldTypeface(Typeface::create2(Typeface::SERIF(), 1))
{
    this->word = std::move(firstWord);
    this->nextWord = std::move(secondWord);
    this->afterNextWord = std::move(thirdWord);
    this->moduleLanguage = std::move(language);
    this->canBack = withBack;
    tableLayout = std::make_shared<TableLayout>();
    tableLayout->id = QStringLiteral("translateTableLayout");
    progressLayout = std::make_shared<LinearLayout>();
    progressLayout->id = QStringLiteral("translateProgressLayout");
    setDesignedDialog();
}

MyTranslateDialog::~MyTranslateDialog() noexcept = default;

void MyTranslateDialog::initState()
{
    MyDialog::initState();
    try {
        // Speech is optional: a failure is reported and leaves myPlayMp3 null, which
        // readingButtonClicked checks, while the rest of the dialog is still built.
        myPlayMp3 = MyTranslateSpeaker::create();
    } catch (...) {
        myPlayMp3.reset();
        MyUtil::msgError(std::current_exception());
    }

    readingButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Start_reading")));
    readingButton->id = QStringLiteral("translateReadingButton");
    readingButton->setImageDrawable(SpecUtil::getReadingIcon(readingButton.get()));
    readingButton->onClickListener = [this] { MyUtil::runGuarded([this] { readingButtonClicked(); }); };
    copyButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Copy")));
    copyButton->id = QStringLiteral("translateCopyButton");
    copyButton->setImageDrawable(SpecUtil::getCopyIcon(copyButton.get()));
    copyButton->onClickListener = [this] { MyUtil::runGuarded([this] { copyButtonClicked(); }); };
    shareButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Share")));
    shareButton->id = QStringLiteral("translateShareButton");
    shareButton->setImageDrawable(SpecUtil::getShareIcon(shareButton.get()));
    shareButton->onClickListener = [this] { MyUtil::runGuarded([this] { shareButtonClicked(); }); };
    closeButton = std::make_shared<MyButtonBlue>();
    closeButton->id = QStringLiteral("translateCloseButton");
    closeButton->text = QStringLiteral("  ") +
                        MyUtil::fordit2(canBack ? QStringLiteral("Cancel") : QStringLiteral("Close")) +
                        QStringLiteral("  ");
    closeButton->onClickListener = [this] { MyUtil::launch(dismiss()); };

    searchEditText = std::make_shared<EditText>();
    searchEditText->id = QStringLiteral("translateSearchEditText");
    searchEditText->setSingleLine();
    searchEditText->textInputAction = TextInputAction::Done;
    searchEditText->setText(word);

    const QColor spinnerBackground = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    // Holds each language once. Adding moduleLanguage even when no module has it gives
    // setSelectedItem below an entry to select.
    MyVector<QString> languages;
    MyDbUtil* registry = MyDbUtil::getInstance();
    for (const auto& db : registry->transDbV.list) {
        if (!db)
            continue;
        const QString language = db->getLanguage();
        if (!languages.contains(language))
            languages.add(language);
    }
    if (!languages.contains(moduleLanguage))
        languages.add(moduleLanguage);
    std::sort(languages.list.begin(), languages.list.end());
    searchFromLangSpinner = std::make_shared<ComboBox>();
    searchFromLangSpinner->id = QStringLiteral("translateLanguageSpinner");
    for (const QString& language : languages.list)
        searchFromLangSpinner->addItem(QVariant(language));
    searchFromLangSpinner->setSelectedItem(QVariant(moduleLanguage));
    searchFromLangSpinner->backgroundColor = spinnerBackground;
    searchFromLangSpinner->onItemSelectedListener = [this] {
        MyUtil::runGuarded([this] { onItemSelected(searchFromLangSpinner.get()); });
    };
    searchDbSpinner = std::make_shared<ComboBox>();
    searchDbSpinner->id = QStringLiteral("translateDbSpinner");
    searchDbSpinner->backgroundColor = spinnerBackground;
    searchDbSpinner->onItemSelectedListener = [this] {
        MyUtil::runGuarded([this] { onItemSelected(searchDbSpinner.get()); });
    };

    searchButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Look_up")));
    searchButton->id = QStringLiteral("translateSearchButton");
    searchButton->setImageDrawable(SpecUtil::getSearchIcon(searchButton.get()));
    searchButton->onClickListener = [this] { MyUtil::runGuarded([this] { searchButtonClicked(); }); };
    swapButton = std::make_shared<MyToolBarButton>(QString());
    swapButton->id = QStringLiteral("translateSwapButton");
    swapButton->setImageDrawable(SpecUtil::getRefreshIcon(swapButton.get()));
    swapButton->onClickListener = [this] { MyUtil::runGuarded([this] { swapButtonClicked(); }); };

    fillDbSpinner();

    // The search row.
    auto searchRow = std::make_shared<LinearLayout>();
    searchRow->orientation = LinearLayout::HORIZONTAL;
    searchRow->layout_width = View::MATCH_PARENT;
    searchRow->layout_height = View::WRAP_CONTENT;
    searchRow->setGravity(QStringLiteral("center_vertical"));
    auto label = std::make_shared<TextView>();
    label->setText(MyUtil::fordit2(QStringLiteral("Translate")) + QStringLiteral(":"));
    label->layout_width = View::WRAP_CONTENT;
    label->setLayoutMargin(0, 0, 5, 0);
    label->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    searchEditText->layout_width = View::MATCH_PARENT;
    searchEditText->layout_weight = 1;
    searchRow->addView(label);
    searchRow->addView(searchEditText);
    searchRow->addView(searchButton);

    // The choice row.
    auto choiceRow = std::make_shared<LinearLayout>();
    choiceRow->orientation = LinearLayout::HORIZONTAL;
    choiceRow->layout_width = View::MATCH_PARENT;
    choiceRow->layout_height = View::WRAP_CONTENT;
    choiceRow->setGravity(QStringLiteral("center_vertical"));
    searchFromLangSpinner->layout_width = 70;
    LayoutParams swapParams;
    SpecUtil::fillIconResizeParam(swapParams, swapButton.get());
    swapButton->setLayoutParams(swapParams);
    searchDbSpinner->layout_width = View::MATCH_PARENT;
    searchDbSpinner->layout_weight = 1;
    choiceRow->addView(searchFromLangSpinner);
    choiceRow->addView(swapButton);
    choiceRow->addView(searchDbSpinner);

    progressLayout->orientation = LinearLayout::HORIZONTAL;
    progressLayout->layout_width = View::MATCH_PARENT;
    progressLayout->layout_height = View::WRAP_CONTENT;
    auto progress = std::make_shared<ProgressBar>();
    progress->setIndeterminate();
    progress->layout_width = View::MATCH_PARENT;
    progress->setPadding(5, 5, 5, 5);
    progressLayout->children = {progress};

    auto scroll = std::make_shared<ScrollViewA>();
    scroll->id = QStringLiteral("translateScroll");
    scroll->layout_width = View::MATCH_PARENT;
    scroll->layout_height = View::MATCH_PARENT;
    scroll->layout_weight = 1;
    scroll->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    tableLayout->layout_width = View::MATCH_PARENT;
    scroll->addView(tableLayout);

    addDialogContent([searchRow] { return std::static_pointer_cast<View>(searchRow); });
    addDialogContent([choiceRow] { return std::static_pointer_cast<View>(choiceRow); });
    addDialogContent([this] { return std::static_pointer_cast<View>(progressLayout); });
    addDialogContent([scroll] { return std::static_pointer_cast<View>(scroll); });
    for (const auto& button : {readingButton, copyButton, shareButton}) {
        LayoutParams params;
        SpecUtil::fillIconResizeParam(params, button.get());
        button->setLayoutParams(params);
        addDialogButton(button);
    }
    addDialogButton(closeButton);

    searchEditText->clearFocus();
    // Comes before search, since search2 reads the verb lists. A missing or damaged table throws
    // out of initState, so neither the search nor the download question is started.
    fillIrregularVerbs();
    search(word, nextWord, afterNextWord);

    // The weak pointer keeps a waiting question from prolonging the dialog's life; if the dialog
    // is gone by then, nothing is asked. It works only for a dialog owned by a shared pointer, as
    // in openTranslateDialog.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    // Queued: the question must stand above this dialog, whose layer opens
    // only after its set-up.
    const auto askForDownload = [weak] {
            auto self = std::dynamic_pointer_cast<MyTranslateDialog>(weak.lock());
            if (!self || self->searchDbSpinner->getCount() > 0)
                return;
            MyUtil::msgYesNo(
                QString(), MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_modules_for_translation_")),
                [weak] {
                    auto dialog = weak.lock();
                    if (!dialog)
                        return;
                    // The parameters are a shared static object, so the unwanted kinds are
                    // switched off explicitly and not left at earlier values. They are set before
                    // dismiss, whose callback opens the window.
                    DownloadStartParameters& start = AppUIUtil::downloadStartParameters;
                    start.category = QStringLiteral("TRANSL");
                    start.ask = false;
                    start.bibles = false;
                    start.dictionaries = false;
                    start.crossReferences = false;
                    start.wordTranslations = true;
                    start.maps = false;
                    MyUtil::launch(dialog->dismiss([] { AppUIUtil::openDownloadWindow2(); }));
                },
                {});
    };
    QMetaObject::invokeMethod(
        qApp, [askForDownload] { MyUtil::post(askForDownload, true); }, Qt::QueuedConnection);
}

QString MyTranslateDialog::getSelectedLanguage() const
{
    if (!searchFromLangSpinner || !searchFromLangSpinner->selectedItem)
        return QStringLiteral("en");
    return searchFromLangSpinner->selectedItem->code.toString();
}

// Null when nothing is selected, when no module is found for the code, or when it is not a
// MyDictDbFile; callers must test for that.
std::shared_ptr<MyDictDbFile> MyTranslateDialog::getSelectedDict() const
{
    if (!searchDbSpinner || !searchDbSpinner->selectedItem)
        return nullptr;
    return std::dynamic_pointer_cast<MyDictDbFile>(
        MyDbUtil::getTransDb(searchDbSpinner->selectedItem->code.toString()));
}

// Offers the modules whose WORDLANGUAGE equals the chosen language, then selects one: the stored
// choice if it is still offered, else the largest module translating into the locale's language,
// else the largest into the interface language, else the first in the list. It must run again
// whenever the language changes.
void MyTranslateDialog::fillDbSpinner()
{
    const QString language = getSelectedLanguage();
    searchDbSpinner->clearItems();
    MyDbUtil* registry = MyDbUtil::getInstance();
    struct Candidate {
        QString code;
        QString label;
        std::shared_ptr<MyDb> db;
    };
    QList<Candidate> candidates;
    for (int i = 0; i < registry->transDbV.size(); ++i) {
        const auto& db = registry->transDbV.list.at(i);
        if (!db)
            continue;
        const QString wordLanguage = db->getDbParameter(QStringLiteral("WORDLANGUAGE"));
        // The null test matters beside the comparison: Qt treats a null string as equal to an
        // empty one, so with an empty language a module lacking the parameter would match.
        if (wordLanguage.isNull() || wordLanguage != language)
            continue;
        const QString code = i < registry->transCodeV.size() ? registry->transCodeV.list.at(i) : db->getModuleCode();
        candidates.append({code, db->getLanguage() + QStringLiteral("  (") + code + QStringLiteral(")"), db});
    }
    // The list is shown by label, but candidates stays in registry order, because the choice of
    // the largest module below settles ties by that order.
    QList<Candidate> sorted = candidates;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Candidate& a, const Candidate& b) { return a.label < b.label; });
    for (const Candidate& c : sorted)
        searchDbSpinner->addItem(QVariant(c.code), c.label);

    const QString stored =
        AppUtil::getSysDataDb()->getProperty(QStringLiteral("TRANSLATE_") + language, QString());
    if (!stored.isEmpty() && MyDbUtil::getTransDb(stored)) {
        for (const Candidate& c : candidates)
            if (c.code == stored) {
                searchDbSpinner->setSelectedItem(QVariant(c.code));
                return;
            }
    }
    const QString locale = MyLanguageUtil::getLocaleLanguage();
    const QString ui = MyLanguageUtil::getCurLanguageCode();
    const Candidate* first = nullptr;
    const Candidate* second = nullptr;
    int firstCount = -1;
    int secondCount = -1;
    // Starting at -1 lets a module without rows win when it is the only one, and the strict
    // comparison keeps the earlier of equals: counts 0, 8000, 8000 give the second module. first
    // and second point into candidates, which must not change before the selection is made.
    for (const Candidate& c : candidates) {
        const int count = c.db->getItemRowCount();
        const QString target = c.db->getLanguage();
        if (target == locale && count > firstCount) {
            first = &c;
            firstCount = count;
        }
        if (target == ui && count > secondCount) {
            second = &c;
            secondCount = count;
        }
    }
    if (first)
        searchDbSpinner->setSelectedItem(QVariant(first->code));
    else if (second)
        searchDbSpinner->setSelectedItem(QVariant(second->code));
    else
        searchDbSpinner->setSelection(0);
}

// A new language refills the modules; a new module is stored as the choice for that language,
// under a key such as TRANSLATE_en, which fillDbSpinner reads back. Neither branch starts a search
// itself.
void MyTranslateDialog::onItemSelected(ComboBox* spinner)
{
    if (spinner == searchFromLangSpinner.get()) {
        fillDbSpinner();
        return;
    }
    if (spinner == searchDbSpinner.get()) {
        auto dict = getSelectedDict();
        if (!searchFromLangSpinner->selectedItem || !dict)
            return;
        AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("TRANSLATE_") + getSelectedLanguage(),
                                                dict->getDictModuleCode());
    }
}

void MyTranslateDialog::search(const QString& w, const QString& next, const QString& afterNext)
{
    progressLayout->setVisibility(View::VISIBLE);
    // Held here too: the task clears the dialog's reference when it ends.
    auto task = std::make_shared<MyTranslateSearchThread>(w, next, afterNext, this);
    // Set before start, so that a task that ends at once can clear it. Set afterwards, it would
    // keep a finished task, and searchButtonClicked would ask whether to stop a process that is
    // over.
    myTranslateSearchThread = task;
    task->start();
    requestRefresh();
}

// Finds a starting row by binary search, then walks on through the neighbours; returns whether a
// headword equal to the form, ignoring case, was met. Pairs are added even when it returns false,
// so a caller that wants exact hits only must go through probe. With wide off just one row is
// examined.
bool MyTranslateDialog::addSearch(MyDictDbFile& module, const QString& form, MyVector<QString>& words,
                                  MyVector<QString>& meanings, bool wide)
{
    MyDataStore* items = module.getItemDS();
    const int column = module.getItemWordScriptColumn();
    if (!items || column < 0)
        return false;
    const int rowCount = module.getItemRowCount();
    if (rowCount <= 0)
        return false;
    const int start =
        MyUtilSort::binaryFindDS(*items, column, QVariant(form), false, wide, module.getComparator());
    if (start < 0 || start >= rowCount)
        return false;
    const QString formUpper = form.toUpper();
    const QString formLower = form.toLower();
    int added = 0;
    bool exact = false;
    for (int row = start; row < rowCount; ++row) {
        QString headword = items->getStringValueAt2(row, column);
        const QString upper = headword.toUpper();
        // Either text may be the longer: the form "run" accepts "runner", and the form "running"
        // accepts "run". The first row that fits neither way ends the walk, which relies on the
        // rows being sorted so that matching ones lie together.
        if (!upper.startsWith(formUpper) && !formUpper.startsWith(upper))
            return exact;
        if (headword.toLower() == formLower)
            exact = true;
        const QString meaning = translateMeaning(module.getDbItemDescription(row));
        // Headwords all in capitals are shown with one: "ABRAHAM" becomes "Abraham", while a
        // single "A" becomes "a". This follows the comparisons above and precedes the duplicate
        // test, which thus sees the displayed spelling.
        if (headword == upper) {
            headword = headword.toLower();
            if (headword.size() >= 2)
                headword[0] = headword.at(0).toUpper();
        }
        if (!translateHasPair(words, meanings, headword, meaning)) {
            words.add(headword);
            meanings.add(meaning);
            ++added;
        }
        // Pairs already listed are not counted, so a repeated wide search can pass over them and
        // still add 20 new ones.
        if (added >= 20 || !wide)
            return exact;
    }
    return exact;
}

// At the front, each pair is inserted at position 0, so a group arrives reversed: A, B placed
// before X gives B, A, X. A pair already present is skipped and keeps its place.
void MyTranslateDialog::addTempToVector(const MyVector<QString>& tempWords, const MyVector<QString>& tempMeanings,
                                        MyVector<QString>& words, MyVector<QString>& meanings, bool addToEnd)
{
    for (int i = 0; i < tempWords.size() && i < tempMeanings.size(); ++i) {
        const QString& w = tempWords.list.at(i);
        const QString& m = tempMeanings.list.at(i);
        if (translateHasPair(words, meanings, w, m))
            continue;
        if (addToEnd) {
            words.add(w);
            meanings.add(m);
        } else {
            words.list.insert(0, w);
            meanings.list.insert(0, m);
        }
    }
}

// Tries a guessed spelling and keeps it only if the lookup meets that very headword. addSearch
// also gathers near matches, so it fills temporary lists that are dropped when it reports no exact
// hit. Only a successful candidate joins the forms, and only if recorded is set.
void MyTranslateDialog::probe(MyDictDbFile& module, const QString& candidate, bool recorded,
                              MyVector<QString>& words, MyVector<QString>& meanings, MyVector<QString>& forms,
                              bool wideLookup, bool atFront)
{
    MyVector<QString> tempWords;
    MyVector<QString> tempMeanings;
    if (!addSearch(module, candidate, tempWords, tempMeanings, false))
        return;
    if (wideLookup)
        addSearch(module, candidate, tempWords, tempMeanings, true);
    if (recorded)
        forms.add(candidate);
    addTempToVector(tempWords, tempMeanings, words, meanings, !atFront);
}

// Works from the word itself through its grammatical forms and phrases to stems without a prefix,
// and falls back to shorter beginnings if all that finds nothing. Earlier steps add to forms,
// which later ones read, so their order matters. Without a module it goes straight to makeTable,
// which then empties the table and hides the progress bar.
void MyTranslateDialog::search2(const QString& w, const QString& u, const QString& v)
{
    // makeTable selects a row only when none is selected, so the row of the previous search has to
    // be dropped first.
    selectedRow.reset();
    MyVector<QString> words;
    MyVector<QString> meanings;
    MyVector<QString> forms;
    forms.add(w);
    const QString language = getSelectedLanguage();
    const bool english = language == QLatin1String("en");
    static const QStringList none;
    const QStringList& suffixes = english ? translateSuffixesEn() : none;
    const QStringList& prefixes =
        english ? translatePrefixesEn() : (language == QLatin1String("hu") ? translatePrefixesHu() : none);
    const QString to = QStringLiteral("to ");

    const std::shared_ptr<MyDictDbFile> dict = getSelectedDict();
    if (dict) {
        MyDictDbFile& db = *dict;
        const bool wide = w.size() >= 3;
        // Probes of the English stem shapes: s, to s, se, to se, and the y and
        // doubled-consonant forms.
        const auto stemShapes = [&](const QString& s, bool recorded) {
            probe(db, s, recorded, words, meanings, forms);
            probe(db, to + s, recorded, words, meanings, forms);
            probe(db, s + QLatin1Char('e'), recorded, words, meanings, forms);
            probe(db, to + s + QLatin1Char('e'), recorded, words, meanings, forms);
            // Undoes a spelling change before the ending: "tried" without "ed" is "tri", which
            // gives "try".
            if (s.endsWith(QLatin1Char('i'))) {
                const QString y = s.left(s.size() - 1) + QLatin1Char('y');
                probe(db, y, recorded, words, meanings, forms);
                probe(db, to + y, recorded, words, meanings, forms);
            }
            // "stopped" without "ed" is "stopp", which gives "stop" here. The variant "stope" is
            // probed as well and dropped unless it is a headword.
            if (s.size() >= 2 && s.at(s.size() - 1) == s.at(s.size() - 2)) {
                const QString t = s.left(s.size() - 1);
                probe(db, t, recorded, words, meanings, forms);
                probe(db, to + t, recorded, words, meanings, forms);
                probe(db, t + QLatin1Char('e'), recorded, words, meanings, forms);
                probe(db, to + t + QLatin1Char('e'), recorded, words, meanings, forms);
            }
        };

        // The single-row search goes first so that its hit heads the list; the wide one adds
        // neighbours, and the pair test drops the repeat. For a word under three characters both
        // calls are the same and the second adds nothing.
        addSearch(db, w, words, meanings, false);
        addSearch(db, w, words, meanings, wide);
        if (english) {
            addSearch(db, to + w, words, meanings, wide);
            // Recorded whether or not it was found: a verb listed as "to go" is then shown in
            // bold, and the phrase step also tries "to go out".
            forms.add(to + w);

            // The verb lists are searched without the leading "to ", by present, past and
            // participle in turn; the first match decides. With a row go, went, gone, the input
            // "went" leads on to "go".
            const QString base = w.startsWith(to) ? w.mid(to.size()) : w;
            int row = irregularPresentV.indexOf(base);
            if (row < 0)
                row = irregularPastV.indexOf(base);
            if (row < 0)
                row = irregularParticipleV.indexOf(base);
            if (row >= 0) {
                const QString present = irregularPresentV.list.at(row);
                // The table's own meaning is used only for modules translating into Hungarian. The
                // joined text, such as "go, went, gone", is recorded as a form too, which puts its
                // row into the bold group.
                if (db.getLanguage() == QLatin1String("hu")) {
                    const QString joined = present + QStringLiteral(", ") + irregularPastV.list.at(row) +
                                           QStringLiteral(", ") + irregularParticipleV.list.at(row);
                    words.add(joined);
                    meanings.add(irregularMeaningV.list.at(row));
                    forms.add(joined);
                }
                probe(db, present, true, words, meanings, forms, false);
                addSearch(db, to + present, words, meanings, wide);
                forms.add(to + present);
            }

            if (!isJesus(w)) {
                const QString upper = w.toUpper();
                for (const QString& suffix : suffixes) {
                    if (!upper.endsWith(suffix.toUpper()))
                        continue;
                    const QString s = w.left(w.size() - suffix.size());
                    // A stem needs three characters: "used" gives "use" through "d", but not "us"
                    // through "ed".
                    if (s.size() >= 3)
                        stemShapes(s, true);
                }
            }
        } else {
            // Other languages have no suffix list, so one to seven characters are cut from the
            // end. At least three must remain, or five once five or more are cut: a word of nine
            // is tried at 8, 7, 6 and 5, then the loop stops because 4 would be left. Later cuts
            // leave even less, so breaking loses nothing.
            for (int i = 1; i <= 7; ++i) {
                const int rest = w.size() - i;
                if (rest < 3 || (i >= 5 && rest < 5))
                    break;
                probe(db, w.left(rest), true, words, meanings, forms);
            }
        }

        // A copy, because probe appends to forms while this loop runs; otherwise the list would
        // change under the iteration and phrases would be built on phrases.
        const QStringList phraseBases = forms.list;
        for (const QString& f : phraseBases) {
            // New phrase pairs go to the front, above the single words. The three-word phrase is
            // probed last and so lands above the two-word ones: "look forward to" before "look
            // forward", unless they were listed already.
            probe(db, f + QLatin1Char(' ') + u, true, words, meanings, forms, wide, true);
            probe(db, f + QLatin1Char(' ') + v, true, words, meanings, forms, wide, true);
            probe(db, f + QLatin1Char(' ') + u + QLatin1Char(' ') + v, true, words, meanings, forms, wide, true);
        }

        // The list grows while it is read: recorded forms are examined too.
        for (int k = 0; k < forms.size(); ++k) {
            // A copy and not a reference, since probe may append to forms and move its storage.
            // The loop ends because a form recorded here is a piece of the one being examined, and
            // so shorter, and nothing under three characters is recorded.
            const QString f = forms.list.at(k);
            if (english && isJesus(f))
                continue;
            const QString upper = f.toUpper();
            for (const QString& prefix : prefixes) {
                if (!upper.startsWith(prefix.toUpper()))
                    continue;
                const QString r = f.mid(prefix.size());
                if (r.size() < 3)
                    continue;
                if (english) {
                    // Hits after an English prefix are not recorded, so "happy" from "unhappy" is
                    // listed below the bold rows and is not cut further.
                    stemShapes(r, false);
                } else {
                    probe(db, r, false, words, meanings, forms);
                    // Endings are cut after the prefix: "megházasodik" gives "házasodik", then
                    // "házasodi", "házasod", "házaso" and "házas". Only the shortened ones are
                    // recorded on a hit, and thus examined for a second prefix.
                    for (int cut = 1; cut <= 4; ++cut) {
                        const int rest = r.size() - cut;
                        if (rest < 3)
                            break;
                        probe(db, r.left(rest), true, words, meanings, forms);
                    }
                }
            }
        }

        // Nothing fitted: the row with "?" keeps the word visible, and clearing forms leaves no
        // row in bold. Then one to four characters are cut from the end until a wide search brings
        // something beyond that row. The result of addSearch is ignored here, so near matches
        // count, unlike in probe.
        if (words.empty()) {
            forms.removeAllElements();
            words.add(w);
            meanings.add(QStringLiteral("?"));
            if (!(english && isJesus(w))) {
                for (int i = 1; i <= 4; ++i) {
                    const int rest = w.size() - i;
                    if (rest < 3)
                        break;
                    MyVector<QString> tempWords;
                    MyVector<QString> tempMeanings;
                    addSearch(db, w.left(rest), tempWords, tempMeanings, true);
                    addTempToVector(tempWords, tempMeanings, words, meanings);
                    if (words.size() > 1)
                        break;
                }
            }
        }
    }

    try {
        makeTable(words, meanings, forms);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Goes through the list twice: first for headwords that are among the searched forms, set in bold,
// then for the others. Each group keeps its order. With the form "run" and the words "runner",
// "run", the table shows "run" first.
void MyTranslateDialog::makeTable(const MyVector<QString>& words, const MyVector<QString>& meanings,
                                  const MyVector<QString>& searchedForms)
{
    tableLayout->removeAllViews();
    progressLayout->setVisibility(View::GONE);
    QStringList lowerForms;
    for (const QString& f : searchedForms.list)
        lowerForms.append(f.toLower());
    const QColor foreground = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    const QFont bold = boldTypeface->toFont();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < words.size() && i < meanings.size(); ++i) {
            const bool first = lowerForms.contains(words.list.at(i).toLower());
            if (first != (pass == 0))
                continue;
            auto row = std::make_shared<TableRowA>();
            // The row stores this handler; a shared pointer in it would make the row own itself
            // and never be released.
            std::weak_ptr<TableRowA> weakRow = row;
            const auto tap = [this, weakRow] {
                MyUtil::runGuarded([this, weakRow] {
                    if (auto r = weakRow.lock())
                        selectRow(r);
                });
            };
            // The order is fixed: cellText reads the headword from column 0 and the meaning from
            // column 1. The cells carry the row's handler too, so a tap on the text selects the
            // row.
            for (const QString& text : {words.list.at(i), meanings.list.at(i)}) {
                auto cell = std::make_shared<TextView>();
                cell->setText(text);
                cell->textSize = 20;
                cell->setPadding(4, 2, 4, 2);
                cell->setLayoutMargin(2, 2, 2, 2);
                cell->textColor = foreground;
                cell->backgroundColor = QColor(Qt::transparent);
                if (first)
                    cell->typeface = bold;
                cell->onClickListener = tap;
                row->children.add(cell);
            }
            row->backgroundColor = QColor(Qt::transparent);
            row->onClickListener = tap;
            tableLayout->rows.add(row);
            // The first row is selected without a highlight, so copying and reading work before
            // any tap.
            if (!selectedRow)
                selectedRow = row;
        }
    }
    requestRefresh();
}

void MyTranslateDialog::selectRow(const std::shared_ptr<TableRowA>& row)
{
    // Clearing comes first: when the same row is tapped again, clearing afterwards would remove
    // its new highlight.
    if (selectedRow)
        selectedRow->backgroundColor = QColor(Qt::transparent);
    selectedRow = row;
    SpecUtil::setLayoutRowBackgroundDrawable(row.get());
    row->backgroundColor = LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor());
    requestRefresh();
}

QString MyTranslateDialog::cellText(const std::shared_ptr<TableRowA>& row, int column)
{
    if (!row || column >= row->children.size())
        return QString();
    auto cell = std::dynamic_pointer_cast<TextView>(row->getChildAt(column));
    return cell ? cell->getText().value_or(QString()) : QString();
}

// The four lists share one row index, so a verb must enter all of them together: search2 finds it
// in one list and reads the others at the same position.
void MyTranslateDialog::addIrregularVerb(const QString& present, const QString& past, const QString& participle,
                                         const QString& meaning)
{
    irregularPresentV.add(present);
    irregularPastV.add(past);
    irregularParticipleV.add(participle);
    irregularMeaningV.add(meaning);
}

void MyTranslateDialog::fillIrregularVerbs()
{
    if (!irregularPresentV.empty())
        return;
    QFile file(QStringLiteral(":/dialogs/data/irregular_verbs.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("The irregular-verb table is missing from the program."));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // An empty meaning after its tab still counts as a cell, while a missing tab stops the
        // load with the offending row in the message.
        if (cells.size() != 4)
            throw MyException(QStringLiteral("A row of the irregular-verb table is damaged: ") + line);
        addIrregularVerb(cells.at(0), cells.at(1), cells.at(2), cells.at(3));
    }
}

// A non-null task pointer means that a search is running. The text is read before the question, so
// a Yes searches for what stood in the field at the click. It is passed alone, without following
// words.
void MyTranslateDialog::searchButtonClicked()
{
    SpecUtil::hideKeyboard();
    const QString text = searchEditText->getText();
    if (!myTranslateSearchThread) {
        search(text, QString(), QString());
        return;
    }
    std::weak_ptr<MyDialog> weak = weak_from_this();
    MyUtil::msgYesNo(
        QString(), MyUtil::fordit2(QStringLiteral("Do_you_want_to_stop_the_process_")),
        [weak, text] {
            auto self = std::dynamic_pointer_cast<MyTranslateDialog>(weak.lock());
            if (!self)
                return;
            MyUtil::runGuarded([&] {
                // The order is needed: stopProcess clears the task pointer and hides the progress
                // bar, and after search it would do both to the new search.
                self->stopProcess();
                self->search(text, QString(), QString());
            });
        },
        {});
}

void MyTranslateDialog::stopProcess()
{
    myTranslateSearchThread.reset();
    progressLayout->setVisibility(View::GONE);
    MyUtil::msgInfo(MyUtil::fordit2(QStringLiteral("Process_was_aborted_by_user_")));
}

// The language the current module translates into becomes the one searched from, and the same text
// is looked up again. The module is fetched first because fillDbSpinner replaces the selection.
// From an en module translating into hu, the list turns to modules for hu words.
void MyTranslateDialog::swapButtonClicked()
{
    SpecUtil::hideKeyboard();
    auto dict = getSelectedDict();
    if (!dict)
        return;
    searchFromLangSpinner->setSelectedItem(QVariant(dict->getLanguage()));
    fillDbSpinner();
    searchButtonClicked();
}

void MyTranslateDialog::copyButtonClicked()
{
    if (selectedRow)
        copyChooser();
}

// Offers the whole row or one side of it: for "dog" and "kutya" the buttons copy "dog = kutya",
// "dog" and "kutya".
void MyTranslateDialog::copyChooser()
{
    const QString a = cellText(selectedRow, 0);
    const QString b = cellText(selectedRow, 1);
    const QString copy = MyUtil::fordit2(QStringLiteral("Copy"));
    auto alert = std::make_shared<MyAlert>(copy);
    // Each handler has its own copy of the text, so new rows do not alter what it copies, and it
    // catches its own errors without relying on the guarded click that opened the chooser.
    const auto copier = [](const QString& text) {
        return [text] {
            try {
                SpecUtil::clipboardCopy(text);
                MyUtil::myToast(MyUtil::fordit2(QStringLiteral("Copy to clipboard")));
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
    };
    alert->addButton(copy + QStringLiteral(": ") + a + QStringLiteral(" = ") + b, copier(a + QStringLiteral(" = ") + b));
    alert->addButton(copy + QStringLiteral(": ") + a, copier(a));
    alert->addButton(copy + QStringLiteral(": ") + b, copier(b));
    alert->addCancelButton();
    alert->show();
}

// Shares the text of the search field, not the selected row, so it needs no result in the table.
void MyTranslateDialog::shareButtonClicked() { SpecUtil::share(QString(), QString(), searchEditText->getText()); }

void MyTranslateDialog::readingButtonClicked()
{
    if (!selectedRow)
        return;
    // The speaker is missing when its creation failed in initState; the exception is left to the
    // runGuarded call of the click listener.
    if (!myPlayMp3)
        throw MyException(MyUtil::fordit2(QStringLiteral("Speech synthesis is not available")));
    const QString text = cellText(selectedRow, 0);
    const QString language = getSelectedLanguage();
    // The task holds its own share of the speaker, and text and language are read beforehand, so
    // it needs nothing from the dialog once started.
    std::shared_ptr<MyTranslateSpeaker> player = myPlayMp3;
    MyUtil::launch([player, language, text]() -> QCoro::Task<> {
        if (co_await player->initTTS(language))
            co_await player->speakTTS(language, text);
    });
}

namespace translate_services {

/// The dialogs' side of MyTranslateDialogInterface.
class TranslateDialogServices final : public MyTranslateDialogInterface {
public:
    static TranslateDialogServices& get()
    {
        // Created on first use, so it is ready even during static initialisation, when the
        // installer at the end asks for it.
        static TranslateDialogServices services;
        return services;
    }
    void openTranslateDialog(const QString& w, const QString& next1, const QString& next2, const QString& language,
                             const std::optional<VerseParam>& verse, bool canBack) override
    {
        // Only the looked-up word is trimmed. The dialog has to be made as a shared pointer,
        // because initState takes a weak pointer to it.
        auto dialog = std::make_shared<MyTranslateDialog>(w.trimmed(), next1, next2, language, verse, canBack);
        dialog->show();
    }
};

} // namespace translate_services

// Registers a static object by its address, so the pointer stays valid until the program shuts
// down; a repeated call sets the same one again.
void MyTranslateDialog::installHooks()
{
    MyTranslateDialogInterface::setInstance(&translate_services::TranslateDialogServices::get());
}

namespace {
// The text views open the dialog through its interface from the start.
const bool g_translateHooksInstalled = [] {
    MyTranslateDialog::installHooks();
    return true;
}();
} // namespace
