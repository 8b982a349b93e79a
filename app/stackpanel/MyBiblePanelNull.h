/*
 * Gives code written against MyBiblePanelInterface an object to call while no Bible panel exists.
 * Each method overrides one of the interface's, so a call through a base reference lands here. The
 * class declares no fields of its own, so it has nowhere to keep a verse, a selection or a divider
 * position from one call for the next.
 */
#pragma once

#include "stackpanel/MyBiblePanelInterface.h"

/// The Bible panel's stand-in while there is none: each call is logged, a
/// question gets the answer of a panel that shows nothing, and a command a
/// user gave tells them it is not available.
class MyBiblePanelNull : public MyBiblePanelInterface {
public:
    void beforeClick() override;
    bool isUserScrolling() override;
    void checkScrollVisibleObject() override;
    void lookUpInBible(const VerseParam& verse) override;
    // The choice comes back through the callback and not as a return value, so it can arrive after
    // this call has returned.
    void chooseTranslation(const QString& current, std::function<void(const QString& code)> chosen) override;
    void openVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share) override;
    void openBookmarkAddDialog(const VerseParam& verse, int categoryId) override;
    void addToBookmark2(std::shared_ptr<MySearchDataStore> rows) override;
    bool displaySwitch(const QString& name) override;
    int currentViewIndex() override;
    void bibleOperation(const QString& operation, const std::shared_ptr<MyTextInfo>& tap) override;
    void fillBibleWithOneChapter(const VerseParam& verse) override;
    bool isQuickPopupActive() override;
    void closeQuickPopup() override;
    // The optional return type tells "no verse" apart from a real one; a caller must test it
    // before reading the verse.
    std::optional<VerseParam> getCurrentVerse() override;
    QString getSelectedParallelType() override;
    void setSelectedBible(const QString& selection) override;
    QString getDefaultBible() override;
    QString getSelectedBible() override;
    void fillBibleWithOneChapterWithLast() override;
    void saveLastUsedBibles() override;
    std::shared_ptr<MyHistory> getBibleHistory() override;
    void saveDividerPosition() override;
    void splitWindowMenuChooser() override;
    void stopScroll() override;
    void stopReading() override;
    void closeBiblePopups() override;
    // The holder is a non-const reference, so an implementation can write to it beside the rows it
    // returns.
    std::shared_ptr<MySearchDataStore> getDictStrongRows(std::shared_ptr<MyBibleDb> bibleDb, const VerseParam& verse,
                                                         MyStrongRowsHolder& holder) override;
};
