#pragma once

#include "util/MyVector.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class MyBibleDb;
class MyBibleDictText;
class MyReturn;
class MySearchDataStore;
class MyTextInfo;
class SimpleAttributeSet;
class VerseParam;

/// The tap handler of a text view: builds the tap information of a tap and
/// decides what the tap does.
class MyBibleDictTextUtil {
public:
    explicit MyBibleDictTextUtil(MyBibleDictText* view) : myBibleDictText(view) {}

    /// The view it belongs to (which owns it).
    MyBibleDictText* myBibleDictText = nullptr;

    /// Lookups the dispatcher has started in this process.
    static inline int lookupToastCount = 0;

    /// A tap: closes an open quick pop-up, otherwise dispatches the tap.
    void lookupMouseClicked();
    void lookupMouseClicked2(const std::shared_ptr<MyTextInfo>& tap);

    /// A tap information of the view's current selection.
    std::shared_ptr<MyTextInfo> getMyTextInfo();
    std::shared_ptr<MyTextInfo> getMyTextInfo2(int start, int end);

    /// Composes the bubble text of a tap, stores it in its tooltipStr and
    /// returns it; none (stored too) when nothing was composed. Without links
    /// the short hover form.
    static std::optional<QString> getToolTipText(MyTextInfo& tap, bool withLinks = true);
    /// The hover text of a character position of this handler's view, or none.
    std::optional<QString> getToolTipText2(int position);

    /// A tap while the highlight pop-up is open: marks the word, range or verse.
    static void highlightTap(const std::shared_ptr<MyTextInfo>& tap);

    /// The values of one key: a text trimmed and split at tabs (each piece
    /// trimmed), a number alone; empty for anything else.
    static MyVector<QVariant> getMyAttributeValues(const SimpleAttributeSet* set, const QString& key);
    static MyVector<QString> getMyAttributeTexts(const SimpleAttributeSet* set, const QString& key);
    /// Runs a link operation: part 0 the name, then its parameters.
    static void performOperation(const std::shared_ptr<MyTextInfo>& tap, const MyVector<QString>& parts);
    /// The dictionary entries attached to a verse given as display text, or none.
    static std::shared_ptr<MySearchDataStore> operation_SEARCH_VERSE_WITH_RESULTLIST(const QString& verseText);
    static std::shared_ptr<MySearchDataStore> operation_SEARCH_VERSE_WITH_RESULTLIST_VerseParam(qint64 book,
                                                                                              qint64 chapter,
                                                                                              qint64 verse);
    /// One row per Strong number of a verse with the start of its entry; the
    /// holder carries the tapped word's index in (value) and gives the row of
    /// that word (intValue) and the dictionary used (value2). None, after
    /// asking to download dictionaries, when no fitting one is installed.
    static std::shared_ptr<MySearchDataStore> getDictStrongRows(const std::shared_ptr<MyBibleDb>& bible,
                                                                const VerseParam& verse, MyReturn& holder);

    static bool isMyAttributeDefinied(const SimpleAttributeSet* set, const QString& key)
    {
        return !getMyAttributeValues(set, key).empty();
    }
};
