// Writing one verse row (part of MyBibleTextFormat).
#include "textstyle/MyBibleTextFormat.h"

#include "bookmark/MyBookmarkIconChooserDialog.h"
#include "db/MyBibleDb.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtilText.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "search/MySearchKey.h"
#include "search/MySearching.h"
#include "textstyle/MyDocument.h"
#include "textstyle/StyleConstants.h"
#include "transliteration/MyTransliterationUtil.h"
#include "util/MyDataStore.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

// Types held by the steps of one verse: named, so that the formatter's
// own types can hold them.
namespace BibleTextVerse {

/// Entries of a tab-separated column, read in place: only the entries
/// asked for become strings of their own.
class TabEntries {
public:
    // The bounds are offsets into m_value, because the parameter has been moved from by the time
    // the body runs. For "a", tab, tab, "b", tab they are 0-1, 2-2 and 3-4: three entries, the
    // middle one empty. An empty string has no entries.
    explicit TabEntries(QString value) : m_value(std::move(value))
    {
        // As MyUtil::myTokenize: every tab ends an entry; a last empty entry is dropped.
        const qsizetype size = m_value.size();
        const QChar* data = m_value.constData();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] == QLatin1Char('\t')) {
                m_bounds.append({start, i});
                start = i + 1;
            }
        }
        if (start < size)
            m_bounds.append({start, size});
    }
    int size() const { return static_cast<int>(m_bounds.size()); }
    bool isEmptyAt(int index) const { return m_bounds.at(index).first == m_bounds.at(index).second; }
    // The view points into the characters of m_value and must not outlive them. Like at() and
    // isEmptyAt(), it expects an index below size(); the helpers entryAt and hasEntry do that
    // check for their callers.
    QStringView view(int index) const
    {
        const auto [from, to] = m_bounds.at(index);
        return QStringView(m_value).mid(from, to - from);
    }
    QString at(int index) const
    {
        const auto [from, to] = m_bounds.at(index);
        static const QString empty(QLatin1String(""));
        if (from == to)
            return empty;
        // An entry that covers the complete column is returned as the stored string itself, which
        // shares its data instead of copying it.
        return from == 0 && to == m_value.size() ? m_value : m_value.mid(from, to - from);
    }

private:
    QString m_value;
    // A verse's words fit in place: no allocation for the bounds.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 48> m_bounds;
};

// A piece is either text or a tag. With isTag false, text is filled and element is null; with
// isTag true, element is set and text stays null.
struct Piece {
    bool isTag = false;
    QString text;
    std::shared_ptr<MyHtmlElement> element;
};

/// The keys of the runs a verse writes, made once: runs refer to them.
struct VerseKeys {
    QString bibleRef = QStringLiteral("BIBLEREF");
    QString verseName = QStringLiteral("VERSENAME");
    // Has the same text as the key bible below. One is used for the verse label and the other for
    // words and numbers.
    QString labelBible = QStringLiteral("BIBLE");
    QString wordId = QStringLiteral("WORDID");
    QString bible = QStringLiteral("BIBLE");
    QString wordStartPos = QStringLiteral("WORDSTARTPOS");
    QString strong = QStringLiteral("STRONG");
    QString morph = QStringLiteral("MORPH");
    QString footnote = QStringLiteral("FOOTNOTE");
};

} // namespace BibleTextVerse

