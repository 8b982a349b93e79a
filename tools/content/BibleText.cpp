/*
 * Counts books and chapters and finds a verse by walking the verse list from its start. The counts
 * are of changes between neighbours, so they hold only while the verses of a book and chapter
 * stand together.
 */
#include "BibleText.h"

namespace content {

int BibleText::bookCount() const
{
    int count = 0;
    int last = -1;
    for (const BibleVerse& verse : verses) {
        if (verse.book != last)
            ++count;
        last = verse.book;
    }
    return count;
}

int BibleText::chapterCount() const
{
    int count = 0;
    int lastBook = -1;
    int lastChapter = -1;
    for (const BibleVerse& verse : verses) {
        if (verse.book != lastBook || verse.chapter != lastChapter)
            ++count;
        lastBook = verse.book;
        lastChapter = verse.chapter;
    }
    return count;
}

// The pointer reaches into `verses`, so it is good only while that list stays unchanged and alive.
const BibleVerse* BibleText::findVerse(int book, int chapter, int verse) const
{
    for (const BibleVerse& candidate : verses) {
        if (candidate.book == book && candidate.chapter == chapter && candidate.verse == verse)
            return &candidate;
    }
    return nullptr;
}

} // namespace content
