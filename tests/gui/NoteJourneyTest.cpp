#include "gui/GuiFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

class NoteJourney : public GuiTest {
protected:
    /// The stored text of the personal commentary's note on a verse, or none.
    static std::optional<QString> storedNote(int book, int chapter, int number)
    {
        auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
        if (!db)
            return std::nullopt;
        const int id = db->getCommentaryItemId(book, chapter, number, -1);
        if (id < 0)
            return std::nullopt;
        return db->queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {id})
            .toString()
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }

    /// Opens the new-commentary dialog from Jn 1:2's number bar; its Ok button, or null.
    ButtonWidget* openNewCommentaryOnJn12()
    {
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 1, 1);
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Commentary"));
        settle(300);
        return qobject_cast<ButtonWidget*>(find(QStringLiteral("okButton")));
    }
};

// The new-commentary dialog takes only a verse the Bible has: its Modify button stays off for a chapter or
// verse beyond the book's, as for an unknown book, and Return does not store such a title either.
TEST_F(NoteJourney, TheCommentaryDialogRefusesAVerseTheBookDoesNotHave)
{
    auto* okWidget = openNewCommentaryOnJn12();
    ASSERT_NE(okWidget, nullptr) << "no new-note dialog";
    QAbstractButton* ok = okWidget->button();
    QLineEdit* title = nullptr;
    for (auto* e : top()->findChildren<QLineEdit*>())
        if (e->isVisible())
            title = e;
    ASSERT_NE(title, nullptr) << "no title field";
    const auto typeTitle = [&](const QString& text) {
        title->setFocus();
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(title, text);
        settle();
    };
    struct Case {
        const char* title;
        bool accepted;
    };
    // The test Bible's John has 4 chapters, the first of 51 verses.
    const Case cases[] = {{"Jn 1:51", true}, {"Jn 4:1", true},  {"Jn 99:1", false},
                          {"Jn 5:1", false}, {"Jn 1:52", false}, {"Xyz 1:1", false}};
    for (const Case& c : cases) {
        typeTitle(QString::fromLatin1(c.title));
        EXPECT_EQ(ok->isEnabled(), c.accepted) << c.title;
    }
    typeTitle(QStringLiteral("Jn 99:1"));
    QTest::keyClick(title, Qt::Key_Return);
    settle(300);
    EXPECT_FALSE(storedNote(43, 99, 1)) << "a commentary on a verse that does not exist was stored";
}

