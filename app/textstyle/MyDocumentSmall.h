#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "small": 0.8 times the size.
class MyDocumentSmall : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Small; }
    std::optional<double> getRelativeFontSize() const override { return 0.8; }
};
