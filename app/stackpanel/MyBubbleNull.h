#pragma once

#include "stackpanel/MyBubbleInterface.h"

/// The bubble's stand-in while there is none: the tap still gets its
/// tooltip text, a page to show is not available; each call is logged.
class MyBubbleNull : public MyBubbleInterface {
public:
    void composeToolTipText(MyTextInfo& tap, bool withLinks) override;
    void showBubble(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                    const std::optional<QString>& html) override;
    void showBubbleVerse(const VerseParam& verse, std::shared_ptr<MySearching> searching) override;
    void showBubbleCompareVerses(const VerseParam& verse, std::shared_ptr<MySearching> searching) override;
    void showBubbleDict(std::shared_ptr<MyDb> dictDb, int entryId, std::shared_ptr<MySearching> searching) override;
    void openBubbleHelpDialog() override;
    bool isBubbleDialogCreated() override;
};