namespace {

using BibleTextVerse::Piece;
using BibleTextVerse::TabEntries;
using BibleTextVerse::VerseKeys;

// Run keys hold the addresses of these strings, so the object has to stay in place. A
// function-local static is built at the first call and lives until the program ends.
const VerseKeys& verseKeys()
{
    static const VerseKeys keys;
    return keys;
}

/// Whether a prepared style can take these keys on top of its own.
bool takesKeys(const MyDocument::RunStyle& style, std::initializer_list<const QString*> keys)
{
    // One key in common is enough to refuse. The callers then build a full attribute set for the
    // run, so no prepared run is given a key that its style already has.
    for (const auto& entry : style.keys)
        for (const QString* key : keys)
            if (entry.first == *key)
                return false;
    return true;
}

/// Whether a prepared style can take the keys of a word.
bool usableForWords(const MyDocument::RunStyle& style)
{
    const VerseKeys& k = verseKeys();
    // Tests all six keys a word may bring, even if the current word has fewer. The answer can then
    // be stored with the style and reused for each word that shares it.
    return takesKeys(style, {&k.wordId, &k.bible, &k.wordStartPos, &k.strong, &k.morph, &k.footnote});
}

/// One row of a module table, read once for all the columns a verse needs:
/// a file table decodes the whole row at every read.
class RowReader {
public:
    // Stores both arguments without a check. The store must not be null, must outlive the reader
    // and must have the row; the code that creates a reader tests these first.
    RowReader(MyDataStore* store, int row) : m_store(store), m_row(row) {}
    QVariant at(int column)
    {
        // The row is fetched at the first request and kept for the next columns. If no row comes
        // back, m_values stays null and each request goes to the single-cell read below.
        if (!m_values)
            m_values = m_store->getFullRow(m_row);
        if (!m_values || column < 0 || column >= m_values->size())
            return m_store->getValueAt2(m_row, column); // reports the bad column as before
        return m_values->list.at(column);
    }

private:
    MyDataStore* m_store;
    int m_row;
    MyDataRowPtr m_values;
};

/// Entries of a tab-separated column; none when the value is missing.
std::optional<TabEntries> tabEntries(MyDataStore* store, int row, const QString& column,
                                     std::optional<RowReader>& reader)
{
    // The row is checked at the upper end only; a negative one has been turned away by bibleText
    // before any step runs.
    if (!store || row >= store->getRowCount())
        return std::nullopt;
    const int number = store->getColumnNumber(column);
    if (number < 0)
        return std::nullopt;
    // The reader belongs to the caller, so that a second column of the same row finds the values
    // already loaded. Pass the same reader only together with the same store and row, since an
    // existing one is used without comparing them.
    if (!reader)
        reader.emplace(store, row);
    QString value = MyDataStoreBase::convertToString(reader->at(number));
    // A null value means that the verse has no such data, and the result is empty. An empty but
    // non-null string gives an object with zero entries instead.
    if (value.isNull())
        return std::nullopt;
    return TabEntries(std::move(value));
}

// Tolerates missing entries and any index, so callers can ask for a word number beyond the end of
// the column and get an empty string.
QString entryAt(const std::optional<TabEntries>& entries, int index)
{
    if (!entries || index < 0 || index >= entries->size())
        return QString(QLatin1String(""));
    return entries->at(index);
}

/// The parts as one string, made in one allocation; never null.
QString joined(std::initializer_list<QStringView> parts)
{
    // Adds up the sizes first, so that the reserve covers the complete result and the appends in
    // the second pass need not grow it.
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    if (size == 0)
        return QString(QLatin1String(""));
    QString out;
    out.reserve(size);
    for (const QStringView part : parts)
        out += part;
    return out;
}

/// Whether the entry is there and not empty, without making its string.
bool hasEntry(const std::optional<TabEntries>& entries, int index)
{
    return entries && index >= 0 && index < entries->size() && !entries->isEmptyAt(index);
}

// Returns a reference, because VerseWord keeps the address of the footnote. It points either to
// the static empty string or into the list, so the list must not change while the word is being
// written.
const QString& entryAt(const std::optional<MyVector<QString>>& entries, int index)
{
    static const QString empty(QLatin1String(""));
    if (!entries || index < 0 || index >= entries->size())
        return empty;
    return entries->elementAt(index);
}

// The result begins one character after the position where the cut text starts: with "#" as cut
// text, "12#a" is shown as "a". If nothing matches, the code is shown whole. This concerns the
// shown text; the FOOTNOTE attribute keeps the full code.
QString footnoteShown(MyBibleDb& bible, const QString& code)
{
    const QString cut = bible.getFootNoteDictDisplayCutTo();
    if (!cut.isEmpty()) {
        const qsizetype at = code.indexOf(cut);
        if (at >= 0)
            return code.mid(at + 1);
    }
    return code;
}

/// The elements of a verse text with stored markup, read and rewritten to
/// HTML once: a chapter shown again, or in another panel, reads them from
/// here. Nobody changes them afterwards.
using ParsedVerse = std::shared_ptr<const QList<std::shared_ptr<MyHtmlElement>>>;

ParsedVerse parsedVerse(const QString& text)
{
    // The key is the complete verse text, so equal texts share one list, even between modules. The
    // table belongs to the function and not to a formatter, and has no lock, so callers must not
    // run at the same time.
    static QHash<QString, ParsedVerse> cache;
    if (const auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    MyHTMLParser parser;
    parser.isConvertXMLToHtml = true;
    parser.isFixElement = true;
    parser.parse(text);
    auto elements = std::make_shared<QList<std::shared_ptr<MyHtmlElement>>>();
    elements->reserve(parser.elemV.size());
    for (const auto& element : parser.elemV) {
        if (!element)
            continue;
        // The tags are rewritten before the list goes into the cache. A later hit returns the
        // stored elements as they are, so this step happens once for each of them.
        if (!element->isText)
            MyBibleTextFormat::fixBibleTaggingToHTML(*element);
        elements->append(element);
    }
    // Enough for four translations of the longest chapter; then start afresh.
    if (cache.size() >= 1024)
        cache.clear();
    // Lists handed out earlier survive the clearing above, because each caller owns its result
    // through a shared pointer; VerseWriting keeps its own in parsed.
    cache.insert(text, elements);
    return elements;
}

/// The entry as one string per distinct code of the table.
const QString& morphAt(QHash<QStringView, QString>& texts, const std::optional<TabEntries>& entries, int index)
{
    // Like entryAt, this returns a reference, here into the table of the formatter. A later call
    // may clear the table or move its values, so the result is good for the current word and must
    // be used before the next one is looked up.
    static const QString empty(QLatin1String(""));
    if (!hasEntry(entries, index))
        return empty;
    // The same few codes come back word after word: keep one string of each.
    const QStringView code = entries->view(index);
    if (const auto it = texts.constFind(code); it != texts.constEnd())
        return *it;
    if (texts.size() >= 4096)
        texts.clear();
    // The key is taken from this string and not from code above: code looks into the entries of
    // the current verse, which go away with the verse, while the table lives on.
    QString text = entries->at(index);
    // The key looks into the stored string, which nobody changes.
    const QStringView key(text);
    return *texts.insert(key, std::move(text));
}

} // namespace

void MyBibleTextFormat::loadChapterMarkings(const std::shared_ptr<MyBibleDb>& bible, int book, int chapter)
{
    // Nothing is read again while module, book and chapter stay the same and both lists exist.
    // Setting either list to null forces a reload, which is needed for markings changed in the
    // meantime to appear.
    if (chapterBackgroundHighlightTypeV && chapterHighlightTypeV && chapterBackgroundDb == bible &&
        chapterBackgroundBook == book && chapterBackgroundChapter == chapter)
        return;
    chapterBackgroundDb = bible;
    chapterBackgroundBook = book;
    chapterBackgroundChapter = chapter;
    // The range runs from the start row of verse 1 to the start row of the last verse, so one read
    // serves the complete chapter and selectVerseMarkings picks from it verse by verse.
    const int first = bible->searchStartRowID(book, chapter, 1);
    const int last = bible->searchStartRowID(book, chapter, bible->getLastVerse(book, chapter));
    // A highlightSource, where set, takes the place of the stored highlights. In both branches the
    // last two flags tell the lists apart: true, false for the markings of whole verses, and
    // false, true for those of words.
    if (highlightSource) {
        chapterBackgroundHighlightTypeV =
            std::make_shared<HighlightList>(highlightSource(*bible, first, last, true, false));
        chapterHighlightTypeV = std::make_shared<HighlightList>(highlightSource(*bible, first, last, false, true));
        return;
    }
    chapterBackgroundHighlightTypeV =
        std::make_shared<HighlightList>(MyHighlight::getModuleHighlights(bible.get(), first, last, -1, true, false));
    chapterHighlightTypeV =
        std::make_shared<HighlightList>(MyHighlight::getModuleHighlights(bible.get(), first, last, -1, false, true));
}

// Splits the word at the delimiters, brings each part into the form that search keys are compared
// in, and stops at the first match. Without a word list, a search or its parameters, no word is a
// hit.
bool MyBibleTextFormat::isHitWord(const QString& word, const QString& delims) const
{
    const auto& search = getMySearching();
    if (!getSearchWordList() || !search || !search->searchParam)
        return false;
    for (const QString& part : MyUtil::tokenize(word.toUpper(), delims)) {
        if (part.isEmpty())
            continue;
        const QString converted = MySearchKey::getConvertedString(*search->searchParam, part, isHebrew, isGreek);
        for (const auto& key : *getSearchWordList())
            if (key && key->matches(converted))
                return true;
    }
    return false;
}

// Compares numbers, not text, so the way a code is written does not matter once its number is read
// from it. Keys of the search that are ordinary words are passed over.
bool MyBibleTextFormat::isStrongHit(const QString& code) const
{
    if (!getSearchWordList())
        return false;
    const int number = AppUtilText::getStrongNumber(code);
    for (const auto& key : *getSearchWordList())
        if (key && key->isStrongNumber && key->strongNumber == number)
            return true;
    return false;
}

// Gives the three texts of a number: for 25 with the prefix "G" these are "25", "G25" and "25 "
// with a blank. The reference points into a table that the next call may clear or rearrange, so
// the caller has to copy the texts, as readWordData does.
const MyBibleTextFormat::StrongText& MyBibleTextFormat::strongText(int number, const QString& prefix)
{
    // Shared by all formatters: every translation and every chapter shown
    // again brings the same numbers, and there are only so many of them.
    static QHash<QString, QHash<int, StrongText>> byPrefix;
    static qsizetype total = 0;
    static QString lastPrefix;
    static QHash<int, StrongText>* last = nullptr;
    // The limit counts the numbers of all prefixes together. Clearing the outer table destroys the
    // inner one that last points to, so last has to be reset in the same step.
    if (total >= 32768) {
        byPrefix.clear();
        total = 0;
        last = nullptr;
    }
    // Remembers the table of the previous prefix, since the numbers of a verse share one prefix.
    // Inserting a new prefix may move the inner tables, but that happens in this line, which sets
    // the pointer anew.
    if (!last || lastPrefix != prefix) {
        last = &byPrefix[prefix];
        lastPrefix = prefix;
    }
    auto it = last->constFind(number);
    if (it == last->constEnd()) {
        const QString code = QString::number(number);
        it = last->insert(number, {code, prefix + code, code + QLatin1Char(' ')});
        ++total;
    }
    return *it;
}

// Looks for a style made earlier under the same conditions and calls make if there is none. The
// reference points into m_preparedStyles, which a later call may clear or reallocate, so use it at
// once or copy the style.
const MyDocument::RunStyle& MyBibleTextFormat::preparedStyle(int kind, const SimpleAttributeSet& source,
                                                             const std::shared_ptr<SimpleAttributeSet>& format,
                                                             const std::function<SimpleAttributeSet()>& make)
{
    const MyDocument& doc = *getMyDocument();
    // Everything that changes the outcome must be part of this comparison. Font size and colours
    // come from the document, the format style is compared by its pointer, and kind separates
    // styles that are built from the same source in different ways.
    for (const PreparedStyle& p : m_preparedStyles)
        if (p.kind == kind && p.format == format && p.fontSize == doc.fontSize && p.color == doc.color &&
            p.background == doc.backgroundColor && p.source.sharesEntries(source))
            return p.style;
    if (m_preparedStyles.size() >= 64)
        m_preparedStyles.clear();
    PreparedStyle made;
    // The entry keeps its own copy of source and a share of format. While the entry exists, the
    // format object cannot be freed, so its address cannot come back for another style and make
    // the pointer comparison above match wrongly.
    made.kind = kind;
    made.source = source;
    made.format = format;
    made.fontSize = doc.fontSize;
    made.color = doc.color;
    made.background = doc.backgroundColor;
    made.style = getMyDocument()->prepareRunStyle(make());
    m_preparedStyles.append(std::move(made));
    return m_preparedStyles.last().style;
}

// Builds on the attributes of normal text. A size of 0 leaves the font size of that text in place,
// which the section title uses.
SimpleAttributeSet MyBibleTextFormat::titleStyle(double above, double below, bool centred, int size) const
{
    SimpleAttributeSet style = textAttr.clone();
    style.addAttribute(StyleConstants::SpaceAbove, above);
    style.addAttribute(StyleConstants::SpaceBelow, below);
    if (centred)
        StyleConstants::setAlignment(style);
    StyleConstants::setBold(style, true);
    if (size > 0)
        StyleConstants::setFontSize(style, size);
    return style;
}

// Returns true once the break before the title has been written, even if the markup then holds no
// text. Text without "<" skips the parser. With markup, the text parts and the br tags take effect
// and other tags are dropped.
bool MyBibleTextFormat::writeTitle(const QString& text, const SimpleAttributeSet& style)
{
    if (text.isEmpty())
        return false;
    shortBreak(style);
    if (!text.contains(QLatin1Char('<'))) {
        write(text, &style, Form::Escaped);
        return true;
    }
    MyHTMLParser parser;
    parser.isFixElement = true;
    parser.isConvertXMLToHtml = true;
    parser.parse(text);
    for (const auto& element : parser.elemV) {
        if (!element)
            continue;
        if (element->isText) {
            if (!element->textNonHtml.isEmpty())
                write(element->textNonHtml, &style, Form::Escaped);
        } else if (element->tagName == QLatin1String("br")) {
            shortBreak(style);
        }
    }
    return true;
}

// A null string stands for each case without a title: no titles in the module, a row beyond the
// table or a missing column. writeTitle writes nothing for it and returns false.
QString MyBibleTextFormat::titleColumn(MyBibleDb& bible, int row, const QString& column)
{
    if (!bible.isTitleExist())
        return QString();
    MyDataStore* titles = bible.getTitleDS();
    if (!titles || row >= titles->getRowCount() || !titles->isColumnExist(column))
        return QString();
    return titles->getStringValueAt(row, column);
}

bool MyBibleTextFormat::writeTitles(MyBibleDb& bible, int row, int book, int chapter, int verse)
{
    // The title sizes are multiples of the program font size, cut to whole numbers. With 12 they
    // are 24 for the module, 20 for the book (20.4), 18 for the chapter and 15 for the chapter's
    // own title (15.6).
    const int p = FontProperty::getProgramFontSize();
    bool written = false;
    // The module name appears once, above the first row, and there only if that row is chapter 1,
    // verse 1. A name of more than 30 characters gives way to the module code.
    if (row == 0 && chapter == 1 && verse == 1) {
        QString name = bible.getModuleName();
        if (name.size() > 30)
            name = bible.getModuleCode();
        written |= writeTitle(name, titleStyle(0, 30, true, static_cast<int>(p * 2.0)));
    }
    // The |= operator does not short-circuit, so each title is written even after an earlier one
    // has returned true.
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("BOOKTITLE")),
                          titleStyle(10, 10, true, static_cast<int>(p * 1.7)));
    if (verse == 1) {
        // In the module's own language, so that it reads as its book title does.
        written |= writeTitle(MyBookUtil::getLongBookNameIn(book, bible.getLanguage()) + QLatin1Char(' ') +
                                  QString::number(chapter),
                              titleStyle(10, 10, false, static_cast<int>(p * 1.5)));
    }
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("CHAPTERTITLE")),
                          titleStyle(10, 10, false, static_cast<int>(p * 1.3)));
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("SECTIONTITLE")), titleStyle(10, 0, false, 0));
    return written;
}

