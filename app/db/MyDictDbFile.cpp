/*
 * Opens a dictionary module and answers look-ups, entry captions, stored files and verse searches
 * from its stores. openNext files each store under its role; open then reads the start ids and
 * column numbers that the later methods rely on, where a negative column number means that the
 * column is missing. lookupDictID turns a text into a row number, and the caption methods turn
 * such a row back into text. The presence of a verse-parent store makes the module a commentary,
 * which changes how entries are found and named.
 */
#include "db/MyDictDbFile.h"

#include "db/MyDbSearchComparator.h"
#include "db/MyStrongComparator.h"
#include "prgutil/MyBookUtil.h"
#include "search/MySearchDataStore.h"
#include "transliteration/MyTransliterationUtil.h"
#include "util/MyDataStore.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilSort.h"
#include "util/MyValue.h"

#include <algorithm>

MyDictDbFile::MyDictDbFile(const QString& path) { open(path); }

void MyDictDbFile::open(const QString& path)
{
    // The chain has to be opened first: the parameters and column numbers below are read from the
    // stores that it brings in. A table that the module lacks leaves its store pointer null.
    openChain(path);
    if (const auto hebrew = integerParameter("HEBREW_DICT_START_ID"))
        m_hebrewStartId = static_cast<int>(*hebrew);
    if (const auto greek = integerParameter("GREEK_DICT_START_ID"))
        m_greekStartId = static_cast<int>(*greek);
    initColumnNumbers();
    ITEM_VERSE_PARENT_BOOK = columnOf(m_itemVerseParentDS.get(), {"BOOK"});
    ITEM_VERSE_PARENT_CHAPTER = columnOf(m_itemVerseParentDS.get(), {"CHAPTER"});
    ITEM_VERSE_PARENT_VERSE = columnOf(m_itemVerseParentDS.get(), {"VERSE"});
    ITEM_ETYMOLOGY_FROM = columnOf(m_itemDS.get(), {"ETYMOLOGY_FROM"});
    FILE_NAME = columnOf(m_fileDS.get(), {"NAME"});
    FILECONTENT_CONTENT = columnOf(m_fileContentDS.get(), {"CONTENT"});
    ITEMVERSE_BOOK = columnOf(m_itemVerseDS.get(), {"BOOK"});
    ITEMVERSE_CHAPTER = columnOf(m_itemVerseDS.get(), {"CHAPTER"});
    ITEMVERSE_VERSE = columnOf(m_itemVerseDS.get(), {"VERSE"});
    ITEMVERSE_VERSE_END = columnOf(m_itemVerseDS.get(), {"VERSE_END"});
    ITEMVERSE_ITEM_ID = columnOf(m_itemVerseDS.get(), {"ITEM_ID"});
    ITEMVERSE_PARAGRAPH_HTML_POS_FROM = columnOf(m_itemVerseDS.get(), {"PARAGRAPH_HTML_POS_FROM"});
    ITEMVERSE_PARAGRAPH_HTML_POS_TO = columnOf(m_itemVerseDS.get(), {"PARAGRAPH_HTML_POS_TO"});
}

void MyDictDbFile::openNext(std::unique_ptr<MyDataStore> store)
{
    const QString role = storeRole(*store, {"WORD", "ITEM", "WORD_COUNT_INDEX", "ITEM_VERSE_PARENT"});
    if (role.isEmpty())
        return;
    // The base class gets the first pick, and only a role it declines is tested below. A store
    // that nobody takes is destroyed when this method returns.
    if (fileBaseStore(role, store))
        return;
    if (role == QLatin1String("ITEM_VERSE_PARENT"))
        m_itemVerseParentDS = std::move(store);
    else if (role == QLatin1String("FILE"))
        m_fileDS = std::move(store);
    else if (role == QLatin1String("FILECONTENT"))
        m_fileContentDS = std::move(store);
    else if (role == QLatin1String("ITEMVERSE"))
        m_itemVerseDS = std::move(store);
}

void MyDictDbFile::close()
{
    MyDbFile::close();
    closeStore(m_itemVerseParentDS);
    closeStore(m_fileDS);
    closeStore(m_fileContentDS);
    closeStore(m_itemVerseDS);
}

// ------------------------------------------------------------------ parameters

std::optional<qint64> MyDictDbFile::integerParameter(const char* name)
{
    const QVariant value = getDbParameterValue(QString::fromLatin1(name));
    // An absent parameter stays distinct from 0, which is a valid start id.
    if (value.isNull())
        return std::nullopt;
    return MyDataStoreBase::convertToLong(value);
}

