/*
 * Routes bubble requests to the registered service, or to a null object until there is one. The
 * null object treats requests in two ways: those that should show something tell the user it is
 * not available, while the tooltip text and the dialog query are just logged and answered. A
 * registered bubble stays owned by its registrant, which must pass null to setInstance() before
 * destroying it.
 */
#include "stackpanel/MyBubbleNull.h"

#include "bible/MyBibleDictTextUtil.h"
#include "util/MyNullService.h"

namespace {

constexpr const char* kBubbleName = "MyBubbleInterface";

MyBubbleNull g_nullBubble;
MyBubbleInterface* g_bubble = &g_nullBubble;

} // namespace

MyBubbleInterface& MyBubbleInterface::instance() { return *g_bubble; }

void MyBubbleInterface::setInstance(MyBubbleInterface* bubble) { g_bubble = bubble ? bubble : &g_nullBubble; }

void MyBubbleNull::composeToolTipText(MyTextInfo& tap, bool withLinks)
{
    MyNullService::unserved(kBubbleName, "composeToolTipText");
    // The text can be composed without a bubble dialog, so the tap is still passed on. The result
    // is left in the tap itself, as nothing is returned.
    MyBibleDictTextUtil::getToolTipText(tap, withLinks);
}

void MyBubbleNull::showBubble(const std::shared_ptr<MyTextInfo>&, const std::optional<QString>&,
                              const std::optional<QString>&)
{
    MyNullService::notAvailable(kBubbleName, "showBubble");
}

void MyBubbleNull::showBubbleVerse(const VerseParam&, std::shared_ptr<MySearching>)
{
    MyNullService::notAvailable(kBubbleName, "showBubbleVerse");
}

void MyBubbleNull::showBubbleCompareVerses(const VerseParam&, std::shared_ptr<MySearching>)
{
    MyNullService::notAvailable(kBubbleName, "showBubbleCompareVerses");
}

void MyBubbleNull::showBubbleDict(std::shared_ptr<MyDb>, int, std::shared_ptr<MySearching>)
{
    MyNullService::notAvailable(kBubbleName, "showBubbleDict");
}

void MyBubbleNull::openBubbleHelpDialog() { MyNullService::notAvailable(kBubbleName, "openBubbleHelpDialog"); }

bool MyBubbleNull::isBubbleDialogCreated()
{
    // False tells the drawer that there is no last bubble to offer again.
    MyNullService::unserved(kBubbleName, "isBubbleDialogCreated");
    return false;
}
