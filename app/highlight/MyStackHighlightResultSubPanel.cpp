#include "highlight/MyStackHighlightResultSubPanel.h"

#include "highlight/MyHighlight.h"

#include "bible/MyStackBibleSubPanel.h"
#include "bookmark/MyBookmarkListener2.h"
#include "bookmark/MyVerseListAdapter.h"
#include "db/MyBibleDb.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MyResultSet.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyExpandableDatastore.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "prgutil/FontProperty.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"


#include <optional>

namespace highlight_result_detail {

std::shared_ptr<MyStackBibleSubPanel> bibleSubPanel()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (!sub)
        throw MyException(MyUtil::fordit2("Bible") + QStringLiteral(": ") + MyUtil::fordit2("Not_available_yet"));
    return sub;
}

} // namespace highlight_result_detail

namespace hrd = highlight_result_detail;

MyStackHighlightResultSubPanel::MyStackHighlightResultSubPanel(MyStackMainPanel* panel, int id, const QString& code)
    : mainPanel(panel),
      listView(std::make_shared<MyExpandableListView>()),
      outerLayout(std::make_shared<LinearLayout>()),
      contentLayout(std::make_shared<LinearLayout>()),
      moduleId(id),
      moduleCode(code)
{
    outerLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->layout_width = View::MATCH_PARENT;
    contentLayout->layout_height = View::MATCH_PARENT;
    contentLayout->layout_marginTop = 10;
    listView->id = QStringLiteral("resultListView");
    listView->layout_width = View::MATCH_PARENT;
    listView->layout_height = View::MATCH_PARENT;
    adapter = std::make_shared<MyVerseListAdapter>(listView.get());
    listView->setAdapter(adapter);
    const auto verseMenu = [this](int group, int child) {
        try {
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

MyStackHighlightResultSubPanel::~MyStackHighlightResultSubPanel() noexcept = default;

void MyStackHighlightResultSubPanel::loadHighlightVerseList()
{
    adapter->clear();
    const auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(moduleCode));
    const auto db = MyHighlight::getHighlightDb();
    // The named kinds in order that the Bible has marks of, each found
    // through the kind index; a kind's verses are counted only when it is
    // opened (counting them all read every mark), and read a page at a time
    // as they come into view.
    QStringList groups;
    QList<int> shown;
    for (int k = 1;; ++k) {
        const QString name = MyHighlight::getHighlightName(k);
        if (name.isEmpty())
            break;
        if (db->queryRows(QStringLiteral("SELECT 1 FROM item_highlight WHERE module_id=? AND highlight_type=? LIMIT 1"),
                          {moduleId, k})
                .rowCount() == 0)
            continue;
        groups.append(name.toHtmlEscaped());
        shown.append(k);
    }
    std::weak_ptr<MyDictDbSQL> weakDb = db;
    auto counter = [weakDb, shown, module = moduleId](int group, int atMost) {
        const auto marks = weakDb.lock();
        if (!marks || group < 0 || group >= shown.size())
            return 0;
        if (atMost < 0)
            return marks
                ->queryValue(QStringLiteral("SELECT count(DISTINCT module_item_id) FROM item_highlight "
                                            "WHERE module_id=? AND highlight_type=?"),
                             {module, shown[group]})
                .toInt();
        return marks
            ->queryValue(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT module_item_id FROM item_highlight "
                                        "WHERE module_id=? AND highlight_type=? LIMIT ?)"),
                         {module, shown[group], atMost})
            .toInt();
    };
    auto reader = [weakDb, bible, shown, module = moduleId, code = moduleCode](int group, int first, int count) {
        QList<MyVerseListAdapter::VerseRow> out;
        const auto marks = weakDb.lock();
        if (!marks || group < 0 || group >= shown.size())
            return out;
        const MyResultSet rows = marks->queryRows(
            QStringLiteral("SELECT DISTINCT module_item_id FROM item_highlight WHERE module_id=? AND highlight_type=? "
                           "ORDER BY module_item_id LIMIT ? OFFSET ?"),
            {module, shown[group], count, first});
        for (const auto& mark : rows.rows) {
            MyVerseListAdapter::VerseRow row;
            row.code = code;
            row.rowId = mark.value(0).toInt();
            const VerseParam verse = bible ? bible->getVerseParam(*row.rowId) : VerseParam();
            row.book = int(verse.book);
            row.chapter = int(verse.chapter);
            row.verse = int(verse.verse);
            row.tag = QString::number(shown[group]);
            out.append(row);
        }
        return out;
    };
    adapter->setPagedGroupsCountedLater(bible, groups, std::move(counter), std::move(reader));
    showResults();
}

void MyStackHighlightResultSubPanel::showResults()
{
    if (adapter->getGroupCount() == 1 || adapter->hasFewerRowsThan(100))
        listView->expandAllGroups();
    else
        listView->collapseAllGroups();
    fillStackSubPanelTitleLayout();
    redraw();
}

void MyStackHighlightResultSubPanel::initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table)
{
    adapter->setDataStoreAsIs(std::move(bible), std::move(table));
    showResults();
}