// A commentary note typed for a verse range keeps the range in its name, is filed at the first
// verse, and its dialog says so before it is saved: the range is not cut unseen.
TEST_F(NoteJourney, ARangeCommentaryKeepsItsRangeAndSaysWhichVerseItIsFiledAt)
{
    auto* okWidget = openNewCommentaryOnJn12();
    ASSERT_NE(okWidget, nullptr) << "no new-note dialog";
    QLineEdit* title = nullptr;
    for (auto* e : top()->findChildren<QLineEdit*>())
        if (e->isVisible())
            title = e;
    ASSERT_NE(title, nullptr) << "no title field";
    title->setFocus();
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(title, QStringLiteral("Jn 1:9-12"));
    settle();
    EXPECT_TRUE(okWidget->button()->isEnabled());
    auto* hint = find<TextViewWidget>(QStringLiteral("verseHint"));
    ASSERT_TRUE(hint && hint->isVisible() && hint->label()) << "nothing says where the range is filed";
    EXPECT_EQ(hint->label()->text(), tr("The_note_is_filed_at_the_range_s_first_verse_") + QStringLiteral(" Jn 1:9"));
    shot(QStringLiteral("range-commentary-dialog"));
    click(okWidget->button());
    settle(300);
    auto* editor = find(QStringLiteral("quillEditor"));
    ASSERT_NE(editor, nullptr) << "no note editor";
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Range note"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    settle(300);
    const auto stored = storedNote(43, 1, 9);
    ASSERT_TRUE(stored) << "not filed at verse 9";
    EXPECT_TRUE(stored->contains(QStringLiteral("Range note"))) << stored->toStdString();
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
    ASSERT_TRUE(db);
    const QString name =
        db->queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"), {db->getCommentaryItemId(43, 1, 9, -1)})
            .toString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("043.001.009.")) && name.endsWith(QStringLiteral(".012")))
        << "the range is lost from the name " << name.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NoteJourney, ANewCommentaryNoteTypedFromTheVerseNumberIsStoredWhenTheWindowCloses)
{
    // The new note counts as a change waiting for sync; the start-up question
    // about syncing it must not cover the editor.
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* verse = verseWidget(43, 1, 2);
    ASSERT_NE(verse, nullptr);
    // The verse number is drawn as one object before the words.
    clickText(verse, QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    tap(tr("Commentary"));
    settle(300);
    ASSERT_NE(find(QStringLiteral("okButton")), nullptr) << "no new-note dialog";
    click(find(QStringLiteral("okButton")));
    settle(300);
    auto* editor = find(QStringLiteral("quillEditor"));
    ASSERT_NE(editor, nullptr) << "no note editor";
    shot(QStringLiteral("note-editor"));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Grace and truth"));
    settle();
    // Typing alone stores nothing yet: closing the window must.
    ASSERT_TRUE(storedNote(43, 1, 2));
    EXPECT_FALSE(storedNote(43, 1, 2)->contains(QStringLiteral("Grace and truth")));
    AppUIUtil::windowClosing(false);
    const auto stored = storedNote(43, 1, 2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("Grace and truth"))) << stored->toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

namespace gui {

class NoteRestartJourney : public NoteJourney {
protected:
    /// Clicks the first mark (a verse-list or note icon) drawn in a verse text.
    void clickMark(MyBibleDictTextWidget* w)
    {
        ASSERT_NE(w, nullptr);
        int at = -1;
        for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
            if (r.key == QLatin1String("SOURCEOBJ")) {
                at = r.start;
                break;
            }
        ASSERT_GE(at, 0) << "no mark in " << w->plainText().toStdString();
        const QRect r = w->characterRect(at);
        ASSERT_FALSE(r.isEmpty());
        click(w, r.center());
    }

    /// The visible note editor's text.
    QString editorText()
    {
        for (auto* e : window()->findChildren<QTextEdit*>(QStringLiteral("quillEditor")))
            if (e->isVisible())
                return e->toPlainText();
        return QString();
    }
};

// A note written on a verse is marked beside that verse after a restart, and the mark opens it.
TEST_F(NoteRestartJourney, TheMarkOfANoteKeptOverARestartOpensItInTheEditor)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(tr("Commentary"));
    settle(300);
    click(find(QStringLiteral("okButton")));
    settle(300);
    auto* editor = find(QStringLiteral("quillEditor"));
    ASSERT_NE(editor, nullptr) << "no note editor";
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Grace and truth"));
    settle();

    restart();
    ASSERT_NE(verseWidget(43, 1, 1), nullptr) << "the restarted program shows no chapter";
    EXPECT_EQ(editorText(), QString()) << "the editor is already open after the restart";
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        MyBibleDictTextWidget* verse = verseWidget(43, 1, 2);
        ASSERT_NE(verse, nullptr);
        clickMark(verse);
        settle(300);
        // The note is kept as rich text: its blanks come back as no-break spaces.
        EXPECT_TRUE(topText().replace(QChar(0xA0), u' ').contains(QStringLiteral("Grace and truth")))
            << topText().toStdString();
        tap(tr("Open"));
        settle(400);
        EXPECT_TRUE(editorText().contains(QStringLiteral("Grace and truth"))) << editorText().toStdString();
        auto* shown = find<QTextEdit>(QStringLiteral("quillEditor"), window());
        ASSERT_NE(shown, nullptr);
        const QImage page = inWindowShot(shown->viewport());
        const QColor paper = dominantColour(page);
        EXPECT_EQ(isDark(paper), night) << paper.name().toStdString();
        EXPECT_GT(contrastTo(page, paper), 90) << "the note's text does not stand out";
        QWidget* tools = find(QStringLiteral("noteToolbarStrip"), window());
        ASSERT_NE(tools, nullptr);
        const QImage strip = inWindowShot(tools);
        EXPECT_EQ(isDark(dominantColour(strip)), night) << dominantColour(strip).name().toStdString();
        EXPECT_GT(contrastTo(strip, dominantColour(strip)), 90) << "the editor's buttons do not stand out";
        shot(night ? QStringLiteral("note-reopened-night") : QStringLiteral("note-reopened-day"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace gui {

class NoteTyping : public NoteRestartJourney {
protected:
    /// Keys as a keyboard sends them: to whatever has the focus.
    void typeKeys(const QString& text)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "nothing has the keyboard focus";
        QTest::keyClicks(f, text);
        settle();
    }
    void pressKey(QKeyCombination keys)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(f, keys.key(), keys.keyboardModifiers());
        settle();
    }
    QTextEdit* shownEditor() { return find<QTextEdit>(QStringLiteral("quillEditor"), window()); }
    /// After a restart, the note of Jn 1:2 opened again from its mark.
    QTextEdit* reopenNoteAfterARestart()
    {
        restart();
        window()->activateWindow();
        clickMark(verseWidget(43, 1, 2));
        settle(300);
        tap(tr("Open"));
        settle(400);
        return shownEditor();
    }

    /// Opens a new commentary note on John 1:2 from the verse number, as a user does.
    void openNewNote()
    {
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 1, 1);
        window()->activateWindow();
        settle();
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Commentary"));
        settle(300);
        click(find(QStringLiteral("okButton")));
        settle(300);
        ASSERT_NE(shownEditor(), nullptr) << "no note editor";
    }

    struct Line {
        QString text;
        int height;
    };
    /// The editor's laid-out lines: their text and height.
    static QList<Line> linesOf(QTextEdit* editor)
    {
        QList<Line> lines;
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
            QTextLayout* layout = b.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines.append({b.text().mid(line.textStart(), line.textLength()).replace(QChar(0xA0), u' '),
                              qRound(line.height())});
            }
        }
        return lines;
    }
};

