/*
 * Adapts a plain callable to the category listener interface, so a caller can pass a lambda
 * instead of deriving a class; an empty callable turns the notification into a no-op.
 */
#pragma once

#include "bookmark/MyBookmarkCategoryAddListener.h"

#include <functional>

/// A category listener that hands both ids to one callback.
class MyBookmarkCategoryAddListener2 : public MyBookmarkCategoryAddListener {
public:
    explicit MyBookmarkCategoryAddListener2(std::function<void(int propertyId, int itemId)> callback = {})
        : run(std::move(callback))
    {
    }

    std::function<void(int propertyId, int itemId)> run;

    void onMyBookmarkCategoryAddListener(int propertyId, int itemId) override
    {
        if (run)
            run(propertyId, itemId);
    }
};
