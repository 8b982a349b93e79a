/*
 * Types into the note editor with simulated keys and checks that focus, colours, formats and
 * stored text hold up around menus, dialogs, night mode and pasting. Every test starts from a new
 * commentary on Jn 1:2, opened by day or through openNewCommentaryAtNight, and sends its letters
 * with typeKeys. As those go to whichever widget has the focus, letters missing from the editor
 * show that the focus went elsewhere. Looks are judged from grabbed pictures, content from the
 * editor's document, its delta or the database, and each test ends by requiring that errors is
 * empty.
 */
#include "gui/GuiFixture.h"

#include "bible/QuillController.h"
#include "bible/QuillEditor.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/PlatformUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace gui {

// The note editor beside the text: whatever menu or question it opened, once that closes the keys go
// to the text again; its pop-ups follow night mode.
class NoteEditorFocus : public GuiTest {
protected:
    // Looked up by name on each call, so a test need not rely on a pointer taken before a dialog
    // or a mode switch changed the window.
    QTextEdit* editor() { return find<QTextEdit>(QStringLiteral("quillEditor"), window()); }
    /// Letters typed as a keyboard sends them: to whatever has the focus.
    void typeKeys(const QString& text)
    {
        // Keys sent straight to editor() would arrive whatever had the focus, and the checks for
        // lost letters could not fail. With no focus widget the ASSERT leaves only this helper,
        // and the calling test runs on.
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "nothing has the keyboard focus";
        QTest::keyClicks(f, text);
        settle();
    }
    /// A new commentary on Jn 1:2, then night mode from the editor's own menu.
    void openNewCommentaryAtNight()
    {
        openNewCommentaryOnJohn1v2();
        tap(QStringLiteral("Other"));
        tap(QStringLiteral("Night mode: Turn on"));
        // The wait covers the mode flag alone; the pause after it gives the window time to take
        // the new colours before anything is grabbed.
        ASSERT_TRUE(QTest::qWaitFor([] { return SpecUtil::isNightMode(); }, 3000));
        settle(600);
    }
};

