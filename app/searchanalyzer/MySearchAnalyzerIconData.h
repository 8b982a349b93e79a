#pragma once

#include <QString>
#include <QStringList>

#include <memory>

/// One record of the search analyzer: a hit (one matched word of one verse,
/// or one searched Strong number of a verse) or a node of the statistics
/// tree. A key that is null on a node is not set at that node.
class MySearchAnalyzerIconData {
public:
    using Codes = std::shared_ptr<QStringList>;

    QString title;
    QString stem;
    QString word;
    Codes strongV;
    Codes strong2V;
    int book = 0;
    int chapter = 0;
    int verse = 0;
    int hitCount = 0;
    int verseCount = 0;
    int level = 0;
    bool complete = true;

    static MySearchAnalyzerIconData fromFull(const QString& title, const QString& stem = QString(),
                                             const QString& word = QString(), Codes strongV = nullptr,
                                             Codes strong2V = nullptr, int book = 0, int chapter = 0, int verse = 0);
    static MySearchAnalyzerIconData fromMin(const QString& stem, const QString& word, Codes strongV, Codes strong2V,
                                            int book, int chapter, int verse);
    /// A copy of the keys, lists (the same objects), place and level; counts 0, complete.
    static MySearchAnalyzerIconData fromIconData(const MySearchAnalyzerIconData& other);

    /// Asked of a hit: whether it falls under the node (every key the node sets fits).
    bool isIconDataSimilar(const MySearchAnalyzerIconData& node) const;
    /// One Strong code that is a grammar word or past the dictionaries' range.
    bool isGray() const;
    /// "12", "12+", "12 / 9" or "12+ / 9+"; with parentheses four blanks and brackets around it.
    QString getBadgeStr(bool withParentheses) const;
    QString toString() const { return title + getBadgeStr(true); }
    /// Whether the place differs from another record's.
    bool otherVerse(const MySearchAnalyzerIconData& other) const
    {
        return book != other.book || chapter != other.chapter || verse != other.verse;
    }
};

#include <QMetaType>
Q_DECLARE_METATYPE(std::shared_ptr<MySearchAnalyzerIconData>)
