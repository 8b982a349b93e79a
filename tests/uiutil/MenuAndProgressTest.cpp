/*
 * Covers the toolbar menu and the progress dialog. Menu tests build a tree of MyMenuItem objects,
 * show it and tap its rows; a tapped leaf runs its action once the menu has closed, while an item
 * with children opens its own menu in the same place. Progress tests pass in a plain function or a
 * coroutine and watch the closed flag and the layer widget, which can part ways: a tap removes the
 * layer while the action goes on. Both need flush() and an advancing clock before results are
 * read.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyMenuItem.h"
#include "uiutil/MyProgressDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolbarMenuChooserDialog.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/ListViewWidget.h"

namespace {

class MenuTest : public UiTest {
protected:
    // Looked up on each call, because a sub-menu brings a list of its own. It is null while no
    // menu is open, and row() passes that on.
    ListViewWidget* list() { return find<ListViewWidget>(QStringLiteral("toolbar_menu_chooser_list")); }
    QWidget* row(int i) { return list() ? list()->rowWidget(i) : nullptr; }
    QString rowText(int i)
    {
        QWidget* r = row(i);
        return r ? textOf(r->findChild<QWidget*>(QStringLiteral("toolbar_menu_chooser_label"))) : QString();
    }
    // A failed ASSERT leaves just this helper, not the test that called it.
    void tap(int i)
    {
        QWidget* r = row(i);
        ASSERT_NE(r, nullptr) << i;
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(20, r->height() / 2));
        flush();
    }
    /// The menu dialog on top, or null.
    MyToolbarMenuChooserDialog* menu()
    {
        // The first cast is unchecked and relies on the top route keeping a MyDialog alive; the
        // second gives null when that dialog is not a menu.
        MyModalRoute* r = top();
        return r ? dynamic_cast<MyToolbarMenuChooserDialog*>(static_cast<MyDialog*>(r->keepAlive.get())) : nullptr;
    }
};

// The smallest possible search panel: it stores the stop flag and leaves it public for the tests
// to read.
class SearchPanelFlag : public MyProgressDialog::SearchPanel {
public:
    bool isStop() const override { return stop; }
    void setStop(bool s) override { stop = s; }
    bool stop = false;
};

class ProgressTest : public UiTest {
protected:
    // Searched for below the window and not among the routes; null means that no layer exists.
    QWidget* layer() { return window.findChild<QWidget*>(QStringLiteral("progressLayer")); }
};

} // namespace

TEST_F(MenuTest, LeavesRunAfterTheMenuClosesAndSubMenusReplaceIt)
{
    QStringList ran;
    // Starts as true, so the check below fails if the action does not run at all.
    bool menuOpenWhenRun = true;
    MyMenuItem root;
    root.title = QStringLiteral("John 3:16");
    auto copy = root.addMenuItem();
    copy->title = QStringLiteral("Copy\nthe verse text");
    copy->icon = SpecUtil::getAssetImage(QStringLiteral("icon_copy"));
    copy->action = [&] {
        ran << QStringLiteral("copy");
        menuOpenWhenRun = !routes().isEmpty();
    };
    // Having a child is what makes this a sub-menu: hasSubMenu turns true and " >" is added to the
    // row text.
    auto more = root.addMenuItem();
    more->title = QStringLiteral("More");
    auto share = more->addMenuItem();
    share->title = QStringLiteral("Share");
    share->action = [&] { ran << QStringLiteral("share"); };
    auto cancel = root.addMenuItem();
    cancel->title = QStringLiteral("Cancel");
    EXPECT_TRUE(root.hasSubMenu);
    EXPECT_TRUE(more->hasSubMenu);
    EXPECT_FALSE(copy->hasSubMenu);

    root.show();
    flush();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(textOf(find(QStringLiteral("dialogTitleTextView"))), QStringLiteral("John 3:16"));
    // The title holds two lines, "Copy" and "the verse text"; the second is left out of the row.
    EXPECT_EQ(rowText(0), QStringLiteral("Copy")) << "only the first line";
    EXPECT_EQ(rowText(1), QStringLiteral("More >"));
    EXPECT_EQ(rowText(2), QStringLiteral("Cancel"));
    EXPECT_TRUE(menu()->listView->shrinkWrap);

    tap(0);
    // Gives the closing menu its time on the clock; the action is checked after that.
    clock.advance(200);
    flush();
    EXPECT_EQ(ran, QStringList{QStringLiteral("copy")});
    EXPECT_FALSE(menuOpenWhenRun);
    EXPECT_TRUE(routes().isEmpty());

    root.show();
    flush();
    tap(1);
    clock.advance(200);
    flush();
    ASSERT_EQ(routes().size(), 1) << "the sub-menu takes the menu's place";
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(rowText(0), QStringLiteral("Share"));
    tap(0);
    clock.advance(200);
    flush();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("copy"), QStringLiteral("share")}));
    EXPECT_TRUE(routes().isEmpty());
}

TEST_F(MenuTest, LongPressShowsTheItemsTextAndRunsNothing)
{
    bool ran = false;
    MyMenuItem root;
    auto item = root.addMenuItem();
    item->title = QStringLiteral("Bubble help");
    item->action = [&] { ran = true; };
    root.show();
    flush();
    ASSERT_NE(menu(), nullptr);
    ASSERT_TRUE(menu()->listView->onItemLongClickListener);
    // Calls the handler directly, with no simulated long press.
    menu()->listView->onItemLongClickListener(0);
    clock.advance(100);
    ASSERT_NE(MyMessageBar::current(), nullptr);
    EXPECT_TRUE(textOf(MyMessageBar::current()).contains(QStringLiteral("Bubble help")));
    EXPECT_FALSE(ran);
    // The menu stays open under the message bar.
    EXPECT_EQ(routes().size(), 1);
}

TEST_F(MenuTest, SixRowsOrMoreScroll)
{
    // The two sides of the limit: 5 rows are still shown at full height, 6 are the first to
    // scroll.
    for (const int count : {5, 6}) {
        MyVector<std::shared_ptr<MyToolBarButton>> buttons;
        for (int i = 0; i < count; ++i)
            buttons.add(std::make_shared<MyToolBarButton>(QStringLiteral("Row %1").arg(i)));
        auto dialog = std::make_shared<MyToolbarMenuChooserDialog>(std::nullopt, buttons);
        EXPECT_EQ(dialog->listView->shrinkWrap, count <= 5) << count;
        EXPECT_EQ(dialog->adapter->getCount(), count);
    }
}

TEST_F(MenuTest, AnItemWithASubMenuButNoTitleShowsAnErrorAndNoMenu)
{
    MyMenuItem root;
    // The child makes this item a sub-menu, and no title is ever set on it.
    auto broken = root.addMenuItem();
    broken->addMenuItem();
    root.show();
    flush();
    EXPECT_TRUE(routes().isEmpty());
    // The error counts as showing although no route is open, because its dialog waits for a clock
    // that is not advanced here.
    EXPECT_TRUE(MyErrorDialog::isShowing());
}

TEST_F(ProgressTest, AnActionThatEndsAtOnceShowsNoLayer)
{
    bool ran = false;
    // A plain function has finished by the time show() and flush() are through, so no layer is
    // left to find.
    auto dialog = MyProgressDialog::create(std::function<void()>([&] { ran = true; }));
    dialog->show();
    flush();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(ProgressTest, ALongActionKeepsTheLayerUntilItEnds)
{
    bool done = false;
    // The coroutine writes to a local across its sleep, so the clock must run to the end before
    // the test returns.
    auto dialog = MyProgressDialog::create(MyProgressDialog::Action([&]() -> QCoro::Task<> {
        co_await MyUtil::sleep(1000);
        done = true;
    }));
    dialog->show();
    flush();
    ASSERT_NE(layer(), nullptr);
    EXPECT_TRUE(layer()->isVisible());
    EXPECT_EQ(layer()->size(), window.size());
    // 999 + 1 reaches the full 1000: the dialog must not close a step early.
    clock.advance(999);
    EXPECT_FALSE(dialog->closed);
    clock.advance(1);
    flush();
    EXPECT_TRUE(done);
    EXPECT_TRUE(dialog->closed);
    // Deleted or merely hidden, either counts as gone.
    EXPECT_TRUE(layer() == nullptr || !layer()->isVisible());
}

TEST_F(ProgressTest, ATapRemovesTheLayerWhileTheActionGoesOn)
{
    bool done = false;
    auto dialog = MyProgressDialog::create(MyProgressDialog::Action([&]() -> QCoro::Task<> {
        co_await MyUtil::sleep(1000);
        done = true;
    }));
    dialog->show();
    flush();
    ASSERT_NE(layer(), nullptr);
    QTest::mouseClick(layer(), Qt::LeftButton, {}, QPoint(5, 5));
    flush();
    EXPECT_TRUE(layer() == nullptr || !layer()->isVisible());
    // The tap takes away just the layer; closed follows the end of the action.
    EXPECT_FALSE(dialog->closed);
    clock.advance(1000);
    EXPECT_TRUE(done);
    EXPECT_TRUE(dialog->closed);
}

TEST_F(ProgressTest, TheSearchPanelsStopFlagDecidesTheAfterCancelAction)
{
    for (const bool stoppedDuringAction : {false, true}) {
        auto panel = std::make_shared<SearchPanelFlag>();
        int afterCancel = 0;
        auto dialog = MyProgressDialog::fullInit(
            panel,
            [&]() -> QCoro::Task<> {
                co_await MyUtil::sleep(100);
                // By the end the flag is set in both passes, so the panel's final state cannot
                // tell them apart. What counts is whether it was already set when the action
                // finished: then afterCancel runs once, otherwise not at all.
                if (stoppedDuringAction)
                    panel->setStop(true);
            },
            [&] { ++afterCancel; });
        dialog->show();
        clock.advance(100);
        flush();
        EXPECT_TRUE(dialog->closed);
        EXPECT_TRUE(panel->stop) << stoppedDuringAction;
        EXPECT_EQ(afterCancel, stoppedDuringAction ? 1 : 0);
        dialog->closeMyDialog();
        EXPECT_EQ(afterCancel, stoppedDuringAction ? 1 : 0) << "closing twice changes nothing";
    }
}

TEST_F(ProgressTest, AFailingActionIsShownAndTheDialogCloses)
{
    // The co_return after the throw makes the lambda a coroutine, so the exception is carried in
    // the task and does not escape from the call itself.
    auto dialog = MyProgressDialog::create(
        MyProgressDialog::Action([]() -> QCoro::Task<> { throw std::runtime_error("catalogue broken"); co_return; }));
    dialog->show();
    flush();
    EXPECT_TRUE(dialog->closed);
    EXPECT_TRUE(MyErrorDialog::isShowing());
}
