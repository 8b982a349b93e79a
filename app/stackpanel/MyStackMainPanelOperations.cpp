// The requests other parts of the program address to a main panel.
#include "stackpanel/MyStackMainPanel.h"

#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyDictItemSubPanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MySearchStartSubPanelInterface.h"
#include "util/MyUtil.h"

namespace {

// Gives null both for a null sub-panel and for one that does not implement Interface, so callers
// test the result before using it. The raw pointer does not own the sub-panel; something else has
// to hold it while the pointer is in use.
template <class Interface>
Interface* subPanelAs(const MySubPanelPtr& subPanel)
{
    return dynamic_cast<Interface*>(subPanel.get());
}

/// The code a dictionary-like module goes by.
QString dictModuleCodeOf(const std::shared_ptr<MyDb>& db)
{
    // A dynamic_cast of a null pointer is null, so a missing database falls through to the last
    // line and gives an empty code. A MyDictDb goes by its dictionary code; another kind of
    // database goes by its general module code.
    if (auto* dict = dynamic_cast<MyDictDb*>(db.get()))
        return dict->getDictModuleCode();
    return db ? db->getDbModuleCode() : QString();
}

} // namespace

void MyStackMainPanel::openDictChapterPopupWindow()
{
    // Goes through the get call, not the open call the display and edit operations use; without a
    // matching sub-panel nothing happens.
    if (auto* entry = subPanelAs<MyDictItemSubPanelInterface>(getMyStackDictItemSubPanel()))
        entry->openChapterPopupWindow();
}

void MyStackMainPanel::closeDictChapterPopupWindow()
{
    if (auto* entry = subPanelAs<MyDictItemSubPanelInterface>(getMyStackDictItemSubPanel()))
        entry->closeChapterPopupWindow();
}

QCoro::Task<> MyStackMainPanel::operation_BIBLE_PANEL()
{
    // Only the selection of the Bible panel is awaited. When a split type is set, the chooser is
    // called directly and the task ends as soon as that call returns.
    if (AppUIUtil::splitType.isEmpty())
        co_await AppUIUtil::selectBiblePanel();
    else
        MyBiblePanelInterface::instance().splitWindowMenuChooser();
}

void MyStackMainPanel::operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int book, int chapter, int verse,
                                                              std::shared_ptr<MySearching> searching)
{
    // The search is wrapped in a QVariant only when there is one. A null pointer becomes an
    // invalid QVariant, not a valid one holding null, so validity alone shows whether a search
    // came along.
    MyBiblePanelInterface::instance().fillBibleWithOneChapter(
        VerseParam(book, chapter, verse, QString(), searching ? QVariant::fromValue(searching) : QVariant()));
    // Launched, not awaited, because this method is no coroutine; the chapter has been requested
    // before the selection starts.
    MyUtil::launch([]() -> QCoro::Task<> { co_await AppUIUtil::selectBiblePanel(); });
}

void MyStackMainPanel::operation_DICT_DISPLAY(const std::shared_ptr<MyDb>& dictDb, int entryId,
                                              std::shared_ptr<MySearching> searching, qint64 position)
{
    // An id of -1 stands for no entry. The test comes before the open call, so such a request
    // leaves the stack of sub-panels as it was.
    if (entryId == -1)
        return;
    // The sub-panel receives the module's code, not the database object.
    if (auto* entry = subPanelAs<MyDictItemSubPanelInterface>(openMyStackDictItemSubPanel()))
        entry->fillDictWithThisId2(entryId, dictModuleCodeOf(dictDb), std::move(searching), position);
}

void MyStackMainPanel::operation_DICT_EDIT(const std::shared_ptr<MyDb>& dictDb, int entryId, qint64 position)
{
    if (entryId == -1)
        return;
    // The same fill call as in operation_DICT_DISPLAY, but addressed to the note editor and with
    // no search passed along.
    if (auto* editor = subPanelAs<MyDictItemSubPanelInterface>(openMyStackNoteItemEditSubPanel()))
        editor->fillDictWithThisId2(entryId, dictModuleCodeOf(dictDb), nullptr, position);
}

