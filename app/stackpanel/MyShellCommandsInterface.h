#pragma once

/// The drawer's commands that open a window of another subsystem (the news,
/// the about and feedback dialogs) and the start-up news check. The program's
/// entry serves it; before that the null object MyShellCommandsNull answers.
class MyShellCommandsInterface {
public:
    virtual ~MyShellCommandsInterface() noexcept = default;

    virtual void openBlogWindow() = 0;
    virtual void openAboutDialog() = 0;
    virtual void openFeedbackDialog() = 0;
    /// The background check for news (at start-up).
    virtual void startBlogCheck() = 0;

    /// The commands' services, or the null object.
    static MyShellCommandsInterface& instance();
    /// Hands the callers the commands' services (not owned); null puts the null object back.
    static void setInstance(MyShellCommandsInterface* commands);
};
