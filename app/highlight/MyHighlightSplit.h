#pragma once

#include "highlight/MyHighlightType.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

using MyHighlightList = MyVector<std::shared_ptr<MyHighlightType>>;

/// A text cut into runs of consecutive characters that carry the same
/// markings; a whole-verse marking lies on every character.
class MyHighlightSplit {
public:
    /// text begins at position start of the verse text.
    MyHighlightSplit(const QString& text, int start, const MyHighlightList& markings);

    MyVector<QString> wordPartArray;
    /// Per character; null where no marking lies.
    MyVector<std::shared_ptr<MyHighlightList>> highlightPartArray;
    MyVector<QString> wordPartV;
    /// Per run; never null, empty for a run without markings.
    MyVector<std::shared_ptr<MyHighlightList>> highlightPartV;
};