void MyStackHighlightResultSubPanel::doResultClick(int group, int child)
{
    if (group == -1 || child == -1 || !adapter->table)
        return;
    const int row = adapter->rowOf(group, child);
    if (row < 0)
        return;
    auto& t = *adapter->table;
    const VerseParam verse(t.getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0),
                           t.getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0),
                           t.getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
    const int kind = MyUtil::stringToInt(t.getStringValueAt(row, QStringLiteral("TAG")), 0);
    const auto bible = adapter->getSourceDSDb(row, true);
    const int verseRow = int(t.getIntegerValueAt(row, QStringLiteral("ROWID")).value_or(-1));
    SpecUtil::hideKeyboard();
    MyStackMainPanel* panel = mainPanel;
    std::weak_ptr<MyStackHighlightResultSubPanel> weak = weak_from_this();
    const auto guarded = [](std::function<void()> action) {
        return [action = std::move(action)] { MyUtil::runGuarded(action); };
    };
    MyAlert alert(MyUtil::fordit2("Please select an operation"),
                  QStringLiteral(" (") + verse.getVerseParamText() + QStringLiteral(")"));
    const auto add = [&alert](const QString& text, const char* icon, std::function<void()> action) {
        alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)), std::move(action));
    };
    add(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", guarded([panel, verse] {
            panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(verse.book), int(verse.chapter), int(verse.verse));
        }));
    add(MyUtil::fordit2("Delete"), "icon_highlight", guarded([weak, group, child, verseRow, verse, kind] {
            if (auto self = weak.lock())
                self->operation_DELETE_HIGHLIGHT(group, child, verseRow, verse, kind);
        }));
    add(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
        guarded([panel, verse] { panel->operation_SHOW_BUBBLE_VERSE(verse); }));
    add(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
        guarded([panel, verse] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(verse); }));
    add(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QStringLiteral("/") +
            MyUtil::fordit2("Delete"),
        "icon_bookmark_new", guarded([panel, verse, weak] {
            auto listener = std::make_shared<MyBookmarkListener2>([weak](const std::optional<VerseParam>&) {
                AppUIUtil::userMarksChanged();
                if (auto self = weak.lock())
                    self->loadHighlightVerseList();
            });
            panel->operation_BIBLE_ADD_TO_BOOKMARK(verse, listener);
        }));
    add(MyUtil::fordit2("Commentary"), "icon_comment_add",
        guarded([verse] { MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(verse); }));
    add(MyUtil::fordit2("Copy_verse"), "icon_copy",
        guarded([bible, verse] { hrd::bibleSubPanel()->operation_BIBLE_COPYVERSES2(bible, verse); }));
    add(MyUtil::fordit2("Share"), "icon_share",
        guarded([bible, verse] { hrd::bibleSubPanel()->operation_BIBLE_SHARE(bible, verse); }));
    alert.addCancelButton();
    alert.show();
}

void MyStackHighlightResultSubPanel::operation_DELETE_HIGHLIGHT(int group, int child, int verseRow,
                                                                const VerseParam& verse, int kind)
{
    std::weak_ptr<MyStackHighlightResultSubPanel> weak = weak_from_this();
    const QString message = MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_") + QStringLiteral("\n") +
                            MyUtil::fordit2("Highlight") + QStringLiteral(": ") + MyHighlight::getHighlightName(kind) +
                            QStringLiteral("\n") + MyUtil::fordit2("Verse") + QStringLiteral(": ") +
                            verse.getVerseParamText();
    MyAlert::askToDelete(QString(), message,
                         [weak, group, child, verseRow, kind] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             try {
                                 if (self->deleteHighlights(verseRow, kind)) {
                                     AppUIUtil::userMarksChanged();
                                     const MyVerseListAdapter::Place place = self->adapter->keptPlace();
                                     self->adapter->removeChild(group, child);
                                     self->redraw();
                                     // The list counts its new rows in this build; a place asked for before it would be
                                     // dropped.
                                     if (self->mainPanel && self->mainPanel->state)
                                         self->mainPanel->state->refreshNow();
                                     self->adapter->restorePlace(place);
                                 }
                             } catch (...) {
                                 MyUtil::msgError(std::current_exception());
                             }
                         },
                         {});
}

bool MyStackHighlightResultSubPanel::deleteHighlights(int verseRow, int kind)
{
    const auto db = MyHighlight::getHighlightDb();
    const auto rows = db->getItemHighLight(-1, -1, moduleId, verseRow, kind);
    if (rows->getRowCount() == 0)
        return false;
    try {
        MyDbTransaction transaction(*db);
        for (int row = 0; row < rows->getRowCount(); ++row) {
            const int id = rows->getIntegerValueAt(row, QStringLiteral("id")).value_or(-1);
            db->execSQL(QStringLiteral("INSERT OR REPLACE INTO sync_deleted (table_name, table_unique_code)  "
                                       "SELECT 'item_highlight', id FROM item_highlight WHERE id=? and mod_dev_id<>0"),
                        {id});
            db->execSQL(QStringLiteral("DELETE FROM item_highlight WHERE id = ?"), {id});
        }
        transaction.commit();
    } catch (...) {
        db->initCache();
        throw;
    }
    return true;
}

void MyStackHighlightResultSubPanel::activateSubPanel() { redraw(); }

void MyStackHighlightResultSubPanel::changeNightMode()
{
    outerLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    listView->changeNightMode();
    adapter->clearTextCache();
}

QWidget* MyStackHighlightResultSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    return outerLayout->buildCustomWidget(state);
}

QString MyStackHighlightResultSubPanel::getStackSubPanelTitle()
{
    return moduleCode + QStringLiteral(" - ") + MyUtil::fordit2("Highlight");
}

void MyStackHighlightResultSubPanel::fillStackSubPanelTitleLayout()
{
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.titleStackButton->setVisibility(View::GONE);
}

void MyStackHighlightResultSubPanel::redraw()
{
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}
