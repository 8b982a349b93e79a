/*
 * Builds the grouped module list from which dictionaries, commentaries, e-books and notes are
 * opened, and carries out the click on a row. loadDictionaries empties the adapter, adds groups
 * and module rows, then has refreshLastUsed fill the first group from the reading history. Rows
 * carry their target in their objects: a module code, and for a last-used row also an index into
 * lastUsedParams, so those rows and that vector have to change together. doResultClick reads them
 * back and displays one entry, opens it in the editor, or lists a whole module in the search
 * result sub-panel. Note mode narrows groups, modules and clicks to user databases.
 */
#include "dict/MyStackDictDbListSubPanel.h"

#include "dict/MyDictPanel.h"
#include "dict/MyDictPanelUtil.h"
#include "dict/MyGroupedListUtil.h"

#include "db/MyDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "history/MyHistory.h"
#include "history/MyHistoryCategory.h"
#include "history/MyHistoryItem.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

namespace dict_list_detail {

// Gives null both for a null database and for one of another kind, so callers test the result. The
// pointer is borrowed: the shared pointer it came from must outlive it.
MyDictDb* asDict(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

bool isUserDb(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDbSQL*>(db.get()) != nullptr; }

/// A note of a user database that was deleted meanwhile (on another device,
/// through the sync); a row for it would open an editor on nothing.
bool isGoneNote(const std::shared_ptr<MyDb>& db, qint64 entryId)
{
    auto* sql = dynamic_cast<MyDictDbSQL*>(db.get());
    // Databases that are not user databases answer false without a query, so their history rows
    // stay. For a user database a count of 0 means the row is gone.
    return sql && sql->queryValue(QStringLiteral("SELECT count(*) FROM item WHERE id=?"), {entryId}).toInt() == 0;
}

/// A user database is an e-book unless it is a commentary.
bool isEbook(const std::shared_ptr<MyDb>& db)
{
    auto* dict = asDict(db);
    // The second half counts a user database as an e-book even when its own isEbook says no. The
    // word dictionary group relies on this to keep user databases out.
    return dict && (dict->isEbook() || (isUserDb(db) && !dict->isCommentary()));
}

// The most rows in the last-used group. As a module gets one row there, this is also the number of
// different modules it can show.
constexpr int kLastUsedLimit = 7;

} // namespace dict_list_detail

namespace dld = dict_list_detail;

// The adapter is made from listView, which belongs to the base class and so exists before this
// class's members are initialised. The list is filled at once; a later change of modules needs
// refreshSubPanel.
MyStackDictDbListSubPanel::MyStackDictDbListSubPanel(MyStackMainPanel* panel, bool noteMode)
    : MyStackListSubPanel(panel, TopMargin::OnColumn),
      adapter(std::make_shared<MyExpandableListAdapter>(listView.get())), isNoteMode(noteMode)
{
    listView->setAdapter(adapter);
    loadDictionaries(noteMode);
}

MyStackDictDbListSubPanel::~MyStackDictDbListSubPanel() noexcept = default;

void MyStackDictDbListSubPanel::loadDictionaries(bool noteMode)
{
    isNoteMode = noteMode;
    // Removing the groups makes the old index meaningless, and refreshLastUsed does nothing while
    // it is -1. It gets a real value again when the group is added below.
    lastUsedGroupIndex = -1;
    adapter->removeAll();
    auto* registry = MyDbUtil::getInstance();
    const auto& dbs = registry->dictDbV;

    using Test = std::function<bool(const std::shared_ptr<MyDb>&)>;
    // One group to be offered. test stays null for the last-used group, filled from the history,
    // and for translations, taken from transDbV; calling an empty std::function would throw, so
    // the loop branches off before test in both cases.
    struct GroupSpec {
        QString title;
        bool inNoteMode;
        Test test;
        bool translations = false;
    };
    const auto kind = [](const std::shared_ptr<MyDb>& db) { return dld::asDict(db); };
    // The order here is the order on screen, and the loop below knows entries 0 (last used) and 1
    // (e-books) by their position. Moving them means changing those checks too.
    const QList<GroupSpec> groups{
        {MyUtil::fordit2("Last_used"), true, nullptr},
        {MyUtil::fordit2("E_books"), true, [](const std::shared_ptr<MyDb>& db) { return dld::isEbook(db); }},
        {MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Strong_number") +
             QStringLiteral(")"),
         false, [kind](const std::shared_ptr<MyDb>& db) { return kind(db) && kind(db)->isHebrewOrGreek(); }},
        {MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Word") + QStringLiteral(")"), false,
         [kind](const std::shared_ptr<MyDb>& db) {
             // Takes what the Strong, commentary and e-book tests leave over. A user database
             // cannot land here, as it is either a commentary or counts as an e-book.
             return kind(db) && !kind(db)->isHebrewOrGreek() && !kind(db)->isCommentary() && !dld::isEbook(db);
         }},
        {MyUtil::fordit2("Commentaries") + QStringLiteral(" (") + MyUtil::fordit2("Verse") + QStringLiteral(")"), true,
         [kind](const std::shared_ptr<MyDb>& db) { return kind(db) && kind(db)->isCommentary(); }},
        {MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Translate") + QStringLiteral(")"),
         false, nullptr, true},
    };
    int ebookGroup = -1;
    for (int g = 0; g < groups.size(); ++g) {
        const GroupSpec& groupDef = groups.at(g);
        if (noteMode && !groupDef.inNoteMode)
            continue;
        // Added even though it is still empty, so that it stands first; its rows come from
        // refreshLastUsed after the loop.
        if (g == 0) {
            lastUsedGroupIndex = adapter->addGroup(groupDef.title);
            continue;
        }
        QList<std::shared_ptr<MyDb>> modules;
        if (groupDef.translations) {
            for (const auto& db : registry->transDbV)
                if (db)
                    modules << db;
        } else {
            for (const auto& db : dbs)
                if (db && groupDef.test(db) && (!noteMode || dld::isUserDb(db)))
                    modules << db;
        }
        // Empty groups are left out, so g and the adapter's index can differ: in note mode without
        // e-books, the commentaries at g 4 come directly after the last-used group. That is why
        // the returned index is kept, not g.
        if (modules.isEmpty())
            continue;
        const int group = adapter->addGroup(groupDef.title);
        if (g == 1)
            ebookGroup = group;
        for (const auto& db : modules) {
            auto* dict = dld::asDict(db);
            // A translation module need not be a MyDictDb, so its code then comes from the general
            // database call.
            const QString code = dict ? dict->getDictModuleCode() : db->getDbModuleCode();
            MyGroupedListUtil::Row row;
            row.title = db->getModuleShortName();
            row.subtitle = db->getModuleName();
            // doResultClick reads the code back from obj2 to find the module; image holds the same
            // code for the picture.
            row.obj2 = code;
            row.image = code;
            row.image2 = SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_arrow_next")),
                                                    listView.get());
            row.badge = QString::number(db->getItemRowCount());
            MyGroupedListUtil::addRow(*adapter, group, row);
        }
    }
    refreshLastUsed();
    adapter->setChildIconVisible();
    adapter->setChildSubTitleVisible();
    adapter->setChildIcon2Visible();
    adapter->setChildBadgeVisible();
    if (noteMode) {
        listView->expandAllGroups();
    } else if (ebookGroup >= 0) {
        listView->expandGroup(ebookGroup);
    }
    redraw();
}

