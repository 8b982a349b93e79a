#pragma once

#include "stackpanel/MyBiblePanelInterface.h"

/// The Bible subsystem's side of MyBiblePanelInterface: each call goes to the
/// registry's Bible panel and its Bible sub-panel, and does what a panel that
/// is not there would (nothing, or answers none) while they are missing.
class MyBiblePanelServices final : public MyBiblePanelInterface {
public:
    /// The one object the shell hands out.
    static MyBiblePanelServices& get();

    void beforeClick() override;
    bool isUserScrolling() override;
    void checkScrollVisibleObject() override;
    void lookUpInBible(const VerseParam& verse) override;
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
    std::shared_ptr<MySearchDataStore> getDictStrongRows(std::shared_ptr<MyBibleDb> bibleDb, const VerseParam& verse,
                                                         MyStrongRowsHolder& holder) override;
};
