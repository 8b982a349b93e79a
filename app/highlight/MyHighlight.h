#pragma once

#include "highlight/MyHighlightSplit.h"
#include "textstyle/SimpleAttributeSet.h"

#include "util/MyVector.h"

#include <QString>

#include <memory>
#include <optional>

class MyBibleDb;
class MyDictDbSQL;

/// The verse-list and highlight databases, the stored highlight ranges, the
/// markings of a span of verses, and the attributes markings give verse text.
class MyHighlight {
public:
    /// "MyHighlight.db" of the configuration folder, created when missing and
    /// opened again after something closed it. Never null; throws when it
    /// cannot be opened.
    static std::shared_ptr<MyDictDbSQL> getHighlightDb();
    /// "MyBookmark.db", beside it.
    static std::shared_ptr<MyDictDbSQL> getBookmarkDb();
    /// Closes and forgets both (between tests; the module registry's close
    /// does the same).
    static void releaseDatabases();
    /// The codes of the highlight, verse-list and personal commentary databases.
    static const QString& highlightDbCode();
    static const QString& bookmarkDbCode();
    static const QString& commentaryDbCode();
    /// Whether the database's rows mark verses of the Bible text: the verse
    /// lists, the commentary and the highlights.
    static bool marksVerses(const QString& database);

    /// Stores kind with value on the positions first to last of the verse row,
    /// after cutting the range out of that kind's stored ranges; a null colour
    /// or a value that is not yes only clears.
    static void setHighlightPos(MyBibleDb* bible, int row, int kind, const QString& value, int first, int last);
    /// Cuts first to last out of the stored ranges of kind on the row.
    static void removeHighlightPos(MyBibleDb* bible, int row, int kind, int first, int last);
    /// The markings of the rows firstRow to lastRow (lastRow below 1: only
    /// firstRow): the verse-list and commentary category looks (whole verses,
    /// by book, chapter and verse), then the word highlights (by row). A
    /// highlightType below 1 takes every kind.
    static MyVector<std::shared_ptr<MyHighlightType>> getModuleHighlights(MyBibleDb* bible, int firstRow, int lastRow,
                                                                       int highlightType, bool withCategories,
                                                                       bool withHighlights);

    /// Whether the marking belongs to the verse (by row, or for row -1 by
    /// book, chapter and verse) and covers the whole verse or touches the
    /// positions start to end (both inclusive).
    static bool isHighlightWord(const MyHighlightType& marking, int row, int book, int chapter, int verse, int start,
                                int end);
    /// A copy of base (a new set for none) with the background, foreground,
    /// bold, italic and underline of the markings; colours corrected for the
    /// mode and for contrast when colour correction is on.
    static SimpleAttributeSet getHighlightAttributesFromVector(const SimpleAttributeSet* base,
                                                               const MyHighlightList& markings);
    static SimpleAttributeSet getHighlightAttributes(int kind, const QString& value);
    /// The setting "COLOR_CORRECTION" (default yes), read once.
    static bool isColorCorrection();
    /// Forgets the remembered answer (after the setting changed, and in tests).
    static void clearColorCorrection();
    /// Overrides the setting (tests); none reads it again.
    static void setColorCorrection(std::optional<bool> value);

    /// The translated name of a kind, "" for a kind without one.
    static QString getHighlightName(int kind);
    /// The last colours chosen for highlighting (defaults "#ff7765" text,
    /// "#ffdcb8" background); null when the stored text does not parse.
    static std::optional<quint32> getLastForegroundColor();
    static std::optional<quint32> getLastBackgroundColor();
    /// Null stores nothing.
    static void setLastForegroundColor(std::optional<quint32> color);
    static void setLastBackgroundColor(std::optional<quint32> color);

private:
    static inline std::optional<bool> colorCorrection;
};
