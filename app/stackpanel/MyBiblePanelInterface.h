#pragma once

#include <QString>

#include <functional>
#include <memory>

class MyBibleDb;
class MySearchDataStore;
class MyTextInfo;
class VerseParam;

/// What other screens ask of the Bible panel and its Bible sub-panel. The
/// Bible subsystem serves it once its classes are registered; before that
/// (and in a test without it) the null object MyBiblePanelNull answers.
class MyBiblePanelInterface {
public:
    virtual ~MyBiblePanelInterface() noexcept = default;

    // ---- For the scroll utilities of every host ----
    /// Closes the sub-panel's pop-ups and stops a running Bible scroll.
    virtual void beforeClick() = 0;
    /// Whether the user is dragging the Bible text by hand.
    virtual bool isUserScrolling() = 0;
    /// Makes the first visible verse the current one.
    virtual void checkScrollVisibleObject() = 0;

    // ---- Verses and translations ----
    /// The Bible sub-panel shows the chapter of the verse.
    virtual void lookUpInBible(const VerseParam& verse) = 0;
    /// The translation chooser on a code; chosen gets the chosen code.
    virtual void chooseTranslation(const QString& current, std::function<void(const QString& code)> chosen) = 0;
    /// The verse copy dialog in copy or share mode; a null Bible means the selected one.
    virtual void openVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share) = 0;
    /// The verse-list add dialog for one verse with a category preselected.
    virtual void openBookmarkAddDialog(const VerseParam& verse, int categoryId) = 0;
    /// The Bible main panel's verse-list add dialog for the rows of a table.
    virtual void addToBookmark2(std::shared_ptr<MySearchDataStore> rows) = 0;

    // ---- For the text views ----
    /// A display switch of the reader by its setting name ("DISPLAY_READER_BUBBLE",
    /// "DISPLAY_BIBLE_LOOKUP_MOUSE", "DISPLAY_READER_TRANSLATE", "DISPLAY_BIBLE_BUBBLEFLY").
    virtual bool displaySwitch(const QString& name) = 0;
    /// The running index of the Bible panel's current verse view.
    virtual int currentViewIndex() = 0;
    /// A command of the Bible sub-panel: "BIBLE_PREV_CHAPTER",
    /// "BIBLE_NEXT_CHAPTER", "VERSE_NUMBER_QUICK_POPUP_CHOOSER" (with the tap).
    virtual void bibleOperation(const QString& operation, const std::shared_ptr<MyTextInfo>& tap) = 0;
    /// Shows a chapter at a verse (book, chapter, verse, payload) in the Bible sub-panel.
    virtual void fillBibleWithOneChapter(const VerseParam& verse) = 0;
    /// Whether the quick pop-up strip is showing.
    virtual bool isQuickPopupActive() = 0;
    virtual void closeQuickPopup() = 0;

    /// The Bible panel's services, or the null object.
    static MyBiblePanelInterface& instance();
    /// Hands the callers the Bible panel's services (not owned); null puts the null object back.
    static void setInstance(MyBiblePanelInterface* panel);
};
