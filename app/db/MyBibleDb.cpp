/*
 * Finds verses in a Bible module and reads what belongs to them by row number. A lookup goes from
 * book and chapter to a row of the chapter index, from there to the chapter's first ITEM row, and
 * then to the verse, whose row number also addresses the STRONG and FOOTNOTE_TEXT stores. Opening
 * distributes the stores by role before column positions are taken from them, and a position of -1
 * stands for a missing column. Parameters and existence tests are answered lazily and kept, so
 * they must be asked after opening.
 */
#include "db/MyBibleDb.h"

#include "prgutil/MyDbUtil.h"
#include "util/MyDataStore.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/MyUtilSort.h"
#include "util/MyUtilString.h"

#include <algorithm>

void MyBibleDb::open(const QString& path)
{
    // This must come first: the lookups below read the store members, and a pointer is still null
    // where the module has no such table.
    openChain(path);
    initColumnNumbers();
    // Column positions are looked up once, so row reads address them by number.
    CHAPTER_INDEX_BOOK = columnOf(m_chapterIndexDS.get(), {"BOOK"});
    CHAPTER_INDEX_CHAPTER = columnOf(m_chapterIndexDS.get(), {"CHAPTER"});
    CHAPTER_INDEX_STARTROWID = columnOf(m_chapterIndexDS.get(), {"STARTROWID"});
    // Remembered rows are positions in one particular index and would point to wrong chapters in
    // another.
    m_chapterRows.clear();
    // The chapter index is small and searched on every chapter shown: a
    // window over it spares a system call for each probe of the search.
    if (m_chapterIndexDS && m_chapterIndexDS->getFileStore())
        m_chapterIndexDS->getFileStore()->setFileCacheSize(32 * 1024);
    ITEM_ROWID = columnOf(m_itemDS.get(), {"ROWID"});
    STRONG_STRONGCODES = columnOf(m_strongDS.get(), {"STRONGCODES"});
    STRONG_WORDNUMBERS = columnOf(m_strongDS.get(), {"WORDNUMBERS"});
    STRONG_MORPHCODES = columnOf(m_strongDS.get(), {"MORPHCODES"});
    STRONG_FOOTNOTECODES = columnOf(m_strongDS.get(), {"FOOTNOTECODES"});
    STRONG_COUNT_STRONGCODE = columnOf(m_strongCountDS.get(), {"STRONGCODE"});
    STRONG_COUNT_ROWIDS = columnOf(m_strongCountDS.get(), {"ROWIDS"});
    FOOTNOTE_TEXT_FOOTNOTETEXTS = columnOf(m_footNoteTextDS.get(), {"FOOTNOTETEXTS"});
}

void MyBibleDb::openNext(std::unique_ptr<MyDataStore> store)
{
    const QString role = storeRole(*store, {"WORD", "ITEM", "WORD_COUNT_INDEX", "BIBLE_CHAPTER_INDEX", "STRONG", "STRONG_COUNT"});
    if (role.isEmpty())
        return;
    // On true the store needs no more work here. On false this call must still own it, because the
    // branches below move it into a member; a role that matches none of them lets the store be
    // destroyed on return.
    if (fileBaseStore(role, store))
        return;
    if (role == QLatin1String("BIBLE_CHAPTER_INDEX"))
        m_chapterIndexDS = std::move(store);
    else if (role == QLatin1String("STRONG"))
        m_strongDS = std::move(store);
    else if (role == QLatin1String("STRONG_COUNT"))
        m_strongCountDS = std::move(store);
    else if (role == QLatin1String("FOOTNOTE_TEXT"))
        m_footNoteTextDS = std::move(store);
    else if (role == QLatin1String("TITLE"))
        m_titleDS = std::move(store);
    else if (role == QLatin1String("FORMATTEXT"))
        m_formatTextDS = std::move(store);
    else if (role == QLatin1String("WORDUNACCENTED"))
        m_wordUnaccentedDS = std::move(store);
}

void MyBibleDb::close()
{
    MyDbFile::close();
    // The remembered rows are meaningless without the index they were found in.
    m_chapterRows.clear();
    closeStore(m_chapterIndexDS);
    closeStore(m_strongDS);
    closeStore(m_strongCountDS);
    closeStore(m_footNoteTextDS);
    closeStore(m_titleDS);
    closeStore(m_formatTextDS);
}

// ------------------------------------------------------------------ parameters

QString MyBibleDb::getBibleModuleCode()
{
    // A code given through setDbModuleCode fills the same member and so takes precedence over the
    // parameter. A null answer is not kept, so a missing parameter is asked for again on the next
    // call.
    if (!m_moduleCode) {
        const QString code = getDbParameter(QStringLiteral("BIBLE_TYPE"));
        if (code.isNull())
            return code;
        m_moduleCode = code;
    }
    return *m_moduleCode;
}

