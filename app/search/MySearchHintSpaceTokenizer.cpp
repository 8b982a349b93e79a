/*
 * Walks left or right from a position, clamped to the text, until it meets a blank: for "to be"
 * and 4 the bounds are 3 and 5, the end being exclusive.
 */
#include "search/MySearchHintSpaceTokenizer.h"

#include <algorithm>

int MySearchHintSpaceTokenizer::findTokenStart(const QString& text, int position)
{
    int i = std::clamp(position, 0, int(text.size()));
    while (i > 0 && text.at(i - 1) != u' ')
        --i;
    return i;
}

int MySearchHintSpaceTokenizer::findTokenEnd(const QString& text, int position)
{
    if (text.isNull())
        return 0;
    int i = std::clamp(position, 0, int(text.size()));
    while (i < text.size() && text.at(i) != u' ')
        ++i;
    return i;
}
