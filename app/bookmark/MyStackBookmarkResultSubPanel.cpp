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

std::shared_ptr<MyStackBibleSubPanel> bibleSubPanel()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (!sub)
        throw MyException(MyUtil::fordit2("Bible") + QStringLiteral(": ") + MyUtil::fordit2("Not_available_yet"));
    return sub;
}

/// The verses of one book of a list (null: those without a book).
int versesOfBook(MyDictDbSQL& db, int list, const QVariant& book, int atMost)
{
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
    if (db.queryValue(QStringLiteral("SELECT 1 FROM item_verse WHERE item_id = ? AND book IS NULL LIMIT 1"), {list})
            .isValid())
        out.append({QVariant(), first(QStringLiteral("book IS NULL"), {list})});
    QVariant book = db.queryValue(QStringLiteral("SELECT min(book) FROM item_verse WHERE item_id = ?"), {list});
    while (!book.isNull()) {
        out.append({book, first(QStringLiteral("book = ?"), {list, book})});
        book = db.queryValue(QStringLiteral("SELECT min(book) FROM item_verse WHERE item_id = ? AND book > ?"), {list, book});
    }
    return out;
}

QString groupTitle(const QVariant& book, int count)
{
    return MyBookUtil::getBookName(book.toLongLong(), false).toHtmlEscaped() + QStringLiteral(" (") +
           QString::number(count) + QStringLiteral(" ") + MyUtil::fordit2("row(s)") + QStringLiteral(")");
}

std::shared_ptr<MyBibleDb> selectedBible()
{
    if (auto bible = std::dynamic_pointer_cast<MyBibleDb>(
            MyDbUtil::getBibleDb(MyBiblePanelInterface::instance().getSelectedBible())))
        return bible;
    return MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBible();
}

} // namespace bookmark_result_detail

namespace brd2 = bookmark_result_detail;

