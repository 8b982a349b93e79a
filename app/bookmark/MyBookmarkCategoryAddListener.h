#pragma once

/// Told by the category dialog after it saved a category.
class MyBookmarkCategoryAddListener {
public:
    virtual ~MyBookmarkCategoryAddListener() noexcept = default;
    /// The saved property row and, for a verse-list category, its item row (0 otherwise).
    virtual void onMyBookmarkCategoryAddListener(int propertyId, int itemId) = 0;
};
