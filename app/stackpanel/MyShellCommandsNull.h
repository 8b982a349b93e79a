#pragma once

#include "stackpanel/MyShellCommandsInterface.h"

/// The commands' stand-in while no entry serves them: each window is not
/// available, no news is checked; each call is logged.
class MyShellCommandsNull : public MyShellCommandsInterface {
public:
    void openBlogWindow() override;
    void openAboutDialog() override;
    void openFeedbackDialog() override;
    void startBlogCheck() override;
};
