#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "center"; it changes nothing shown.
class MyDocumentCenter : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Center; }
};
