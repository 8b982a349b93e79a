#pragma once

#include <QString>

/// The bounds of the word around a position of the search field's text; only
/// the blank counts as a word border.
class MySearchHintSpaceTokenizer {
public:
    static int findTokenStart(const QString& text, int position);
    static int findTokenEnd(const QString& text, int position);
};
