/*
 * Turns book numbers into names and free text into Bible references. initBookHashMap gathers
 * translated, untranslated, unaccented and shortened names into one map; searchInBookHashMap
 * brings a text to the same key form and looks it up, and Splitter asks it about the tokens of a
 * text to tell books from words and numbers. The short-name cache and the map are shared by all
 * callers, are filled on demand and depend on the current language, so clearBookHashMap has to run
 * when that changes.
 */
#include "prgutil/MyBookUtil.h"

#include "bible/VerseParam.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MySearching.h"
#include "util/MyUtil.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The short name is the untranslated abbreviation, the long one the full title; both also serve as
// parts of translation keys.
struct BookNames {
    const char* shortName;
    const char* longName;
};

// A book's number is its index plus 1, and other code here relies on it: Psalms at index 18 is
// book 19, Jude at index 64 is book 65. The order must not change.
constexpr std::array<BookNames, 66> kBooks = {{
    {"Gen", "Genesis"},       {"Ex", "Exodus"},         {"Lev", "Leviticus"},       {"Num", "Numbers"},
    {"Deut", "Deuteronomy"},  {"Josh", "Joshua"},       {"Judg", "Judges"},         {"Ruth", "Ruth"},
    {"1Sam", "1 Samuel"},     {"2Sam", "2 Samuel"},     {"1Kgs", "1 Kings"},        {"2Kgs", "2 Kings"},
    {"1Chr", "1 Chronicles"}, {"2Chr", "2 Chronicles"}, {"Ezra", "Ezra"},           {"Neh", "Nehemiah"},
    {"Esth", "Esther"},       {"Job", "Job"},           {"Pss", "Psalms"},          {"Prov", "Proverbs"},
    {"Eccl", "Ecclesiastes"}, {"Song", "Song of Solomon"}, {"Isa", "Isaiah"},       {"Jer", "Jeremiah"},
    {"Lam", "Lamentations"},  {"Eze", "Ezekiel"},       {"Dan", "Daniel"},          {"Hos", "Hosea"},
    {"Joel", "Joel"},         {"Amos", "Amos"},         {"Ob", "Obadiah"},          {"Jonah", "Jonah"},
    {"Mic", "Micah"},         {"Nh", "Nahum"},          {"Hab", "Habakkuk"},        {"Zeph", "Zephaniah"},
    {"Hag", "Haggai"},        {"Zech", "Zechariah"},    {"Mal", "Malachi"},         {"Mt", "Matthew"},
    {"Mk", "Mark"},           {"Lk", "Luke"},           {"Jn", "John"},             {"Acts", "Acts"},
    {"Rom", "Romans"},        {"1Cor", "1 Corinthians"}, {"2Cor", "2 Corinthians"}, {"Gal", "Galatians"},
    {"Eph", "Ephesians"},     {"Php", "Philippians"},   {"Col", "Colossians"},      {"1Thes", "1 Thessalonians"},
    {"2Thes", "2 Thessalonians"}, {"1Tim", "1 Timothy"}, {"2Tim", "2 Timothy"},     {"Tit", "Titus"},
    {"Phm", "Philemon"},      {"Heb", "Hebrews"},       {"Jas", "James"},           {"1Pet", "1 Peter"},
    {"2Pet", "2 Peter"},      {"1Jn", "1 John"},        {"2Jn", "2 John"},          {"3Jn", "3 John"},
    {"Jude", "Jude"},         {"Rev", "Revelation"},
}};

using Candidate = std::pair<QString, int>;

void addAll(std::vector<Candidate>& out, std::initializer_list<const char16_t*> names, int book)
{
    for (const char16_t* name : names)
        out.emplace_back(QString::fromUtf16(name), book);
}