// A new note's editor takes the keys at once and again after a toolbar
// button; Ctrl+S stores what was typed.
TEST_F(NoteTyping, KeysReachTheEditorWhenItOpensAndAfterAButtonAndCtrlSStoresThem)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace "));
    EXPECT_TRUE(shownEditor()->toPlainText().contains(QStringLiteral("Grace"))) << "the opened editor lost the keys";
    EXPECT_FALSE(shownEditor()->toPlainText().section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Grace")))
        << "the keys went before the new note's date: " << shownEditor()->toPlainText().toStdString();
    click(find(QStringLiteral("quillBold"), window()));
    typeKeys(QStringLiteral("truth"));
    EXPECT_TRUE(shownEditor()->toPlainText().contains(QStringLiteral("truth"))) << "the keys after B were lost";
    pressKey(Qt::CTRL | Qt::Key_S);
    const auto stored = storedNote(43, 1, 2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("Grace"))) << stored->toStdString();
    EXPECT_TRUE(stored->contains(QStringLiteral("<b>truth</b>"))) << stored->toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The unsaved mark follows the text: it shows after an edit and goes when the text is back to what is stored,
// whether the letters are erased again or a format is undone.
TEST_F(NoteTyping, TheUnsavedMarkGoesWhenUndoBringsBackTheStoredText)
{
    openNewNote();
    const QString marked = QStringLiteral("* ") + tr("Commentary");
    const auto markShown = [&] { return shownLabelStarting(marked) != nullptr; };
    typeKeys(QStringLiteral("Grace"));
    pressKey(Qt::CTRL | Qt::Key_S);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !markShown(); }, 2000)) << "the mark stayed after saving";
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"typed and erased letters", [&] { typeKeys(QStringLiteral(" and")); },
         [&] {
             for (int i = 0; i < 4; ++i)
                 pressKey(Qt::Key_Backspace);
         }},
        {"an undone bold",
         [&] {
             pressKey(Qt::SHIFT | Qt::Key_Home);
             pressKey(Qt::CTRL | Qt::Key_B);
             pressKey(Qt::Key_End);
         },
         [&] { pressKey(Qt::CTRL | Qt::Key_Z); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        ASSERT_TRUE(QTest::qWaitFor(markShown, 2000)) << "no mark after the edit";
        c.back();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !markShown(); }, 2000))
            << "the mark stayed on the stored text: " << shownEditor()->toPlainText().toStdString();
    }
    // A store after that still takes what the editor holds.
    pressKey(Qt::CTRL | Qt::Key_End);
    typeKeys(QStringLiteral(" amen"));
    ASSERT_TRUE(QTest::qWaitFor(markShown, 2000));
    pressKey(Qt::CTRL | Qt::Key_S);
    const auto stored = storedNote(43, 1, 2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("Grace amen"))) << stored->toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !markShown(); }, 2000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Ctrl+B, Ctrl+I and Ctrl+U turn bold, italic and underline on for what is typed next and off again,
