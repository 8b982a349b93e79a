/*
 * Carries out shell commands by forwarding each one to a static entry point of the window, dialog
 * or thread concerned, and keeps no state.
 */
#include "entry/MyShellCommandsServices.h"

#include "blog/MyBlogCheckThread.h"
#include "blog/MyBlogDialog.h"
#include "dialogs/MyAboutDialog.h"
#include "dialogs/MyFeedbackDialog.h"

MyShellCommandsServices& MyShellCommandsServices::get()
{
    // Built on the first call and shared afterwards.
    static MyShellCommandsServices services;
    return services;
}

void MyShellCommandsServices::openBlogWindow() { MyBlogDialog::openFromDrawer(); }

void MyShellCommandsServices::openAboutDialog() { MyAboutDialog::openFromDrawer(); }

void MyShellCommandsServices::openFeedbackDialog() { MyFeedbackDialog::openFromDrawer(); }

void MyShellCommandsServices::startBlogCheck() { MyBlogCheckThread::launch(); }
