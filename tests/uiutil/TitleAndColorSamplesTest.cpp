/*
 * Checks title layouts, system-bar colours, a collapsible section and the colour samples dialog.
 * The title tests change settings or colours first and then build or recolour a layout, since the
 * results are derived from them. The dialog tests open the dialog through a shared helper, tap
 * swatches by id and read the choices that a listener collected.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyCollapseLinearLayout.h"
#include "uiutil/MyColorSamplesDialog.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

namespace {

class TitleTest : public UiTest {};

class ColorSamplesTest : public UiTest {
protected:
    // Opens the dialog with a listener that appends each choice to chosen and notes whether any
    // route was still open at that moment. The listener captures this, so it relies on the test
    // object being alive.
    std::shared_ptr<MyColorSamplesDialog> open(bool foreground)
    {
        auto listener = std::make_shared<MyColorPickerListener2>([this](std::optional<quint32> c) {
            chosen.push_back(c);
            openWhenChosen = !routes().isEmpty();
        });
        auto d = std::make_shared<MyColorSamplesDialog>(0xff9e9e9eu, foreground, listener);
        d->show();
        flush();
        return d;
    }
    // Clicks the middle of the named widget, then advances the clock and flushes so that a closing
    // dialog can finish. The assertion returns from this helper only; the calling test goes on.
    void tap(const QString& id)
    {
        QWidget* w = find(id);
        ASSERT_NE(w, nullptr) << id.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        clock.advance(200);
        flush();
    }
    std::vector<std::optional<quint32>> chosen;
    // Starts as true, so reading false later proves that the listener ran, and ran with no dialog
    // open.
    bool openWhenChosen = true;
};

} // namespace

TEST_F(TitleTest, TitleButtonsFollowTheIconScale)
{
    for (const auto& [iconSize, size] : {std::pair{"DEFAULT", 49}, std::pair{"+5", 63}}) {
        setting(QStringLiteral("ICONSIZE"), QString::fromLatin1(iconSize));
        // Comes after the setting is changed and before the layouts are built, so that their
        // buttons are sized from the new value: 49 for DEFAULT and 63 for +5.
        SpecUtil::resetIconRelativeSize();
        MyTitleStackLayout stack;
        stack.setTitleStackImageDrawable(SpecUtil::getSearchIcon(nullptr));
        EXPECT_EQ(stack.titleStackButton->layout_width, size) << iconSize;
        EXPECT_EQ(stack.titleStackButton->layout_height, size) << iconSize;
        MyTitleLayout bible;
        bible.setTitle3ImageDrawable(SpecUtil::getSearchIcon(nullptr));
        EXPECT_EQ(bible.title3Button->layout_width, size) << iconSize;
    }
}

// The book and current views are one and the same object, so a change to either shows in both.
// Recolouring hides the third button even if it was made visible before.
TEST_F(TitleTest, BibleTitleSharesTheBookTextAndHidesTheThirdButtonOnRecolour)
{
    MyTitleLayout title;
    EXPECT_EQ(title.titleBookTextView, title.titleCurrentTextView);
    EXPECT_EQ(title.titleStackButton->visibility, View::GONE);
    title.title3Button->setVisibility(View::VISIBLE);
    title.changeNightMode();
    EXPECT_EQ(title.title3Button->visibility, View::GONE);
    EXPECT_EQ(title.titleFontSize, SpecUtil::getIconFontSize());

    // A font size assigned before initTitleFontName is kept and passed on to the database text
    // view, instead of being replaced by the icon font size.
    MyTitleLayout owned;
    owned.titleFontSize = 25;
    owned.initTitleFontName();
    EXPECT_EQ(owned.titleFontSize, 25) << "a size set by the owner stays";
    EXPECT_EQ(owned.titleDatabaseTextView->textSize, 25);
}

TEST_F(TitleTest, SystemBarsTakeADarkenedTitleColourWhenBackgroundsMatch)
{
    SpecUtil::setCachedNightMode(false);
    // By default the title-bar background is the program background.
    MyTitleStackLayout::colorizeStatusBar();
    ASSERT_TRUE(MyTitleStackLayout::getStatusBarColor().has_value());
    // When title bar and program backgrounds match, the bar colour comes from the foreground,
    // first through toDarkThird and then darker. The masks drop the alpha byte, so only red, green
    // and blue are compared.
    const quint32 expected = MyColor::darker(MyColor::toDarkThird(FontProperty::getNavBarForeground()));
    EXPECT_EQ(*MyTitleStackLayout::getStatusBarColor() & 0xffffffu, expected & 0xffffffu);

    // With a background of its own, the bar takes that colour darkened directly, here 0x336699.
    FontProperty::setBackground(QStringLiteral("NAVBARBACKGROUND"), 0xff336699u, false);
    MyTitleStackLayout::colorizeStatusBar();
    EXPECT_EQ(*MyTitleStackLayout::getStatusBarColor() & 0xffffffu, MyColor::darker(0x00336699u) & 0xffffffu);
}

// Collapsing only switches the visibility to GONE; the child stays in the section, so expanding
// has nothing to rebuild.
TEST(MyCollapseLinearLayout, CollapseAndExpandKeepTheContents)
{
    MyCollapseLinearLayout section;
    section.addView(std::make_shared<TextView>());
    section.collapse();
    EXPECT_EQ(section.visibility, View::GONE);
    section.expand();
    EXPECT_EQ(section.visibility, View::VISIBLE);
    EXPECT_EQ(section.getChildCount(), 1);
}

// The ids run from colorSample0 to colorSample23, that is 4 * 6 = 24 swatches. Positions are
// mapped to the top layer because widgets with different parents have no common coordinates
// otherwise: index 5 is level with index 0, and index 6 lies below.
TEST_F(ColorSamplesTest, SwatchesInFourRowsOfSixThenCurrentAndNone)
{
    auto d = open(true);
    EXPECT_EQ(textOf(find(QStringLiteral("dialogTitleTextView"))), MyUtil::fordit2(QStringLiteral("Foreground_color")));
    QWidget* first = find(QStringLiteral("colorSample0"));
    QWidget* sixth = find(QStringLiteral("colorSample5"));
    QWidget* seventh = find(QStringLiteral("colorSample6"));
    QWidget* current = find(QStringLiteral("colorCurrent"));
    QWidget* none = find(QStringLiteral("colorNone"));
    ASSERT_TRUE(first && sixth && seventh && current && none);
    EXPECT_EQ(find(QStringLiteral("colorSample24")), nullptr);
    EXPECT_EQ(first->mapTo(top(), QPoint()).y(), sixth->mapTo(top(), QPoint()).y());
    EXPECT_GT(seventh->mapTo(top(), QPoint()).y(), first->mapTo(top(), QPoint()).y());
    EXPECT_GT(current->mapTo(top(), QPoint()).y(), find(QStringLiteral("colorSample23"))->mapTo(top(), QPoint()).y());
    EXPECT_EQ(MyColorSamplesDialog::getForegroundPalette().front(), QStringLiteral("#ff7765"));
    EXPECT_EQ(MyColorSamplesDialog::getForegroundPalette().back(), QStringLiteral("#5d6869"));

    // The current-colour button does nothing.
    tap(QStringLiteral("colorCurrent"));
    EXPECT_TRUE(d->isShowing());
    EXPECT_TRUE(chosen.empty());
}

// A background choice reaches the listener as an opaque number and the settings as its text form.
// Choosing none hands on an empty optional and leaves the stored foreground colour as it was.
TEST_F(ColorSamplesTest, AChoiceIsStoredAndHandedOnAfterTheDialogCloses)
{
    auto d = open(false);
    tap(QStringLiteral("colorSample4"));
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_TRUE(chosen[0].has_value());
    EXPECT_EQ(*chosen[0], LegacyExtensions::parseColor(QStringLiteral("#ffdcb8")));
    EXPECT_EQ(*chosen[0] >> 24, 0xffu) << "opaque";
    EXPECT_FALSE(openWhenChosen);
    EXPECT_EQ(setting(QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR")), QStringLiteral("#ffdcb8"));

    // Stores a known colour first, so that the last check can tell an untouched setting from a
    // cleared one.
    setting(QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR"), QStringLiteral("#ff7765"));
    auto f = open(true);
    tap(QStringLiteral("colorNone"));
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_FALSE(chosen[1].has_value());
    EXPECT_EQ(setting(QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR")), QStringLiteral("#ff7765"));
}