void MyStackMainPanel::operation_DICT_EDIT_NEW_DIALOG(const std::shared_ptr<MyDictDbSQL>& noteDb)
{
    try {
        // The dialog's callback may run when this panel is already gone. The weak pointer lets it
        // notice that without keeping the panel alive, while noteDb is captured as a shared
        // pointer and so stays valid.
        const std::weak_ptr<MyStackMainStatefulWidget> weak = weak_from_this();
        MyDictPanelInterface::instance().showNoteAddDialog(noteDb, 0, [weak, noteDb](int noteId) {
            auto self = std::static_pointer_cast<MyStackMainPanel>(weak.lock());
            // Ends when no note was made (-1) or the panel no longer exists. Otherwise self holds
            // the panel until the callback returns.
            if (noteId == -1 || !self)
                return;
            // The callback needs its own try: once showNoteAddDialog has returned, the outer one
            // no longer covers it.
            try {
                // The editor is opened and the code read before the panel selection is launched,
                // so fill depends on neither self nor noteDb. Its copy of the shared pointer keeps
                // the editor alive until fill is destroyed.
                const MySubPanelPtr editor = self->openMyStackNoteItemEditSubPanel();
                const QString code = noteDb ? noteDb->getDictModuleCode() : QString();
                // A named function, not a lambda temporary inside a co_await: the
                // compiler destroys such a temporary twice, and the editor it holds
                // loses a reference it never had (freed twice at teardown).
                std::function<void()> fill = [editor, code, noteId] {
                    if (auto* e = subPanelAs<MyDictItemSubPanelInterface>(editor))
                        e->fillNewEntry(noteId, code);
                };
                MyUtil::launch(AppUIUtil::selectNotePanel(std::move(fill)));
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    } catch (...) {
        // Reached by errors raised while the dialog is being opened.
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackMainPanel::operation_BIBLE_ADD_TO_BOOKMARK(const VerseParam& verse,
                                                       std::shared_ptr<MyBookmarkListener2> listener)
{
    // The dialog call takes one verse or a set of rows. This operation fills the verse and passes
    // null rows; operation_BIBLE_ADD_TO_BOOKMARK2 passes nullopt and the rows.
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(std::move(listener), verse, nullptr, -1);
}

void MyStackMainPanel::operation_BIBLE_ADD_TO_BOOKMARK2(std::shared_ptr<MySearchDataStore> rows,
                                                        std::shared_ptr<MyBookmarkListener2> listener)
{
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(std::move(listener), std::nullopt, std::move(rows), -1);
}

void MyStackMainPanel::operation_SHOW_BUBBLE_VERSE(const VerseParam& verse, std::shared_ptr<MySearching> searching)
{
    MyBubbleInterface::instance().showBubbleVerse(verse, std::move(searching));
}

void MyStackMainPanel::operation_SHOW_BUBBLE_COMPARE_VERSES(const VerseParam& verse,
                                                            std::shared_ptr<MySearching> searching)
{
    MyBubbleInterface::instance().showBubbleCompareVerses(verse, std::move(searching));
}

void MyStackMainPanel::operation_SHOW_BUBBLE_DICT(const std::shared_ptr<MyDb>& dictDb, int entryId,
                                                  std::shared_ptr<MySearching> searching)
{
    // As with the display operation, -1 means there is no entry to show.
    if (entryId == -1)
        return;
    MyBubbleInterface::instance().showBubbleDict(dictDb, entryId, std::move(searching));
}

void MyStackMainPanel::operation_LOOK_UP_ALL_WORDS_IN_VERSE(const std::shared_ptr<MyBibleDb>& bibleDb,
                                                            const VerseParam& verse, int rowHint)
{
    // Tested in this order because the second condition calls into the database object.
    if (!bibleDb || !bibleDb->isStrongExist())
        return;
    // The holder works in both directions: it carries rowHint into getDictStrongRows and is read
    // afterwards for the dictionary database and the row handed to the result list.
    MyStrongRowsHolder holder;
    holder.rowHint = rowHint;
    const auto rows = MyBiblePanelInterface::instance().getDictStrongRows(bibleDb, verse, holder);
    // Leaves before the search sub-panel is opened, so a verse without rows does not change what
    // is shown.
    if (!rows)
        return;
    // If fordit2 gives "Hits", the verse text is "John 3:16" and the module code is "KJV", the
    // title reads "Hits John 3:16 / KJV".
    const QString title = MyUtil::fordit2(QStringLiteral("Hits_")) + QStringLiteral(" ") + verse.getVerseParamText()
        + QStringLiteral(" / ") + bibleDb->getDbModuleCode();
    operation_INIT_SEARCH_RESULT(holder.dictDb, rows, title, holder.row);
}

void MyStackMainPanel::operation_INIT_SEARCH_RESULT(const std::shared_ptr<MyDb>& db,
                                                    std::shared_ptr<MySearchDataStore> rows, const QString& title,
                                                    int row)
{
    // The rows are ready-made results, so no search is started here; they are moved on, and the
    // local pointer must not be used after this call.
    if (auto* start = subPanelAs<MySearchStartSubPanelInterface>(openMyStackSearchStartSubPanel()))
        start->initResults(db, std::move(rows), title, nullptr, row);
}

// Common path of the three search operations, which differ only in the filters:
// operation_SEARCH_ALL passes "ALL" for both sides, the other two for one side only.
void MyStackMainPanel::searchInStartSubPanel(const QString& text, const QString& bibleFilter,
                                             const QString& dictFilter)
{
    auto* start = subPanelAs<MySearchStartSubPanelInterface>(openMyStackSearchStartSubPanel());
    if (!start)
        return;
    // operation_SEARCH_ALL receives no text, neither as an argument nor in param, so the field has
    // to be filled before it is called.
    start->setSearchEditText(text);
    // A new parameter object for each request, so the settings below do not alter one that an
    // earlier search may still hold.
    auto param = std::make_shared<MySearchParam>();
    param->searchType = QStringLiteral("WORDSTART");
    param->searchAccents = QStringLiteral("WITHACCENTS");
    param->searchWhere = QStringLiteral("WHERETEXT");
    param->searchInterval = QStringLiteral("ENTIRE");
    start->operation_SEARCH_ALL(bibleFilter, dictFilter, param);
}

void MyStackMainPanel::operation_SEARCH_ALL(const QString& text)
{
    searchInStartSubPanel(text, QStringLiteral("ALL"), QStringLiteral("ALL"));
}

void MyStackMainPanel::operation_SEARCH_IN_DICTS(const QString& text)
{
    searchInStartSubPanel(text, QString(), QStringLiteral("ALL"));
}

void MyStackMainPanel::operation_SEARCH_IN_BIBLES(const QString& text)
{
    searchInStartSubPanel(text, QStringLiteral("ALL"), QString());
}

void MyStackMainPanel::operation_SEARCH_PANEL_NEW()
{
    // Opens the search sub-panel with an emptied field and, unlike searchInStartSubPanel, starts
    // no search.
    if (auto* start = subPanelAs<MySearchStartSubPanelInterface>(openMyStackSearchStartSubPanel()))
        start->setSearchEditText(QString());
}