QString MyDictDbFile::getDictModuleCode()
{
    if (!m_moduleCode) {
        const QString code = getDbParameter(QStringLiteral("DICT_TYPE"));
        // Only a code that was found is cached; while the parameter is missing, it is asked for
        // again on each call.
        if (code.isNull())
            return code;
        m_moduleCode = code;
    }
    return *m_moduleCode;
}

QString MyDictDbFile::getDictCategoryType()
{
    if (!m_categoryType) {
        QString type = getDbParameter(QStringLiteral("DICT_CATEGORY_TYPE"));
        // A Hebrew or Greek dictionary without a category of its own counts as "STRONG".
        if (type.isNull() && isHebrewOrGreek())
            type = QStringLiteral("STRONG");
        if (type.isNull())
            return type;
        m_categoryType = type;
    }
    return *m_categoryType;
}

bool MyDictDbFile::isCommentary() { return m_itemVerseParentDS != nullptr; }

bool MyDictDbFile::isEbook()
{
    if (!m_ebook)
        m_ebook = getDbParameter(QStringLiteral("EBOOK")) == QLatin1String("Y");
    return *m_ebook;
}

bool MyDictDbFile::isHtmlText() { return getDbParameter(QStringLiteral("IS_HTML_TEXT")) == QLatin1String("Y"); }

bool MyDictDbFile::isDisplayCode()
{
    if (!m_displayCode) {
        QVariant value = getDbParameterValue(QStringLiteral("PRINT_CODE"));
        // PRINT_CODE wins, and DISPLAY_CODE is read only when it is absent. With neither, the kind
        // of dictionary decides. A value that does not convert to a boolean counts as false.
        if (value.isNull())
            value = getDbParameterValue(QStringLiteral("DISPLAY_CODE"));
        if (value.isNull())
            m_displayCode = isHebrewOrGreek() || getDictModuleCode() == QLatin1String("SZPA_LABJ");
        else
            m_displayCode = MyDataStoreBase::convertToBoolean(value).value_or(false);
    }
    return *m_displayCode;
}

bool MyDictDbFile::isEtymologyExist()
{
    if (!m_etymology)
        m_etymology = ITEM_ETYMOLOGY_FROM >= 0;
    return *m_etymology;
}

QString MyDictDbFile::getDictCodeDataType()
{
    const QString type = getDbParameter(QStringLiteral("DICT_CODE_DATA_TYPE"));
    return type.isNull() ? QStringLiteral("N") : type;
}

bool MyDictDbFile::isDictCodeSorted()
{
    const QVariant value = getDbParameterValue(QStringLiteral("DICT_CODE_IS_SORTED"));
    // Codes count as sorted unless the parameter says otherwise. lookupDictID chooses its search
    // method by this answer, so a module with unsorted codes has to declare it.
    return value.isNull() ? true : MyDataStoreBase::convertToBoolean(value).value_or(true);
}

bool MyDictDbFile::isHebrew()
{
    const auto start = integerParameter("HEBREW_DICT_START_ID");
    // A start id of 0 counts, since the part may begin at the first row; an absent or negative one
    // means that there is no such part.
    return start && *start >= 0;
}

bool MyDictDbFile::isGreek()
{
    const auto start = integerParameter("GREEK_DICT_START_ID");
    return start && *start >= 0;
}

bool MyDictDbFile::isHebrewNumber(int itemId)
{
    // The Greek part follows the Hebrew one. With a Hebrew start of 0 and a Greek start of 100,
    // entry 99 is Hebrew and entry 100 is not. Without a Greek start, all entries of a Hebrew
    // dictionary count as Hebrew.
    return m_hebrewStartId >= 0 && (m_greekStartId == -1 || itemId < m_greekStartId);
}

QString MyDictDbFile::getStrongNumberPrefix(int itemId)
{
    if (!isDictCodeNumericalDataType())
        return QString(QLatin1String(""));
    // Only a dictionary with both parts needs the entry's position to choose the letter; otherwise
    // the letter is the same for all entries.
    if (isHebrewAndGreek())
        return isHebrewNumber(itemId) ? QStringLiteral("H") : QStringLiteral("G");
    if (isHebrew())
        return QStringLiteral("H");
    if (isGreek())
        return QStringLiteral("G");
    return QString(QLatin1String(""));
}

// ------------------------------------------------------------------ entries

