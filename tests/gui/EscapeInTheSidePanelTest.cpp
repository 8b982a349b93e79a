#include "gui/GuiFixture.h"

namespace gui {
// Escape takes back a page opened beside the text (the note editor, an entry) before the Bible view
// asks whether to quit.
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

    // On the side panel's first page Escape is the Bible view's again.
    escape();
    EXPECT_TRUE(asksToQuit()) << "Escape on the note list does not ask to quit";
    EXPECT_NE(sidePanel("MyNotePanel"), nullptr);
    tap(MyUtil::fordit2("No"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
