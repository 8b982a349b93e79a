#include "uiutil/UiTestFixture.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

#include <QLineEdit>

namespace {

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
        addDialogContent([this] { return std::static_pointer_cast<View>(text); });
        if (withButton) {
            auto ok = std::make_shared<MyButtonBlue>();
            ok->text = QStringLiteral("New");
            addDialogButton(ok);
        }
    }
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
        for (const auto& [field, id] : {std::pair{first, "firstField"}, std::pair{second, "secondField"}}) {
            field->id = QLatin1String(id);
            field->setSingleLine();
            addDialogContent([f = field] { return std::static_pointer_cast<View>(f); });
        }
        auto ok = std::make_shared<MyButtonBlue>();
        ok->text = QStringLiteral("Ok");
        addDialogButton(ok);
    }
    std::shared_ptr<EditText> first = std::make_shared<EditText>();
    std::shared_ptr<EditText> second = std::make_shared<EditText>();
};

class MyDialogTest : public UiTest {
protected:
    bool shown(const char* id)
    {
        QWidget* w = find(QString::fromLatin1(id));
        return w && w->isVisibleTo(top());
    }
};

} // namespace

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
        EXPECT_EQ(d->route()->page()->width(), c.width);
        d->route()->pop();
        flush();
    }
}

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
    auto plain = std::make_shared<MyDialog>();
    plain->setTitle(QStringLiteral("ignored"));
    EXPECT_EQ(plain->dialogTitleTextView->text, QStringLiteral("Large Text"));
}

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
    d->dismiss([&] {
        ++runs;
        goneWhenRun = routes().isEmpty();
    });
    clock.advance(1000);
    flush();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(goneWhenRun);
}

TEST_F(MyDialogTest, ABuilderWithoutAControlIsAnError)
{
    auto d = std::make_shared<MyDialog>();
    d->setDesignedDialog();
    d->addDialogContent([] { return std::shared_ptr<View>(); });
    EXPECT_ANY_THROW(d->getContents());
    EXPECT_ANY_THROW(d->show());
    EXPECT_TRUE(routes().isEmpty());
}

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

TEST_F(MyDialogTest, TheKeyboardStaysInsideTheDialog)
{
    auto* behind = new QLineEdit(&window);
    behind->show();
    window.activateWindow();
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
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(top()->isAncestorOf(QApplication::focusWidget())) << steps;
        ++steps;
    } while (QApplication::focusWidget() != first && steps < 12);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_GE(steps, 3) << "the second field and the button lie on the way";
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