/// What the steps of one verse share: the verse, its stored data, the
/// state of the words written so far.
struct MyBibleTextFormat::VerseWriting {
    VerseWriting(const std::shared_ptr<MyBibleDb>& b, int r, bool s) : bible(b), row(r), selected(s) {}

    // A reference to the caller's shared pointer, not a share of its own. The object lives inside
    // one call of bibleText and must not be kept beyond it.
    const std::shared_ptr<MyBibleDb>& bible;
    const int row;
    const bool selected;
    int book = 0;
    int chapter = 0;
    int verse = 0;
    QString code;
    QString bibleValue;
    // The same text as bibleValue, wrapped once. Prepared runs take this one, attribute sets the
    // plain string.
    QVariant bibleVariant;
    bool titleWritten = false;
    std::optional<BibleTextVerse::TabEntries> beforeWord;
    std::optional<BibleTextVerse::TabEntries> afterWord;
    QString verseText;

    // The verse label.
    const SimpleAttributeSet* labelSource = nullptr;
    QString labelText;
    QVariant bibleRefValue;

    // Markings of the verse.
    HighlightList wordHighlights;
    HighlightList verseMarkings;
    SimpleAttributeSet verseAttrs;

    // Per-word data.
    std::optional<QList<qint64>> wordNumbers;
    // Runs parallel to wordNumbers: the entries at the same index belong together. The lists may
    // differ in length, so the loops stop at the shorter one.
    QVarLengthArray<StrongText, 32> strongCodes;
    std::optional<BibleTextVerse::TabEntries> morphEntries;
    std::optional<MyVector<QString>> footnoteEntries;
    // If set, entry 0 of the footnotes stands before the text and the entry of each word moves up
    // by one.
    bool footnoteBeforeText = false;
    bool hasStrong = false;
    bool hitVerse = false;

    // Pieces of the verse text.
    // Only the tag stack of this parser is used: the text is read by parsedVerse.
    MyHTMLParser parser;
    QVarLengthArray<BibleTextVerse::Piece, 16> pieces;
    ParsedVerse parsed;

    // The words written so far.
    QString delims;
    // The index of the current word, counted from 0 across all pieces of the verse. position is
    // the offset in the verse text where the next text goes; writeWordText moves it forward, while
    // shown numbers, codes and footnotes do not count.
    int i = 0;
    int position = 0;
    // Null means that no format is open. The pointer also identifies the style: word runs and
    // prepared styles are looked up by comparing it.
    std::shared_ptr<SimpleAttributeSet> formatStyle;
    bool unattached = false;
    // Numbers before this index belong to no word or to earlier words only.
    qsizetype strongFrom = 0;
    QString plainText;
    bool wantsPlainText = false;

    // In a document, the styles of plain words and shown Strong numbers are
    // worked out once per verse and format style, not at every word.
    // Word styles of this verse by format style (a tag stack opens and closes
    // around a few words: the styles come back).
    struct WordRun {
        std::shared_ptr<SimpleAttributeSet> format;
        MyDocument::RunStyle style;
        bool usable = false;
    };
    QList<WordRun> wordRuns;
    // An index and not a pointer, because wordRuns may move its elements when it grows. -1 means
    // that no run has been chosen yet.
    qsizetype wordRun = -1;
    // Indexed by whether the number is a search hit: 0 for an ordinary number, 1 for a hit. Each
    // is filled when the first such number is written.
    std::optional<MyDocument::RunStyle> strongRun[2];
    // The start of each tag style key, holding the settings the styles depend on. Null until the
    // first tag of the verse needs it.
    QString tagStyleKey;
    bool strongRunUsable[2] = {false, false};
};

/// One word of the verse and its trailing blanks, with what belongs to it.
struct MyBibleTextFormat::VerseWord {
    // wordView looks into this string, so it must stay unchanged for as long as the view is in
    // use.
    QString wordAndTrailing;
    QStringView wordView;
    qsizetype wordSize = 0;
    qsizetype trailingSize = 0;
    /// The word's number in the module's word lists (1 for the first).
    int n = 0;
    bool hitWord = false;
    // (index in strongCodes, hit) of the numbers of this word.
    QVarLengthArray<std::pair<int, bool>, 4> keptStrong;
    // This pointer and morph below refer to strings held elsewhere. writeVerseWord sets both
    // before any step reads them, and to an empty string rather than null if the word has no
    // entry.
    const QString* footnote = nullptr;
    const QString* morph = nullptr;
    // Null means that the word gets no STRONG key. It is filled when the numbers are hidden, since
    // shown numbers carry the key on their own runs.
    QString strongValue;
    bool withMorph = false;
    bool withFootnote = false;
    bool highlighted = false;
};

