#pragma once

#include "util/MyCalcFunctions.h"
#include "util/MyCalcMerge.h"
#include "util/MyCalcToken.h"
#include "util/MyVector.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class MyCalc;
class MyDb;
class MyDbFile;
class MyDbSQL;
class VerseParam;
class MySearchDataStore;
class MySearchKey;
class MySearchParam;

/// One query on one module: the parse of the query into search keys and an
/// expression over their hit sets, the search, and the text services the
/// search compares words with. The search task owns it.
class MySearching : public MyCalcMerge, public MyCalcFunctions {
public:
    /// Parses the query for the module (none: only the text and parameters
    /// are kept). Writes the text and the module's code into the parameters.
    /// Throws MyCalcException for a module prefix that names no installed
    /// Bible and for a malformed wildcard pattern.
    MySearching(std::shared_ptr<MyDb> db, const QString& text, std::shared_ptr<MySearchParam> param);
    ~MySearching() noexcept override;
    MySearching(const MySearching&) = delete;
    MySearching& operator=(const MySearching&) = delete;

    /// The searched module is a Bible module file.
    bool isBible = false;
    QString searchText;
    /// The keys in placeholder order.
    MyVector<std::shared_ptr<MySearchKey>> searchKeys;
    std::shared_ptr<MySearchParam> searchParam;
    /// Every row id of the module inside the chosen range; absent until
    /// initFullIntervallHashMap. The keys' hit sets link to it. Its rows are
    /// put in when a negation first needs them (fillFullIntervallHashMap).
    std::shared_ptr<MyCalcHashMap> fullIntervallHashMap;
    /// The result table; other screens may replace it.
    std::shared_ptr<MySearchDataStore> searchDS;
    std::shared_ptr<MyDb> searchDb;
    QStringList pendingTagV;
    MyVector<std::shared_ptr<MySearchKey>> searchKeyV;
    /// searchDb first, then every Bible a module prefix names, each once.
    MyVector<std::shared_ptr<MyDb>> searchDbV;
    std::shared_ptr<MyDb> currentDb;
    /// searchDb when it is a Bible module file.
    std::shared_ptr<MyDb> bibleDb;
    std::unique_ptr<MyCalc> calc;
    int searchKeyCount = 0;

    // ---- The search ----

    /// Lets each module search the keys, carries hits of prefixed keys over
    /// to the searched Bible, evaluates the expression and fills searchDS.
    /// Yields to the event loop between modules and between the large steps;
    /// the caller keeps this object alive until the task ends. Raises what
    /// the searched module and the calculator raise; a failing Bible that a
    /// module prefix names only leaves its keys without hits and is recorded
    /// in moduleErrors.
    QCoro::Task<> doSearch();
    /// The failures of the modules named by module prefixes in the last
    /// doSearch, one text each ("<code>: <message>"); the caller reports them.
    QStringList moduleErrors;
    /// Makes the universe set once, for every row id of the chosen range.
    void initFullIntervallHashMap();
    /// Puts the universe's rows in, once; nothing before initFullIntervallHashMap.
    void fillFullIntervallHashMap();
    /// Releases the search after its rows have been copied elsewhere.
    void myFinalize();

    /// A new result table with one row per verse, in list order: book,
    /// chapter and verse set, the other columns absent.
    static std::shared_ptr<MySearchDataStore> getSearchDatastore(const MyVector<VerseParam>& verses);

    // ---- Evaluation hosts ----

    /// Turns an "&" that carries a verse condition into a proximity merge.
    void evaluateMerge(MyCalc& calc, MyCalcToken* left, MyCalcToken& op, MyCalcToken* right,
                       MyCalcResult& result) override;
    /// Evaluates the phrase function "#WORD#".
    void evaluateFunction(const QString& name, const QList<MyCalcToken*>& arguments, MyCalcResult& result) override;
    /// The spans of right-set rows within distance rows of row and its span.
    /// forward / backward limit the window to one side of row (direction
    /// 0 both, 1 forward, -1 backward).
    MyVector<std::shared_ptr<MyVector<int>>> getDistanceNumbers(int row, const MyVector<int>* span, int distance,
                                                                 int direction, const MyCalcHashMap& right) const;

    // ---- Accent folding and word separators (no state) ----

    /// Accented Latin letters (and a few letters of scholarly transliteration)
    /// replaced by their base letters; ʿ, the apostrophe and a combining
    /// macron removed. A null text gives a null text.
    static QString withoutAccents(const QString& text);
    /// Canonical decomposition with every combining mark, a set of punctuation
    /// ranges and every character outside the BMP dropped; final sigma and the
    /// Hebrew final letters folded to their normal forms. No case change.
    static QString withoutAllAccents(const QString& text);
    /// The text in a first-strong isolate when it holds right-to-left letters,
    /// so that a line such as query / count / module keeps that order beside
    /// it; any other text unchanged.
    static QString isolateDirection(const QString& text);
    /// For the language "hu", foreign accented vowels become the Hungarian
    /// accented vowel of the same letter; any other language: unchanged.
    static QString fixAccents(const QString& language, const QString& text);
    /// The search's word delimiters (58 characters).
    static const QString& initSearchDelimsStr();
    /// The characters a one-character word of the module may be to stand
    /// between the words of a phrase: the search's delimiters and the
    /// module's own (none of the module's when it cannot name them).
    static QString phraseGapDelims(MyDb* db);
    /// Whether a stored word may stand between the words of a phrase: the
    /// empty word, a one-character word of the gap delimiters, a style mark.
    static bool isPhraseGap(const QString& word, const QString& gapDelims);
    /// The delimiters without the wildcard characters and the straight and
    /// typographic single quotes and the straight double quote (47 characters).
    static QString getSearchSeparators();
    /// The separators with the module's own searchable delimiters that the
    /// search's list lacks.
    static QString separatorsOf(MyDb* db);
    /// The stored words of a run of text without blanks: cut at every
    /// character of `cuts` wherever it stands (each cut its own piece), except
    /// an apostrophe between two letters (king’s), and with the characters of
    /// `delims` at either end of each part split off one by one.
    static QStringList splitRun(const QString& run, const QString& delims, const QString& cuts);
    /// Whether the character at i of a run is an apostrophe inside a word.
    static bool isInnerApostrophe(const QString& run, qsizetype i);

private:
    void parse();
    /// Marks the words of each phrase whose words are all this module's.
    void markPhraseWords();
    /// The phrase from the module file's word index: the rows holding a word
    /// of every key, in the search range, where the keys' words follow one
    /// another with only gaps between them.
    std::shared_ptr<MyCalcHashMap> phraseFromIndex(MyDbFile& file, const QList<MySearchKey*>& keys);
    int m_universeFirst = 0;
    int m_universeLast = -1;
    bool m_universeFilled = false;
    void searchModule(const std::shared_ptr<MyDb>& db);
    void carryOverPrefixedHits();
    void bindKeys();
    void addLookupRow();
    std::optional<VerseParam> commentaryVerse(int itemId) const;
    /// Makes the key of a name token at i; returns its placeholder.
    QString makeKey(const QString& name);
};