void MyStackDictDbListSubPanel::refreshLastUsed()
{
    if (lastUsedGroupIndex == -1)
        return;
    const int group = lastUsedGroupIndex;
    // An empty group counts as expanded, so the first fill after loadDictionaries opens it. One
    // with rows that the user has closed stays closed over a refresh.
    const bool wasExpanded = adapter->getChildrenCount(group) == 0 || adapter->isGroupExpanded(group);
    adapter->removeChildren(group);
    lastUsedParams.removeAllElements();
    // Modules that already have a row. The first usable entry in the history's order wins, and
    // further entries of that module are passed over.
    QStringList seen;
    const auto history = MyDictPanelUtil::getLastDictHistory();
    bool full = false;
    for (auto& day : history->categoryV) {
        for (auto& item : day.itemV) {
            if (!item.dictParam)
                continue;
            // A copy, so that fillDictParam below does not write into the history's own item.
            MyDictParam param = *item.dictParam;
            const auto db = MyDbUtil::getDictDb(param.moduleCode);
            auto* dict = dld::asDict(db);
            // The order matters: the note check runs a database query and comes last, after the
            // cheap tests. A deleted note is skipped before its module enters seen, so another
            // entry of the same module can still get the row.
            if (!dict || (isNoteMode && !dld::isUserDb(db)) || seen.contains(param.moduleCode) ||
                dld::isGoneNote(db, param.entryId))
                continue;
            if (param.code.isNull() || param.headword.isNull())
                param.fillDictParam();
            seen << param.moduleCode;
            // The word-script form already begins with the number: "G3 Ἀβαδδών", not "G3 G3 Ἀβαδδών".
            const QString text = dict->isHebrewOrGreek() ? dict->getDictCodeWordscriptStr(int(param.entryId))
                                                         : dict->getDictLookupCodeStr(int(param.entryId));
            MyGroupedListUtil::Row row;
            row.title = QStringLiteral("* ") + text;
            row.subtitle = param.moduleCode;
            // The size before the add is the index this reference is about to get: the first row
            // keeps 0, the second 1.
            row.obj = lastUsedParams.size();
            row.obj2 = param.moduleCode;
            row.image = param.moduleCode;
            row.image2 = SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_arrow_next")),
                                                    listView.get());
            lastUsedParams.add(param);
            MyGroupedListUtil::addRow(*adapter, group, row);
            if (lastUsedParams.size() >= dld::kLastUsedLimit) {
                full = true;
                break;
            }
        }
        // The inner break leaves just the current day, so the outer loop has to be ended as well.
        if (full || lastUsedParams.size() >= dld::kLastUsedLimit)
            break;
    }
    if (wasExpanded)
        listView->expandGroup(group);
    redraw();
}