TEST_F(NoteEditorFocus, TheTextTakesTheKeysBackWhenAMenuOrDialogItOpenedCloses)
{
    openNewCommentaryOnJohn1v2();
    // The trailing space matters later: "Grace " followed by "and " must read "Grace and" once the
    // question is closed.
    typeKeys(QStringLiteral("Grace "));
    ASSERT_TRUE(editor()->toPlainText().contains(QStringLiteral("Grace")));

    // "..." - Delete - No.
    QWidget* notes = find(QStringLiteral("MyNotePanel"), window());
    ASSERT_NE(notes, nullptr);
    // Searching inside the note panel keeps out a button of the same name elsewhere in the window.
    click(button(MyUtil::fordit2("Other"), notes));
    tap(MyUtil::fordit2("Delete"));
    tap(MyUtil::fordit2("No"));
    // The question must have closed before typing goes on, since the letters follow the focus and
    // would otherwise test the dialog.
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    settle(300);
    typeKeys(QStringLiteral("and "));
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("Grace and"))) << "the letters after No were lost";

    // The text colour, from the program's own samples; Ctrl+S stores straight after.
    click(find(QStringLiteral("quillColor"), window()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("colorSample3")) != nullptr; }, 3000))
        << "no colour samples";
    click(find(QStringLiteral("colorSample3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    settle(300);
    typeKeys(QStringLiteral("truth"));
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("truth"))) << "the letters after the colour were lost";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    settle(300);
    // The cast gives null for a database of another type as well as for none, and the queries
    // below need MyDictDbSQL itself.
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
    ASSERT_NE(db, nullptr);
    // 43, 1, 2 is Jn 1:2. The id must be zero or more before it is used, and the row read with it
    // shows that the text reached the database and not just the editor.
    const int id = db->getCommentaryItemId(43, 1, 2, -1);
    ASSERT_GE(id, 0) << "Ctrl+S stored nothing";
    const QString stored =
        db->queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {id}).toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("truth"))) << stored.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NoteEditorFocus, TheSizeMenuAndColourSamplesAreDarkAtNight)
{
    openNewCommentaryAtNight();
    ASSERT_NE(editor(), nullptr);

    auto* size = find<QToolButton>(QStringLiteral("quillSize"), window());
    ASSERT_NE(size, nullptr);
    QMenu* menu = size->menu();
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, where exec() would hold the test until the menu closed. The menu
    // opens at the button's lower left corner: for a button 24 high, at its point (0, 24).
    menu->popup(size->mapToGlobal(QPoint(0, size->height())));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000));
    settle(200);
    EXPECT_TRUE(isDark(dominantColour(menu)))
        << "the size menu is light at night: " << dominantColour(menu).name().toStdString();
    shot(QStringLiteral("note-size-menu-night"));
    // An open popup menu takes mouse and keyboard input for itself, so it is hidden before the
    // colour button is clicked.
    menu->hide();
    settle(200);

    click(find(QStringLiteral("quillColor"), window()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("colorSamplesScroll")) != nullptr; }, 3000))
        << "the text colour opens no colour samples";
    shot(QStringLiteral("note-colour-night"));
    EXPECT_TRUE(isDark(dominantColour(inWindowShot(find(QStringLiteral("colorSamplesScroll"))))))
        << "the colour samples are light at night";
    QTest::keyClick(top(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    settle(300);
    typeKeys(QStringLiteral("x"));
    EXPECT_TRUE(editor()->toPlainText().contains(QLatin1Char('x'))) << "the letters after the closed samples were lost";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// At night the program's text is nearly white and every fill sample is pale: a filled word is drawn
// dark on its fill, and the note keeps the fill alone.
TEST_F(NoteEditorFocus, AWordFilledAtNightReadsOnItsFill)
{
    openNewCommentaryAtNight();
    ASSERT_NE(editor(), nullptr);
    // Night mode was switched on through a menu, so the focus is set here and typeKeys is sure to
    // reach the editor.
    editor()->setFocus();
    typeKeys(QStringLiteral("also from"));
    // Selects back over one word, from the end of "also from" to the start of "from". In an empty
    // note that word runs from position 5 to 9.
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_EQ(editor()->textCursor().selectedText(), QStringLiteral("from"));
    // Kept now because the End key below drops the selection, while the position is still needed
    // to find the word in the picture.
    const int from = editor()->textCursor().selectionStart();

    click(find(QStringLiteral("quillBackground"), window()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("colorSample7")) != nullptr; }, 3000))
        << "the fill opens no colour samples";
    click(find(QStringLiteral("colorSample7")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    // Moves the caret away and ends the selection; otherwise the grab would show the selection's
    // highlight in place of the fill.
    QTest::keyClick(editor(), Qt::Key_End);
    settle(300);
    shot(QStringLiteral("note-filled-word-night"));

    // A separate cursor on the same document: moving it measures positions and leaves the editor's
    // own caret alone. cursorRect answers in viewport coordinates, which is why the viewport is
    // what gets grabbed.
    QTextCursor at(editor()->document());
    at.setPosition(from);
    const QRect start = editor()->cursorRect(at);
    at.setPosition(from + 4);
    const QRect end = editor()->cursorRect(at);
    // The box between the two caret places, one pixel in on each side, so that neighbouring
    // background stays out. With carets at x 40 and 70 and a height of 18 it starts at x 41 and is
    // 28 wide and 16 high.
    const QRect word(start.left() + 1, start.top() + 1, end.left() - start.left() - 2, start.height() - 2);
    const QImage picture = editor()->viewport()->grab(word).toImage();
    const QColor fill = dominantColour(picture);
    // Lightness runs from 0 to 255, so over 200 means a pale fill; a dark night background here
    // would mean that the fill was not drawn.
    EXPECT_GT(fill.lightness(), 200) << "the word is not on the pale fill: " << fill.name().toStdString();
    EXPECT_GE(contrastTo(picture, fill), 120) << "the filled word cannot be read on its fill";

    auto* quill = qobject_cast<QuillEditor*>(editor());
    ASSERT_NE(quill, nullptr);
    // Stays false unless an operation inserts exactly "from" and carries a background, so a word
    // that is missing or merged with its neighbours fails the check after the loop.
    bool filled = false;
    for (const QuillController::Operation& op : quill->controller()->toDelta()) {
        const QVariantMap attributes = op.value(QStringLiteral("attributes")).toMap();
        if (op.value(QStringLiteral("insert")).toString() != QLatin1String("from"))
            continue;
        filled = attributes.contains(QStringLiteral("background"));
        EXPECT_FALSE(attributes.contains(QStringLiteral("color"))) << "the drawing colour went into the note";
    }
    EXPECT_TRUE(filled) << "the note lost the fill";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A pressed format button at night stays dark with its light icon on it, as the toolbar around it.
TEST_F(NoteEditorFocus, APressedFormatButtonShowsItsIconAtNight)
{
    openNewCommentaryAtNight();
    ASSERT_NE(editor(), nullptr);
    editor()->setFocus();
    typeKeys(QStringLiteral("light"));
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut acts on the word selected just before, and the button has to show the format of
    // that selection as pressed.
    QTest::keyClick(editor(), Qt::Key_U, Qt::ControlModifier);
    settle(300);
    auto* underline = find<QToolButton>(QStringLiteral("quillUnderline"), window());
    ASSERT_NE(underline, nullptr);
    ASSERT_TRUE(underline->isChecked()) << "Ctrl+U left the underline button up";
    shot(QStringLiteral("note-pressed-underline-night"));
    const QImage picture = inWindowShot(underline);
    const QColor fill = dominantColour(picture);
    EXPECT_TRUE(isDark(fill)) << "the pressed button is light at night: " << fill.name().toStdString();
    EXPECT_GE(contrastTo(picture, fill), 90) << "the pressed button's icon cannot be seen";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

namespace {

// Qt takes the message handler as a plain function pointer, so the lambda given to it can capture
// nothing and reaches the test's local list through this pointer. It is null whenever no list is
// being filled.
QStringList* pasteWarnings = nullptr;

} // namespace

// Lines pasted into a note, with Ctrl+V or the Paste button, from a text whose lines end in "\r\n":
// each line keeps the note's line spacing, the caret lands after the text, and nothing warns.
TEST_F(NoteEditorFocus, PastedLinesKeepTheNotesSpacingAndTheCaretFollowsThem)
{
    openNewCommentaryOnJohn1v2();
    const QString lines = QStringLiteral("Grace be unto you\r\nand peace from God\r\nour Father, amen");
    struct Case {
        const char* how;
        bool button;
    };
    const Case cases[] = {{"Ctrl+V", false}, {"the Paste button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTextEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        // Both rounds use the same note, so it is emptied first; the count of three lines below
        // relies on that.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(QStringLiteral("Before "));
        // Ctrl+V reads the desktop's clipboard, the Paste button the program's clipboard service.
        QApplication::clipboard()->setText(lines);
        services().clipboard.content = lines;
        QStringList warnings;
        pasteWarnings = &warnings;
        // From here to the restore below, messages go only to the list. No ASSERT that returns
        // from the test may be put in between: it would leave the handler installed and the
        // pointer aimed at a list that no longer exists.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
                if (pasteWarnings)
                    pasteWarnings->append(m);
            });
        if (c.button)
            click(find(QStringLiteral("quillPaste"), window()));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        settle(300);
        // Typed wherever the paste left the caret, so the text ends in "amen after" only if the
        // caret stands behind the pasted lines.
        typeKeys(QStringLiteral(" after"));
        // The picture is thrown away; grabbing it makes the editor lay out and paint while the
        // handler still listens, so warnings from drawing are caught too.
        edit->grab();
        qInstallMessageHandler(previous);
        pasteWarnings = nullptr;
        EXPECT_TRUE(edit->toPlainText().endsWith(QStringLiteral("our Father, amen after")))
            << "the caret did not follow the text: " << edit->toPlainText().toStdString();
        QList<int> tops;
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            tops << qRound(edit->document()->documentLayout()->blockBoundingRect(b).top());
        // Two "\r\n" breaks make three lines. Were "\r" and "\n" each taken as a break, empty
        // lines between would bring the count to five.
        ASSERT_EQ(tops.size(), 3) << edit->toPlainText().toStdString();
        // Tops of 4, 24 and 44 give two steps of 20 and pass; 4, 20 and 40 give 16 and 20 and
        // fail.
        EXPECT_EQ(tops[1] - tops[0], tops[2] - tops[1]) << "uneven lines";
        // Compares the format itself, not just its effect: the second block came from the paste,
        // the first is the one typed into.
        EXPECT_EQ(edit->document()->firstBlock().next().blockFormat().lineHeight(),
                  edit->document()->firstBlock().blockFormat().lineHeight());
        // Only messages containing "out of range" fail the test, the wording QTextCursor uses for
        // a position beyond the document; others are collected and just printed along with a
        // failure.
        EXPECT_FALSE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("out of range")))
            << warnings.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
