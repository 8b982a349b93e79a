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

namespace {

/// Entries of a tab-separated column, read in place: only the entries
/// asked for become strings of their own.
class TabEntries {
public:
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
        return from == 0 && to == m_value.size() ? m_value : m_value.mid(from, to - from);
    }

private:
    QString m_value;
    // A verse's words fit in place: no allocation for the bounds.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 48> m_bounds;
};

/// One row of a module table, read once for all the columns a verse needs:
/// a file table decodes the whole row at every read.
class RowReader {
public:
    RowReader(MyDataStore* store, int row) : m_store(store), m_row(row) {}
    QVariant at(int column)
    {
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
    if (!store || row >= store->getRowCount())
        return std::nullopt;
    const int number = store->getColumnNumber(column);
    if (number < 0)
        return std::nullopt;
    if (!reader)
        reader.emplace(store, row);
    QString value = MyDataStoreBase::convertToString(reader->at(number));
    if (value.isNull())
        return std::nullopt;
    return TabEntries(std::move(value));
}

QString entryAt(const std::optional<TabEntries>& entries, int index)
{
    if (!entries || index < 0 || index >= entries->size())
        return QString(QLatin1String(""));
    return entries->at(index);
}

/// The parts as one string, made in one allocation; never null.
QString joined(std::initializer_list<QStringView> parts)
{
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

const QString& entryAt(const std::optional<MyVector<QString>>& entries, int index)
{
    static const QString empty(QLatin1String(""));
    if (!entries || index < 0 || index >= entries->size())
        return empty;
    return entries->elementAt(index);
}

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
        if (!element->isText)
            MyBibleTextFormat::fixBibleTaggingToHTML(*element);
        elements->append(element);
    }
    // Enough for four translations of the longest chapter; then start afresh.
    if (cache.size() >= 1024)
        cache.clear();
    cache.insert(text, elements);
    return elements;
}

/// The entry as one string per distinct code of the table.
const QString& morphAt(QHash<QStringView, QString>& texts, const std::optional<TabEntries>& entries, int index)
{
    static const QString empty(QLatin1String(""));
    if (!hasEntry(entries, index))
        return empty;
    // The same few codes come back word after word: keep one string of each.
    const QStringView code = entries->view(index);
    if (const auto it = texts.constFind(code); it != texts.constEnd())
        return *it;
    if (texts.size() >= 4096)
        texts.clear();
    QString text = entries->at(index);
    // The key looks into the stored string, which nobody changes.
    const QStringView key(text);
    return *texts.insert(key, std::move(text));
}

struct Piece {
    bool isTag = false;
    QString text;
    std::shared_ptr<MyHtmlElement> element;
};

} // namespace