void MyStackDictDbListSubPanel::doResultClick(int group, int child)
{
    if (group == -1 || child == -1)
        return;
    SpecUtil::hideKeyboard();
    if (group == lastUsedGroupIndex) {
        const int index = adapter->getChildObj(group, child).toInt();
        if (index < 0 || index >= lastUsedParams.size())
            return;
        const MyDictParam param = lastUsedParams.get(index);
        const auto db = MyDbUtil::getDictDb(param.moduleCode);
        if (!db)
            return;
        // In note mode a last-used row goes straight to the editor, at the cursor position kept in
        // the history.
        if (isNoteMode && dld::isUserDb(db)) {
            mainPanel->operation_DICT_EDIT(db, int(param.entryId), param.position);
            return;
        }
        // A commentary here goes with the Bible: it opens at the verse read now, as from its module's row.
        if (auto* window = dynamic_cast<MyDictPanel*>(mainPanel);
            window && !isNoteMode && window->showCommentaryAtBibleVerse(db))
            return;
        mainPanel->operation_DICT_DISPLAY(db, int(param.entryId), nullptr, param.position);
        return;
    }
    const QString code = adapter->getChildObj2(group, child).toString();
    const auto db = MyDbUtil::getDictDb(code);
    // A module row whose module is gone raises an error, whereas a last-used row in the same state
    // is ignored above.
    if (!db)
        throw MyException(MyUtil::fordit2("Module_not_installed") + QStringLiteral(": ") + code);
    const auto result = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(mainPanel->openMyStackSearchResultSubPanel());
    if (!result)
        return;
    // The whole module is listed: no table, no search, no row to go to.
    const QString title = db->getModuleShortName();
    // This result panel gets its title now and its rows later through runInMainThread. The weak
    // pointer lets the rows be dropped if the panel has been closed by then, while the captured db
    // keeps the database alive until the call.
    if (result->getSubPanelClassName() == QLatin1String("MyStackSearchAnalyzerSubPanel")) {
        result->title = title;
        std::weak_ptr<MyStackSearchResultSubPanel> weak = result;
        MyUtil::runInMainThread([weak, db, title] {
            if (const auto later = weak.lock())
                later->initResults(db, nullptr, title, nullptr, -1);
        });
        return;
    }
    result->initResults(db, nullptr, title, nullptr, -1);
    // A commentary opens at the verse the Bible panel reads, and from there follows its
    // chapters; the list of all its entries is one step back.
    if (!isNoteMode)
        if (auto* window = dynamic_cast<MyDictPanel*>(mainPanel))
            window->showCommentaryAtBibleVerse(db);
}

QString MyStackDictDbListSubPanel::getStackSubPanelTitle()
{
    if (isNoteMode)
        return MyUtil::fordit2("Note");
    return MyUtil::fordit2("Dictionary") + QStringLiteral("/") + MyUtil::fordit2("Commentary") + QStringLiteral("/") +
           MyUtil::fordit2("E_book");
}

void MyStackDictDbListSubPanel::fillStackSubPanelTitleLayout()
{
    auto* bar = titleBarOnTop();
    if (!bar)
        return;
    bar->titleStackTextView->setText(getStackSubPanelTitle());
    // The button in the title bar starts a download, which has no place among notes, so note mode
    // hides it and sets no listener.
    if (isNoteMode) {
        bar->titleStackButton->setVisibility(View::GONE);
        return;
    }
    bar->setTitleStackImageDrawable(SpecUtil::getDownloadIcon(bar->titleStackButton.get()));
    bar->titleStackButton->setVisibility(View::VISIBLE);
    bar->titleStackButton->setMyTooltipText(MyUtil::fordit2("Download"));
    bar->titleStackButton->setOnClickListener([] {
        try {
            // With every other kind switched off, the download window is asked for the EBOOK
            // category alone. The parameters go into a shared static field, so they have to be set
            // before the window is opened.
            DownloadStartParameters p;
            p.category = QStringLiteral("EBOOK");
            p.ask = false;
            p.bibles = p.dictionaries = p.crossReferences = p.wordTranslations = p.maps = false;
            AppUIUtil::downloadStartParameters = p;
            AppUIUtil::openDownloadWindow2();
        } catch (...) {
            // Errors are shown here so that none leaves the click handler.
            MyUtil::msgError(std::current_exception());
        }
    });
}