void MyBibleTextFormat::bibleText(bool documentTarget, const std::shared_ptr<MyBibleDb>& bible, int row,
                                  bool selected)
{
    isDocumentOutput = documentTarget;
    if (bible != bibleDb)
        initBible(bible, sizeOffset);
    // Fresh buffers are set up before the row is checked, so a row out of range leaves an empty
    // result and not the text of the previous verse.
    htmlSB = std::make_shared<StringBuilder>();
    htmlTagV = std::make_shared<MyVector<MyTextFormatHtmlTag>>();
    if (!bible || row < 0 || row >= bible->getItemRowCount())
        return;
    VerseWriting v(bible, row, selected);
    const VerseParam reference = bible->getVerseParam(row);
    v.book = static_cast<int>(reference.book);
    v.chapter = static_cast<int>(reference.chapter);
    v.verse = static_cast<int>(reference.verse);
    v.code = bible->getBibleModuleCode();
    v.bibleValue = v.code + QLatin1Char('\t') + QString::number(row);

    // The order of the steps matters. Markings and word data must be ready before the words are
    // written, as must hitVerse. The words in turn set unattached and collect plainText, which the
    // last two steps read.
    writeVerseStart(v);
    prepareVerseLabel(v);
    if (displayVerseNumber)
        writeVerseLabelBeforeText(v);
    selectVerseMarkings(v);
    writeMarkingIcons(v);
    readWordData(v);
    writeHtmlBaseFontStart();
    v.hitVerse = isHitVerse(v.book, v.chapter, v.verse);
    splitVersePieces(v);
    writeLeadingFootnote(v);
    writeVerseWords(v);
    writeUnattachedStrongNumbers(v);
    writeVerseEnd(v);
}

// Titles, the formatting text before the first word and the verse's line break.
void MyBibleTextFormat::writeVerseStart(VerseWriting& v)
{
    MyBibleDb& bible = *v.bible;
    if (displayTitles)
        v.titleWritten = writeTitles(*v.bible, v.row, v.book, v.chapter, v.verse);

    if (bible.isFormatTextExist()) {
        // One reader for both columns, so that the row of the format table is fetched once.
        std::optional<RowReader> formatRow;
        v.beforeWord = tabEntries(bible.getFormatTextDS(), v.row, QStringLiteral("BEFOREWORD"), formatRow);
        v.afterWord = tabEntries(bible.getFormatTextDS(), v.row, QStringLiteral("AFTERWORD"), formatRow);
    }
    if (!isDocumentOutput && v.titleWritten && getIsParagraphOpen())
        write(QStringLiteral("</p>"), nullptr, Form::Html);

    // Reset before the leading format texts are handled. The line break below is left out if the
    // flag is set afterwards, so a value from an earlier verse must not remain.
    handleFormatTextLineFeed = false;
    // Entry 0 belongs to the start of the verse. The entries of the words begin at 1, which is why
    // writeVerseWord asks with n and not with the index i.
    if (!entryAt(v.beforeWord, 0).isEmpty())
        handleFormatText(nullptr, nullptr, entryAt(v.beforeWord, 0), verseLineBreak);
    if (!entryAt(v.afterWord, 0).isEmpty())
        handleFormatText(nullptr, nullptr, entryAt(v.afterWord, 0), verseLineBreak);

    if (((displayVerseText && verseOnNewLine && verseLineBreak) || (v.titleWritten && isDocumentOutput)) &&
        !handleFormatTextLineFeed)
        shortBreak(paragraphAttr);

    if (displayVerseText) {
        v.verseText = v.bible->getDbItemDescription(v.row);
        // An empty verse still has to produce a word that carries the keys of the verse. The 33
        // blanks are read as one lone blank followed by 32 trailing ones. If verse text is not
        // displayed, the string stays empty and no word is written.
        if (v.verseText.isEmpty())
            v.verseText = QString(33, QLatin1Char(' '));
    }
}

void MyBibleTextFormat::prepareVerseLabel(VerseWriting& v)
{
    v.labelSource = v.selected ? &verseNumberSelectedAttr : &verseNumberAttr;
    const QString namePart = includeTranslationName ? joined({translationNameStart, v.code, translationNameEnd})
                                                    : QString(QLatin1String(""));
    v.labelText = QStringLiteral("");
    if (displayVerseNumber) {
        // With the delimiters "[" and "]", verse 16 and no translation name, the short label is
        // "[16] " with a blank at its end. The long form leaves the place of the name to
        // getBookVerseName.
        if (onlyShortVerseNumber)
            v.labelText = joined({verseNumberDelimiterBefore, QString::number(v.verse), verseNumberDelimiterAfter,
                                  u" ", namePart});
        else
            v.labelText = verseNumberDelimiterBefore +
                          MyBookUtil::getBookVerseName(v.book, v.chapter, v.verse, abbreviateBookName, namePart) +
                          verseNumberDelimiterAfter;
    }
    v.bibleVariant = QVariant(v.bibleValue);
    // Stays an invalid value unless verse numbers link to a reference; the branches that use it
    // test the same flag.
    v.bibleRefValue =
        bibleRefVerseNumber
            ? QVariant(VerseParam(v.book, v.chapter, v.verse).getVerseParamInternalString() + QLatin1Char('/') + v.code)
            : QVariant();
}

SimpleAttributeSet MyBibleTextFormat::verseLabelStyle(const VerseWriting& v) const
{
    SimpleAttributeSet style = v.labelSource->clone();
    StyleConstants::setBold(style, true);
    // The smaller size is derived from the size the style has already, cut to a whole number: 12
    // gives 8 (8.4).
    if (verseNumberSuperscript) {
        StyleConstants::setSuperscript(style);
        StyleConstants::setFontSize(style, static_cast<int>(0.7 * StyleConstants::getFontSize(style)));
    }
    return style;
}

SimpleAttributeSet MyBibleTextFormat::verseLabelAttributes(const VerseWriting& v) const
{
    const VerseKeys& keys = verseKeys();
    SimpleAttributeSet attrs = verseLabelStyle(v);
    // A label has either the BIBLEREF key alone or BIBLE together with VERSENAME.
    // writeVerseLabelBeforeText makes the same choice for prepared runs, so a change here has to
    // be repeated there.
    if (bibleRefVerseNumber) {
        attrs.addAttribute(keys.bibleRef, v.bibleRefValue);
    } else {
        attrs.addAttribute(keys.labelBible, v.bibleVariant);
        attrs.addAttribute(keys.verseName, v.bibleVariant);
    }
    return attrs;
}

QString MyBibleTextFormat::verseLabelHtml(const QString& text) const
{
    // The label holds the module code: escaped in HTML like any module text.
    return isDocumentOutput ? text : MyUtilString::convertPlainToHTML(text);
}

void MyBibleTextFormat::writeVerseLabelBeforeText(VerseWriting& v)
{
    const VerseKeys& keys = verseKeys();
    // Comes before the test for the label's place, because HTML needs an open paragraph for the
    // verse text even if the label follows the text.
    if (!isDocumentOutput && !getIsParagraphOpen()) {
        write(QStringLiteral("<p>"), &paragraphAttr, Form::Html);
        write(defaultFontHtmlStart, nullptr, Form::Html);
    }
    if (!verseNumberBeforeText)
        return;
    const QString indent = verseNumberIndent ? (isDocumentOutput ? QStringLiteral("  ")
                                                                 : QStringLiteral("&nbsp;&nbsp;"))
                                             : QStringLiteral("");
    // In HTML the label is escaped together with its blank, but the indent is added afterwards: it
    // already consists of entities, which escaping would turn into visible text.
    const QString shownLabel = isDocumentOutput ? joined({indent, v.labelText, u" "})
                                                : indent + verseLabelHtml(v.labelText + QLatin1Char(' '));
    // The kind, 1 or 2, tells raised labels from normal ones, since both start from the same
    // source attributes. The address is used right below, before another call of preparedStyle can
    // invalidate it.
    const MyDocument::RunStyle* prepared =
        isDocumentOutput ? &preparedStyle(verseNumberSuperscript ? 1 : 2, *v.labelSource, nullptr,
                                          [&] { return verseLabelStyle(v); })
                         : nullptr;
    if (prepared && bibleRefVerseNumber && takesKeys(*prepared, {&keys.bibleRef})) {
        const MyDocument::RunKey extra[1] = {{&keys.bibleRef, v.bibleRefValue}};
        getMyDocument()->addRun(shownLabel, *prepared, extra, 1);
    } else if (prepared && !bibleRefVerseNumber && takesKeys(*prepared, {&keys.labelBible, &keys.verseName})) {
        const MyDocument::RunKey extra[2] = {{&keys.labelBible, v.bibleVariant}, {&keys.verseName, v.bibleVariant}};
        getMyDocument()->addRun(shownLabel, *prepared, extra, 2);
    } else {
        // Used for HTML, and in a document if the prepared style already has one of the label's
        // keys.
        const SimpleAttributeSet labelAttrs = verseLabelAttributes(v);
        write(shownLabel, &labelAttrs, Form::Html);
    }
    if (verseNumberOnOwnLine)
        shortBreak(paragraphAttr);
}

