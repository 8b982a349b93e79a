#pragma once

#include "textstyle/MyDocumentMarkBase.h"

#include <memory>

/// An open element of the HTML reader: its mark and the position at which it
/// was opened.
struct MySpanMark {
    std::shared_ptr<MyDocumentMarkBase> mark;
    int startPos = 0;
};
