/*
 * Keeps one shared set of hooks, created on first call.
 */
#include "bubble/MyBubbleHooks.h"

MyBubbleHooks& myBubbleHooks()
{
    static MyBubbleHooks hooks;
    return hooks;
}