// The word highlights and the whole-verse markings of this verse.
void MyBibleTextFormat::selectVerseMarkings(VerseWriting& v)
{
    if (displayHighlights)
        loadChapterMarkings(v.bible, v.book, v.chapter);
    const auto select = [&](const std::shared_ptr<HighlightList>& from, HighlightList& into) {
        // A list is null as long as no chapter markings have been loaded, and then the verse
        // simply has none.
        if (!from)
            return;
        for (const auto& m : *from) {
            // A marking with a row number belongs to that row and no other, even if its reference
            // fits. Without a number, or with -1, book, chapter and verse decide.
            const int markingRow = m->moduleItemId.value_or(-1);
            if (markingRow == v.row ||
                (markingRow == -1 && m->book == v.book && m->chapter == v.chapter && m->verse == v.verse))
                into.add(m);
        }
    };
    select(chapterHighlightTypeV, v.wordHighlights);
    select(chapterBackgroundHighlightTypeV, v.verseMarkings);
    v.verseAttrs = MyHighlight::getHighlightAttributesFromVector(nullptr, v.verseMarkings);
}

void MyBibleTextFormat::writeMarkingIcons(const VerseWriting& v)
{
    for (const auto& m : v.verseMarkings) {
        // Of the markings of the whole verse, those of type 6 are shown as an icon. The icon is an
        // attribute of a single blank, which also carries the module code and the item number, or
        // -1 if there is none.
        if (m->highlightType.value_or(0) != 6)
            continue;
        const QIcon icon = bookmarkIconSource ? bookmarkIconSource(m->highlightValue)
                                              : MyBookmarkIconChooserDialog::getBookmarkNoteIcon(m->highlightValue);
        if (icon.isNull())
            continue;
        SimpleAttributeSet iconSet;
        StyleConstants::setIcon(iconSet, icon);
        iconSet.addAttribute(QStringLiteral("SOURCEOBJ"),
                             m->moduleCode + QLatin1Char('\t') + QString::number(m->itemId.value_or(-1)));
        write(QStringLiteral(" "), &iconSet, Form::Escaped);
    }
}

// The Strong numbers, morphology codes and footnotes of the words.
void MyBibleTextFormat::readWordData(VerseWriting& v)
{
    MyBibleDb& bible = *v.bible;
    const int row = v.row;
    const QString prefix = bible.getStrongPrefix(v.book);
    if (MyDataStore* strong = bible.getStrongDS()) {
        // Shared by the number columns and the morphology column, which come from the same row of
        // the same table.
        std::optional<RowReader> strongReader;
        if (bible.isStrongExist() && row < strong->getRowCount()) {
            RowReader& strongRow = strongReader.emplace(strong, row);
            if (bible.getWordNumbersColumn() >= 0) {
                const QList<qint64> numbers =
                    bible.getIntegerList(strongRow.at(bible.getWordNumbersColumn()), "the word numbers of a verse");
                // An empty list is treated like a missing one: wordNumbers stays unset and
                // hasStrong becomes false further down.
                if (!numbers.isEmpty())
                    v.wordNumbers = numbers;
            }
            const QVariant codes = strongRow.at(bible.getStrongCodesColumn());
            // The codes come in one of two forms. As strings they are kept as written. As
            // integers, their low 16 bits are the number: 0x10019 gives 25, and strongText
            // supplies the finished texts.
            if (codes.metaType().id() == QMetaType::QStringList) {
                for (const QString& c : codes.toStringList()) {
                    const QString number = c.isNull() ? QString(QLatin1String("")) : c;
                    QString value = prefix + number;
                    // The value must not be null, because wordAttributes and writeWordText take a
                    // null strongValue as a word without a number.
                    if (value.isNull())
                        value = QString(QLatin1String(""));
                    v.strongCodes.append({number, value, number + QLatin1Char(' ')});
                }
            } else if (codes.isValid()) {
                for (qint64 c : bible.getIntegerList(codes, "the Strong codes of a verse"))
                    v.strongCodes.append(strongText(static_cast<int>(c & 0xFFFF), prefix));
            }
        }
        if (bible.isMorphExist())
            v.morphEntries = tabEntries(strong, row, QStringLiteral("MORPHCODES"), strongReader);
        if (bible.isFootNoteExist()) {
            v.footnoteEntries = bible.getFootNoteCodeV(row);
            v.footnoteBeforeText = bible.isFootNoteBeforeText();
        }
    }
    // Later steps dereference wordNumbers after testing this flag alone, so it must imply that the
    // list is set.
    v.hasStrong = v.wordNumbers && !v.strongCodes.isEmpty();
}

// The base style of HTML output.
void MyBibleTextFormat::writeHtmlBaseFontStart()
{
    const SimpleAttributeSet& base = normalStyle();
    if (!isDocumentOutput && getHtmlWithAttributes()) {
        // Formats a single "|" in the base style and cuts the result there: "<b>|</b>" gives "<b>"
        // as start and "</b>" as end. The first bar counts, so the opening markup must not contain
        // one. writeVerseEnd writes the other half.
        StringBuilder probe;
        addHtml2(probe, QStringLiteral("|"), &base, nullptr, false, true, getHtmlWithFontSize(), getHtmlWithColors());
        const QString both = probe.toString();
        const qsizetype bar = both.indexOf(QLatin1Char('|'));
        defaultFontHtmlStart = both.left(bar);
        defaultFontHtmlEnd = both.mid(bar + 1);
        write(defaultFontHtmlStart, nullptr, Form::Html);
    }
}

void MyBibleTextFormat::splitVersePieces(VerseWriting& v)
{
    const QString& verseText = v.verseText;
    if (!verseText.isEmpty() && verseText.contains(QLatin1Char('<'))) {
        // Only text with "<" goes through the parser; other text becomes one piece. The pieces
        // keep the order of the elements, and br tags are left out here unless line breaks are to
        // be kept.
        v.parsed = parsedVerse(verseText);
        for (const auto& element : *v.parsed) {
            if (element->isText) {
                v.pieces.append({false, element->textNonHtml, nullptr});
                continue;
            }
            if (!keepLineBreaks && element->tagName == QLatin1String("br"))
                continue;
            v.pieces.append({true, QString(), element});
        }
    } else if (!verseText.isEmpty()) {
        v.pieces.append({false, verseText, nullptr});
    }
}

// A footnote that the module places before the first word.
void MyBibleTextFormat::writeLeadingFootnote(const VerseWriting& v)
{
    // Only entry 0 is handled here. The same flag makes writeVerseWord start at entry 1, so the
    // first word does not repeat it.
    if (v.footnoteEntries && v.footnoteBeforeText) {
        const QString code0 = entryAt(v.footnoteEntries, 0);
        if (displayFootnotes && !code0.isEmpty()) {
            SimpleAttributeSet set = morphAttr.clone();
            set.addAttribute(QStringLiteral("FOOTNOTE"), code0);
            write(QLatin1Char(' ') + footnoteShown(*v.bible, code0) + QLatin1Char(' '), &set, Form::EscapedBase);
        }
    }
}

