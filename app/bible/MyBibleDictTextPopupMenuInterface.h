#pragma once

#include <memory>

class MyBibleDictText;
class MyTextInfo;

/// Adds the owner's items to a text view's word menu (through
/// MyBibleDictText::addNewMenuItemToLastMenu).
class MyBibleDictTextPopupMenuInterface {
public:
    virtual ~MyBibleDictTextPopupMenuInterface() noexcept = default;
    virtual void beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>& tap) = 0;
};
