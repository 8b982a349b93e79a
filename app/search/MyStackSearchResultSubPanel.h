#pragma once

#include "bible/VerseParam.h"
#include "mp3/MyMp3ChooserListener.h"
#include "mp3/MyPlayMp3Interface.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LinearLayout;
class MyBibleDb;
class MyBibleReadingUtil;
class MyDb;
class MySearchDataStore;
class MySearchResultAdapter;
class MySearchResultListView;
class MySearching;
class MyStackMainPanel;

/// The hits of one search in one module, a verse list handed over by another
/// screen, or every entry of one dictionary, as a grouped list. A click on a
/// row opens its menu (or the entry); the rows can be stepped through and
/// read aloud.
class MyStackSearchResultSubPanel : public MyStackSubPanelInterface,
                                    public MyPlayMp3Interface,
                                    public MyMp3ChooserListener,
                                    public std::enable_shared_from_this<MyStackSearchResultSubPanel> {
public:
    explicit MyStackSearchResultSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackSearchResultSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MySearchResultListView> resultListView;
    QString title;
    std::shared_ptr<LinearLayout> contentLayout;
    std::unique_ptr<MyBibleReadingUtil> myReadingUtil;
    double savedScrollY = 0;
    std::optional<VerseParam> readingVerse;
    std::shared_ptr<MyBibleDb> readingBible;

    // ---- Sub-panel interface ----
    QString getSubPanelClassName() const override { return QStringLiteral("MyStackSearchResultSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    void fillStackSubPanelTitleLayout() override;
    QString getStackSubPanelTitle() override;
    void changeNightMode() override;
    void refreshSubPanel() override;
    void activateSubPanel() override;
    QCoro::Task<> deactivateSubPanel() override;
    void beforeCloseSubPanel() override;

    // ---- Operations ----
    virtual void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table,
                             const QString& newTitle, std::shared_ptr<MySearching> searching, int position);
    virtual void doResultClick(int group, int child);
    void doResultClick2();
    void operation_SEARCH_RESULT_NEXT();
    void operation_SEARCH_RESULT_PREV();
    void operation_STARTSEARCH_MENU();
    void operation_BIBLE_MENU();
    void operation_DICT_NOTE_NEW_DIALOG();
    MySearchResultAdapter* adapter() const;
    /// Whether the main panel is the second search window.
    bool isSecondWindow() const;

    // ---- Reading aloud ----
    void operation_BIBLE_READING_POPUP(bool fromStart);
    void operation_BIBLE_READING_POPUP2(bool fromStart);
    QCoro::Task<> startPlayPlus() override;
    void playNextPlus() override;
    void pausePlayPlus() override;
    void stopPlayPlus() override;
    QCoro::Task<> onMyMp3ChooserListener(int sourceId) override;

protected:
    void setTitleText(const QString& text);
    void refreshView();
    /// The search's query text + " / ", or nothing without a search.
    static QString queryPrefix(const MySearching* searching);
    /// Shows "Nothing found" over the list while its table has no rows.
    void updateNothingFoundNotice();

private:
    void bibleRowMenu(int row);
    void dictRowMenu(int row);
    /// The next row to read, run after the player asked for it.
    QCoro::Task<> readNextRow();
};
