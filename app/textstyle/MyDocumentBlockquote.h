#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "blockquote"; it only makes paragraph breaks.
class MyDocumentBlockquote : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Blockquote; }
};
