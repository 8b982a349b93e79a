#pragma once

#include "history/MyHistoryItem.h"
#include "util/Date.h"
#include "util/MyVector.h"

#include <QString>

#include <optional>

class MySearchParam;

/// One day of a history, its entries newest first.
class MyHistoryCategory {
public:
    /// The day as shown ("yyyy.MM.dd").
    QString name;
    /// The day at local midnight; none when a stored date was unreadable.
    std::optional<Date> date;
    MyVector<MyHistoryItem> itemV;

    void addItem(const MyHistoryItem& item) { itemV.insert(0, item); }
    MyHistoryItem& getItem(int index) { return itemV.get(index); }
    /// The entry at index 0, or null when the day is empty.
    MyHistoryItem* getNewestItem() { return itemV.empty() ? nullptr : &itemV.get(0); }
    int size() const { return itemV.size(); }
    /// Index of the entry with the same query text, or -1.
    int getItemIndex(const MySearchParam& search) const;
    /// Index of the entry with the same book, chapter, verse (and module when asked), or -1.
    int getItemIndexVerseParam(const VerseParam& verse, bool compareModule) const;
    /// Index of the entry with the same module code, or -1.
    int getItemIndexMyDictParam(const MyDictParam& dictParam) const;
    /// The category element around the given item lines.
    QString getXML(const QString& itemsText) const;
};
