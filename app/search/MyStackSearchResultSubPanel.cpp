/*
 * Fills a grouped list with search hits, verses or dictionary entries and runs the operations on
 * its rows. initResults loads the adapter, and the title, the title button, the row menus and the
 * stepping then all read their state from that adapter. A click becomes a flat row number, and the
 * kind of module behind that row decides between a verse menu, an entry menu and opening the entry
 * directly. The last clicked group and child are the shared position from which refreshing and
 * stepping go on. Menu actions run after the method that built them has returned, so they carry
 * their own copies and mostly weak references to this sub-panel.
 */
#include "search/MyStackSearchResultSubPanel.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"
#include "search/MySearching.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleReadingUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "bookmark/MyBookmarkListener2.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollController.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "prgutil/FontProperty.h"
#include "util/MyUtil.h"

#include <QEvent>
#include <QLabel>

namespace searchresultpanel_detail {

QIcon icon(const char* name) { return SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QString::fromLatin1(name)), nullptr); }

// Gives null when there is no Bible panel or its sub-panel has another type, so callers must check
// before use.
std::shared_ptr<MyStackBibleSubPanel> bibleSubPanel()
{
    auto panel = AppUIUtil::myPanels().biblePanel;
    return panel ? std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel()) : nullptr;
}

// Brings up the dictionary search panel first and hands it to the action afterwards. The callback
// has its own try block because the guard around the menu click may already have been left by
// then. Without a panel the action is dropped silently.
void inDictSearchPanel(std::function<void(MyStackMainPanel&)> action)
{
    MyUtil::launch(AppUIUtil::selectDictSearchPanel([action] {
        try {
            if (auto panel = AppUIUtil::myPanels().dictSearchPanel)
                action(*panel);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}

/// The notice over an empty list, kept as wide as the list.
class NothingFoundNotice : public QLabel {
public:
    // The list widget is the Qt parent, so it deletes the notice together with itself.
    explicit NothingFoundNotice(QWidget* list) : QLabel(list)
    {
        // updateNothingFoundNotice finds the label again by this name; changing it in one place
        // only would add a new label on each update of an empty list.
        setObjectName(QStringLiteral("nothingFoundNotice"));
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setWordWrap(true);
        // Clicks and wheel turns over the notice go through to the list beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont larger = font();
        larger.setPointSizeF(larger.pointSizeF() * 1.3);
        setFont(larger);
        // The label sits in no layout, so it has to watch the list's resize events to follow its
        // width.
        list->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        // The event is only observed; returning true would keep the list from handling its own
        // resize.
        return false;
    }
    void place()
    {
        // Leaves 10 pixels on either side: a list 400 wide gives a label 380 wide starting at 10.
        // A list narrower than 20 gives width 0 instead of a negative one. The height has room for
        // three wrapped lines.
        if (QWidget* list = parentWidget())
            setGeometry(10, 30, qMax(0, list->width() - 20), 3 * fontMetrics().height());
    }
};

} // namespace searchresultpanel_detail

namespace srp = searchresultpanel_detail;

// Builds the list once for the life of the sub-panel; initResults only refills it. The main panel
// is kept as a raw pointer, so it has to outlive this object.
MyStackSearchResultSubPanel::MyStackSearchResultSubPanel(MyStackMainPanel* panel)
    : mainPanel(panel), resultListView(std::make_shared<MySearchResultListView>()),
      contentLayout(std::make_shared<LinearLayout>())
{
    contentLayout->id = QStringLiteral("searchResultContentLayout");
    contentLayout->key = std::make_shared<GlobalKey>();
    contentLayout->orientation = LinearLayout::VERTICAL;
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    contentLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    resultListView->backgroundColor = contentLayout->backgroundColor;
    resultListView->id = QStringLiteral("resultListView");
    resultListView->setPadding(0, 0, 0, 0);
    resultListView->layout_width = View::MATCH_PARENT;
    resultListView->layout_height = View::MATCH_PARENT;
    resultListView->layout_marginTop = 10;
    // Never taller than the screen: laid out at the height of all its rows,
    // the list would build every row before it settles.
    resultListView->maxHeight = SpecUtil::getScreenHeightInPx(nullptr);
    resultListView->setOnChildClickListener([this](int group, int child) {
        MyUtil::runGuarded([&] {
            if (myReadingUtil)
                myReadingUtil->closeReadingPopupWindow();
            // The position is stored before the click is handled, so that stepping and
            // doResultClick2 go on from this row even if the handler throws or opens another
            // screen.
            resultListView->setLastClickedPosition(group, child);
            doResultClick(group, child);
        });
    });
    myReadingUtil = std::make_unique<MyBibleReadingUtil>(this, this);
}

// Defined here and not in the header because the unique_ptr member needs the full type of
// MyBibleReadingUtil, which the header only declares.
MyStackSearchResultSubPanel::~MyStackSearchResultSubPanel() noexcept = default;

// The adapter belongs to the list view; the pointer is for use on the spot, not for keeping.
MySearchResultAdapter* MyStackSearchResultSubPanel::adapter() const { return resultListView->getMyAdapter(); }

bool MyStackSearchResultSubPanel::isSecondWindow() const
{
    return mainPanel && mainPanel->getClassName() == QLatin1String("MyDictSearchPanel");
}

// The notice comes after the list has been refreshed, because it depends on the adapter's current
// rows and on the list's widget. The host panel is asked to refresh last, and only if it has a
// state.
void MyStackSearchResultSubPanel::refreshView()
{
    resultListView->refreshWidget();
    updateNothingFoundNotice();
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}

// A search for love gives love followed by a slash, ready for a count or module name to be
// appended. The text is direction-isolated so that a right-to-left query does not reorder what
// follows it.
QString MyStackSearchResultSubPanel::queryPrefix(const MySearching* searching)
{
    return searching ? MySearching::isolateDirection(searching->searchText) + QStringLiteral(" / ") : QString();
}

// ---- Sub-panel interface ----

QWidget* MyStackSearchResultSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    // The list fills the sub-panel itself: inside a column it would first be
    // laid out as tall as all its rows, and build every one of them.
    QWidget* list = resultListView->buildCustomWidget(state);
    // Must follow the build, since before it there may be no widget to carry the notice.
    updateNothingFoundNotice();
    return list;
}

// Safe to call at any time and repeatedly: it creates the label at the first empty table, then
// reuses it and only switches its visibility.
void MyStackSearchResultSubPanel::updateNothingFoundNotice()
{
    QWidget* list = resultListView->widget();
    if (!list)
        return;
    MySearchResultAdapter* a = adapter();
    // A full dictionary listing is not judged by its table, and a missing table does not count as
    // empty. Only a table that is present with zero rows brings up the notice.
    const bool empty = a->mode != QLatin1String("FULLDB") && a->sourceDS && a->sourceDS->getRowCount() == 0;
    auto* notice = list->findChild<QLabel*>(QStringLiteral("nothingFoundNotice"), Qt::FindDirectChildrenOnly);
    if (!notice) {
        if (!empty)
            return;
        notice = new srp::NothingFoundNotice(list);
    }
    // Text and colour are set on each call, so a reused label follows a change of night mode.
    notice->setText(MyUtil::fordit2("Nothing_found"));
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, LegacyExtensions::toColor(FontProperty::getProgramForeground()));
    notice->setPalette(palette);
    notice->setVisible(empty);
    // Puts the label above the list's other child widgets, which could otherwise cover it.
    notice->raise();
}

// The fallback is stored in title, so a later refreshSubPanel passes it on as a given title and no
// new one is composed.
QString MyStackSearchResultSubPanel::getStackSubPanelTitle()
{
    if (title.isEmpty())
        title = MyUtil::fordit2("Search_results");
    return title;
}

// Uses the main panel and its title bar unchecked; callers test both first. In the second window
// the text love becomes Search II. - love, with the word Search translated.
void MyStackSearchResultSubPanel::setTitleText(const QString& text)
{
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(isSecondWindow() ? MyUtil::fordit2("Search") + QStringLiteral(" II. - ") + text
                                                     : text);
}

void MyStackSearchResultSubPanel::fillStackSubPanelTitleLayout()
{
    // The title bar is shared by the whole stack, so a covered sub-panel must not write to it.
    // shared_from_this also requires that this object is already owned by a shared_ptr.
    if (!mainPanel || !mainPanel->titleBar || !mainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    setTitleText(getStackSubPanelTitle());
    auto& button = *mainPanel->titleBar->titleStackButton;
    // The button may still show what another sub-panel put there, so it starts hidden and is shown
    // again only by a branch that gives it an icon and an action.
    button.setVisibility(View::GONE);
    MySearchResultAdapter* a = adapter();
    // In a full dictionary listing the button can only create an entry, and only a MyDictDbSQL
    // offers that; other dictionaries get no button.
    if (a->mode == QLatin1String("FULLDB")) {
        if (std::dynamic_pointer_cast<MyDictDbSQL>(a->db)) {
            mainPanel->titleBar->setTitleStackImageDrawable(srp::icon("icon_new_folder"));
            button.setVisibility(View::VISIBLE);
            button.setMyTooltipText(MyUtil::fordit2("New"));
            button.setOnClickListener([this] { MyUtil::runGuarded([this] { operation_DICT_NOTE_NEW_DIALOG(); }); });
        }
        return;
    }
    // The row count is tested first because the Bible test looks at row 0, which an empty table
    // does not have.
    const bool bibleList = a->sourceDS && a->sourceDS->getRowCount() > 0 && (a->isSourceDSDbBible(0) || a->isSourceDSDbCMT());
    // A list without verses still gets a button when the stack holds a search start panel, as its
    // menu can then offer a new search.
    if (bibleList || mainPanel->getMyStackSearchStartSubPanel()) {
        mainPanel->titleBar->setTitleStackImageDrawable(srp::icon("icon_other"));
        button.setVisibility(View::VISIBLE);
        button.setMyTooltipText(MyUtil::fordit2("Other"));
        if (bibleList)
            button.setOnClickListener([this] { MyUtil::runGuarded([this] { operation_BIBLE_MENU(); }); });
        else
            button.setOnClickListener([this] { MyUtil::runGuarded([this] { operation_STARTSEARCH_MENU(); }); });
    }
}

void MyStackSearchResultSubPanel::changeNightMode()
{
    // Colours are copied into the views when they are built, so they have to be fetched again
    // here, and the notice after them.
    contentLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    resultListView->backgroundColor = contentLayout->backgroundColor;
    resultListView->changeNightMode();
    resultListView->refreshWidget();
    updateNothingFoundNotice();
}

void MyStackSearchResultSubPanel::refreshSubPanel()
{
    MySearchResultAdapter* a = adapter();
    // The remembered row stays the same pair, so next, previous and reading go on from it.
    const int group = a->lastClickedGroup;
    const int child = a->lastClickedChild;
    // The arguments are taken from the adapter that initResults is about to clear; the shared
    // pointers are passed by value, which keeps the table alive meanwhile. The present title goes
    // along, so it is kept, and position -1 leaves the choice of row to the lines below. The call
    // is virtual, so a grouped overview refills itself in its own way.
    initResults(a->db, a->sourceDS, title, a->searching, -1);
    a->lastClickedGroup = group;
    a->lastClickedChild = child;
    // The refilled list can be shorter than before, so the pair is checked against the new counts
    // before scrolling to it. With 3 children left, child 3 is already out of range.
    if (group >= 0 && child >= 0 && group < a->getGroupCount() && child < a->getChildrenCount(group))
        resultListView->showChild(group, child);
}

void MyStackSearchResultSubPanel::activateSubPanel()
{
    // Zero is the top, where a list starts anyway, so nothing needs restoring.
    if (savedScrollY != 0) {
        std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
        // The jump waits for a frame because the scroll controller has no client until the list is
        // on screen. The sub-panel may be closed in the meantime, hence the weak reference.
        MyUtil::addPostFrameCallback([weak] {
            auto self = weak.lock();
            if (self && self->resultListView->scrollController->hasClients())
                self->resultListView->scrollController->jumpTo(self->savedScrollY);
        });
    }
    resultListView->myRefresh();
}

QCoro::Task<> MyStackSearchResultSubPanel::deactivateSubPanel()
{
    // Without a client there is no position to read, and the value saved earlier stays.
    if (resultListView->scrollController->hasClients())
        savedScrollY = resultListView->getScrollY();
    if (myReadingUtil)
        myReadingUtil->closeReadingPopupWindow();
    co_return;
}

void MyStackSearchResultSubPanel::beforeCloseSubPanel()
{
    if (myReadingUtil)
        myReadingUtil->closeReadingPopupWindow();
}

// ---- Filling ----

void MyStackSearchResultSubPanel::initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table,
                                              const QString& newTitle, std::shared_ptr<MySearching> searching,
                                              int position)
{
    MySearchResultAdapter* a = adapter();
    // Drops the previous content first, so no rows or groups of an earlier list mix with the new
    // one.
    a->clear();
    int column = -1;
    auto* dict = dynamic_cast<MyDictDb*>(db.get());
    // Verses are grouped by book, which makes sense only for a Bible or a commentary and only with
    // a table to read the book from. A null db makes both casts null, and the column stays -1.
    if (table && (dynamic_cast<MyBibleDbFile*>(db.get()) || (dict && dict->isCommentary())))
        column = MySearchDataStore::COL_BOOK;
    int size = 50;
    // An e-book opened without a table is shown whole, so it gives up the size of 50 and is later
    // expanded like a short list.
    const bool ebookWhole = !table && dict && dict->isEbook();
    if (ebookWhole) {
        size = -1;
        column = -1;
    }
    a->setAndGroupDataStore(db, table, searching, column, size);
    const int groups = a->getGroupCount();
    // Short lists open at once and long ones start as closed groups: 99 rows in several groups are
    // expanded, 100 rows are not. A single group is expanded whatever its length, since closed it
    // would show only one heading.
    if (groups == 1 || (table && table->getRowCount() < 100) || ebookWhole)
        resultListView->expandAllGroups();
    else
        resultListView->collapseAllGroups();
    QString t = newTitle;
    // Only an empty title is composed. The query love, 12 rows and module ABC give these three
    // parts in this order, and a part whose source is null is left out.
    if (t.isEmpty()) {
        t = queryPrefix(searching.get());
        if (table)
            t += QLatin1Char(' ') + QString::number(table->getRowCount());
        if (db)
            t += QStringLiteral(" / ") + db->getModuleShortName();
    }
    title = t;
    // Comes after the adapter is filled and title is set, because both the text and the choice of
    // button are read from them.
    fillStackSubPanelTitleLayout();
    // The position is a zero-based child of the first group, and a negative one selects nothing.
    // One past the end is still remembered, but the list does not scroll to it.
    if (position >= 0) {
        a->lastClickedGroup = 0;
        a->lastClickedChild = position;
        resultListView->expandGroup(0);
        if (a->getGroupCount() > 0 && position < a->getChildrenCount(0))
            resultListView->showChild(0, position);
    }
    refreshView();
}

// ---- Clicks ----

void MyStackSearchResultSubPanel::doResultClick(int group, int child)
{
    MySearchResultAdapter* a = adapter();
    // A full dictionary listing has a module but no table, while hits have a table, so either of
    // them is enough. -1 stands for no row.
    if (group == -1 || child == -1 || (!a->db && !a->sourceDS))
        return;
    // From here on the group and child no longer matter; the adapter is asked by flat row.
    const int row = a->rowOf(group, child);
    SpecUtil::hideKeyboard();
    if (a->isSourceDSDbBible(row)) {
        bibleRowMenu(row);
        return;
    }
    const bool notePanel = mainPanel && mainPanel->getClassName() == QLatin1String("MyNotePanel");
    // E-book rows skip the menu and open directly. In the note panel each row that is not a Bible
    // verse opens for editing instead, whatever its dictionary.
    if (a->isSourceDSDbEBook(row) || notePanel) {
        auto dictDb = a->getSourceDSDb(row);
        const int id = a->getSourceDSRowID(row);
        if (notePanel) {
            // The note panel is looked up only once it has been selected, and the click has no
            // effect if there is none.
            MyUtil::launch(AppUIUtil::selectNotePanel([dictDb, id] {
                if (auto note = AppUIUtil::myPanels().notePanel)
                    note->operation_DICT_EDIT(dictDb, id, 0);
            }));
        } else {
            mainPanel->operation_DICT_DISPLAY(dictDb, id, a->searching, 0);
        }
        return;
    }
    dictRowMenu(row);
}

// Repeats the click on the remembered row. Since doResultClick is virtual, a grouped overview
// opens that module's hits here.
void MyStackSearchResultSubPanel::doResultClick2()
{
    MySearchResultAdapter* a = adapter();
    doResultClick(a->lastClickedGroup, a->lastClickedChild);
}

// Offers the operations for one verse. It reads the row from the table, so the adapter must have
// one.
void MyStackSearchResultSubPanel::bibleRowMenu(int row)
{
    MySearchResultAdapter* a = adapter();
    auto& table = *a->sourceDS;
    const auto book = table.getIntegerValueAt2(row, MySearchDataStore::COL_BOOK);
    const auto chapter = table.getIntegerValueAt2(row, MySearchDataStore::COL_CHAPTER);
    const auto verseNumber = table.getIntegerValueAt2(row, MySearchDataStore::COL_VERSE);
    // The three values are optional in the table, and a verse cannot be built with one of them
    // absent, so the menu is refused.
    if (!book || !chapter || !verseNumber)
        throw std::runtime_error("A Bible row without its book, chapter or verse.");
    // The cast may give null; the verse then has an empty module code and the word list entry
    // below is left out.
    auto bible = std::dynamic_pointer_cast<MyBibleDb>(a->getSourceDSDb(row, true));
    const VerseParam verse(*book, *chapter, *verseNumber, bible ? bible->getBibleModuleCode() : QString());
    const QString ref = verse.getVerseParamText();
    auto searching = a->searching;
    MyStackMainPanel* panel = mainPanel;
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    // Makes a new listener for each use. It refreshes this list after a bookmark change, and does
    // nothing if the sub-panel has been closed by then.
    const auto refreshAfter = [weak] {
        return std::make_shared<MyBookmarkListener2>([weak](const std::optional<VerseParam>&) {
            if (auto self = weak.lock())
                self->refreshSubPanel();
        });
    };
    MyAlert alert(MyUtil::fordit2("Please select an operation"), QStringLiteral(" (") + ref + QLatin1Char(')'));
    alert.messageIsHtml = false;
    // The reference capture is fine only because entry is used while this method runs; the action
    // itself is copied into the button, since it is called much later.
    const auto entry = [&](const QString& text, const char* iconName, std::function<void()> action) {
        alert.addButtonWithImage(text, srp::icon(iconName), [action] { MyUtil::runGuarded(action); });
    };
    entry(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", [panel, verse, searching] {
        panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(verse.book), int(verse.chapter), int(verse.verse), searching);
    });
    entry(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
          [panel, verse, searching] { panel->operation_SHOW_BUBBLE_VERSE(verse, searching); });
    entry(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
          [panel, verse, searching] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(verse, searching); });
    // The word list looks up a verse's words by their Strong numbers, so it needs a Bible that has
    // them.
    if (bible && bible->isStrongExist())
        entry(MyUtil::fordit2("Look_up") + QStringLiteral(": ") + MyUtil::fordit2("Word_list"),
              "icon_dict_lookup_mouse_on", [bible, verse] {
                  srp::inDictSearchPanel(
                      [bible, verse](MyStackMainPanel& p) { p.operation_LOOK_UP_ALL_WORDS_IN_VERSE(bible, verse, -1); });
              });
    // In the second window a plain search would land in the same place as the Search II. entry
    // that follows, so it is offered only elsewhere.
    if (!isSecondWindow())
        entry(MyUtil::fordit2("Search") + QStringLiteral(": ") + ref, "icon_search",
              [panel, ref] { panel->operation_SEARCH_ALL(ref); });
    entry(MyUtil::fordit2("Search") + QStringLiteral(" II.: ") + ref, "icon_dict_search",
          [ref] { srp::inDictSearchPanel([ref](MyStackMainPanel& p) { p.operation_SEARCH_ALL(ref); }); });
    entry(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QLatin1Char('/') +
              MyUtil::fordit2("Delete"),
          "icon_bookmark_new",
          [panel, verse, refreshAfter] { panel->operation_BIBLE_ADD_TO_BOOKMARK(verse, refreshAfter()); });
    entry(MyUtil::fordit2("Commentary"), "icon_comment_add",
          [verse] { MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(verse); });
    entry(MyUtil::fordit2("Copy_verse"), "icon_copy", [bible, verse] {
        if (auto sub = srp::bibleSubPanel())
            sub->operation_BIBLE_COPYVERSES2(bible, verse);
    });
    entry(MyUtil::fordit2("Share"), "icon_share", [bible, verse] {
        if (auto sub = srp::bibleSubPanel())
            sub->operation_BIBLE_SHARE(bible, verse);
    });
    // Passes false to begin with this row; the list menu passes true to begin at the start.
    entry(MyUtil::fordit2("Start_reading"), "icon_reading", [weak] {
        if (auto self = weak.lock())
            self->operation_BIBLE_READING_POPUP(false);
    });
    alert.addCancelButton();
    alert.show();
}

