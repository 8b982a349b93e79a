#pragma once

#include "bible/VerseParam.h"

#include <QString>

#include <functional>
#include <optional>

/// Nine numbered slots, each keeping one verse in a setting, with the
/// choosers that store, delete and jump to them.
class MyBibleQuickBookmark {
public:
    static constexpr int kSlots = 9;
    /// Fills the Bible panel at a verse (selecting its translation when it names one).
    using GoTo = std::function<void(const VerseParam& verse)>;

    /// "QUICK_BOOKMARK_BIBLE_" and the slot.
    static QString settingName(const QString& slot);
    /// The verse a slot holds; none for an empty slot or one that names no chapter.
    static std::optional<VerseParam> storedVerse(const QString& slot);
    /// The slot's verse as the user reads it, "--" when it is empty.
    static QString slotText(const QString& slot);

    static void operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(const VerseParam& verse);
    static void operation_RESET_QUICK_BOOKMARK_BIBLE_CHOOSER();
    static void operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(GoTo goTo);
    /// Stores the verse in the slot in its internal form, which reads back
    /// in any interface language.
    static void setQuickBookmarkBible(const QString& slot, const VerseParam& verse);
    static void operation_RESET_QUICK_BOOKMARK_BIBLE(const QString& slot);
    /// Jumps to the slot's verse; an empty or unreadable slot does nothing.
    static void viewQuickBookmarkBible(const QString& slot, const GoTo& goTo);
};