// The default covers two cases: the parameter is missing, or its value cannot be read as a
// boolean. Callers keep the result either way, so a default is cached like a real value.
bool MyBibleDb::parameterFlag(const char* name, bool defaultValue)
{
    const QVariant value = getDbParameterValue(QString::fromLatin1(name));
    if (value.isNull())
        return defaultValue;
    return MyDataStoreBase::convertToBoolean(value).value_or(defaultValue);
}

bool MyBibleDb::isOldTestamentHebrewStrong()
{
    if (!m_oldTestamentHebrewStrong)
        m_oldTestamentHebrewStrong = parameterFlag("OLD_TESTAMENT_HEBREW_STRONG", true);
    return *m_oldTestamentHebrewStrong;
}

bool MyBibleDb::isFootNoteBeforeText()
{
    if (!m_footNoteBeforeText)
        m_footNoteBeforeText = parameterFlag("ISFOOTNOTEBEFORETEXT", false);
    return *m_footNoteBeforeText;
}

QString MyBibleDb::getFootNoteDictCategoryType()
{
    // Only null counts as absent; an empty value is kept and returned as it is.
    if (!m_footNoteDictCategoryType) {
        const QString value = getDbParameter(QStringLiteral("FOOTNOTE_DICT_CATEGORY_TYPE"));
        if (value.isNull())
            return value;
        m_footNoteDictCategoryType = value;
    }
    return *m_footNoteDictCategoryType;
}

QString MyBibleDb::getFootNoteDictDisplayCutTo()
{
    if (!m_footNoteDictDisplayCutTo) {
        const QString value = getDbParameter(QStringLiteral("FOOTNOTE_DICT_DISPLAY_CUT_TO"));
        if (value.isNull())
            return value;
        m_footNoteDictDisplayCutTo = value;
    }
    return *m_footNoteDictDisplayCutTo;
}

QString MyBibleDb::getDefaultStrongDictType() { return getDbParameter(QStringLiteral("DEFAULT_STRONG_DICT_TYPE")); }

std::shared_ptr<MyDb> MyBibleDb::getDefaultStrongDict()
{
    const QString code = getDefaultStrongDictType();
    if (code.isNull())
        return nullptr;
    return MyDbUtil::getDictDb(code);
}

bool MyBibleDb::isStrongExist()
{
    // The column decides, not the store: a STRONG table without STRONGCODES counts as having no
    // Strong numbers. Morphology and footnote codes are judged in the same way, each by its own
    // column.
    if (!m_strongExist)
        m_strongExist = STRONG_STRONGCODES >= 0;
    return *m_strongExist;
}

bool MyBibleDb::isMorphExist()
{
    if (!m_morphExist)
        m_morphExist = STRONG_MORPHCODES >= 0;
    return *m_morphExist;
}

bool MyBibleDb::isFootNoteExist()
{
    if (!m_footNoteExist)
        m_footNoteExist = STRONG_FOOTNOTECODES >= 0;
    return *m_footNoteExist;
}

bool MyBibleDb::isFootNoteTextExist()
{
    if (!m_footNoteTextExist)
        m_footNoteTextExist = m_footNoteTextDS != nullptr;
    return *m_footNoteTextExist;
}

bool MyBibleDb::isTitleExist()
{
    // An empty table counts as no titles, whereas the footnote text test above asks only whether
    // the table is there.
    if (!m_titleExist)
        m_titleExist = m_titleDS && m_titleDS->getRowCount() > 0;
    return *m_titleExist;
}

bool MyBibleDb::isFormatTextExist()
{
    if (!m_formatTextExist)
        m_formatTextExist = m_formatTextDS && m_formatTextDS->getRowCount() > 0;
    return *m_formatTextExist;
}

void MyBibleDb::checkAligned(const MyDataStore& store, int row, const char* name) const
{
    // Row n of an aligned store belongs to ITEM row n, so a store that is too short cannot answer
    // for the later verses. With 100 rows, row 99 passes and row 100 is reported as damage.
    if (row < 0 || row >= store.getRowCount())
        damaged(QStringLiteral("verse row %1 has no row in its %2 table (%3 rows)")
                    .arg(row)
                    .arg(QLatin1String(name))
                    .arg(store.getRowCount()));
}

QString MyBibleDb::getFootNoteCodes(int row)
{
    // This test also guards the dereference of the STRONG store on the next line, which may be
    // null in a module without that table.
    if (!isFootNoteExist())
        return {};
    checkAligned(*m_strongDS, row, "STRONG");
    return m_strongDS->getStringValueAt2(row, STRONG_FOOTNOTECODES);
}

