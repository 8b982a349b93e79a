/*
 * Turns a typed query into search keys, runs them over one or more modules and fills a result
 * table with the matching rows. The constructor lets a calculator split the text into tokens, and
 * parse rewrites them so that each word becomes a numbered placeholder backed by a key. doSearch
 * then collects the hits of every key, binds them to the placeholders in the same order and has
 * the calculator evaluate the expression, calling back here for verse distances and phrases. Key
 * order, token order and the shared map of all rows in scope, which negation needs, must stay in
 * step throughout.
 */
#include "search/MySearching.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"

#include "bible/VerseParam.h"
#include "db/MyDb.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFile.h"
#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDb.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyCalc.h"
#include "util/MyCalcException.h"
#include "util/MyCalcResult.h"
#include "util/MyDataStoreFile.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include "prgutil/AppUtilText.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdlib>

#include <initializer_list>
#include <utility>

namespace {

using Fold = QHash<char16_t, char16_t>;

/// Each character of the text becomes the replacement (0 drops it).
void addFold(Fold& fold, char16_t replacement, const char16_t* characters)
{
    // The list ends at its terminating zero, so zero can never be a listed character and is free
    // to mean "drop" as a replacement.
    for (const char16_t* c = characters; *c; ++c)
        fold.insert(*c, replacement);
}

const Fold& withoutAccentsTable()
{
    // Built once on the first call and shared afterwards. Each entry maps one UTF-16 unit to one,
    // so the folded text never grows.
    static const Fold table = [] {
        Fold f;
        addFold(f, u'a', u"áàâãäåæāăą");
        addFold(f, u'A', u"ÁÀÂÃÄÅÆĀĂĄ");
        addFold(f, u'e', u"éèêëēĕėęěəệ");
        addFold(f, u'E', u"ÉÈÊËĒĔĖĘĚ");
        addFold(f, u'i', u"íìîïĩīĭįı");
        addFold(f, u'I', u"ÍÌÎÏĨĪĬĮİ");
        addFold(f, u'o', u"óòôõöőōŏ");
        addFold(f, u'O', u"ÓÒÔÕÖŐŌŎ");
        addFold(f, u'u', u"úùûüűũūŭůų");
        addFold(f, u'U', u"ÚÙÛÜŰŨŪŬŮŲ");
        addFold(f, u'b', u"ḇ");
        addFold(f, u'g', u"ḡ");
        addFold(f, u'h', u"ḥ");
        addFold(f, u'k', u"ḵ");
        addFold(f, u'd', u"ḏ");
        addFold(f, u't', u"ṭṯ");
        addFold(f, u's', u"śš");
        // These marks vanish instead of turning into a letter, so a word typed with or without
        // them folds to the same text.
        addFold(f, 0, u"\u02BF'\u0304");
        return f;
    }();
    return table;
}

const Fold& fixAccentsTable()
{
    // Maps foreign accents to the nearest Hungarian vowel. Hungarian's own accented letters, ö and
    // ü among them, are not listed as sources, so correctly written text passes through unchanged.
    static const Fold table = [] {
        Fold f;
        addFold(f, u'Á', u"ÀÂÃÄÅÆĀĂĄ");
        addFold(f, u'á', u"àâãäåæāăą");
        addFold(f, u'É', u"ÈÊËĒĔĖĘĚ");
        addFold(f, u'é', u"èêëēĕėęě");
        addFold(f, u'Í', u"ÌÎÏĨĪĬĮİ");
        addFold(f, u'í', u"ìîïĩīĭįı");
        addFold(f, u'Ó', u"Ò");
        addFold(f, u'ó', u"ò");
        addFold(f, u'Ő', u"ÔÕŌŎ");
        addFold(f, u'ő', u"ôõōŏ");
        addFold(f, u'Ú', u"Ù");
        addFold(f, u'ú', u"ù");
        addFold(f, u'Ű', u"ÛŨŪŬŮŲ");
        addFold(f, u'ű', u"ûũūŭůų");
        return f;
    }();
    return table;
}

QString applyFold(const QString& text, const Fold& fold)
{
    // The length of the input is an upper bound, since a character is kept, replaced by one other
    // or dropped.
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // Plain ASCII letters never fold; only the apostrophe is in the tables.
        if (c < 0x80 && c != u'\'') {
            out += qc;
            continue;
        }
        const auto it = fold.constFind(c);
        if (it == fold.constEnd())
            out += qc;
        else if (*it != 0)
            out += QChar(*it);
    }
    return out;
}

bool droppedByWithoutAllAccents(char16_t c)
{
    // The ranges are tested on text already decomposed, so an accent stands here as a unit of its
    // own. The Hebrew points up to U+05CF go while the letters from U+05D0 stay. The last range
    // holds the surrogates, so a character outside the basic plane disappears altogether.
    static constexpr std::pair<char16_t, char16_t> ranges[] = {
        {0x02B9, 0x036F}, {0x0387, 0x0387}, {0x0559, 0x055F}, {0x0590, 0x05CF}, {0x05EF, 0x061F},
        {0x0653, 0x065F}, {0x066A, 0x066D}, {0x06D6, 0x06ED}, {0x0700, 0x070F}, {0x0730, 0x074C},
        {0x0A3C, 0x0A3C}, {0x0B3C, 0x0B3C}, {0x0B55, 0x0B5B}, {0x0D3E, 0x0D4C}, {0x0D57, 0x0D57},
        {0x0F71, 0x0F7D}, {0x2000, 0x206F}, {0x3000, 0x303F}, {0x3099, 0x309C}, {0xD800, 0xDFFF},
    };
    // Nothing below the first range is ever dropped, which spares Latin text the scan; this bound
    // must follow if a lower range is added.
    if (c < 0x02B9)
        return false;
    for (const auto& [low, high] : ranges)
        if (c >= low && c <= high)
            return true;
    return false;
}

} // namespace

QString MySearching::withoutAccents(const QString& text)
{
    if (text.isNull())
        return text;
    return applyFold(text, withoutAccentsTable());
}

QString MySearching::withoutAllAccents(const QString& text)
{
    // Decomposition splits é into e and U+0301, and the loop then drops the mark. With the final
    // letter forms replaced as well, λόγος becomes λογοσ.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar qc : decomposed) {
        const char16_t c = qc.unicode();
        if (droppedByWithoutAllAccents(c))
            continue;
        // A letter's word-final form is made equal to its ordinary form, so that a word matches
        // whether or not its last letter was written in the final shape.
        switch (c) {
        case u'ς': out += u'σ'; break;
        case u'ך': out += u'כ'; break;
        case u'ם': out += u'מ'; break;
        case u'ן': out += u'נ'; break;
        case u'ף': out += u'פ'; break;
        case u'ץ': out += u'צ'; break;
        default: out += qc;
        }
    }
    // Null in gives null out, so that callers can still tell a missing text from an empty one.
    if (text.isNull())
        return QString();
    return out;
}

QString MySearching::isolateDirection(const QString& text)
{
    // One right-to-left character, or an explicit right-to-left control, is enough to wrap the
    // whole text in U+2068 and U+2069. Text without any comes back as it is.
    for (const QChar c : text)
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            // Without the isolate the numbers after a Hebrew query join its run and read before it.
            return QChar(0x2068) + text + QChar(0x2069);
        default:
            break;
        }
    return text;
}

QString MySearching::fixAccents(const QString& language, const QString& text)
{
    // The folding fits Hungarian spelling alone, so text in another language must keep its
    // accents.
    if (language != QLatin1String("hu") || text.isNull())
        return text;
    return applyFold(text, fixAccentsTable());
}