// These come first in the candidate list and so win over names made from the translations. A name
// without a number, such as "Korinthosz", stands for the first of its books, 46.
std::vector<Candidate> hungarianExtras()
{
    std::vector<Candidate> c;
    addAll(c, {u"Mózes", u"1Mz"}, 1);
    addAll(c, {u"2Mz"}, 2);
    addAll(c, {u"3Mz"}, 3);
    addAll(c, {u"4Mz"}, 4);
    addAll(c, {u"5Mz"}, 5);
    addAll(c, {u"Ésa"}, 23);
    addAll(c, {u"Siral", u"Sir"}, 25);
    addAll(c, {u"Csel", u"Apcsel"}, 44);
    addAll(c, {u"Rómaiakhoz"}, 45);
    addAll(c, {u"Korinthosz", u"1Korinthosz", u"Korinthosziakhoz", u"1Korinthosziakhoz"}, 46);
    addAll(c, {u"2Korinthosz", u"2Korinthosziakhoz"}, 47);
    addAll(c, {u"Galáciaiakhoz"}, 48);
    addAll(c, {u"Efeszosziakhoz"}, 49);
    addAll(c, {u"Filippiekhez"}, 50);
    addAll(c, {u"Kolosszaiakhoz"}, 51);
    addAll(c,
           {u"Tesszalonika", u"Thesszalonikéiekhez", u"Thesszalonikaiakhoz", u"1Tesszalonika",
            u"1Thesszalonikéiekhez", u"1Thesszalonikaiakhoz", u"1Tess"},
           52);
    addAll(c, {u"2Tesszalonika", u"2Thesszalonikéiekhez", u"2Thesszalonikaiakhoz", u"2Tess"}, 53);
    addAll(c,
           {u"Timotheosz", u"Timotheosznak", u"Timotheoszhoz", u"1Timotheosz", u"1Timotheosznak",
            u"1Timotheoszhoz"},
           54);
    addAll(c, {u"2Timotheosz", u"2Timotheosznak", u"2Timotheoszhoz"}, 55);
    addAll(c, {u"Zsidókhoz", u"Héber", u"Héb"}, 58);
    addAll(c, {u"1Pt"}, 60);
    addAll(c, {u"2Pt"}, 61);
    return c;
}

std::vector<Candidate> spanishExtras()
{
    std::vector<Candidate> c;
    addAll(c, {u"Ezq"}, 26);
    addAll(c, {u"Prv"}, 20);
    return c;
}

std::vector<Candidate> portugueseExtras()
{
    std::vector<Candidate> c;
    // mapKey turns this into "jo". Coming first, it beats the "jo" that would otherwise be cut
    // from "josh" for book 6.
    addAll(c, {u"JO"}, 43);
    return c;
}

std::vector<Candidate> commonExtras()
{
    std::vector<Candidate> c;
    // Added after the full names and before the shortened ones, so a real name keeps its key while
    // a cut-off name cannot take one of these.
    addAll(c, {u"Mr", u"Mrk"}, 41);
    addAll(c, {u"Tts"}, 56);
    addAll(c, {u"Plpns"}, 50);
    addAll(c, {u"Prvbs"}, 20);
    addAll(c, {u"Sng"}, 22);
    addAll(c, {u"Phlm"}, 57);
    addAll(c, {u"Jna"}, 32);
    addAll(c, {u"Revelation of John"}, 66);
    return c;
}

const std::vector<Candidate>& fixedKeys()
{
    static const std::vector<Candidate> keys = [] {
        std::vector<Candidate> c;
        // Inserted last and without mapKey, so they replace what the candidates gave. Each entry
        // must already be in key form: lower case, no blanks, no points.
        const std::pair<const char16_t*, int> list[] = {
            {u"gn", 1},    {u"nm", 4},     {u"dt", 5},     {u"rt", 8},   {u"1sm", 9},       {u"2sm", 10},
            {u"jud", 7},   {u"jd", 65},    {u"rv", 66},    {u"jdg", 7},  {u"sol", 22},      {u"co1", 46},
            {u"co2", 47},  {u"th1", 52},   {u"th2", 53},   {u"ti1", 54}, {u"ti2", 55},      {u"plm", 57},
            {u"pe1", 60},  {u"pe2", 61},   {u"jo1", 62},   {u"jo2", 63}, {u"jo3", 64},      {u"jde", 65},
            {u"ter", 1},   {u"kiv", 2},    {u"lev", 3},    {u"szám", 4}, {u"mtörv", 5},     {u"ekklesiastes", 21},
            {u"ekkl", 21}, {u"iob", 18},   {u"rth", 8},
        };
        for (const auto& [name, book] : list)
            c.emplace_back(QString::fromUtf16(name), book);
        return c;
    }();
    return keys;
}

const QStringList& hungarianStopWords()
{
    // These get -1 in the map, the same answer as an unknown text, so that words of a book's title
    // are not taken for a book through a shortened name.
    static const QStringList words{QString::fromUtf16(u"írt levél"), QString::fromUtf16(u"levél"),
                                   QStringLiteral("level"), QStringLiteral("levele"), QStringLiteral("apostol")};
    return words;
}

// Used for storing and for searching alike, so "1 Sam." and "1sam" meet in one key. Accents stay;
// unaccented spellings are found because they are stored as keys of their own.
QString mapKey(const QString& name)
{
    QString key = name.toLower();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('.'));
    return key;
}