void MyBibleTextFormat::writeVerseWords(VerseWriting& v)
{
    v.delims = v.bible->getDelimsStr();
    v.wantsPlainText = (displayHebrewTransliteration && isHebrew) || (displayGreekTransliteration && isGreek);
    if (isDocumentOutput) {
        // An estimate from the number of blanks, so double blanks make it too high. Each word
        // counts three fixed keys and one for each kind of hidden data: 20 words with hidden
        // Strong numbers and morphology codes give 20 * 5 + 4 = 104 keys.
        const qsizetype words = std::count(v.verseText.cbegin(), v.verseText.cend(), QLatin1Char(' ')) + 1;
        const qsizetype shownStrong = v.hasStrong && displayBibleStrongNumbers ? v.strongCodes.size() : 0;
        const qsizetype keys = 3 + (v.hasStrong && !displayBibleStrongNumbers ? 1 : 0) +
                               (v.morphEntries && !displayBibleMorph ? 1 : 0) +
                               (v.footnoteEntries && !displayFootnotes ? 1 : 0);
        getMyDocument()->reserveRuns(words + shownStrong + 4, words * keys + shownStrong * 3 + 4);
    }
    for (const BibleTextVerse::Piece& piece : v.pieces) {
        if (piece.isTag) {
            writeVerseTag(v, piece.element);
            continue;
        }
        // Collects the text pieces without their tags, for the transliteration lines that
        // writeVerseEnd adds.
        if (v.wantsPlainText)
            v.plainText += piece.text;
        // A word is a run of non-blanks, or a lone blank where no word precedes
        // it; its trailing blanks follow. Read in place: no token list per piece.
        const QString& pieceText = piece.text;
        const qsizetype pieceSize = pieceText.size();
        qsizetype cursor = 0;
        while (cursor < pieceSize) {
            const qsizetype wordStart = cursor;
            // Each round takes at least one character, so the loop ends. The text " ab  c" gives
            // three words: the blank at the start, "ab" with two trailing blanks, and "c". A tag
            // inside a word ends its piece, so the parts on either side count as two words.
            if (pieceText.at(cursor) == QLatin1Char(' '))
                ++cursor;
            else
                while (cursor < pieceSize && pieceText.at(cursor) != QLatin1Char(' '))
                    ++cursor;
            const qsizetype trailingStart = cursor;
            while (cursor < pieceSize && pieceText.at(cursor) == QLatin1Char(' '))
                ++cursor;
            VerseWord w;
            w.wordAndTrailing = pieceText.mid(wordStart, cursor - wordStart);
            // Made from the string stored in w and not from the piece, so it must come after the
            // assignment above.
            w.wordView = QStringView(w.wordAndTrailing).left(trailingStart - wordStart);
            w.wordSize = w.wordView.size();
            w.trailingSize = cursor - trailingStart;
            w.n = v.i + 1;
            writeVerseWord(v, w);
            ++v.i;
        }
    }
}

// A tag of the stored markup: an inline Strong number, or a change of the
// format style (document) or the tag itself (HTML).
void MyBibleTextFormat::writeVerseTag(VerseWriting& v, const std::shared_ptr<MyHtmlElement>& element)
{
    const MyHtmlElement& tag = *element;
    MyHTMLParser& parser = v.parser;
    // The stack is updated for each tag, in HTML output as well, because handleFormatText is given
    // this parser for the format texts of the words.
    parser.pushPop(element);
    if (tag.tagText.startsWith(QLatin1String("<WG")) || tag.tagText.startsWith(QLatin1String("<WH"))) {
        const QString number = tag.getAttributeValue(QStringLiteral("STRONG"));
        // An inline number is written as text with its own key. It does not count as a word, so
        // neither i nor position moves, and the tag itself is not written to HTML.
        if (!number.isNull()) {
            SimpleAttributeSet set = textAttr.clone();
            mergeAttr(set, v.formatStyle.get());
            set.addAttribute(QStringLiteral("STRONG"), number);
            write(number, &set, Form::EscapedBase);
        }
        return;
    }
    if (isDocumentOutput) {
        if (parser.pushPopV.empty()) {
            v.formatStyle = nullptr;
        } else {
            // The same few stacks come back in every verse: build each style once.
            if (v.tagStyleKey.isNull())
                v.tagStyleKey = QString::number(displayRedLetters) + QLatin1Char('\t') +
                                QString::number(FontProperty::getWarningForeground());
            QString stack = v.tagStyleKey;
            // Name and text of each open tag, from the outermost on, make up the key. The tab and
            // the line break keep neighbouring parts from running together.
            for (const auto& open : parser.pushPopV) {
                stack += QLatin1Char('\t');
                stack += open->tagName;
                stack += QLatin1Char('\n');
                stack += open->tagText;
            }
            // A module with ever new stacks must not make the table grow without end.
            if (m_tagStyles.size() >= 256 && !m_tagStyles.contains(stack))
                m_tagStyles.clear();
            // Equal stacks get the same shared object. writeWordText and preparedStyle compare
            // format styles by pointer, so their reuse across tags and verses depends on this
            // table.
            auto& style = m_tagStyles[stack];
            if (!style)
                style = std::make_shared<SimpleAttributeSet>(getHTMLToAttributeSetFromVector(parser.pushPopV));
            v.formatStyle = style;
        }
    } else if (!(tag.tagName == QLatin1String("a") &&
               tag.getAttributeValue(QStringLiteral("href")).trimmed().startsWith(QLatin1String("#OP;"))))
        // A module's verse text must not bring command links.
        write(tag.tagText, nullptr, Form::Html);
}

void MyBibleTextFormat::writeVerseWord(VerseWriting& v, VerseWord& w)
{
    // isHitWord converts each part of a word, so it is asked only in verses that are hits. The
    // assignment comes before keepStrongNumbersOfWord, which may still turn the flag to true for a
    // matching number.
    w.hitWord = v.hitVerse && isHitWord(w.wordView.toString(), v.delims);
    keepStrongNumbersOfWord(v, w);
    w.footnote = &entryAt(v.footnoteEntries, v.footnoteBeforeText ? v.i + 1 : v.i);
    w.morph = &morphAt(m_morphTexts, v.morphEntries, v.i);

    // A format text before the word may change the style of this word, so it is handled before
    // writeWordText. The one after the word, at the end of this method, affects the words that
    // follow.
    if (hasEntry(v.beforeWord, w.n))
        v.formatStyle = handleFormatText(&v.parser, v.formatStyle, entryAt(v.beforeWord, w.n), true);
    if (!displayBibleStrongNumbers && w.keptStrong.size() == 1) {
        w.strongValue = v.strongCodes.at(w.keptStrong.at(0).first).value;
    } else if (!displayBibleStrongNumbers && !w.keptStrong.isEmpty()) {
        // Several hidden numbers share one key, separated by tabs: "G25" and "G26" become "G25",
        // tab, "G26". A single number takes the branch above and shares the stored string.
        qsizetype length = 0;
        for (const auto& kept : w.keptStrong)
            length += v.strongCodes.at(kept.first).value.size() + 1;
        w.strongValue.reserve(length);
        for (qsizetype k = 0; k < w.keptStrong.size(); ++k) {
            if (k > 0)
                w.strongValue += QLatin1Char('\t');
            w.strongValue += v.strongCodes.at(w.keptStrong.at(k).first).value;
        }
    }
    // Data that is not displayed goes into the word's own run as a key. Displayed data gets runs
    // of its own after the word, which carry the key instead.
    w.withMorph = !displayBibleMorph && !w.morph->isEmpty();
    w.withFootnote = !displayFootnotes && !w.footnote->isEmpty();

    // Must be worked out before writeWordText moves position. A word of 4 characters at position
    // 10 that is not the first gives 15; as first word at position 0 it gives 4.
    const int end = v.position + static_cast<int>(w.wordSize) + (v.i > 0 ? 1 : 0);
    for (const auto& h : v.wordHighlights) {
        if (MyHighlight::isHighlightWord(*h, v.row, v.book, v.chapter, v.verse, v.position, end)) {
            w.highlighted = true;
            break;
        }
    }

    writeWordText(v, w);

    if (displayGreekTransliterationWords && isGreek) {
        write(QStringLiteral(" (") +
                  MyTransliterationUtil::getGreekTransliteration(MyUtil::textTrim(w.wordView.toString())) +
                  QStringLiteral(") "),
              &greekTransliterationAttr, Form::EscapedBase);
    }
    if (displayBibleStrongNumbers && v.wordNumbers)
        writeStrongNumbersOfWord(v, w);
    if (displayFootnotes && v.footnoteEntries && !w.footnote->isEmpty()) {
        SimpleAttributeSet set = morphAttr.clone();
        set.addAttribute(QStringLiteral("FOOTNOTE"), *w.footnote);
        write(QLatin1Char(' ') + footnoteShown(*v.bible, *w.footnote) + QLatin1Char(' '), &set, Form::EscapedBase);
    }
    if (displayBibleMorph && v.morphEntries && !w.morph->isEmpty()) {
        const MyVector<QString> morphCodes = MyUtil::tokenize(*w.morph, QStringLiteral("|"));
        // The codes "A|B" are written as " A" and " B ", each with its own MORPH key. The blank at
        // the end comes with the last code alone.
        for (int k = 0; k < morphCodes.size(); ++k) {
            QString text = QLatin1Char(' ') + morphCodes.elementAt(k);
            if (k + 1 == morphCodes.size())
                text += QLatin1Char(' ');
            SimpleAttributeSet set = morphAttr.clone();
            set.addAttribute(QStringLiteral("MORPH"), text);
            write(text, &set, Form::EscapedBase);
        }
    }
    if (hasEntry(v.afterWord, w.n))
        v.formatStyle = handleFormatText(&v.parser, v.formatStyle, entryAt(v.afterWord, w.n), true);
}