const QString& MySearching::initSearchDelimsStr()
{
    // The order matters: the first literal holds exactly nineteen characters and the second
    // thirty-nine, and firstNineteen and punctuation cut the string at that border. A delimiter
    // added to the first literal moves the border unless both are changed with it.
    static const QString delims = QString::fromUtf16(u" ,.;/\\+%=|$#&@*\r\n\t\u00A0")
        + QString::fromUtf16(u"-—–\u00AD:?!'\"„”“…()[]<>{}»«¿`‘’‚‛′″‹›—\u037E\u0387。、・");
    return delims;
}

QString MySearching::phraseGapDelims(MyDb* db)
{
    QString delims = initSearchDelimsStr();
    if (db) {
        // A module that cannot name its delimiters still gets a usable answer, the common set. A
        // null module gets the same.
        try {
            delims += db->getDelimsStr();
        } catch (const std::exception&) {
        }
    }
    return delims;
}

bool MySearching::isPhraseGap(const QString& word, const QString& gapDelims)
{
    // A style mark (the translators' italics) is no word of the text.
    return (word.size() == 1 && gapDelims.contains(word.at(0))) ||
           (word.size() > 2 && word.startsWith(u'<') && word.endsWith(u'>'));
}

// The result decides where parse cuts a query into words. It differs from the gap delimiters,
// which decide what may stand between two words of a phrase in the stored text.
QString MySearching::separatorsOf(MyDb* db)
{
    QString out = getSearchSeparators();
    if (!db)
        return out;
    // A module whose language needs more delimiters (Spanish ¡) names them.
    QString own;
    try {
        // When the module fails here, the search goes on with the common separators.
        own = db->getSearchableDelimsStr();
    } catch (const std::exception&) {
        return out;
    }
    // A character that is a common delimiter but was left out of the separators on purpose, such
    // as * or an apostrophe, must not come back through the module's own list. Only characters
    // unknown to the common set are added.
    for (const QChar c : own)
        if (!initSearchDelimsStr().contains(c) && !out.contains(c))
            out += c;
    return out;
}

QString MySearching::getSearchSeparators()
{
    // These stay inside query words: * and ? serve as patterns there, and the apostrophes are
    // dealt with later by namePieces.
    static const QString removed = QString::fromUtf16(u"*?+.[]$'‘’\"");
    QString out;
    for (const QChar c : initSearchDelimsStr())
        if (!removed.contains(c))
            out += c;
    return out;
}

bool MySearching::isInnerApostrophe(const QString& run, qsizetype i)
{
    const QChar c = run.at(i);
    // True for king's, where a letter stands on both sides, and false for sons' or a quote that
    // opens a word. The index must lie inside the run.
    return (c == u'\'' || c == u'\u2019') && i > 0 && i + 1 < run.size() && run.at(i - 1).isLetter()
        && run.at(i + 1).isLetter();
}

// Cuts the run at every character of cuts and then peels the delimiters off both ends of each
// part. With a comma as the cut and parentheses among the delimiters, "(king's)," gives "(",
// "king's", ")" and ",". Joined together again, the pieces are exactly the run, so no character is
// lost.
QStringList MySearching::splitRun(const QString& run, const QString& delims, const QString& cuts)
{
    QStringList out;
    const auto addPart = [&](qsizetype from, qsizetype to) {
        qsizetype begin = from;
        qsizetype end = to;
        // When the part is nothing but delimiters, begin runs up to its end. The first loop below
        // then puts out all of them and the last one none, so no character appears twice.
        while (begin < end && delims.contains(run.at(begin)))
            ++begin;
        while (end > begin && delims.contains(run.at(end - 1)))
            --end;
        for (qsizetype i = from; i < begin; ++i)
            out.append(run.mid(i, 1));
        if (begin < end)
            out.append(run.mid(begin, end - begin));
        for (qsizetype i = end; i < to; ++i)
            out.append(run.mid(i, 1));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        // An apostrophe between two letters never cuts, even when it is listed among the cuts.
        if (!cuts.contains(run.at(i)) || isInnerApostrophe(run, i))
            continue;
        addPart(start, i);
        out.append(run.mid(i, 1));
        start = i + 1;
    }
    // The rest after the last cut still has to go out; when the run ends in a cut, this part is
    // empty and adds nothing.
    addPart(start, run.size());
    return out;
}

// ---- The query parse ----

namespace {

// Marks a phrase in the token list. It is a name token like the words are, so every walk over the
// names has to test for it and step over it, or it would be given a key of its own.
const QString wordFunction = QStringLiteral("#WORD#");

/// The first nineteen delimiters: the pieces of a split word made only of
/// them are left out.
const QString& firstNineteen()
{
    static const QString text = MySearching::initSearchDelimsStr().left(19);
    return text;
}

/// The thirty-nine punctuation delimiters.
const QString& punctuation()
{
    static const QString text = MySearching::initSearchDelimsStr().mid(19);
    return text;
}

std::shared_ptr<MyCalcToken> nameToken(const QString& name)
{
    auto t = std::make_shared<MyCalcToken>();
    // Words are carried as function tokens without arguments. They hold a placeholder after parse
    // and receive their hits in bindKeys.
    t->setFunction(name);
    return t;
}

std::shared_ptr<MyCalcToken> operatorToken(const QString& text)
{
    auto t = std::make_shared<MyCalcToken>();
    t->setOperator(text);
    return t;
}

// The phrase marker passes this test too; callers that want words only must exclude it themselves.
bool isName(const MyCalcToken* t) { return t && t->isFunction && !t->isHtmlFunction && !t->isValue; }
bool isOperator(const MyCalcToken* t, const char* text) { return t && t->isOperator && t->value.toString() == QLatin1String(text); }

/// A one-character name the query language cannot use as a pattern by itself.
QString bracketLoneCharacter(const QString& name)
{
    // By itself ? would act as a wildcard; in brackets it stands for the character. parse
    // recognises the two bracketed forms and leaves them uncut.
    if (name == QLatin1String("?"))
        return QStringLiteral("[?]");
    if (name == QLatin1String("{"))
        return QStringLiteral("[{]");
    return name;
}

bool isBibleModuleFile(const MyDb* db) { return dynamic_cast<const MyBibleDb*>(db) != nullptr; }

/// Apostrophes that the texts store apart from a word's ends (sons’) but
/// within a word (king’s); the query keeps them in its words.
const QString& edgeApostrophes()
{
    static const QString text = QString::fromUtf16(u"‘’‛");
    return text;
}

bool isSeparatorRun(const QString& piece, const QString& separators)
{
    // The test for emptiness is needed because all_of is true for an empty range.
    return !piece.isEmpty() && std::all_of(piece.cbegin(), piece.cend(), [&](QChar c) { return separators.contains(c); });
}

/// The pieces of a query word: its words and runs of separators, with the
/// apostrophes at a word's ends split off as the stored texts have them
/// (unless the word is a portion, which may end inside king’s).
QStringList namePieces(const QString& name, const QString& separators, bool portion)
{
    QStringList out;
    // A piece such as ‘sons’ has its first and last characters peeled off and gives ‘, sons and ’,
    // while king’s has nothing to peel and stays one piece.
    for (const QString& piece : MyUtilString::tokenizeWithDelims(name, separators).list) {
        if (portion) {
            out << piece;
            continue;
        }
        qsizetype begin = 0;
        qsizetype end = piece.size();
        while (begin < end && edgeApostrophes().contains(piece.at(begin)))
            ++begin;
        while (end > begin && edgeApostrophes().contains(piece.at(end - 1)))
            --end;
        // A piece made only of apostrophes would be peeled down to nothing, so it goes out whole,
        // as does a run of separators.
        if (begin == end || isSeparatorRun(piece, separators)) {
            out << piece;
            continue;
        }
        for (qsizetype k = 0; k < begin; ++k)
            out << piece.mid(k, 1);
        out << piece.mid(begin, end - begin);
        for (qsizetype k = end; k < piece.size(); ++k)
            out << piece.mid(k, 1);
    }
    return out;
}

/// Pieces that the texts store side by side: words joined by a hyphen or a
/// dash (Beth-el, father-in-law), or a word with its apostrophe (sons’).
bool standsTogether(const QStringList& pieces, const QString& separators)
{
    // For Beth-el the first word sets wordBefore, the hyphen sets joined and the second word ends
    // the loop with true. For sons’ the apostrophe and one word are enough at the end. In "-el" no
    // word precedes the hyphen, so the pieces stay separate.
    static const QString joiners = QString::fromUtf16(u"-—–\u00AD");
    bool wordBefore = false;
    bool joined = false;
    bool apostrophe = false;
    int words = 0;
    for (const QString& piece : pieces) {
        if (edgeApostrophes().contains(piece)) {
            apostrophe = true;
            continue;
        }
        if (!isSeparatorRun(piece, separators)) {
            ++words;
            if (joined)
                return true;
            wordBefore = true;
            continue;
        }
        if (wordBefore && std::any_of(piece.cbegin(), piece.cend(), [](QChar c) { return joiners.contains(c); }))
            joined = true;
    }
    return apostrophe && words > 0;
}

/// A wide read window over a module store while its rows are read in
/// ascending order: without one every row costs two system calls.
class ScanWindow {
public:
    // A null store, or one without a file behind it, leaves the pointer null, and both the
    // constructor and the destructor then do nothing.
    explicit ScanWindow(MyDataStore* store) : m_file(store ? store->getFileStore() : nullptr)
    {
        if (m_file)
            m_file->setFileCacheSize(64 * 1024);
    }
    // Closing the window in the destructor also covers an early return or an exception during the
    // scan.
    ~ScanWindow()
    {
        if (m_file)
            m_file->setFileCacheSize(0);
    }
    // A copy would close the window at its own end while the first object is still reading through
    // it.
    ScanWindow(const ScanWindow&) = delete;
    ScanWindow& operator=(const ScanWindow&) = delete;

private:
    // Borrowed from the store, which must outlive this object.
    MyDataStoreFile* m_file;
};

} // namespace

