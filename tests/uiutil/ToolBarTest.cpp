/*
 * Checks toolbar buttons and the bar that holds them, inside the fixture's shown 1000 by 700
 * window. Button cases look at the tint colour that carries the enabled state, at the long-click
 * message and at the colour swatch. Bar cases change window size, split type or stored settings
 * first and then ask the manager for its form or its button sizes. These inputs outlive a single
 * bar, so they must be set before the question is asked and set anew in each loop pass.
 */
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "util/LegacyExtensions.h"
#include "uiutilandroid/HorizontalScrollView.h"
#include "uiutilandroid/LayoutParams.h"
#include "uiutilandroid/ScrollViewA.h"

namespace {

class ToolBarTest : public UiTest {
protected:
    void TearDown() override
    {
        // The split source belongs to the manager class, not to a bar, so it is cleared here or
        // the next test would still be asked about this one's split window.
        MyToolBarManager::setSplitWindowTypeSource(nullptr);
        UiTest::TearDown();
    }
    static std::shared_ptr<MyToolBarButton> tinted()
    {
        // The button has to exist before its icon, because the icon is made for a given button.
        // Setting the drawable is what leaves the button with a tint, which the alpha checks rely
        // on.
        auto b = std::make_shared<MyToolBarButton>(QStringLiteral("Search"));
        b->setImageDrawable(SpecUtil::getSearchIcon(b.get()));
        return b;
    }
    static QList<MyToolBarButton*> buttonsOf(MyToolBarManager& bar)
    {
        // The pointers are borrowed from the layout and are valid while it holds the buttons. A
        // child of another type would appear as a null entry.
        QList<MyToolBarButton*> list;
        for (int i = 0; i < bar.toolbarButtonLayout->getChildCount(); ++i)
            list << dynamic_cast<MyToolBarButton*>(bar.toolbarButtonLayout->getChildAt(i).get());
        return list;
    }
};

} // namespace

TEST_F(ToolBarTest, EnabledStateShowsInTheTintsAlpha)
{
    auto b = tinted();
    ASSERT_TRUE(b->tint.has_value());
    EXPECT_EQ(b->tint->alpha(), 255);
    b->setEnabled(false);
    EXPECT_EQ(b->tint->alpha(), 100);
    EXPECT_FALSE(b->enabled);
    // 40 is neither the enabled alpha (255) nor the disabled one (100), so a repeated
    // setEnabled(false) that wrote the tint again would show up.
    b->setMyAlpha(40);
    b->setEnabled(false);
    EXPECT_EQ(b->tint->alpha(), 40) << "an unchanged state leaves the tint alone";
    b->setEnabled(true);
    EXPECT_EQ(b->tint->alpha(), 255);

    // Without an icon there is no tint to fade, and disabling must not create one.
    MyToolBarButton bare;
    bare.setEnabled(false);
    EXPECT_FALSE(bare.tint.has_value());
    EXPECT_FALSE(bare.enabled);
}

TEST_F(ToolBarTest, LongClickShowsTheTooltip)
{
    // A button made without a text reports the long click as not handled.
    MyToolBarButton none;
    EXPECT_FALSE(none.onLongClick());
    MyToolBarButton empty(QString(QLatin1String("")));
    EXPECT_TRUE(empty.onLongClick());
    MyToolBarButton named(QStringLiteral("Copy"));
    EXPECT_TRUE(named.onLongClick());
    // The message bar appears 100 ms after it is requested, so the virtual clock has to move
    // before current() can return it.
    clock.advance(100);
    auto* bar = MyMessageBar::current();
    ASSERT_NE(bar, nullptr) << "the tooltip shows as a message";
    EXPECT_TRUE(textOf(bar).startsWith(QStringLiteral("Copy  ")));
}

TEST_F(ToolBarTest, ColourButtonsTintTheirSwatch)
{
    MyToolBarColorButton black;
    ASSERT_TRUE(black.tint.has_value());
    EXPECT_EQ(*black.tint, QColor(0, 0, 0)) << "colour 0 is opaque black";
    // Having no colour still leaves a tint, taken from the navigation bar's icon colour, so the
    // empty swatch stays visible while getColor() reports nothing.
    black.setColor(std::nullopt);
    EXPECT_FALSE(black.getColor().has_value());
    // No colour is an empty swatch, not the untinted (black) one.
    EXPECT_EQ(black.image.cacheKey(), SpecUtil::getAssetImage(QStringLiteral("icon_fill_color_none")).cacheKey());
    ASSERT_TRUE(black.tint.has_value());
    EXPECT_EQ(*black.tint, LegacyExtensions::toColor(FontProperty::getNavBarIconForeground()));
    black.setColor(0xff00ff00u);
    // Equal cache keys mean the same shared image, so this compares identity without looking at
    // pixels.
    EXPECT_EQ(black.image.cacheKey(), SpecUtil::getFillColorIcon().cacheKey());
    EXPECT_EQ(*black.tint, QColor(0, 255, 0));
    MyToolBarColorButton red(QString(), 0xffff0000u);
    EXPECT_EQ(*red.tint, QColor(255, 0, 0));
    EXPECT_EQ(red.getColor(), 0xffff0000u);
}

