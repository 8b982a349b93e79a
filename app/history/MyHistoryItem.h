#pragma once

#include "bible/VerseParam.h"
#include "db/MyDictParam.h"

#include <QString>

#include <memory>
#include <optional>

class MySearchParam;

/// One entry of a history: a verse, a dictionary entry reference, a search or
/// the name of a main panel; exactly one of them is set.
class MyHistoryItem {
public:
    std::optional<VerseParam> verseParam;
    std::optional<MyDictParam> dictParam;
    std::shared_ptr<MySearchParam> searchParam;
    QString windowName;

    /// The item element of the history file; empty for a window name.
    QString getXML() const;
    /// Book name, blank, chapter, ":", verse; empty for other kinds.
    QString getBookName() const;
    /// The plain text the long-press menu copies.
    QString toString() const;
};
