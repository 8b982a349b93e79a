/*
 * Checks that repeated builds of the Bible panel keep the same toolbar buttons on screen and bring
 * them up to date. A helper writes two small translations, shows a page and builds the panel once.
 * A test then changes the state or a stored setting, builds again and compares the visible
 * controls with what it noted before. Changes reach the screen through the next build, so one has
 * to follow them before the controls are checked.
 */
#include "bible/BiblePanelFixture.h"

#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

/// The reading panel on screen, built once.
class ToolbarReader {
public:
    ToolbarReader()
    {
        // The modules are written and one is selected before the page is shown and a chapter
        // filled in; after the build at the end the tests can look up the buttons.
        f.addChapters(QStringLiteral("A"), {QStringLiteral("43.1")}, 3);
        f.addChapters(QStringLiteral("B"), {QStringLiteral("43.1")}, 3);
        sub = f.subPanel();
        sub->setSelectedBible(0, QStringLiteral("A"));
        page = f.panel()->createPage(nullptr);
        page->resize(900, 600);
        page->show();
        sub->fillBibleWithOneChapter(43, 1, 1);
        build();
    }
    // The page goes before the fixture, which as the first member is destroyed last. The QPointer
    // is null if the page has already been deleted, and deleting null does nothing.
    ~ToolbarReader() { delete page.data(); }

    void build() { f.panel()->state->buildNow(); }

    /// The control the user sees for a toolbar button.
    static QToolButton* shown(const std::shared_ptr<MyToolBarButton>& button)
    {
        // The result is null when the button is missing, has no widget or has one of another kind;
        // dynamic_cast passes a null widget through.
        auto* w = button ? dynamic_cast<ImageButtonWidget*>(button->widget()) : nullptr;
        return w ? w->button() : nullptr;
    }

    BiblePanelFixture f;
    std::shared_ptr<MyStackBibleSubPanel> sub;
    QPointer<QWidget> page;
};

} // namespace

// A build sets only what changed on the kept buttons: what changed must still
// reach the screen, and what did not must stay.
TEST(BiblePanelToolbar, TheNextBuildShowsWhatChangedSinceTheLast)
{
    ToolbarReader r;
    QToolButton* night = ToolbarReader::shown(r.sub->nightModeButton);
    QToolButton* previous = ToolbarReader::shown(r.sub->previousTranslationButton);
    QToolButton* bubble = ToolbarReader::shown(r.sub->bubbleFlyButton);
    ASSERT_TRUE(night && previous && bubble);
    EXPECT_EQ(night->toolTip(), tr("Night_mode") + QStringLiteral(": ") + tr("Turn_on"));
    // No previous translation yet: it says so rather than leaving a bare colon.
    EXPECT_EQ(previous->toolTip(), tr("Previous") + QStringLiteral(": (") + tr("None") + QStringLiteral(")"));
    // Equal cache keys mean the same shared image, so no pixels need comparing.
    EXPECT_EQ(r.sub->nightModeButton->baseImage.cacheKey(), SpecUtil::getAssetImage(QStringLiteral("icon_night")).cacheKey());
    const bool bubbleWasOn = r.f.util().getDisplayBubbleFly();
    // None of the changes below touches the copy button's text, so a new icon key beside the old
    // tooltip shows that the button was recoloured.
    const qint64 copyIcon = ToolbarReader::shown(r.sub->copyVerseButton)->icon().cacheKey();
    const QString copyTip = ToolbarReader::shown(r.sub->copyVerseButton)->toolTip();
    const qint64 bubbleIcon = bubble->icon().cacheKey();

    // Three changes of different kinds go into one build: the colours, the translation (A to B, so
    // A becomes the previous one) and a switch.
    AppUIUtil::setNightMode(true);
    r.sub->setSelectedBible(0, QStringLiteral("B"));
    r.sub->bibleBubbleFlyOnOff();
    r.build();

    // The same controls, now telling the new state.
    EXPECT_EQ(ToolbarReader::shown(r.sub->nightModeButton), night);
    EXPECT_EQ(night->toolTip(), tr("Night_mode") + QStringLiteral(": ") + tr("Turn_off"));
    EXPECT_EQ(r.sub->nightModeButton->baseImage.cacheKey(), SpecUtil::getAssetImage(QStringLiteral("icon_day")).cacheKey());
    EXPECT_EQ(r.f.util().getPrevSelectedParallelType(), QStringLiteral("0\tA"));
    EXPECT_EQ(previous->toolTip(), tr("Previous") + QStringLiteral(": ") + QStringLiteral("A"));
    EXPECT_NE(r.f.util().getDisplayBubbleFly(), bubbleWasOn);
    EXPECT_NE(bubble->icon().cacheKey(), bubbleIcon);
    EXPECT_EQ(r.sub->bubbleFlyButton->baseImage.cacheKey(),
              SpecUtil::getAssetImage(r.f.util().getDisplayBubbleFly() ? QStringLiteral("icon_bubble_on")
                                                                       : QStringLiteral("icon_bubble_off"))
                  .cacheKey());
    // The night colours reach the buttons whose text and image stayed.
    EXPECT_EQ(ToolbarReader::shown(r.sub->copyVerseButton)->toolTip(), copyTip);
    EXPECT_NE(ToolbarReader::shown(r.sub->copyVerseButton)->icon().cacheKey(), copyIcon);
    EXPECT_EQ(r.sub->copyVerseButton->tint, LegacyExtensions::toColor(FontProperty::getNavBarIconForeground(true)));
    EXPECT_EQ(r.sub->copyVerseButton->pressedColor,
              LegacyExtensions::toColor(FontProperty::getButtonPressedBackgroundColor()));

    // A build with nothing changed keeps every button as it is.
    const QString nightTip = night->toolTip();
    const qint64 nightIcon = night->icon().cacheKey();
    r.build();
    EXPECT_EQ(night->toolTip(), nightTip);
    // A newly drawn icon would carry a new key, so an equal one shows that the icon was left
    // alone.
    EXPECT_EQ(night->icon().cacheKey(), nightIcon);
    EXPECT_EQ(r.sub->toolbarManager->toolbarButtonLayout->getChildCount(), 16);
}

TEST(BiblePanelToolbar, HiddenAndShownAgainTheBarKeepsItsButtons)
{
    ToolbarReader r;
    auto* host = r.page->findChild<QWidget*>(QStringLiteral("bibleToolbarHost"));
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isVisible());
    QToolButton* copy = ToolbarReader::shown(r.sub->copyVerseButton);

    // The setting takes effect at the next build. The pointer noted above then tells whether
    // hiding and showing replaced the control.
    r.f.db()->setDbParameter(QStringLiteral("BIBLE_TOOLBAR_VISIBILITY"), QStringLiteral("NO"));
    r.build();
    EXPECT_FALSE(host->isVisible());

    r.f.db()->setDbParameter(QStringLiteral("BIBLE_TOOLBAR_VISIBILITY"), QStringLiteral("YES"));
    r.build();
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(ToolbarReader::shown(r.sub->copyVerseButton), copy);
    // Two null pointers would also pass the comparison above, so the pointer is checked before it
    // is used.
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->toolTip(), tr("Copy_verse"));
}
