#pragma once

#include "searchanalyzer/MySearchAnalyzerIconData.h"
#include "searchanalyzer/MySearchAnalyzerTreeUtilMakeSubResult.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MySearchDataStore;
class MySearching;

/// The analyzer state of one result list: the hit records of the analysed
/// Bible's rows, the suffixes of the stemmer and the grouping choices.
class MySearchAnalyzerTreeUtil {
public:
    std::shared_ptr<MySearching> mySearching;
    std::shared_ptr<MySearchDataStore> searchDataStore;
    std::vector<MySearchAnalyzerIconData> searchHitV;
    QSet<QString> mindenRagHashSet;
    QStringList levelV;
    int expandingLevel = 0;
    QString sortOrder = QStringLiteral("NAME");
    bool isWithGray = false;

    /// Stores the search and the rows, builds the hit records, then the stems.
    void setSearchResult2(std::shared_ptr<MySearching> search, std::shared_ptr<MySearchDataStore> table);
    void initSearchResultData();
    /// The stems of the word hits when a level groups by stem.
    void stemCalculate();
    /// The values of the level below a node, sorted, with their counts.
    MySearchAnalyzerTreeUtilMakeSubResult makeSub(const MySearchAnalyzerIconData& node);
    MySearchAnalyzerIconData makeSub2(const MySearchAnalyzerTreeUtilMakeSubResult& result,
                                      const MySearchAnalyzerIconData& parent, const QString& value) const;
    /// One row per verse that the node covers.
    std::shared_ptr<MySearchDataStore> getFoundDS(const MySearchAnalyzerIconData& node) const;

    /// The four Hungarian tables joined, each suffix once.
    static QStringList getMindenRag();
    static void vectorToUnique(QStringList& list);
    /// The suffix set for a module language.
    static QSet<QString> suffixesFor(const QString& language);
    /// The stem of a word among candidate words (in hit order) with a suffix
    /// set: the end of the chain of shortenings, each step the first word
    /// that leaves one suffix or two.
    static QString stemOf(const QString& word, const QStringList& candidates, const QSet<QString>& suffixes);
    /// The Hungarian tables as stored.
    static const QStringList& fonevRagok();
    static const QStringList& igeRagok();
    static const QStringList& melleknevRagok();
    static const QStringList& nevmasRagok();
    /// The Strong codes shown grey: grammar words of the nine lists.
    static const QSet<QString>& grayCodes();

    /// The root of the tree: no keys, level -1.
    static MySearchAnalyzerIconData root();
};
