#pragma once

#include <QString>
#include <QStringList>

namespace content {

struct BuiltModule;

/// Reads written modules back through the program's own module readers.
class ModuleCheck {
public:
    struct BibleCounts {
        int books = 0;
        int chapters = 0;
        int verses = 0;
    };

    /// Opens the module file with the reader of its kind (by extension) and
    /// compares every item's rebuilt text with the text it was built from.
    /// The answer lists the items that differ (at most a few), empty when all agree.
    static QStringList compareItemTexts(const QString& path, const BuiltModule& built);

    /// Books, chapters and verses of a Bible module as the reader locates
    /// them: every chapter of every book with its verse rows.
    static BibleCounts bibleCounts(const QString& path);

    /// The displayed text of a verse (tags dropped, entities decoded); throws
    /// MyException when the module lacks the verse.
    static QString verseText(const QString& path, int book, int chapter, int verse);

    /// The checks of the default King James Version: 66 books, 1,189
    /// chapters, 31,102 verses; Genesis 1:1 reads as it should; each Strong
    /// number of Genesis 1:1 names its entry in the Strong's Hebrew module.
    /// The answer lists the failures, empty when every check holds.
    static QStringList verifyKjv(const QString& biblePath, const QString& hebrewPath);
};

} // namespace content
