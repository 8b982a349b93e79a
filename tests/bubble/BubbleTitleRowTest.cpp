/*
 * Builds the bubble's title row without the dialog and checks its colours in day and night mode
 * and its layout when parts are hidden. The first test reads the row's view objects directly,
 * while the second turns the row into real widgets on the test window and looks them up by name.
 */
#include "uiutil/UiTestFixture.h"

#include "bubble/MyTitleBubbleLayout.h"

#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"

using BubbleTitleRowTest = UiTest;

TEST_F(BubbleTitleRowTest, TheRowTakesTheTitleBarColoursOfTheMode)
{
    QColor dayBackground;
    for (bool night : {false, true}) {
        SpecUtil::setCachedNightMode(night);
        // Colours are cached, so the cache has to be emptied after the mode changes and before the
        // row is built, or the night pass could read the day colours.
        FontProperty::clearProgramColorCache();
        MyTitleBubbleLayout row;
        const QColor background = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
        const QColor text = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
        EXPECT_EQ(row.titleBackgroundLayout->backgroundColor, background) << night;
        EXPECT_EQ(row.titleDatabaseTextView->textColor, text) << night;
        EXPECT_EQ(row.titleCurrentTextView->textColor, text) << night;
        EXPECT_EQ(row.titleSeparatorImageView->backgroundColor,
                  LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor()))
            << night;
        EXPECT_EQ(row.titleCurrentTextView->textSize, SpecUtil::getIconFontSize());
        // The day pass runs first and stores its colour. Without this comparison the checks above
        // would also pass if the mode had no effect, since both sides read the same properties.
        if (night) {
            EXPECT_NE(background, dayBackground);
        } else {
            dayBackground = background;
        }
    }
}

TEST_F(BubbleTitleRowTest, HiddenPartsLeaveTheirRoomAndLongTitlesEndInAnEllipsis)
{
    auto row = std::make_shared<MyTitleBubbleLayout>();
    row->layout_width = 400;
    row->titleCurrentTextView->setText(QStringLiteral("  A very long title that cannot fit into the title row at all  "));
    row->titleCurrentTextView->setMaxEms(5);
    row->titleDatabaseTextView->setVisibility(View::GONE);
    row->titlePrevResultToolbarButton->setVisibility(View::GONE);
    ViewState state;
    QWidget* w = row->buildCustomWidget(&state);
    w->setParent(&window);
    w->resize(400, 60);
    w->show();
    flush();
    // The test sets neither value, so the row itself must limit the title to one line and end it
    // with an ellipsis.
    EXPECT_EQ(row->titleCurrentTextView->maxLines, 1);
    EXPECT_EQ(row->titleCurrentTextView->overflow, TextOverflow::Ellipsis);
    QWidget* name = w->findChild<QWidget*>(QStringLiteral("titleDatabaseTextView"));
    QWidget* prev = w->findChild<QWidget*>(QStringLiteral("titlePrevResultToolbarButton"));
    // A hidden part may have no widget at all or an invisible one; either way it takes no room.
    EXPECT_TRUE(!name || !name->isVisible());
    EXPECT_TRUE(!prev || !prev->isVisible());
    QWidget* title = w->findChild<QWidget*>(QStringLiteral("titleCurrentTextView"));
    ASSERT_NE(title, nullptr);
    EXPECT_LE(title->width(), row->titleCurrentTextView->maxWidth.value_or(1000));
}
