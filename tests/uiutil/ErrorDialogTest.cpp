/*
 * Pushes errors and plain messages through MyUtil and checks both the dialog on screen and the
 * text in the log file. A dialog opens only after the test clock has advanced by 500, so the tests
 * raise an error, advance the clock, then read the widgets by object name. Exceptions go into the
 * log when raised, while plain messages are shown but not logged. A later error waits until the
 * dialog before it is closed, so a test must close one dialog before it can look at the next.
 */
#include "uiutil/UiTestFixture.h"

#include "entry/Native.h"
#include "util/MyException.h"
#include "util/MyStackTrace.h"

#include <QFile>

namespace {

class ErrorDialogTest : public UiTest {
protected:
    // Reads the file anew on each call. A file that cannot be opened gives an empty string, so a
    // missing log counts as zero records.
    QString log() const
    {
        QFile f(errorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The newline ties the match to the end of the asterisk line, so one line counts once although
    // QString::count also counts overlapping matches.
    int records() const { return int(log().count(QStringLiteral("********************\n"))); }
    ButtonWidget* button(int i) { return find<ButtonWidget>(QStringLiteral("alertButton%1").arg(i)); }
    QString shownMessage() { return textOf(find(QStringLiteral("alertMessage"))); }
    QString shownTitle() { return textOf(find(QStringLiteral("alertTitle"))); }
    // The object name is what tells this dialog from a plain MyAlert, whose widgets carry the same
    // names, such as alertMessage. With no route open, top() is null and the result is false.
    bool errorDialogOpen() { return top() && top()->objectName() == QLatin1String("MyErrorDialog"); }
};

// The exception is really thrown, because std::current_exception() returns null outside a handler.
void raiseAndShow(const char* text)
{
    try {
        throw MyException(QString::fromUtf8(text));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

} // namespace

TEST_F(ErrorDialogTest, ErrorsQueueAndEachCloseLetsTheNextShow)
{
    raiseAndShow("first");
    raiseAndShow("second");
    raiseAndShow("third");
    // Logged when they happen, in order, once each.
    EXPECT_EQ(records(), 3);
    const QString text = log();
    EXPECT_LT(text.indexOf(QStringLiteral("Message: first")), text.indexOf(QStringLiteral("Message: second")));
    EXPECT_LT(text.indexOf(QStringLiteral("Message: second")), text.indexOf(QStringLiteral("Message: third")));

    // 499 + 1 pins the delay to exactly 500: one step earlier nothing may be open.
    clock.advance(499);
    EXPECT_FALSE(errorDialogOpen());
    clock.advance(1);
    ASSERT_TRUE(errorDialogOpen());
    // Three errors are pending, yet one route is open: dialogs queue and do not stack.
    EXPECT_EQ(routes().size(), 1);
    EXPECT_EQ(shownTitle(), QStringLiteral("Error"));
    EXPECT_EQ(shownMessage(), QStringLiteral("first\n"));
    EXPECT_EQ(textOf(button(0)), QStringLiteral("Ok"));
    EXPECT_EQ(textOf(button(1)), QStringLiteral("Bug report"));

    // The three dialogs are closed in three ways: button, Escape and a tap on the barrier. Each
    // must release the next error.
    click(button(0));
    EXPECT_FALSE(errorDialogOpen());
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    EXPECT_EQ(shownMessage(), QStringLiteral("second\n"));

    pressEscape();
    EXPECT_FALSE(errorDialogOpen());
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    EXPECT_EQ(shownMessage(), QStringLiteral("third\n"));

    tapBarrier();
    EXPECT_FALSE(errorDialogOpen());
    // Twice the opening delay, so a dialog left over in the queue would have appeared by now.
    clock.advance(1000);
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_FALSE(MyErrorDialog::isShowing());
    EXPECT_EQ(MyErrorDialog::queuedCount(), 0);
    EXPECT_EQ(records(), 3);
}

TEST_F(ErrorDialogTest, PlainMessagesShowUntitledAndAreNotLogged)
{
    struct Case {
        const char* title;
        const char* message;
        const char* shownTitle;
        const char* shownMessage;
    };
    // A title without a message moves into the message place, and the title "**" is dropped:
    // {"**", "Hidden title"} shows just "Hidden title".
    const Case cases[] = {
        {"No internet connection.", "", "", "No internet connection."},
        {"Sync", "The server did not answer.", "Sync", "The server did not answer."},
        {"**", "Hidden title", "", "Hidden title"},
        {"", "No title", "", "No title"},
    };
    for (const Case& c : cases) {
        MyUtil::msgError2(QString::fromUtf8(c.title), QString::fromUtf8(c.message));
        clock.advance(500);
        ASSERT_TRUE(errorDialogOpen()) << c.title;
        EXPECT_EQ(shownTitle(), QString::fromUtf8(c.shownTitle)) << c.title;
        EXPECT_EQ(shownMessage(), QString::fromUtf8(c.shownMessage)) << c.title;
        EXPECT_NE(button(0), nullptr);
        EXPECT_EQ(button(1), nullptr) << "only Ok without an exception";
        // Closes the dialog so that the next case is not held back behind it.
        click(button(0));
        flush();
    }
    // A null exception takes the plain path: no title, no log record, and no newline after the
    // text, unlike the "first\n" of a real exception.
    MyUtil::msgError(QStringLiteral("Text only"), nullptr);
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    EXPECT_EQ(shownTitle(), QString());
    EXPECT_EQ(shownMessage(), QStringLiteral("Text only"));
    EXPECT_EQ(records(), 0);
}

TEST_F(ErrorDialogTest, BugReportSharesTheErrorLog)
{
    raiseAndShow("broken");
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    click(button(1));
    ASSERT_EQ(services.share.shared.size(), 1u);
    const FakeShare::Shared& s = services.share.shared.front();
    EXPECT_EQ(s.files, QStringList{MyDbUtil::getDataDirModePath() + QStringLiteral("/errorlog.txt")});
    EXPECT_EQ(s.subject, QStringLiteral("Send errorlog.txt: Lumenverse  v9.5"));
    // The start and end of the body are pinned; what lies between them is left open.
    EXPECT_TRUE(s.body.startsWith(MyErrorDialog::supportEmail() + QStringLiteral("\n\n\n\n")));
    EXPECT_TRUE(s.body.endsWith(QStringLiteral("Description of problem: ... ")));
    EXPECT_FALSE(MyErrorDialog::isShowing());
}

TEST_F(ErrorDialogTest, LongMessagesWrapAt120AndTagsShowLiterally)
{
    // The limit itself: 120 characters still fit on one line, so no break is inserted.
    const QString exact(120, QLatin1Char('a'));
    MyUtil::msgError2(QStringLiteral("T"), exact);
    clock.advance(500);
    EXPECT_EQ(shownMessage(), exact);
    click(button(0));

    // The loop stops at exactly 200 characters, 40 times "word ", so at least one break is needed.
    QString words;
    while (words.size() < 200)
        words += QStringLiteral("word ");
    MyUtil::msgError2(QStringLiteral("T"), words);
    clock.advance(500);
    const QStringList lines = shownMessage().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 120);
    click(button(0));

    raiseAndShow("Server said <b>no</b>");
    clock.advance(500);
    auto* message = find<TextViewWidget>(QStringLiteral("alertMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->label()->isRich());
    EXPECT_EQ(message->label()->text(), QStringLiteral("Server said <b>no</b>\n"));
}

TEST_F(ErrorDialogTest, AnExceptionWithoutTextShowsItsStackTrace)
{
    // Without recorded traces there would be nothing to show in place of the missing text.
    if (!mystacktrace::recorded())
        GTEST_SKIP() << "built without stack traces";
    try {
        throw MyException(QString());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    // The empty message leaves two newlines in front; a size above 2 proves that trace text
    // follows them.
    EXPECT_TRUE(shownMessage().startsWith(QStringLiteral("\n\n")));
    EXPECT_GT(shownMessage().size(), 2);
}

TEST_F(ErrorDialogTest, ErrorsWithoutAScreenDoNotBlockLaterOnes)
{
    // Takes away the build context, the registry and the visible window, so the error has no place
    // to appear.
    MyBuildContext::setCurrent(nullptr);
    Native::setRegistry(nullptr);
    window.hide();
    raiseAndShow("nowhere to show");
    clock.advance(500);
    EXPECT_FALSE(MyErrorDialog::isShowing());

    // All three are put back before the next error is raised. The dialog then shows "shown", so
    // the earlier error was dropped and did not stay at the head of the queue.
    Native::setRegistry(&services.registry);
    window.show();
    MyBuildContext::setCurrent(&window);
    raiseAndShow("shown");
    clock.advance(500);
    ASSERT_TRUE(errorDialogOpen());
    EXPECT_EQ(shownMessage(), QStringLiteral("shown\n"));
}
