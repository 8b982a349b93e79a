#pragma once

#include "history/MyHistoryCategory.h"

#include <QString>

#include <memory>

class MySearchParam;

/// A browsing history: day categories, newest first, at most 10; stored as
/// an XML file for the types 1, 3 and 6, kept in memory for type 0.
class MyHistory {
public:
    static constexpr int kMaxGroupCount = 10;

    /// Type 0 (window), 1 (Bible), 3 (search) or 6 (last used dictionaries).
    explicit MyHistory(int historyType);

    MyVector<MyHistoryCategory> categoryV;
    int historyType;
    /// Full path of the file; null for the window history.
    QString fileName;
    /// Most entries kept in today's category; -1 for no limit.
    int maxChildCount = -1;
    bool changed = false;

    /// Replaces the categories by the file's; a missing file gives none.
    /// Raises MyException for an item before any category.
    void readXML();
    /// Writes the whole history through fileName + ".tmp", renamed over the file.
    void writeXML();

    void addHistoryVerseParam(const VerseParam& verse, bool compareModule);
    void addHistoryMySearchParam(const std::shared_ptr<MySearchParam>& search);
    void addHistoryMyDictParam(const MyDictParam& dictParam);
    void addWindowHistory(const QString& windowName);

    /// Today's category, created at index 0 when the first one is of another day.
    MyHistoryCategory& getNewestCategory();
    void handleMaxGroupCount();
    void handleMaxChildCount(MyHistoryCategory& category);
    /// Adds the item as today's newest, in place of the item at `replaced` (-1: none), within the limits.
    void putNewest(MyHistoryCategory& today, int replaced, MyHistoryItem item);
    /// The whole file text.
    QString getXML() const;

    /// Escapes a text for an attribute value.
    static QString covertStringToXML(const QString& text);
    /// The file name (without ".xml") of a type; null for types without a file.
    static QString baseNameOfType(int historyType);

    /// Decides whether an entry of the last-used dictionary history may be
    /// trimmed early (an open module-file dictionary that is no e-book).
    /// Installed by the dictionary subsystem; without it no entry is.
    using TrimmableDictSource = std::function<bool(const QString& moduleCode)>;
    static void setTrimmableDictSource(TrimmableDictSource source);
};