TEST_F(ToolBarTest, PortraitFormByScreenSplitPanelAndSettings)
{
    struct Case {
        QSize window;
        const char* split;
        const char* portraitSetting;
        const char* landscapeSetting;
        bool portrait;
    };
    // Without a split the wide window gives the portrait form and the tall one does not; the
    // setting for the window's own shape can reverse that, as in rows two and four. With DICT the
    // defaults swap, and row six shows a PORTRAIT setting that does not turn the result.
    const Case cases[] = {
        {{1000, 700}, "", nullptr, nullptr, true},
        {{1000, 700}, "", nullptr, "LANDSCAPE", false},
        {{600, 900}, "", nullptr, nullptr, false},
        {{600, 900}, "", "PORTRAIT", nullptr, true},
        {{1000, 700}, "DICT", nullptr, nullptr, false},
        {{1000, 700}, "DICT", nullptr, "PORTRAIT", false},
        {{600, 900}, "DICT", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        window.resize(c.window);
        // The resize events must be delivered before the form is asked for.
        flush();
        const QString split = QString::fromUtf8(c.split);
        // The text is captured by copy because the source stays installed after this pass's local
        // string is gone.
        MyToolBarManager::setSplitWindowTypeSource([split] { return split; });
        // A missing setting is written as an empty text, which overwrites the value an earlier row
        // left in the database.
        setting(QStringLiteral("TOOLBAR_PORTRAIT"), QString::fromUtf8(c.portraitSetting ? c.portraitSetting : ""));
        setting(QStringLiteral("TOOLBAR_LANDSCAPE"), QString::fromUtf8(c.landscapeSetting ? c.landscapeSetting : ""));
        EXPECT_EQ(MyToolBarManager::isToolbarPortrait(), c.portrait)
            << c.window.width() << "x" << c.window.height() << " split '" << c.split << "'";
    }
}

TEST_F(ToolBarTest, ButtonsAreSizedByFactorAndIconScale)
{
    struct Case {
        const char* iconSize;
        double factor;
        int size;
    };
    // At 0.7 the icon setting moves the side from 29 (-5) through 45 to 58 (+5). At the default
    // setting a factor of 0.9 gives 55.
    const Case cases[] = {{"DEFAULT", 0.7, 45}, {"+5", 0.7, 58}, {"DEFAULT", 0.9, 55}, {"-5", 0.7, 29}};
    for (const Case& c : cases) {
        setting(QStringLiteral("ICONSIZE"), QString::fromUtf8(c.iconSize));
        // The icon scale is reset after the setting changes, so that the new bar sizes its button
        // from the new value.
        SpecUtil::resetIconRelativeSize();
        MyToolBarManager bar;
        bar.addToolBarButton(tinted(), c.factor);
        const LayoutParams p = buttonsOf(bar).front()->getLayoutParams();
        EXPECT_EQ(p.width, c.size) << c.iconSize << " " << c.factor;
        EXPECT_EQ(p.height, c.size) << c.iconSize << " " << c.factor;
    }
}

TEST_F(ToolBarTest, SwitchingFormKeepsOrderAndResizesWithTheLastFactor)
{
    MyToolBarManager bar;
    EXPECT_EQ(bar.getToolBarButtonByActionCommand(std::nullopt), nullptr);
    auto first = tinted();
    auto second = tinted();
    bar.addToolBarButton(first, 0.9);
    bar.addToolBarButton(second);
    EXPECT_EQ(first->getLayoutParams().width, 55);
    // Neither button has an action command, so looking for none matches both, and the one added
    // first is returned.
    EXPECT_EQ(bar.getToolBarButtonByActionCommand(std::nullopt), first);
    EXPECT_EQ(bar.getToolBarButtonByActionCommand(QStringLiteral("copy")), nullptr);
    ASSERT_EQ(bar.getChildCount(), 1);
    EXPECT_EQ(bar.getChildAt(0), bar.horizontalScrollView);

    // The second button was added without a factor, so the switch resizes the first from 55 to 45.
    // The layout moves to the other scroll view, and the old one must end up empty because a view
    // has one place in the tree.
    bar.changeOrientation2(true);
    EXPECT_TRUE(bar.portrait);
    EXPECT_EQ(bar.toolbarButtonLayout->orientation, LinearLayout::VERTICAL);
    ASSERT_EQ(bar.getChildCount(), 1);
    EXPECT_EQ(bar.getChildAt(0), bar.verticalScrollView);
    EXPECT_EQ(bar.horizontalScrollView->children.size(), 0);
    EXPECT_EQ(buttonsOf(bar), (QList<MyToolBarButton*>{first.get(), second.get()}));
    EXPECT_EQ(first->getLayoutParams().width, 45) << "every button takes the last button's factor";

    bar.changeOrientation(false);
    EXPECT_EQ(bar.toolbarButtonLayout->orientation, LinearLayout::HORIZONTAL);
    EXPECT_EQ(bar.getChildAt(0), bar.horizontalScrollView);
    EXPECT_EQ(bar.verticalScrollView->children.size(), 0);
    EXPECT_EQ(buttonsOf(bar).size(), 2);
}
