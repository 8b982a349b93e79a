#pragma once

#include "bible/VerseParam.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class MyBibleDb;
class MyDb;
class MyHistory;
class MySearchDataStore;
class MyTextInfo;

/// Carries the row hint into the Strong-number rows and the chosen row and
/// the dictionary used out.
struct MyStrongRowsHolder {
    int rowHint = -1;
    int row = -1;
    std::shared_ptr<MyDb> dictDb;
};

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

    // ---- The panel's state, for the shell ----
    /// The current verse; none without a panel or before a chapter was shown.
    virtual std::optional<VerseParam> getCurrentVerse() = 0;
    virtual QString getSelectedParallelType() = 0;
    virtual void setSelectedBible(const QString& selection) = 0;
    virtual QString getDefaultBible() = 0;
    /// The code of the first selected translation.
    virtual QString getSelectedBible() = 0;
    virtual void fillBibleWithOneChapterWithLast() = 0;
    virtual void saveLastUsedBibles() = 0;
    virtual std::shared_ptr<MyHistory> getBibleHistory() = 0;
    /// Stores where the split view's divider stands.
    virtual void saveDividerPosition() = 0;

    // ---- Commands of the shell and the other panels ----
    virtual void splitWindowMenuChooser() = 0;
    virtual void stopScroll() = 0;
    virtual void stopReading() = 0;
    virtual void closeBiblePopups() = 0;
    /// One result row per Strong number of the verse from a fitting Strong
    /// dictionary; none when there is none (the download question is then asked).
    virtual std::shared_ptr<MySearchDataStore>
    getDictStrongRows(std::shared_ptr<MyBibleDb> bibleDb, const VerseParam& verse, MyStrongRowsHolder& holder) = 0;

    // ---- Told after the panel showed a chapter ----
    /// Registers a listener by name (the map, the commentary); a second
    /// registration under a name replaces the first.
    static void addChapterListener(const QString& name, std::function<void()> listener);
    static void removeChapterListener(const QString& name);
    /// The listeners by name (a copy: a listener may register another).
    static std::map<QString, std::function<void()>> chapterListeners();

    /// The Bible panel's services, or the null object.
    static MyBiblePanelInterface& instance();
    /// Hands the callers the Bible panel's services (not owned); null puts the null object back.
    static void setInstance(MyBiblePanelInterface* panel);
};