MySearching::MySearching(std::shared_ptr<MyDb> db, const QString& text, std::shared_ptr<MySearchParam> param)
    : searchText(text), searchParam(std::move(param))
{
    // Without a module no calculator is created, and doSearch then returns at once.
    if (!db)
        return;
    if (!searchParam)
        searchParam = MySearchParam::fromEmpty();
    isBible = isBibleModuleFile(db.get());
    // The parameter object is shared with the caller, who will see the text and the module code
    // written here.
    searchParam->searchText = text;
    if (isBible)
        searchParam->bibleType = db->getDbModuleCode();
    else if (auto* dict = dynamic_cast<MyDictDb*>(db.get()))
        searchParam->dictType = dict->getDictModuleCode();
    else
        searchParam->dictType = db->getDbModuleCode();
    searchDb = db;
    currentDb = db;
    if (isBible) {
        bibleDb = db;
        // The limits depend on bibleDb and the interval, both of which are set by now. Doing it
        // before parse lets makeKey hand the map to each new key. For an entire Bible the step
        // waits until doSearch knows whether the map is needed.
        if (searchParam->searchInterval != QLatin1String("ENTIRE"))
            initFullIntervallHashMap();
    }

    calc = MyCalc::fromExtraNameCharacters();
    // The calculator holds plain pointers to this object and calls evaluateMerge and
    // evaluateFunction through them, so it must not be evaluated once this object is gone.
    calc->calcMerge = this;
    calc->calcFunctions = this;
    // "-" goes on in a word so that a compound (Beth-el) reaches the parse whole.
    calc->extraNameCharacters = QStringLiteral("<>=*?+[].\\$^{,}-");
    // A query may also use the words set below in place of these three characters.
    calc->operatorCharacters = QStringLiteral("&|!");
    calc->nameCharactersFrom = 65;
    // With numbers off, digits reach parse as names, and makeKey decides whether they are a Strong
    // number.
    calc->numbersEnabled = calc->commaEnabled = calc->functionsEnabled = calc->comparisonsEnabled = false;
    calc->trueEnabled = calc->falseEnabled = calc->nullEnabled = false;
    // Tags in the query carry extra conditions: a verse tag sets the distance for an "and", and
    // any other tag names the module of the following word.
    calc->htmlFunctionsEnabled = true;
    calc->caseSensitiveKeywords = true;
    calc->andWord = QString::fromUtf16(u"ÉS");
    calc->orWord = QStringLiteral("VAGY");
    calc->notWord = QStringLiteral("NEM");
    // The settings above have to be in place first, because the token list that parse rewrites
    // comes from this text.
    calc->setExpression(text);

    // The searched module is always first in the list; modules named by a tag are added behind it
    // during parse.
    searchDbV.add(searchDb);
    parse();
    // Has to follow parse, as it looks up the finished keys through their placeholders.
    markPhraseWords();
    searchDS = std::make_shared<MySearchDataStore>();
    // The list is copied only when it is complete. Both lists share the same key objects, so the
    // marks set above hold in either.
    searchKeys = searchKeyV;
}

MySearching::~MySearching() noexcept = default;