MyStackBookmarkResultSubPanel::MyStackBookmarkResultSubPanel(MyStackMainPanel* panel)
    : mainPanel(panel),
      listView(std::make_shared<MyExpandableListView>()),
      outerLayout(std::make_shared<LinearLayout>()),
      contentLayout(std::make_shared<LinearLayout>()),
      db(MyHighlight::getBookmarkDb()),
      myReadingUtil(std::make_unique<MyBibleReadingUtil>(this, this))
{
    outerLayout->setOrientation(LinearLayout::VERTICAL);
    outerLayout->key = std::make_shared<GlobalKey>();
    contentLayout->id = QStringLiteral("contentLayout");
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    listView->id = QStringLiteral("resultListView");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    listView->layout_marginTop = 10;
    adapter = std::make_shared<MyVerseListAdapter>(listView.get());
    listView->setAdapter(adapter);
    const auto verseMenu = [this](int group, int child) {
        try {
            myReadingUtil->closeReadingPopupWindow();
            adapter->lastClickedGroup = group;
            adapter->lastClickedChild = child;
            doResultClick(group, child);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    listView->setOnChildClickListener(verseMenu);
    // A verse's one menu opens on a click; a right click or a long press is where a desktop user looks for it.
    listView->onChildLongClickListener = verseMenu;
    contentLayout->addView(listView);
    outerLayout->addView(contentLayout);
}

MyStackBookmarkResultSubPanel::~MyStackBookmarkResultSubPanel() noexcept
{
    myReadingUtil->closeReadingPopupWindow();
}

void MyStackBookmarkResultSubPanel::loadVerseList(qint64 id)
{
    categoryId = id;
    adapter->clear();
    brd2::setLastUsed(QString::number(id));
    const auto bible = brd2::selectedBible();
    const QString name = db->getDbItem(int(id))->getName();
    // The books with their verse counts, in the order of their first verse;
    // the verses themselves are read a page at a time as they come into view.
    QList<QVariantList> order = brd2::booksOf(*db, int(id));
    std::stable_sort(order.begin(), order.end(), [](const QVariantList& a, const QVariantList& b) {
        return a.value(1).toLongLong() < b.value(1).toLongLong();
    });
    QVariantList keys;
    for (const QVariantList& book : order)
        keys.append(book.value(0));
    const auto number = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
    std::weak_ptr<MyDictDbSQL> weakDb = db;
    auto reader = [weakDb, id, keys, number](int group, int first, int count) {
        QList<MyVerseListAdapter::VerseRow> out;
        const auto lists = weakDb.lock();
        if (!lists || group < 0 || group >= keys.size())
            return out;
        const MyResultSet verses = lists->queryRows(
            QStringLiteral("SELECT chapter, verse FROM item_verse WHERE item_id = ? AND book IS ? "
                           "ORDER BY order_num LIMIT ? OFFSET ?"),
            {int(id), keys[group], count, first});
        for (const QVariantList& verse : verses.rows) {
            MyVerseListAdapter::VerseRow row;
            row.book = number(keys[group]);
            row.chapter = number(verse.value(0));
            row.verse = number(verse.value(1));
            out.append(row);
        }
        return out;
    };
    auto counter = [weakDb, id, keys](int group, int atMost) {
        const auto lists = weakDb.lock();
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
    adapter->setAndGroupDataStore(std::move(bible), std::move(table), QStringLiteral("BOOK"), brd2::groupTitle);
    showResults(newTitle);
}

void MyStackBookmarkResultSubPanel::showResults(const QString& newTitle)
{
    if (adapter->getGroupCount() == 1 || adapter->hasFewerRowsThan(100))
        listView->expandAllGroups();
    else
        listView->collapseAllGroups();
    title = newTitle;
    fillStackSubPanelTitleLayout();
    redraw();
}

void MyStackBookmarkResultSubPanel::doResultClick(int group, int child)
{
    if (group == -1 || child == -1 || !adapter->table)
        return;
    const int row = adapter->rowOf(group, child);
    if (row < 0)
        return;
    auto& t = *adapter->table;
    const int book = int(t.getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0));
    const int chapter = int(t.getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0));
    const int verseNo = int(t.getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
    const auto bible = adapter->getSourceDSDb(row, true);
    SpecUtil::hideKeyboard();
    const VerseParam verse(book, chapter, verseNo);
    MyStackMainPanel* panel = mainPanel;
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    const auto guarded = [](std::function<void()> action) {
        return [action = std::move(action)] { MyUtil::runGuarded(action); };
    };
    const auto listener = [weak] {
        return std::make_shared<MyBookmarkListener2>([weak](const std::optional<VerseParam>&) {
            AppUIUtil::userMarksChanged();
            if (auto self = weak.lock())
                self->refreshVerseList();
        });
    };
    MyAlert alert(MyUtil::fordit2("Please select an operation"),
                  QStringLiteral(" (") + verse.getVerseParamText() + QStringLiteral(")"));
    const auto add = [&alert](const QString& text, const char* icon, std::function<void()> action) {
        alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)), std::move(action));
    };
    add(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", guarded([panel, book, chapter, verseNo] {
            panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(book, chapter, verseNo);
        }));
    add(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
        guarded([panel, verse] { panel->operation_SHOW_BUBBLE_VERSE(verse); }));
    add(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
        guarded([panel, verse] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(verse); }));
    if (bible && bible->isStrongExist())
        add(MyUtil::fordit2("Look_up") + QStringLiteral(": ") + MyUtil::fordit2("Word_list"),
            "icon_dict_lookup_mouse_on", [bible, verse] {
                MyUtil::launch(AppUIUtil::selectDictSearchPanel([bible, verse] {
                    try {
                        if (auto second = AppUIUtil::myPanels().dictSearchPanel)
                            second->operation_LOOK_UP_ALL_WORDS_IN_VERSE(bible, verse, -1);
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                }));
            });
    add(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QStringLiteral("/") +
            MyUtil::fordit2("Delete"),
        "icon_bookmark_new",
        guarded([panel, verse, listener] { panel->operation_BIBLE_ADD_TO_BOOKMARK(verse, listener()); }));
    add(MyUtil::fordit2("Commentary"), "icon_comment_add",
        guarded([verse] { MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(verse); }));
    add(MyUtil::fordit2("Copy_verse"), "icon_copy",
        guarded([bible, verse] { brd2::bibleSubPanel()->operation_BIBLE_COPYVERSES2(bible, verse); }));
    add(MyUtil::fordit2("Share"), "icon_share",
        guarded([bible, verse] { brd2::bibleSubPanel()->operation_BIBLE_SHARE(bible, verse); }));
    add(MyUtil::fordit2("Start_reading"), "icon_reading", guarded([weak] {
            if (auto self = weak.lock())
                self->operation_BIBLE_READING_POPUP(false);
        }));
    alert.addCancelButton();
    alert.show();
}