// as the toolbar's buttons do.
TEST_F(NoteTyping, CtrlBIAndUFormatWhatIsTypedNext)
{
    openNewNote();
    struct Case {
        Qt::Key key;
        const char* word;
        const char* stored;
    };
    const Case cases[] = {{Qt::Key_B, "grace", "<b>grace</b>"},
                          {Qt::Key_I, "truth", "<i>truth</i>"},
                          {Qt::Key_U, "light", "<u>light</u>"}};
    for (const Case& c : cases) {
        pressKey(Qt::CTRL | c.key);
        typeKeys(QString::fromLatin1(c.word));
        pressKey(Qt::CTRL | c.key);
        typeKeys(QStringLiteral(" plain "));
    }
    pressKey(Qt::CTRL | Qt::Key_S);
    const auto stored = storedNote(43, 1, 2);
    ASSERT_TRUE(stored);
    for (const Case& c : cases)
        EXPECT_TRUE(stored->contains(QString::fromLatin1(c.stored))) << c.word << ": " << stored->toStdString();
    EXPECT_FALSE(stored->contains(QStringLiteral("plain</"))) << "a format stayed on: " << stored->toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The stored note lays out as it was typed: lines break between words, at the same places, with the same height.
TEST_F(NoteTyping, AReopenedNoteBreaksItsLinesAsTypedAndKeepsTheirHeight)
{
    openNewNote();
    const QString words = QStringLiteral("This verse teaches that the Word was with God in the beginning, a remark upon ") +
                          QString::fromUtf8("בְּרֵאשִׁית בָּרָא אֱלֹהִים ") +
                          QStringLiteral("and more words follow here so that the note runs over several lines of the "
                                         "editor, again and again, until it wraps at least three times across the page.");
    QTextEdit* editor = shownEditor();
    editor->setFocus();
    // Letters beyond ASCII come as a keyboard layout sends them: a key press with its text.
    for (const QChar c : words) {
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
    const QList<Line> typed = linesOf(editor);
    ASSERT_GE(typed.size(), 3) << "the typed note does not wrap";
    tap(tr("Save"));

    editor = reopenNoteAfterARestart();
    ASSERT_NE(editor, nullptr);
    const QList<Line> reopened = linesOf(editor);
    ASSERT_GE(reopened.size(), typed.size());
    for (int i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reopened[i].text.trimmed(), typed[i].text.trimmed());
        EXPECT_EQ(reopened[i].height, typed[i].height);
    }
    shot(QStringLiteral("note-reopened-lines"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Lines typed with Enter come back as typed: no blank added at their start, each line at the height
// it was typed at, and the caret can go anywhere in the reopened text without complaint.
TEST_F(NoteTyping, AReopenedNoteKeepsItsTypedLinesAndTheirSpacing)
{
    openNewNote();
    QTextEdit* editor = shownEditor();
    editor->setFocus();
    for (const char* line : {"First line of the note", "Second line", "", "Fourth after an empty one"}) {
        typeKeys(QString::fromLatin1(line));
        pressKey(Qt::Key_Return);
    }
    typeKeys(QStringLiteral("Last"));
    const QString typedText = editor->toPlainText();
    QList<int> typedTops;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        typedTops << qRound(editor->document()->documentLayout()->blockBoundingRect(b).top());
    tap(tr("Save"));

    QList<QString> warnings;
    static QList<QString>* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (seen && m.contains(QStringLiteral("out of range")))
            seen->append(m);
    });
    editor = reopenNoteAfterARestart();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    pressKey(Qt::CTRL | Qt::Key_End);
    pressKey(Qt::CTRL | Qt::Key_Home);
    qInstallMessageHandler(previous);
    seen = nullptr;

    // The last line was left without a line break: none is added below it.
    EXPECT_EQ(editor->toPlainText().toStdString(), typedText.toStdString());
    QList<int> reopenedTops;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        reopenedTops << qRound(editor->document()->documentLayout()->blockBoundingRect(b).top());
    EXPECT_EQ(reopenedTops.mid(0, typedTops.size()), typedTops);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    shot(QStringLiteral("note-reopened-paragraphs"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

static QStringList* editorWarnings = nullptr;

// Erasing letters at the end of the note asks the toolbar for the style under a selection that
// has not yet followed the shorter text: the terminal stays free of out-of-range warnings.
TEST_F(NoteTyping, ErasingAtTheEndOfTheNoteWarnsOfNoPositionOutOfRange)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace"));
    QStringList warnings;
    editorWarnings = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (editorWarnings)
                editorWarnings->append(m);
        });
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Backspace);
    qInstallMessageHandler(previous);
    editorWarnings = nullptr;
    EXPECT_TRUE(shownEditor()->toPlainText().endsWith(QStringLiteral("Gr")))
        << shownEditor()->toPlainText().toStdString();
    EXPECT_FALSE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("out of range")))
        << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

