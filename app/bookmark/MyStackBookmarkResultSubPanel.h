#pragma once

#include "bookmark/MyStackVerseResultSubPanel.h"

#include "bible/VerseParam.h"
#include "mp3/MyMp3ChooserListener.h"
#include "mp3/MyPlayMp3Interface.h"

#include <memory>
#include <optional>

class MyBibleDb;
class MyBibleReadingUtil;
class MyDictDbSQL;
class MySearchDataStore;

/// The verses of one verse-list category, grouped by book, with a menu per
/// verse and one for the category; the list can be read aloud.
class MyStackBookmarkResultSubPanel : public MyStackVerseResultSubPanel,
                                      public MyPlayMp3Interface,
                                      public MyMp3ChooserListener {
public:
    explicit MyStackBookmarkResultSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackBookmarkResultSubPanel() noexcept override;

    QString title;
    std::shared_ptr<MyDictDbSQL> db;
    qint64 categoryId = 0;
    std::unique_ptr<MyBibleReadingUtil> myReadingUtil;
    std::optional<VerseParam> currentVerse;
    std::shared_ptr<MyBibleDb> currentBible;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackBookmarkResultSubPanel"); }
    void loadVerseList(qint64 categoryId);
    void initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table,
                     const QString& title);
    void doResultClick(int group, int child) override;
    void refreshVerseList();
    void operation_BOOKMARK_MENU();
    void operation_BOOKMARK_MODIFY_CATEGORY();
    void operation_BOOKMARK_DELETE_CATEGORY();
    void operation_BIBLE_READING_POPUP(bool fromTheStart);
    void operation_BIBLE_READING_POPUP2(bool fromTheStart);

    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
    void refreshSubPanel() override { refreshVerseList(); }
    QCoro::Task<> deactivateSubPanel() override;
    void changeNightMode() override;

    QCoro::Task<> startPlayPlus() override;
    void playNextPlus() override;
    void pausePlayPlus() override;
    void stopPlayPlus() override;
    QCoro::Task<> onMyMp3ChooserListener(int id) override;

private:
    /// A verse's click closes the reading pop-up first.
    void onChildClick(int group, int child) override;
    QCoro::Task<> playNextRow();
    /// Opens or closes the groups by the list's size and fills the title.
    void showResults(const QString& newTitle);
};
