#pragma once
// The verse-list window beside the Bible text and its category dialog.

#include "gui/GuiFixture.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "uiutil/MyDialog.h"

#include <memory>

namespace gui {

class VerseListTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    }

    /// The verse-list window beside the text, through the Bible panel's strip.
    QWidget* openVerseLists()
    {
        QWidget* strip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
        if (!strip)
            return nullptr;
        click(button(MyUtil::fordit2(QStringLiteral("Verse_list")), strip));
        settle(300);
        return find(QStringLiteral("MyBookmarkPanel"), window());
    }

    /// The category dialog on top, or null.
    std::shared_ptr<MyBookmarkCategoryAddDialog> categoryDialog()
    {
        MyModalRoute* route = top();
        if (!route || !route->keepAlive)
            return nullptr;
        return std::dynamic_pointer_cast<MyBookmarkCategoryAddDialog>(
            std::static_pointer_cast<MyDialog>(route->keepAlive));
    }
};

} // namespace gui
