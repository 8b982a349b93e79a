#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "sup": a raised run.
class MyDocumentSup : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Sup; }
    bool isSup() const override { return true; }
};
