#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "b", "strong" and "em": bold text.
class MyDocumentBold : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Bold; }
    std::optional<int> getFontWeight() const override { return 700; }
};
