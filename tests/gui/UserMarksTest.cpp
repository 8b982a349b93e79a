/*
 * Drives the real window to store and delete a commentary note on a verse, and counts the marks in
 * the shown text before and after. SetUp() opens one chapter, the tests lay out one or more
 * translation columns over it, and writeNote() leaves its note in a panel beside the text.
 * deleteShownNote() works on that panel, so it has to come after writeNote(). No test reloads the
 * chapter, so a changed count means that the shown text was updated in place.
 */
#include "gui/GuiFixture.h"

#include "db/MyDictDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "history/MyHistory.h"
#include "uiutilandroid/EditText.h"

#include <QLineEdit>
#include <QTextEdit>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// The Bible text shows the user's own notes, lists and highlights as they are
// stored and deleted, without a chapter change.
class UserMarks : public GuiTest {
protected:
    // Also called by hand, after TearDown(), to restart the program in the middle of a test.
    void SetUp() override
    {
        GuiTest::SetUp();
        // Stored before start(), so that the program already finds it when it comes up.
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 1, 1);
        // A widget gets the keyboard focus only in an active window, and writeNote() focuses the
        // editor.
        window()->activateWindow();
        settle();
    }
    void openVerseMenu(int number, const QString& module = QString())
    {
        // Qt text holds an inline object as U+FFFC, so this clicks a picture in the verse, not a
        // word.
        clickText(verseWidget(43, 1, number, module), QString(QChar::ObjectReplacementCharacter));
    }
    /// A new commentary note on the verse, typed and saved as a user does.
    void writeNote(int number, const QString& text, const QString& module = QString())
    {
        openVerseMenu(number, module);
        tap(tr("Commentary"));
        settle(300);
        click(find(QStringLiteral("okButton")));
        settle(300);
        auto* editor = find<QTextEdit>(QStringLiteral("quillEditor"), window());
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
        // counts.
        ASSERT_NE(editor, nullptr) << "no note editor";
        editor->setFocus();
        QTest::keyClicks(editor, text);
        tap(tr("Save"));
        settle(300);
    }
    /// The shown note deleted from its "…" menu.
    void deleteShownNote()
    {
        QWidget* notes = find(QStringLiteral("MyNotePanel"), window());
        ASSERT_NE(notes, nullptr) << "no note panel beside the text";
        // Searched inside the note panel only, because the Bible's side has a button with this
        // text too.
        click(button(tr("Other"), notes));
        tap(tr("Delete"));
        tap(tr("Yes"));
        settle(300);
    }
    /// The last-used dictionary entries that name that module.
    static int lastUsedOf(const QString& code)
    {
        int n = 0;
        for (const auto& c : MyDictPanelUtil::getLastDictHistory()->categoryV)
            for (const auto& item : c.itemV)
                n += item.dictParam && item.dictParam->moduleCode == code;
        return n;
    }
    void backToBible()
    {
        for (int i = 0; i < 4 && !verseWidget(43, 1, 2); ++i) {
            if (QWidget* back = find(QStringLiteral("titleBackButton"), window()))
                click(back);
            else
                break;
        }
    }
};

TEST_F(UserMarks, ANoteIsMarkedWhenSavedAndItsMarkAndLastUsedEntryGoWhenDeleted)
{
    ASSERT_EQ(marks(2), 0);
    writeNote(2, QStringLiteral("Grace and truth"));
    shot(QStringLiteral("marks-note-saved"));
    EXPECT_EQ(marks(2), 1) << "the saved note is not marked";

    deleteShownNote();
    shot(QStringLiteral("marks-note-deleted"));
    EXPECT_EQ(marks(2), 0) << "the deleted note is still marked";
    EXPECT_EQ(lastUsedOf(QStringLiteral("MyCommentary")), 0) << "Last used still offers the deleted note";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A note belongs to the verse: with two translations shown, each of them gets its mark when the
// note is saved in one column and loses it when the note is deleted there.
TEST_F(UserMarks, ANoteSavedAndDeletedInOneColumnIsMarkedInEveryTranslation)
{
    const QString kjv = QStringLiteral("KJV");
    const QString rv = QStringLiteral("RV1909");
    const char* modes[] = {"compareButton", "parallelButton"};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        tap(QStringLiteral("Translation chooser"));
        click(find(QStringLiteral("parallelButton")));
        click(find(QStringLiteral("bible2Button")));
        tap(rv);
        // The mode's button comes last, once the second translation is chosen; in the
        // "parallelButton" round it is therefore clicked twice.
        click(find(QString::fromLatin1(mode)));
        settle(400);
        ASSERT_EQ(marks(3, kjv), 0);
        ASSERT_EQ(marks(3, rv), 0);

        writeNote(3, QStringLiteral("All things"), kjv);
        EXPECT_EQ(marks(3, kjv), 1);
        EXPECT_EQ(marks(3, rv), 1) << "the other translation is not marked";

        deleteShownNote();
        shot(QStringLiteral("marks-columns-deleted-") + QString::fromLatin1(mode));
        EXPECT_EQ(marks(3, kjv), 0);
        EXPECT_EQ(marks(3, rv), 0) << "the other translation keeps the deleted note's mark";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // The next mode needs an unmarked verse 3 and a single column again. SetUp() follows the
        // last mode as well, since the framework calls TearDown() once more at the end.
        TearDown();
        SetUp();
    }
}

// The same translation may stand in two columns: both of them get the note's mark.
TEST_F(UserMarks, ATranslationInTwoColumnsIsMarkedInBoth)
{
    const QString kjv = QStringLiteral("KJV");
    tap(QStringLiteral("Translation chooser"));
    click(find(QStringLiteral("parallelButton")));
    click(find(QStringLiteral("bible2Button")));
    tap(QStringLiteral("RV1909"));
    click(find(QStringLiteral("bible3Button")));
    tap(kjv);
    click(find(QStringLiteral("parallelButton")));
    settle(400);
    // Gives one count per visible KJV column instead of a sum: {1, 0} would show that just one of
    // the two was marked.
    const auto kjvMarks = [&] {
        QList<int> n;
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>()) {
            // A widget may hold no verse, so the null test stands before the reads of v.
            MyBibleDictText* v = w->getBibleDictText();
            if (!v || !w->isVisible() || v->verse != 3 || v->chapter != 1 || v->moduleCode != kjv)
                continue;
            int m = 0;
            for (const auto& r : v->getMyDocument()->mySpanV)
                m += r.key == QLatin1String("SOURCEOBJ");
            // A column without marks still adds its 0, so the list's length is the number of
            // columns.
            n << m;
        }
        return n;
    };
    // A single KJV column would give {0} and fail here too. The parentheses keep the macro from
    // splitting the list at its comma.
    ASSERT_EQ(kjvMarks(), (QList<int>{0, 0})) << "KJV is not shown in two columns";

    writeNote(3, QStringLiteral("All things"), kjv);
    shot(QStringLiteral("marks-two-kjv-columns"));
    EXPECT_EQ(kjvMarks(), (QList<int>{1, 1})) << "the second KJV column is not marked";
    deleteShownNote();
    EXPECT_EQ(kjvMarks(), (QList<int>{0, 0})) << "the second KJV column keeps the deleted note's mark";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
