/*
 * Shows the highlighted verses of one module, grouped by kind of highlight, and deletes a verse's
 * marks of one kind on request. Loading only finds out which kinds occur; the adapter gets two
 * callbacks that count and read the verses later. A click looks up the table row behind the list
 * entry and offers a menu for its verse. Deleting changes the database first and then takes the
 * single row out of the list, without loading it again.
 */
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

MyStackHighlightResultSubPanel::MyStackHighlightResultSubPanel(MyStackMainPanel* panel, int id, const QString& code)
    : MyStackVerseResultSubPanel(panel), moduleId(id), moduleCode(code)
{
}

MyStackHighlightResultSubPanel::~MyStackHighlightResultSubPanel() noexcept = default;

// The constructor only stores the module, so the caller has to start the load. moduleId selects
// the marks and moduleCode the Bible, and the two must belong together.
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
    // The first kind without a name ends the loop, so named kinds must be numbered from 1 without
    // a gap; one after a gap would not be listed.
    for (int k = 1;; ++k) {
        const QString name = MyHighlight::getHighlightName(k);
        if (name.isEmpty())
            break;
        if (db->queryRows(QStringLiteral("SELECT 1 FROM item_highlight WHERE module_id=? AND highlight_type=? LIMIT 1"),
                          {moduleId, k})
                .rowCount() == 0)
            continue;
        // Both lists grow together, so a group's index finds its kind. If only kinds 1 and 3 have
        // marks, shown is [1, 3] and group 1 stands for kind 3.
        groups.append(name.toHtmlEscaped());
        shown.append(k);
    }
    // The adapter keeps the callbacks after this method returns. A weak pointer keeps them from
    // holding the database open; once it is gone they report no verses. The module and kinds are
    // captured by value, so a later change of the fields does not reach them.
    std::weak_ptr<MyDictDbSQL> weakDb = db;
    auto counter = [weakDb, shown, module = moduleId](int group, int atMost) {
        const auto marks = weakDb.lock();
        if (!marks || group < 0 || group >= shown.size())
            return 0;
        // A negative atMost asks for the exact number. Otherwise the inner LIMIT stops the
        // counting early: with 500 marked verses and atMost 100 the answer is 100. DISTINCT counts
        // a verse once even when several ranges of the kind lie on it.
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
        // The fixed order keeps pages from overlapping or skipping verses. With first 50 and count
        // 25, the query passes over 50 verses and returns at most the next 25.
        const MyResultSet rows = marks->queryRows(
            QStringLiteral("SELECT DISTINCT module_item_id FROM item_highlight WHERE module_id=? AND highlight_type=? "
                           "ORDER BY module_item_id LIMIT ? OFFSET ?"),
            {module, shown[group], count, first});
        for (const auto& mark : rows.rows) {
            MyVerseListAdapter::VerseRow row;
            row.code = code;
            row.rowId = mark.value(0).toInt();
            // Without a Bible the row still appears, with the default verse values.
            const VerseParam verse = bible ? bible->getVerseParam(*row.rowId) : VerseParam();
            row.book = int(verse.book);
            row.chapter = int(verse.chapter);
            row.verse = int(verse.verse);
            // The kind travels with the row as text; doResultClick reads it back from the TAG
            // column to know what to delete.
            row.tag = QString::number(shown[group]);
            out.append(row);
        }
        return out;
    };
    adapter->setPagedGroupsCountedLater(bible, groups, std::move(counter), std::move(reader));
    showResults();
}

// Shows a table that is already filled, without querying the highlight database.
void MyStackHighlightResultSubPanel::initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table)
{
    adapter->setDataStoreAsIs(std::move(bible), std::move(table));
    showResults();
}

