/*
 * Reads an audio-timing module: it sorts the opened tables by role, looks up their column numbers,
 * and answers which row, file and end time belong to a verse. Open must run first, since the
 * searches depend on the tables and columns it finds. A missing table or column is not an error:
 * the searches return -1, null or an open end. The file search works per chapter, and
 * getChapterLastMillisec combines it with the verse rows to find where playback of a range stops.
 */
#include "db/MyAudioDb.h"

#include "util/MyDataStore.h"
#include "util/MyUtilSort.h"

#include <algorithm>

void MyAudioDb::open(const QString& path)
{
    // The stores must be in place before the column numbers are looked up. A table the file does
    // not have leaves its pointer null, and its columns are looked up with that null.
    openChain(path);
    initColumnNumbers();
    VERSE_START_BOOK = columnOf(m_verseStartDS.get(), {"BOOK"});
    VERSE_START_CHAPTER = columnOf(m_verseStartDS.get(), {"CHAPTER"});
    VERSE_START_VERSE = columnOf(m_verseStartDS.get(), {"VERSE"});
    VERSE_START_MILLISEC_START = columnOf(m_verseStartDS.get(), {"MILLISEC_START"});
    VERSE_START_MILLISEC_END = columnOf(m_verseStartDS.get(), {"MILLISEC_END"});
    FILENAME_BOOK = columnOf(m_fileNameDS.get(), {"BOOK"});
    FILENAME_FILENAME = columnOf(m_fileNameDS.get(), {"FILENAME"});
}

void MyAudioDb::openNext(std::unique_ptr<MyDataStore> store)
{
    // The role decides which member takes ownership. A store with another role is released on
    // return, and a second store of the same role replaces the first.
    const QString role = storeType(*store);
    if (role == QLatin1String("ITEM"))
        m_itemDS = std::move(store);
    else if (role == QLatin1String("AUDIO_VERSE_START"))
        m_verseStartDS = std::move(store);
    else if (role == QLatin1String("AUDIO_CHAPTER_START"))
        m_chapterStartDS = std::move(store);
    else if (role == QLatin1String("AUDIO_FILENAME"))
        m_fileNameDS = std::move(store);
}

void MyAudioDb::close()
{
    MyDbFile::close();
    closeStore(m_verseStartDS);
    closeStore(m_chapterStartDS);
    closeStore(m_fileNameDS);
}

QString MyAudioDb::getAudioModuleCode()
{
    if (!m_moduleCode) {
        const QString code = getDbParameter(QStringLiteral("AUDIO_TYPE"));
        // A missing code is not cached, so the next call asks again. A code given through
        // setDbModuleCode fills the same cache and wins over the parameter.
        if (code.isNull())
            return code;
        m_moduleCode = code;
    }
    return *m_moduleCode;
}

// A missing column or an empty cell reads as 0. The caller must have checked the table and the
// row.
qint64 MyAudioDb::verseNumber(int row, int column)
{
    return column < 0 ? 0 : m_verseStartDS->getLongValueAt2(row, column).value_or(0);
}

int MyAudioDb::searchAudioVerseIndex(const VerseParam& verse)
{
    if (verse.book < 1 || !m_verseStartDS || VERSE_START_BOOK < 0)
        return -1;
    // A binary search, so it relies on the rows being in the order m_verseStartComparator expects.
    return MyUtilSort::binaryFindDS(*m_verseStartDS, VERSE_START_BOOK, QVariant::fromValue(verse), true, false,
                                    m_verseStartComparator);
}

std::optional<VerseParam> MyAudioDb::getAudioVerseVerseParam(int row)
{
    if (!m_verseStartDS || row < 0 || row >= m_verseStartDS->getRowCount())
        return std::nullopt;
    return VerseParam(verseNumber(row, VERSE_START_BOOK), verseNumber(row, VERSE_START_CHAPTER),
                      verseNumber(row, VERSE_START_VERSE));
}

int MyAudioDb::searchAudioFileNameIndex(const VerseParam* verse)
{
    if (!verse || verse->book < 1 || !m_fileNameDS || FILENAME_BOOK < 0)
        return -1;
    VerseParam chapter = verse->clone();
    // Files are stored per chapter, so each verse is looked up as verse 1: book 43, chapter 3,
    // verse 16 becomes 43, 3, 1. The change is made on a copy, leaving the caller's verse alone.
    chapter.verse = 1;
    return MyUtilSort::binaryFindDS(*m_fileNameDS, FILENAME_BOOK, QVariant::fromValue(chapter), true, false,
                                    m_fileNameComparator);
}

QString MyAudioDb::getAudioFileName(const VerseParam& verse)
{
    const int row = searchAudioFileNameIndex(&verse);
    if (row < 0 || FILENAME_FILENAME < 0)
        return {};
    return m_fileNameDS->getStringValueAt2(row, FILENAME_FILENAME);
}

bool MyAudioDb::isSameFileName(int rowA, int rowB)
{
    const std::optional<VerseParam> a = getAudioVerseVerseParam(rowA);
    const std::optional<VerseParam> b = getAudioVerseVerseParam(rowB);
    if (!a || !b)
        return false;
    // Names are compared, not chapters, so two chapters kept in one file count as the same. If
    // either name is missing the answer is false.
    const QString fileA = getAudioFileName(*a);
    const QString fileB = getAudioFileName(*b);
    return !fileA.isNull() && !fileB.isNull() && fileA == fileB;
}

qint64 MyAudioDb::getChapterLastMillisec(int a, const VerseParam& range)
{
    if (!m_verseStartDS)
        return OPEN_END;
    const int count = m_verseStartDS->getRowCount();
    if (a < 0 || a >= count)
        return OPEN_END;
    // Looks for the first row outside the range; the row before it is then the last one inside. An
    // endVerse below 1 sets no verse limit, so the range runs to the end of the chapter.
    for (int row = a + 1; row < count; ++row) {
        const bool outside = verseNumber(row, VERSE_START_BOOK) != range.book ||
                             verseNumber(row, VERSE_START_CHAPTER) != range.chapter ||
                             (range.endVerse >= 1 && verseNumber(row, VERSE_START_VERSE) > range.endVerse);
        if (!outside)
            continue;
        qint64 end = OPEN_END;
        if (VERSE_START_MILLISEC_END >= 0) {
            const QVariant stored = m_verseStartDS->getValueAt2(row - 1, VERSE_START_MILLISEC_END);
            // An empty cell (null or blank text) leaves the end open.
            if (!stored.isNull() && !MyDataStoreBase::convertToString(stored).trimmed().isEmpty())
                end = MyDataStoreBase::convertToLong(stored).value_or(OPEN_END);
        }
        // Start times can be compared only within one file. There the range stops 200 ms before
        // the next verse: a stored end of 15000 and a next start of 15100 give 14900, and an open
        // end gives 14900 too.
        if (isSameFileName(a, row)) {
            const qint64 nextStart = verseNumber(row, VERSE_START_MILLISEC_START) - 200;
            end = std::min(end, nextStart);
        }
        return end;
    }
    // No row follows the range, so there is no next start to stop at and the end stays open.
    return OPEN_END;
}