QString MyDictDbFile::headwordOf(int itemId)
{
    checkItemId(itemId, "entry");
    // A module without this column gives a null text, while a bad item id is left to checkItemId.
    if (ITEM_WORDSCRIPT < 0)
        return {};
    return m_itemDS->getStringValueAt2(itemId, ITEM_WORDSCRIPT);
}

QString MyDictDbFile::codeTextOf(int itemId)
{
    checkItemId(itemId, "entry");
    if (ITEM_CODE < 0)
        return {};
    return m_itemDS->getStringValueAt2(itemId, ITEM_CODE);
}

std::optional<VerseParam> MyDictDbFile::getCommentaryVerseParam(int itemId)
{
    if (!m_itemVerseParentDS)
        return std::nullopt;
    // Row n of the verse-parent store belongs to entry n. An id outside the store gives no verse
    // here, whereas verseParentText treats the same case as damage.
    if (itemId < 0 || itemId >= m_itemVerseParentDS->getRowCount())
        return std::nullopt;
    const auto number = [&](int column) {
        // A missing column or an empty cell reads as 0.
        return column < 0 ? 0 : m_itemVerseParentDS->getLongValueAt2(itemId, column).value_or(0);
    };
    return VerseParam(number(ITEM_VERSE_PARENT_BOOK), number(ITEM_VERSE_PARENT_CHAPTER),
                      number(ITEM_VERSE_PARENT_VERSE));
}

QString MyDictDbFile::verseParentText(int itemId)
{
    const std::optional<VerseParam> verse = getCommentaryVerseParam(itemId);
    if (!verse)
        damaged(QStringLiteral("entry %1 has no row in its verse-parent table").arg(itemId));
    return MyBookUtil::getBookName(verse->book) + QLatin1Char(' ') + QString::number(verse->chapter) +
           QLatin1Char(':') + QString::number(verse->verse);
}

MyDictParam MyDictDbFile::getDictParam(int itemId)
{
    MyDictParam param(getDictModuleCode(), itemId);
    // A commentary entry is named by its verse, so the code stays unset and the headword carries
    // the reference.
    if (isCommentary()) {
        param.headword = verseParentText(itemId);
        return param;
    }
    checkItemId(itemId, "entry");
    if (ITEM_CODE >= 0)
        param.code = m_itemDS->getValueAt2(itemId, ITEM_CODE);
    param.headword = headwordOf(itemId);
    return param;
}

QString MyDictDbFile::getDictLookupCodeStr(int itemId)
{
    if (itemId == -1)
        return QString(QLatin1String(""));
    // The order of these tests matters: a commentary is named by its verse even when the
    // parameters would also allow a code, and a Strong dictionary shows its prefixed code whatever
    // isDisplayCode says.
    if (isCommentary())
        return verseParentText(itemId);
    if (isHebrewOrGreek())
        return getStrongNumberPrefix(itemId) + codeTextOf(itemId);
    return isDisplayCode() ? codeTextOf(itemId) : headwordOf(itemId);
}

QString MyDictDbFile::getDictCodeWordscriptStr(int itemId)
{
    if (itemId == -1)
        return {};
    if (isHebrewOrGreek())
        return getDictLookupCodeStr(itemId) + QLatin1Char(' ') + headwordOf(itemId);
    return getDictLookupCodeStr(itemId);
}

QString MyDictDbFile::getDictCodeWordscriptTransliterationStr(int itemId)
{
    if (itemId == -1)
        return {};
    if (!isHebrewOrGreek())
        return getDictCodeWordscriptStr(itemId);
    const QString headword = headwordOf(itemId);
    // This is the exact opposite of isHebrewNumber, so a change to the boundary rule has to be
    // made in both places.
    const bool greek = m_hebrewStartId < 0 || (m_greekStartId != -1 && itemId >= m_greekStartId);
    const QString transliteration = greek ? MyTransliterationUtil::getGreekTransliteration(headword)
                                          : MyTransliterationUtil::getHebrewTransliteration(headword);
    // Without a transliteration the plain caption is returned, so no empty brackets appear.
    if (transliteration.isEmpty())
        return getDictCodeWordscriptStr(itemId);
    return getDictCodeWordscriptStr(itemId) + QStringLiteral("  (") + transliteration + QLatin1Char(')');
}

int MyDictDbFile::getFileId(const QString& name)
{
    if (!m_fileDS || FILE_NAME < 0)
        return -1;
    // The row found here is the file's id, and getImageContent takes the same number as a row of
    // the content store.
    return MyUtilSort::find(*m_fileDS, FILE_NAME, name);
}

