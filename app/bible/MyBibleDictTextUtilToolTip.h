#pragma once

#include "textstyle/MyDictTextFormat.h"
#include "textstyle/SimpleAttributeSet.h"

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class MyBibleDictText;
class MyBiblePanelUtil;
class MyDictPanelUtil;
class MyTextInfo;

/// The tooltip texts of the tap handler: the bubble text of a tap (the
/// entries behind its Strong numbers, morphology, references, footnotes and
/// words, the operation pages, the closing links) and the short hover text.
/// What they read of the panels around them tests may replace
/// (MyTestSupport::toolTipSources).
class MyBibleDictTextUtilToolTip {
public:
    /// Composes the bubble text of a tap, stores it in its tooltipStr and
    /// returns it; none (stored too) when nothing was composed. Without links
    /// the short hover form.
    static std::optional<QString> getToolTipText(MyTextInfo& tap, bool withLinks = true);
    /// The hover text of a position of the view, or none.
    static std::optional<QString> getToolTipText2(MyBibleDictText& view, int position);

    /// The main Bible panel's state, or the one a test gives (never none).
    static std::shared_ptr<MyBiblePanelUtil> mainBiblePanelUtil();
    /// Whether the dictionary panel exists, or as a test tells.
    static bool isDictPanelExisting();
};