// Rewrites the token list in place in one pass from left to right. Whenever a token is replaced by
// others, the index stays put so that the new ones are read in turn. The query "light world" ends
// up as @000@ & @001@, with key 0 for the first word and key 1 for the second.
void MySearching::parse()
{
    const QString separators = separatorsOf(searchDb.get());
    auto& tokens = calc->tokenV;
    int i = 0;
    while (i < tokens.size()) {
        MyCalcToken* t = tokens.list.at(i).get();

        // The text is copied out of the token first, because removing the token from the list may
        // destroy it.
        if (t->isString) {
            // A phrase: "#WORD#" ( w1 , w2 , ... )
            const QString phrase = t->value.toString();
            QStringList words;
            // A quoted punctuation mark is searched as a word; tokenizing it at the separators
            // could leave nothing of it.
            if (phrase.size() == 1 && punctuation().contains(phrase.at(0)))
                words << bracketLoneCharacter(phrase);
            else
                for (const QString& w : MyUtilString::tokenize(phrase, separators).list)
                    if (!w.isEmpty())
                        words << w;
            tokens.removeAt(i);
            // An empty or unclosed quote at the end ("sons'") holds no phrase.
            if (words.isEmpty())
                continue;
            int at = i;
            // The inserted words carry no key yet. The loop meets them next and gives each one its
            // placeholder, cutting compounds again if need be.
            tokens.insert(at++, nameToken(wordFunction));
            tokens.insert(at++, operatorToken(QStringLiteral("(")));
            for (qsizetype w = 0; w < words.size(); ++w) {
                if (w > 0) {
                    auto comma = std::make_shared<MyCalcToken>();
                    comma->setComma();
                    tokens.insert(at++, comma);
                }
                tokens.insert(at++, nameToken(words.at(w)));
            }
            tokens.insert(at, operatorToken(QStringLiteral(")")));
            continue; // the phrase's words are read like any other
        }

        if (t->isHtmlFunction) {
            const QString tagText = t->value.toString();
            // Tags are gathered until the next operator or word takes them, whichever comes first.
            pendingTagV << tagText;
            if (tagText.startsWith(QLatin1String("<verse "), Qt::CaseInsensitive)
                || tagText.startsWith(QLatin1String("<vers "), Qt::CaseInsensitive)) {
                // The condition belongs to the next "and"; make one when none follows.
                if (i + 1 < tokens.size() && !isOperator(tokens.list.at(i + 1).get(), "&"))
                    tokens.insert(i + 1, operatorToken(QStringLiteral("&")));
            }
            tokens.removeAt(i);
            continue;
        }

        if (t->isOperator) {
            if (!pendingTagV.isEmpty()) {
                // Stored as a QStringList, the exact type that evaluateMerge asks for; with
                // another type the distance would be ignored.
                t->tag = pendingTagV;
                pendingTagV = QStringList();
            }
            // A final ! has nothing to negate, so it is searched as a word. The pointer has to
            // move to the new token, as the old one may be gone once its place in the list is
            // overwritten.
            if (isOperator(t, "!") && i == tokens.size() - 1) {
                auto word = nameToken(QStringLiteral("!"));
                tokens.list[i] = word;
                t = word.get();
            }
        }

        if (isName(t) && t->value.toString() != wordFunction) {
            const QString name = bracketLoneCharacter(t->value.toString());
            const QStringList pieces =
                namePieces(name, separators, searchParam->searchType == QLatin1String("WORDPORTION"));
            // The curly bracket is a separator, so without this exception "[{]" would be cut into
            // three pieces.
            const bool keepWhole = name == QLatin1String("[?]") || name == QLatin1String("[{]");
            if (!keepWhole && pieces.size() != 1) {
                tokens.removeAt(i);
                int at = i;
                // A compound turns into a phrase: Beth-el gives #WORD# ( Beth , el ), and sons’
                // gives #WORD# ( sons , ’ ). The joining hyphen gets no argument because the
                // phrase match skips delimiters between words anyway.
                if (standsTogether(pieces, separators)) {
                    // The texts store these as words of their own: they must stand in this order.
                    tokens.insert(at++, nameToken(wordFunction));
                    tokens.insert(at++, operatorToken(QStringLiteral("(")));
                    bool first = true;
                    for (const QString& piece : pieces) {
                        if (isSeparatorRun(piece, separators))
                            continue;
                        if (!first) {
                            auto comma = std::make_shared<MyCalcToken>();
                            comma->setComma();
                            tokens.insert(at++, comma);
                        }
                        first = false;
                        tokens.insert(at++, nameToken(piece));
                    }
                    tokens.insert(at, operatorToken(QStringLiteral(")")));
                    continue;
                }
                // Pieces that do not belong together become separate words, which the step below
                // joins by "and". A plain delimiter such as a space or a slash is left out, while
                // other punctuation is kept as a word to search for.
                for (const QString& piece : pieces)
                    if (!firstNineteen().contains(piece))
                        tokens.insert(at++, nameToken(piece));
                continue;
            }
            // From here on the token holds a placeholder like @000@ in place of the word. It must
            // not be read as a word again, or a second key would be made from the placeholder.
            t->value = makeKey(name);
        }

        // Words that follow one another without an operator are joined by "and".
        if (i >= 1) {
            // The commas between the words of a phrase are neither names nor parentheses, so no
            // "and" slips in between its arguments. The marker before an opening parenthesis is
            // exempt for the same reason.
            const MyCalcToken* before = tokens.list.at(i - 1).get();
            const bool name = isName(t);
            const bool open = isOperator(t, "(");
            const bool closeBefore = isOperator(before, ")");
            const bool nameBefore = isName(before);
            const bool insert = (name && nameBefore) || (name && closeBefore) || (open && closeBefore)
                || (isOperator(t, "!") && (closeBefore || nameBefore))
                || (open && nameBefore && before->value.toString() != wordFunction);
            if (insert) {
                tokens.insert(i, operatorToken(QStringLiteral("&")));
                // Steps over the new operator and the current token, which has been dealt with
                // already.
                i += 2;
                continue;
            }
        }
        ++i;
    }
}

// Marks the words of each phrase that can be answered from the module's index. A phrase qualifies
// only when every argument is a plain word and every word belongs to the searched module;
// evaluateFunction sends the others through the slower word-by-word check.
void MySearching::markPhraseWords()
{
    const auto& tokens = calc->tokenV.list;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (!isName(tokens.at(i).get()) || tokens.at(i)->value.toString() != wordFunction ||
            !isOperator(tokens.at(i + 1).get(), "("))
            continue;
        QList<MySearchKey*> words;
        bool plain = true;
        qsizetype j = i + 2;
        for (; j < tokens.size() && !isOperator(tokens.at(j).get(), ")"); ++j) {
            const MyCalcToken* t = tokens.at(j).get();
            if (t->isComma)
                continue;
            // A phrase inside a phrase: the outer one's arguments are not all words.
            const QString text = t->value.toString();
            bool ok = false;
            // "@003@" gives index 3. Text that does not have this shape gives -1, and the phrase
            // is then not marked.
            const int index = text.size() > 2 && text.startsWith(u'@') && text.endsWith(u'@')
                                  ? text.mid(1, text.size() - 2).toInt(&ok)
                                  : -1;
            if (!isName(t) || !ok || index < 0 || index >= searchKeyV.size()) {
                plain = false;
                break;
            }
            words << searchKeyV.elementAt(index).get();
        }
        // One word looked up in another module disqualifies the whole phrase, because its word ids
        // belong to that module's own word list.
        for (const MySearchKey* key : words)
            plain = plain && key->targetDb == searchDb;
        if (plain)
            for (MySearchKey* key : words)
                key->isPhraseWord = true;
        // The loop's own increment leads to the token that stopped the scan, so a phrase nested in
        // this one is examined by itself.
        i = j - 1;
    }
}

