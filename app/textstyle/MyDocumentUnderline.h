/*
 * Reports a line under the text; font, colour and size answers come from the base.
 */
#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "u".
class MyDocumentUnderline : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Underline; }
    std::optional<Decoration> getTextDecoration() const override { return Decoration::Underline; }
};
