/*
 * Answers the shell's commands until setInstance hands over another service: the three windows are
 * reported as not available, the news check only as unserved, because it runs at start-up without
 * a user asking.
 */
#include "stackpanel/MyShellCommandsNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kShellCommandsName = "MyShellCommandsInterface";

MyShellCommandsNull g_nullCommands;
// Points to the null object or to a borrowed service, never to null, which instance() relies on.
MyShellCommandsInterface* g_commands = &g_nullCommands;

} // namespace

MyShellCommandsInterface& MyShellCommandsInterface::instance() { return *g_commands; }

void MyShellCommandsInterface::setInstance(MyShellCommandsInterface* commands)
{
    g_commands = commands ? commands : &g_nullCommands;
}

void MyShellCommandsNull::openBlogWindow() { MyNullService::notAvailable(kShellCommandsName, "openBlogWindow"); }

void MyShellCommandsNull::openAboutDialog() { MyNullService::notAvailable(kShellCommandsName, "openAboutDialog"); }

void MyShellCommandsNull::openFeedbackDialog()
{
    MyNullService::notAvailable(kShellCommandsName, "openFeedbackDialog");
}

void MyShellCommandsNull::startBlogCheck() { MyNullService::unserved(kShellCommandsName, "startBlogCheck"); }
