#pragma once

#include "stackpanel/MyHighlightToolInterface.h"

/// The highlight tool's stand-in while there is none: no tool is open, a tap
/// marks nothing; each call is logged.
class MyHighlightToolNull : public MyHighlightToolInterface {
public:
    bool isHighlightPopupOpen() override;
    int highlightKind() override;
    quint32 highlightBackgroundColor() override;
    quint32 highlightForegroundColor() override;
    QString highlightClickType() override;
    void setHighlight(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value, bool wholeVerse) override;
    std::function<void()> takeHighlightRangeAction() override;
    void refreshVerse(const std::shared_ptr<MyTextInfo>& tap) override;
    void openBibleHighlightPopup() override;
    void closeHighlight() override;
    std::shared_ptr<MyDbSQL> highlightDb() override;
};