void MyBibleTextFormat::loadChapterMarkings(const std::shared_ptr<MyBibleDb>& bible, int book, int chapter)
{
    if (chapterBackgroundHighlightTypeV && chapterHighlightTypeV && chapterBackgroundDb == bible &&
        chapterBackgroundBook == book && chapterBackgroundChapter == chapter)
        return;
    chapterBackgroundDb = bible;
    chapterBackgroundBook = book;
    chapterBackgroundChapter = chapter;
    const int first = bible->searchStartRowID(book, chapter, 1);
    const int last = bible->searchStartRowID(book, chapter, bible->getLastVerse(book, chapter));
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

bool MyBibleTextFormat::isHitWord(const QString& word, const QString& delims) const
{
    if (!searchWordList || !mySearching || !mySearching->searchParam)
        return false;
    for (const QString& part : MyUtil::tokenize(word.toUpper(), delims)) {
        if (part.isEmpty())
            continue;
        const QString converted = MySearchKey::getConvertedString(*mySearching->searchParam, part, isHebrew, isGreek);
        for (const auto& key : *searchWordList)
            if (key && key->matches(converted))
                return true;
    }
    return false;
}

bool MyBibleTextFormat::isStrongHit(const QString& code) const
{
    if (!searchWordList)
        return false;
    const int number = AppUtilText::getStrongNumber(code);
    for (const auto& key : *searchWordList)
        if (key && key->isStrongNumber && key->strongNumber == number)
            return true;
    return false;
}

const MyBibleTextFormat::StrongText& MyBibleTextFormat::strongText(int number, const QString& prefix)
{
    // Shared by all formatters: every translation and every chapter shown
    // again brings the same numbers, and there are only so many of them.
    static QHash<QString, QHash<int, StrongText>> byPrefix;
    static qsizetype total = 0;
    static QString lastPrefix;
    static QHash<int, StrongText>* last = nullptr;
    if (total >= 32768) {
        byPrefix.clear();
        total = 0;
        last = nullptr;
    }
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

const MyDocument::RunStyle& MyBibleTextFormat::preparedStyle(int kind, const SimpleAttributeSet& source,
                                                             const std::shared_ptr<SimpleAttributeSet>& format,
                                                             const std::function<SimpleAttributeSet()>& make)
{
    const MyDocument& doc = *myDocument;
    for (const PreparedStyle& p : m_preparedStyles)
        if (p.kind == kind && p.format == format && p.fontSize == doc.fontSize && p.color == doc.color &&
            p.background == doc.backgroundColor && p.source.sharesEntries(source))
            return p.style;
    if (m_preparedStyles.size() >= 64)
        m_preparedStyles.clear();
    PreparedStyle made;
    made.kind = kind;
    made.source = source;
    made.format = format;
    made.fontSize = doc.fontSize;
    made.color = doc.color;
    made.background = doc.backgroundColor;
    made.style = myDocument->prepareRunStyle(make());
    m_preparedStyles.append(std::move(made));
    return m_preparedStyles.last().style;
}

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
    const int p = FontProperty::getProgramFontSize();
    bool written = false;
    if (row == 0 && chapter == 1 && verse == 1) {
        QString name = bible.getModuleName();
        if (name.size() > 30)
            name = bible.getModuleCode();
        written |= writeTitle(name, titleStyle(0, 30, true, static_cast<int>(p * 2.0)));
    }
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("BOOKTITLE")),
                          titleStyle(10, 10, true, static_cast<int>(p * 1.7)));
    if (verse == 1) {
        const bool english = bible.getLanguage() == QLatin1String("en");
        written |= writeTitle(MyBookUtil::getBookName(book, false, !english) + QLatin1Char(' ') +
                                  QString::number(chapter),
                              titleStyle(10, 10, false, static_cast<int>(p * 1.5)));
    }
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("CHAPTERTITLE")),
                          titleStyle(10, 10, false, static_cast<int>(p * 1.3)));
    written |= writeTitle(titleColumn(bible, row, QStringLiteral("SECTIONTITLE")), titleStyle(10, 0, false, 0));
    return written;
}

