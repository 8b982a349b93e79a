#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "h1" to "h6"; it only makes paragraph breaks.
class MyDocumentHeader : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Header; }
};
