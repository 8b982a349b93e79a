// The verse menus of the verse-list and highlight windows in the real
// program: their Bible actions reach the Bible panel, the copy dialog and the
// personal commentary.

#include "gui/GuiFixture.h"

#include "bookmark/MyStackBookmarkCategoryListSubPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "highlight/MyStackHighlightCategoryListSubPanel.h"
#include "highlight/MyStackHighlightResultSubPanel.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

class VerseMenus : public GuiTest {
public:
    using GuiTest::find;
    using GuiTest::top;
    using GuiTest::topText;
    using GuiTest::verseWidget;

    /// Clicks a child row of a shown list as the user does.
    void clickRow(MyExpandableListView& list, int group, int child)
    {
        if (!list.isGroupExpanded(group)) {
            list.expandGroup(group);
            settle();
        }
        auto* w = static_cast<MyExpandableListViewWidget*>(list.widget());
        ASSERT_NE(w, nullptr);
        // On a slow machine the rows are laid out some events later.
        QWidget* inner = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            ViewWidget* row = w->listWidget()->rowWidget(w->rowOfGroup(group) + 1 + child);
            inner = row ? row->findChild<QWidget*>(QStringLiteral("expandable_layout")) : nullptr;
            return inner && inner->isVisible();
        }, 10000)) << "row " << group << "/" << child << " never showed";
        click(inner, QPoint(30, inner->height() / 2));
        settle(200);
    }

    std::shared_ptr<MyStackMainPanel> selectPanel(const char* code)
    {
        AppUIUtil::selectPanelByCode(QString::fromLatin1(code));
        settle(300);
        return AppUIUtil::myPanels().get(QString::fromLatin1(code));
    }

    /// Waits until a verse menu of the window lies on top.
    void waitForMenu()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no verse menu";
        settle();
    }

    /// Opens the verse menu of John 3:16 in the verse-list window.
    void openVerseListMenu()
    {
        auto db = MyHighlight::getBookmarkDb();
        const int faith = db->setItem(0, QStringLiteral("Faith"), -1);
        db->setItemVerse(faith, -1, 43, 3, 16, 16);
        auto panel = selectPanel("BOOKMARK");
        ASSERT_TRUE(panel);
        auto categories =
            std::dynamic_pointer_cast<MyStackBookmarkCategoryListSubPanel>(panel->getMyStackBookmarkCategoryListSubPanel());
        ASSERT_TRUE(categories);
        int group = -1, child = -1;
        for (int g = 0; g < categories->adapter->getGroupCount(); ++g)
            for (int c = 0; c < categories->adapter->getChildrenCount(g); ++c)
                if (categories->adapter->getChildTitle(g, c).toString().contains(QStringLiteral("Faith")))
                    group = g, child = c;
        ASSERT_GE(group, 0);
        clickRow(*categories->listView, group, child);
        auto verses = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->getMyStackBookmarkResultSubPanel());
        ASSERT_TRUE(verses);
        clickRow(*verses->listView, 0, 0);
        waitForMenu();
    }

    /// Opens the verse menu of John 3:16, marked yellow, in the highlight window.
    void openHighlightMenu()
    {
        auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
        ASSERT_TRUE(bible);
        const int row = bible->searchStartRowID(43, 3, 16);
        ASSERT_GE(row, 0);
        MyHighlight::setHighlightPos(bible.get(), row, 1, QStringLiteral("#ffff00"), 0, 3);
        auto panel = selectPanel("HIGHLIGHT");
        ASSERT_TRUE(panel);
        auto modules = std::dynamic_pointer_cast<MyStackHighlightCategoryListSubPanel>(
            panel->getMyStackHighlightCategoryListSubPanel());
        ASSERT_TRUE(modules);
        ASSERT_EQ(modules->adapter->getChildrenCount(0), 1);
        clickRow(*modules->listView, 0, 0);
        auto verses = std::dynamic_pointer_cast<MyStackHighlightResultSubPanel>(panel->getMyStackHighlightResultSubPanel());
        ASSERT_TRUE(verses);
        clickRow(*verses->listView, 0, 0);
        waitForMenu();
    }

    /// The texts on top, with the page's non-breaking blanks as plain ones.
    QString pageText() { return topText().replace(QChar(0x00A0), QLatin1Char(' ')); }

    static std::optional<VerseParam> currentVerse() { return MyBiblePanelInterface::instance().getCurrentVerse(); }
};

TEST_F(VerseMenus, TheBibleActionsOfBothWindowsReachTheBiblePanelTheCopyDialogAndTheCommentary)
{
    struct Window {
        const char* name;
        void (VerseMenus::*openMenu)();
    };
    const Window windows[] = {{"verse list", &VerseMenus::openVerseListMenu},
                              {"highlight", &VerseMenus::openHighlightMenu}};
    struct Action {
        const char* key;
        std::function<bool(VerseMenus&)> ready; // what the screen shows once the action has run
        std::function<void(VerseMenus&)> check;
    };
    const Action actions[] = {
        {"Go_to_verse_in_the_main_panel",
         [](VerseMenus& t) { return t.verseWidget(43, 3, 16) != nullptr; },
         [](VerseMenus& t) {
             const auto verse = currentVerse();
             ASSERT_TRUE(verse);
             EXPECT_EQ(verse->getVerseParamText(), VerseParam(43, 3, 16).getVerseParamText());
             EXPECT_NE(t.verseWidget(43, 3, 16), nullptr);
         }},
        {"Copy_verse",
         [](VerseMenus& t) { return t.find(QStringLiteral("copyButton")) != nullptr; },
         [](VerseMenus& t) {
             ASSERT_NE(t.top(), nullptr);
             EXPECT_NE(t.find(QStringLiteral("copyButton")), nullptr);
         }},
        {"Show_bubble_help",
         [](VerseMenus& t) { return t.pageText().contains(QStringLiteral("For God so loved the world")); },
         [](VerseMenus& t) {
             EXPECT_TRUE(t.pageText().contains(QStringLiteral("For God so loved the world"))) << t.pageText().toStdString();
         }},
        {"Comparison_of_Bible_texts",
         [](VerseMenus& t) { return t.pageText().contains(tr("Comparison_of_Bible_texts")); },
         [](VerseMenus& t) {
             EXPECT_TRUE(t.pageText().contains(tr("Comparison_of_Bible_texts"))) << t.pageText().toStdString();
         }},
        {"Commentary",
         [](VerseMenus& t) { return t.find(QStringLiteral("okButton")) != nullptr; },
         [](VerseMenus& t) {
             // A verse without a note: the new-note dialog of the personal commentary.
             EXPECT_TRUE(AppUIUtil::myPanels().notePanel);
             EXPECT_NE(t.find(QStringLiteral("okButton")), nullptr);
         }},
    };
    for (const Window& w : windows)
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(w.name) + ": " + a.key);
            // The marks the menus need are user data: the question whether to synchronise it would
            // come up over the menu at some moment.
            setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
            start(QStringLiteral("KJV"), 43, 1, 1);
            (this->*w.openMenu)();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NE(top(), nullptr) << "no verse menu";
            tap(tr(a.key));
            // The check below says what is missing when the wait runs out.
            (void)QTest::qWaitFor([&] { return a.ready(*this); }, 10000);
            settle();
            a.check(*this);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
            TearDown();
            SetUp();
        }
}

} // namespace
} // namespace gui
