/*
 * Drives the note editor from creation to deletion and reads the result back from the database.
 * addEntry makes an entry through the add dialog and returns its id, edit opens that id in the
 * note window and types into it, and the tests then store, go back or delete. Failures are
 * provoked by renaming a table and undone by renaming it back, while the messages they cause
 * gather in errors. Steps that go through a dialog advance the clock and flush before the outcome
 * is checked.
 */
#include "dict/DictWindowFixture.h"

#include "dict/MyNoteAddDialog.h"

#include "bible/MyBibleDictTextEdit.h"
#include "bible/QuillEditor.h"
#include "db/MyDbItem.h"
#include "db/MyDictDbSQL.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/TextLabel.h"

#include <QDate>

namespace {

// The registry is asked anew at each call, so a lookup after a release and reopening gets the
// reopened database. The cast yields null when the code gives no database of this type, and the
// callers here dereference the result without a check.
std::shared_ptr<MyDictDbSQL> userDb(const char* code)
{
    return std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QString::fromLatin1(code)));
}

/// The stored text of an entry, its no-break spaces read as blanks.
QString contentOf(const char* code, int id)
{
    // Mapping the entity to a plain blank lets a test search for a typed phrase such as "Grace and
    // peace" whichever way its spaces were stored.
    return userDb(code)
        ->queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {id})
        .toString()
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

} // namespace

class NoteEditorTest : public DictWindowTest {
protected:
    /// A new entry through the note add dialog with the given title; its id.
    int addEntry(const char* code, const QString& title = QString())
    {
        // Stays -1 unless the dialog reports a saved entry, so -1 is how a caller sees a refusal.
        // The callback writes to this local by reference, so the save has to finish before the
        // method returns.
        int saved = -1;
        auto dialog = MyNoteAddDialog::open(userDb(code), 0, [&saved](int id) { saved = id; });
        flush();
        // Without a title the dialog's own proposal is kept. For MyNote that becomes today's date.
        if (!title.isEmpty())
            dialog->nameTextField->setText(title);
        // The verdict is ignored on purpose of the flow: the save is tried even for a refused
        // title, which then ends in an error message and an id of -1.
        dialog->checkTitle();
        dialog->operation_saveItem();
        // The clock moves before the flush, so work the dialog has put off for up to 1200 runs
        // here and not in the middle of the caller's next step.
        clock.advance(1200);
        flush();
        return saved;
    }
    // Null when the panel has no note editor open. The delete test relies on this to see that the
    // editor was closed.
    std::shared_ptr<MyStackNoteItemEditSubPanel> editorOf(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        return std::dynamic_pointer_cast<MyStackNoteItemEditSubPanel>(panel->getMyStackNoteItemEditSubPanel());
    }
    /// Opens the entry in the note window's editor and types into it.
    std::shared_ptr<MyStackNoteItemEditSubPanel> edit(const std::shared_ptr<MyStackMainPanel>& panel, const char* code,
                                                      int id, const QString& typed = QString())
    {
        // The editor is fetched only after the panel has been built again, because this call
        // changes what the panel shows.
        panel->operation_DICT_EDIT(userDb(code), id, 0);
        build(panel);
        auto editor = editorOf(panel);
        if (!typed.isEmpty()) {
            QuillEditor* control = editor->getEditor()->getQuillEditor();
            control->setFocus();
            // Typing starts behind the existing text. A new note already holds its date line,
            // which therefore stays in front of the typed words.
            control->moveCursor(QTextCursor::End);
            QTest::keyClicks(control, typed);
            // Read before the flush, since pending work run there could store the text and clear
            // the mark. An empty typedTitle thus means that typing did not mark the editor as
            // changed.
            typedTitle = editor->getEditor()->changed ? editor->getStackSubPanelTitle() : QString();
            flush();
        }
        return editor;
    }
    /// The editor's title right after typing, before anything stored it.
    QString typedTitle;
};

