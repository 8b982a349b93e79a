#pragma once

#include <QString>

#include <functional>
#include <memory>

class MyDbSQL;
class MyTextInfo;

/// What the text views ask of the Bible sub-panel's highlight tool when a tap
/// marks a word or a verse. The Bible subsystem serves it; before that the
/// null object MyHighlightToolNull answers (no tool open, nothing marked).
class MyHighlightToolInterface {
public:
    virtual ~MyHighlightToolInterface() noexcept = default;

    virtual bool isHighlightPopupOpen() = 0;
    /// 1 background, 2 text colour, 3 bold, 4 italic, 5 underline, 6 icon; 0 without a tool.
    virtual int highlightKind() = 0;
    virtual quint32 highlightBackgroundColor() = 0;
    virtual quint32 highlightForegroundColor() = 0;
    /// "ALL", "WORD" or "RANGE"; empty without a tool.
    virtual QString highlightClickType() = 0;
    virtual void setHighlight(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value,
                              bool wholeVerse) = 0;
    /// The completion that a range highlight leaves on the "Select_range" button, or none.
    virtual std::function<void()> takeHighlightRangeAction() = 0;
    /// Re-renders the tapped verse and rebuilds the main panel's screen.
    virtual void refreshVerse(const std::shared_ptr<MyTextInfo>& tap) = 0;

    /// The highlight pop-up at the Bible panel's Bible sub-panel.
    virtual void openBibleHighlightPopup() = 0;
    virtual void closeHighlight() = 0;
    /// The highlight database the start-up migration works on; none: the
    /// migration opens the configuration folder's own.
    virtual std::shared_ptr<MyDbSQL> highlightDb() = 0;

    /// The highlight tool's services, or the null object.
    static MyHighlightToolInterface& instance();
    /// Hands the callers the highlight tool's services (not owned); null puts the null object back.
    static void setInstance(MyHighlightToolInterface* tool);
};
