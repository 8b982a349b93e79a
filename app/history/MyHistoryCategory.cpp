/*
 * Finds an earlier entry of the same day by search text, verse or module, and writes the day as an
 * XML element. The searches run from index 0, so the newest match wins, and entries of another
 * kind are passed over.
 */
#include "history/MyHistoryCategory.h"

#include "history/MyHistory.h"
#include "search/MySearchParam.h"

int MyHistoryCategory::getItemIndex(const MySearchParam& search) const
{
    for (int i = 0; i < itemV.size(); ++i)
        if (itemV.get(i).searchParam && itemV.get(i).searchParam->searchText == search.searchText)
            return i;
    return -1;
}

int MyHistoryCategory::getItemIndexVerseParam(const VerseParam& verse, bool compareModule) const
{
    for (int i = 0; i < itemV.size(); ++i) {
        const auto& v = itemV.get(i).verseParam;
        if (v && v->book == verse.book && v->chapter == verse.chapter && v->verse == verse.verse
            && (!compareModule || v->moduleCode == verse.moduleCode))
            return i;
    }
    return -1;
}

int MyHistoryCategory::getItemIndexMyDictParam(const MyDictParam& dictParam) const
{
    for (int i = 0; i < itemV.size(); ++i)
        if (itemV.get(i).dictParam && itemV.get(i).dictParam->moduleCode == dictParam.moduleCode)
            return i;
    return -1;
}

QString MyHistoryCategory::getXML(const QString& itemsText) const
{
    // A category without a date gets an empty date attribute, which readDay in MyHistory.cpp turns
    // back into no date.
    const QString day = date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return QStringLiteral("<category name=\"") + MyHistory::covertStringToXML(name) + QStringLiteral("\" date=\"")
        + day + QStringLiteral("\" >\n") + itemsText + QStringLiteral("</category>\n");
}
