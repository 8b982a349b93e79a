/*
 * Shows one stored verse list, or a ready-made result table, as verses grouped by book, and can
 * read them aloud one after another. loadVerseList hands the adapter callbacks that query the
 * database by group index, while initResults passes it a filled table; both end in showResults. A
 * changed list is reloaded through refreshVerseList, which saves and restores the scroll place.
 * Reading is driven by the adapter's last clicked position together with currentVerse: playNextRow
 * plays the clicked row while currentVerse is empty and otherwise steps to the next one. Callbacks
 * that outlive a call hold the panel weakly and lock it when they run.
 */
#include "bookmark/MyStackBookmarkResultSubPanel.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "bookmark/MyBookmarkCategoryAddListener2.h"
#include "bookmark/MyBookmarkListener2.h"
#include "bookmark/MyVerseListAdapter.h"

#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleReadingUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyBibleDb.h"
#include "db/MyDbItem.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MyResultSet.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace bookmark_result_detail {

void setLastUsed(const QString& value)
{
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("CATEGORY_LAST_USED"), value);
}

/// The verses of one book of a list (null: those without a book).
int versesOfBook(MyDictDbSQL& db, int list, const QVariant& book, int atMost)
{
    // A negative atMost means an exact count. Otherwise the inner LIMIT stops the scan early and
    // the result is capped: 500 verses with atMost 100 give 100. IS rather than = lets a null book
    // match the rows that have none.
    if (atMost < 0)
        return db
            .queryValue(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id = ? AND book IS ?"), {list, book})
            .toInt();
    return db
        .queryValue(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM item_verse WHERE item_id = ? AND book IS ? "
                                   "LIMIT ?)"),
                    {list, book, atMost})
        .toInt();
}

/// Book and first order number of each book of a list, through the list's
/// index. The verses of a book are counted only when its group is shown:
/// counting them all would read every verse of a long list.
QList<QVariantList> booksOf(MyDictDbSQL& db, int list)
{
    QList<QVariantList> out;
    const auto first = [&](const QString& condition, const QVariantList& params) {
        return db.queryValue(QStringLiteral("SELECT min(order_num) FROM item_verse WHERE item_id = ? AND ") + condition,
                             params);
    };
    // min(book) skips nulls, so verses without a book need a query of their own. They come first
    // in the output, under a null key.
    if (db.queryValue(QStringLiteral("SELECT 1 FROM item_verse WHERE item_id = ? AND book IS NULL LIMIT 1"), {list})
            .isValid())
        out.append({QVariant(), first(QStringLiteral("book IS NULL"), {list})});
    // Jumps from one distinct book to the next by asking for the smallest book above the last.
    // Verses in books 1, 1, 40 and 66 give 1, 40 and 66, and a fourth lookup returns null and ends
    // the loop. An empty list ends it at once.
    QVariant book = db.queryValue(QStringLiteral("SELECT min(book) FROM item_verse WHERE item_id = ?"), {list});
    while (!book.isNull()) {
        out.append({book, first(QStringLiteral("book = ?"), {list, book})});
        book = db.queryValue(QStringLiteral("SELECT min(book) FROM item_verse WHERE item_id = ? AND book > ?"), {list, book});
    }
    return out;
}

QString groupTitle(const QVariant& book, int count)
{
    // A null book converts to 0 here, so the group of verses without a book gets whatever name
    // getBookName has for 0.
    return MyBookUtil::getBookName(book.toLongLong(), false).toHtmlEscaped() + QStringLiteral(" (") +
           QString::number(count) + QStringLiteral(" ") + MyUtil::fordit2("row(s)") + QStringLiteral(")");
}

std::shared_ptr<MyBibleDb> selectedBible()
{
    // The cast gives null both when no Bible comes back and when the object is of another type;
    // either way the main Bible panel's selection is used instead.
    if (auto bible = std::dynamic_pointer_cast<MyBibleDb>(
            MyDbUtil::getBibleDb(MyBiblePanelInterface::instance().getSelectedBible())))
        return bible;
    return MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBible();
}

} // namespace bookmark_result_detail

