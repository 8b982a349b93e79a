#pragma once

#include "stackpanel/MyStackListSubPanel.h"
#include "bookmark/MyVerseListAdapter.h"

#include "bible/VerseParam.h"
#include "uiutil/MyAlert.h"

#include <functional>
#include <memory>

class MyBibleDb;
class MyBookmarkListener2;

/// The verses of the verse-list and highlight windows: the grouped, paged
/// list of MyVerseListAdapter, whose verse rows open the verse's menu on a
/// click, a right click or a long press.
class MyStackVerseResultSubPanel : public MyStackListSubPanel {
public:
    ~MyStackVerseResultSubPanel() noexcept override;

    std::shared_ptr<MyVerseListAdapter> adapter;

protected:
    explicit MyStackVerseResultSubPanel(MyStackMainPanel* mainPanel);

    /// Records the clicked verse as the list's last clicked position, then doResultClick.
    void onChildClick(int group, int child) override;
    /// Opens every group when there is one or the list has fewer than 100
    /// verses, else closes them all; then fills the title row and rebuilds.
    void showResults();
    /// Brings the reloaded list back to where the user was.
    void restorePlace(const MyVerseListAdapter::Place& place);
    /// Book, chapter and verse of a row of the list's table.
    VerseParam verseAt(int row);
    /// A verse-list dialog's listener: the marks changed, and this list reloads.
    std::shared_ptr<MyBookmarkListener2> reloadingBookmarkListener();

    /// The menu of one verse, with the entries both lists offer; each entry
    /// shows what its action raises.
    class VerseMenu {
    public:
        VerseMenu(MyStackMainPanel* panel, const VerseParam& verse);
        void add(const QString& text, const char* icon, std::function<void()> action);
        void addGoToVerse();
        void addBubbleAndComparison();
        /// The verse-list add dialog on the verse.
        void addVerseList(std::shared_ptr<MyBookmarkListener2> listener);
        /// The commentary entry, and copying and sharing the verse in the Bible.
        void addCommentaryCopyAndShare(const std::shared_ptr<MyBibleDb>& bible);
        /// Adds the cancel button and shows the menu.
        void show();

    private:
        MyStackMainPanel* m_panel;
        VerseParam m_verse;
        MyAlert m_alert;
    };
};
