#pragma once

/// A position of the highlight pop-up's selection: where it lies in the shown
/// verse text and in the verse's own text. Both are -1 for a position inside
/// a mark the view inserted (a Strong number, a footnote mark, a reference).
struct MyHighlightPosObj {
    int textPos = -1;
    int wordPos = -1;
};