namespace brd2 = bookmark_result_detail;

MyStackBookmarkResultSubPanel::MyStackBookmarkResultSubPanel(MyStackMainPanel* panel)
    : MyStackVerseResultSubPanel(panel), db(MyHighlight::getBookmarkDb()),
      myReadingUtil(std::make_unique<MyBibleReadingUtil>(this, this))
{
    outerLayout->key = std::make_shared<GlobalKey>();
}

MyStackBookmarkResultSubPanel::~MyStackBookmarkResultSubPanel() noexcept
{
    // The pop-up is closed while myReadingUtil and the layout it was opened with still exist.
    myReadingUtil->closeReadingPopupWindow();
}

void MyStackBookmarkResultSubPanel::loadVerseList(qint64 id)
{
    // Kept for refreshVerseList and for the modify and delete operations, which all work on this
    // id.
    categoryId = id;
    adapter->clear();
    brd2::setLastUsed(QString::number(id));
    const auto bible = brd2::selectedBible();
    const QString name = db->getDbItem(int(id))->getName();
    // The books with their verse counts, in the order of their first verse;
    // the verses themselves are read a page at a time as they come into view.
    QList<QVariantList> order = brd2::booksOf(*db, int(id));
    // Each entry is a book and its lowest order number. Books 1, 40 and 66 whose first verses
    // stand at 7, 2 and 5 are shown as 40, 66, 1. On a tie the stable sort keeps the sequence from
    // booksOf: no book first, then ascending.
    std::stable_sort(order.begin(), order.end(), [](const QVariantList& a, const QVariantList& b) {
        return a.value(1).toLongLong() < b.value(1).toLongLong();
    });
    // The position in keys is the group index the adapter passes to the callbacks below. Each
    // callback copies the list, so the numbering stays fixed for the groups of this load.
    QVariantList keys;
    for (const QVariantList& book : order)
        keys.append(book.value(0));
    const auto number = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
    // The adapter keeps the callbacks, so they hold the database weakly and don't prolong its
    // life. Once it is gone they report no rows.
    std::weak_ptr<MyDictDbSQL> weakDb = db;
    auto reader = [weakDb, id, keys, number](int group, int first, int count) {
        QList<MyVerseListAdapter::VerseRow> out;
        const auto lists = weakDb.lock();
        if (!lists || group < 0 || group >= keys.size())
            return out;
        // Reads one page of a group in list order: first 100 and count 50 skip a hundred verses of
        // that book and return up to fifty. The null key works here too because of IS.
        const MyResultSet verses = lists->queryRows(
            QStringLiteral("SELECT chapter, verse FROM item_verse WHERE item_id = ? AND book IS ? "
                           "ORDER BY order_num LIMIT ? OFFSET ?"),
            {int(id), keys[group], count, first});
        for (const QVariantList& verse : verses.rows) {
            MyVerseListAdapter::VerseRow row;
            // All rows of a page share the group's book, so it is taken from keys and not selected
            // again. Nulls become 0.
            row.book = number(keys[group]);
            row.chapter = number(verse.value(0));
            row.verse = number(verse.value(1));
            out.append(row);
        }
        return out;
    };
    auto counter = [weakDb, id, keys](int group, int atMost) {
        const auto lists = weakDb.lock();
        // Passes the adapter's limit on to versesOfBook, so a question such as whether there are
        // fewer than 100 rows needn't count a whole book.
        return lists && group >= 0 && group < keys.size() ? brd2::versesOfBook(*lists, int(id), keys[group], atMost)
                                                          : 0;
    };
    auto titleOf = [keys](int group, int count) { return brd2::groupTitle(keys.value(group), count); };
    adapter->setPagedGroupsCountedLater(bible, int(keys.size()), std::move(counter), std::move(titleOf),
                                        std::move(reader));
    showResults(name + QStringLiteral(" - ") + MyUtil::fordit2("Verse_list"));
}

