#include "gui/GuiFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "db/MyDictDbSQL.h"

#include <QTextEdit>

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
};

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
    /// Closes the window as a window manager does and starts the program again on the same home.
    void restart()
    {
        services().windowControl.close();
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
        settle();
        testsupport::resetProgramState();
        ASSERT_EQ(lumenverse_app_main(&services().registry), 0);
        window()->resize(1024, 700);
        window()->show();
        settle(300);
    }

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
            tap(QStringLiteral("Night mode: On"));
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
