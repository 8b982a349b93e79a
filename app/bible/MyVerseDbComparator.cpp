/*
 * Orders a verse reference against a table row by book, then chapter, then verse, where the first
 * difference decides the result.
 */
#include "bible/MyVerseDbComparator.h"

#include "bible/VerseParam.h"
#include "util/MyDataStoreBase.h"
#include "util/MyUtil.h"

namespace {

// Gives only the sign, since the difference of two qint64 values need not fit the int that
// compareDS returns.
int sign(qint64 a, qint64 b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

int MyVerseDbComparator::compareDS(const QVariant& key, MyDataStoreBase& table, int row) const
{
    if (!m_resolved) {
        m_bookColumn = table.getColumnNumber(QStringLiteral("BOOK"));
        m_chapterColumn = table.getColumnNumber(QStringLiteral("CHAPTER"));
        m_verseColumn = table.getColumnNumber(QStringLiteral("VERSE"));
        m_resolved = true;
    }

    VerseParam parsed;
    const VerseParam* verse = nullptr;
    // A VerseParam key is read in place, so the pointer is good only while the key lives; other
    // keys are parsed into the local object.
    if (key.metaType() == QMetaType::fromType<VerseParam>()) {
        verse = static_cast<const VerseParam*>(key.constData());
    } else {
        try {
            parsed.setVerseParamInternalString(key.toString());
        } catch (const std::exception& e) {
            MyUtil::msgError(e);
        }
        verse = &parsed;
    }

    // A cell without a value counts as 0.
    const qint64 book = table.getLongValueAt(row, m_bookColumn).value_or(0);
    const qint64 chapter = table.getLongValueAt(row, m_chapterColumn).value_or(0);
    const qint64 rowVerse = m_verseColumn < 0 ? 1 : table.getLongValueAt(row, m_verseColumn).value_or(0);
    if (int r = sign(verse->book, book))
        return r;
    if (int r = sign(verse->chapter, chapter))
        return r;
    if (int r = sign(verse->verse, rowVerse))
        return r;
    return verse->endChapter == 0 && verse->endVerse == 0 ? 0 : -1;
}
