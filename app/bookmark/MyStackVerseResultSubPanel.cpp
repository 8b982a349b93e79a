/*
 * Joins a grouped verse list to the menu that opens on each of its verses. A click or long press
 * runs through onChildClick, which records the position and calls the derived panel's
 * doResultClick; that reads the row with verseAt and builds a VerseMenu. Menu actions go to the
 * main panel or the Bible sub-panel, and changes to verse lists come back through
 * reloadingBookmarkListener, which reloads the panel. Derived panels load the adapter first and
 * then call showResults.
 */
#include "bookmark/MyStackVerseResultSubPanel.h"

#include "bookmark/MyBookmarkListener2.h"

#include "bible/MyStackBibleSubPanel.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyExpandableListView.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

namespace verse_result_detail {

// Throws a readable message where there is no Bible panel, so callers can use the result without a
// null check. Inside a menu entry the guard added by VerseMenu::add handles it.
std::shared_ptr<MyStackBibleSubPanel> bibleSubPanel()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (!sub)
        throw MyException(MyUtil::fordit2("Bible") + QStringLiteral(": ") + MyUtil::fordit2("Not_available_yet"));
    return sub;
}

} // namespace verse_result_detail

MyStackVerseResultSubPanel::MyStackVerseResultSubPanel(MyStackMainPanel* panel)
    : MyStackListSubPanel(panel), adapter(std::make_shared<MyVerseListAdapter>(listView.get()))
{
    // The base class has already built listView by now, which the adapter's constructor needs.
    listView->setAdapter(adapter);
    // A verse's one menu opens on a click; a right click or a long press is where a desktop user looks for it.
    listView->onChildLongClickListener = [this](int group, int child) {
        try {
            onChildClick(group, child);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
}

MyStackVerseResultSubPanel::~MyStackVerseResultSubPanel() noexcept = default;

void MyStackVerseResultSubPanel::onChildClick(int group, int child)
{
    // Stored before doResultClick, because an action started from there may use the position, as
    // reading aloud from the clicked verse does.
    adapter->lastClickedGroup = group;
    adapter->lastClickedChild = child;
    doResultClick(group, child);
}

void MyStackVerseResultSubPanel::showResults()
{
    // Asks only whether a bound is reached, so no full count is demanded. A single book with 5000
    // verses opens, 99 verses over many books open, and 100 over two books stay closed.
    if (adapter->getGroupCount() == 1 || adapter->hasFewerRowsThan(100))
        listView->expandAllGroups();
    else
        listView->collapseAllGroups();
    fillStackSubPanelTitleLayout();
    redraw();
}

void MyStackVerseResultSubPanel::restorePlace(const MyVerseListAdapter::Place& place)
{
    // The list counts its new rows in this build; a place asked for before it would be dropped.
    if (mainPanel && mainPanel->state)
        mainPanel->state->refreshNow();
    adapter->restorePlace(place);
}

VerseParam MyStackVerseResultSubPanel::verseAt(int row)
{
    // The table must exist and row must be valid; callers check both. An empty cell becomes 0.
    auto& t = *adapter->table;
    return VerseParam(t.getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0),
                      t.getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0),
                      t.getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
}

std::shared_ptr<MyBookmarkListener2> MyStackVerseResultSubPanel::reloadingBookmarkListener()
{
    // A dialog may outlive the panel, so the listener holds it weakly. The verse it reports is
    // ignored, and the virtual refreshSubPanel lets each derived panel reload in its own way.
    std::weak_ptr<MyStackListSubPanel> weak = weak_from_this();
    return std::make_shared<MyBookmarkListener2>([weak](const std::optional<VerseParam>&) {
        if (auto self = weak.lock())
            self->refreshSubPanel();
    });
}

// ---- The verse menu ----

MyStackVerseResultSubPanel::VerseMenu::VerseMenu(MyStackMainPanel* panel, const VerseParam& verse)
    : m_panel(panel), m_verse(verse), m_alert(MyUtil::fordit2("Please select an operation"),
                                              QStringLiteral(" (") + verse.getVerseParamText() + QStringLiteral(")"))
{
}

void MyStackVerseResultSubPanel::VerseMenu::add(const QString& text, const char* icon, std::function<void()> action)
{
    // The action runs through runGuarded, so entries can throw freely.
    m_alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)),
                               [action = std::move(action)] { MyUtil::runGuarded(action); });
}

void MyStackVerseResultSubPanel::VerseMenu::addGoToVerse()
{
    // The entries copy the panel pointer and verse instead of capturing this: the menu object is a
    // local of its caller and may be gone by the time a button is pressed.
    add(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", [panel = m_panel, verse = m_verse] {
        panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(verse.book), int(verse.chapter), int(verse.verse));
    });
}

void MyStackVerseResultSubPanel::VerseMenu::addBubbleAndComparison()
{
    add(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
        [panel = m_panel, verse = m_verse] { panel->operation_SHOW_BUBBLE_VERSE(verse); });
    add(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
        [panel = m_panel, verse = m_verse] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(verse); });
}

void MyStackVerseResultSubPanel::VerseMenu::addVerseList(std::shared_ptr<MyBookmarkListener2> listener)
{
    // The entry shares ownership of the listener, which therefore lasts until the dialog call has
    // received it.
    add(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QStringLiteral("/") +
            MyUtil::fordit2("Delete"),
        "icon_bookmark_new", [panel = m_panel, verse = m_verse, listener = std::move(listener)] {
            panel->operation_BIBLE_ADD_TO_BOOKMARK(verse, listener);
        });
}

void MyStackVerseResultSubPanel::VerseMenu::addCommentaryCopyAndShare(const std::shared_ptr<MyBibleDb>& bible)
{
    const VerseParam verse = m_verse;
    add(MyUtil::fordit2("Commentary"), "icon_comment_add",
        [verse] { MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(verse); });
    // The Bible sub-panel is looked up when the entry is pressed, not when the menu is built, so
    // the menu opens without one and only the copy or share then reports the lack.
    add(MyUtil::fordit2("Copy_verse"), "icon_copy",
        [bible, verse] { verse_result_detail::bibleSubPanel()->operation_BIBLE_COPYVERSES2(bible, verse); });
    add(MyUtil::fordit2("Share"), "icon_share",
        [bible, verse] { verse_result_detail::bibleSubPanel()->operation_BIBLE_SHARE(bible, verse); });
}

void MyStackVerseResultSubPanel::VerseMenu::show()
{
    // Added last so that it follows whatever entries the caller chose; call this once, after all
    // of them.
    m_alert.addCancelButton();
    m_alert.show();
}