void MyStackHighlightResultSubPanel::doResultClick(int group, int child)
{
    if (group == -1 || child == -1 || !adapter->table)
        return;
    // Group and child are positions in the list; the columns are read by table row, so the pair is
    // translated first.
    const int row = adapter->rowOf(group, child);
    if (row < 0)
        return;
    auto& t = *adapter->table;
    const VerseParam verse = verseAt(row);
    const int kind = MyUtil::stringToInt(t.getStringValueAt(row, QStringLiteral("TAG")), 0);
    const auto bible = adapter->getSourceDSDb(row, true);
    const int verseRow = int(t.getIntegerValueAt(row, QStringLiteral("ROWID")).value_or(-1));
    SpecUtil::hideKeyboard();
    // The menu action can run after the panel has been closed, so it holds the panel weakly and
    // does nothing when it is gone.
    std::weak_ptr<MyStackHighlightResultSubPanel> weak = weakSelf<MyStackHighlightResultSubPanel>();
    VerseMenu menu(mainPanel, verse);
    menu.addGoToVerse();
    menu.add(MyUtil::fordit2("Delete"), "icon_highlight", [weak, group, child, verseRow, verse, kind] {
        if (auto self = weak.lock())
            self->operation_DELETE_HIGHLIGHT(group, child, verseRow, verse, kind);
    });
    menu.addBubbleAndComparison();
    menu.addVerseList(reloadingBookmarkListener());
    menu.addCommentaryCopyAndShare(bible);
    menu.show();
}

void MyStackHighlightResultSubPanel::operation_DELETE_HIGHLIGHT(int group, int child, int verseRow,
                                                                const VerseParam& verse, int kind)
{
    std::weak_ptr<MyStackHighlightResultSubPanel> weak = weakSelf<MyStackHighlightResultSubPanel>();
    const QString message = MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_") + QStringLiteral("\n") +
                            MyUtil::fordit2("Highlight") + QStringLiteral(": ") + MyHighlight::getHighlightName(kind) +
                            QStringLiteral("\n") + MyUtil::fordit2("Verse") + QStringLiteral(": ") +
                            verse.getVerseParamText();
    // The answer comes later, so the panel is looked up again before anything is deleted.
    MyAlert::askToDelete(QString(), message,
                         [weak, group, child, verseRow, kind] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             try {
                                 if (self->deleteHighlights(verseRow, kind)) {
                                     // The place is noted before the row goes and restored after
                                     // the redraw. When nothing was deleted, the list stays as it
                                     // is.
                                     const MyVerseListAdapter::Place place = self->adapter->keptPlace();
                                     self->adapter->removeChild(group, child);
                                     self->redraw();
                                     self->restorePlace(place);
                                 }
                             } catch (...) {
                                 // Shows the error here instead of letting it leave the callback;
                                 // the row then stays in the list.
                                 MyUtil::msgError(std::current_exception());
                             }
                         },
                         {});
}

// Deletes all ranges of the kind on the verse, not just one, because the list shows them as a
// single row. Returns false when none are stored.
bool MyStackHighlightResultSubPanel::deleteHighlights(int verseRow, int kind)
{
    const auto db = MyHighlight::getHighlightDb();
    const auto rows = db->getItemHighLight(-1, -1, moduleId, verseRow, kind);
    if (rows->getRowCount() == 0)
        return false;
    try {
        // The ranges go together: they are committed only after the last delete has succeeded.
        MyDbTransaction transaction(*db);
        for (int row = 0; row < rows->getRowCount(); ++row) {
            const int id = rows->getIntegerValueAt(row, QStringLiteral("id")).value_or(-1);
            db->deleteItemHighlight(id);
        }
        transaction.commit();
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so the cache is set
        // up again after the uncommitted deletes have ended. The error then goes on to the caller,
        // which shows it.
        db->initCache();
        throw;
    }
    return true;
}

// Coming back to the panel only redraws it; the marks are not queried again here.
void MyStackHighlightResultSubPanel::activateSubPanel() { redraw(); }

void MyStackHighlightResultSubPanel::changeNightMode()
{
    outerLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    listView->changeNightMode();
    // Drops the cached row texts so that they are made anew after the mode changed.
    adapter->clearTextCache();
}

QString MyStackHighlightResultSubPanel::getStackSubPanelTitle()
{
    return moduleCode + QStringLiteral(" - ") + MyUtil::fordit2("Highlight");
}

void MyStackHighlightResultSubPanel::fillStackSubPanelTitleLayout()
{
    auto* bar = titleBarOnTop();
    if (!bar)
        return;
    bar->titleStackTextView->setText(getStackSubPanelTitle());
    bar->titleStackButton->setVisibility(View::GONE);
}
