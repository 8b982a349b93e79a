#pragma once

#include <QString>

#include <optional>

/// One marking of text: a word highlight of a verse row, or the look of a
/// verse-list or commentary category on a whole verse. Markings are compared
/// by identity (they travel as shared pointers).
class MyHighlightType {
public:
    MyHighlightType(const QString& code, std::optional<int> item, std::optional<int> verseRow,
                    std::optional<int> first, std::optional<int> last, std::optional<int> kind, const QString& value)
        : moduleCode(code), itemId(item), moduleItemId(verseRow), pos(first), posEnd(last), highlightType(kind),
          highlightValue(value)
    {
    }

    /// "MyHighlight", "MyBookmark" or "MyCommentary".
    QString moduleCode;
    std::optional<int> itemId;
    /// The verse row; -1 when book, chapter and verse name the verse.
    std::optional<int> moduleItemId;
    /// First and last character, both inclusive; -1 for the whole verse.
    std::optional<int> pos;
    std::optional<int> posEnd;
    /// 1 background, 2 foreground, 3 bold, 4 italic, 5 underline, 6 icon.
    std::optional<int> highlightType;
    /// Null for none.
    QString highlightValue;
    int book = -1;
    int chapter = -1;
    int verse = -1;
};