namespace gui {

// The editor's save button shows the program's own save picture, drawn like the buttons beside it.
TEST_F(NoteJourney, TheNoteEditorSavesUnderTheSaveIcon)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(tr("Commentary"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("okButton")) != nullptr; }, 5000));
    click(find(QStringLiteral("okButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<QToolButton>(QStringLiteral("quillSave"), window()) != nullptr; }, 5000))
        << "no note editor";
    auto* save = find<QToolButton>(QStringLiteral("quillSave"), window());
    const QSize size = save->iconSize();
    const QImage shown = save->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage bundled =
        SpecUtil::getAssetImage(QStringLiteral("icon_save")).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), bundled.size());
    // The tint changes the colour, not the shape: the covered pixels are the save picture's.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += (qAlpha(shown.pixel(x, y)) > 128) != (qAlpha(bundled.pixel(x, y)) > 128);
    EXPECT_LT(differing, shown.width() * shown.height() / 50) << "the save button shows another picture";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

#include "support/AwaitTask.h"
#include "syncserver/SyncServer.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncConfig.h"
#include "sync/MySync.h"
#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncTables.h"
#include "uiutil/MyErrorDialog.h"
#include "util/MyTestSupport.h"
#include "util/MyUtilBase64.h"

#include <QRegularExpression>

#include <QTemporaryDir>

namespace gui {

// A note written before the first sync, which gives it the id the server reserved.
class NoteSync : public NoteTyping {
protected:
    void TearDown() override
    {
        MySyncConfig::setBaseUrlOverride(QString());
        MySyncDisplayThread::resetForTests();
        MyRegLoginStore::reset();
        NoteTyping::TearDown();
        MyErrorDialog::reset();
    }

    /// A new account on a fresh sync server, then one run as the menu starts it.
    void firstSync()
    {
        MyTestSupport::get().useKeyring = false;
        server = std::make_unique<SyncServer>(serverDir.filePath(QStringLiteral("state.db")));
        ASSERT_TRUE(server->listen());
        MySyncConfig::setBaseUrlOverride(server->baseUrl());
        MyRegWeb record = MyRegWeb::getDefRegWeb();
        record.email = QStringLiteral("reader@example.org");
        record.userName = QStringLiteral("Reader");
        awaitTask(record.registerUser(QString(), QStringLiteral("s3cret")));
        ASSERT_FALSE(record.isError()) << record.getErrors().toStdString();
        setting(QStringLiteral("USEREMAIL"), record.email);
        setting(QStringLiteral("USERNAME"), record.userName);
        setting(QStringLiteral("EMAIL_RANDOM"), QString());
        MyRegLoginStore::set(record.pwbc);
        MySyncDisplayThread runner(false);
        awaitTask(runner.run());
        settle(300);
    }

    /// The other computer, a device of its own at the server, stores a text for the commentary entry.
    void otherComputerWrites(int itemId, const QString& html)
    {
        const auto ask = [this](SyncServer::Fields f) {
            f.insert("code", "prgsync");
            return QString::fromUtf8(server->answer(f));
        };
        const auto element = [](const QString& answer, const char* name) {
            const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name)));
            return e.match(answer).captured(1);
        };
        const QString connected = ask({{"operation", "CONNECT"},
                                       {"email", "reader@example.org"},
                                       {"pwbc", MyRegLoginStore::get().toUtf8()},
                                       {"dev_id", otherDevice.toUtf8()},
                                       {"dev_up_id", "0"},
                                       {"all_short_table_names", "CMT_IC"}});
        otherDevice = element(connected, "dev_id");
        const QString upId = element(connected, "server_up_id");
        ASSERT_FALSE(upId.isEmpty()) << connected.toStdString();
        MySyncTables tables;
        for (const auto& table : tables.syncTableV)
            if (table->shortTableName == QLatin1String("CMT_IC")) {
                const QString form =
                    MySync::getRowForm(*table, {qint64(itemId), html, upId.toLongLong(), otherDevice.toLongLong()});
                const QString uploaded =
                    ask({{"operation", "UPLOAD"},
                         {"server_up_id", upId.toUtf8()},
                         {"server_up_id_random", element(connected, "server_up_id_random").toUtf8()},
                         {"xml_data", MySync::encodeBatch(MyUtilBase64::officialStringToBase64(form)).toUtf8()}});
                ASSERT_FALSE(uploaded.contains(QLatin1String("error"))) << uploaded.toStdString();
            }
    }

    /// The sync started from the drawer's menu; waits until it has ended.
    void syncFromTheMenu()
    {
        const int downloads = server->operationCount(QStringLiteral("DOWNLOAD"));
        openDrawerEntry(QStringLiteral("Synchronization"));
        click(find(QStringLiteral("alertButton2")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return server->operationCount(QStringLiteral("DOWNLOAD")) > downloads &&
                       !MySyncDisplayThread::isRunning();
            },
            15000))
            << "the sync does not end";
        settle(800);
    }

    QString otherDevice = QStringLiteral("0");

    static int commentaryIdOfJn12()
    {
        auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
        return db ? db->getCommentaryItemId(43, 1, 2, -1) : -1;
    }

    QTemporaryDir serverDir;
    std::unique_ptr<SyncServer> server;
};

