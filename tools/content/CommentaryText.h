#pragma once

#include "ConversionReport.h"
#include "ModuleInfo.h"
#include "RichText.h"

#include <QList>

namespace content {

/// One commentary entry on a verse or a run of verses.
struct CommentaryEntry {
    int book = 0;      ///< 1..66
    int chapter = 0;   ///< 0 for an entry on the book as a whole
    int verse = 0;     ///< 0 for an entry on the chapter as a whole
    int endVerse = 0;  ///< the last verse of the run the entry speaks of; 0 for one verse
    RichText text;
};

/// A verse-keyed commentary in export order (book, chapter, verse).
struct CommentaryText {
    ModuleInfo info;
    QList<CommentaryEntry> entries;
    ConversionReport report;
};

} // namespace content