// Offers the operations for one dictionary entry, with further ones when the entry belongs to a
// verse.
void MyStackSearchResultSubPanel::dictRowMenu(int row)
{
    MySearchResultAdapter* a = adapter();
    auto dictDb = a->getSourceDSDb(row);
    auto* dict = dynamic_cast<MyDictDb*>(dictDb.get());
    if (!dict)
        throw std::runtime_error("The module of this row is not open.");
    const int id = a->getSourceDSRowID(row);
    const QString code = dict->getDictLookupCodeStr(id);
    const QString headword = dict->getDictCodeWordscriptTransliterationStr(id);
    // Only null counts as a failed lookup; an empty code or headword is accepted.
    if (code.isNull() || headword.isNull())
        throw std::runtime_error("An entry without its code or headword.");
    // Stays empty for ordinary dictionaries, and also when a commentary entry has no verse. The
    // verse entries below all depend on it.
    std::optional<VerseParam> verse;
    if (dict->isCommentary())
        verse = dict->getCommentaryVerseParam(id);
    const QString vref = verse ? verse->getVerseParamText() : QString();
    auto searching = a->searching;
    MyStackMainPanel* panel = mainPanel;
    MyAlert alert(MyUtil::fordit2("Please select an operation"), QStringLiteral(" (") + headword + QLatin1Char(')'));
    alert.messageIsHtml = false;
    const auto entry = [&](const QString& text, const char* iconName, std::function<void()> action) {
        alert.addButtonWithImage(text, srp::icon(iconName), [action] { MyUtil::runGuarded(action); });
    };
    entry(MyUtil::fordit2("Text"), "icon_dict",
          [panel, dictDb, id, searching] { panel->operation_DICT_DISPLAY(dictDb, id, searching, 0); });
    if (verse) {
        // A plain copy for the lambdas, which then need no check of the optional when they run.
        const VerseParam v = *verse;
        entry(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", [panel, v, searching] {
            panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(v.book), int(v.chapter), int(v.verse), searching);
        });
    }
    entry(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
          [panel, dictDb, id, searching] { panel->operation_SHOW_BUBBLE_DICT(dictDb, id, searching); });
    if (verse) {
        const VerseParam v = *verse;
        entry(MyUtil::fordit2("Show_bubble_help") + QStringLiteral(": ") + vref, "icon_bubble_on",
              [panel, v, searching] { panel->operation_SHOW_BUBBLE_VERSE(v, searching); });
        entry(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
              [panel, v, searching] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(v, searching); });
    }
    if (!isSecondWindow())
        entry(MyUtil::fordit2("Search") + QStringLiteral(": ") + code, "icon_search",
              [panel, code] { panel->operation_SEARCH_ALL(code); });
    entry(MyUtil::fordit2("Search") + QStringLiteral(" II.: ") + code, "icon_dict_search",
          [code] { srp::inDictSearchPanel([code](MyStackMainPanel& p) { p.operation_SEARCH_ALL(code); }); });
    entry(MyUtil::fordit2("Copy") + QStringLiteral(": ") + code, "icon_copy",
          [code] { MyStackBibleSubPanel::operation_COPY(code); });
    if (verse) {
        const VerseParam v = *verse;
        // A commentary brings no Bible text of its own, so the verse is copied from the Bible
        // selected at the moment of the click, not when the menu was opened.
        entry(MyUtil::fordit2("Copy_verse") + QStringLiteral(": ") + vref, "icon_copy", [v] {
            MyBiblePanel* bp = MyBiblePanel::getInstance();
            auto sub = srp::bibleSubPanel();
            if (bp && sub)
                sub->operation_BIBLE_COPYVERSES2(bp->myBiblePanelUtil->getSelectedBible(), v);
        });
    }
    alert.addCancelButton();
    alert.show();
}

