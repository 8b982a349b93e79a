#include "uiutil/UiTestFixture.h"

#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

namespace {

class SampleDialog : public MyDialog {
public:
    explicit SampleDialog(bool titled = true, bool withButton = true) : titled(titled), withButton(withButton)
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