void MyBibleTextFormat::bibleText(bool documentTarget, const std::shared_ptr<MyBibleDb>& bible, int row,
                                  bool selected)
{
    isDocumentOutput = documentTarget;
    if (bible != bibleDb)
        initBible(bible, sizeOffset);
    htmlSB = std::make_shared<StringBuilder>();
    htmlTagV = std::make_shared<MyVector<MyTextFormatHtmlTag>>();
    if (!bible || row < 0 || row >= bible->getItemRowCount())
        return;
    const VerseParam reference = bible->getVerseParam(row);
    const int book = static_cast<int>(reference.book);
    const int chapter = static_cast<int>(reference.chapter);
    const int verse = static_cast<int>(reference.verse);
    const QString code = bible->getBibleModuleCode();
    const QString bibleValue = code + QLatin1Char('\t') + QString::number(row);

    // Titles.
    bool titleWritten = false;
    if (displayTitles)
        titleWritten = writeTitles(*bible, row, book, chapter, verse);

    // Formatting text.
    std::optional<TabEntries> beforeWord;
    std::optional<TabEntries> afterWord;
    if (bible->isFormatTextExist()) {
        std::optional<RowReader> formatRow;
        beforeWord = tabEntries(bible->getFormatTextDS(), row, QStringLiteral("BEFOREWORD"), formatRow);
        afterWord = tabEntries(bible->getFormatTextDS(), row, QStringLiteral("AFTERWORD"), formatRow);
    }
    if (!isDocumentOutput && titleWritten && isParagraphOpen)
        write(QStringLiteral("</p>"), nullptr, Form::Html);

    handleFormatTextLineFeed = false;
    if (!entryAt(beforeWord, 0).isEmpty())
        handleFormatText(nullptr, nullptr, entryAt(beforeWord, 0), verseLineBreak);
    if (!entryAt(afterWord, 0).isEmpty())
        handleFormatText(nullptr, nullptr, entryAt(afterWord, 0), verseLineBreak);

    if (((displayVerseText && verseOnNewLine && verseLineBreak) || (titleWritten && isDocumentOutput)) &&
        !handleFormatTextLineFeed)
        shortBreak(paragraphAttr);

    QString verseText;
    if (displayVerseText) {
        verseText = bible->getDbItemDescription(row);
        if (verseText.isEmpty())
            verseText = QString(33, QLatin1Char(' '));
    }

    // The verse label.
    const SimpleAttributeSet& labelSource = selected ? verseNumberSelectedAttr : verseNumberAttr;
    const auto makeLabelStyle = [&] {
        SimpleAttributeSet style = labelSource.clone();
        StyleConstants::setBold(style, true);
        if (verseNumberSuperscript) {
            StyleConstants::setSuperscript(style);
            StyleConstants::setFontSize(style, static_cast<int>(0.7 * StyleConstants::getFontSize(style)));
        }
        return style;
    };
    const QString namePart = includeTranslationName ? joined({translationNameStart, code, translationNameEnd})
                                                    : QString(QLatin1String(""));
    QString labelText = QStringLiteral("");
    if (displayVerseNumber) {
        if (onlyShortVerseNumber)
            labelText = joined({verseNumberDelimiterBefore, QString::number(verse), verseNumberDelimiterAfter, u" ",
                                namePart});
        else
            labelText = verseNumberDelimiterBefore +
                        MyBookUtil::getBookVerseName(book, chapter, verse, abbreviateBookName, namePart) +
                        verseNumberDelimiterAfter;
    }
    static const QString kBibleRef = QStringLiteral("BIBLEREF");
    static const QString kVerseName = QStringLiteral("VERSENAME");
    static const QString kLabelBible = QStringLiteral("BIBLE");
    const QVariant bibleVariant(bibleValue);
    const QVariant bibleRefValue =
        bibleRefVerseNumber
            ? QVariant(VerseParam(book, chapter, verse).getVerseParamInternalString() + QLatin1Char('/') + code)
            : QVariant();
    const auto makeLabelAttrs = [&] {
        SimpleAttributeSet attrs = makeLabelStyle();
        if (bibleRefVerseNumber) {
            attrs.addAttribute(kBibleRef, bibleRefValue);
        } else {
            attrs.addAttribute(kLabelBible, bibleVariant);
            attrs.addAttribute(kVerseName, bibleVariant);
        }
        return attrs;
    };
    // Whether a prepared style can take these keys on top of its own.
    const auto takesKeys = [](const MyDocument::RunStyle& style, std::initializer_list<const QString*> keys) {
        for (const auto& entry : style.keys)
            for (const QString* key : keys)
                if (entry.first == *key)
                    return false;
        return true;
    };
    // The label holds the module code: escaped in HTML like any module text.
    const auto labelHtml = [this](const QString& text) {
        return isDocumentOutput ? text : MyUtilString::convertPlainToHTML(text);
    };

    if (displayVerseNumber) {
        if (!isDocumentOutput && !isParagraphOpen) {
            write(QStringLiteral("<p>"), &paragraphAttr, Form::Html);
            write(defaultFontHtmlStart, nullptr, Form::Html);
        }
        if (verseNumberBeforeText) {
            const QString indent = verseNumberIndent ? (isDocumentOutput ? QStringLiteral("  ")
                                                                         : QStringLiteral("&nbsp;&nbsp;"))
                                                     : QStringLiteral("");
            const QString shown =
                isDocumentOutput ? joined({indent, labelText, u" "}) : indent + labelHtml(labelText + QLatin1Char(' '));
            const MyDocument::RunStyle* prepared =
                isDocumentOutput ? &preparedStyle(verseNumberSuperscript ? 1 : 2, labelSource, nullptr, makeLabelStyle)
                                 : nullptr;
            if (prepared && bibleRefVerseNumber && takesKeys(*prepared, {&kBibleRef})) {
                const MyDocument::RunKey extra[1] = {{&kBibleRef, bibleRefValue}};
                myDocument->addRun(shown, *prepared, extra, 1);
            } else if (prepared && !bibleRefVerseNumber && takesKeys(*prepared, {&kLabelBible, &kVerseName})) {
                const MyDocument::RunKey extra[2] = {{&kLabelBible, bibleVariant}, {&kVerseName, bibleVariant}};
                myDocument->addRun(shown, *prepared, extra, 2);
            } else {
                const SimpleAttributeSet labelAttrs = makeLabelAttrs();
                write(shown, &labelAttrs, Form::Html);
            }
            if (verseNumberOnOwnLine)
                shortBreak(paragraphAttr);
        }
    }

    // Markings of the verse.
    HighlightList wordHighlights;
    HighlightList verseMarkings;
    if (displayHighlights)
        loadChapterMarkings(bible, book, chapter);
    const auto select = [&](const std::shared_ptr<HighlightList>& from, HighlightList& into) {
        if (!from)
            return;
        for (const auto& m : *from) {
            const int markingRow = m->moduleItemId.value_or(-1);
            if (markingRow == row ||
                (markingRow == -1 && m->book == book && m->chapter == chapter && m->verse == verse))
                into.add(m);
        }
    };
    select(chapterHighlightTypeV, wordHighlights);
    select(chapterBackgroundHighlightTypeV, verseMarkings);
    const SimpleAttributeSet verseAttrs = MyHighlight::getHighlightAttributesFromVector(nullptr, verseMarkings);
    for (const auto& m : verseMarkings) {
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

    // Per-word data.
    std::optional<QList<qint64>> wordNumbers;
    QVarLengthArray<StrongText, 32> strongCodes;
    const QString prefix = bible->getStrongPrefix(book);
    std::optional<TabEntries> morphEntries;
    std::optional<MyVector<QString>> footnoteEntries;
    bool footnoteBeforeText = false;
    if (MyDataStore* strong = bible->getStrongDS()) {
        std::optional<RowReader> strongReader;
        if (bible->isStrongExist() && row < strong->getRowCount()) {
            RowReader& strongRow = strongReader.emplace(strong, row);
            if (bible->getWordNumbersColumn() >= 0) {
                const QList<qint64> numbers = bible->getIntegerList(
                    strongRow.at(bible->getWordNumbersColumn()), "the word numbers of a verse");
                if (!numbers.isEmpty())
                    wordNumbers = numbers;
            }
            const QVariant codes = strongRow.at(bible->getStrongCodesColumn());
            if (codes.metaType().id() == QMetaType::QStringList) {
                for (const QString& c : codes.toStringList()) {
                    const QString code = c.isNull() ? QString(QLatin1String("")) : c;
                    QString value = prefix + code;
                    if (value.isNull())
                        value = QString(QLatin1String(""));
                    strongCodes.append({code, value, code + QLatin1Char(' ')});
                }
            } else if (codes.isValid()) {
                for (qint64 c : bible->getIntegerList(codes, "the Strong codes of a verse"))
                    strongCodes.append(strongText(static_cast<int>(c & 0xFFFF), prefix));
            }
        }
        if (bible->isMorphExist())
            morphEntries = tabEntries(strong, row, QStringLiteral("MORPHCODES"), strongReader);
        if (bible->isFootNoteExist()) {
            footnoteEntries = bible->getFootNoteCodeV(row);
            footnoteBeforeText = bible->isFootNoteBeforeText();
        }
    }
    const bool hasStrong = wordNumbers && !strongCodes.isEmpty();

    // The base style of HTML output.
    const SimpleAttributeSet& base = normalStyle();
    if (!isDocumentOutput && htmlWithAttributes) {
        StringBuilder probe;
        addHtml2(probe, QStringLiteral("|"), &base, nullptr, false, true, htmlWithFontSize, htmlWithColors);
        const QString both = probe.toString();
        const qsizetype bar = both.indexOf(QLatin1Char('|'));
        defaultFontHtmlStart = both.left(bar);
        defaultFontHtmlEnd = both.mid(bar + 1);
        write(defaultFontHtmlStart, nullptr, Form::Html);
    }

    const bool hitVerse = isHitVerse(book, chapter, verse);

    // Pieces of the verse text.
    // Only the tag stack of this parser is used: the text is read by parsedVerse.
    MyHTMLParser parser;
    QVarLengthArray<Piece, 16> pieces;
    ParsedVerse parsed;
    if (!verseText.isEmpty() && verseText.contains(QLatin1Char('<'))) {
        parsed = parsedVerse(verseText);
        for (const auto& element : *parsed) {
            if (element->isText) {
                pieces.append({false, element->textNonHtml, nullptr});
                continue;
            }
            if (!keepLineBreaks && element->tagName == QLatin1String("br"))
                continue;
            pieces.append({true, QString(), element});
        }
    } else if (!verseText.isEmpty()) {
        pieces.append({false, verseText, nullptr});
    }

    if (footnoteEntries && footnoteBeforeText) {
        const QString code0 = entryAt(footnoteEntries, 0);
        if (displayFootnotes && !code0.isEmpty()) {
            SimpleAttributeSet set = morphAttr.clone();
            set.addAttribute(QStringLiteral("FOOTNOTE"), code0);
            write(QLatin1Char(' ') + footnoteShown(*bible, code0) + QLatin1Char(' '), &set, Form::EscapedBase);
        }
    }

    // The words.
    const QString delims = bible->getDelimsStr();
    int i = 0;
    int position = 0;
    std::shared_ptr<SimpleAttributeSet> formatStyle;
    bool unattached = false;
    // Numbers before this index belong to no word or to earlier words only.
    qsizetype strongFrom = 0;
    QString plainText;
    const bool wantsPlainText = (displayHebrewTransliteration && isHebrew) || (displayGreekTransliteration && isGreek);

    // In a document, the styles of plain words and shown Strong numbers are
    // worked out once per verse and format style, not at every word.
    static const QString kWordId = QStringLiteral("WORDID");
    static const QString kBible = QStringLiteral("BIBLE");
    static const QString kWordStartPos = QStringLiteral("WORDSTARTPOS");
    static const QString kStrong = QStringLiteral("STRONG");
    static const QString kMorph = QStringLiteral("MORPH");
    static const QString kFootnote = QStringLiteral("FOOTNOTE");
    const auto usable = [](const MyDocument::RunStyle& style) {
        for (const auto& entry : style.keys)
            for (const QString* key : {&kWordId, &kBible, &kWordStartPos, &kStrong, &kMorph, &kFootnote})
                if (entry.first == *key)
                    return false;
        return true;
    };
    // Word styles of this verse by format style (a tag stack opens and closes
    // around a few words: the styles come back).
    struct WordRun {
        std::shared_ptr<SimpleAttributeSet> format;
        MyDocument::RunStyle style;
        bool usable = false;
    };
    QList<WordRun> wordRuns;
    qsizetype wordRun = -1;
    std::optional<MyDocument::RunStyle> strongRun[2];
    QString tagStyleKey;
    bool strongRunUsable[2] = {false, false};
    if (isDocumentOutput) {
        const qsizetype words = std::count(verseText.cbegin(), verseText.cend(), QLatin1Char(' ')) + 1;
        const qsizetype shownStrong = hasStrong && displayBibleStrongNumbers ? strongCodes.size() : 0;
        const qsizetype keys = 3 + (hasStrong && !displayBibleStrongNumbers ? 1 : 0) +
                               (morphEntries && !displayBibleMorph ? 1 : 0) +
                               (footnoteEntries && !displayFootnotes ? 1 : 0);
        myDocument->reserveRuns(words + shownStrong + 4, words * keys + shownStrong * 3 + 4);
    }
    for (const Piece& piece : pieces) {
        if (piece.isTag) {
            const MyHtmlElement& tag = *piece.element;
            parser.pushPop(piece.element);
            if (tag.tagText.startsWith(QLatin1String("<WG")) || tag.tagText.startsWith(QLatin1String("<WH"))) {
                const QString number = tag.getAttributeValue(QStringLiteral("STRONG"));
                if (!number.isNull()) {
                    SimpleAttributeSet set = textAttr.clone();
                    mergeAttr(set, formatStyle.get());
                    set.addAttribute(QStringLiteral("STRONG"), number);
                    write(number, &set, Form::EscapedBase);
                }
                continue;
            }
            if (isDocumentOutput) {
                if (parser.pushPopV.empty()) {
                    formatStyle = nullptr;
                } else {
                    // The same few stacks come back in every verse: build each style once.
                    if (tagStyleKey.isNull())
                        tagStyleKey = QString::number(displayRedLetters) + QLatin1Char('\t') +
                                      QString::number(FontProperty::getWarningForeground());
                    QString stack = tagStyleKey;
                    for (const auto& open : parser.pushPopV) {
                        stack += QLatin1Char('\t');
                        stack += open->tagName;
                        stack += QLatin1Char('\n');
                        stack += open->tagText;
                    }
                    // A module with ever new stacks must not make the table grow without end.
                    if (m_tagStyles.size() >= 256 && !m_tagStyles.contains(stack))
                        m_tagStyles.clear();
                    auto& style = m_tagStyles[stack];
                    if (!style)
                        style = std::make_shared<SimpleAttributeSet>(getHTMLToAttributeSetFromVector(parser.pushPopV));
                    formatStyle = style;
                }
            } else if (!(tag.tagName == QLatin1String("a") &&
                       tag.getAttributeValue(QStringLiteral("href")).trimmed().startsWith(QLatin1String("#OP;"))))
                // A module's verse text must not bring command links.
                write(tag.tagText, nullptr, Form::Html);
            continue;
        }
        if (wantsPlainText)
            plainText += piece.text;
        // A word is a run of non-blanks, or a lone blank where no word precedes
        // it; its trailing blanks follow. Read in place: no token list per piece.
        const QString& pieceText = piece.text;
        const qsizetype pieceSize = pieceText.size();
        qsizetype cursor = 0;
        while (cursor < pieceSize) {
            const qsizetype wordStart = cursor;
            if (pieceText.at(cursor) == QLatin1Char(' '))
                ++cursor;
            else
                while (cursor < pieceSize && pieceText.at(cursor) != QLatin1Char(' '))
                    ++cursor;
            const qsizetype trailingStart = cursor;
            while (cursor < pieceSize && pieceText.at(cursor) == QLatin1Char(' '))
                ++cursor;
            const QString wordAndTrailing = pieceText.mid(wordStart, cursor - wordStart);
            const QStringView wordView = QStringView(wordAndTrailing).left(trailingStart - wordStart);
            const qsizetype wordSize = wordView.size();
            const qsizetype trailingSize = cursor - trailingStart;
            const int n = i + 1;

            bool hitWord = hitVerse && isHitWord(wordView.toString(), delims);
            // (index in strongCodes, hit) of the numbers of this word.
            QVarLengthArray<std::pair<int, bool>, 4> keptStrong;
            if (hasStrong) {
                const qsizetype strongCount = std::min<qsizetype>(wordNumbers->size(), strongCodes.size());
                // Words come in order: what an earlier word passed over stays passed over.
                for (; strongFrom < strongCount; ++strongFrom) {
                    const int wn = static_cast<int>(wordNumbers->at(strongFrom) & 0xFF);
                    if (wn == 0)
                        unattached = true;
                    else if (wn >= n)
                        break;
                }
                for (int k = static_cast<int>(strongFrom); k < strongCount; ++k) {
                    const int wn = static_cast<int>(wordNumbers->at(k) & 0xFF);
                    if (wn == 0) {
                        unattached = true;
                        continue;
                    }
                    if (wn > n)
                        break;
                    if (wn != n)
                        continue;
                    const bool hit = hitVerse && isStrongHit(strongCodes.at(k).code);
                    if (hit)
                        hitWord = true;
                    keptStrong.append(std::pair<int, bool>(k, hit));
                }
            }
            const QString& footnote = entryAt(footnoteEntries, footnoteBeforeText ? i + 1 : i);
            const QString& morph = morphAt(m_morphTexts, morphEntries, i);

            if (hasEntry(beforeWord, n))
                formatStyle = handleFormatText(&parser, formatStyle, entryAt(beforeWord, n), true);
            QString strongValue;
            if (!displayBibleStrongNumbers && keptStrong.size() == 1) {
                strongValue = strongCodes.at(keptStrong.at(0).first).value;
            } else if (!displayBibleStrongNumbers && !keptStrong.isEmpty()) {
                qsizetype length = 0;
                for (const auto& kept : keptStrong)
                    length += strongCodes.at(kept.first).value.size() + 1;
                strongValue.reserve(length);
                for (qsizetype k = 0; k < keptStrong.size(); ++k) {
                    if (k > 0)
                        strongValue += QLatin1Char('\t');
                    strongValue += strongCodes.at(keptStrong.at(k).first).value;
                }
            }
            const bool withMorph = !displayBibleMorph && !morph.isEmpty();
            const bool withFootnote = !displayFootnotes && !footnote.isEmpty();

            bool highlighted = false;
            const int end = position + static_cast<int>(wordSize) + (i > 0 ? 1 : 0);
            for (const auto& h : wordHighlights) {
                if (MyHighlight::isHighlightWord(*h, row, book, chapter, verse, position, end)) {
                    highlighted = true;
                    break;
                }
            }

            const auto wordSet = [&] {
                SimpleAttributeSet attrs = (hitWord ? searchStyle() : normalStyle()).clone();
                mergeAttr(attrs, formatStyle.get());
                mergeAttr(attrs, &verseAttrs);
                attrs.addAttribute(QStringLiteral("WORDID"), i);
                attrs.addAttribute(QStringLiteral("BIBLE"), bibleValue);
                attrs.addAttribute(QStringLiteral("WORDSTARTPOS"), position);
                if (!strongValue.isNull())
                    attrs.addAttribute(QStringLiteral("STRONG"), strongValue);
                if (withMorph)
                    attrs.addAttribute(QStringLiteral("MORPH"), morph);
                if (withFootnote)
                    attrs.addAttribute(QStringLiteral("FOOTNOTE"), footnote);
                return attrs;
            };
            const bool plainWord = isDocumentOutput && !hitWord && !highlighted;
            if (plainWord && (wordRun < 0 || wordRuns.at(wordRun).format != formatStyle)) {
                wordRun = -1;
                for (qsizetype k = 0; k < wordRuns.size() && wordRun < 0; ++k)
                    if (wordRuns.at(k).format == formatStyle)
                        wordRun = k;
                if (wordRun < 0) {
                    const auto make = [&] {
                        SimpleAttributeSet style = normalStyle().clone();
                        mergeAttr(style, formatStyle.get());
                        mergeAttr(style, &verseAttrs);
                        return style;
                    };
                    // Markings of the verse make its styles its own.
                    WordRun made{formatStyle, verseAttrs.getAttributeCount() == 0
                                                  ? preparedStyle(0, normalStyle(), formatStyle, make)
                                                  : myDocument->prepareRunStyle(make())};
                    made.usable = usable(made.style);
                    wordRuns.append(std::move(made));
                    wordRun = wordRuns.size() - 1;
                }
            }

            if (plainWord && wordRuns.at(wordRun).usable) {
                MyDocument::RunKey extra[6] = {{&kWordId, i}, {&kBible, bibleVariant}, {&kWordStartPos, position}};
                int count = 3;
                if (!strongValue.isNull())
                    extra[count++] = {&kStrong, strongValue};
                if (withMorph)
                    extra[count++] = {&kMorph, morph};
                if (withFootnote)
                    extra[count++] = {&kFootnote, footnote};
                myDocument->addRunTakingKeys(wordAndTrailing, wordRuns.at(wordRun).style, extra, count);
                position += static_cast<int>(wordAndTrailing.size());
            } else if (hitWord) {
                SimpleAttributeSet attrs = wordSet();
                const QString word = wordView.toString();
                const QString trailing = wordAndTrailing.mid(wordSize);
                write(word, &attrs, Form::EscapedBase);
                position += static_cast<int>(wordSize);
                if (trailingSize > 0) {
                    SimpleAttributeSet blanks = normalStyle().clone();
                    blanks.addAttributes(verseAttrs);
                    const QString shown =
                        isHebrew ? QStringLiteral("\u202B") + trailing + QStringLiteral("\u202C") : trailing;
                    write(shown, &blanks, Form::EscapedBase);
                    position += static_cast<int>(trailing.size());
                }
            } else if (highlighted) {
                SimpleAttributeSet attrs = wordSet();
                const MyHighlightSplit split(wordAndTrailing, position, wordHighlights);
                for (int r = 0; r < split.wordPartV.size(); ++r) {
                    const SimpleAttributeSet run =
                        MyHighlight::getHighlightAttributesFromVector(&attrs, *split.highlightPartV.elementAt(r));
                    write(split.wordPartV.elementAt(r), &run, Form::EscapedBase);
                    position += static_cast<int>(split.wordPartV.elementAt(r).size());
                    attrs.addAttribute(QStringLiteral("WORDSTARTPOS"), position);
                }
            } else {
                const SimpleAttributeSet attrs = wordSet();
                write(wordAndTrailing, &attrs, Form::EscapedBase);
                position += static_cast<int>(wordSize + trailingSize);
            }

            if (displayGreekTransliterationWords && isGreek) {
                write(QStringLiteral(" (") +
                          MyTransliterationUtil::getGreekTransliteration(MyUtil::textTrim(wordView.toString())) +
                          QStringLiteral(") "),
                      &greekTransliterationAttr, Form::EscapedBase);
            }
            if (displayBibleStrongNumbers && wordNumbers) {
                for (int k = 0; k < keptStrong.size(); ++k) {
                    const bool hit = keptStrong.at(k).second;
                    const StrongText& number = strongCodes.at(keptStrong.at(k).first);
                    const QString& value = number.value;
                    const bool last = k + 1 == keptStrong.size();
                    QString text;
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
                    if (isDocumentOutput && !strongRun[hit]) {
                        const SimpleAttributeSet& source = hit ? strongSearchAttr : strongAttr;
                        strongRun[hit] = preparedStyle(0, source, nullptr, [&] { return source; });
                        strongRunUsable[hit] = usable(*strongRun[hit]);
                    }
                    if (isDocumentOutput && strongRunUsable[hit]) {
                        MyDocument::RunKey extra[3] = {{&kStrong, value}, {&kWordId, i}, {&kBible, bibleVariant}};
                        myDocument->addRunTakingKeys(text, *strongRun[hit], extra, 3);
                        continue;
                    }
                    SimpleAttributeSet set = (hit ? strongSearchAttr : strongAttr).clone();
                    set.addAttribute(QStringLiteral("STRONG"), value);
                    set.addAttribute(QStringLiteral("WORDID"), i);
                    set.addAttribute(QStringLiteral("BIBLE"), bibleValue);
                    write(text, &set, Form::EscapedBase);
                }
            }
            if (displayFootnotes && footnoteEntries && !footnote.isEmpty()) {
                SimpleAttributeSet set = morphAttr.clone();
                set.addAttribute(QStringLiteral("FOOTNOTE"), footnote);
                write(QLatin1Char(' ') + footnoteShown(*bible, footnote) + QLatin1Char(' '), &set, Form::EscapedBase);
            }
            if (displayBibleMorph && morphEntries && !morph.isEmpty()) {
                const MyVector<QString> morphCodes = MyUtil::tokenize(morph, QStringLiteral("|"));
                for (int k = 0; k < morphCodes.size(); ++k) {
                    QString text = QLatin1Char(' ') + morphCodes.elementAt(k);
                    if (k + 1 == morphCodes.size())
                        text += QLatin1Char(' ');
                    SimpleAttributeSet set = morphAttr.clone();
                    set.addAttribute(QStringLiteral("MORPH"), text);
                    write(text, &set, Form::EscapedBase);
                }
            }
            if (hasEntry(afterWord, n))
                formatStyle = handleFormatText(&parser, formatStyle, entryAt(afterWord, n), true);
            ++i;
        }
    }

    // Strong numbers that belong to no word.
    if (hasStrong && unattached && (displayBibleStrongNumbers || displayUnattachedStrongNumbers)) {
        for (int k = 0; k < wordNumbers->size() && k < strongCodes.size(); ++k) {
            if ((wordNumbers->at(k) & 0xFF) != 0)
                break;
            if (k == 0)
                write(isDocumentOutput ? QStringLiteral("    *(") : QStringLiteral("&nbsp; &nbsp; &nbsp;*("),
                      &strongAttr, Form::Html);
            else
                write(QStringLiteral(", "), &strongAttr, Form::EscapedBase);
            const QString& c = strongCodes.at(k).code;
            SimpleAttributeSet set = (hitVerse && isStrongHit(c) ? strongSearchAttr : strongAttr).clone();
            set.addAttribute(QStringLiteral("STRONG"), strongCodes.at(k).value);
            set.addAttribute(QStringLiteral("BIBLE"), bibleValue);
            write(c, &set, Form::EscapedBase);
        }
        write(QStringLiteral(")"), &strongAttr, Form::EscapedBase);
    }

    if (!isDocumentOutput && htmlWithAttributes)
        write(defaultFontHtmlEnd, nullptr, Form::Html);

    if (!verseNumberBeforeText) {
        if (verseNumberOnOwnLine)
            fullBreak(paragraphAttr);
        const SimpleAttributeSet labelAttrs = makeLabelAttrs();
        write((isDocumentOutput ? QStringLiteral("   ") : QStringLiteral("  &nbsp;")) + labelHtml(labelText),
              &labelAttrs, Form::Html);
    }

    if (displayHebrewTransliteration && isHebrew) {
        fullBreak(paragraphAttr);
        write(QStringLiteral("    ") + MyTransliterationUtil::getHebrewTransliteration(MyDb::trimWithDelims(plainText)),
              &hebrewTransliterationAttr, Form::Escaped);
    }
    if (displayGreekTransliteration && isGreek) {
        fullBreak(paragraphAttr);
        write(QStringLiteral("    ") + MyTransliterationUtil::getGreekTransliteration(MyDb::trimWithDelims(plainText)),
              &greekTransliterationAttr, Form::Escaped);
    }

    if (displayBibleCrossReference)
        writeCrossReferences(*bible, row, book, chapter, verse);
}
