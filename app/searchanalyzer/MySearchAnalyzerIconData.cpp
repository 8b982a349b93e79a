/*
 * Builds the analyzer's records and answers how they match, count as gray and show their counts.
 * The factories copy keys and place and leave the counts at their defaults. In isIconDataSimilar
 * the object is the hit and the argument the tree node.
 */
#include "searchanalyzer/MySearchAnalyzerIconData.h"

#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"

#include "prgutil/AppUtilText.h"

MySearchAnalyzerIconData MySearchAnalyzerIconData::fromFull(const QString& title, const QString& stem,
                                                            const QString& word, Codes strongV, Codes strong2V,
                                                            int book, int chapter, int verse)
{
    MySearchAnalyzerIconData d;
    d.title = title;
    d.stem = stem;
    d.word = word;
    d.strongV = std::move(strongV);
    d.strong2V = std::move(strong2V);
    d.book = book;
    d.chapter = chapter;
    d.verse = verse;
    return d;
}

MySearchAnalyzerIconData MySearchAnalyzerIconData::fromMin(const QString& stem, const QString& word, Codes strongV,
                                                           Codes strong2V, int book, int chapter, int verse)
{
    return fromFull(QString(QLatin1String("")), stem, word, std::move(strongV), std::move(strong2V), book, chapter, verse);
}

// The code lists are shared with the source, so a change made through one record's pointer shows
// in the other.
MySearchAnalyzerIconData MySearchAnalyzerIconData::fromIconData(const MySearchAnalyzerIconData& other)
{
    MySearchAnalyzerIconData d;
    d.title = other.title;
    d.stem = other.stem;
    d.word = other.word;
    d.strongV = other.strongV;
    d.strong2V = other.strong2V;
    d.book = other.book;
    d.chapter = other.chapter;
    d.verse = other.verse;
    d.level = other.level;
    return d;
}

bool MySearchAnalyzerIconData::isIconDataSimilar(const MySearchAnalyzerIconData& node) const
{
    // A null key on the node matches every hit; an empty one that isn't null matches only an empty
    // key.
    if (!node.stem.isNull() && stem.compare(node.stem, Qt::CaseInsensitive) != 0)
        return false;
    if (!node.word.isNull() && word.compare(node.word, Qt::CaseInsensitive) != 0)
        return false;
    if (node.strongV) {
        // Only the node's first code is looked for, anywhere in the hit's list: a node with G25
        // takes a hit with G2532 and G25.
        const QString first = node.strongV->isEmpty() ? QString(QLatin1String("")) : node.strongV->first();
        if (!strongV || !strongV->contains(first))
            return false;
    }
    // Here the whole lists must agree, order included.
    if (node.strong2V && (!strong2V || *strong2V != *node.strong2V))
        return false;
    return true;
}

bool MySearchAnalyzerIconData::isGray() const
{
    if (!strongV || strongV->size() != 1)
        return false;
    const QString& code = strongV->first();
    if (MySearchAnalyzerTreeUtil::grayCodes().contains(code))
        return true;
    const int number = AppUtilText::getStrongNumber(code);
    // For a code not listed above, number 5624 is not gray and 5625 is; 0 is gray too.
    if (code.startsWith(u'G'))
        return number > 5624 || number == 0;
    if (code.startsWith(u'H'))
        return number > 8674 || number == 0;
    return false;
}

QString MySearchAnalyzerIconData::getBadgeStr(bool withParentheses) const
{
    const QString mark = complete ? QString() : QStringLiteral("+");
    QString text = QString::number(hitCount) + mark;
    // Equal counts are shown once: 3 hits in 3 verses give "3", 5 hits in 3 verses give "5 / 3".
    if (hitCount != verseCount)
        text += QStringLiteral(" / ") + QString::number(verseCount) + mark;
    return withParentheses ? QStringLiteral("    (") + text + QLatin1Char(')') : text;
}
