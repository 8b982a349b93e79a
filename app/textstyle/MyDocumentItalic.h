#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "i", "cite" and "dfn": italic text.
class MyDocumentItalic : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Italic; }
    std::optional<bool> getFontStyle() const override { return true; }
};
