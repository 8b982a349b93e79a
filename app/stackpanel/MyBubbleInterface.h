#pragma once

#include <QString>

#include <memory>
#include <optional>

class MyDb;
class MySearching;
class MyTextInfo;
class VerseParam;

/// What the text views ask of the bubble pop-up. The bubble subsystem serves
/// it; before that the null object MyBubbleNull answers.
class MyBubbleInterface {
public:
    virtual ~MyBubbleInterface() noexcept = default;

    /// Composes the bubble text of a tap (sets tooltipStr and the looked-up modules).
    virtual void composeToolTipText(MyTextInfo& tap, bool withLinks) = 0;
    /// Creates the bubble dialog when needed, pushes a page and shows it. A
    /// page without a text composes its own content (icons).
    virtual void showBubble(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                            const std::optional<QString>& html) = 0;

    // Pages asked for from result lists and entries, where no text was tapped.
    virtual void showBubbleVerse(const VerseParam& verse, std::shared_ptr<MySearching> searching) = 0;
    /// The verse in the compared translations.
    virtual void showBubbleCompareVerses(const VerseParam& verse, std::shared_ptr<MySearching> searching) = 0;
    virtual void showBubbleDict(std::shared_ptr<MyDb> dictDb, int entryId, std::shared_ptr<MySearching> searching) = 0;

    /// The drawer offers the last bubble again while the dialog exists.
    virtual void openBubbleHelpDialog() = 0;
    virtual bool isBubbleDialogCreated() = 0;

    /// The bubble's services, or the null object.
    static MyBubbleInterface& instance();
    /// Hands the callers the bubble's services (not owned); null puts the null object back.
    static void setInstance(MyBubbleInterface* bubble);
};
