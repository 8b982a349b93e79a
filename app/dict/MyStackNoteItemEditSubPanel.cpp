/*
 * Runs the rich-text editor for one note or commentary entry: it fills the view, stores the edited
 * text as HTML in the user's database and offers a menu of operations on the entry. Filling first
 * drops a new entry that was left untouched, then loads the asked one and subscribes to changes of
 * its row. Leaving the panel goes through deactivateSubPanel to saveContent, which writes when the
 * editor is marked as changed. myDictParam names the entry shown and the editor's rowID names the
 * row its text is written to, so both have to follow when an id changes. Callbacks that act on
 * this sub-panel lock a weak pointer first, and a closed panel is left alone.
 */
#include "dict/MyStackNoteItemEditSubPanel.h"

#include "dict/MyNoteAddDialog.h"
#include "dict/MyDictPanelUtil.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictTextEdit.h"
#include "bible/MyVerseCopyDialog.h"
#include "bible/_MyQuillController.h"
#include "db/MyDbItem.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "textstyle/MyQuillUtil.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QRegularExpression>

#include <utility>

namespace note_edit_detail {

// The cast gives null both for a module that is not found and for one of another database type, so
// the two end in the same exception. Callers may use the result without a null test, but must run
// where an exception is caught.
std::shared_ptr<MyDictDbSQL> userDb(const QString& code)
{
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(code));
    if (!db)
        throw MyException(MyUtil::fordit2("Module_not_installed") + QStringLiteral(": ") + code);
    return db;
}

// The optional may be empty, and a verse may also come with book 0; callers test both before they
// use it.
std::optional<VerseParam> currentBibleVerse() { return MyBiblePanelInterface::instance().getCurrentVerse(); }

/// The operations to store: without the document's closing line feed after a
/// line with text. Written as a line break, the note would open with an empty
/// line below it, one more at every save.
QList<QuillController::Operation> withoutClosingLineFeed(QList<QuillController::Operation> operations)
{
    // A last line left empty is the writer's own to keep; the store already leaves its closing line feed out.
    if (operations.isEmpty() || MyQuillUtil::endsWithEmptyLine(operations))
        return operations;
    // A reference into the list taken by value: the edits below change the copy that is returned,
    // while the caller's own list keeps its closing line feed.
    QuillController::Operation& last = operations.last();
    const QVariantMap attributes = last.value(QStringLiteral("attributes")).toMap();
    // The line feed of an aligned line or a heading carries the line's tag.
    if (attributes.contains(QStringLiteral("align")) || attributes.contains(QStringLiteral("header")))
        return operations;
    // An insert that is not text, such as an embedded object, turns into an empty string here,
    // fails the next test and is returned as it was.
    const QString text = last.value(QStringLiteral("insert")).toString();
    if (!text.endsWith(QLatin1Char('\n')))
        return operations;
    // An insert of "abc" plus a line feed becomes "abc". One holding the line feed alone would be
    // left as an empty insert, so the whole operation goes instead.
    if (text.size() > 1)
        last.insert(QStringLiteral("insert"), text.chopped(1));
    else
        operations.removeLast();
    return operations;
}

} // namespace note_edit_detail

namespace ned = note_edit_detail;

// Null when there is no entry view or the view is not the editor type, so callers test it before
// use.
std::shared_ptr<MyBibleDictTextEdit> MyStackNoteItemEditSubPanel::getEditor() const
{
    return std::dynamic_pointer_cast<MyBibleDictTextEdit>(getCurrentDictText());
}

// The drop has to come before the base fill, because it compares the remembered id with the row
// the editor still holds. The subscription has to come after it, because it reads the entry and
// module from myDictParam.
void MyStackNoteItemEditSubPanel::fillDictWithThisId2(int entryId, const QString& moduleCode,
                                                      std::shared_ptr<MySearching> searching, qint64 position)
{
    // Refilling the same entry, as after a sync, is not leaving it, so the mark of a new entry
    // stays.
    if (entryId != myDictParam.entryId || moduleCode != myDictParam.moduleCode)
        dropUntouchedNewEntry();
    MyStackDictItemSubPanel::fillDictWithThisId2(entryId, moduleCode, std::move(searching), position);
    followEntryMoves();
}