// The Strong numbers of the word, and whether one of them is a search hit.
void MyBibleTextFormat::keepStrongNumbersOfWord(VerseWriting& v, VerseWord& w) const
{
    if (!v.hasStrong)
        return;
    const int n = w.n;
    // Take the word numbers 0, 1, 1, 2. Word 1 passes over index 0, notes a number without a word,
    // keeps 1 and 2 and stops at 3. Word 2 moves strongFrom on to 3 and keeps that one. The method
    // relies on the numbers rising apart from the zeros.
    const qsizetype strongCount = std::min<qsizetype>(v.wordNumbers->size(), v.strongCodes.size());
    // Words come in order: what an earlier word passed over stays passed over.
    for (; v.strongFrom < strongCount; ++v.strongFrom) {
        // The low 8 bits name the word, so 0x0103 belongs to word 3, and 255 is the highest word
        // that can own a number.
        const int wn = static_cast<int>(v.wordNumbers->at(v.strongFrom) & 0xFF);
        if (wn == 0)
            v.unattached = true;
        else if (wn >= n)
            break;
    }
    for (int k = static_cast<int>(v.strongFrom); k < strongCount; ++k) {
        const int wn = static_cast<int>(v.wordNumbers->at(k) & 0xFF);
        if (wn == 0) {
            v.unattached = true;
            continue;
        }
        if (wn > n)
            break;
        if (wn != n)
            continue;
        // A matching number marks the word as well as itself, so both are shown as hits even if
        // the text of the word did not match.
        const bool hit = v.hitVerse && isStrongHit(v.strongCodes.at(k).code);
        if (hit)
            w.hitWord = true;
        w.keptStrong.append(std::pair<int, bool>(k, hit));
    }
}

SimpleAttributeSet MyBibleTextFormat::wordAttributes(const VerseWriting& v, const VerseWord& w) const
{
    return wordAttributes(v, w, w.hitWord ? searchStyle() : normalStyle());
}

SimpleAttributeSet MyBibleTextFormat::wordAttributes(const VerseWriting& v, const VerseWord& w,
                                                     const SimpleAttributeSet& style) const
{
    // Format style first, then the markings of the verse. The prepared styles in writeWordText
    // merge in the same order; keep the two alike, or plain words will look different from their
    // neighbours.
    SimpleAttributeSet attrs = style.clone();
    mergeAttr(attrs, v.formatStyle.get());
    mergeAttr(attrs, &v.verseAttrs);
    attrs.addAttribute(QStringLiteral("WORDID"), v.i);
    attrs.addAttribute(QStringLiteral("BIBLE"), v.bibleValue);
    attrs.addAttribute(QStringLiteral("WORDSTARTPOS"), v.position);
    if (!w.strongValue.isNull())
        attrs.addAttribute(QStringLiteral("STRONG"), w.strongValue);
    if (w.withMorph)
        attrs.addAttribute(QStringLiteral("MORPH"), *w.morph);
    if (w.withFootnote)
        attrs.addAttribute(QStringLiteral("FOOTNOTE"), *w.footnote);
    return attrs;
}

// The word and its blanks: a prepared run for a plain word in a document,
// else runs of its own for a search hit, a highlight or HTML.
void MyBibleTextFormat::writeWordText(VerseWriting& v, VerseWord& w)
{
    const VerseKeys& keys = verseKeys();
    const bool plainWord = isDocumentOutput && !w.hitWord && !w.highlighted;
    // Looks for the run of the current format style: first the one used last, then the others of
    // this verse. Only if none fits is a new one made.
    if (plainWord && (v.wordRun < 0 || v.wordRuns.at(v.wordRun).format != v.formatStyle)) {
        v.wordRun = -1;
        for (qsizetype k = 0; k < v.wordRuns.size() && v.wordRun < 0; ++k)
            if (v.wordRuns.at(k).format == v.formatStyle)
                v.wordRun = k;
        if (v.wordRun < 0) {
            // The lookup of preparedStyle does not know verseAttrs. A style that contains markings
            // is therefore prepared directly and kept in wordRuns for this verse alone, while one
            // without markings may be shared between verses.
            const auto make = [&] {
                SimpleAttributeSet style = normalStyle().clone();
                mergeAttr(style, v.formatStyle.get());
                mergeAttr(style, &v.verseAttrs);
                return style;
            };
            // Markings of the verse make its styles its own.
            VerseWriting::WordRun made{v.formatStyle, v.verseAttrs.getAttributeCount() == 0
                                                          ? preparedStyle(0, normalStyle(), v.formatStyle, make)
                                                          : getMyDocument()->prepareRunStyle(make())};
            made.usable = usableForWords(made.style);
            v.wordRuns.append(std::move(made));
            v.wordRun = v.wordRuns.size() - 1;
        }
    }

    if (plainWord && v.wordRuns.at(v.wordRun).usable) {
        // Three keys are common to all words and up to three more follow, so the array of six is
        // large enough. The order of the optional keys is that of wordAttributes.
        MyDocument::RunKey extra[6] = {
            {&keys.wordId, v.i}, {&keys.bible, v.bibleVariant}, {&keys.wordStartPos, v.position}};
        int count = 3;
        if (!w.strongValue.isNull())
            extra[count++] = {&keys.strong, w.strongValue};
        if (w.withMorph)
            extra[count++] = {&keys.morph, *w.morph};
        if (w.withFootnote)
            extra[count++] = {&keys.footnote, *w.footnote};
        getMyDocument()->addRunTakingKeys(w.wordAndTrailing, v.wordRuns.at(v.wordRun).style, extra, count);
        v.position += static_cast<int>(w.wordAndTrailing.size());
    } else if (w.hitWord) {
        const QString word = w.wordView.toString();
        const QString trailing = w.wordAndTrailing.mid(w.wordSize);
        // The punctuation around the word was not searched for: only the word is marked.
        qsizetype from = 0;
        qsizetype to = word.size();
        // With "(" and "," among the delimiters, "(lord," gives from 1 and to 5, so "lord" is
        // marked and the signs around it are not. A word made up of delimiters alone leaves
        // nothing between the two ends and is marked as a whole.
        while (from < to && v.delims.contains(word.at(from)))
            ++from;
        while (to > from && v.delims.contains(word.at(to - 1)))
            --to;
        if (from == to) {
            from = 0;
            to = word.size();
        }
        SimpleAttributeSet hit = wordAttributes(v, w);
        SimpleAttributeSet around =
            from > 0 || to < word.size() ? wordAttributes(v, w, normalStyle()) : SimpleAttributeSet();
        // Writes one stretch and moves position forward, so the calls must follow the order of the
        // text. Each stretch gets its own start: at position 20, "(lord," is written at 20, 21 and
        // 25. An empty stretch is skipped, which allows around to stay empty.
        const auto writePart = [&](qsizetype start, qsizetype end, SimpleAttributeSet& attrs) {
            if (end <= start)
                return;
            attrs.addAttribute(QStringLiteral("WORDSTARTPOS"), v.position);
            write(word.mid(start, end - start), &attrs, Form::EscapedBase);
            v.position += static_cast<int>(end - start);
        };
        writePart(0, from, around);
        writePart(from, to, hit);
        writePart(to, word.size(), around);
        if (w.trailingSize > 0) {
            // The blanks take the markings of the verse but neither the look of a hit nor the keys
            // of the word.
            SimpleAttributeSet blanks = normalStyle().clone();
            blanks.addAttributes(v.verseAttrs);
            // In Hebrew text the blanks are enclosed in the Unicode marks for right-to-left
            // embedding and its end. The two marks are not part of the stored verse, so position
            // grows by the blanks alone.
            const QString shownBlanks =
                isHebrew ? QStringLiteral("\u202B") + trailing + QStringLiteral("\u202C") : trailing;
            write(shownBlanks, &blanks, Form::EscapedBase);
            v.position += static_cast<int>(trailing.size());
        }
    } else if (w.highlighted) {
        SimpleAttributeSet attrs = wordAttributes(v, w);
        // Cuts the word where highlights begin or end, so that each part gets the attributes of
        // its own highlights on top of those of the word.
        const MyHighlightSplit split(w.wordAndTrailing, v.position, v.wordHighlights);
        for (int r = 0; r < split.wordPartV.size(); ++r) {
            const SimpleAttributeSet run =
                MyHighlight::getHighlightAttributesFromVector(&attrs, *split.highlightPartV.elementAt(r));
            write(split.wordPartV.elementAt(r), &run, Form::EscapedBase);
            v.position += static_cast<int>(split.wordPartV.elementAt(r).size());
            // Prepares the start position for the next part. The first part uses the value that
            // wordAttributes has set.
            attrs.addAttribute(QStringLiteral("WORDSTARTPOS"), v.position);
        }
    } else {
        // Reached by plain words in HTML, and in a document by those whose style already has one
        // of the word keys.
        const SimpleAttributeSet attrs = wordAttributes(v, w);
        write(w.wordAndTrailing, &attrs, Form::EscapedBase);
        v.position += static_cast<int>(w.wordSize + w.trailingSize);
    }
}

