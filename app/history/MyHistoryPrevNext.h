#pragma once

#include "bible/VerseParam.h"
#include "util/MyVector.h"

#include <optional>

/// The Bible panel's back list: the verse shown last and the earlier ones.
class MyHistoryPrevNext {
public:
    /// Earlier verses, oldest first.
    MyVector<VerseParam> prevV;
    /// Emptied on every push and never filled.
    MyVector<VerseParam> nextV;
    std::optional<VerseParam> current;

    /// The current verse goes to the back list; the given one becomes current.
    void add(const VerseParam& verse)
    {
        if (current)
            addPrev(*current);
        current = verse;
    }
    void addPrev(const VerseParam& verse)
    {
        prevV.add(verse);
        if (!nextV.empty())
            nextV = MyVector<VerseParam>();
    }
    bool isEmptyPrev() const { return prevV.empty(); }
    bool isEmptyNext() const { return nextV.empty(); }
};
