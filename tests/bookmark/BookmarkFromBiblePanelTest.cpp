/*
 * Drives adding a verse to a verse list from a Bible sub-panel and checks that the shown chapter
 * picks up the mark. The test makes a category with an icon, runs the add command, confirms the
 * dialog found on the top modal route, then reads the database row and the document spans of the
 * verse. It goes through this twice, first with a single verse and then with a table of verses.
 */
#include "bible/BibleSubPanelUiFixture.h"

#include "bookmark/MyBookmarkAddDialog.h"
#include "bookmark/MyBookmarkListener.h"
#include "bookmark/MyBookmarkPanel.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "search/MySearchDataStore.h"
#include "textstyle/MyDocument.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyButtonBlue.h"

#include <QScopeGuard>

namespace {

class BookmarkFromBiblePanel : public BibleSubPanelUiTest {
protected:
    void SetUp() override
    {
        BibleSubPanelUiTest::SetUp();
        MyBookmarkPanel::registerClasses();
        MyHighlight::releaseDatabases();
    }
    void TearDown() override
    {
        // A failed assertion leaves the test early with its dialog still open, so leftover routes
        // are popped and flushed before the hooks and the base fixture go.
        for (MyModalRoute* r : routes())
            r->pop();
        flush();
        MyBookmarkPanel::releaseHooks();
        BibleSubPanelUiTest::TearDown();
        MyHighlight::releaseDatabases();
    }
    std::shared_ptr<MyBookmarkAddDialog> topAddDialog()
    {
        MyModalRoute* route = top();
        if (!route || !route->keepAlive)
            return nullptr;
        // The static cast is unchecked: the object kept by the top route must be a MyDialog.
        // Another kind of dialog then gives null.
        return std::dynamic_pointer_cast<MyBookmarkAddDialog>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }
};

TEST_F(BookmarkFromBiblePanel, TheSubPanelOpensTheDialogAsItsListener)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.3")}, 18);
    auto sub = showing(QStringLiteral("KJV"), 43, 3, 16);
    auto db = MyHighlight::getBookmarkDb();
    const int category = db->setItem(0, QStringLiteral("Faith"), -1);
    db->setItemProperty(
        category, db->setPropertyType(0, QStringLiteral("Faith"), 6, QStringLiteral("star_red"), 0, QString(), -1));
    // The list's icon in a verse of the shown chapter.
    const auto marks = [&](int verse) {
        // The view is looked up on each call, so a rebuilt verse is read afresh. A verse without a
        // view or document counts 0.
        const auto view = sub->readingLayout->getBibleDictTextFromVerse(43, 3, verse);
        int n = 0;
        if (view && view->getMyDocument())
            for (const auto& span : view->getMyDocument()->mySpanV)
                n += span.key == QLatin1String("SOURCEOBJ");
        return n;
    };
    ASSERT_EQ(marks(16), 0);

    sub->operation_BIBLE_ADD_TO_BOOKMARK(VerseParam(43, 3, 16), nullptr);
    flush();
    auto dialog = topAddDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->listener, nullptr);
    EXPECT_EQ(dialog->selectedCategoryId(), category);
    dialog->okButtonClicked();
    flush();
    clock.advance(1000);
    flush();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_NE(db->getItemVerseId(category, 43, 3, 16), -1);
    // The stored verse is marked in place, the chapter still shown.
    EXPECT_EQ(marks(16), 1);
    // The neighbour is still unmarked, so its mark further down can only come from the second
    // command.
    EXPECT_EQ(marks(17), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A table of verses gets the sub-panel as its listener too.
    sub->operation_BIBLE_ADD_TO_BOOKMARK(MySearching::getSearchDatastore({VerseParam(43, 3, 17)}));
    flush();
    dialog = topAddDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->listener, nullptr);
    dialog->okButtonClicked();
    flush();
    clock.advance(1000);
    flush();
    EXPECT_EQ(marks(17), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
