#pragma once

#include "uiutil/MyDialog.h"
#include "util/MyVector.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Button;
class LinearLayout;
class MyBubblePanel;
class MyTextInfo;

/// The one bubble dialog of the process: a stack of pages of which the top
/// one is shown. A link inside a page pushes the next page; a page's back
/// button returns to the one below. Closing the dialog keeps the stack.
class MyBubblePopupDialog : public MyDialog {
public:
    MyBubblePopupDialog();

    /// Pages beyond this many drop the oldest one, so a long walk of links
    /// cannot grow without end.
    static constexpr int MAX_PANELS = 50;

    /// The Close button of the most recently built page.
    std::shared_ptr<Button> okButton;
    /// Holds only the top page.
    std::shared_ptr<LinearLayout> mainLayout;

    /// The one dialog; none until the first lookup.
    static inline std::shared_ptr<MyBubblePopupDialog> instance;
    /// Bottom page first.
    static inline MyVector<std::shared_ptr<MyBubblePanel>> myPanelV;
    /// The page most recently removed by back (at most one).
    static inline MyVector<std::shared_ptr<MyBubblePanel>> closedPanelV;

    /// Makes the dialog when there is none (and the drawer's entry to show it again).
    static void createIfNotShowing();
    /// Forgets the dialog and its pages (between tests).
    static void resetForTests();
    /// Hands the text views and the shell the bubble's services (compose, show, pages).
    static void installHooks();
    /// The usual road of a lookup: create, push a page, show.
    static void showTap(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title = std::nullopt,
                        const std::optional<QString>& text = std::nullopt);

    /// Builds a page for the tap and pushes it.
    void addPanel(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title = std::nullopt,
                  const std::optional<QString>& text = std::nullopt);
    /// Pushes a built page.
    void addPanel2(const std::shared_ptr<MyBubblePanel>& panel);
    /// The top page, or none.
    static std::shared_ptr<MyBubblePanel> getBubblePanel();
    /// Shows the dialog, or brings the shown one in line with the top page.
    void show();
    /// Saves the top page's scroll offset and closes; afterClosed runs once it is gone.
    QCoro::Task<> dismiss(std::function<void()> afterClosed = {}) override;
    /// Back to the page below; nothing with fewer than two pages.
    void backPanel();
    /// The top page, made anew when the colours changed since it was made.
    std::shared_ptr<MyBubblePanel> takeTodaysColours();
    /// Offers the page last removed by back and pushes it again when chosen.
    bool reopenClosedPanel();
    /// The label of a page in the "Previous" list.
    static QString closedPanelLabel(const MyBubblePanel& panel);
    /// Alt+Left and Alt+Right step as the page's arrows do.
    bool keyPressed(QKeyEvent* event) override;

private:
    static void closeWhenAScreenOpens();
};
