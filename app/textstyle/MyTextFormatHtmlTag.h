#pragma once

#include "textstyle/SimpleAttributeSet.h"

#include <QString>

#include <optional>

/// One (text, attribute set) pair as a formatter wrote it in HTML mode.
class MyTextFormatHtmlTag {
public:
    QString text;
    /// None when the text was written without a set.
    std::optional<SimpleAttributeSet> attributeSet;

    /// The text alone without a set, else the text, a blank and the set's text form.
    QString toString() const;
};