void MyStackBookmarkResultSubPanel::refreshVerseList()
{
    adapter->clearTextCache();
    if (categoryId == 0)
        return;
    // A verse taken out or filed elsewhere: the user goes on where they were.
    const MyVerseListAdapter::Place place = adapter->keptPlace();
    loadVerseList(categoryId);
    restorePlace(place);
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_MENU()
{
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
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
    const int rows = adapter->rowCount();
    MyAlert alert(MyUtil::fordit2("Please_select_an_operation"), QString());
    alert.addButtonWithImage(MyUtil::fordit2("Start_reading"), SpecUtil::getAssetImage(QStringLiteral("icon_reading")),
                             onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BIBLE_READING_POPUP(true); }));
    alert.addButton(MyUtil::fordit2("Modify_category"),
                    onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BOOKMARK_MODIFY_CATEGORY(); }));
    alert.addButton(MyUtil::fordit2("Delete_category"),
                    onSelf([](MyStackBookmarkResultSubPanel& s) { s.operation_BOOKMARK_DELETE_CATEGORY(); }));
    alert.addButtonWithImage(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") +
                                 QStringLiteral("/") + MyUtil::fordit2("Delete") + QStringLiteral(" - ") +
                                 QString::number(rows) + QStringLiteral(" ") + MyUtil::fordit2("row_s_"),
                             SpecUtil::getAssetImage(QStringLiteral("icon_bookmark_new")),
                             onSelf([weak](MyStackBookmarkResultSubPanel& s) {
                                 auto listener = std::make_shared<MyBookmarkListener2>(
                                     [weak](const std::optional<VerseParam>&) {
                                         AppUIUtil::userMarksChanged();
                                         if (auto self = weak.lock())
                                             self->refreshVerseList();
                                     });
                                 s.mainPanel->operation_BIBLE_ADD_TO_BOOKMARK2(s.adapter->wholeTable(), listener);
                             }));
    alert.addCancelButton();
    alert.show();
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_MODIFY_CATEGORY()
{
    if (categoryId == 0)
        return;
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    auto listener = std::make_shared<MyBookmarkCategoryAddListener2>([weak](int, int) {
        if (auto self = weak.lock())
            self->refreshVerseList();
    });
    auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(nullptr, listener, 0, int(categoryId));
    dialog->show();
}

void MyStackBookmarkResultSubPanel::operation_BOOKMARK_DELETE_CATEGORY()
{
    if (categoryId <= 0)
        return;
    const QString name = db->getDbItem(int(categoryId))->getName();
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    MyAlert::askToDelete(MyUtil::fordit2("Delete_category"),
                         MyUtil::fordit2("Category_") + QStringLiteral(" ") + name + QStringLiteral("\n\n") +
                             MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                         [weak] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             try {
                                 MyDbTransaction transaction(*self->db);
                                 self->db->deleteItem(int(self->categoryId));
                                 transaction.commit();
                             } catch (...) {
                                 self->db->initCache();
                                 MyUtil::msgError(std::current_exception());
                             }
                             try {
                                 brd2::setLastUsed(QString());
                                 self->mainPanel->refreshPending = true;
                                 AppUIUtil::userMarksChanged();
                                 self->mainPanel->goBack();
                             } catch (...) {
                                 MyUtil::msgError(std::current_exception());
                             }
                         },
                         {});
}

QWidget* MyStackBookmarkResultSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    return outerLayout->buildCustomWidget(state);
}

QString MyStackBookmarkResultSubPanel::getStackSubPanelTitle()
{
    if (title.isEmpty())
        title = MyUtil::fordit2("Verse_list");
    return title;
}

