/*
 * Checks the Bible panel's state and settings: the sums that turn divider positions into split
 * weights and back, the registration of the created panel with its sub-panel, and the effect of
 * the stored toolbar setting. The sums are static functions run over tables of cases. The other
 * tests go through a fixture, which supplies the panel, the sub-panel and the settings store.
 */
#include "bible/BiblePanelFixture.h"

#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"

#include <gtest/gtest.h>

TEST(BiblePanel, DividerPositionsStayAwayFromTheEnds)
{
    struct Case {
        int position;
        bool portrait;
        int want;
    };
    // The position is kept 50 away from both ends of the axis in use, the width of 1200 in
    // landscape and the height of 1000 in portrait. So 1190 becomes 1150 in landscape, and 1100
    // becomes 950 in portrait.
    const Case cases[] = {
        {10, false, 50}, {10, true, 50}, {1190, false, 1150}, {990, true, 950}, {600, false, 600}, {1100, true, 950},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyBiblePanel::correctDividerPosition(c.position, c.portrait, 1200, 1000), c.want)
            << c.position << (c.portrait ? " portrait" : " landscape");
}

TEST(BiblePanel, SplitWeightsFromTheStoredPositions)
{
    struct Case {
        std::optional<int> stored;
        bool portrait;
        int width, height;
        double want;
    };
    // Without a stored position the first part gets 0.4 in portrait and 0.5 in landscape.
    // Otherwise the weight is the position over the axis length: 300 / 1200 = 0.25. The stored 10
    // counts as the margin of 50, so 50 / 1000 = 0.05.
    const Case cases[] = {
        {std::nullopt, true, 800, 1000, 0.4},
        {std::nullopt, false, 1000, 800, 0.5},
        {300, false, 1200, 800, 0.25},
        {10, true, 800, 1000, 0.05},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MyBiblePanel::firstSplitWeight(c.stored, c.portrait, c.width, c.height), c.want);
    EXPECT_EQ(MyBiblePanel::dividerPositionOf(0.5, false, 1200, 800), 600);
    // A weight above 1 ends at the full height of 800, and 0.333 * 800 = 266.4 loses its fraction.
    EXPECT_EQ(MyBiblePanel::dividerPositionOf(1.7, true, 1200, 800), 800);
    EXPECT_EQ(MyBiblePanel::dividerPositionOf(0.333, true, 1200, 800), 266);
}

TEST(BiblePanel, CreatedPanelIsTheRegistrysBiblePanelWithItsSubPanel)
{
    BiblePanelFixture f;
    auto panel = f.panel();
    EXPECT_EQ(AppUIUtil::myPanels().biblePanel, panel);
    EXPECT_EQ(MyBiblePanel::getInstance(), panel.get());
    EXPECT_TRUE(panel->myBiblePanelUtil->getDisplayLineFormatting());
    ASSERT_TRUE(f.subPanel());
    EXPECT_EQ(MyStackBibleSubPanel::ofBiblePanel(), f.subPanel());
    EXPECT_EQ(panel->getRouteName(), QStringLiteral("/bible"));

    // The shell's hooks reach the panel state.
    f.addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 2);
    auto& services = MyBiblePanelInterface::instance();
    services.setSelectedBible(QStringLiteral("KJV"));
    services.fillBibleWithOneChapterWithLast();
    EXPECT_EQ(services.getSelectedParallelType(), QStringLiteral("0\tKJV"));
    ASSERT_TRUE(services.getCurrentVerse());
    EXPECT_EQ(services.getCurrentVerse()->book, 43);
}

TEST(BiblePanel, ToolbarSettingDecidesTheTitleRowButtons)
{
    struct Case {
        const char* stored;
        bool toolbar;
    };
    // Of these values just NO turns the toolbar off; a missing or unknown one leaves it on.
    const Case cases[] = {{"yes", true}, {nullptr, true}, {"DEF", true}, {"NO", false}};
    for (const Case& c : cases) {
        BiblePanelFixture f;
        if (c.stored)
            f.db()->setDbParameter(QStringLiteral("BIBLE_TOOLBAR_VISIBILITY"), QString::fromLatin1(c.stored));
        auto sub = f.subPanel();
        sub->fillStackSubPanelTitleLayout();
        // The visibility wanted for the title row buttons, which give way when the toolbar is
        // there.
        const int hidden = c.toolbar ? View::GONE : View::VISIBLE;
        EXPECT_EQ(sub->titleLayout->titleStackButton->visibility.value_or(View::VISIBLE), hidden) << c.stored;
        EXPECT_EQ(sub->titleLayout->title3Button->visibility.value_or(View::VISIBLE), hidden) << c.stored;
    }

    BiblePanelFixture f;
    auto sub = f.subPanel();
    auto bar = sub->getToolbarButtons();
    EXPECT_EQ(bar->toolbarButtonLayout->getChildCount(), 16);
    // Before any translation change there is no previous one to name.
    EXPECT_EQ(sub->previousTranslationButton->tooltipText.value_or(QString()),
              MyUtil::fordit2(QStringLiteral("Previous")) + QStringLiteral(": (") + MyUtil::fordit2(QStringLiteral("None"))
                  + QStringLiteral(")"));
    // A second build reuses the buttons and appends nothing.
    const auto first = sub->bubbleFlyButton;
    sub->getToolbarButtons();
    EXPECT_EQ(sub->bubbleFlyButton, first);
    EXPECT_EQ(bar->toolbarButtonLayout->getChildCount(), 16);
}