// After the sync has renumbered the note, the open editor and the "Last used" entry still write into it.
TEST_F(NoteSync, TheOpenEditorAndTheLastUsedEntryKeepTheirNoteOverTheFirstSync)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace"));
    pressKey(Qt::CTRL | Qt::Key_S);
    const int before = commentaryIdOfJn12();
    firstSync();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(commentaryIdOfJn12(), before) << "the sync gave the note no new id; nothing here is tested";

    shownEditor()->setFocus();
    pressKey(Qt::CTRL | Qt::Key_End);
    typeKeys(QStringLiteral(" and truth"));
    pressKey(Qt::CTRL | Qt::Key_S);
    ASSERT_TRUE(storedNote(43, 1, 2));
    EXPECT_TRUE(storedNote(43, 1, 2)->contains(QStringLiteral("Grace and truth")))
        << storedNote(43, 1, 2)->toStdString();

    tap(tr("Back"));
    settle(300);
    tap(QStringLiteral("* Jn 1:2"));
    settle(400);
    ASSERT_NE(shownEditor(), nullptr) << "the last-used entry opens no editor";
    EXPECT_TRUE(editorText().contains(QStringLiteral("Grace and truth"))) << editorText().toStdString();
    shownEditor()->setFocus();
    pressKey(Qt::CTRL | Qt::Key_End);
    typeKeys(QStringLiteral(" amen"));
    pressKey(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(storedNote(43, 1, 2)->contains(QStringLiteral("amen"))) << storedNote(43, 1, 2)->toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A note deleted behind the editor's back (a sync brought the deletion) is not saved into silently:
// the editor says so and keeps the text, and "Last used" no longer offers the note.
TEST_F(NoteSync, ANoteDeletedBehindTheEditorIsReportedAndLeavesLastUsed)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace"));
    pressKey(Qt::CTRL | Qt::Key_S);
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
    ASSERT_TRUE(db);
    const int id = commentaryIdOfJn12();
    db->deleteItem(id);
    shownEditor()->setFocus();
    typeKeys(QStringLiteral(" lost?"));
    pressKey(Qt::CTRL | Qt::Key_S);
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.first().contains(tr("This_note_no_longer_exists__so_the_text_was_not_saved_")))
        << errors.first().toStdString();
    EXPECT_TRUE(editorText().contains(QStringLiteral("lost?")));
    EXPECT_NE(shownLabelStarting(QStringLiteral("* ") + tr("Commentary")), nullptr) << "the unsaved mark went";
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT count(*) FROM item_content WHERE item_id=?"), {id}).toInt(), 0)
        << "the text went to a note that is not there";
    errors.clear();
    tap(tr("Back"));
    settle(300);
    errors.clear();
    EXPECT_EQ(shownLabelStarting(QStringLiteral("* Jn 1:2")), nullptr) << "the deleted note is still offered";
}

