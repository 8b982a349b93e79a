/*
 * Opens small dialogs over the fixture's window and checks their size, visible parts, closing,
 * error handling and keyboard routing. The sample dialogs fill themselves in initState, which the
 * first show() triggers, and keep counters and controls in public members that the tests read
 * afterwards. A typical test calls show(), flushes the pending events, acts by mouse, key or
 * direct call, and flushes again before it asserts. The tests use routes() to see which dialogs
 * are still open and top() to reach the uppermost layer, so a loop that opens a dialog per case
 * closes it before the next one.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Counts the initState and dismiss calls, so a test can tell whether the content was set up again
// and whether a close went through the virtual dismiss. The two flags leave out the title or the
// button, to test a dialog with those parts unused.
class SampleDialog : public MyDialog {
public:
    explicit SampleDialog(bool withTitle = true, bool button = true) : titled(withTitle), withButton(button)
    {
        setDesignedDialog();
    }
    void initState() override
    {
        MyDialog::initState();
        ++initCount;
        if (titled)
            setTitle(QStringLiteral("Sample"));
        text->setText(QStringLiteral("Content"));
        // The cast makes the builder return a pointer to the base View, while the dialog keeps its
        // own typed pointer to the same object.
        addDialogContent([this] { return std::static_pointer_cast<View>(text); });
        if (withButton) {
            auto ok = std::make_shared<MyButtonBlue>();
            ok->text = QStringLiteral("New");
            addDialogButton(ok);
        }
    }
    // Counts the call and moves the follow-up on to the base class, which alone decides when it
    // runs.
    QCoro::Task<> dismiss(std::function<void()> then = {}) override
    {
        ++dismissCount;
        return MyDialog::dismiss(std::move(then));
    }
    bool titled;
    bool withButton;
    int initCount = 0;
    int dismissCount = 0;
    std::shared_ptr<TextView> text = std::make_shared<TextView>();
};

// Two fields and a button, as the account and deletion dialogs have.
class FieldsDialog : public MyDialog {
public:
    FieldsDialog() { setDesignedDialog(); }
    void initState() override
    {
        MyDialog::initState();
        setTitle(QStringLiteral("Fields"));
        // std::pair deduces const char* for both literals, so the two entries share one type
        // although the strings differ in length.
        for (const auto& [field, id] : {std::pair{first, "firstField"}, std::pair{second, "secondField"}}) {
            field->id = QLatin1String(id);
            field->setSingleLine();
            // The init-capture copies the shared pointer into the builder. The loop variables
            // refer to a temporary list that is gone after the loop, so a reference would dangle.
            addDialogContent([f = field] { return std::static_pointer_cast<View>(f); });
        }
        auto ok = std::make_shared<MyButtonBlue>();
        ok->text = QStringLiteral("Ok");
        addDialogButton(ok);
    }
    std::shared_ptr<EditText> first = std::make_shared<EditText>();
    std::shared_ptr<EditText> second = std::make_shared<EditText>();
};

// The form of the program's dialogs: a check box leading the bar, the accepting button and
// Cancel, and fields: one that moves on, a plain, a submitting and a multi-line one, and a last
// one that moves on.
class FormDialog : public MyDialog {
public:
    explicit FormDialog(bool okEnabled = true)
    {
        setDesignedDialog();
        // Set before show() runs initState, so the disabled case never has an enabled button on
        // screen.
        ok->enabled = okEnabled;
    }
    void initState() override
    {
        MyDialog::initState();
        setTitle(QStringLiteral("Form"));
        next->id = QStringLiteral("nextField");
        next->setSingleLine();
        // The line field follows this one in the content order, so Return has somewhere to go. The
        // last field gets the same action but has no field after it.
        next->textInputAction = TextInputAction::Next;
        line->id = QStringLiteral("lineField");
        line->setSingleLine();
        submitting->id = QStringLiteral("submittingField");
        submitting->setSingleLine();
        submitting->onSubmit = [this] { ++submits; };
        multi->id = QStringLiteral("multiField");
        multi->maxLines = 4;
        last->id = QStringLiteral("lastField");
        last->setSingleLine();
        last->textInputAction = TextInputAction::Next;
        // This list sets the order in which the fields are added, which differs from the order of
        // the member declarations. Moving an entry changes which field is reached from next and
        // whether last is really the final one.
        for (const auto& f : {next, line, submitting, multi, last})
            addDialogContent([f] { return std::static_pointer_cast<View>(f); });
        keep->id = QStringLiteral("keepCheckBox");
        keep->text = QStringLiteral("Keep");
        // The check box goes in ahead of ok, so a dialog that pressed whatever stands first in the
        // bar on Return would fail the count of oks.
        addDialogButton(keep);
        ok->id = QStringLiteral("okButton");
        ok->text = QStringLiteral("Ok");
        ok->onClickListener = [this] { ++oks; };
        cancel->id = QStringLiteral("cancelButton");
        cancel->text = QStringLiteral("Cancel");
        cancel->onClickListener = [this] { ++cancels; };
        addDialogButton(ok);
        addDialogButton(cancel, true);
    }
    std::shared_ptr<EditText> next = std::make_shared<EditText>();
    std::shared_ptr<EditText> line = std::make_shared<EditText>();
    std::shared_ptr<EditText> last = std::make_shared<EditText>();
    std::shared_ptr<EditText> submitting = std::make_shared<EditText>();
    std::shared_ptr<EditText> multi = std::make_shared<EditText>();
    std::shared_ptr<CheckBox> keep = std::make_shared<CheckBox>();
    std::shared_ptr<MyButtonBlue> ok = std::make_shared<MyButtonBlue>();
    std::shared_ptr<MyButtonCream> cancel = std::make_shared<MyButtonCream>();
    int oks = 0;
    int cancels = 0;
    int submits = 0;
};

class MyDialogTest : public UiTest {
protected:
    // Returns false both for a widget that was never created and for one that is hidden.
    // Visibility is judged relative to the top layer, so a same-named hidden part does not count
    // as shown.
    bool shown(const char* id)
    {
        QWidget* w = find(QString::fromLatin1(id));
        return w && w->isVisibleTo(top());
    }
};

} // namespace

// Each window size is set before the dialog is created. The expected height is 80 % of the
// window's, for example 0.8 * 700 = 560. The widths fit 92 % of the window's, capped at 600 when
// it is wider than high and at 400 otherwise: 0.92 * 500 = 460, while 0.92 * 600 = 552 becomes
// 400.
TEST_F(MyDialogTest, WidthAndHeightFollowTheWindow)
{
    struct Case {
        QSize window;
        int width;
        int height;
    };
    const Case cases[] = {
        {{1000, 700}, 600, 560}, {{500, 400}, 460, 320}, {{600, 900}, 400, 720}, {{300, 700}, 276, 560},
    };
    for (const Case& c : cases) {
        window.resize(c.window);
        flush();
        auto d = std::make_shared<SampleDialog>();
        d->show();
        flush();
        EXPECT_EQ(d->getDialogMaxWidth(), c.width) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(d->getDialogMaxHeight(), c.height) << c.window.width() << "x" << c.window.height();
        ASSERT_NE(d->route(), nullptr);
        // The page must really be laid out at the computed maximum, not merely report it.
        EXPECT_EQ(d->route()->page()->width(), c.width);
        d->route()->pop();
        flush();
    }
}

// First a dialog without title and button shows its content alone. Then a titled one that cannot
// be cancelled shows the title row and the button bar, but still no close button.
TEST_F(MyDialogTest, TitleRowCloseButtonAndButtonBarAppearOnlyWhenUsed)
{
    {
        auto d = std::make_shared<SampleDialog>(false, false);
        d->show();
        flush();
        EXPECT_FALSE(shown("dialogTitleLayout"));
        EXPECT_FALSE(shown("dialogCloseImageButton"));
        EXPECT_FALSE(shown("dialogButtonExternalLayout"));
        EXPECT_TRUE(shown("dialogContentLayout"));
        d->route()->pop();
        flush();
    }
    {
        auto d = std::make_shared<SampleDialog>();
        d->setCancelable(false);
        d->show();
        flush();
        EXPECT_TRUE(shown("dialogTitleLayout"));
        EXPECT_FALSE(shown("dialogCloseImageButton"));
        EXPECT_FALSE(shown("dialogTitleButton"));
        EXPECT_TRUE(shown("dialogButtonExternalLayout"));
        EXPECT_EQ(textOf(find(QStringLiteral("dialogTitleTextView"))), QStringLiteral("Sample"));
        d->route()->pop();
        flush();
    }
    // Without setDesignedDialog the title call has no effect on the title view, which keeps its
    // initial text.
    auto plain = std::make_shared<MyDialog>();
    plain->setTitle(QStringLiteral("ignored"));
    EXPECT_EQ(plain->dialogTitleTextView->text, QStringLiteral("Large Text"));
}

// A click on the close button has to reach the override in SampleDialog, which dismissCount
// proves. The same object is then shown a second time and closed with Escape.
TEST_F(MyDialogTest, TheCloseButtonCallsTheDialogsOwnDismissAndInitStateRunsOnce)
{
    auto d = std::make_shared<SampleDialog>();
    d->show();
    flush();
    EXPECT_EQ(d->initCount, 1);
    QWidget* close = find(QStringLiteral("dialogCloseImageButton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    flush();
    EXPECT_EQ(d->dismissCount, 1);
    EXPECT_FALSE(d->isShowing());
    EXPECT_TRUE(routes().isEmpty());

    d->show();
    flush();
    EXPECT_TRUE(d->isShowing());
    EXPECT_EQ(d->initCount, 1) << "showing the same object again does not repeat initState";
    pressEscape();
    EXPECT_FALSE(d->isShowing());
}

TEST_F(MyDialogTest, DismissRunsItsFollowUpOnceTheDialogIsGone)
{
    auto d = std::make_shared<SampleDialog>();
    d->show();
    flush();
    bool goneWhenRun = false;
    int runs = 0;
    // The route list is sampled inside the follow-up, because a check made after the flush could
    // not tell whether the dialog had gone before or after it ran. The lambda refers to locals, so
    // it has to run before the test returns.
    d->dismiss([&] {
        ++runs;
        goneWhenRun = routes().isEmpty();
    });
    clock.advance(1000);
    flush();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(goneWhenRun);
}

// A builder that returns null makes both getContents() and show() throw, and the failed show()
// must leave no route behind.
TEST_F(MyDialogTest, ABuilderWithoutAControlIsAnError)
{
    auto d = std::make_shared<MyDialog>();
    d->setDesignedDialog();
    d->addDialogContent([] { return std::shared_ptr<View>(); });
    EXPECT_ANY_THROW(d->getContents());
    EXPECT_ANY_THROW(d->show());
    EXPECT_TRUE(routes().isEmpty());
}

// The context handed to dismiss does not select the dialog: given the page of the lower one, it is
// the upper one that closes. A second call then closes the lower one.
TEST_F(MyDialogTest, TheSharedShowAndDismissCloseTheTopDialogOnly)
{
    auto lower = std::make_shared<SampleDialog>();
    auto upper = std::make_shared<SampleDialog>(false);
    LegacyExtensions::show(lower);
    LegacyExtensions::show(upper);
    flush();
    ASSERT_EQ(routes().size(), 2);
    // The context of the lower dialog still closes the topmost layer.
    LegacyExtensions::dismiss(lower->route()->page());
    flush();
    EXPECT_TRUE(lower->isShowing());
    EXPECT_FALSE(upper->isShowing());
    LegacyExtensions::dismiss(MyBuildContext::current());
    flush();
    EXPECT_FALSE(lower->isShowing());
    // Nothing open: the window's only page stays.
    LegacyExtensions::dismiss(&window);
    LegacyExtensions::dismiss(nullptr);
    EXPECT_TRUE(window.isVisible());
}

// Follows the focus from a field behind the dialog into it, round its controls and back again
// after closing, then repeats the key presses with a dialog that has no field.
TEST_F(MyDialogTest, TheKeyboardStaysInsideTheDialog)
{
    auto* behind = new QLineEdit(&window);
    behind->show();
    window.activateWindow();
    // Focus assertions need an active window, so this comes before setFocus.
    QApplication::setActiveWindow(&window);
    behind->setFocus();
    flush();
    ASSERT_EQ(QApplication::focusWidget(), behind);

    // A dialog that asks for text is typed into at once.
    auto dialog = std::make_shared<FieldsDialog>();
    dialog->show();
    flush();
    QLineEdit* first = find<EditTextWidget>(QStringLiteral("firstField"))->lineEdit();
    ASSERT_EQ(QApplication::focusWidget(), first);
    QTest::keyClicks(first, QStringLiteral("abc"));
    EXPECT_EQ(dialog->first->getText(), QStringLiteral("abc"));
    // Tab goes round the dialog's controls and never behind the barrier; so does Backtab.
    int steps = 0;
    // The loop starts on the first field and ends when Tab returns there. That takes at least
    // three presses: second field, button, first field. The cap of 12 keeps a focus chain that
    // never returns from hanging the test.
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(top()->isAncestorOf(QApplication::focusWidget())) << steps;
        ++steps;
    } while (QApplication::focusWidget() != first && steps < 12);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_GE(steps, 3) << "the second field and the button lie on the way";
    // Backtab from the first field has to wrap to another control of the dialog instead of leaving
    // it or staying put.
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(top()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_NE(QApplication::focusWidget(), first);
    MyUtil::launch(dialog->dismiss());
    flush();
    EXPECT_EQ(QApplication::focusWidget(), behind) << "the focus comes back when the dialog closes";

    // Without a field the layer takes the keys: nothing behind it is typed into.
    auto plain = std::make_shared<SampleDialog>();
    plain->show();
    flush();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    EXPECT_TRUE(top()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == top());
    EXPECT_EQ(behind->text(), QString());
}

// Return presses the accepting button from wherever the keys are, except where the control
// itself uses Return: a multi-line field, a field that submits or moves on to the next field, a
// focused button.
TEST_F(MyDialogTest, ReturnPressesTheAcceptingButtonUnlessTheFocusedControlUsesIt)
{
    struct Case {
        const char* what;
        const char* focus; // a field, a button, or "" for the layer itself
        bool okEnabled;
        int oks, cancels, submits;
        bool newLine;
        const char* focusAfter; // "": where it was
    };
    // The two fields with the Next action differ only by position: nextField hands the focus to
    // lineField and presses nothing, while lastField has no successor, so ok is pressed once. With
    // ok disabled all counters stay at zero, so Cancel is not pressed in its place.
    const Case cases[] = {
        {"one-line field", "lineField", true, 1, 0, 0, false, ""},
        {"the layer", "", true, 1, 0, 0, false, ""},
        {"field with its own submit", "submittingField", true, 0, 0, 1, false, ""},
        {"field that moves on", "nextField", true, 0, 0, 0, false, "lineField"},
        {"last field that moves on", "lastField", true, 1, 0, 0, false, ""},
        {"multi-line field", "multiField", true, 0, 0, 0, true, ""},
        {"Cancel focused", "cancelButton", true, 0, 1, 0, false, ""},
        {"Ok disabled", "lineField", false, 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = std::make_shared<FormDialog>(c.okEnabled);
        dialog->show();
        flush();
        const QString focus = QString::fromLatin1(c.focus);
        // The layer is the fallback when no control is named. Otherwise the focus goes to the
        // inner field or button, as the widget found by id is a wrapper around it.
        QWidget* target = top();
        if (auto* field = find<EditTextWidget>(focus))
            target = field->field();
        else if (auto* button = find<ButtonWidget>(focus))
            target = button->button();
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        flush();
        // The key goes to whatever holds the focus now, not to target, so the test follows the
        // same path as real typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        flush();
        EXPECT_EQ(dialog->oks, c.oks);
        EXPECT_EQ(dialog->cancels, c.cancels);
        EXPECT_EQ(dialog->submits, c.submits);
        // Checked in every case, so a Return that leaks into the multi-line field from elsewhere
        // is caught too.
        EXPECT_EQ(dialog->multi->getText().contains(QLatin1Char('\n')), c.newLine);
        if (auto* after = find<EditTextWidget>(QString::fromLatin1(c.focusAfter))) {
            EXPECT_EQ(QApplication::focusWidget(), after->field());
        }
        EXPECT_TRUE(dialog->isShowing()) << "the buttons here leave closing to the dialog";
        // Closes the dialog before the next case, whose controls carry the same ids.
        MyUtil::launch(dialog->dismiss());
        flush();
    }
}
