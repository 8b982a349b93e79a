/*
 * Reads a cross-reference module and works on lists of references. Opening files the tables by
 * position and then resolves the columns. getAllVerses finds the verse in the index, takes the
 * item numbers of that row, parses the reference list of each item and tidies the result. The
 * tidying sorts, drops duplicates and joins neighbours, in that order, since the last two steps
 * compare only adjacent entries.
 */
#include "db/MyRefDb.h"

#include "util/MyComparator2.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtilSort.h"

void MyRefDb::open(const QString& path)
{
    openChain(path);
    initColumnNumbers();
    VERSE_INDEX_BOOK = columnOf(m_verseIndexDS.get(), {"BOOK"});
    VERSE_INDEX_ROWIDS = columnOf(m_verseIndexDS.get(), {"ROWIDS"});
}

void MyRefDb::openNext(std::unique_ptr<MyDataStore> store)
{
    // The tables are filed by their place in the file, not by type.
    switch (m_position++) {
    case 0:
        m_wordDS = std::move(store);
        break;
    case 1:
        m_itemDS = std::move(store);
        break;
    case 2:
        m_wordCountIndexDS = std::move(store);
        break;
    case 3:
        m_verseIndexDS = std::move(store);
        break;
    default:
        break;
    }
}

void MyRefDb::close()
{
    MyDbFile::close();
    closeStore(m_verseIndexDS);
}

QString MyRefDb::getRefModuleCode()
{
    if (!m_moduleCode) {
        const QString code = getDbParameter(QStringLiteral("REF_TYPE"));
        if (code.isNull())
            return code;
        m_moduleCode = code;
    }
    return *m_moduleCode;
}

QString MyRefDb::getRefSourceDictType()
{
    if (!m_sourceDictType) {
        const QString type = getDbParameter(QStringLiteral("REF_SOURCE_DICT_TYPE"));
        // An absent parameter is cached as an empty, non-null string, so the file is asked once,
        // unlike the module code, which is looked up again until found.
        m_sourceDictType = type.isNull() ? QString(QLatin1String("")) : type;
    }
    return *m_sourceDictType;
}

bool MyRefDb::getRefAlwaysDecompose()
{
    if (!m_alwaysDecompose) {
        const QVariant value = getDbParameterValue(QStringLiteral("REF_ALWAYS_DECOMPOSE"));
        // An absent value or one that cannot be converted counts as false, and that answer is
        // cached too.
        m_alwaysDecompose = !value.isNull() && MyDataStoreBase::convertToBoolean(value).value_or(false);
    }
    return *m_alwaysDecompose;
}

MyVector<VerseParam> MyRefDb::getAllVerses(const VerseParam& verse, int itemRow)
{
    MyVector<VerseParam> out;
    if (!m_verseIndexDS || VERSE_INDEX_BOOK < 0 || VERSE_INDEX_ROWIDS < 0)
        return out;
    const int row = MyUtilSort::binaryFindDS(*m_verseIndexDS, VERSE_INDEX_BOOK, QVariant::fromValue(verse), true,
                                             false, m_verseIndexComparator);
    if (row < 0)
        return out;
    const QList<qint64> items =
        getIntegerList(m_verseIndexDS->getValueAt2(row, VERSE_INDEX_ROWIDS), "the item list of a verse");
    for (qint64 item : items) {
        if (itemRow >= 0 && item != itemRow)
            continue;
        // The item number comes from the file and serves as a row number of the ITEM table, so it
        // is checked before the cast and the read.
        checkItemId(item, "cross-reference item");
        if (ITEM_VERSEREFS < 0)
            continue;
        out.addAll(getVerseParamFromString(m_itemDS->getStringValueAt2(static_cast<int>(item), ITEM_VERSEREFS)));
    }
    sortDeleteDuplicatedMergeVerseParams(out);
    return out;
}

// ------------------------------------------------------------------ reference lists

MyVector<VerseParam> MyRefDb::getVerseParamFromString(const QString& text)
{
    MyVector<VerseParam> out;
    if (text.isEmpty())
        return out;
    for (const QString& piece : text.split(QLatin1Char('|'))) {
        VerseParam ref;
        ref.setVerseParamInternalString(piece);
        // Splitting ranges gives overlapping lists equal entries that can be dropped later: in one
        // chapter 3-5 and 4-6 become 3, 4, 5, 4, 5, 6, and sortDeleteDuplicatedMergeVerseParams
        // turns them into 3-6.
        out.addAll(getSplittedVerseParamVFromVerseParam(ref));
    }
    return out;
}

MyVector<VerseParam> MyRefDb::getVerseParamFromStringVector(const MyVector<QString>& texts)
{
    MyVector<VerseParam> out;
    for (const QString& text : texts)
        out.addAll(getVerseParamFromString(text));
    sortDeleteDuplicatedMergeVerseParams(out);
    return out;
}

namespace {

// The range 1 to 200 has a difference of 199 and is still split into 200 entries; 1 to 201 reaches
// the limit and stays whole.
constexpr qint64 kMaxSplitVerses = 200;

} // namespace

MyVector<VerseParam> MyRefDb::getSplittedVerseParamVFromVerseParam(const VerseParam& ref)
{
    MyVector<VerseParam> out;
    // No chapter has 200 verses: a longer range is kept whole rather than
    // split into a list that a damaged module could make huge.
    if (ref.endVerse == 0 || ref.endVerse == ref.verse || (ref.endChapter != 0 && ref.endChapter != ref.chapter) ||
        ref.endVerse - ref.verse >= kMaxSplitVerses) {
        out.add(ref);
        return out;
    }
    for (qint64 v = ref.verse; v <= ref.endVerse; ++v) {
        VerseParam single(ref.book, ref.chapter, v, ref.moduleCode, ref.payload);
        single.text = ref.text;
        out.add(single);
    }
    return out;
}

void MyRefDb::sortDeleteDuplicatedMergeVerseParams(MyVector<VerseParam>& list)
{
    const MyComparator2<VerseParam> order([](const VerseParam& a, const VerseParam& b) { return a.compareTo(b); });
    MyUtilSort::sortVectorOneDimension(list, -1, false, &order);
    deleteDuplicatedVerseParams(list);
    mergeVerseParams(list);
}

void MyRefDb::deleteDuplicatedVerseParams(MyVector<VerseParam>& list)
{
    // The index stays in place after a removal because the next entry has moved into position i.
    // The list must be sorted, since equal entries are found only side by side.
    for (int i = 1; i < list.size();) {
        if (list.get(i).equalsVerseParam(list.get(i - 1), true, true))
            list.removeAt(i);
        else
            ++i;
    }
}

void MyRefDb::mergeVerseParams(MyVector<VerseParam>& list)
{
    for (int i = 0; i + 1 < list.size();) {
        VerseParam& a = list.get(i);
        const VerseParam& b = list.get(i + 1);
        // The last verse that a covers so far: 3, 4, 5 first becomes 3-4, 5, and the end 4 then
        // accepts 5, giving 3-5.
        const qint64 end = a.endVerse >= 1 ? a.endVerse : a.verse;
        if (b.endVerse == 0 && a.book == b.book && a.chapter == b.chapter && b.verse == end + 1) {
            // Must precede removeAt, because b refers to the entry that is removed there.
            a.endVerse = b.verse;
            list.removeAt(i + 1);
        } else {
            ++i;
        }
    }
}
