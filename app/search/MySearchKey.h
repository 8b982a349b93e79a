#pragma once

#include "util/MyCalcToken.h"

#include <QRegularExpression>
#include <QString>

#include <memory>

class MyDb;
class MySearchParam;

/// One word of a parsed query: the form it is compared in, its patterns, and
/// the hits the module searches put into it.
class MySearchKey {
public:
    /// The word in comparison form (the parse converts it unless the key is a
    /// number; an empty conversion becomes four U+FFFF, which match nothing).
    QString word;
    /// The given word in lower case without accents (withoutAllAccents).
    QString wordUnaccented;
    int strongNumber = 0;
    /// Matches the comparison forms of text words.
    QRegularExpression pattern;
    /// Matches the lower-case unaccented forms of text words.
    QRegularExpression patternUnaccented;
    /// The word, after an optional leading H or G, is a whole number.
    bool isStrongNumber = false;
    /// "H", "G" or "".
    QString strongPrefix = QStringLiteral("");
    /// Row id of each hit, mapped to nothing or to the other rows of a
    /// proximity hit. Absent until the parse gives it.
    std::shared_ptr<MyCalcHashMap> hitHashMap;
    /// Ids of the module's index words that the key matched (keys only).
    std::shared_ptr<MyCalcHashMap> wordIdHashMap;
    /// The word holds one of * ? + [ ] . \ $ ^ { , }.
    bool hasWildcard = false;
    /// Set by the module searches once they have searched the key in this run.
    bool isSearched = false;
    /// A word of a phrase whose words are all searched in the searched
    /// module: the phrase finds its rows from the word ids, so the module
    /// files leave the hit set empty.
    bool isPhraseWord = false;
    /// The module the key is searched in (the searched module, or the Bible a
    /// module prefix names).
    std::shared_ptr<MyDb> targetDb;

    explicit MySearchKey(const QString& word);

    /// Whether pattern matches anywhere in the text (its own anchors apply).
    bool matches(const QString& text) const;
    /// Whether patternUnaccented matches anywhere in the text.
    bool matchesUnaccented(const QString& text) const;

    /// Sets pattern and patternUnaccented from word and wordUnaccented for the
    /// word mode (searchType); a number key always matches the whole word.
    /// The query's wildcards * ? + [ ] ^ $ keep their meaning, every other
    /// character is literal. Throws MyCalcException when a pattern is malformed.
    void setPatterns(const QString& searchType);

    /// The text in the form words are compared in: transliterated (searches
    /// in transliterations), Greek or Hebrew folded, without accents when the
    /// parameters say so, upper case.
    static QString getConvertedString(const MySearchParam& param, const QString& text, bool isHebrew,
                                      bool isGreek);
    static bool isHebrewWord(const QString& text);
    static bool isGreekWord(const QString& text);

    /// The pattern as a LIKE pattern with "\" as its escape character: a
    /// literal "%", "_" or "\" of the word is escaped.
    QString getSQLPattern() const;

    /// Whether the text holds one of the wildcard characters above.
    static bool containsWildcard(const QString& text);

    /// The regular-expression text of a query word: * ? + become .* .? .+,
    /// [ ] ^ $ stay, every other regular-expression character is escaped.
    static QString toRegularExpressionText(const QString& word);
};