// ---- List menus ----

void MyStackSearchResultSubPanel::operation_BIBLE_MENU()
{
    MySearchResultAdapter* a = adapter();
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    MyAlert alert(MyUtil::fordit2("Please_select_an_operation"));
    alert.addButtonWithImage(MyUtil::fordit2("Start_reading"), srp::icon("icon_reading"), [weak] {
        MyUtil::runGuarded([weak] {
            if (auto self = weak.lock())
                self->operation_BIBLE_READING_POPUP(true);
        });
    });
    const int rows = a->sourceDS ? a->sourceDS->getRowCount() : 0;
    // The action shares ownership of this table, so it works on the rows counted in its label even
    // if the list is refilled while the menu is open.
    auto table = a->sourceDS;
    MyStackMainPanel* panel = mainPanel;
    alert.addButtonWithImage(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") +
                                 QLatin1Char('/') + MyUtil::fordit2("Delete") + QStringLiteral(" - ") +
                                 QString::number(rows) + QLatin1Char(' ') + MyUtil::fordit2("row_s_"),
                             srp::icon("icon_bookmark_new"), [weak, table] {
                                 MyUtil::runGuarded([weak, table] {
                                     auto listener = std::make_shared<MyBookmarkListener2>(
                                         [weak](const std::optional<VerseParam>&) {
                                             if (auto self = weak.lock())
                                                 self->refreshSubPanel();
                                         });
                                     // No single verse is given; the table is passed instead, so
                                     // the dialog deals with the whole list.
                                     MyBookmarkPanelInterface::instance().showBookmarkAddDialog(listener, std::nullopt,
                                                                                                table, -1);
                                 });
                             });
    if (mainPanel->getMyStackSearchStartSubPanel())
        alert.addButtonWithImage(MyUtil::fordit2("Search") + QStringLiteral(", ") + MyUtil::fordit2("New"),
                                 srp::icon("icon_search"),
                                 [panel] { MyUtil::runGuarded([panel] { panel->operation_SEARCH_PANEL_NEW(); }); });
    alert.addCancelButton();
    alert.show();
}