// Two computers change one note: the other computer's text reaches the cloud first, this one's is in
// the open editor. The sync keeps this computer's text in the note, the other one's beside it, and says
// so; a later change of the other computer shows in the open editor.
TEST_F(NoteSync, TwoComputersChangeOneNoteAndBothTextsStay)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace"));
    pressKey(Qt::CTRL | Qt::Key_S);
    firstSync();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const int id = commentaryIdOfJn12();
    otherComputerWrites(id, QStringLiteral("<p>Written on the other computer</p>"));

    shownEditor()->setFocus();
    pressKey(Qt::CTRL | Qt::Key_End);
    typeKeys(QStringLiteral(" and truth"));
    MyErrorDialog::install();
    syncFromTheMenu();
    ASSERT_TRUE(top() && top()->objectName() == QLatin1String("MyErrorDialog")) << "the sync says nothing";
    const QString told = dialogText();
    EXPECT_TRUE(told.contains(tr("also_changed_on_another_computer__its_text_is_kept_as"))) << told.toStdString();
    shotTo(shotFolder(), QStringLiteral("sync-conflict-told"));
    click(find<QWidget>(QStringLiteral("alertButton0"), top()));
    settle(400);
    EXPECT_TRUE(editorText().contains(QStringLiteral("Grace and truth"))) << editorText().toStdString();

    // This computer's text stays the verse's commentary; the other one is a note named as its earlier version.
    auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
    ASSERT_TRUE(db);
    EXPECT_TRUE(storedNote(43, 1, 2) && storedNote(43, 1, 2)->contains(QStringLiteral("Grace and truth")));
    EXPECT_EQ(
        db->queryValue(QStringLiteral("SELECT count(*) FROM commentary WHERE book = 43 AND chapter = 1 AND verse = 2"))
            .toInt(),
        1);
    const auto notes = AppUtil::getNoteDb()->queryRows(
        QStringLiteral("SELECT i.name, t.data FROM item i JOIN item_content t ON t.item_id = i.id"));
    ASSERT_EQ(notes.rowCount(), 1);
    EXPECT_TRUE(notes.value(0, 0).toString().startsWith(QStringLiteral("Jn 1:2 (") + tr("earlier_version")))
        << notes.value(0, 0).toString().toStdString();
    EXPECT_TRUE(notes.value(0, 1).toString().contains(QStringLiteral("Written on the other computer")));
    EXPECT_TRUE(told.contains(notes.value(0, 0).toString())) << told.toStdString();

    // The other computer changes the note again; this one did not: the open editor shows the new text.
    otherComputerWrites(commentaryIdOfJn12(), QStringLiteral("<p>Changed again over there</p>"));
    syncFromTheMenu();
    EXPECT_TRUE(editorText().contains(QStringLiteral("Changed again over there"))) << editorText().toStdString();
    EXPECT_FALSE(top() && top()->objectName() == QLatin1String("MyErrorDialog")) << dialogText().toStdString();
    EXPECT_EQ(AppUtil::getNoteDb()->queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt(), 1)
        << "a change of the other computer alone is no conflict";
}

} // namespace gui