// The mark is set after the fill, since filling another entry runs dropUntouchedNewEntry, which
// resets the mark to -1. With entry 7 shown and 12 new, marking 12 first would lose it during the
// fill, and an untouched entry 12 would then stay in the database.
void MyStackNoteItemEditSubPanel::fillNewEntry(int entryId, const QString& moduleCode)
{
    fillDictWithThisId2(entryId, moduleCode, nullptr, 0);
    m_newEntryId = entryId;
}

// The drop needs the editor with its row id and its changed flag, so it runs before the base class
// closes the sub-panel.
void MyStackNoteItemEditSubPanel::beforeCloseSubPanel()
{
    dropUntouchedNewEntry();
    MyStackDictItemSubPanel::beforeCloseSubPanel();
}

// Deletes the row when four things hold: the mark is set, the editor still shows that row, nothing
// unsaved is in it, and the stored text is a date alone. Errors are reported here and not passed
// on, so the fill or the close that called this goes ahead.
void MyStackNoteItemEditSubPanel::dropUntouchedNewEntry()
{
    // Taking the mark and clearing it in one step means a new entry is judged once; a second call
    // finds -1 and returns.
    const int id = std::exchange(m_newEntryId, -1);
    const auto editor = getEditor();
    if (id < 0 || !editor || editor->rowID != id || editor->changed)
        return;
    try {
        const auto db = ned::userDb(editor->moduleCode);
        const auto item = db->getDbItem(id);
        // Only the date the dialog wrote: anything typed and stored since keeps the note.
        static const QRegularExpression onlyADate(QStringLiteral("^\\s*\\d{4}\\.\\d{2}\\.\\d{2}\\s*$"));
        // The pattern looks at the shape alone: 1234.56.78 with blanks around it matches, the same
        // followed by a word does not. Text without such a date, empty text included, does not
        // match either, and the entry is kept.
        if (!item || !onlyADate.match(MyUtilString::htmlToPlain(item->getDbItemDescription())).hasMatch())
            return;
        const QString code = editor->moduleCode;
        {
            // The braces end the transaction object's life before the last-used list and the main
            // panel are touched.
            MyDbTransaction transaction(*db);
            db->deleteItem(id);
            transaction.commit();
        }
        // Reached after the commit alone: a failed delete jumps to the handler and leaves the
        // last-used entry in place.
        MyDictPanelUtil::removeLastUsedDictEntry(code, id);
        if (mainPanel)
            mainPanel->refreshPending = true;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Runs after each fill and replaces the former subscription with one for the entry now shown.
void MyStackNoteItemEditSubPanel::followEntryMoves()
{
    // Cleared before the early return, so an entry without a database of this type, or with a
    // negative id, is not left with the listener of the entry before it.
    m_entryMoves.reset();
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(myDictParam.moduleCode));
    if (!db || myDictParam.entryId < 0)
        return;
    // Left on the old id, the next store would write text for a note that no longer is there.
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    // A change names the database file it happened in, not a module code, so the file's path is
    // kept in the listener for the comparison.
    m_entryMoves =
        MyUserDataEvents::instance().listen([weak, path = db->getFilePath()](const MyUserDataChange& change) {
            auto self = std::static_pointer_cast<MyStackNoteItemEditSubPanel>(weak.lock());
            if (!self || change.filePath != path)
                return;
            for (const MyUserDataChange::Move& move : change.moved) {
                if (move.table != QLatin1String("item") || self->myDictParam.entryId != move.oldId)
                    continue;
                // Both ids have to move: with a move from 5 to 9, a later refill reads myDictParam
                // and saveContent writes to rowID, and each must find 9. The editor's id is
                // changed only if it still was 5.
                self->myDictParam.entryId = move.newId;
                if (const auto editor = self->getEditor(); editor && editor->rowID == move.oldId)
                    editor->rowID = int(move.newId);
            }
            // The sync wrote another text into the row: shown unchanged, the editor would store the old one again.
            // Refilled after the listeners, as refilling listens afresh.
            if (change.touchesUnknownRows(QStringLiteral("item_content")) &&
                change.itemIds.contains(int(self->myDictParam.entryId)))
                MyUtil::post([weak] {
                    // By the time this runs the user may have typed or gone to another entry, so
                    // everything is tested again. A changed editor is not refilled, as that would
                    // throw away the typing.
                    auto panel = std::static_pointer_cast<MyStackNoteItemEditSubPanel>(weak.lock());
                    const auto editor = panel ? panel->getEditor() : nullptr;
                    if (!editor || editor->rowID != panel->myDictParam.entryId || editor->changed)
                        return;
                    // The entry keeps its id and only its text differs, so the refill is forced by
                    // the flag.
                    panel->isForceRefill = true;
                    panel->fillDictWithThisId();
                });
        });
}

QString MyStackNoteItemEditSubPanel::getStackSubPanelTitle()
{
    QString title = MyUtil::fordit2("Note");
    if (!myDictParam.moduleCode.isEmpty())
        if (auto* db = dynamic_cast<MyDictDbSQL*>(MyDbUtil::getDictDb(myDictParam.moduleCode).get());
            db && db->isCommentary())
            title = MyUtil::fordit2("Commentary");
    // The stored title is the plain one; the star for unsaved changes is put on the returned
    // string alone.
    subPanelTitle = title;
    const auto view = getCurrentDictText();
    return view && view->changed ? QStringLiteral("* ") + title : title;
}

// The title bar belongs to the main panel, so only its last sub-panel may write to it.
// shared_from_this needs the sub-panel to be owned by a shared pointer already.
void MyStackNoteItemEditSubPanel::fillStackSubPanelTitleLayout()
{
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.titleStackTextView->setOnClickListener([] { SpecUtil::hideKeyboard(); });
    bar.setTitleStackImageDrawable(SpecUtil::getOtherIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("Other"));
    // The click handler is kept by the title bar's button, which can outlive this sub-panel; hence
    // the weak pointer.
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    bar.titleStackButton->setOnClickListener([weak] {
        try {
            if (auto self = std::static_pointer_cast<MyStackNoteItemEditSubPanel>(weak.lock()))
                self->operation_NOTE_MENU();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

// The text is stored after the base class has done its part, and without force, so an unchanged
// editor causes no write.
QCoro::Task<> MyStackNoteItemEditSubPanel::deactivateSubPanel()
{
    co_await MyStackDictItemSubPanel::deactivateSubPanel();
    try {
        saveContent(false);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// With force the text is written even when the editor is not marked as changed. Errors are shown
// here and not passed on, so a caller does not learn from this method whether the text was stored.
void MyStackNoteItemEditSubPanel::saveContent(bool force)
{
    const auto editor = getEditor();
    if (!editor || (!force && !editor->changed))
        return;
    try {
        const auto db = ned::userDb(editor->moduleCode);
        // Text stored for a missing note would be kept nowhere the user can reach.
        if (db->queryValue(QStringLiteral("SELECT count(*) FROM item WHERE id=?"), {editor->rowID}).toInt() == 0)
            throw MyException(MyUtil::fordit2("This_note_no_longer_exists__so_the_text_was_not_saved_"));
        // Read once and used twice: the HTML is made from this list, and the same list, closing
        // line feed included, is given to setStored, so the editor compares later typing with what
        // it really held.
        const auto operations = editor->getOperations();
        const QString html = MyQuillUtil::toHtml(ned::withoutClosingLineFeed(operations));
        try {
            MyDbTransaction transaction(*db);
            db->setItemContent(editor->rowID, html);
            transaction.commit();
        } catch (...) {
            // After a failed write the cache is set up anew before the error goes on to the outer
            // handler.
            db->initCache();
            throw;
        }
        // Comes after the commit, as it settles what counts as stored; done earlier, a failed
        // write would pass for a saved one.
        editor->setStored(operations);
        if (auto dict = AppUIUtil::myPanels().dictPanel)
            dict->refreshPending = true;
    } catch (...) {
        // The mark stays set, so the next store tries again.
        MyUtil::msgError(std::current_exception());
    }
}

// The verse label, the database and the entry id are taken when the menu is built; the actions
// that work on the sub-panel lock it again when they run.
void MyStackNoteItemEditSubPanel::operation_NOTE_MENU()
{
    const auto verse = ned::currentBibleVerse();
    const QString verseText = verse && verse->book > 0 ? verse->getVerseParamText() : QString();
    const auto db = std::dynamic_pointer_cast<MyDictDbSQL>(getSelectedDict());
    const int entryId = int(myDictParam.entryId);
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    // Wraps an action so that it runs in a later turn of the event loop, on a sub-panel that still
    // exists. The handler is needed because the delete and settings operations call userDb, which
    // throws.
    const auto onSelf = [weak](std::function<void(MyStackNoteItemEditSubPanel&)> action) {
        return [weak, action = std::move(action)] {
            MyUtil::post([weak, action] {
                try {
                    if (auto self = std::static_pointer_cast<MyStackNoteItemEditSubPanel>(weak.lock()))
                        action(*self);
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            });
        };
    };
    MyAlert alert(MyUtil::fordit2("Please_select_an_operation"), QString());
    const auto add = [&alert](const QString& text, const char* icon, std::function<void()> action) {
        alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)), std::move(action));
    };
    add(MyUtil::fordit2("Paste") + QStringLiteral(": ") + verseText, "icon_paste", [] {
        // The Bible may have moved on since the label was made, so the verse is asked for again.
        const auto now = ned::currentBibleVerse();
        if (now && now->book > 0)
            SpecUtil::clipboardCopy(now->getVerseParamText());
    });
    add(MyUtil::fordit2("Paste") + QStringLiteral(": ") + verseText + QStringLiteral("..."), "icon_paste",
        onSelf([](MyStackNoteItemEditSubPanel& s) { s.operation_BIBLE_COPYVERSES(); }));
    add(MyUtil::fordit2("Settings"), "icon_settings",
        onSelf([](MyStackNoteItemEditSubPanel& s) { s.operation_DICT_NOTE_PROPERTIES(); }));
    add(MyUtil::fordit2("Delete"), "icon_delete",
        onSelf([](MyStackNoteItemEditSubPanel& s) { s.operation_DICT_NOTE_DELETE(); }));
    if (db && db->isCommentary()) {
        MyStackMainPanel* panel = mainPanel;
        add(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", [db, entryId, panel] {
            try {
                // -1 stands for no entry, which has no verse to go to.
                if (entryId == -1)
                    return;
                if (const auto v = db->getCommentaryVerseParam(entryId))
                    panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(v->book), int(v->chapter), int(v->verse));
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    }
    add(MyUtil::fordit2("Start_reading"), "icon_reading", onSelf([](MyStackNoteItemEditSubPanel& s) {
            const auto view = s.getCurrentDictText();
            // Reading starts at the selection. No view, no selection and a start of -1 all give 0,
            // the beginning of the text.
            s.operation_DICT_READING_POPUP(view ? std::max(0, view->selectionStart.value_or(0)) : 0);
        }));
    alert.addCancelButton();
    alert.show();
}

void MyStackNoteItemEditSubPanel::operation_BIBLE_COPYVERSES()
{
    const auto verse = ned::currentBibleVerse();
    if (!verse || verse->book == 0)
        return;
    // No Bible given: the dialog takes the Bible window's first selected translation.
    auto dialog =
        std::make_shared<MyVerseCopyDialog>(nullptr, *verse, false, MyUtil::fordit2("Paste"), SpecUtil::getPasteIcon());
    dialog->show();
}

// Asks before deleting unless both the stored text and the editor are empty, in which case the
// entry goes at once.
void MyStackNoteItemEditSubPanel::operation_DICT_NOTE_DELETE()
{
    const auto editor = getEditor();
    if (!editor)
        return;
    // Id and module are copied, so the answer to the question deletes the entry that was asked
    // about, whatever the editor shows by then.
    const int entryId = editor->rowID;
    const QString code = editor->moduleCode;
    const auto db = ned::userDb(code);
    QString title;
    if (db->isCommentary()) {
        // A commentary entry is named by its verse; when it has none, the question shows an empty
        // title.
        if (const auto verse = db->getCommentaryVerseParam(entryId))
            title = verse->getVerseParamText();
    } else if (auto item = db->getDbItem(entryId)) {
        title = item->getName();
    }
    const auto item = db->getDbItem(entryId);
    // A missing row counts as empty. The description is tested with its markup, so one made of
    // tags alone still leads to the question.
    const bool storedEmpty = !item || item->getDbItemDescription().trimmed().isEmpty();
    // What the editor holds counts too: unsaved text is not thrown away unasked.
    const bool editorEmpty =
        !editor->editorController || editor->editorController->toPlainText().trimmed().isEmpty();
    if (storedEmpty && editorEmpty) {
        deleteEntry(entryId, code);
        return;
    }
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    MyAlert::askToDelete(MyUtil::fordit2("Delete"),
                         MyUtil::fordit2("Title") + QStringLiteral(": ") + title + QStringLiteral("\n\n") +
                             MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                         [weak, entryId, code] {
                             if (auto self = std::static_pointer_cast<MyStackNoteItemEditSubPanel>(weak.lock()))
                                 self->deleteEntry(entryId, code);
                         },
                         {});
}

// Works in two stages: the row is deleted and committed first, and the screen is cleared only if
// that went well. A failure in the second stage is reported, but the entry is already gone.
void MyStackNoteItemEditSubPanel::deleteEntry(int entryId, const QString& moduleCode)
{
    try {
        const auto db = ned::userDb(moduleCode);
        try {
            MyDbTransaction transaction(*db);
            db->deleteItem(entryId);
            transaction.commit();
        } catch (...) {
            db->initCache();
            throw;
        }
    } catch (...) {
        // The entry stays, and so does the text in the editor.
        MyUtil::msgError(std::current_exception());
        return;
    }
    try {
        myDictLayout->setText(QString());
        // Cleared before goBack, so myDictParam no longer names the deleted row while the
        // sub-panel is being left.
        myDictParam = MyDictParam();
        // Nothing is left for a last-used entry to open.
        MyDictPanelUtil::removeLastUsedDictEntry(moduleCode, entryId);
        if (mainPanel) {
            mainPanel->refreshPending = true;
            mainPanel->goBack();
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// The dialog works on the stored row and answers with an id. The refill goes through
// fillDictWithThisId2, so the steps around a fill, dropping and subscribing, run here too.
void MyStackNoteItemEditSubPanel::operation_DICT_NOTE_PROPERTIES()
{
    const auto editor = getEditor();
    if (!editor)
        return;
    const auto db = ned::userDb(editor->moduleCode);
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    const QString code = db->getDictModuleCode();
    MyNoteAddDialog::open(db, editor->rowID, [weak, code](int id) {
        if (id == -1)
            return;
        MyUtil::post([weak, code, id] {
            try {
                if (auto self = weak.lock()) {
                    // The id may be the one already shown, with other properties, so the refill is
                    // forced.
                    self->isForceRefill = true;
                    self->fillDictWithThisId2(id, code, nullptr, 0);
                }
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    });
}
