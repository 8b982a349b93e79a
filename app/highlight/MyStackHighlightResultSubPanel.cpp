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

#include <QHash>

#include <optional>

namespace highlight_result_detail {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

std::shared_ptr<MyStackBibleSubPanel> bibleSubPanel()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (!sub)
        throw MyException(tr("Bible") + QStringLiteral(": ") + tr("Not_available_yet"));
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
    listView->setOnChildClickListener([this](int group, int child) {
        try {
            adapter->lastClickedGroup = group;
            adapter->lastClickedChild = child;
            doResultClick(group, child);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    contentLayout->addView(listView);
    outerLayout->addView(contentLayout);
}

MyStackHighlightResultSubPanel::~MyStackHighlightResultSubPanel() noexcept = default;

void MyStackHighlightResultSubPanel::loadHighlightVerseList()
{
    adapter->clear();
    const auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(moduleCode));
    auto table = std::make_shared<MySearchDataStore>();
    adapter->setDataStoreAsIs(bible, table);
    const auto db = MyHighlight::getHighlightDb();
    // One pass over the module's highlights, kinds in order and verses in
    // order within each; a verse marked in several kinds is looked up once.
    const MyResultSet marks =
        db->queryRows(QStringLiteral("SELECT DISTINCT highlight_type, module_item_id FROM item_highlight "
                                     "WHERE module_id=? AND highlight_type IS NOT NULL "
                                     "ORDER BY highlight_type, module_item_id"),
                      {moduleId});
    QHash<int, VerseParam> verses;
    std::optional<int> kind;
    QString tag;
    std::shared_ptr<MyDataStore> children;
    int width = 0;
    for (const auto& mark : marks.rows) {
        const int k = mark.value(0).toInt();
        if (kind != k) {
            kind = k;
            children.reset();
            const QString name = MyHighlight::getHighlightName(k);
            if (!name.isEmpty()) {
                children = adapter->groupDS->getChildrenDS(adapter->addGroup(name.toHtmlEscaped()));
                width = children->getColumnCount();
            }
            tag = QString::number(k);
        }
        if (!children)
            continue;
        const int row = mark.value(1).toInt();
        auto found = verses.find(row);
        if (found == verses.end())
            found = verses.insert(row, bible ? bible->getVerseParam(row) : VerseParam());
        const VerseParam& verse = *found;
        const int index = table->addRow2(moduleCode, row, QString(), int(verse.book), int(verse.chapter),
                                         int(verse.verse), tag);
        auto child = std::make_shared<MyDataRow>();
        child->list.resize(width);
        child->list[MyExpandableDatastore::CHILD_OBJ] = QVariant(index);
        child->list[MyExpandableDatastore::CHILD_IMAGE] = QVariant(-1);
        children->addRow(std::move(child));
    }
    initResults(bible, table);
}

void MyStackHighlightResultSubPanel::initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table)
{
    adapter->setDataStoreAsIs(std::move(bible), table);
    if (adapter->getGroupCount() == 1 || (table && table->getRowCount() < 100))
        listView->expandAllGroups();
    else
        listView->collapseAllGroups();
    fillStackSubPanelTitleLayout();
    redraw();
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
        return [action = std::move(action)] {
            try {
                action();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
    };
    MyAlert alert(hrd::tr("Please select an operation"), QStringLiteral(" (") + verse.getVerseParamText() + QStringLiteral(")"));
    const auto add = [&alert](const QString& text, const char* icon, std::function<void()> action) {
        alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)), std::move(action));
    };
    add(hrd::tr("Go_to_verse_in_the_main_panel"), "icon_bible_go", guarded([panel, verse] {
            panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(verse.book), int(verse.chapter), int(verse.verse));
        }));
    add(hrd::tr("Delete"), "icon_highlight", guarded([weak, group, child, verseRow, verse, kind] {
            if (auto self = weak.lock())
                self->operation_DELETE_HIGHLIGHT(group, child, verseRow, verse, kind);
        }));
    add(hrd::tr("Show_bubble_help"), "icon_bubble_on", guarded([panel, verse] { panel->operation_SHOW_BUBBLE_VERSE(verse); }));
    add(hrd::tr("Comparison_of_Bible_texts"), "icon_compare",
        guarded([panel, verse] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(verse); }));
    add(hrd::tr("Verse_list") + QStringLiteral(" - ") + hrd::tr("Add_verse") + QStringLiteral("/") + hrd::tr("Delete"),
        "icon_bookmark_new", guarded([panel, verse, weak] {
            auto listener = std::make_shared<MyBookmarkListener2>([weak](const std::optional<VerseParam>&) {
                AppUIUtil::userMarksChanged();
                if (auto self = weak.lock())
                    self->loadHighlightVerseList();
            });
            panel->operation_BIBLE_ADD_TO_BOOKMARK(verse, listener);
        }));
    add(hrd::tr("Commentary"), "icon_comment_add",
        guarded([verse] { MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(verse); }));
    add(hrd::tr("Copy_verse"), "icon_copy",
        guarded([bible, verse] { hrd::bibleSubPanel()->operation_BIBLE_COPYVERSES2(bible, verse); }));
    add(hrd::tr("Share"), "icon_share", guarded([bible, verse] { hrd::bibleSubPanel()->operation_BIBLE_SHARE(bible, verse); }));
    alert.addCancelButton();
    alert.show();
}

void MyStackHighlightResultSubPanel::operation_DELETE_HIGHLIGHT(int group, int child, int verseRow,
                                                                const VerseParam& verse, int kind)
{
    std::weak_ptr<MyStackHighlightResultSubPanel> weak = weak_from_this();
    const QString message = hrd::tr("Are_you_sure_you_want_to_delete_this_item_") + QStringLiteral("\n") +
                            hrd::tr("Highlight") + QStringLiteral(": ") + MyHighlight::getHighlightName(kind) +
                            QStringLiteral("\n") + hrd::tr("Verse") + QStringLiteral(": ") + verse.getVerseParamText();
    MyUtil::msgYesNo(
        QString(), message,
        [weak, group, child, verseRow, kind] {
            auto self = weak.lock();
            if (!self)
                return;
            try {
                if (self->deleteHighlights(verseRow, kind)) {
                    AppUIUtil::userMarksChanged();
                    const MyVerseListAdapter::Place place = self->adapter->keptPlace();
                    self->adapter->removeChildren2(group, child);
                    self->redraw();
                    // The list counts its new rows in this build; a place asked for before it would be dropped.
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
    return moduleCode + QStringLiteral(" - ") + hrd::tr("Highlight");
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