std::optional<MyVector<QString>> MyBibleDb::getFootNoteCodeV(int row)
{
    const QString codes = getFootNoteCodes(row);
    // An empty string is not null, so it still goes to the tokenizer and yields a vector.
    if (codes.isNull())
        return std::nullopt;
    return MyUtilString::myTokenize(codes, QStringLiteral("\t"));
}

QString MyBibleDb::getFootNoteTexts(int row)
{
    // The table can exist without the column, so both are tested before the store is touched.
    if (!isFootNoteTextExist() || FOOTNOTE_TEXT_FOOTNOTETEXTS < 0)
        return {};
    checkAligned(*m_footNoteTextDS, row, "FOOTNOTE_TEXT");
    return m_footNoteTextDS->getStringValueAt2(row, FOOTNOTE_TEXT_FOOTNOTETEXTS);
}

std::optional<MyVector<QString>> MyBibleDb::getFootNoteTextV(int row)
{
    const QString texts = getFootNoteTexts(row);
    if (texts.isNull())
        return std::nullopt;
    return MyUtilString::myTokenize(texts, QStringLiteral("\t"));
}

QString MyBibleDb::getStrongPrefix(qint64 book)
{
    // With the flag set, book 39 gives H and book 40 gives G. From book 40 on the flag is not even
    // read.
    return book < 40 && isOldTestamentHebrewStrong() ? QStringLiteral("H") : QStringLiteral("G");
}

bool MyBibleDb::isHebrewLanguage()
{
    const QString language = getLanguage();
    return language == QLatin1String("he") || language == QLatin1String("heb");
}

bool MyBibleDb::isGreekLanguage()
{
    const QString language = getLanguage();
    return language == QLatin1String("gr") || language == QLatin1String("grc");
}

bool MyBibleDb::isArabicLanguage() { return getLanguage() == QLatin1String("ar"); }

QString MyBibleDb::getBibleFontProperty()
{
    if (isHebrewLanguage())
        return QStringLiteral("HEBREW_BIBLE");
    if (isGreekLanguage())
        return QStringLiteral("GREEK_BIBLE");
    return QStringLiteral("BIBLE");
}

// ------------------------------------------------------------------ verses

MyDataStore& MyBibleDb::chapterIndex()
{
    if (!m_chapterIndexDS)
        throw MyException(QStringLiteral("The Bible module %1 has no chapter index.").arg(getFileName()));
    return *m_chapterIndexDS;
}

int MyBibleDb::findChapter(qint64 book, qint64 chapter)
{
    MyDataStore& index = chapterIndex();
    if (CHAPTER_INDEX_BOOK < 0)
        damaged(QStringLiteral("its chapter index has no BOOK column"));
    // The module never changes while open; a chapter is looked up several
    // times for each showing.
    const auto key = std::pair(book, chapter);
    if (const auto known = m_chapterRows.constFind(key); known != m_chapterRows.cend())
        return *known;
    // A binary search, so the index rows must be in book and chapter order; in an unsorted index
    // existing chapters could be missed.
    const int row = MyUtilSort::binaryFindDS(index, CHAPTER_INDEX_BOOK, QVariant::fromValue(VerseParam(book, chapter, 1)),
                                             true, false, m_chapterIndexComparator);
    m_chapterRows.insert(key, row);
    return row;
}

int MyBibleDb::startRowOf(int indexRow)
{
    if (CHAPTER_INDEX_STARTROWID < 0)
        damaged(QStringLiteral("its chapter index has no STARTROWID column"));
    const qint64 start = chapterIndex().getLongValueAt2(indexRow, CHAPTER_INDEX_STARTROWID).value_or(-1);
    // A start equal to the row count is accepted: with 100 verses, 100 passes and 101 does not.
    // Such a chapter has no rows, so callers must check the bound before reading at the returned
    // row.
    if (start < 0 || start > getItemRowCount())
        damaged(QStringLiteral("chapter-index row %1 starts at verse row %2, outside its %3 verses")
                    .arg(indexRow)
                    .arg(start)
                    .arg(getItemRowCount()));
    return static_cast<int>(start);
}

qint64 MyBibleDb::itemNumber(int row, int column)
{
    // A missing column or unreadable cell becomes 0, so rowIs simply fails to match a real book,
    // chapter or verse number.
    return column < 0 ? 0 : m_itemDS->getLongValueAt2(row, column).value_or(0);
}

bool MyBibleDb::rowIs(int row, qint64 book, qint64 chapter, qint64 verse)
{
    return itemNumber(row, ITEM_BOOK) == book && itemNumber(row, ITEM_CHAPTER) == chapter &&
           itemNumber(row, ITEM_VERSE) == verse;
}

