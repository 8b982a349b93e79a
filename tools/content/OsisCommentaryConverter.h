#pragma once

#include "CommentaryText.h"
#include "RichText.h"
#include "SwordLibrary.h"

#include <QList>
#include <QString>

namespace content {

/// Turns a commentary's OSIS entries into verse-keyed entries of structured text.
class OsisCommentaryConverter {
public:
    /// The entries of the 66 books that hold text. An entry's run of verses is
    /// the range of its key, else the one its own "Verses 3-5" heading names.
    static CommentaryText convert(const ModuleInfo& info, const QList<ImpEntry>& entries);

    /// The structured text of one entry: titles, paragraphs as blank lines,
    /// table rows as lines, references with an OSIS target as passage links,
    /// bold and italic runs.
    static RichText richText(const QString& osis);

    /// The last verse named by a heading "Verses 3-5" (or "Verse 3") that starts
    /// at `verse`; 0 when the text has no such heading or it names one verse.
    static int headingEndVerse(const QString& osis, int verse);
};

} // namespace content