bool isOneChapterBook(qint64 book)
{
    // Obadiah, Philemon, 2 John, 3 John and Jude. For them a lone number means a verse, so "Jude
    // 5" is chapter 1, verse 5.
    return book == 31 || book == 57 || book == 63 || book == 64 || book == 65;
}

// ---------------------------------------------------------------- splitting

/// The delimiters of the splitter: the search's word delimiters, the ASCII
/// punctuation, the no-break space and the blank.
const QString& splitDelimiters()
{
    static const QString d = [] {
        QString s = MySearching::initSearchDelimsStr();
        for (char16_t c = u'!'; c <= u'~'; ++c)
            if (!QChar(c).isLetterOrNumber())
                s += QChar(c);
        s += QChar(0x00A0);
        s += QLatin1Char(' ');
        return s;
    }();
    return d;
}

/// Runs of other characters are one token; a delimiter joins the token
/// before it when that token is made of delimiters and occurs in the set as
/// written, so two delimiters in a row always form one token.
QStringList tokenize(const QString& text)
{
    const QString& delims = splitDelimiters();
    QStringList out;
    QString word;
    bool lastIsRun = false;
    for (const QChar c : text) {
        if (!delims.contains(c)) {
            word += c;
            continue;
        }
        if (!word.isEmpty()) {
            out.append(word);
            word.clear();
            lastIsRun = false;
        }
        // The membership test asks whether the run so far appears in the delimiter string in that
        // order. A run of one always does, a longer one just when its characters are neighbours
        // there.
        if (lastIsRun && delims.contains(out.last()))
            out.last() += c;
        else {
            out.append(QString(c));
            lastIsRun = true;
        }
    }
    if (!word.isEmpty())
        out.append(word);
    return out;
}

bool isBlank(const QString& token)
{
    // Just a token of exactly one blank counts. Two blanks in a row are one longer token and are
    // treated like any other run of delimiters.
    return token == QLatin1String(" ") || token == QString(QChar(0x00A0));
}

bool isBlankOrPoint(const QString& token)
{
    return isBlank(token) || token == QLatin1String(".");
}

bool isDash(const QString& token)
{
    // Hyphen, em dash or en dash as a token of its own; a dash merged with another delimiter does
    // not match.
    return token == QLatin1String("-") || token == QString(QChar(0x2014)) || token == QString(QChar(0x2013));
}

