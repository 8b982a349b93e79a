#pragma once

#include "highlight/MyHighlightSplit.h"
#include "textstyle/SimpleAttributeSet.h"

#include <QString>

#include <optional>

/// The markings' tests and the attributes they give a run of verse text.
class MyHighlight {
public:
    /// Whether the marking belongs to the verse (by row, or for row -1 by
    /// book, chapter and verse) and covers the whole verse or touches the
    /// positions start to end (both inclusive).
    static bool isHighlightWord(const MyHighlightType& marking, int row, int book, int chapter, int verse, int start,
                                int end);
    /// A copy of base (a new set for none) with the background, foreground,
    /// bold, italic and underline of the markings; colours corrected for the
    /// mode and for contrast when colour correction is on.
    static SimpleAttributeSet getHighlightAttributesFromVector(const SimpleAttributeSet* base,
                                                               const MyHighlightList& markings);
    static SimpleAttributeSet getHighlightAttributes(int kind, const QString& value);
    /// The setting "COLOR_CORRECTION" (default yes), read once.
    static bool isColorCorrection();
    /// Forgets the remembered answer (after the setting changed, and in tests).
    static void clearColorCorrection();
    /// Overrides the setting (tests); none reads it again.
    static void setColorCorrection(std::optional<bool> value);

private:
    static inline std::optional<bool> colorCorrection;
};
