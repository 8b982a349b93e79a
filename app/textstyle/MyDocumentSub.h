#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "sub": a lowered run.
class MyDocumentSub : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Sub; }
    bool isSub() const override { return true; }
};
