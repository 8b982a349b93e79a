#include "gui/GuiFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "db/MyDictDbSQL.h"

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