// Creates the key of one word and returns the placeholder that takes the word's place in the
// expression. The number in the placeholder is the key's index in searchKeyV, since counter and
// list grow together at the end. markPhraseWords and bindKeys depend on that order.
QString MySearching::makeKey(const QString& name)
{
    QString text = name.toUpper();
    text.remove(u',');
    text.remove(u'.');
    text.remove(u';');
    text.remove(u':');
    auto key = std::make_shared<MySearchKey>(text);
    key->targetDb = searchDb;
    key->hitHashMap = std::make_shared<MyCalcHashMap>();
    // Null while no limits have been set up; initFullIntervallHashMap fills in the pointer later
    // for the keys that exist by then.
    key->hitHashMap->universeMap = fullIntervallHashMap.get();
    key->wordIdHashMap = std::make_shared<MyCalcHashMap>();
    const QString placeholder = QLatin1Char('@') + MyUtilString::strZero(searchKeyCount, 3) + QLatin1Char('@');

    if (!pendingTagV.isEmpty()) {
        // Only the first waiting tag counts: "<ABC>" in front of a word gives the code ABC,
        // compared without regard to case.
        const QString prefix = pendingTagV.first();
        const QString code = prefix.mid(1, prefix.size() - 2);
        std::shared_ptr<MyDb> target;
        if (!code.contains(u' ')) {
            MyDbUtil* registry = MyDbUtil::getInstance();
            // Codes and modules are parallel lists, so the loop stops at the end of the shorter
            // one.
            for (int k = 0; k < registry->bibleCodeV.size() && k < registry->bibleDbV.size(); ++k)
                if (registry->bibleCodeV.elementAt(k).compare(code, Qt::CaseInsensitive) == 0) {
                    target = registry->bibleDbV.elementAt(k);
                    break;
                }
        }
        // A code that no Bible in the registry has ends the parse with an error; searching the
        // main module instead would give misleading hits.
        if (!target)
            throw MyCalcException(calc->getErrorOccurredString());
        key->targetDb = target;
        bool present = false;
        for (const auto& db : searchDbV.list)
            present = present || db.get() == target.get();
        // Several words may name the same module, which must still be searched only once.
        if (!present)
            searchDbV.add(target);
    }

    currentDb = searchDb;
    // The word has to be converted for the language of the Bible it is looked up in, which a tag
    // may have changed for this word alone.
    if (isBible && isBibleModuleFile(key->targetDb.get()))
        currentDb = key->targetDb;
    bool hebrew = false;
    bool greek = false;
    if (isBibleModuleFile(currentDb.get())) {
        const QString language = currentDb->getLanguage();
        hebrew = language == QLatin1String("he") || language == QLatin1String("heb");
        greek = language == QLatin1String("gr") || language == QLatin1String("grc");
    }

    // Ordinary words that begin with H or G get a prefix here as well, so strongPrefix says
    // nothing by itself; isStrongNumber decides.
    const bool hasPrefix = text.startsWith(u'H') || text.startsWith(u'G');
    if (hasPrefix)
        key->strongPrefix = text.left(1);
    const QString tested = hasPrefix ? text.mid(1) : text;
    bool ok = false;
    const int number = tested.toInt(&ok);
    // H430 gives prefix H and number 430, and 430 alone gives the number without a prefix. Since
    // toInt also returns 0 on failure, zero is accepted only when written as a single "0"; "00" is
    // treated as a word.
    if ((ok && number != 0) || tested == QLatin1String("0")) {
        key->isStrongNumber = true;
        key->strongNumber = number;
    }

    if (!key->isStrongNumber) {
        key->word = MySearchKey::getConvertedString(*searchParam, key->word, hebrew, greek);
        // The key must stay in the list even if conversion leaves nothing of its word, or all
        // later placeholders would point at the wrong key. U+FFFF is a noncharacter that ordinary
        // text does not contain.
        if (key->word.isEmpty())
            key->word = QString(4, QChar(0xFFFF));
    }
    // Patterns are built from the converted word, so this has to follow the conversion.
    key->setPatterns(searchParam->searchType);
    key->hasWildcard = MySearchKey::containsWildcard(key->word);
    searchKeyV.add(key);
    // A tag applies to one word; clearing it keeps the next word in the main module.
    pendingTagV = QStringList();
    ++searchKeyCount;
    return placeholder;
}

// ---- Proximity and phrases ----

void MySearching::evaluateMerge(MyCalc& calculator, MyCalcToken* left, MyCalcToken& op, MyCalcToken* right,
                                MyCalcResult& result)
{
    // The negation itself is left to the calculator, which needs the rows in scope to be loaded
    // first.
    if (op.getOperator() == QLatin1String("!"))
        fillFullIntervallHashMap();
    // Leaving the result unevaluated hands the operation back to the calculator.
    if (!left || !right || !left->isValue || !right->isValue || !left->isHashMap || !right->isHashMap
        || !left->hashMap || !right->hashMap)
        return;
    result.isHashMap = true;
    // An operator without tags yields null here and is left to the calculator as a plain
    // operation.
    const auto* texts = std::any_cast<QStringList>(&op.tag);
    if (!texts)
        return;
    bool found = false;
    int distance = 0;
    int direction = 0;
    if (op.getOperator() == QLatin1String("&")) {
        for (const QString& text : *texts) {
            MyHTMLParser parser;
            parser.parse(text);
            for (const auto& element : parser.elemV.list) {
                if (!element || element->isText)
                    continue;
                const QString name = element->tagName.toLower();
                if ((name != QLatin1String("verse") && name != QLatin1String("vers")) || element->attributeV.empty())
                    continue;
                // In "<verse 5>" the number is an attribute name without a value. A plus sign
                // limits the match to later rows, a minus sign to earlier ones, and without a sign
                // both sides count.
                QString value = element->getAttributeAtIndex(0).name;
                if (value.contains(u'+')) {
                    value.remove(u'+');
                    direction = 1;
                }
                if (value.contains(u'-')) {
                    value.remove(u'-');
                    direction = -1;
                }
                bool ok = false;
                const int n = value.toInt(&ok);
                // Something that is not a number counts as distance 0 and so as a plain "and".
                distance = ok ? std::abs(n) : 0;
                found = true;
                break;
            }
        }
    }
    // Reached when the tags hold no usable verse element, or when they stand on an operator other
    // than "and".
    if (!found)
        throw MyCalcException(calculator.getErrorOccurredString());
    if (distance == 0)
        return; // the plain and
    auto merged = std::make_shared<MyCalcHashMap>();
    merged->universeMap = left->hashMap->universeMap;
    for (const auto& [row, span] : left->hashMap->map) {
        const auto spans = getDistanceNumbers(row, span.get(), distance, direction, *right->hashMap);
        for (const auto& candidate : spans.list) {
            // A group of rows is stored under its first member that is not a key yet, and the
            // others become its span. With a left hit in row 10, distance 2 and a right hit in row
            // 12, the entry is 12 with span 10. A group whose members are all keys already is left
            // out.
            for (int k = 0; k < candidate->size(); ++k) {
                const int key = candidate->list.at(k);
                if (merged->containsKey(key))
                    continue;
                candidate->list.removeAt(k);
                // A hit where both sides meet in the same row has no other members and is stored
                // without a span.
                merged->put(key, candidate->empty() ? nullptr : candidate);
                break;
            }
        }
    }
    result.setHashMap(merged);
    result.isEvaluated = true;
}

MyVector<std::shared_ptr<MyVector<int>>> MySearching::getDistanceNumbers(int row, const MyVector<int>* span,
                                                                         int distance, int direction,
                                                                         const MyCalcHashMap& right) const
{
    // For row 10 and distance 2 the window is 8 to 12, with direction 1 it is 10 to 12, and with
    // direction -1 it is 8 to 10. The row itself is always inside, so both words in one verse
    // count as near.
    int low = direction == 1 ? row : row - distance;
    int high = direction == -1 ? row : row + distance;
    low = std::max(low, 0);
    if (span)
        for (const int c : span->list) {
            high = std::min(high, c + distance);
            low = std::min(low, c - distance);
        }
    low = std::max(low, 0);
    MyVector<std::shared_ptr<MyVector<int>>> out;
    for (int x = low; x <= high; ++x) {
        const auto it = right.map.find(x);
        if (it == right.map.end())
            continue;
        const MyVector<int>* other = it->second.get();
        // A right-hand hit that is itself a group counts only when all its rows lie in the window.
        bool inside = true;
        if (other)
            for (const int t : other->list)
                inside = inside && t >= low && t <= high;
        if (!inside)
            continue;
        auto joined = std::make_shared<MyVector<int>>();
        if (other)
            for (const int t : other->list)
                joined->addUnique(t);
        // The right-hand rows go in before the left-hand ones. evaluateMerge takes the first free
        // member as the key, so this order decides where the group is stored.
        joined->addUnique(x);
        joined->addUnique(row);
        if (span)
            for (const int c : span->list)
                joined->addUnique(c);
        out.add(joined);
    }
    return out;
}

