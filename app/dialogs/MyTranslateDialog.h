#pragma once

#include "bible/VerseParam.h"
#include "uiutil/MyDialog.h"
#include "util/MyVector.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

class ComboBox;
class EditText;
class LinearLayout;
class MyButtonBlue;
class MyDictDbFile;
class MyToolBarButton;
class MyTranslateSearchThread;
class MyTranslateSpeaker;
class TableLayout;
class TableRowA;
class Typeface;

/// Translates one word with a word-translation dictionary: the word (and
/// the two that follow it in its text) is turned into candidate base forms
/// by affix rules, each looked up, and the hits listed as a two-column
/// table of word and translation.
class MyTranslateDialog : public MyDialog {
public:
    /// The verse is accepted and not used.
    MyTranslateDialog(QString word, QString nextWord, QString afterNextWord, QString moduleLanguage,
                      std::optional<VerseParam> verse = std::nullopt, bool canBack = false);
    ~MyTranslateDialog() noexcept override;

    // ---- The controls and lists, for reading ----
    const std::shared_ptr<MyButtonBlue>& getCloseButton() const { return closeButton; }
    const std::shared_ptr<TableLayout>& getTableLayout() const { return tableLayout; }
    const std::shared_ptr<EditText>& getSearchEditText() const { return searchEditText; }
    /// Items: the language code as code and text.
    const std::shared_ptr<ComboBox>& getSearchFromLangSpinner() const { return searchFromLangSpinner; }
    /// Items: the registry code of a word-translation module as code, its label as text.
    const std::shared_ptr<ComboBox>& getSearchDbSpinner() const { return searchDbSpinner; }
    /// The row that copy and read aloud act on; null when the table is empty.
    const std::shared_ptr<TableRowA>& getSelectedRow() const { return selectedRow; }
    const std::shared_ptr<LinearLayout>& getProgressLayout() const { return progressLayout; }
    /// The running search; null when none.
    const std::shared_ptr<MyTranslateSearchThread>& getMyTranslateSearchThread() const
    {
        return myTranslateSearchThread;
    }
    /// A search clears it at its end, whether it succeeded or not.
    void setMyTranslateSearchThread(std::shared_ptr<MyTranslateSearchThread> thread)
    {
        myTranslateSearchThread = std::move(thread);
    }
    const MyVector<QString>& getIrregularPresentV() const { return irregularPresentV; }
    const MyVector<QString>& getIrregularPastV() const { return irregularPastV; }
    const MyVector<QString>& getIrregularParticipleV() const { return irregularParticipleV; }
    const MyVector<QString>& getIrregularMeaningV() const { return irregularMeaningV; }

    void initState() override;
    /// Refills the dictionaries for the selected word language and selects one.
    void fillDbSpinner();
    /// A change of a drop-down by the user.
    void onItemSelected(ComboBox* spinner);
    /// Starts a search task (which finishes before this returns).
    void search(const QString& word, const QString& nextWord, const QString& afterNextWord);
    /// The whole search with the current choices; ends by building the table.
    void search2(const QString& word, const QString& nextWord, const QString& afterNextWord);
    /// Looks one form up; appends the hits; true when a headword equal to
    /// the form (ignoring case) was met.
    bool addSearch(MyDictDbFile& module, const QString& form, MyVector<QString>& words, MyVector<QString>& meanings,
                   bool wide);
    /// Merges the pairs of the temporary lists that the result lists lack,
    /// at the end or (one by one) at the front.
    static void addTempToVector(const MyVector<QString>& tempWords, const MyVector<QString>& tempMeanings,
                                MyVector<QString>& words, MyVector<QString>& meanings, bool addToEnd = true);
    /// Rebuilds the table: rows of the searched forms first, in bold.
    void makeTable(const MyVector<QString>& words, const MyVector<QString>& meanings,
                   const MyVector<QString>& searchedForms);
    void addIrregularVerb(const QString& present, const QString& past, const QString& participle,
                          const QString& meaning);
    /// Fills the irregular-verb lists from the built-in table.
    void fillIrregularVerbs();

    void searchButtonClicked();
    void swapButtonClicked();
    void stopProcess();
    void copyButtonClicked();
    void copyChooser();
    void shareButtonClicked();
    void readingButtonClicked();

    /// The selected word language; "en" when none is selected.
    QString getSelectedLanguage() const;
    /// The selected dictionary, or null.
    std::shared_ptr<MyDictDbFile> getSelectedDict() const;
    /// The two cell texts of a table row.
    static QString cellText(const std::shared_ptr<TableRowA>& row, int column);

    /// Opens the dialog for the text views' word translation.
    static void installHooks();

private:
    std::shared_ptr<MyButtonBlue> closeButton;
    QString word;
    QString nextWord;
    QString afterNextWord;
    QString moduleLanguage;
    /// Opened from a link: the closing button reads "Cancel".
    bool canBack = false;
    std::shared_ptr<TableLayout> tableLayout;
    std::shared_ptr<MyToolBarButton> readingButton;
    std::shared_ptr<MyToolBarButton> copyButton;
    std::shared_ptr<MyToolBarButton> shareButton;
    std::shared_ptr<EditText> searchEditText;
    /// Items: the language code as code and text.
    std::shared_ptr<ComboBox> searchFromLangSpinner;
    /// Items: the registry code of a word-translation module as code, its label as text.
    std::shared_ptr<ComboBox> searchDbSpinner;
    std::shared_ptr<MyToolBarButton> searchButton;
    std::shared_ptr<MyToolBarButton> swapButton;
    std::shared_ptr<const Typeface> boldTypeface;
    /// The row that copy and read aloud act on; null when the table is empty.
    std::shared_ptr<TableRowA> selectedRow;
    /// The running search; null when none.
    std::shared_ptr<MyTranslateSearchThread> myTranslateSearchThread;
    std::shared_ptr<LinearLayout> progressLayout;
    /// Null when it could not be made.
    std::shared_ptr<MyTranslateSpeaker> myPlayMp3;
    MyVector<QString> irregularPresentV;
    MyVector<QString> irregularPastV;
    MyVector<QString> irregularParticipleV;
    MyVector<QString> irregularMeaningV;

    void probe(MyDictDbFile& module, const QString& candidate, bool recorded, MyVector<QString>& words,
               MyVector<QString>& meanings, MyVector<QString>& forms, bool wideLookup = true, bool atFront = false);
    void selectRow(const std::shared_ptr<TableRowA>& row);
};
