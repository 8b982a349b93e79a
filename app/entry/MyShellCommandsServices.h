#pragma once

#include "stackpanel/MyShellCommandsInterface.h"

/// The entry's side of MyShellCommandsInterface: the drawer's windows of the
/// news and the dialogs subsystems, and the news check.
class MyShellCommandsServices final : public MyShellCommandsInterface {
public:
    /// The one object the entry hands out.
    static MyShellCommandsServices& get();

    void openBlogWindow() override;
    void openAboutDialog() override;
    void openFeedbackDialog() override;
    void startBlogCheck() override;
};