void MySearching::evaluateFunction(const QString& name, const QList<MyCalcToken*>& arguments, MyCalcResult& result)
{
    // Leaving the result unevaluated here, or when an argument has no hits bound to it, means that
    // the phrase was not handled.
    if (name != wordFunction || arguments.isEmpty())
        return;
    for (const MyCalcToken* a : arguments)
        if (!a->isHashMap || !a->hashMap)
            return;
    auto* file = dynamic_cast<MyDbFile*>(currentDb.get());
    const bool sql = dynamic_cast<MyDbSQL*>(currentDb.get()) != nullptr;
    if (!file && !sql)
        return;
    if (file) {
        QList<MySearchKey*> keys;
        // The index can be used only if every argument carries a marked key with its word ids; a
        // single one without them empties the list and sends the phrase to the general path.
        for (const MyCalcToken* a : arguments) {
            const auto* key = std::any_cast<std::shared_ptr<MySearchKey>>(&a->tag);
            if (!key || !*key || !(*key)->isPhraseWord || !(*key)->wordIdHashMap) {
                keys.clear();
                break;
            }
            keys << key->get();
        }
        if (!keys.isEmpty()) {
            result.setHashMap(phraseFromIndex(*file, keys));
            result.isEvaluated = true;
            return;
        }
    }
    auto phrase = std::make_shared<MyCalcHashMap>();
    phrase->universeMap = fullIntervallHashMap.get();
    // Only rows that hold all the words can hold the phrase, so the word order is checked in these
    // alone.
    MyCalcHashMap all = *arguments.first()->hashMap;
    for (qsizetype k = 1; k < arguments.size(); ++k)
        all = arguments.at(k)->hashMap->and_(all);
    if (sql) {
        // No word positions in SQLite: all the words somewhere in the entry.
        for (const auto& [row, span] : all.map)
            phrase->put(row, nullptr);
    } else {
        QList<const MyCalcHashMap*> wordIds;
        static const MyCalcHashMap none;
        for (const MyCalcToken* a : arguments) {
            const auto* key = std::any_cast<std::shared_ptr<MySearchKey>>(&a->tag);
            // An argument without word ids gets the empty map, which matches nothing, so the
            // phrase is then not found.
            wordIds << (key && *key && (*key)->wordIdHashMap ? (*key)->wordIdHashMap.get() : &none);
        }
        const QString delims = phraseGapDelims(currentDb.get());
        // Looking up a word's text goes to the module, and the same few delimiters recur in many
        // rows, so each answer is kept by word id.
        QHash<int, bool> separatorWord; // word id -> a one-character delimiter, a style mark (or word id 0)
        const auto isSeparator = [&](int id) {
            const auto it = separatorWord.constFind(id);
            if (it != separatorWord.constEnd())
                return *it;
            const bool sep = id == 0 || isPhraseGap(file->getWord(id).text, delims);
            separatorWord.insert(id, sep);
            return sep;
        };
        for (const auto& [row, span] : all.map) {
            const MyVector<int> w = file->getWordIdListOfItemId(row);
            bool found = false;
            // Every occurrence of the first word is tried as a start. From there each stored word
            // must be the next word of the phrase or a gap: "light , world" matches the phrase
            // light world, whereas "light of world" breaks off at "of".
            for (int i = 0; i < w.size() && !found; ++i) {
                if (!wordIds.first()->containsKey(w.list.at(i)))
                    continue;
                int next = 1;
                for (int j = i + 1; j < w.size() && next < wordIds.size(); ++j) {
                    const int id = w.list.at(j);
                    // The phrase word is tested before the gap, so that a phrase word which is
                    // itself punctuation is matched and not skipped.
                    if (wordIds.at(next)->containsKey(id))
                        ++next;
                    else if (!isSeparator(id))
                        break;
                }
                found = next == wordIds.size();
            }
            if (found)
                phrase->put(row, nullptr);
        }
    }
    result.setHashMap(phrase);
    result.isEvaluated = true;
}

// Finds a phrase by intersecting the item lists of its words and then checking the order only in
// the items left over. Depending on how many remain, that check uses stored word positions or
// reads the items' words.
std::shared_ptr<MyCalcHashMap> MySearching::phraseFromIndex(MyDbFile& file, const QList<MySearchKey*>& keys)
{
    auto phrase = std::make_shared<MyCalcHashMap>();
    phrase->universeMap = fullIntervallHashMap.get();
    const auto [first, last] = file.searchItemRange(*searchParam);
    const qsizetype count = keys.size();
    std::vector<std::vector<int>> words(static_cast<size_t>(count));
    for (qsizetype k = 0; k < count; ++k) {
        for (const auto& [id, none] : keys.at(k)->wordIdHashMap->map)
            words[size_t(k)].push_back(id);
        // If no stored word matches one of the keys, the phrase cannot occur. An empty range has
        // to leave here as well, because the size of the marks below is computed from it.
        if (words[size_t(k)].empty() || last < first)
            return phrase;
        // isKeyWord searches these lists by bisection, which needs them in ascending order.
        std::sort(words[size_t(k)].begin(), words[size_t(k)].end());
    }
    const QString gaps = phraseGapDelims(&file);
    QHash<int, bool> gapWord;
    const auto isGap = [&](int id) {
        const auto it = gapWord.constFind(id);
        if (it != gapWord.constEnd())
            return *it;
        const bool gap = id == 0 || isPhraseGap(file.getWord(id).text, gaps);
        gapWord.insert(id, gap);
        return gap;
    };
    // Positions skip the gaps: a key that matches a gap itself needs the item's words.
    bool positional = count > 1 && file.hasWordPositions(gaps);
    for (const auto& ids : words)
        for (const int id : ids)
            positional = positional && !isGap(id);

    // The items in range that hold a word of every key, from the item lists
    // (half the size of the positions): marks count the keys met so far.
    std::vector<quint16> marks(size_t(last - first + 1), 0);
    size_t listed = 0;
    // An item moves to mark k + 1 only if it stands at k, so one that lacks an earlier word never
    // catches up. With three keys, an item holding the first and the third stays at 1. An item
    // listed twice for the same key is counted once, as its mark has already moved on.
    for (qsizetype k = 0; k < count; ++k)
        for (const auto& items : file.getItemIdListsOfWordIds(words[size_t(k)])) {
            listed += items.size();
            for (const int item : items.list)
                if (item >= first && item <= last && marks[size_t(item - first)] == k)
                    marks[size_t(item - first)] = quint16(k + 1);
        }
    const auto candidate = [&](int item) {
        // The range test comes first because it guards the index into the marks.
        return item >= first && item <= last && marks[size_t(item - first)] == count;
    };
    size_t candidates = 0;
    for (const quint16 m : marks)
        candidates += m == count;
    // A few candidates among frequent words: reading those verses costs less
    // than reading where every occurrence of the words stands.
    constexpr size_t verseReadPerListEntry = 300;
    // With 60,000 list entries, 100 candidates weigh 30,000 and their verses are read; 250
    // candidates weigh 75,000 and the positions are used.
    if (candidates * verseReadPerListEntry < listed)
        positional = false;
    // Where each key's words stand in the candidates, gaps not counted, ascending.
    std::vector<std::vector<quint32>> at(static_cast<size_t>(count));
    if (positional) {
        for (qsizetype k = 0; k < count; ++k) {
            // An entry holds the item in its upper 16 bits and the place within the item in the
            // lower 16, so sorting orders by item first and by place second.
            for (const auto& entries : file.getWordPositionsOfWordIds(words[size_t(k)]))
                for (const quint32 entry : entries)
                    if (candidate(int(entry >> 16)))
                        at[size_t(k)].push_back(entry);
            // One key may stand for several stored words whose lists follow one another, so the
            // merged list has to be sorted before it can be bisected.
            std::sort(at[size_t(k)].begin(), at[size_t(k)].end());
        }
    }
    const auto isKeyWord = [&](qsizetype k, int id) {
        return std::binary_search(words[size_t(k)].begin(), words[size_t(k)].end(), id);
    };
    for (int item = first; item <= last; ++item) {
        if (!candidate(item))
            continue;
        bool found = false;
        // A single word has no order to check; being a candidate is enough.
        if (count == 1) {
            found = true;
        } else if (positional) {
            // For item 5 the entries run from 0x50000 to 0x5FFFF, which bounds the search for the
            // first word's places to this item.
            const quint32 from = quint32(item) << 16;
            const quint32 to = from | 0xFFFF;
            const auto& starts = at[0];
            for (auto s = std::lower_bound(starts.begin(), starts.end(), from); s != starts.end() && *s <= to && !found;
                 ++s) {
                found = true;
                // If the first word stands at 0x50003, the second must stand at 0x50004 and the
                // third at 0x50005. The test against 0xFFFF keeps the sum from running over into
                // the next item.
                for (qsizetype k = 1; k < count && found; ++k)
                    found = (*s & 0xFFFF) + quint32(k) <= 0xFFFF &&
                            std::binary_search(at[size_t(k)].begin(), at[size_t(k)].end(), *s + quint32(k));
            }
        } else {
            // The item's words, from each word of the first key on.
            const MyVector<int> w = file.getWordIdListOfItemId(item);
            for (int i = 0; i < w.size() && !found; ++i) {
                if (!isKeyWord(0, w.list.at(i)))
                    continue;
                qsizetype next = 1;
                // Follows the same rule as the check in evaluateFunction: the next phrase word
                // moves on, a gap is skipped and any other word ends the attempt.
                for (int j = i + 1; j < w.size() && next < count; ++j) {
                    const int id = w.list.at(j);
                    if (isKeyWord(next, id))
                        ++next;
                    else if (!isGap(id))
                        break;
                }
                found = next == count;
            }
        }
        if (found)
            phrase->put(item, nullptr);
    }
    return phrase;
}

