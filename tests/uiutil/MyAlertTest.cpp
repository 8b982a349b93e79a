/*
 * Checks the alert dialog from its size arithmetic to its handling of clicks and keys. The layout
 * function is tested on bare numbers without a window; the other tests fill a MyAlert, show it and
 * find its parts by object name. Pressing a button closes the dialog first and then runs the
 * action, so an action sees no open route. An exception from an action goes on to the error
 * dialog. Tests that loop over cases close their dialog and flush before the next one.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyAlert.h"
#include "uiutilandroid/ScrollViewWidget.h"

#include <QLabel>

namespace {

class MyAlertTest : public UiTest {};

// The index follows the order in which buttons were added; a missing button gives null, but the
// root itself must not be null.
ButtonWidget* alertButton(QWidget* root, int i)
{
    return root->findChild<ButtonWidget*>(QStringLiteral("alertButton%1").arg(i));
}

} // namespace

TEST(MyAlertLayout, ButtonListRoom)
{
    // shown: how high a scrolling list is drawn, never past its last row.
    struct Case {
        int fs, screen;
        bool title;
        int messageLength, buttons;
        int listHeight;
        bool scrolls;
        int shown;
    };
    // The numbers fit a row of 2 * fs + 18 pixels and an uncut list height of buttons * row + 44.
    // At fs 16 a row is 50, so 3 buttons give 150 + 44 = 194. With 5 buttons the uncut 294 is
    // reduced to 230. At fs 20 two rows need 116 and the list gets 130, so it is drawn 116 high,
    // the smaller of the two. Four buttons scroll even where 244 is not cut.
    const Case cases[] = {
        {16, 2000, false, 0, 1, 94, false, 50},   {16, 2000, false, 0, 3, 194, false, 150},
        {16, 2000, false, 0, 4, 244, true, 200},  {16, 600, true, 150, 3, 194, false, 150},
        {16, 600, true, 150, 5, 230, true, 230},  {16, 600, false, 100, 2, 144, false, 100},
        {20, 600, true, 201, 2, 130, true, 116},  {10, 2000, false, 0, 2, 120, false, 76},
    };
    for (const Case& c : cases) {
        const MyAlert::Layout l = MyAlert::computeLayout(c.fs, c.screen, c.title, c.messageLength, c.buttons);
        EXPECT_EQ(l.listHeight, c.listHeight) << c.buttons << " buttons, message " << c.messageLength;
        EXPECT_EQ(l.listScrolls, c.scrolls) << c.buttons << " buttons, message " << c.messageLength;
        EXPECT_EQ(l.scrollListHeight(), c.shown) << c.buttons << " buttons, message " << c.messageLength;
        // At fs 16 a button is 48 high and its icon 42.
        EXPECT_EQ(l.buttonHeight, 2 * c.fs + 16);
        EXPECT_EQ(l.iconSize, 2 * c.fs + 10);
    }
}

TEST_F(MyAlertTest, WithoutButtonsOneOkThatOnlyCloses)
{
    // No button is added, so the dialog must supply the Ok itself. The absent message must leave
    // out its widget, not produce an empty one.
    MyAlert alert(QStringLiteral("Title"));
    alert.show();
    ASSERT_EQ(routes().size(), 1);
    EXPECT_EQ(textOf(find(QStringLiteral("alertTitle"))), QStringLiteral("Title"));
    EXPECT_EQ(find(QStringLiteral("alertMessage")), nullptr);
    ASSERT_NE(alertButton(top(), 0), nullptr);
    EXPECT_EQ(alertButton(top(), 1), nullptr);
    EXPECT_EQ(textOf(alertButton(top(), 0)), QStringLiteral("Ok"));
    click(alertButton(top(), 0));
    EXPECT_TRUE(routes().isEmpty());
}

TEST_F(MyAlertTest, ButtonClosesTheDialogThenRunsItsAction)
{
    MyAlert alert(QString(), QStringLiteral("Delete it?"));
    // Starts as true, so an action that fails to run cannot pass for one that ran after closing.
    bool openWhenRun = true;
    QStringList ran;
    alert.addButton(QStringLiteral("No"), [&] { ran << QStringLiteral("no"); });
    alert.addButton(QStringLiteral("Yes"), [&] {
        ran << QStringLiteral("yes");
        openWhenRun = !routes().isEmpty();
    });
    alert.show();
    // An empty title makes no title widget.
    EXPECT_EQ(find(QStringLiteral("alertTitle")), nullptr);
    EXPECT_EQ(textOf(find(QStringLiteral("alertMessage"))), QStringLiteral("Delete it?"));
    click(alertButton(top(), 1));
    EXPECT_EQ(ran, QStringList{QStringLiteral("yes")});
    EXPECT_FALSE(openWhenRun);
}

TEST_F(MyAlertTest, BarrierAndEscapeCloseWithoutAction)
{
    // Pass 0 taps the barrier, pass 1 presses Escape. Both must call onClosed and leave the
    // button's action alone.
    for (int way = 0; way < 2; ++way) {
        bool ran = false;
        bool closed = false;
        MyAlert alert(QStringLiteral("T"), QStringLiteral("M"));
        alert.addButton(QStringLiteral("Go"), [&] { ran = true; });
        alert.onClosed = [&] { closed = true; };
        alert.show();
        ASSERT_EQ(routes().size(), 1);
        if (way == 0)
            tapBarrier();
        else
            pressEscape();
        EXPECT_TRUE(routes().isEmpty()) << way;
        EXPECT_FALSE(ran) << way;
        EXPECT_TRUE(closed) << way;
        flush();
    }
}

TEST_F(MyAlertTest, IconsShowOnlyWhenAButtonHasIconAndAction)
{
    {
        // Cancel has an icon of its own, as the second alert shows, but that does not switch icons
        // on: without another button having both icon and action, it stays hidden and the labels
        // are centred.
        MyAlert alert;
        alert.addButton(QStringLiteral("One"), [] {});
        alert.addCancelButton();
        alert.show();
        for (int i = 0; i < 2; ++i) {
            ButtonWidget* b = alertButton(top(), i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->findChild<QLabel*>(QStringLiteral("drawableLeft")), nullptr) << i;
            EXPECT_EQ(b->label()->textAlignment(), Qt::AlignHCenter) << i;
        }
        EXPECT_EQ(textOf(alertButton(top(), 1)), QStringLiteral("Cancel"));
        // Closed from code, so that top() refers to the second alert afterwards.
        top()->pop();
        flush();
    }
    MyAlert alert;
    alert.addButton(QStringLiteral("One"), [] {});
    // This one button has both icon and action, which changes the whole dialog: Cancel now shows
    // its icon too, and the labels move to the left, even that of "One", which has no icon.
    alert.addButtonWithImage(QStringLiteral("Two"), SpecUtil::getCopyIcon(nullptr), [] {});
    alert.addCancelButton();
    alert.show();
    EXPECT_EQ(alertButton(top(), 0)->findChild<QLabel*>(QStringLiteral("drawableLeft")), nullptr);
    EXPECT_NE(alertButton(top(), 1)->findChild<QLabel*>(QStringLiteral("drawableLeft")), nullptr);
    EXPECT_NE(alertButton(top(), 2)->findChild<QLabel*>(QStringLiteral("drawableLeft")), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(alertButton(top(), i)->label()->textAlignment(), Qt::AlignLeft) << i;
}

TEST_F(MyAlertTest, ManyButtonsScrollInAListOfTheComputedHeight)
{
    // The height of 600, the title, the 150 characters and the 5 buttons are the same values
    // passed to computeLayout below; change them together.
    window.resize(1000, 600);
    MyAlert alert(QStringLiteral("Title"), QString(150, QLatin1Char('x')));
    for (int i = 0; i < 5; ++i)
        alert.addButton(QStringLiteral("Choice %1").arg(i));
    alert.show();
    auto* list = find<ScrollViewWidget>(QStringLiteral("alertButtonList"));
    ASSERT_NE(list, nullptr);
    // Read from the settings, so the expected height follows the icon font size in use.
    const int fs = SpecUtil::getIconFontSize();
    // The list itself, inside the room it keeps from the box's edges.
    EXPECT_EQ(list->contentsRect().height(), MyAlert::computeLayout(fs, 600, true, 150, 5).scrollListHeight());
    EXPECT_EQ(list->contentsRect().width(), 300);
    // The message has room beside the list: it shows whole.
    EXPECT_EQ(find(QStringLiteral("alertMessageScroll")), nullptr);
}

// A message box grows to its text, up to a dialog's share of the window, and wraps there; only a
// message taller than the room the window leaves scrolls.
TEST_F(MyAlertTest, TheMessageBoxGrowsToItsTextAndScrollsOnlyWhenTheWindowIsTooLow)
{
    struct Case {
        const char* what;
        QString message;
        int windowHeight;
        bool scrolls;
    };
    const QString error = QStringLiteral("The synchronization failed.\nConnection failed: Connection refused "
                                         "(http://127.0.0.1:9/sync/api/v1/rows?since=0)");
    // The long text becomes 1000 times "ww ", still 3000 characters, because an unbroken run would
    // have no spaces to wrap at.
    const Case cases[] = {
        {"two lines", error, 700, false},
        {"a page of text", QString(3000, QLatin1Char('w')).replace(QStringLiteral("www"), QStringLiteral("ww ")), 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.resize(1000, c.windowHeight);
        flush();
        MyAlert alert(QStringLiteral("Error"), c.message);
        alert.show();
        // Spends real time; the test clock is not moved here.
        QTest::qWait(300); // the entrance
        flush();
        QWidget* box = find(QStringLiteral("alertMessageBox"));
        auto* text = find<TextViewWidget>(QStringLiteral("alertMessage"));
        ASSERT_TRUE(box && text);
        EXPECT_EQ(find(QStringLiteral("alertMessageScroll")) != nullptr, c.scrolls);
        // Wider than the narrow box of a short message, never wider than a dialog may be.
        EXPECT_GT(box->width(), 250);
        EXPECT_LE(box->width(), 600);
        // The page rectangle in the route's coordinates, so that it and the text can be compared
        // in one system.
        const QRect page(top()->page()->mapTo(top(), QPoint(0, 0)), top()->page()->size());
        EXPECT_TRUE(top()->rect().contains(page));
        if (!c.scrolls) {
            // heightForWidth() gives the height the wrapped text needs at its present width; a
            // lower widget would hide the last lines. A scrolling message is left out, as it is
            // taller than its view.
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "lines cut off";
            EXPECT_TRUE(page.contains(QRect(text->mapTo(top(), QPoint(0, 0)), text->size())));
        }
        top()->pop();
        flush();
    }
}

TEST_F(MyAlertTest, FewButtonsSitSideBySideWhenTheyFit)
{
    MyAlert alert(QString(), QStringLiteral("Question"));
    alert.addButton(QStringLiteral("No"));
    alert.addButton(QStringLiteral("Yes"));
    alert.show();
    flush();
    // Equal y and growing x together prove one line, in the order the buttons were added.
    QWidget* no = find(QStringLiteral("alertButtonRow0"));
    QWidget* yes = find(QStringLiteral("alertButtonRow1"));
    ASSERT_TRUE(no && yes);
    EXPECT_EQ(no->y(), yes->y());
    EXPECT_LT(no->x(), yes->x());
    EXPECT_EQ(find(QStringLiteral("alertButtonList")), nullptr);
}

TEST_F(MyAlertTest, AMessageWithATagIsReadAsHtmlUnlessForcedPlain)
{
    struct Case {
        const char* message;
        // Three states: unset lets the text decide, true and false would force one reading.
        std::optional<bool> html;
        bool rich;
        const char* shown;
    };
    // With nothing forced, "<b>bold</b> text" loses its tags and shows "bold text", while "plain &
    // simple" has no tag and keeps its ampersand. Forced plain, the "<b>" stays visible as typed.
    const Case cases[] = {
        {"<b>bold</b> text", std::nullopt, true, "bold text"},
        {"plain & simple", std::nullopt, false, "plain & simple"},
        {"a <b> from a server", false, false, "a <b> from a server"},
    };
    for (const Case& c : cases) {
        MyAlert alert(QString(), QString::fromUtf8(c.message));
        alert.messageIsHtml = c.html;
        alert.show();
        auto* text = find<TextViewWidget>(QStringLiteral("alertMessage"));
        ASSERT_NE(text, nullptr) << c.message;
        EXPECT_EQ(text->label()->isRich(), c.rich) << c.message;
        EXPECT_EQ(text->label()->text(), QString::fromUtf8(c.shown)) << c.message;
        top()->pop();
        flush();
    }
}

TEST_F(MyAlertTest, AFailingActionIsShownAsAnError)
{
    MyAlert alert(QStringLiteral("T"));
    alert.addButton(QStringLiteral("Go"), [] { throw std::runtime_error("action broke"); });
    alert.show();
    click(alertButton(top(), 0));
    EXPECT_TRUE(routes().isEmpty());
    // The error is already pending while no route is open; its dialog follows after 500 on the
    // clock.
    EXPECT_TRUE(MyErrorDialog::isShowing());
    clock.advance(500);
    ASSERT_EQ(routes().size(), 1);
    EXPECT_EQ(top()->objectName(), QStringLiteral("MyErrorDialog"));
    // Looks for a part of the text, as the dialog may add more around the exception's own words.
    EXPECT_TRUE(textOf(find(QStringLiteral("alertMessage"))).contains(QStringLiteral("action broke")));
}

// Return presses a message box's only button, the Ok among several, the Yes of a question; a list
// of choices has no default, so Return leaves it open with nothing chosen.
TEST_F(MyAlertTest, ReturnPressesTheAcceptingButton)
{
    struct Case {
        const char* what;
        QStringList buttons; // empty: a yes/no question
        int pressed;         // -1: none
    };
    const Case cases[] = {
        {"message box", {QStringLiteral("Close")}, 0},
        {"Ok among others", {QStringLiteral("Ok"), QStringLiteral("Bug report")}, 0},
        {"question", {}, 1},
        {"choices", {QStringLiteral("This verse"), QStringLiteral("All verses"), QStringLiteral("Cancel")}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays -1 if no action runs, which is the value expected for the list of choices.
        int ran = -1;
        if (c.buttons.isEmpty()) {
            // The yes callback comes first and records 1, the no callback 0.
            MyUtil::msgYesNo(QStringLiteral("T"), QStringLiteral("Sure?"), [&] { ran = 1; }, [&] { ran = 0; });
        } else {
            // This object is gone before the key is pressed, so the shown dialog must carry on
            // without it.
            MyAlert alert(QStringLiteral("T"), QStringLiteral("M"));
            // The index is copied into each action, as the loop variable will have changed by the
            // time one runs.
            for (int i = 0; i < c.buttons.size(); ++i)
                alert.addButton(c.buttons[i], [&ran, i] { ran = i; });
            alert.show();
        }
        flush();
        ASSERT_EQ(routes().size(), 1);
        // A key goes to the widget with the focus, as it would for a user; the route takes it when
        // nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top(), Qt::Key_Return);
        flush();
        EXPECT_EQ(ran, c.pressed);
        EXPECT_EQ(routes().isEmpty(), c.pressed >= 0);
        // Closes the dialog that Return left open in the case of the choices; after the other
        // cases there is nothing left to pop.
        for (MyModalRoute* r : routes())
            r->pop();
        flush();
    }
}

// The title keeps the message's room from the box's edges, also where it is the widest part.
TEST_F(MyAlertTest, TheTitleStaysClearOfTheEdges)
{
    struct Case {
        const char* title;
        const char* message;
    };
    // Without a message the title decides the width; in the last case the message is the wider
    // part.
    const Case cases[] = {
        {"Turn on/off Strong's number displaying and a few more words", ""},
        {"Set quick bookmark (Pss 23:4)", ""},
        {"A title", "A message a good deal longer than its title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MyAlert alert(QString::fromUtf8(c.title), QString::fromUtf8(c.message));
        alert.addButton(QStringLiteral("Verse"));
        alert.addButton(QStringLiteral("All"));
        alert.show();
        flush();
        QWidget* titleView = find(QStringLiteral("alertTitle"));
        ASSERT_NE(titleView, nullptr);
        // The text's own box: a view's margins lie inside its widget.
        QWidget* title = titleView->findChild<TextLabel*>();
        ASSERT_NE(title, nullptr);
        QWidget* page = top()->page();
        // QRect::right() is the last pixel inside, left + width - 1, hence the extra -1 below: a
        // page 300 wide ends at pixel 299, and the title may reach 299 minus the margin.
        const QRect at(title->mapTo(page, QPoint(0, 0)), title->size());
        EXPECT_GE(at.left(), MyAlert::kMessageMargin);
        EXPECT_LE(at.right(), page->width() - 1 - MyAlert::kMessageMargin);
        top()->pop();
        flush();
    }
}
