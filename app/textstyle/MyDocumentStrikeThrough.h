/*
 * Overrides only the kind and the decoration, so the other answers stay the base class's defaults.
 */
#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "s" and "strike".
class MyDocumentStrikeThrough : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::StrikeThrough; }
    std::optional<Decoration> getTextDecoration() const override { return Decoration::LineThrough; }
};