// ---- The search ----

void MySearching::fillFullIntervallHashMap()
{
    // Reads the rows in scope at most once, however many negations the query has. Without limits
    // set up beforehand there is nothing to fill.
    if (!fullIntervallHashMap || m_universeFilled || !searchDb)
        return;
    m_universeFilled = true;
    // The bound at zero matters because a negative count would turn into a huge size in the
    // conversion.
    if (dynamic_cast<MyDbFile*>(searchDb.get()))
        fullIntervallHashMap->map.reserve(static_cast<size_t>(std::max(0, m_universeLast - m_universeFirst + 1)));
    searchDb->searchingFillHashMap(*fullIntervallHashMap, m_universeFirst, m_universeLast);
}

void MySearching::initFullIntervallHashMap()
{
    // Can be called again without effect, so the constructor and doSearch may both ask for it.
    if (fullIntervallHashMap || !searchDb)
        return;
    int first = 0;
    int last = searchDb->getItemMaxId();
    if (auto* bible = dynamic_cast<MyBibleDb*>(bibleDb.get())) {
        const int matthew = bible->getNewTestamentStartRow();
        // If the New Testament began at row 100, OLD would cover rows 0 to 99 and NEW row 100 to
        // the last. With -1 there is no such border and the full range stays, as it does for a
        // module that is not a Bible.
        if (matthew != -1) {
            if (searchParam && searchParam->searchInterval == QLatin1String("OLD"))
                last = matthew - 1;
            else if (searchParam && searchParam->searchInterval == QLatin1String("NEW"))
                first = matthew;
        }
    }
    // Only a negation reads the rows: a narrower scope costs nothing here.
    fullIntervallHashMap = std::make_shared<MyCalcHashMap>();
    m_universeFirst = first;
    m_universeLast = last;
    // Keys created before the map existed still have a null pointer and receive it now. They hold
    // a plain pointer, so the map must stay alive as long as their hits are evaluated.
    for (const auto& key : searchKeyV.list)
        if (key->hitHashMap)
            key->hitHashMap->universeMap = fullIntervallHashMap.get();
    for (const auto& key : searchKeys.list)
        if (key->hitHashMap)
            key->hitHashMap->universeMap = fullIntervallHashMap.get();
}

void MySearching::searchModule(const std::shared_ptr<MyDb>& db) { db->search(*searchParam, searchKeys); }

void MySearching::carryOverPrefixedHits()
{
    // Row numbers of one Bible need not mean the same verse in another. Hits from another Bible
    // are therefore translated by book, chapter and verse before they are combined with the hits
    // of the searched one.
    auto* searched = dynamic_cast<MyBibleDb*>(searchDb.get());
    if (!searched)
        return;
    for (const auto& key : searchKeys.list) {
        if (!key->targetDb || key->targetDb == searchDb || !key->hitHashMap)
            continue;
        auto* source = dynamic_cast<MyBibleDb*>(key->targetDb.get());
        // A fresh map is filled and then swapped in, since old and new row numbers must not mix.
        // If the source is not a Bible, the key is left with no hits.
        auto carried = std::make_shared<MyCalcHashMap>();
        carried->universeMap = key->hitHashMap->universeMap;
        if (source)
            for (const auto& [row, span] : key->hitHashMap->map) {
                const VerseParam v = source->getVerseParam(row);
                const int here = searched->searchStartRowID(v.book, v.chapter, v.verse);
                // A verse the searched Bible lacks has no row: it must not
                // stand as row -1, which a proximity window would reach.
                if (here < 0 || carried->containsKey(here))
                    continue;
                carried->put(here, span);
            }
        key->hitHashMap = carried;
    }
}

// Gives the n-th word token the hits of the n-th key, which works because parse made the keys in
// token order. It must run after all modules are searched and carryOverPrefixedHits has replaced
// the maps.
void MySearching::bindKeys()
{
    searchKeyCount = 0;
    for (const auto& token : calc->tokenV.list) {
        if (!token->isFunction || token->isValue || token->value.toString() == wordFunction)
            continue;
        if (searchKeyCount >= searchKeys.size())
            break;
        const auto& key = searchKeys.elementAt(searchKeyCount++);
        token->setHashMap(key->hitHashMap);
        // evaluateFunction reads the key back from the tag as this exact shared pointer type.
        token->tag = key;
    }
}

