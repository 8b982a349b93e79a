/*
 * Turns one history entry into the text it is saved as and the text shown or copied for it.
 * Whichever optional part is set decides the form: the verse is tested first, then the dictionary
 * reference (in getXML alone), then the search. When no part matches, the result is an empty
 * string.
 */
#include "history/MyHistoryItem.h"

#include "history/MyHistory.h"
#include "search/MySearchParam.h"

namespace {

// The value goes in as it stands, so free text is passed through covertStringToXML before it gets
// here. The trailing blank lets calls be chained: book="1" chapter="2" and so on.
QString attr(const QString& name, const QString& value)
{
    return name + QStringLiteral("=\"") + value + QStringLiteral("\" ");
}

} // namespace

QString MyHistoryItem::getXML() const
{
    QString out = QStringLiteral("<item ");
    if (verseParam) {
        // An empty module code leaves the attribute out instead of writing bible_type="".
        if (!verseParam->moduleCode.isEmpty())
            out += attr(QStringLiteral("bible_type"), MyHistory::covertStringToXML(verseParam->moduleCode));
        out += attr(QStringLiteral("book"), QString::number(verseParam->book));
        out += attr(QStringLiteral("chapter"), QString::number(verseParam->chapter));
        out += attr(QStringLiteral("verse"), QString::number(verseParam->verse));
    } else if (dictParam) {
        out += attr(QStringLiteral("dict_type"), MyHistory::covertStringToXML(dictParam->moduleCode));
        out += attr(QStringLiteral("index"), QString::number(dictParam->entryId));
        out += attr(QStringLiteral("pos"), QString::number(dictParam->position));
    } else if (searchParam) {
        // An entry read from a hand-edited file may lack a value: it is written empty.
        if (!searchParam->bibleType.isEmpty())
            out += attr(QStringLiteral("bible_type"), MyHistory::covertStringToXML(searchParam->bibleType));
        else if (!searchParam->dictType.isEmpty())
            out += attr(QStringLiteral("dict_type"), MyHistory::covertStringToXML(searchParam->dictType));
        out += attr(QStringLiteral("search_keys"), MyHistory::covertStringToXML(searchParam->searchText));
        out += attr(QStringLiteral("search_type"), searchParam->searchType);
        out += attr(QStringLiteral("search_accents"), searchParam->searchAccents);
        out += attr(QStringLiteral("search_where"), searchParam->searchWhere);
        out += attr(QStringLiteral("search_interval"), searchParam->searchInterval);
    } else {
        return QString();
    }
    return out + QStringLiteral("/>");
}

QString MyHistoryItem::getBookName() const
{
    return verseParam ? verseParam->getBookName() : QString();
}

QString MyHistoryItem::toString() const
{
    if (verseParam)
        return getBookName() + QStringLiteral(" / ") + verseParam->moduleCode;
    if (searchParam)
        return searchParam->searchText;
    // A dictionary reference has no branch above, so it ends here with an empty text, just like a
    // window name.
    return QString();
}