std::optional<QByteArray> MyDictDbFile::getImageContent(int row)
{
    // No file table at all means that there is no image and gives nullopt. File names without a
    // content table raise an exception, and a row beyond the contents is reported as damage.
    if (!m_fileDS)
        return std::nullopt;
    if (!m_fileContentDS || FILECONTENT_CONTENT < 0)
        throw MyException(QStringLiteral("The module %1 stores file names but no file contents.").arg(getFileName()));
    if (row < 0 || row >= m_fileContentDS->getRowCount())
        damaged(QStringLiteral("stored file %1 has no content row").arg(row));
    return m_fileContentDS->getValueAt2(row, FILECONTENT_CONTENT).toByteArray();
}

// ------------------------------------------------------------------ look-up

int MyDictDbFile::lookupDictID(const QString& textIn, bool nearest, bool checkPrefix)
{
    // The look-up first adjusts the text and narrows the rows, then runs one of three searches: by
    // verse for a commentary, by text, or by numeric code. A failed look-up gives -1.
    if (textIn.isNull())
        return -1;
    QString text = textIn.trimmed();
    if (text.isEmpty())
        return -1;
    // A bare letter stands for the first number of its part, so that a digit is left when the
    // letter is cut off below.
    if (isHebrew() && text.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("H1");
    if (isGreek() && text.compare(QLatin1String("G"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("G1");

    const int rowCount = getItemRowCount();
    // Both ends of the range are included.
    int from = 0;
    int to = rowCount - 1;
    QVariant key = text;

    // Only this branch makes the key a number; otherwise it stays a text, and the type of the key
    // later selects the search.
    if (isDisplayCode() && isDictCodeNumericalDataType()) {
        if (isHebrewOrGreek()) {
            const QChar letter = text.at(0).toUpper();
            // The letter selects the rows to search. With 300 entries and a Greek start of 200,
            // "H57" looks for 57 in rows 0 to 199 and "g57" in rows 200 to 299. A letter whose
            // part the dictionary lacks ends the look-up.
            if (letter == QLatin1Char('H')) {
                text = text.mid(1);
                if (!isHebrew())
                    return -1;
                from = 0;
                // The Hebrew part ends before the first Greek row.
                if (isGreek() && m_greekStartId != -1)
                    to = m_greekStartId - 1;
            } else if (letter == QLatin1Char('G')) {
                text = text.mid(1);
                if (!isGreek())
                    return -1;
                from = m_greekStartId;
            } else {
                // A number without a letter does not say which part it belongs to, so -1 is
                // searched instead of taking a hit from either part.
                text = QStringLiteral("-1");
            }
        }
        key = MyUtil::stringToInt(text, 0);
    }
    // This also catches a start id beyond the last row and an empty Hebrew part, where a Greek
    // start of 0 makes the upper end -1.
    if (rowCount == 0 || from < 0 || to >= rowCount || from > to)
        return -1;

    int row = -1;
    if (isCommentary()) {
        VerseParam verse;
        verse.setVerseParamText(textIn.trimmed(), true);
        // A text that gives no book as a reference is tried as a bare book name.
        if (verse.book <= 0)
            verse.book = MyBookUtil::searchInBookHashMap(textIn.trimmed());
        if (verse.book < 1 || ITEM_VERSE_PARENT_BOOK < 0)
            return -1;
        // A reference to a whole book or chapter may have no row of its own, so the nearest one is
        // accepted even if the caller asked for an exact hit.
        if (verse.chapter == 0 || verse.verse == 0)
            nearest = true;
        row = MyUtilSort::binaryFindDS(*m_itemVerseParentDS, ITEM_VERSE_PARENT_BOOK, QVariant::fromValue(verse), true,
                                       nearest, m_itemVerseParentComparator);
        // A verse after the last entry's own lies in that entry: the search answers the end.
        if (nearest && row > 0 && row == std::min(rowCount, m_itemVerseParentDS->getRowCount()))
            --row;
        if (row < 0 || row >= rowCount || row >= m_itemVerseParentDS->getRowCount())
            return -1;
        // The nearest row may belong to a later verse, so it is moved to the entry that the verse
        // falls under. The result is -1 when neither the row nor its direct neighbours fit the
        // book and chapter.
        if (nearest)
            row = adjustVerseIndex(*m_itemVerseParentDS, verse, row, false, false);
    } else if (myKind(key) == MyValueKind::Text) {
        const auto findIn = [&](int column, const MyComparator<QVariant>* comparator, bool sorted) {
            if (column < 0)
                return -1;
            // A binary search works only on sorted rows, so an unsorted column goes to find
            // instead. Both stay within from and to.
            if (sorted)
                return MyUtilSort::binaryFindDS(*m_itemDS, column, key, false, nearest, comparator, from, to);
            return MyUtilSort::find(*m_itemDS, column, text, nearest, from, to);
        };
        if (isDisplayCode()) {
            // Codes of a Strong dictionary that are not numeric have their own comparator and are
            // taken as sorted, whatever isDictCodeSorted says.
            if (isHebrewOrGreek() && !isDictCodeNumericalDataType())
                row = findIn(ITEM_CODE, getStrongComparator(), true);
            else
                row = findIn(ITEM_CODE, getComparator(), isDictCodeSorted());
        } else {
            row = findIn(ITEM_WORDSCRIPT, getComparator(), isDictCodeSorted());
            // This drops a nearest hit that has little to do with the text. For "LOVE" the
            // headwords "LOVED" and "LO" pass, because one text begins with the other, but "LOW"
            // is rejected.
            if (row >= 0 && row < rowCount && checkPrefix) {
                const QString headword = headwordOf(row).toUpper();
                const QString upper = text.toUpper();
                if (!headword.startsWith(upper) && !upper.startsWith(headword))
                    row = -1;
            }
        }
    } else if (ITEM_CODE >= 0) {
        // The false passed here turns the nearest search off, so a missing number gives no hit
        // even when the caller asked for the nearest one.
        row = MyUtilSort::binaryFindDS(*m_itemDS, ITEM_CODE, key, true, false, nullptr, from, to);
    }
    // A nearest search can answer the position after the last row, which is not an entry.
    return row >= 0 && row < rowCount ? row : -1;
}

// ------------------------------------------------------------------ verse index

int MyDictDbFile::adjustVerseIndex(MyDataStoreBase& store, const VerseParam& ref, int row, bool withVerseEnd,
                                   bool rangeMode)
{
    // Moves a row found by a nearest search to the one that fits ref. Exact matches come first,
    // then a step to a direct neighbour in the right book and chapter, then a walk back over later
    // verses. The rows must be sorted by book, chapter and verse.
    const int count = store.getRowCount();
    if (row < 0 || row >= count)
        return -1;
    const int bookColumn = store.getColumnNumber(QStringLiteral("BOOK"));
    const int chapterColumn = store.getColumnNumber(QStringLiteral("CHAPTER"));
    const int verseColumn = store.getColumnNumber(QStringLiteral("VERSE"));
    const int verseEndColumn = withVerseEnd ? store.getColumnNumber(QStringLiteral("VERSE_END")) : -1;
    const auto number = [&](int r, int column) -> qint64 {
        return column < 0 ? 0 : store.getLongValueAt2(r, column).value_or(0);
    };
    const auto matches = [&](int r) {
        if (number(r, bookColumn) != ref.book || number(r, chapterColumn) != ref.chapter)
            return false;
        const qint64 verse = number(r, verseColumn);
        if (!rangeMode)
            return verse == ref.verse;
        // In range mode a verse of 0 on either side stands for the whole chapter.
        if (verse == 0 || ref.verse == 0)
            return true;
        const qint64 verseEnd = number(r, verseEndColumn);
        // A row without an end covers one verse. A row from 3 to 7 matches verse 5, while a row
        // with verse 3 and no end matches only 3.
        return verseEnd < 1 ? verse == ref.verse : (ref.verse >= verse && ref.verse <= verseEnd);
    };

    // Several rows may match, and the search may land on any of them. If rows 10 to 12 match and
    // row is 12, the walk back returns 10, so a caller reading forward misses none of them.
    int earliest = -1;
    for (int r = row - 1; r >= 0 && matches(r); --r)
        earliest = r;
    if (earliest >= 0)
        return earliest;
    if (matches(row))
        return row;

    int r = row;
    // At the edge of a book the nearest row may lie in the book next to it. Only the two direct
    // neighbours are tried, the following row first.
    if (!(ref.book < 1 || number(r, bookColumn) == ref.book)) {
        if (r + 1 < count && number(r + 1, bookColumn) == ref.book)
            r = r + 1;
        else if (r - 1 >= 0 && number(r - 1, bookColumn) == ref.book)
            r = r - 1;
        else
            return -1;
    }
    const auto sameChapter = [&](int x) {
        return number(x, bookColumn) == ref.book && number(x, chapterColumn) == ref.chapter;
    };
    // The same step for the chapter; sameChapter also compares the book, so the step cannot leave
    // it.
    if (!(ref.chapter < 1 || number(r, chapterColumn) == ref.chapter)) {
        if (r + 1 < count && sameChapter(r + 1))
            r = r + 1;
        else if (r - 1 >= 0 && sameChapter(r - 1))
            r = r - 1;
        else
            return -1;
    }
    if (ref.verse <= 0 || number(r, verseColumn) == ref.verse)
        return r;
    // With verses 1, 5 and 9 in the chapter and verse 7 wanted, a start at 9 walks back to 5 and
    // returns that row. If 3 is wanted and the chapter begins at 5, no earlier verse exists and
    // the row of 5 is returned.
    int passed = r;
    int walk = r;
    while (walk >= 0 && sameChapter(walk) && number(walk, verseColumn) > ref.verse) {
        passed = walk;
        --walk;
    }
    if (walk >= 0 && sameChapter(walk) && number(walk, verseColumn) < ref.verse)
        return walk;
    return passed;
}

// Collects the entries whose index rows cover the verse. A nearest search finds a place in the
// index, adjustVerseIndex moves it to the first matching row, and the loop reads on until a row no
// longer matches. The result is never null; it stays empty when the index is missing or nothing
// fits.
std::shared_ptr<MySearchDataStore> MyDictDbFile::searchItemVerseParam(qint64 book, qint64 chapter, qint64 verse,
                                                                      int maxTexts)
{
    auto result = std::make_shared<MySearchDataStore>();
    if (!m_itemVerseDS || ITEMVERSE_BOOK < 0 || ITEMVERSE_CHAPTER < 0 || ITEMVERSE_VERSE < 0 || ITEMVERSE_ITEM_ID < 0)
        return result;
    MyDataStore& index = *m_itemVerseDS;
    const VerseParam ref(book, chapter, verse);
    const int found = MyUtilSort::binaryFindDS(index, MyVector<int>{ITEMVERSE_BOOK, ITEMVERSE_CHAPTER, ITEMVERSE_VERSE},
                                               MyVector<QVariant>{QVariant(book), QVariant(chapter), QVariant(verse)},
                                               true, true);
    const int start = adjustVerseIndex(index, ref, found, true, true);
    const int count = index.getRowCount();
    if (start < 0 || start >= count)
        return result;
    const auto number = [&](int row, int column) -> qint64 {
        return column < 0 ? 0 : index.getLongValueAt2(row, column).value_or(0);
    };
    // This is the range rule of adjustVerseIndex again. The two have to agree, or the loop could
    // stop at the very row chosen as the start.
    const auto matches = [&](int row) {
        if (number(row, ITEMVERSE_BOOK) != book || number(row, ITEMVERSE_CHAPTER) != chapter)
            return false;
        const qint64 first = number(row, ITEMVERSE_VERSE);
        if (first == 0 || verse == 0)
            return true;
        const qint64 end = number(row, ITEMVERSE_VERSE_END);
        return end < 1 ? first == verse : (verse >= first && verse <= end);
    };
    const QString code = getDictModuleCode();
    for (int row = start; row < count && matches(row); ++row) {
        const qint64 itemId = number(row, ITEMVERSE_ITEM_ID);
        // The id comes from the module's data, so it is checked before it is narrowed to int and
        // used as a row.
        checkItemId(itemId, "the verse index names entry");
        QString text;
        const int added = result->getRowCount();
        // A maxTexts of 0 loads the text for all rows, a positive one for that many rows, a
        // negative one for none. With 2 and five matches, five rows are added and the last three
        // carry a null text.
        if (maxTexts == 0 || (maxTexts > 0 && added < maxTexts)) {
            const qint64 to = number(row, ITEMVERSE_PARAGRAPH_HTML_POS_TO);
            const qint64 from = std::max<qint64>(0, number(row, ITEMVERSE_PARAGRAPH_HTML_POS_FROM));
            const QString whole = getDbItemDescription(static_cast<int>(itemId), static_cast<int>(to));
            // Positions outside the text are kept within it.
            const qint64 end = std::min<qint64>(to, whole.size());
            // With from 10, to 50 and a text of 40 characters, end is 40 and the 30 characters
            // from position 10 are taken. A start at or after the end gives "" and not null, so
            // the row still differs from one whose text was not loaded.
            text = from < end ? whole.mid(from, end - from) : QString(QLatin1String(""));
        }
        result->addRow2(code, static_cast<int>(itemId), text);
    }
    return result;
}
