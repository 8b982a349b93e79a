#pragma once

#include "bible/VerseParam.h"

#include <QString>

#include <functional>
#include <memory>

class MyBibleDb;
class MySearchDataStore;

/// What the bubble pages reach of screens built around them: the verse
/// copy, verse-list and chooser dialogs, and the panels' operations. Each
/// screen installs its part; an unset hook does nothing.
struct MyBubbleHooks {
    /// The verse copy dialog for a verse of a Bible.
    std::function<void(const std::shared_ptr<MyBibleDb>& bible, const VerseParam& verse)> openVerseCopyDialog;
    /// The verse-list add dialog for one verse with a category preselected.
    std::function<void(const VerseParam& verse, int categoryId)> openBookmarkAddDialog;
    /// The Bible main panel's verse-list add dialog for the rows of a table.
    std::function<void(const std::shared_ptr<MySearchDataStore>& rows)> addToBookmark2;
    /// The result sub-panel of the Bible search panel shows the rows.
    std::function<void(const std::shared_ptr<MyBibleDb>& bible, const std::shared_ptr<MySearchDataStore>& rows,
                       const QString& caption)>
        showSearchResults;
    /// The Bible sub-panel shows the chapter of the verse.
    std::function<void(const VerseParam& verse)> lookUpInBible;
    /// The note panel's editor opens an entry of the personal commentary.
    std::function<void(int itemId)> editCommentary;
    /// The Bible search panel searches the text in all Bibles and dictionaries.
    std::function<void(const QString& text)> searchAll;
    /// The translation chooser on a code; the listener gets the chosen code.
    std::function<void(const QString& current, std::function<void(const QString& code)> chosen)> chooseTranslation;
    /// The dictionary chooser; the listener gets the chosen code (possibly empty).
    std::function<void(std::function<void(const QString& code)> chosen)> chooseDictionary;
};

/// The one set of hooks of the bubble pages.
MyBubbleHooks& myBubbleHooks();