void MyStackBookmarkResultSubPanel::initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table,
                                                const QString& newTitle)
{
    // Here the adapter groups an existing table by its BOOK column. categoryId is left alone, so
    // on a panel that never loaded a category it stays 0, and refreshVerseList then clears the
    // cached texts without reloading.
    adapter->setAndGroupDataStore(std::move(bible), std::move(table), QStringLiteral("BOOK"), brd2::groupTitle);
    showResults(newTitle);
}

void MyStackBookmarkResultSubPanel::showResults(const QString& newTitle)
{
    // Must be set before the base method, which fills the title bar and reads this text through
    // getStackSubPanelTitle.
    title = newTitle;
    MyStackVerseResultSubPanel::showResults();
}

void MyStackBookmarkResultSubPanel::onChildClick(int group, int child)
{
    // Closed before the base method moves the last clicked position, which the reading also uses
    // as its own place in the list.
    myReadingUtil->closeReadingPopupWindow();
    MyStackVerseResultSubPanel::onChildClick(group, child);
}

void MyStackBookmarkResultSubPanel::doResultClick(int group, int child)
{
    // A click on a group header or outside a verse comes as -1, and before a load there may be no
    // table; verseAt would dereference it.
    if (group == -1 || child == -1 || !adapter->table)
        return;
    const int row = adapter->rowOf(group, child);
    if (row < 0)
        return;
    // Verse and Bible are taken now and copied into the entries, so a later reload that renumbers
    // the rows can't change what an open menu acts on.
    const VerseParam verse = verseAt(row);
    const auto bible = adapter->getSourceDSDb(row, true);
    SpecUtil::hideKeyboard();
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    VerseMenu menu(mainPanel, verse);
    menu.addGoToVerse();
    menu.addBubbleAndComparison();
    // The word lookup is offered only for a Bible for which isStrongExist holds; a null Bible
    // drops the entry as well.
    if (bible && bible->isStrongExist())
        menu.add(
            MyUtil::fordit2("Look_up") + QStringLiteral(": ") + MyUtil::fordit2("Word_list"),
            "icon_dict_lookup_mouse_on", [bible, verse] {
                MyUtil::launch(AppUIUtil::selectDictSearchPanel([bible, verse] {
                    // The callback has its own handler because it may run after the menu entry's
                    // guarded call has returned.
                    try {
                        if (auto second = AppUIUtil::myPanels().dictSearchPanel)
                            second->operation_LOOK_UP_ALL_WORDS_IN_VERSE(bible, verse, -1);
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                }));
            });
    menu.addVerseList(reloadingBookmarkListener());
    menu.addCommentaryCopyAndShare(bible);
    // Passing false keeps the last clicked position, which onChildClick has just set, so reading
    // begins with this very verse.
    menu.add(MyUtil::fordit2("Start_reading"), "icon_reading", [weak] {
        if (auto self = weak.lock())
            self->operation_BIBLE_READING_POPUP(false);
    });
    menu.show();
}

void MyStackBookmarkResultSubPanel::refreshVerseList()
{
    // Done even without a category, so a list from initResults also fetches its verse texts anew.
    adapter->clearTextCache();
    if (categoryId == 0)
        return;
    // A verse taken out or filed elsewhere: the user goes on where they were.
    const MyVerseListAdapter::Place place = adapter->keptPlace();
    // The place has to be read before this call, since loadVerseList clears the adapter, and
    // restored after it, when the new groups exist.
    loadVerseList(categoryId);
    restorePlace(place);
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_MENU()
{
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    // Wraps a menu action so that it does nothing once the panel is gone and shows whatever it
    // throws. The action gets the panel as a reference, which the locked pointer keeps valid for
    // the length of the call.
    const auto onSelf = [weak](std::function<void(MyStackBookmarkResultSubPanel&)> action) {
        return [weak, action = std::move(action)] {
            try {
                if (auto self = weak.lock())
                    action(*self);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
    };
    // Used only for the button's label. The table itself is fetched by wholeTable when the button
    // is pressed.
    const int rows = adapter->rowCount();
    MyAlert alert(MyUtil::fordit2("Please_select_an_operation"), QString());
    alert.addButtonWithImage(MyUtil::fordit2("Start_reading"), SpecUtil::getAssetImage(QStringLiteral("icon_reading")),
                             onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BIBLE_READING_POPUP(true); }));
    alert.addButton(MyUtil::fordit2("Modify_category"),
                    onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BOOKMARK_MODIFY_CATEGORY(); }));
    alert.addButton(MyUtil::fordit2("Delete_category"),
                    onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BOOKMARK_DELETE_CATEGORY(); }));
    alert.addButtonWithImage(
        MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QStringLiteral("/") +
            MyUtil::fordit2("Delete") + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" ") +
            MyUtil::fordit2("row_s_"),
        SpecUtil::getAssetImage(QStringLiteral("icon_bookmark_new")), onSelf([](MyStackBookmarkResultSubPanel& s) {
            s.mainPanel->operation_BIBLE_ADD_TO_BOOKMARK2(s.adapter->wholeTable(), s.reloadingBookmarkListener());
        }));
    alert.addCancelButton();
    alert.show();
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_MODIFY_CATEGORY()
{
    if (categoryId == 0)
        return;
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    // Both numbers from the listener are ignored; the list is reloaded from categoryId, which also
    // picks up a changed name for the title.
    auto listener = std::make_shared<MyBookmarkCategoryAddListener2>([weak](int, int) {
        if (auto self = weak.lock())
            self->refreshVerseList();
    });
    auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(nullptr, listener, 0, int(categoryId));
    dialog->show();
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_DELETE_CATEGORY()
{
    // Only positive ids can be deleted, so a panel filled by initResults alone, with id 0, never
    // asks.
    if (categoryId <= 0)
        return;
    const QString name = db->getDbItem(int(categoryId))->getName();
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    MyAlert::askToDelete(MyUtil::fordit2("Delete_category"),
                         MyUtil::fordit2("Category_") + QStringLiteral(" ") + name + QStringLiteral("\n\n") +
                             MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                         [weak] {
                             // The locked pointer is held to the end of the callback, so the panel
                             // stays alive through goBack even if that gives up the last other
                             // reference to it.
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             try {
                                 // The delete counts only once commit is reached. If deleteItem
                                 // throws, the transaction object is destroyed uncommitted before
                                 // the handler runs, and initCache is called after that.
                                 MyDbTransaction transaction(*self->db);
                                 self->db->deleteItem(int(self->categoryId));
                                 transaction.commit();
                             } catch (...) {
                                 self->db->initCache();
                                 MyUtil::msgError(std::current_exception());
                             }
                             try {
                                 brd2::setLastUsed(QString());
                                 // Raised before goBack, so the flag is already visible to the
                                 // code that call runs.
                                 self->mainPanel->refreshPending = true;
                                 self->mainPanel->goBack();
                             } catch (...) {
                                 MyUtil::msgError(std::current_exception());
                             }
                         },
                         {});
}

QString MyStackBookmarkResultSubPanel::getStackSubPanelTitle()
{
    // A panel that has shown no results yet gets the general name, which is then kept until
    // showResults replaces it.
    if (title.isEmpty())
        title = MyUtil::fordit2("Verse_list");
    return title;
}

void MyStackBookmarkResultSubPanel::fillStackSubPanelTitleLayout()
{
    // Without a title bar to fill there is nothing to do; showResults sets the title first, so a
    // later call still finds it.
    auto* top = titleBarOnTop();
    if (!top)
        return;
    auto& bar = *top;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getOtherIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("Other"));
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    bar.titleStackButton->setOnClickListener([weak] {
        try {
            if (auto self = weak.lock()) {
                // The menu can delete or change the list, so reading ends before it opens.
                self->myReadingUtil->closeReadingPopupWindow();
                self->operation_BOOKMARK_MENU();
            }
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

QCoro::Task<> MyStackBookmarkResultSubPanel::deactivateSubPanel()
{
    // There is nothing to wait for; co_return only makes this a coroutine, as the overridden
    // signature needs.
    myReadingUtil->closeReadingPopupWindow();
    co_return;
}

void MyStackBookmarkResultSubPanel::changeNightMode()
{
    listView->changeNightMode();
    // The reload comes after the list view has switched modes, and it drops the cached texts, so
    // the rows are built again for the new mode.
    refreshVerseList();
}

// ---- Reading the list aloud ----

void MyStackBookmarkResultSubPanel::operation_BIBLE_READING_POPUP(bool fromTheStart)
{
    // The platform's audio permission is always given here.
    if (MyPlayMp3::saidNoAudioOutput())
        return;
    operation_BIBLE_READING_POPUP2(fromTheStart);
}

void MyStackBookmarkResultSubPanel::operation_BIBLE_READING_POPUP2(bool fromTheStart)
{
    auto& r = *myReadingUtil;
    r.openReadingPopupWindow(mainPanel ? mainPanel->state : nullptr, outerLayout);
    // An empty currentVerse tells playNextRow to play the last clicked row itself; left over from
    // an earlier reading, it would make the first verse be skipped.
    currentVerse.reset();
    currentBible.reset();
    r.prepareForStart();
    // With no position left, playNextRow asks nextLastClicked for the row to start with.
    if (fromTheStart)
        adapter->clearLastClickedPositions();
    try {
        r.startStopButtonClicked();
        r.hideSeekBar();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

QCoro::Task<> MyStackBookmarkResultSubPanel::startPlayPlus()
{
    try {
        // Switches the button to its pause icon while reading runs. Errors are shown here and
        // don't reach the player that awaits this.
        SpecUtil::addFlagKeepScreenOn();
        myReadingUtil->getStartStopButton()->setImageDrawable(
            SpecUtil::getReadingPauseIcon(myReadingUtil->getStartStopButton().get()));
        myReadingUtil->redrawPopupWindow();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    co_return;
}

void MyStackBookmarkResultSubPanel::playNextPlus()
{
    // With no audio source chosen, the chooser replaces the pop-up and nothing is played. Its
    // answer arrives in onMyMp3ChooserListener, which opens the pop-up again and starts the
    // player.
    if (myReadingUtil->getSelectedAudioBible().id == MySelectedAudioBibleObj::NONE) {
        myReadingUtil->closeReadingPopupWindow();
        auto chooser = std::make_shared<MyMp3ChooserDialog>(this, true);
        chooser->show();
        return;
    }
    MyUtil::launch(playNextRow());
}

QCoro::Task<> MyStackBookmarkResultSubPanel::playNextRow()
{
    // The panel can be destroyed while the audio call below is awaited, so a weak pointer is taken
    // before the first suspension.
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    try {
        auto& r = *myReadingUtil;
        auto* player = r.getMyPlayMp3();
        if (!player)
            co_return;
        // Steps on unless this is the first verse after a click. If child 3 was clicked, the first
        // call finds currentVerse empty and plays 3; the second finds it set and moves on. When
        // nextLastClicked has no further row, the player is stopped.
        if (currentVerse || adapter->lastClickedGroup < 0 || adapter->lastClickedChild < 0) {
            if (!adapter->nextLastClicked()) {
                MyUtil::launch(player->stopPlay());
                co_return;
            }
            // The next verse may lie in a closed group, which has to be open before its row can be
            // brought into view.
            listView->expandGroup(adapter->lastClickedGroup);
            adapter->showChild(adapter->lastClickedGroup, adapter->lastClickedChild);
        }
        const int row = adapter->rowOf(adapter->lastClickedGroup, adapter->lastClickedChild);
        if (row < 0)
            co_return;
        const VerseParam verse = verseAt(row);
        const auto bible = adapter->getSourceDSDb(row, true);
        // Marks this row as taken, so the next call advances.
        currentVerse = verse;
        currentBible = bible;
        // verseAt gives book 0 for a verse without one. Such a verse, or a missing Bible, ends the
        // reading; it isn't skipped.
        if (!bible || verse.book == 0) {
            MyUtil::launch(player->stopPlay());
            co_return;
        }
        // Speech is launched without waiting, so the redraw below follows at once, whereas the
        // recording's coroutine is awaited first.
        if (r.getSelectedAudioBible().id == MySelectedAudioBibleObj::SPEECH)
            MyUtil::launch(r.playVerseTTS(bible, verse));
        else
            co_await r.playVerseMp3(bible, verse, false);
        // After the await only the locked pointer is used; r and player may refer to objects that
        // went away with the panel.
        if (auto self = weak.lock()) {
            self->redraw();
            self->myReadingUtil->redrawPopupWindow();
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackBookmarkResultSubPanel::pausePlayPlus()
{
    myReadingUtil->getStartStopButton()->setImageDrawable(
        SpecUtil::getReadingIcon(myReadingUtil->getStartStopButton().get()));
    myReadingUtil->redrawPopupWindow();
}

void MyStackBookmarkResultSubPanel::stopPlayPlus()
{
    // With this cleared, starting again repeats the verse where reading stopped. A pause alone
    // leaves it set.
    currentVerse.reset();
    pausePlayPlus();
}

QCoro::Task<> MyStackBookmarkResultSubPanel::onMyMp3ChooserListener(int id)
{
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weakSelf<MyStackBookmarkResultSubPanel>();
    MySelectedAudioBibleObj source(id);
    // The descriptor code comes from the first matching row; with no rows it keeps its default.
    if (auto rows = AppUtil::getSysDataDb()->getAudioBibles(id); rows && rows->getRowCount() > 0)
        source.descriptorCode = rows->getStringValueAt(0, QStringLiteral("audio_type"));
    auto& r = *myReadingUtil;
    const int row = adapter->rowOf(adapter->lastClickedGroup, adapter->lastClickedChild);
    auto bible = adapter->getSourceDSDb(row, true);
    // Called before the player is fetched, since the pointer is used below without a null check.
    r.initMp3();
    MyPlayMp3* player = r.getMyPlayMp3();
    if (!bible) {
        co_await player->stopPlay();
        co_return;
    }
    r.setSelectedAudioBible(source);
    if (source.id == MySelectedAudioBibleObj::SPEECH) {
        const bool ready = co_await player->initTTS(bible->getLanguage());
        auto self = weak.lock();
        // Preparing speech may take a while. If the panel has gone, or another player has been
        // created meanwhile, this pointer is stale and must not be touched.
        if (!self || self->myReadingUtil->getMyPlayMp3() != player)
            co_return;
        if (!ready) {
            co_await player->stopPlay();
            co_return;
        }
    }
    // Locked again for both kinds of source; the pointer lives in the coroutine and keeps the
    // panel alive while startAndPlayNext is awaited.
    auto self = weak.lock();
    if (!self)
        co_return;
    // playNextPlus closes the pop-up before showing the chooser, so it is normally reopened here.
    // The source is set again afterwards, so the choice holds whatever opening did to it.
    if (!r.isPopupOpen()) {
        if (MyPlayMp3::saidNoAudioOutput())
            co_return;
        r.openReadingPopupWindow(mainPanel->state, outerLayout);
        r.hideSeekBar();
        r.setSelectedAudioBible(source);
    }
    co_await player->startAndPlayNext();
}
