/*
 * Cuts a text into runs that can each be drawn with one set of attributes. Markings are first
 * spread over per-character lists, then neighbours with equal lists are joined. An empty text
 * gives four empty vectors.
 */
#include "highlight/MyHighlightSplit.h"

#include <algorithm>

namespace {

// A null list equals an empty one. Elements are compared by pointer and in order, which works
// because each character's list is filled in the order of the markings.
bool sameMarkings(const std::shared_ptr<MyHighlightList>& a, const std::shared_ptr<MyHighlightList>& b)
{
    const int na = a ? a->size() : 0;
    const int nb = b ? b->size() : 0;
    if (na != nb)
        return false;
    for (int i = 0; i < na; ++i)
        if (a->elementAt(i) != b->elementAt(i))
            return false;
    return true;
}

} // namespace

MyHighlightSplit::MyHighlightSplit(const QString& text, int start, const MyHighlightList& markings)
{
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        wordPartArray.add(QString(text.at(i)));
        highlightPartArray.add(nullptr);
    }
    const auto addTo = [this](int index, const std::shared_ptr<MyHighlightType>& marking) {
        auto& list = highlightPartArray.elementAt(index);
        if (!list)
            list = std::make_shared<MyHighlightList>();
        list->add(marking);
    };
    for (const auto& marking : markings) {
        if (!marking)
            continue;
        const int pos = marking->pos.value_or(-1);
        const int posEnd = marking->posEnd.value_or(-1);
        const int a = std::max(pos, start);
        const int b = std::min(posEnd, start + n);
        if (a <= b) {
            // The clipped end can lie one past the text, hence the test against n. With start 10,
            // five characters and a marking 12 to 20, a is 12 and b is 15, so indices 2 to 4 are
            // marked.
            for (int i = a - start; i <= b - start && i < n; ++i)
                addTo(i, marking);
        } else if (pos == -1 && posEnd == -1) {
            for (int i = 0; i < n; ++i)
                addTo(i, marking);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i == 0 || !sameMarkings(highlightPartArray.elementAt(i), highlightPartArray.elementAt(i - 1))) {
            wordPartV.add(wordPartArray.elementAt(i));
            const auto& list = highlightPartArray.elementAt(i);
            // The run shares its first character's list instead of copying it.
            highlightPartV.add(list ? list : std::make_shared<MyHighlightList>());
        } else {
            wordPartV.elementAt(wordPartV.size() - 1) += wordPartArray.elementAt(i);
        }
    }
}