// The numbers shown after their word.
void MyBibleTextFormat::writeStrongNumbersOfWord(VerseWriting& v, const VerseWord& w)
{
    const VerseKeys& keys = verseKeys();
    // Numbers inside a highlighted stretch take its fill and underline, so the stretch shows
    // no holes at them; colour and weight stay the numbers' own.
    MyHighlightList around;
    // position already stands behind the word and its blanks. A highlight encloses the numbers if
    // it starts before that point and reaches it: at position 12, one from 5 to 20 counts and one
    // from 5 to 11 does not. Both ends at -1 mean the whole verse.
    const auto spans = [&v](const MyHighlightType& h) {
        const int first = h.pos.value_or(-1);
        const int last = h.posEnd.value_or(-1);
        return (first == -1 && last == -1) || (first <= v.position - 1 && last >= v.position);
    };
    for (const HighlightList* list : {&v.wordHighlights, &v.verseMarkings})
        for (const auto& h : *list) {
            const int kind = h ? h->highlightType.value_or(0) : 0;
            if ((kind == 1 || kind == 5) && spans(*h))
                around.add(h);
        }
    for (int k = 0; k < w.keptStrong.size(); ++k) {
        const bool hit = w.keptStrong.at(k).second;
        const StrongText& number = v.strongCodes.at(w.keptStrong.at(k).first);
        const QString& value = number.value;
        const bool last = k + 1 == w.keptStrong.size();
        QString text;
        // A single number uses its prepared text. Several are written as "25", ", 26" and ", 27 ":
        // the comma goes with the following number and the blank with the last.
        if (k == 0 && last) {
            text = number.shown;
        } else {
            text.reserve(number.code.size() + 3);
            if (k > 0)
                text += QLatin1String(", ");
            text += number.code;
            if (last)
                text += QLatin1Char(' ');
        }
        // Highlighted numbers get an attribute set of their own. The stored styles in strongRun
        // hold for the complete verse and know nothing of a highlight at this place.
        if (!around.empty()) {
            const SimpleAttributeSet& source = hit ? strongSearchAttr : strongAttr;
            SimpleAttributeSet set = MyHighlight::getHighlightAttributesFromVector(&source, around);
            set.addAttribute(QStringLiteral("STRONG"), value);
            set.addAttribute(QStringLiteral("WORDID"), v.i);
            set.addAttribute(QStringLiteral("BIBLE"), v.bibleValue);
            write(text, &set, Form::EscapedBase);
            continue;
        }
        if (isDocumentOutput && !v.strongRun[hit]) {
            const SimpleAttributeSet& source = hit ? strongSearchAttr : strongAttr;
            // The style is copied into the verse's own slot, because the reference from
            // preparedStyle may not survive its next call.
            v.strongRun[hit] = preparedStyle(0, source, nullptr, [&] { return source; });
            v.strongRunUsable[hit] = usableForWords(*v.strongRun[hit]);
        }
        if (isDocumentOutput && v.strongRunUsable[hit]) {
            MyDocument::RunKey extra[3] = {{&keys.strong, value}, {&keys.wordId, v.i}, {&keys.bible, v.bibleVariant}};
            getMyDocument()->addRunTakingKeys(text, *v.strongRun[hit], extra, 3);
            continue;
        }
        SimpleAttributeSet set = (hit ? strongSearchAttr : strongAttr).clone();
        set.addAttribute(QStringLiteral("STRONG"), value);
        set.addAttribute(QStringLiteral("WORDID"), v.i);
        set.addAttribute(QStringLiteral("BIBLE"), v.bibleValue);
        write(text, &set, Form::EscapedBase);
    }
}

// Strong numbers that belong to no word.
void MyBibleTextFormat::writeUnattachedStrongNumbers(const VerseWriting& v)
{
    // unattached is set while the words are written, so this step has to follow writeVerseWords.
    // Either of the two display settings is enough to show the numbers.
    if (!(v.hasStrong && v.unattached && (displayBibleStrongNumbers || displayUnattachedStrongNumbers)))
        return;
    // Lists the numbers up to the first one that belongs to a word. The word numbers 0, 0, 1 give
    // two codes, separated by a comma and enclosed in "*(" and ")". No WORDID key is set, as there
    // is no word to point to.
    for (int k = 0; k < v.wordNumbers->size() && k < v.strongCodes.size(); ++k) {
        if ((v.wordNumbers->at(k) & 0xFF) != 0)
            break;
        if (k == 0)
            write(isDocumentOutput ? QStringLiteral("    *(") : QStringLiteral("&nbsp; &nbsp; &nbsp;*("),
                  &strongAttr, Form::Html);
        else
            write(QStringLiteral(", "), &strongAttr, Form::EscapedBase);
        const QString& c = v.strongCodes.at(k).code;
        SimpleAttributeSet set = (v.hitVerse && isStrongHit(c) ? strongSearchAttr : strongAttr).clone();
        set.addAttribute(QStringLiteral("STRONG"), v.strongCodes.at(k).value);
        set.addAttribute(QStringLiteral("BIBLE"), v.bibleValue);
        write(c, &set, Form::EscapedBase);
    }
    write(QStringLiteral(")"), &strongAttr, Form::EscapedBase);
}

// The end of the base font, a label after the text, the transliteration
// lines and the cross references.
void MyBibleTextFormat::writeVerseEnd(VerseWriting& v)
{
    // The condition must match the one in writeHtmlBaseFontStart, which wrote the opening half and
    // stored this closing one.
    if (!isDocumentOutput && getHtmlWithAttributes())
        write(defaultFontHtmlEnd, nullptr, Form::Html);

    if (!verseNumberBeforeText) {
        if (verseNumberOnOwnLine)
            fullBreak(paragraphAttr);
        const SimpleAttributeSet labelAttrs = verseLabelAttributes(v);
        write((isDocumentOutput ? QStringLiteral("   ") : QStringLiteral("  &nbsp;")) + verseLabelHtml(v.labelText),
              &labelAttrs, Form::Html);
    }

    // plainText is collected under the same conditions as this block and the next, through
    // wantsPlainText. A change to one of them needs the same change in writeVerseWords, or the
    // line would come out empty.
    if (displayHebrewTransliteration && isHebrew) {
        fullBreak(paragraphAttr);
        write(QStringLiteral("    ") + MyTransliterationUtil::getHebrewTransliteration(MyDb::trimWithDelims(v.plainText)),
              &hebrewTransliterationAttr, Form::Escaped);
    }
    if (displayGreekTransliteration && isGreek) {
        fullBreak(paragraphAttr);
        write(QStringLiteral("    ") + MyTransliterationUtil::getGreekTransliteration(MyDb::trimWithDelims(v.plainText)),
              &greekTransliterationAttr, Form::Escaped);
    }

    // Comes last, so that the references follow the label and the transliteration lines.
    if (displayBibleCrossReference)
        writeCrossReferences(*v.bible, v.row, v.book, v.chapter, v.verse);
}
