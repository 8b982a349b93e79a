#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"

#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

// The suffix stemmer: a word's stem is another matched word that leaves a
// known suffix, or two.

namespace {

MySearchAnalyzerIconData wordHit(const QString& word)
{
    return MySearchAnalyzerIconData::fromFull(QString(), QStringLiteral("@@"), word, std::make_shared<QStringList>(),
                                              std::make_shared<QStringList>(), 1, 1, 1);
}

/// The stems of the words, stemmed together as one search's hits.
QStringList stems(const QStringList& words, const QString& language = QStringLiteral("en"),
                  const QStringList& levels = {QStringLiteral("STEM"), QStringLiteral("WORD")})
{
    MySearchAnalyzerTreeUtil tree;
    tree.levelV = levels;
    tree.mindenRagHashSet = MySearchAnalyzerTreeUtil::suffixesFor(language);
    for (const QString& w : words)
        tree.searchHitV.push_back(wordHit(w));
    tree.stemCalculate();
    QStringList out;
    for (const auto& hit : tree.searchHitV)
        out << hit.stem;
    return out;
}

} // namespace

TEST(Stemmer, StemsAreOtherMatchedWords)
{
    struct Case {
        QStringList words;
        const char* language;
        QStringList stems;
    };
    const Case cases[] = {
        {{"walked", "walk", "walking"}, "en", {"walk", "walk", "walk"}},
        // Two suffixes in a row: ful and ness.
        {{"hopefulness", "hope"}, "en", {"hope", "hope"}},
        // Only a matched word can be a stem.
        {{"walking", "talk"}, "en", {"walking", "talk"}},
        // Case is ignored; the stem is written as the word it comes from.
        {{"Walked", "walk"}, "en", {"walk", "walk"}},
        {{QString::fromUtf8("házban"), QString::fromUtf8("ház")}, "hu",
         {QString::fromUtf8("ház"), QString::fromUtf8("ház")}},
        // A chain: the stem of the stem.
        {{"walkings", "walking", "walk"}, "en", {"walk", "walk", "walk"}},
        // A Hungarian module uses only its own tables: "ing" is no suffix there.
        {{"walking", "walk"}, "hu", {"walking", "walk"}},
        // The possessive with either apostrophe.
        {{QString::fromUtf8("shepherd’s"), "shepherd", "Lamb's", "lamb"}, "en", {"shepherd", "shepherd", "lamb", "lamb"}},
        // The empty word of a hit without a matched word is never a stem.
        {{"", "ing", "ed"}, "en", {"", "ing", "ed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stems(c.words, QString::fromLatin1(c.language)), c.stems) << c.words.join(u',').toStdString();
}

TEST(Stemmer, OnlyAStemLevelComputesStems)
{
    EXPECT_EQ(stems({"walked", "walk"}, QStringLiteral("en"), {QStringLiteral("STRONG"), QStringLiteral("WORD")}),
              (QStringList{"@@", "@@"}));
}

TEST(Stemmer, SuffixTables)
{
    EXPECT_EQ(MySearchAnalyzerTreeUtil::fonevRagok().size(), 596);
    EXPECT_EQ(MySearchAnalyzerTreeUtil::igeRagok().size(), 426);
    EXPECT_EQ(MySearchAnalyzerTreeUtil::melleknevRagok().size(), 9);
    EXPECT_EQ(MySearchAnalyzerTreeUtil::nevmasRagok().size(), 1);
    const QStringList all = MySearchAnalyzerTreeUtil::getMindenRag();
    EXPECT_EQ(all.size(), 982);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 982);
    for (const QString& s : all)
        EXPECT_EQ(s, s.toLower());
    const QSet<QString> hu = MySearchAnalyzerTreeUtil::suffixesFor(QStringLiteral("hu"));
    EXPECT_EQ(hu.size(), 985);
    EXPECT_TRUE(hu.contains(QString::fromUtf8("-é")));
    EXPECT_EQ(MySearchAnalyzerTreeUtil::suffixesFor(QStringLiteral("de")).size(), 13);

    QStringList repeated{"a", "b", "a", "c", "b", "a"};
    MySearchAnalyzerTreeUtil::vectorToUnique(repeated);
    EXPECT_EQ(repeated, (QStringList{"a", "b", "c"}));
}