namespace gui {

// Saved and opened again, a note reads as it was written: no empty line grows at its end, whether its
// last line holds text or was left empty on purpose.
TEST_F(NoteTyping, ANoteReadsTheSameAfterEverySaveAndReopen)
{
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"text on the last line", [&] { typeKeys(QStringLiteral("Grace")); }},
        {"a second line",
         [&] {
             pressKey(Qt::Key_Return);
             typeKeys(QStringLiteral("truth"));
         }},
        {"an empty last line", [&] { pressKey(Qt::Key_Return); }},
    };
    openNewNote();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shownEditor()->setFocus();
        pressKey(Qt::CTRL | Qt::Key_End);
        c.write();
        pressKey(Qt::CTRL | Qt::Key_S);
        const QString written = editorText();
        for (int round = 1; round <= 2; ++round) {
            QTextEdit* editor = reopenNoteAfterARestart();
            ASSERT_NE(editor, nullptr) << "round " << round;
            EXPECT_EQ(editorText().count(QLatin1Char('\n')), written.count(QLatin1Char('\n'))) << "round " << round;
            EXPECT_EQ(editorText(), written) << "round " << round;
            editor->setFocus();
            pressKey(Qt::CTRL | Qt::Key_S);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

#include <QInputMethodEvent>

namespace gui {

// Arabic made italic is still drawn with letters, as the upright text is, not as empty boxes.
TEST_F(NoteTyping, ItalicArabicIsDrawnWithLetters)
{
    const QString arabic = QString::fromUtf8("كلمة الله");
    if (!QFontMetrics(QApplication::font()).inFontUcs4(arabic.at(0).unicode()))
        GTEST_SKIP() << "no font here draws Arabic";
    openNewNote();
    // Arabic comes from the keyboard's input method, as one committed text.
    QInputMethodEvent typed;
    typed.setCommitString(arabic);
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    settle();
    pressKey(Qt::SHIFT | Qt::Key_Home);
    pressKey(Qt::CTRL | Qt::Key_I);
    pressKey(Qt::Key_End);
    QTextEdit* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    editor->viewport()->grab();
    shot(QStringLiteral("note-italic-arabic"));
    QTextBlock block = editor->document()->lastBlock();
    ASSERT_TRUE(block.text().contains(arabic)) << block.text().toStdString();
    ASSERT_TRUE(block.charFormat().fontItalic() || block.begin().fragment().charFormat().fontItalic())
        << "Ctrl+I made nothing italic";
    // The font each letter is drawn with: its own format and what the editor lays over it.
    const int at = int(block.text().indexOf(arabic));
    int boxes = 0;
    for (int i = at; i < at + arabic.size(); ++i) {
        if (arabic.at(i - at).isSpace())
            continue;
        QTextCursor c(block);
        c.setPosition(block.position() + i + 1);
        QTextCharFormat shown = c.charFormat();
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.start <= i && i < r.start + r.length)
                shown.merge(r.format);
        const QFont font = shown.font().resolve(editor->document()->defaultFont());
        boxes += !QFontMetrics(font).inFontUcs4(arabic.at(i - at).unicode());
    }
    EXPECT_EQ(boxes, 0) << "italic Arabic is drawn as empty boxes";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

#include <QClipboard>

namespace gui {

// Typing and a paste right after it are two steps of Undo: the first takes back the paste alone.
TEST_F(NoteTyping, UndoTakesBackAPasteApartFromTheTypingBeforeIt)
{
    openNewNote();
    typeKeys(QStringLiteral("Grace "));
    QApplication::clipboard()->setText(QStringLiteral("and truth"));
    pressKey(Qt::CTRL | Qt::Key_V);
    ASSERT_TRUE(editorText().contains(QStringLiteral("Grace and truth"))) << editorText().toStdString();
    pressKey(Qt::CTRL | Qt::Key_Z);
    EXPECT_TRUE(editorText().contains(QStringLiteral("Grace"))) << "the typing went with the paste";
    EXPECT_FALSE(editorText().contains(QStringLiteral("truth"))) << "the paste stayed";
    pressKey(Qt::CTRL | Qt::Key_Z);
    EXPECT_FALSE(editorText().contains(QStringLiteral("Grace"))) << editorText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

#include <QImage>
#include <QMimeData>

namespace gui {

// Ctrl+V with nothing to paste leaves the note as it was: an empty clipboard and one that holds
// only a picture.
TEST_F(NoteTyping, CtrlVWithoutTextOnTheClipboardKeepsTheNote)
{
    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"a cleared clipboard", [] { QApplication::clipboard()->clear(); }},
        // What an X11 desktop hands over when nothing was copied: data without a format.
        {"an empty clipboard", [] { QApplication::clipboard()->setMimeData(new QMimeData); }},
        {"a picture",
         [] {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::red);
             auto* data = new QMimeData;
             data->setImageData(picture);
             QApplication::clipboard()->setMimeData(data);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openNewNote();
        typeKeys(QStringLiteral("Grace "));
        c.fill();
        pressKey(Qt::CTRL | Qt::Key_V);
        EXPECT_TRUE(editorText().contains(QStringLiteral("Grace"))) << editorText().toStdString();
        typeKeys(QStringLiteral("and truth"));
        EXPECT_TRUE(editorText().contains(QStringLiteral("Grace and truth"))) << editorText().toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

// Both redo keys of the desktop take back an undo in the note.
TEST_F(NoteTyping, CtrlYAndCtrlShiftZRedo)
{
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        SCOPED_TRACE(QKeySequence(redo).toString().toStdString());
        openNewNote();
        typeKeys(QStringLiteral("Grace"));
        pressKey(Qt::CTRL | Qt::Key_Z);
        ASSERT_FALSE(editorText().contains(QStringLiteral("Grace"))) << editorText().toStdString();
        pressKey(redo);
        EXPECT_TRUE(editorText().contains(QStringLiteral("Grace"))) << "no redo: " << editorText().toStdString();
        TearDown();
        SetUp();
    }
}

} // namespace gui

namespace gui {

// Backing out of a new note without a word written leaves no note behind (nor its mark on the
// verse); with a word written the note stays.
TEST_F(NoteTyping, BackingOutOfANewNoteWithoutTypingKeepsNoNote)
{
    for (const char* typed : {"", "Grace"}) {
        SCOPED_TRACE(*typed ? "typed" : "nothing typed");
        openNewNote();
        typeKeys(QString::fromLatin1(typed));
        ASSERT_TRUE(storedNote(43, 1, 2)) << "no note made";
        pressKey(QKeyCombination(Qt::Key_Escape));
        settle(400);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownEditor() == nullptr; }, 3000)) << "the editor stays";
        const auto stored = storedNote(43, 1, 2);
        MyBibleDictTextWidget* verse = verseWidget(43, 1, 2);
        ASSERT_NE(verse, nullptr);
        bool marked = false;
        for (const auto& r : verse->getBibleDictText()->getMyDocument()->mySpanV)
            marked = marked || r.key == QLatin1String("SOURCEOBJ");
        if (*typed) {
            ASSERT_TRUE(stored);
            EXPECT_TRUE(stored->contains(QString::fromLatin1(typed))) << stored->toStdString();
            EXPECT_TRUE(marked) << "the note is not marked on its verse";
        } else {
            EXPECT_FALSE(stored) << "an empty note was kept: " << stored->toStdString();
            EXPECT_FALSE(marked) << "the verse is marked with a note that is not there";
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

} // namespace gui
