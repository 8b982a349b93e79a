#include "gui/GuiFixture.h"

namespace gui {
// Escape takes back a page opened beside the text (the note editor, an entry), then brings the keys
// back to the text, before the Bible view asks whether to quit.
class EscapeInTheSidePanel : public GuiTest {
protected:
    void escape()
    {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f ? f : window(), Qt::Key_Escape);
        settle(400);
    }
    bool asksToQuit()
    {
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().contains(QStringLiteral("want to exit")))
                return true;
        return false;
    }
    QWidget* sidePanel(const char* name) { return find(QString::fromLatin1(name), window()); }
};

TEST_F(EscapeInTheSidePanel, GoesBackAPageBesideTheTextBeforeAskingToQuit)
{
    openNewCommentaryOnJohn1v2();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Grace"));

    // The editor's page goes back to the note list.
    escape();
    EXPECT_FALSE(asksToQuit()) << "Escape in the note editor asks to quit";
    EXPECT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("quillEditor"), window()) == nullptr; }, 3000))
        << "the editor stays";
    EXPECT_NE(sidePanel("MyNotePanel"), nullptr) << "the note list went with the editor";
    shot(QStringLiteral("escape-editor"));

    // On the side panel's first page Escape brings the keys back to the text; there it is the Bible
    // view's again.
    escape();
    EXPECT_FALSE(asksToQuit()) << "Escape in the note list asks to quit";
    EXPECT_TRUE(bibleTextHasTheKeys()) << "the keys stay in the note list";
    escape();
    EXPECT_TRUE(asksToQuit()) << "Escape in the text does not ask to quit";
    EXPECT_NE(sidePanel("MyNotePanel"), nullptr);
    tap(MyUtil::fordit2("No"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Leaving is a question whose safe answer is No: a second Escape too many and Return stays in the program.
TEST_F(EscapeInTheSidePanel, ReturnInTheQuestionToQuitStays)
{
    start(QStringLiteral("KJV"));
    window()->activateWindow();
    settle();
    escape();
    ASSERT_TRUE(asksToQuit());
    // The question's buttons in order: No, then Yes.
    QWidget* no = find(QStringLiteral("alertButton0"), top());
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(no == QApplication::focusWidget() || no->isAncestorOf(QApplication::focusWidget()))
        << "No does not hold the keys";
    shot(QStringLiteral("escape-quit-question"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle(400);
    EXPECT_FALSE(asksToQuit()) << "Return did not answer the question";
    EXPECT_TRUE(window()->isVisible());
}

} // namespace gui
