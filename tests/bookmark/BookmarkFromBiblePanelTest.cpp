#include "bible/BibleSubPanelUiFixture.h"

#include "bookmark/MyBookmarkAddDialog.h"
#include "bookmark/MyBookmarkListener.h"
#include "bookmark/MyBookmarkPanel.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "search/MySearchDataStore.h"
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
        return std::dynamic_pointer_cast<MyBookmarkAddDialog>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }
};

TEST_F(BookmarkFromBiblePanel, TheSubPanelOpensTheDialogAsItsListener)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.3")}, 18);
    auto sub = showing(QStringLiteral("KJV"), 43, 3, 16);
    const int category = MyHighlight::getBookmarkDb()->setItem(0, QStringLiteral("Faith"), -1);
    // A stored change redraws the shown chapter's marks in place.
    int redraws = 0;
    testsupport::BiblePanelOverride counting;
    counting.onRefreshBibleMarks = [&redraws, &counting] {
        ++redraws;
        counting.served().refreshBibleMarks();
    };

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
    EXPECT_GT(redraws, 0);
    EXPECT_NE(MyHighlight::getBookmarkDb()->getItemVerseId(category, 43, 3, 16), -1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A table of verses gets the sub-panel as its listener too.
    sub->operation_BIBLE_ADD_TO_BOOKMARK(MySearching::getSearchDatastore({VerseParam(43, 3, 17)}));
    flush();
    dialog = topAddDialog();
    ASSERT_NE(dialog, nullptr);
    auto listener = dialog->listener;
    ASSERT_NE(listener, nullptr);
    // Told, it redraws the Bible's marks through the sub-panel.
    redraws = 0;
    listener->onMyBookmarkListener(std::nullopt);
    flush();
    EXPECT_GT(redraws, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
