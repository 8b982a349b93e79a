#pragma once

#include "bible/VerseParam.h"

#include <optional>

/// Told by the verse-list add dialog after it changed verse lists.
class MyBookmarkListener {
public:
    virtual ~MyBookmarkListener() noexcept = default;
    /// The dialog's verse; none when it was opened on a table of verses.
    virtual void onMyBookmarkListener(const std::optional<VerseParam>& verse) = 0;
};