void MyStackSearchResultSubPanel::operation_STARTSEARCH_MENU()
{
    MyAlert alert(MyUtil::fordit2("Please_select_an_operation"));
    MyStackMainPanel* panel = mainPanel;
    // Checked again when the menu opens, because the start panel may have left the stack since the
    // button was set up. Then only Cancel remains.
    if (mainPanel->getMyStackSearchStartSubPanel())
        alert.addButtonWithImage(MyUtil::fordit2("Search") + QStringLiteral(", ") + MyUtil::fordit2("New"),
                                 srp::icon("icon_search"),
                                 [panel] { MyUtil::runGuarded([panel] { panel->operation_SEARCH_PANEL_NEW(); }); });
    alert.addCancelButton();
    alert.show();
}

void MyStackSearchResultSubPanel::operation_DICT_NOTE_NEW_DIALOG()
{
    // Works on the module of the full listing, as the button that leads here is shown only for a
    // MyDictDbSQL. A call for another list is refused.
    auto noteDb = std::dynamic_pointer_cast<MyDictDbSQL>(adapter()->db);
    if (!noteDb)
        throw std::runtime_error("The list is not a user dictionary.");
    MyStackMainPanel* panel = mainPanel;
    MyUtil::launch(AppUIUtil::selectNotePanel([noteDb, panel] {
        if (auto note = AppUIUtil::myPanels().notePanel) {
            note->operation_DICT_EDIT_NEW_DIALOG(noteDb);
            // The new entry affects both the note panel and the panel showing this list, so each
            // is marked for a refresh.
            note->refreshPending = true;
        }
        panel->refreshPending = true;
    }));
}