void MyStackBookmarkResultSubPanel::fillStackSubPanelTitleLayout()
{
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getOtherIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("Other"));
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    bar.titleStackButton->setOnClickListener([weak] {
        try {
            if (auto self = weak.lock()) {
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
    myReadingUtil->closeReadingPopupWindow();
    co_return;
}

void MyStackBookmarkResultSubPanel::changeNightMode()
{
    listView->changeNightMode();
    refreshVerseList();
}

void MyStackBookmarkResultSubPanel::restorePlace(const MyVerseListAdapter::Place& place)
{
    // The list counts its new rows in this build; a place asked for before it would be dropped.
    if (mainPanel && mainPanel->state)
        mainPanel->state->refreshNow();
    adapter->restorePlace(place);
}

void MyStackBookmarkResultSubPanel::redraw()
{
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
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
    currentVerse.reset();
    currentBible.reset();
    r.lastWarnedChapter = 0;
    if (r.myPlayMp3 && r.myPlayMp3->isStopped())
        r.selectedAudioBible = MySelectedAudioBibleObj(MySelectedAudioBibleObj::NONE);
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
        SpecUtil::addFlagKeepScreenOn();
        myReadingUtil->startStopButton->setImageDrawable(
            SpecUtil::getReadingPauseIcon(myReadingUtil->startStopButton.get()));
        myReadingUtil->redrawPopupWindow();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    co_return;
}

void MyStackBookmarkResultSubPanel::playNextPlus()
{
    if (myReadingUtil->selectedAudioBible.id == MySelectedAudioBibleObj::NONE) {
        myReadingUtil->closeReadingPopupWindow();
        auto chooser = std::make_shared<MyMp3ChooserDialog>(this, true);
        chooser->show();
        return;
    }
    MyUtil::launch(playNextRow());
}

QCoro::Task<> MyStackBookmarkResultSubPanel::playNextRow()
{
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    try {
        auto& r = *myReadingUtil;
        auto* player = r.myPlayMp3.get();
        if (!player)
            co_return;
        if (currentVerse || adapter->lastClickedGroup < 0 || adapter->lastClickedChild < 0) {
            if (!adapter->nextLastClicked()) {
                MyUtil::launch(player->stopPlay());
                co_return;
            }
            listView->expandGroup(adapter->lastClickedGroup);
            adapter->showChild(adapter->lastClickedGroup, adapter->lastClickedChild);
        }
        const int row = adapter->rowOf(adapter->lastClickedGroup, adapter->lastClickedChild);
        if (row < 0)
            co_return;
        auto& t = *adapter->table;
        const VerseParam verse(t.getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0),
                               t.getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0),
                               t.getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
        const auto bible = adapter->getSourceDSDb(row, true);
        currentVerse = verse;
        currentBible = bible;
        if (!bible || verse.book == 0) {
            MyUtil::launch(player->stopPlay());
            co_return;
        }
        if (r.selectedAudioBible.id == MySelectedAudioBibleObj::SPEECH)
            MyUtil::launch(r.playVerseTTS(bible, verse));
        else
            co_await r.playVerseMp3(bible, verse, false);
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
    myReadingUtil->startStopButton->setImageDrawable(SpecUtil::getReadingIcon(myReadingUtil->startStopButton.get()));
    myReadingUtil->redrawPopupWindow();
}

void MyStackBookmarkResultSubPanel::stopPlayPlus()
{
    currentVerse.reset();
    pausePlayPlus();
}

QCoro::Task<> MyStackBookmarkResultSubPanel::onMyMp3ChooserListener(int id)
{
    std::weak_ptr<MyStackBookmarkResultSubPanel> weak = weak_from_this();
    MySelectedAudioBibleObj source(id);
    if (auto rows = AppUtil::getSysDataDb()->getAudioBibles(id); rows && rows->getRowCount() > 0)
        source.descriptorCode = rows->getStringValueAt(0, QStringLiteral("audio_type"));
    auto& r = *myReadingUtil;
    const int row = adapter->rowOf(adapter->lastClickedGroup, adapter->lastClickedChild);
    auto bible = adapter->getSourceDSDb(row, true);
    r.initMp3();
    MyPlayMp3* player = r.myPlayMp3.get();
    if (!bible) {
        co_await player->stopPlay();
        co_return;
    }
    r.selectedAudioBible = source;
    if (source.id == MySelectedAudioBibleObj::SPEECH) {
        const bool ready = co_await player->initTTS(bible->getLanguage());
        auto self = weak.lock();
        if (!self || self->myReadingUtil->myPlayMp3.get() != player)
            co_return;
        if (!ready) {
            co_await player->stopPlay();
            co_return;
        }
    }
    auto self = weak.lock();
    if (!self)
        co_return;
    if (!r.isPopupOpen()) {
        if (MyPlayMp3::saidNoAudioOutput())
            co_return;
        r.openReadingPopupWindow(mainPanel->state, outerLayout);
        r.hideSeekBar();
        r.selectedAudioBible = source;
    }
    co_await player->startAndPlayNext();
}