int MyBibleDb::searchStartRowID(qint64 book, qint64 chapter, qint64 verse)
{
    const int indexRow = findChapter(book, chapter);
    if (indexRow == -1)
        return -1;
    const int start = startRowOf(indexRow);
    // Assumes verses numbered from 1 without gaps: if the chapter starts at row 1000, verse 5 is
    // expected at 1004. The guess counts only once rowIs confirms it. If verse 3 is missing, row
    // 1004 holds verse 6 and the scan below finds verse 5 at 1003.
    const qint64 candidate = start + verse - 1;
    if (candidate == -1)
        return -1;
    const int count = getItemRowCount();
    if (candidate >= 0 && candidate < count && rowIs(static_cast<int>(candidate), book, chapter, verse))
        return static_cast<int>(candidate);
    // Chapters whose numbering has gaps or does not start at 1.
    const int end = std::min(start + 199, count - 1);
    // At most 200 rows are tried, from start to start + 199. The scan may run into the next
    // chapter without harm, since rowIs compares book and chapter as well.
    for (int row = start; row <= end; ++row)
        if (rowIs(row, book, chapter, verse))
            return row;
    return -1;
}

int MyBibleDb::getNewTestamentStartRow()
{
    // The optional separates "not asked yet" from -1, so a failed search is not repeated either.
    if (!m_newTestamentStartRow)
        m_newTestamentStartRow = searchStartRowID(40, 1);
    return *m_newTestamentStartRow;
}

// Counts rows as the distance to the next chapter's start: starts at 1000 and 1031 give 31. Where
// verse numbers have gaps, this differs from the highest verse number.
int MyBibleDb::getLastVerse(qint64 book, qint64 chapter)
{
    const int indexRow = findChapter(book, chapter);
    if (indexRow == -1)
        return -1;
    const int start = startRowOf(indexRow);
    qint64 end = 0;
    // The last chapter has no following index row, so its end is one past the last verse row. An
    // empty ITEM store gives an end of 0.
    if (indexRow == chapterIndex().getRowCount() - 1) {
        const int last = getItemRowCount() - 1;
        // A module without the ROWID column: the last row's own number.
        end = (ITEM_ROWID >= 0 && last >= 0 ? m_itemDS->getLongValueAt2(last, ITEM_ROWID).value_or(last) : last) + 1;
    } else {
        end = startRowOf(indexRow + 1);
    }
    // Equal values are allowed and mean a chapter without rows.
    if (end < start)
        damaged(QStringLiteral("the chapter index is not in verse order at row %1").arg(indexRow));
    return static_cast<int>(end - start);
}

int MyBibleDb::getFirstBook()
{
    MyDataStore& index = chapterIndex();
    if (index.getRowCount() == 0)
        return 1;
    return index.getIntegerValueAt2(0, CHAPTER_INDEX_BOOK).value_or(1);
}

int MyBibleDb::getLastBook()
{
    MyDataStore& index = chapterIndex();
    if (index.getRowCount() == 0)
        return 1;
    return index.getIntegerValueAt2(index.getRowCount() - 1, CHAPTER_INDEX_BOOK).value_or(1);
}

int MyBibleDb::getLastChapter(qint64 book)
{
    // The test is for verse 1 of chapter 1, so a book lacking just that verse also gets -1.
    if (searchStartRowID(book, 1) == -1)
        return -1;
    MyDataStore& index = chapterIndex();
    if (book == getLastBook())
        return index.getIntegerValueAt2(index.getRowCount() - 1, CHAPTER_INDEX_CHAPTER).value_or(-1);
    const int next = searchStartRowID(book + 1, 1);
    // The row before the next book's start is this book's final verse: if the next book starts at
    // row 1533, row 1532 names the last chapter. Zero is excluded because no row precedes it.
    if (next > 0)
        return static_cast<int>(itemNumber(next - 1, ITEM_CHAPTER));
    int last = -1;
    // Reached when the next book number is not found, as in a module holding books 40 and 42 when
    // asked for 40. The index is in book order, so the walk stops at the first higher book; an
    // unreadable chapter cell keeps the chapter found before it.
    for (int row = 0; row < index.getRowCount(); ++row) {
        const qint64 rowBook = index.getLongValueAt2(row, CHAPTER_INDEX_BOOK).value_or(0);
        if (rowBook > book)
            break;
        if (rowBook == book)
            last = index.getIntegerValueAt2(row, CHAPTER_INDEX_CHAPTER).value_or(last);
    }
    return last;
}

VerseParam MyBibleDb::getVerseParam(int row)
{
    // The reverse of searchStartRowID, whose -1 may be passed straight in: a bad row gives zeros
    // here instead of an error.
    if (row < 0 || row >= getItemRowCount())
        return VerseParam(0, 0, 0);
    return VerseParam(itemNumber(row, ITEM_BOOK), itemNumber(row, ITEM_CHAPTER), itemNumber(row, ITEM_VERSE));
}