std::optional<int> numberOf(const QString& token)
{
    // No value, rather than 0, for text that is not a whole number or does not fit an int, so that
    // a written 0 stays distinct from no number.
    bool ok = false;
    const int n = token.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool startsWithDelimiter(const QString& token)
{
    return !token.isEmpty() && splitDelimiters().contains(token.at(0));
}

// Walks the tokens once and keeps the reading state in its fields, so an instance serves a single
// run. Plain text gathers in m_plain and an unfinished reference in m_ref; each goes to m_result
// when the other kind begins in earnest, which keeps the pieces in text order.
class Splitter {
public:
    Splitter(const QString& text, bool allowZero, bool hungarian)
        : m_tokens(tokenize(text)), m_allowZero(allowZero), m_hungarian(hungarian)
    {
    }

    MyVector<QVariant> run()
    {
        int i = 0;
        while (i < m_tokens.size())
            i = step(i);
        // A reference may still be open when the text ends, as in "Gen 3". It must be closed
        // before the plain text is added, because closing can flush that text or append to it.
        closePending(false, true);
        if (!m_plain.isEmpty())
            m_result.add(m_plain);
        return m_result;
    }

private:
    bool isNumber(const QString& token) const { return numberOf(token).has_value(); }
    bool isZero(const QString& token) const { return m_allowZero && token == QLatin1String("0"); }

    /// Handles the token at i and returns the index of the next one.
    int step(int i)
    {
        // Taken as a copy, because the split below replaces this token and inserts another, which
        // would invalidate a reference into the list.
        QString token = m_tokens.at(i);

        // 16ff: the number and the ending become two tokens.
        if (!isNumber(token) && m_book != -1 && m_chapter > 0) {
            qsizetype ending = 0;
            if (token.size() >= 3 && (token.endsWith(QLatin1String("ff")) || token.endsWith(QLatin1String("FF"))))
                ending = 2;
            else if (token.size() >= 2 && (token.endsWith(QLatin1Char('f')) || token.endsWith(QLatin1Char('F'))))
                ending = 1;
            if (ending > 0) {
                const QString head = token.left(token.size() - ending);
                const std::optional<int> n = numberOf(head);
                // In "Gen 1:16ff" this leaves "16" to be read as a verse now and "ff" to be
                // handled as a plain word in the next step.
                if (n && *n > 0) {
                    m_tokens[i] = head;
                    m_tokens.insert(i + 1, token.right(ending));
                    token = head;
                }
            }
        }

        const bool zero = isZero(token);
        int book = MyBookUtil::searchInBookHashMap(token);
        int next = i + 1;
        qint64 psalmChapter = 0;

        // 1 Kings, II Kings: a number (or roman numeral) joined with the next tokens.
        if (book <= 0 &&
            (isNumber(token) || zero || token == QLatin1String("I") || token == QLatin1String("II") ||
             token == QLatin1String("III")) &&
            i + 1 < m_tokens.size()) {
            // For "1 Kings" the tokens are "1", " " and "Kings", so last is i + 2 and the joined
            // text finds book 11. If nothing is found, token and next stay unchanged and the
            // number is read as a number.
            int last = i + 1;
            if (isBlankOrPoint(m_tokens.at(i + 1)) && i + 2 < m_tokens.size())
                last = i + 2;
            QString joined;
            // A point or no-break blank between the parts becomes an ordinary blank, in the lookup
            // and also in the reference's text.
            for (int k = i; k <= last; ++k)
                joined += isBlankOrPoint(m_tokens.at(k)) ? QStringLiteral(" ") : m_tokens.at(k);
            const int joinedBook = MyBookUtil::searchInBookHashMap(joined);
            if (joinedBook > 0) {
                book = joinedBook;
                token = joined;
                next = last + 1;
            }
        }

        // 23 Psalm: a number followed by the name of the Psalms.
        if (book <= 0) {
            const std::optional<int> n = numberOf(token);
            if (n && *n > 0) {
                int k = i + 1;
                while (k < m_tokens.size() && isBlankOrPoint(m_tokens.at(k)))
                    ++k;
                // For "23 Psalm" the chapter is known before the book: 23 goes along as
                // psalmChapter, the text keeps its written order, and reading continues after the
                // name.
                if (k < m_tokens.size() && MyBookUtil::searchInBookHashMap(m_tokens.at(k)) == 19) {
                    QString run;
                    for (int j = i; j <= k; ++j)
                        run += m_tokens.at(j);
                    token = run;
                    book = 19;
                    psalmChapter = *n;
                    next = k + 1;
                }
            }
        }

        if (book > 0)
            return bookToken(token, book, psalmChapter, next);

        // Without a book a number has no meaning as a reference, so everything is plain text until
        // a name turns up.
        if (m_book == -1) {
            m_plain += token;
            return next;
        }

        const std::optional<int> number = zero ? std::optional<int>(0) : numberOf(token);
        if (number && ((*number >= 1 && *number <= 199) || zero))
            return numberToken(i, token, *number);

        // These tokens do not end anything. In "Gen 1:1,3" the comma becomes plain text while book
        // and chapter stay, so 3 is read as another verse of chapter 1.
        if (token == QLatin1String(":") || isBlank(token) || token == QLatin1String(",") ||
            token == QLatin1String(".")) {
            (m_ref.isEmpty() ? m_plain : m_ref) += token;
            return next;
        }

        // A word, another delimiter run or a number of 200 or more.
        closePending(isWord(token), false);
        // The book outlives short text between references, so "Gen 1:1; 2:3" still knows Genesis
        // at the 2. It is given up once more than 10 characters of plain text are waiting, counted
        // before this token, or at a lone parenthesis.
        if (m_plain.size() > 10 || token == QLatin1String("(") || token == QLatin1String(")"))
            m_book = -1;
        m_plain += token;
        // Forgetting the chapter makes the next number a chapter again, which is what turns the 2
        // after "; " into chapter 2 and not verse 2.
        m_chapter = 0;
        m_zeroChapter = false;
        return next;
    }

    bool isWord(const QString& token) const { return !startsWithDelimiter(token) && !isNumber(token); }

    int numberToken(int i, const QString& token, int number)
    {
        int k = i + 1;
        while (k < m_tokens.size() && isBlank(m_tokens.at(k)))
            ++k;
        // A colon after the number marks it as a chapter even when one is current: in "Gen
        // 1:1,2:3" the 2 opens chapter 2. Without a colon and with a chapter at hand the number is
        // a verse.
        const bool colonFollows = k < m_tokens.size() && m_tokens.at(k) == QLatin1String(":");
        if ((m_chapter == 0 && !m_zeroChapter) || colonFollows) {
            m_ref += token;
            m_chapter = number;
            m_zeroChapter = number == 0;
            return i + 1;
        }

        m_ref += token;
        qint64 chapter = m_chapter;
        qint64 verse = number;
        // Both stay 0 when no range follows.
        qint64 endChapter = 0;
        qint64 endVerse = 0;
        int next = i + 1;

        // The range: blanks, one dash and numbers after the verse.
        bool dash = false;
        int j = i + 1;
        while (j < m_tokens.size()) {
            const QString& t = m_tokens.at(j);
            if (isBlank(t)) {
                ++j;
                continue;
            }
            if (isDash(t)) {
                if (dash)
                    break;
                dash = true;
                ++j;
                continue;
            }
            const std::optional<int> n = numberOf(t);
            if (!n || *n <= 0)
                break;
            if (!dash) {
                ++j;
                continue;
            }
            int last = j;
            // In "Gen 1:16-18" the end is verse 18 of the current chapter. If a colon and a number
            // follow, as in "Gen 1:16-2:3", the number after the dash was the chapter, and the end
            // becomes 2:3.
            endChapter = m_chapter;
            endVerse = *n;
            int c = j + 1;
            if (c < m_tokens.size() && isBlank(m_tokens.at(c)))
                ++c;
            if (c < m_tokens.size() && m_tokens.at(c) == QLatin1String(":")) {
                int v = c + 1;
                if (v < m_tokens.size() && isBlank(m_tokens.at(v)))
                    ++v;
                // A colon with no number above 0 behind it leaves the end as it was, and last
                // still points at the number, so the colon is handled by the next step.
                const std::optional<int> vn = v < m_tokens.size() ? numberOf(m_tokens.at(v)) : std::nullopt;
                if (vn && *vn > 0) {
                    endChapter = *n;
                    endVerse = *vn;
                    last = v;
                }
            }
            for (int a = i + 1; a <= last; ++a)
                m_ref += m_tokens.at(a);
            // Moved on just when a complete range was found. A dash with no number after it stays
            // unread and ends up in the plain text.
            next = last + 1;
            break;
        }

        // Verse 0 gets this far only when zeros are allowed. "Jude 5:0" then becomes chapter 1,
        // verse 5.
        if (verse == 0 && isOneChapterBook(m_book)) {
            verse = chapter;
            chapter = 1;
        }
        // The text before the reference has to go into the result first, or the pieces would
        // change places.
        flushPlain();
        VerseParam ref(m_book, chapter, verse);
        ref.endChapter = endChapter;
        ref.endVerse = endVerse;
        ref.text = m_ref;
        m_result.add(QVariant::fromValue(ref));
        m_ref.clear();
        return next;
    }

    int bookToken(const QString& token, int book, qint64 psalmChapter, int next)
    {
        // A book name ends the previous reference in the way a word does. The plain text is not
        // flushed here, because it is still open whether this name will become a reference.
        closePending(true, false);
        m_ref = token;
        // A lone point or underscore after the name belongs to it, so the text "Gen." stays in one
        // piece.
        if (next < m_tokens.size() && (m_tokens.at(next) == QLatin1String(".") || m_tokens.at(next) == QLatin1String("_")))
            m_ref += m_tokens.at(next++);
        if (m_hungarian)
            next = hungarianTitle(token, book, next);
        m_book = book;
        // 0 in the ordinary case, so the next number is the chapter; for "23 Psalm" it is already
        // 23 and the next number can be a verse.
        m_chapter = psalmChapter;
        m_zeroChapter = false;
        return next;
    }

    /// Consumes a Hungarian book title after the name ("János első levele").
    int hungarianTitle(const QString& bookToken, int& book, int next)
    {
        int titleEnd = -1;
        int ordinal = 0;
        int ordinalAt = -1;
        static const QStringList passOver{QStringLiteral("."), QString::fromUtf16(u"így"), QString::fromUtf16(u"írt"),
                                          QStringLiteral("a"), QStringLiteral("az"), QStringLiteral("apostol")};
        static const QStringList ordinals{QString::fromUtf16(u"első"), QString::fromUtf16(u"második"),
                                          QStringLiteral("harmadik"), QStringLiteral("negyedik")};
        // The loop stops before the last token, so a title is recognised only if something follows
        // it. It runs on past a title word, since several can follow each other, and ends at the
        // first token it does not know.
        for (int k = next; k < m_tokens.size() - 1; ++k) {
            const QString& t = m_tokens.at(k);
            if (isBlank(t) || passOver.contains(t))
                continue;
            if (t.startsWith(QString::fromUtf16(u"levél")) || t.startsWith(QLatin1String("level")) ||
                t.startsWith(QString::fromUtf16(u"könyv"))) {
                titleEnd = k;
                continue;
            }
            // The position in the list plus 1 is the number, and a word that is not found gives 0.
            // Digits are read as they stand.
            int value = static_cast<int>(ordinals.indexOf(t)) + 1;
            if (value == 0 && !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
                value = t.toInt();
            if (value > 0 && ordinalAt < 0) {
                ordinal = value;
                ordinalAt = k;
                continue;
            }
            break;
        }
        if (titleEnd >= 0) {
            bool accepted = true;
            // An ordinal before the title word chooses the book: "János első levele" looks up "1
            // János". One behind it is left unread, as the 3 in "Rómaiakhoz írt levél 3:4" is the
            // chapter.
            if (ordinalAt >= 0 && ordinalAt < titleEnd) {
                const int numbered = MyBookUtil::searchInBookHashMap(QString::number(ordinal) + QLatin1Char(' ') + bookToken);
                // Changes the caller's book through the reference parameter, before bookToken
                // stores it in m_book.
                if (numbered > 0)
                    book = numbered;
                else
                    accepted = false;
            }
            // If the numbered book is unknown nothing is consumed, and the title's words are read
            // as ordinary tokens.
            if (accepted) {
                for (int k = next; k <= titleEnd; ++k)
                    m_ref += m_tokens.at(k);
                next = titleEnd + 1;
            }
        }
        const auto absorb = [&](const QString& follower) {
            // Takes the blank and the word together or neither, and compares just the beginning so
            // that endings on the word do not matter.
            if (next + 1 < m_tokens.size() && isBlank(m_tokens.at(next)) && m_tokens.at(next + 1).startsWith(follower)) {
                m_ref += m_tokens.at(next) + m_tokens.at(next + 1);
                next += 2;
            }
        };
        if (bookToken.startsWith(QString::fromUtf16(u"Máté")) || bookToken.startsWith(QString::fromUtf16(u"Márk")) ||
            bookToken.startsWith(QString::fromUtf16(u"Lukács")) || bookToken.startsWith(QString::fromUtf16(u"János")))
            absorb(QString::fromUtf16(u"evangélium"));
        else if (bookToken.startsWith(QLatin1String("Apostolok")))
            absorb(QStringLiteral("cselekedetei"));
        return next;
    }

    /// Ends the reference being read: a reference to the chapter when one is
    /// current, else its text becomes plain text.
    void closePending(bool byWord, bool atEnd)
    {
        if (m_ref.isEmpty())
            return;
        // Within the text a zero chapter counts only if a 0 was read. At the end, with zeros
        // allowed, a bare "Gen" also becomes a reference, with chapter and verse 0; otherwise it
        // stays plain.
        const bool zeroChapter = atEnd ? m_allowZero : m_zeroChapter;
        if (m_chapter != 0 || zeroChapter) {
            flushPlain();
            qint64 chapter = m_chapter;
            qint64 verse = 0;
            // "Jude 5" turns into chapter 1, verse 5. The exception is a reference with a colon
            // that a word or book name cuts off: in "Jude 1:text" the 1 was written as a chapter
            // and stays one, with verse 0.
            if (isOneChapterBook(m_book) && m_chapter != 0 && !(byWord && m_ref.contains(QLatin1Char(':')))) {
                verse = m_chapter;
                chapter = 1;
            }
            VerseParam ref(m_book, chapter, verse);
            ref.text = m_ref;
            m_result.add(QVariant::fromValue(ref));
        } else {
            // A name without a chapter was just a word: in "Mark said" the name returns to the
            // plain text and joins what follows.
            m_plain += m_ref;
        }
        m_ref.clear();
    }

    void flushPlain()
    {
        if (!m_plain.isEmpty())
            m_result.add(m_plain);
        m_plain.clear();
    }

    QStringList m_tokens;
    const bool m_allowZero;
    const bool m_hungarian;
    MyVector<QVariant> m_result;
    QString m_plain;
    // Not empty exactly while a reference is being read; the steps for separators and for closing
    // depend on this.
    QString m_ref;
    // -1 means no book is current.
    qint64 m_book = -1;
    qint64 m_chapter = 0;
    // Tells a chapter 0 that was read from no chapter at all, since m_chapter is 0 in both cases.
    bool m_zeroChapter = false;
};

} // namespace

// ---------------------------------------------------------------- names

QString MyBookUtil::currentLanguage()
{
    try {
        return MyLanguageUtil::getCurLanguageCode();
    } catch (const std::exception&) {
        // Names must still show while the settings cannot be read.
        return QStringLiteral("en");
    }
}

QString MyBookUtil::getBookName(qint64 book, bool isShort, bool translate)
{
    if (book < 1 || book > 66)
        return QStringLiteral("*");
    const int slot = static_cast<int>(book) - 1;
    // Only the short translated names are cached; other combinations are made anew at each call.
    const bool cached = isShort && translate;
    if (cached) {
        if (!shortNameCache)
            shortNameCache = std::make_unique<MyVector<QString>>();
        while (shortNameCache->size() < 67)
            shortNameCache->add(QString());
        // A null entry means not made yet, which is why the slots are filled with null strings and
        // not with empty ones.
        const QString& hit = shortNameCache->get(slot);
        if (!hit.isNull())
            return hit;
    }
    const BookNames& names = kBooks.at(static_cast<size_t>(slot));
    // The prefix gives short and long names separate translation keys even where the words are
    // equal: Ruth is "01_Ruth" and "02_Ruth".
    const QString prefix = isShort ? QStringLiteral("01_") : QStringLiteral("02_");
    QString name = prefix + QString::fromLatin1(isShort ? names.shortName : names.longName);
    if (translate)
        name = MyUtil::fordit2(name);
    // The prefix is still there when no translation was asked for or when the translated text
    // carries it too; it must not reach the user.
    if (name.startsWith(prefix))
        name = name.mid(3);
    if (cached)
        shortNameCache->set(slot, name);
    return name;
}

QString MyBookUtil::getLongBookNameIn(qint64 book, const QString& languageCode)
{
    // For English the table's own name is the answer, and a number outside 1 to 66 gives "*" by
    // the same route.
    if (languageCode == QLatin1String("en") || book < 1 || book > 66)
        return getBookName(book, false, false);
    const QString prefix = QStringLiteral("02_");
    QString name = MyUtil::fordit2In(languageCode, prefix + QString::fromLatin1(kBooks.at(static_cast<size_t>(book - 1)).longName));
    if (name.startsWith(prefix))
        name = name.mid(3);
    return name;
}

QString MyBookUtil::getBookVerseName(qint64 book, qint64 chapter, qint64 verse, bool isShort, const QString& suffix)
{
    // Parts below 1 are left out, so book 1, chapter 2, verse 3 gives the short name followed by
    // "2:3", and verse 0 gives the chapter alone.
    QString s;
    if (book >= 1)
        s += getBookName(book, isShort, true) + QLatin1Char(' ');
    if (chapter >= 1)
        s += QString::number(chapter);
    if (verse >= 1)
        s += QLatin1Char(':') + QString::number(verse);
    if (!suffix.isEmpty())
        s += QLatin1Char(' ') + suffix;
    // When every part is left out the caller gets an empty string that is not null.
    return s.isNull() ? QString(QLatin1String("")) : s;
}

void MyBookUtil::clearBookHashMap()
{
    shortNameCache = std::make_unique<MyVector<QString>>();
    for (int i = 0; i < 67; ++i)
        shortNameCache->add(QString());
    // The map is not rebuilt here; the next search or split does that, in the language current by
    // then.
    bookHashMap.reset();
}

// ---------------------------------------------------------------- the map

void MyBookUtil::initBookHashMap()
{
    const QString language = currentLanguage();
    // Forms 0 and 4 are the translated short and long names, 2 and 6 the untranslated ones, and
    // each odd form is the one before it without accents. A null form is a repeat that was
    // dropped.
    std::array<std::array<QString, 8>, 66> forms;
    qsizetype longest = 0;
    for (int b = 1; b <= 66; ++b) {
        const auto shortForm = [](QString s) { return s.toLower().remove(QLatin1Char(' ')); };
        const auto longForm = [](QString s) { return s.toLower().remove(QLatin1Char('.')).remove(QLatin1Char(' ')); };
        std::array<QString, 8> made;
        made[0] = shortForm(getBookName(b, true, true));
        made[2] = shortForm(getBookName(b, true, false));
        made[4] = longForm(getBookName(b, false, true));
        made[6] = longForm(getBookName(b, false, false));
        for (size_t k = 1; k < 8; k += 2)
            made[k] = MySearching::withoutAccents(made[k - 1]);
        // A form equal to one already made for the book is left out.
        auto& f = forms[static_cast<size_t>(b - 1)];
        for (size_t k = 0; k < 8; ++k) {
            bool repeated = false;
            for (size_t j = 0; j < k; ++j)
                repeated = repeated || (!f[j].isNull() && f[j] == made[k]);
            if (k == 0 || !repeated)
                f[k] = made[k];
            if (k % 2 == 0 && !f[k].isNull())
                longest = std::max(longest, f[k].size());
        }
    }

    // The order of this list is the priority, because the first candidate for a key keeps it.
    // Language extras lead, then translated names, their unaccented spellings, untranslated names,
    // common extras and finally shortened names.
    std::vector<Candidate> candidates;
    if (language == QLatin1String("hu"))
        candidates = hungarianExtras();
    else if (language == QLatin1String("es"))
        candidates = spanishExtras();
    else if (language == QLatin1String("pt"))
        candidates = portugueseExtras();
    const auto add = [&](int b, int k) {
        const QString& form = forms[static_cast<size_t>(b - 1)][static_cast<size_t>(k)];
        if (!form.isNull())
            candidates.emplace_back(form, b);
    };
    // Whole passes over the books keep one book's unaccented spelling from taking the key of
    // another book's properly written name.
    for (int b = 1; b <= 66; ++b) {
        add(b, 0);
        add(b, 4);
    }
    for (int b = 1; b <= 66; ++b) {
        add(b, 1);
        add(b, 5);
    }
    for (int b = 1; b <= 66; ++b) {
        add(b, 2);
        add(b, 3);
        add(b, 6);
        add(b, 7);
        // With English names "1samuel" also yields "samuel", so a bare "Samuel" means book 9.
        // "1john" yields "john" too, but John already holds that key as book 43.
        const QString& form5 = forms[static_cast<size_t>(b - 1)][4];
        if (!form5.isNull() && form5.startsWith(QLatin1Char('1')))
            candidates.emplace_back(form5.mid(1).trimmed(), b);
    }
    for (auto& c : commonExtras())
        candidates.push_back(std::move(c));
    std::vector<qsizetype> lengths{4, 3, 2};
    for (qsizetype n = longest - 1; n >= 5; --n)
        lengths.push_back(n);
    // Only forms longer than n are cut. Within a length the lower book wins: "phil" goes to
    // Philippians, 50, and not to Philemon, 57, when neither is a full name.
    for (qsizetype n : lengths)
        for (int b = 1; b <= 66; ++b)
            for (const QString& form : forms[static_cast<size_t>(b - 1)])
                if (!form.isNull() && form.size() > n)
                    candidates.emplace_back(form.left(n), b);

    auto map = std::make_unique<QHash<QString, int>>();
    map->reserve(static_cast<qsizetype>(candidates.size()));
    for (const Candidate& c : candidates) {
        const QString key = mapKey(c.first);
        // Keys of one character are refused, and a key that is taken stays with its first owner.
        if (key.size() < 2 || map->contains(key))
            continue;
        map->insert(key, c.second);
    }
    // From here on insert overwrites. The stop words must come after the candidates to silence
    // them, and the fixed keys after the stop words so that they have the last word.
    if (language == QLatin1String("hu"))
        for (const QString& word : hungarianStopWords())
            map->insert(word, -1);
    for (const Candidate& c : fixedKeys())
        map->insert(c.first, c.second);
    // Set at the very end, so an exception on the way leaves no half-filled map behind and the
    // next search tries again.
    bookHashMap = std::move(map);
}

int MyBookUtil::searchInBookHashMap(const QString& text)
{
    if (!bookHashMap)
        initBookHashMap();
    if (text.isNull())
        return -1;
    QString s = text;
    static const std::pair<const char*, const char*> numerals[] = {
        {"I ", "1 "}, {"i ", "1 "}, {"II ", "2 "}, {"ii ", "2 "}, {"III ", "3 "}, {"iii ", "3 "}, {"IV ", "4 "}, {"iv ", "4 "},
    };
    // The blank is part of each pattern, so "II Kings" becomes "2 Kings" while "Isa" is not
    // touched, and the order of the patterns does not matter.
    for (const auto& [from, to] : numerals) {
        if (s.startsWith(QLatin1String(from))) {
            s = QLatin1String(to) + s.mid(static_cast<qsizetype>(qstrlen(from)));
            break;
        }
    }
    // -1 stands for an unknown text and equally for a stop word.
    return bookHashMap->value(mapKey(s), -1);
}

// The result mixes strings and VerseParam values in text order. "Gen 1:1; 2:3" gives a reference
// to 1:1 with the text "Gen 1:1", the string "; " and a reference to Genesis 2:3 with the text
// "2:3".
MyVector<QVariant> MyBookUtil::splitToVerseRef(const QString& text, bool allowZero)
{
    if (text.isEmpty())
        return {};
    if (!bookHashMap)
        initBookHashMap();
    return Splitter(text, allowZero, currentLanguage() == QLatin1String("hu")).run();
}
