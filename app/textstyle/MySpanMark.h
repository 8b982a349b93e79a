#pragma once

#include "textstyle/MyDocumentMarkBase.h"

#include <QList>

#include <memory>

/// An open element of the HTML reader: its mark and the position at which it
/// was opened.
struct MySpanMark {
    std::shared_ptr<MyDocumentMarkBase> mark;
    int startPos = 0;
};

/// The innermost open mark of that kind; nullptr when none is open.
MySpanMark* findLastSpanMark(QList<MySpanMark>& marks, MyDocumentMarkBase::Kind kind);
/// Drops the innermost open mark of that kind; false when none is open.
bool removeLastSpanMark(QList<MySpanMark>& marks, MyDocumentMarkBase::Kind kind);