TEST_F(NoteEditorTest, NewNoteIsDatedCategorisedAndItsTextSurvivesARestart)
{
    auto panel = show("NOTE");
    const int id = addEntry("MyNote");
    ASSERT_GT(id, 0);
    const auto db = userDb("MyNote");
    // The name writes the date with dashes, while the first line of the text writes it with dots
    // and ends in a line break.
    EXPECT_EQ(db->getDbItem(id)->getName(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(contentOf("MyNote", id), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("<br>"));
    // The database had no category: the yellow default one was made and chosen.
    const auto category = db->getPropertyType(-1);
    // Asserted rather than expected, because the next line reads row 0.
    ASSERT_EQ(category->getRowCount(), 1);
    EXPECT_EQ(category->getStringValueAt(0, QStringLiteral("highlight_value1")), QStringLiteral("default_yellow"));
    EXPECT_EQ(db->getItemProperties(id)->getRowCount(), 1);

    auto editor = edit(panel, "MyNote", id, QStringLiteral(" Grace and peace"));
    ASSERT_TRUE(editor && editor->getEditor());
    // The leading star is the visible sign of the changed flag.
    EXPECT_EQ(typedTitle, QStringLiteral("* ") + tr("Note"));
    // Going back stores the text.
    panel->goBack();
    build(panel);
    EXPECT_TRUE(contentOf("MyNote", id).contains(QStringLiteral("Grace and peace"))) << contentOf("MyNote", id).toStdString();

    // A new start reads it back from the file.
    AppUtil::releaseDatabases();
    // Both the databases and the registry are dropped before reopening, so the text found
    // afterwards comes from the file and not from an instance still held by the registry.
    MyDbUtil::releaseInstance();
    MyDbUtil::openDatabases();
    EXPECT_TRUE(contentOf("MyNote", id).contains(QStringLiteral("Grace and peace")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NoteEditorTest, AnUnchangedNoteIsNotWrittenButTheSaveButtonForcesIt)
{
    auto panel = show("NOTE");
    const int id = addEntry("MyNote");
    auto editor = edit(panel, "MyNote", id);
    // Writing past the editor makes a store detectable: the editor still holds the date line, so
    // any write from it would replace this text. The unforced save leaves it alone, the forced one
    // overwrites it.
    userDb("MyNote")->setItemContent(id, QStringLiteral("written elsewhere"));
    editor->saveContent(false);
    EXPECT_EQ(contentOf("MyNote", id), QStringLiteral("written elsewhere"));
    editor->saveContent(true);
    EXPECT_NE(contentOf("MyNote", id), QStringLiteral("written elsewhere"));
}

TEST_F(NoteEditorTest, AFailedStoreKeepsTheMarkAndTheNextStoreWrites)
{
    auto panel = show("NOTE");
    const int id = addEntry("MyNote");
    auto editor = edit(panel, "MyNote", id, QStringLiteral(" kept"));
    const auto db = userDb("MyNote");
    // With the table renamed, statements on item_content fail, yet its rows stay intact and are
    // back after the second rename.
    db->execSQL(QStringLiteral("ALTER TABLE item_content RENAME TO item_content_gone"));
    editor->saveContent(false);
    EXPECT_FALSE(errors.isEmpty());
    // The flag must survive the failure. An unforced save skips unchanged text, so if the flag
    // were cleared here the next save would write nothing and the typed words would be lost.
    EXPECT_TRUE(editor->getEditor()->changed);
    db->execSQL(QStringLiteral("ALTER TABLE item_content_gone RENAME TO item_content"));
    editor->saveContent(false);
    EXPECT_FALSE(editor->getEditor()->changed);
    EXPECT_TRUE(contentOf("MyNote", id).contains(QStringLiteral("kept")));
}

TEST_F(NoteEditorTest, DeletingAsksWhenTheEditorHoldsTextAndAFailedDeleteKeepsIt)
{
    auto panel = show("NOTE");
    const int id = addEntry("MyNote");
    auto editor = edit(panel, "MyNote", id, QStringLiteral(" unsaved words"));
    const auto db = userDb("MyNote");
    // The stored text is empty, the editor's is not: the user is still asked.
    db->setItemContent(id, QString());
    editor->operation_DICT_NOTE_DELETE();
    flush();
    ASSERT_NE(top(), nullptr) << "no question asked";
    // Renamed only while the question is open, so that asking still works and the failure falls
    // into the delete itself.
    db->execSQL(QStringLiteral("ALTER TABLE item RENAME TO item_gone"));
    clickButton(tr("Yes"));
    clock.advance(1200);
    flush();
    EXPECT_FALSE(errors.isEmpty());
    db->execSQL(QStringLiteral("ALTER TABLE item_gone RENAME TO item"));
    ASSERT_TRUE(editor->getEditor()) << "the editor was emptied";
    EXPECT_TRUE(editor->getEditor()->editorController->toPlainText().contains(QStringLiteral("unsaved words")));
    // Checked after the table has its name back, which shows that the row outlived the failed
    // delete.
    EXPECT_TRUE(db->getDbItem(id));

    // A delete that works empties the editor and closes it.
    errors.clear();
    // The same editor is used again, so this also shows that a failed delete leaves it able to
    // delete later.
    editor->operation_DICT_NOTE_DELETE();
    flush();
    clickButton(tr("Yes"));
    clock.advance(1200);
    flush();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(editorOf(panel));
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT count(*) FROM item WHERE id=?"), {id}).toInt(), 0);
}

TEST_F(NoteEditorTest, CommentaryTitlesMustNameOneFreeVerse)
{
    show("NOTE");
    auto dialog = MyNoteAddDialog::open(userDb("MyCommentary"), 0, {});
    flush();
    struct Case {
        const char* title;
        bool ok;
    };
    // A title needs book, chapter and verse: "John 3" stops at the chapter and is refused, "John
    // 3:16" passes. The OK button has to follow the returned verdict in each case.
    const Case cases[] = {{"John 3", false}, {"John 3:16", true}, {"no verse", false}, {"Gen 1:1", true}};
    for (const auto& c : cases) {
        dialog->nameTextField->setText(QString::fromLatin1(c.title));
        EXPECT_EQ(dialog->checkTitle(), c.ok) << c.title;
        EXPECT_EQ(dialog->okButton->enabled, c.ok) << c.title;
    }
    clock.advance(1200);
    flush();
    const int range = addEntry("MyCommentary", QStringLiteral("John 3:16-18"));
    ASSERT_GT(range, 0);
    const auto db = userDb("MyCommentary");
    // The title is stored as padded numbers: John 3:16-18 becomes book 043, chapter 003, first
    // verse 016 and, in the last field, end verse 018.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"), {range}).toString(),
              QStringLiteral("043.003.016.000.018"));
    // Asking for verse 16 finds the range entry. That is why the single verse John 3:16 counts as
    // taken below, although its title differs from the stored one.
    EXPECT_EQ(db->getCommentaryItemId(43, 3, 16, -1), range);
    // A second entry at that verse is refused.
    errors.clear();
    EXPECT_EQ(addEntry("MyCommentary", QStringLiteral("John 3:16")), -1);
    EXPECT_EQ(errors, QStringList{tr("This_identification_already_exists_")});
}

TEST_F(NoteEditorTest, PastingVersesOpensTheCopyDialogWithAPasteButton)
{
    testsupport::BiblePanelOverride bible;
    // Stands in for a Bible window by reporting John 3:16 as the current verse.
    bible.onGetCurrentVerse = [] { return std::optional<VerseParam>(VerseParam(43, 3, 16)); };
    auto panel = show("NOTE");
    const int id = addEntry("MyNote");
    auto editor = edit(panel, "MyNote", id, QStringLiteral(" x"));
    ASSERT_TRUE(editor);
    editor->operation_BIBLE_COPYVERSES();
    flush();
    ASSERT_NE(top(), nullptr) << errors.join(QLatin1Char('\n')).toStdString();
    // The cast gives null both when no child has this name and when the child is of another type,
    // so the one assertion covers both.
    auto* copy = qobject_cast<ButtonWidget*>(top()->findChild<QWidget*>(QStringLiteral("copyButton")));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->label(), nullptr);
    EXPECT_EQ(copy->label()->text().trimmed(), tr("Paste"));
    // Without a Bible window here the preview can only say that no Bible is selected.
    EXPECT_LE(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
}
