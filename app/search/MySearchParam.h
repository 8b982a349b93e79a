#pragma once

#include <QString>

#include <memory>

/// One search's choices. Every field may be absent (a null QString); values
/// are compared as exact texts.
class MySearchParam {
public:
    /// "WORDSTART", "WORDEXACT" or "WORDPORTION".
    QString searchType;
    /// "WITHACCENTS" or "WITHOUTACCENTS".
    QString searchAccents;
    /// "WHERETEXT", "WHEREENTRY", "WHERETRANSLITERATION" or "WHERECODE".
    QString searchWhere;
    /// "ENTIRE", "OLD" or "NEW"; read by Bible modules only.
    QString searchInterval;
    /// Code of the Bible last searched with this record.
    QString bibleType;
    /// Code of the dictionary, commentary or e-book last searched with this record.
    QString dictType;
    /// The query text.
    QString searchText;

    /// A record with the default choices and no module codes or text.
    static std::shared_ptr<MySearchParam> fromEmpty();
    /// A copy of all seven fields (absent ones stay absent).
    std::shared_ptr<MySearchParam> clone() const;

    bool isWordPortion() const;
    bool isWithoutAccents() const;
    bool isWhereText() const;
    bool isWhereTransliteration() const;
    bool isWhereCode() const;

    bool operator==(const MySearchParam& other) const = default;
};