// ---- Next and previous ----

void MyStackSearchResultSubPanel::operation_SEARCH_RESULT_NEXT()
{
    MySearchResultAdapter* a = adapter();
    // With more than one row the step stays inside this list and merely moves the remembered row.
    // A list of exactly one row has nowhere to go, so the step passes to the overview beneath it.
    if (!(a->getGroupCount() == 1 && a->getChildrenCount(0) == 1)) {
        resultListView->nextLastClicked();
        return;
    }
    const int count = mainPanel->getStackSubPanelCount();
    const int index = mainPanel->getStackSubPanelIndex(shared_from_this());
    // Index 0 is the bottom of the stack, with nothing underneath to step in.
    if (count < 2 || index < 1)
        return;
    auto below = mainPanel->getStackSubPanel(index - 1);
    if (!below || below->getSubPanelClassName() != QLatin1String("MyStackSearchGroupSubPanel"))
        return;
    auto group = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(below);
    // Going back can release the last reference to this sub-panel. The local shared pointer keeps
    // the overview alive, and no member of this object may be used after this line.
    mainPanel->goBack();
    group->operation_SEARCH_RESULT_NEXT();
    // Opens the row just reached. From the single hit of the first module, the step thus leads
    // straight to the hits of the second one.
    group->doResultClick2();
}

// The counterpart of the step forward: inside a longer list it moves one row up, and from a single
// row it goes back to the list beneath and opens the row before.
void MyStackSearchResultSubPanel::operation_SEARCH_RESULT_PREV()
{
    MySearchResultAdapter* a = adapter();
    if (!(a->getGroupCount() == 1 && a->getChildrenCount(0) == 1)) {
        resultListView->prevLastClicked();
        return;
    }
    const int count = mainPanel->getStackSubPanelCount();
    const int index = mainPanel->getStackSubPanelIndex(shared_from_this());
    if (count < 2 || index < 1)
        return;
    auto below = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(mainPanel->getStackSubPanel(index - 1));
    if (!below)
        return;
    // As in the step forward, only the local pointer may be used once this sub-panel has left the
    // stack.
    mainPanel->goBack();
    below->operation_SEARCH_RESULT_PREV();
    below->doResultClick2();
}
