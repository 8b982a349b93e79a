/*
 * Supplies the highlight tool that text views talk to, with a null object until the real one
 * registers. The null answers agree with each other: the pop-up is closed, the kind is 0 and the
 * click type is empty, so a view that checks them finds no tool to apply. Opening the pop-up is
 * the one request that tells the user it is not available; the rest are logged.
 */
#include "stackpanel/MyHighlightToolNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kHighlightToolName = "MyHighlightToolInterface";

MyHighlightToolNull g_nullHighlightTool;
MyHighlightToolInterface* g_highlightTool = &g_nullHighlightTool;

} // namespace

MyHighlightToolInterface& MyHighlightToolInterface::instance() { return *g_highlightTool; }

// The tool is not owned here, so it must be unregistered with null before it is destroyed.
void MyHighlightToolInterface::setInstance(MyHighlightToolInterface* tool)
{
    g_highlightTool = tool ? tool : &g_nullHighlightTool;
}

bool MyHighlightToolNull::isHighlightPopupOpen()
{
    MyNullService::unserved(kHighlightToolName, "isHighlightPopupOpen");
    return false;
}

int MyHighlightToolNull::highlightKind()
{
    MyNullService::unserved(kHighlightToolName, "highlightKind");
    return 0;
}

quint32 MyHighlightToolNull::highlightBackgroundColor()
{
    MyNullService::unserved(kHighlightToolName, "highlightBackgroundColor");
    // The 0 is a filler and not a chosen colour; highlightKind() returning 0 is what says that no
    // tool is set.
    return 0;
}

quint32 MyHighlightToolNull::highlightForegroundColor()
{
    MyNullService::unserved(kHighlightToolName, "highlightForegroundColor");
    return 0;
}

QString MyHighlightToolNull::highlightClickType()
{
    MyNullService::unserved(kHighlightToolName, "highlightClickType");
    // An empty string equals none of "ALL", "WORD" and "RANGE", so no click mode is matched.
    return {};
}

void MyHighlightToolNull::setHighlight(const std::shared_ptr<MyTextInfo>&, int, const QString&, bool)
{
    MyNullService::unserved(kHighlightToolName, "setHighlight");
}

std::function<void()> MyHighlightToolNull::takeHighlightRangeAction()
{
    MyNullService::unserved(kHighlightToolName, "takeHighlightRangeAction");
    // This is an empty std::function; calling it would throw std::bad_function_call, so callers
    // test it first.
    return {};
}

void MyHighlightToolNull::refreshVerse(const std::shared_ptr<MyTextInfo>&)
{
    MyNullService::unserved(kHighlightToolName, "refreshVerse");
}

void MyHighlightToolNull::openBibleHighlightPopup()
{
    MyNullService::notAvailable(kHighlightToolName, "openBibleHighlightPopup");
}

void MyHighlightToolNull::closeHighlight() { MyNullService::unserved(kHighlightToolName, "closeHighlight"); }

std::shared_ptr<MyDbSQL> MyHighlightToolNull::highlightDb()
{
    MyNullService::unserved(kHighlightToolName, "highlightDb");
    // Null sends the start-up migration to the database it opens by itself.
    return nullptr;
}
