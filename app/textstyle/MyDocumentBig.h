#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "big": 1.25 times the size.
class MyDocumentBig : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Big; }
    std::optional<double> getRelativeFontSize() const override { return 1.25; }
};