QCoro::Task<> MySearching::doSearch()
{
    // Errors of an earlier run must not be reported with this one.
    moduleErrors.clear();
    if (!searchDb || !calc)
        co_return;
    bool needUniverse = searchKeys.size() >= 2;
    for (const auto& key : searchKeys.list)
        needUniverse = needUniverse || key->isStrongNumber || key->hasWildcard;
    // A negation needs the universe even when it negates the only word.
    for (const auto& token : calc->tokenV.list)
        needUniverse = needUniverse || (token->isOperator && token->value.toString() == QLatin1String("!"));
    // Does nothing if the constructor has already set the limits.
    if (needUniverse)
        initFullIntervallHashMap();

    for (int m = 0; m < searchDbV.size(); ++m) {
        // Hands control back to the event loop between modules, so that the window keeps
        // responding during a long search.
        if (m > 0)
            co_await MyUtil::yieldToEventLoop();
        const std::shared_ptr<MyDb> db = searchDbV.elementAt(m);
        currentDb = db;
        // A failure in the searched module ends the search with its exception. A failure in a
        // module named by a tag is only noted in moduleErrors, and the remaining modules are still
        // searched.
        if (db == searchDb) {
            searchModule(db);
            continue;
        }
        try {
            searchModule(db);
        } catch (const std::exception& e) {
            moduleErrors << db->getDbModuleCode() + QStringLiteral(": ") + MyUtil::getExceptionMessage(e);
        }
    }
    if (isBible)
        carryOverPrefixedHits();

    // The loop leaves the last module in currentDb, but evaluateFunction has to check phrases in
    // the searched one.
    currentDb = searchDb;
    bindKeys();
    co_await MyUtil::yieldToEventLoop();

    std::shared_ptr<MyCalcHashMap> found;
    // An empty query gives an empty result without asking the calculator, which would have nothing
    // to evaluate.
    if (searchText.isEmpty() || calc->isEmpty()) {
        found = std::make_shared<MyCalcHashMap>();
    } else {
        const auto token = calc->calculate();
        if (!token->isHashMap || !token->hashMap)
            throw MyCalcException(calc->getErrorOccurredString());
        found = token->hashMap;
    }

    std::vector<int> rows;
    rows.reserve(found->map.size());
    // A distance match keeps its other verses in the span, and they are shown too. Entries 11 with
    // span 10 and 12 with span 10 give rows 10, 11 and 12 once the duplicates are removed.
    for (const auto& [row, span] : found->map) {
        rows.push_back(row);
        if (span)
            rows.insert(rows.end(), span->list.begin(), span->list.end());
    }
    // unique removes only neighbouring duplicates, so the sort has to come first. The ascending
    // order also suits the read window used below.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    co_await MyUtil::yieldToEventLoop();

    if (auto* bible = dynamic_cast<MyBibleDb*>(bibleDb.get())) {
        MyDataStore* items = bible->getItemDS();
        const int bookColumn = bible->getItemBookColumn();
        const int chapterColumn = bible->getItemChapterColumn();
        const int verseColumn = bible->getItemVerseColumn();
        const QString code = bible->getBibleModuleCode();
        const QString tag = QStringLiteral("BIBLE:") + bible->getLanguage();
        // Only the verse numbers are wanted, and they lead the verse record:
        // the verse text behind them is read when a row is shown.
        const int leading = std::max({bookColumn, chapterColumn, verseColumn}) + 1;
        MyDataStoreFile* file = items ? items->getFileStore() : nullptr;
        MyDataRowPtr numbers;
        const auto cell = [&](int row, int column) -> std::optional<int> {
            if (!items || column < 0)
                return std::nullopt;
            if (numbers && column < numbers->size())
                return MyDataStoreBase::convertToInteger(numbers->list.at(column));
            // Serves stores without a file and rows for which no leading values were read.
            return items->getIntegerValueAt2(row, column);
        };
        int added = 0;
        // Lives until the loop is done, also across the pauses in it, and then gives the cache
        // back.
        const ScanWindow window(items);
        for (const int row : rows) {
            if (row < 0)
                continue;
            numbers = file && row < file->getRowCount() ? file->getLeadingValues(row, leading) : nullptr;
            searchDS->addRow2(code, row, QString(), cell(row, bookColumn), cell(row, chapterColumn),
                              cell(row, verseColumn), tag);
            // Long results pause after every 5000 rows so that filling the table does not block
            // the event loop.
            if (++added % 5000 == 0)
                co_await MyUtil::yieldToEventLoop();
        }
        co_return;
    }

    auto* dict = dynamic_cast<MyDictDb*>(searchDb.get());
    // Called before the hits are added, so that a direct match of the query with an entry's own
    // code heads the list.
    addLookupRow();
    QString tag = QStringLiteral("WORD");
    // The first matching kind wins, and WORD remains for all other modules.
    if (dict && dict->isHebrewOrGreek())
        tag = QStringLiteral("STRONG");
    else if (dict && dict->isCommentary())
        tag = QStringLiteral("CMT");
    else if (dict && dict->isEbook())
        tag = QStringLiteral("EBOOK");
    const QString code = dict ? dict->getDictModuleCode() : searchDb->getDbModuleCode();
    const bool commentary = dict && dict->isCommentary();
    int added = 0;
    for (const int row : rows) {
        if (row < 0)
            continue;
        std::optional<VerseParam> verse;
        // Only commentary entries belong to a verse; for the other kinds the three number cells
        // stay empty.
        if (commentary)
            verse = commentaryVerse(row);
        searchDS->addRow2(code, row, QString(), verse ? std::optional<int>(int(verse->book)) : std::nullopt,
                          verse ? std::optional<int>(int(verse->chapter)) : std::nullopt,
                          verse ? std::optional<int>(int(verse->verse)) : std::nullopt, tag);
        if (++added % 5000 == 0)
            co_await MyUtil::yieldToEventLoop();
    }
}

std::optional<VerseParam> MySearching::commentaryVerse(int itemId) const
{
    if (auto* dict = dynamic_cast<MyDictDb*>(searchDb.get()))
        return dict->getCommentaryVerseParam(itemId);
    return std::nullopt;
}

void MySearching::addLookupRow()
{
    auto* dict = dynamic_cast<MyDictDb*>(searchDb.get());
    if (!dict || searchText.isEmpty())
        return;
    const QString text = searchText;
    bool used = true;
    // A commentary can be looked up only by a verse reference, and a chapter above zero shows that
    // the text was read as one. A Hebrew or Greek dictionary requires a Strong number in the same
    // way.
    if (dict->isCommentary()) {
        VerseParam v;
        v.setVerseParamText(text);
        used = v.chapter > 0;
    } else if (dict->isHebrewOrGreek()) {
        used = AppUtilText::isStrongNumber(text);
    }
    if (used && dynamic_cast<MyDbFile*>(searchDb.get())) {
        const QString sorted = searchDb->getDbParameter(QStringLiteral("DICT_CODE_IS_SORTED"));
        // A module that does not state whether its codes are sorted counts as sorted; any value
        // other than the three accepted ones switches the lookup off.
        used = sorted.isNull() || sorted.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || sorted.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
            || sorted.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    }
    if (!used)
        return;
    const int id = dict->lookupDictID(text);
    if (id == -1)
        return;
    std::optional<VerseParam> verse;
    if (dict->isCommentary())
        verse = commentaryVerse(id);
    // The entry is not compared with the hits that follow, so it can appear again among them under
    // its ordinary tag.
    searchDS->addRow2(dict->getDictModuleCode(), id, QString(),
                      verse ? std::optional<int>(int(verse->book)) : std::nullopt,
                      verse ? std::optional<int>(int(verse->chapter)) : std::nullopt,
                      verse ? std::optional<int>(int(verse->verse)) : std::nullopt, QStringLiteral("LOOKUP"));
}

// Releases the modules' data and the results. Whoever still shares the result table finds it
// finalized as well, so this belongs after its last use. A later doSearch returns at once because
// searchDb is gone.
void MySearching::myFinalize()
{
    searchText = QString();
    searchKeys.removeAllElements();
    searchParam.reset();
    // Cleared before it is released, so that the rows are freed even if someone else still holds
    // the map.
    if (fullIntervallHashMap)
        fullIntervallHashMap->clear();
    fullIntervallHashMap.reset();
    if (searchDS)
        searchDS->myFinalize();
    searchDS.reset();
    searchDb.reset();
}

std::shared_ptr<MySearchDataStore> MySearching::getSearchDatastore(const MyVector<VerseParam>& verses)
{
    // Builds a table from given verses without a search. The rows carry no module code and no row
    // number, only book, chapter and verse, and keep the order and any duplicates of the input.
    auto ds = std::make_shared<MySearchDataStore>();
    for (const VerseParam& v : verses.list)
        ds->addRow2(QString(), std::nullopt, QString(), static_cast<int>(v.book), static_cast<int>(v.chapter),
                    static_cast<int>(v.verse));
    return ds;
}

