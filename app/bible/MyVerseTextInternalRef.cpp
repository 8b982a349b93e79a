/*
 * Turns the text of a cross-reference link into its fields and the fields back into text, with the
 * same order of parts in both directions.
 */
#include "bible/MyVerseTextInternalRef.h"

#include "util/MyUtil.h"
#include "util/MyUtilString.h"

MyVerseTextInternalRef MyVerseTextInternalRef::fromFull(const QString& references, const QString& refModuleCode,
                                                        qint64 itemRow, const QString& sourceDictType,
                                                        const QString& title, const QString& sourceVerse)
{
    MyVerseTextInternalRef ref;
    ref.references = references;
    ref.bibleCode = QString(QLatin1String(""));
    ref.refModuleCode = refModuleCode;
    ref.itemRow = itemRow;
    ref.sourceDictType = sourceDictType;
    ref.title = title;
    ref.sourceVerse = sourceVerse;
    return ref;
}

void MyVerseTextInternalRef::myInit(const QString& textIn)
{
    const QString empty(QLatin1String(""));
    // The Bible and the source verse are not reset here, so on a new object the source verse stays
    // null when the text has fewer than seven parts.
    references = refModuleCode = sourceDictType = title = empty;
    itemRow = -1;
    QString text = textIn.isNull() ? empty : textIn;
    if (text.startsWith(QLatin1String("#b"))) {
        text = text.mid(2);
        // Only a text with the prefix is cut at the dash: "#bA/B/C-x" becomes "A/B/C" and fills
        // the first three fields.
        const qsizetype dash = text.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            text = text.left(dash);
    }
    const MyVector<QString> parts = MyUtilString::myTokenize(text, QStringLiteral("/"));
    const int n = parts.size();
    if (n > 0)
        references = parts.get(0);
    if (n > 1)
        bibleCode = parts.get(1);
    if (n > 2)
        refModuleCode = parts.get(2);
    // An empty fourth part leaves the row at -1, which stands for every item.
    if (n > 3 && !parts.get(3).isEmpty())
        itemRow = MyUtil::stringToInt(parts.get(3), 0);
    if (n > 4)
        sourceDictType = parts.get(4);
    if (n > 5)
        title = parts.get(5);
    if (n > 6)
        sourceVerse = parts.get(6);
}

// An object with nothing set gives "///-1///".
QString MyVerseTextInternalRef::toString() const
{
    const QChar slash(QLatin1Char('/'));
    return references + slash + bibleCode + slash + refModuleCode + slash + QString::number(itemRow) + slash +
           sourceDictType + slash + title + slash + sourceVerse;
}
