/*
 * Walks the settings screen of the running program as a user does and checks a change in several
 * places: the stored property, the state the program draws with, and the text of the row.
 * SettingsTest starts the program for each test and supplies tap, walk and rowTexts; the helpers
 * here answer a question on the top layer and measure contrast in a screenshot. Pages and pickers
 * are routes stacked over the main screen, so a lookup sees only the top page, and a test must go
 * back before it taps a tile further down.
 */
#include "setting/SettingsFixture.h"

#include "highlight/MyHighlight.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "util/MyColor.h"
#include "util/MyUtilDate.h"

#include <QAbstractButton>
#include <QHash>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// The question is looked up on the window that holds the screen, not among the navigator's routes;
// null means that there is no screen or no modal route on it.
MyModalRoute* topLayer()
{
    QWidget* screen = MyBuildContext::screen();
    return screen ? MyModalRoute::topRoute(screen->window()) : nullptr;
}

/// Answers the question on the top layer with the button of that label.
void answer(const QString& label)
{
    // A failed assertion here ends only this helper, not the calling test.
    ASSERT_NE(topLayer(), nullptr) << "no question";
    for (auto* b : topLayer()->findChildren<ButtonWidget*>())
        if (b->label() && b->label()->text() == label) {
            // QTest delivers the click straight to the widget it is given, so the inner button is
            // preferred over the ButtonWidget around it.
            QWidget* target = b->button() ? static_cast<QWidget*>(b->button()) : b;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            SettingsTest::settle();
            return;
        }
    FAIL() << "no button " << label.toStdString();
}

} // namespace

// Every stored setting the screen changes: the tiles tapped (pages, the
// item, the entry), then what is stored and what the item shows.
TEST_F(SettingsTest, EachListStoresItsKeyAndShowsItsSummary)
{
    struct Case {
        QStringList path;
        QString key;
        QString stored;
        QString shown;  // the row's description after the choice
        bool restart;   // the change offers to exit
    };
    // The picker entry, the stored value and the row text can differ: "Default (Recommended)"
    // stores DEF and shows Default, and "Strong H" stores and shows the code STRH. The language
    // stands last because it changes the language of the questions that follow.
    const Case cases[] = {
        {{"Icon size", "+2"}, "ICONSIZE", "+2", "+2", true},
        {{"Icon size", "Default"}, "ICONSIZE", "DEFAULT", "Default", true},
        {{"Other >", "Bible toolbar visibility", "No"}, "BIBLE_TOOLBAR_VISIBILITY", "No", "No", false},
        {{"Other >", "Bible toolbar visibility", "Yes"}, "BIBLE_TOOLBAR_VISIBILITY", "YES", "Yes", false},
        {{"Other >", "Panel toolbar visibility", "Default (Recommended)"}, "PANEL_TOOLBAR_VISIBILITY", "DEF", "Default",
         false},
        {{"Default dictionaries >", "1) Strong number (Hebrew)", "Strong H"}, "DICTIONARY_SELECTION_HEBREW1", "STRH",
         "STRH", false},
        {{"Default dictionaries >", "2) Strong number (Hebrew)", "-"}, "DICTIONARY_SELECTION_HEBREW2", "-", "-", false},
        {{"Default dictionaries >", "Word", "WORDS"}, "DICTIONARY_SELECTION_WORD1", "WORDS", "WORDS", false},
        {{"Language (Language)", "Magyar (Hungarian)"}, "LANGUAGE", "hu", "Magyar (Hungarian)", true},
    };
    openSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" / ").toStdString());
        walk(c.path);
        // Stops at the first missing tile, instead of checking settings for a path that was not
        // followed to its end.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(setting(c.key), c.stored);
        // After a change of language the question speaks the new one.
        if (c.restart)
            answer(c.key == "LANGUAGE" ? MyUtil::fordit2In(c.stored, "No") : MyUtil::fordit2("No"));
        // Answering No must leave the program running, so no exit code may have been recorded.
        EXPECT_EQ(shell.exitCodes, QList<int>{});
        // The last step is the picker entry and the one before it the list tile: for "Other >",
        // "Bible toolbar visibility", "No" the index is 3 - 2 = 1. The row has to be read before
        // backToRoot(), because it can sit on a nested page.
        const QString title = c.path.at(c.path.size() - 2);
        const QStringList row = rowTexts(title);
        EXPECT_TRUE(row.contains(c.shown)) << row.join(" | ").toStdString();
        backToRoot();
    }
    // The language change makes the next news refresh a full one, in the new language.
    EXPECT_EQ(setting("BLOG_REFRESH_PRGVERSION"), "0.0.0");
    EXPECT_EQ(setting("BLOG_REFRESH_DATETIME"),
              MyUtilDate::getInstallDateTimeString(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    // The default dictionary lists offer the default first, then the modules that fit.
    walk({"Default dictionaries >", "Word"});
    // The open screen still has its English tiles after the switch to Hungarian, so the walk finds
    // them by the old titles. The "-" that the second Hebrew list offers is missing from the word
    // list.
    EXPECT_NE(textWidget("Default"), nullptr);
    EXPECT_NE(textWidget("WORDS"), nullptr);
    EXPECT_EQ(textWidget("STRH"), nullptr);
    EXPECT_EQ(textWidget("-"), nullptr);
}

TEST_F(SettingsTest, RestartQuestionYesSavesAndExits)
{
    openSettings();
    walk({"Icon size", "+1"});
    // The property is deleted while the question is open, so a value found afterwards was written
    // by the Yes answer.
    AppUtil::getSysDataDb()->deleteDbParameter(QStringLiteral("LAST_BOOK"));
    answer(MyUtil::fordit2("Yes"));
    EXPECT_EQ(shell.exitCodes, QList<int>{0});
    EXPECT_FALSE(setting("LAST_BOOK").isEmpty());
}

TEST_F(SettingsTest, SwitchesStoreAtOnceAndNightModeRecoloursTheOpenPanels)
{
    openSettings();
    const quint32 dayBackground = FontProperty::getProgramBackground();
    ASSERT_FALSE(SpecUtil::isNightMode());
    tap("Night mode");
    EXPECT_EQ(setting("NIGHTMODE"), "Y");
    EXPECT_TRUE(SpecUtil::isNightMode());
    EXPECT_NE(FontProperty::getProgramBackground(), dayBackground);
    // programBackgroundColor is a separate copy of the colour, so it has to follow the switch as
    // well.
    EXPECT_EQ(AppUIUtil::programBackgroundColor, FontProperty::getProgramBackground());
    EXPECT_TRUE(rowTexts("Night mode").contains("On"));
    tap("Night mode");
    EXPECT_EQ(setting("NIGHTMODE"), "N");
    EXPECT_TRUE(rowTexts("Night mode").contains("Off"));

    walk({"Foreground color / Background color >"});
    // The first tap stores N, so the correction starts switched on here.
    tap("Color correction");
    EXPECT_EQ(setting("COLOR_CORRECTION"), "N");
    EXPECT_FALSE(MyHighlight::isColorCorrection());
    tap("Color correction");
    EXPECT_EQ(setting("COLOR_CORRECTION"), "Y");
    EXPECT_TRUE(MyHighlight::isColorCorrection());
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(SettingsTest, ClickFunctionsSwitchThePanesAtOnce)
{
    openSettings();
    walk({"Bible pane settings >", "Click function", "Turn on/off translation help displaying"});
    // One item controls several stored switches: the chosen function gets YES and the other two
    // NO, so they exclude each other.
    EXPECT_EQ(setting("DISPLAY_READER_TRANSLATE"), "YES");
    EXPECT_EQ(setting("DISPLAY_READER_BUBBLE"), "NO");
    EXPECT_EQ(setting("DISPLAY_BIBLE_LOOKUP_MOUSE"), "NO");
    // The running Bible panel is asked too, since the switch has to work without a restart.
    EXPECT_TRUE(MyBiblePanelInterface::instance().displaySwitch(QStringLiteral("DISPLAY_READER_TRANSLATE")));
    EXPECT_TRUE(rowTexts("Click function").contains("Turn on/off translation help displaying"));
    backToRoot();

    walk({"Dictionary pane settings >", "Click function", "Show bubble help"});
    EXPECT_EQ(setting("DISPLAY_DICT_BUBBLE"), "YES");
    EXPECT_EQ(setting("DISPLAY_DICT_TRANSLATE"), "NO");
    // The picker closed onto the same page, so the item can be tapped again without walking back.
    tap("Click function");
    tap("Turn off");
    EXPECT_EQ(setting("DISPLAY_DICT_BUBBLE"), "NO");
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(SettingsTest, FontChoiceStoresTheFamilyAndRefreshesTheBiblePanel)
{
    openSettings();
    walk({"Bible pane settings >"});
    // Every font item is titled alike: reach the one of the Bible text through its section.
    auto* section = textWidget("Bible text font and color");
    // tap() takes the last match on the page, which need not be the font of the Bible text, so the
    // tile is sought below the section's parent and clicked directly.
    ASSERT_NE(section, nullptr);
    TextViewWidget* fontTile = nullptr;
    for (auto* w : section->parentWidget()->findChildren<TextViewWidget*>())
        if (labelOf(w) == "Font name")
            fontTile = w;
    ASSERT_NE(fontTile, nullptr);
    QTest::mouseClick(fontTile, Qt::LeftButton, {}, fontTile->rect().center());
    settle();
    EXPECT_EQ(routeName(), "ListPickerScreen");
    // Each family is offered with a sample line.
    EXPECT_NE(textWidget("abcdefghijklmnopqrst ABCDEFGHIJKLMNOPQRST"), nullptr);
    tap("Monospace");
    EXPECT_EQ(setting("BIBLE_FONT_NAME"), "Monospace");
    EXPECT_EQ(FontProperty::getFontName("BIBLE", QString()), "Monospace");
    // Shown without the marker right after the choice.
    const QStringList row = rowTexts("Bible text font and color");
    EXPECT_TRUE(row.contains("Monospace")) << row.join(" | ").toStdString();
    // No refresh may be left waiting once the choice has settled.
    EXPECT_FALSE(AppUIUtil::myPanels().biblePanel->refreshPending);
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(SettingsTest, ColourItemStoresTheElementsColourAndDefaultRemovesIt)
{
    openSettings();
    walk({"Foreground color / Background color >"});
    auto* section = textWidget("Background color");
    ASSERT_NE(section, nullptr);
    // The section title and the item share the text: the item is the second.
    QList<TextViewWidget*> titled;
    // The order of findChildren decides which is which: index 0 is the section title, index 1 the
    // tile to click. The size check below guards at(1).
    for (auto* w : currentPage()->findChildren<TextViewWidget*>())
        if (labelOf(w) == "Background color" && w->isVisibleTo(currentPage()))
            titled << w;
    ASSERT_GE(titled.size(), 2);
    QTest::mouseClick(titled.at(1), Qt::LeftButton, {}, titled.at(1)->rect().center());
    settle();
    ASSERT_EQ(routeName(), "ListPickerScreen");
    tap("Light Yellow");
    // The colour is stored as three decimal parts: #ffffe0 gives 255, 255 and 0xE0 = 224. The mask
    // further down drops the alpha byte before comparing.
    EXPECT_EQ(setting("PROGRAMBACKGROUND_BACKGROUND_RED"), "255");
    EXPECT_EQ(setting("PROGRAMBACKGROUND_BACKGROUND_GREEN"), "255");
    EXPECT_EQ(setting("PROGRAMBACKGROUND_BACKGROUND_BLUE"), "224");
    EXPECT_EQ(FontProperty::getProgramBackground() & 0xFFFFFF, 0xFFFFE0u);
    auto item = activity()->colorPreferenceOf("PROGRAMBACKGROUND", false);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->summary, "#ffffe0 Light Yellow *");
    // The header background follows the program background, so its item is read again.
    auto header = activity()->colorPreferenceOf("NAVBARBACKGROUND", false);
    EXPECT_EQ(header->value, MyColor::getColorHexString(FontProperty::getNavBarBackground()));

    // The page stayed alive beneath the picker, so the widgets found earlier can be clicked again.
    QTest::mouseClick(titled.at(1), Qt::LeftButton, {}, titled.at(1)->rect().center());
    settle();
    tap("Default");
    // Default deletes the property instead of storing the default colour, so the value read back
    // is null, not merely empty.
    EXPECT_TRUE(setting("PROGRAMBACKGROUND_BACKGROUND_RED").isNull());
    EXPECT_FALSE(item->summary->endsWith(" *"));
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(SettingsTest, ColourTemplateIsAppliedAndEveryItemReadsItBack)
{
    openSettings();
    walk({"Foreground color / Background color >", "Color template"});
    // The template list has no value, so no entry is marked.
    EXPECT_EQ(textWidget("*"), nullptr);
    tap("1) Light blue - Purple");
    const auto& elements = MySettingsActivity::colorElements();
    // The two lists run in parallel: item i edits the colour that element i describes, so their
    // order must agree.
    const auto& items = activity()->getColorPreferences();
    int changed = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(items[i]) << i;
        const QString name = QString::fromLatin1(elements[i].name);
        const quint32 now = elements[i].foreground ? FontProperty::getForeground(name, QString(), elements[i].night)
                                                   : FontProperty::getBackground(name, elements[i].night);
        EXPECT_EQ(items[i]->value, MyColor::getColorHexString(now)) << elements[i].name << elements[i].night;
        const quint32 def = elements[i].foreground ? FontProperty::getDefaultForeground(name, elements[i].night)
                                                   : FontProperty::getDefaultBackground(name, elements[i].night);
        // Compared without alpha. This count is needed because the loop would also pass if the
        // template had changed nothing.
        changed += (now & 0xFFFFFF) != (def & 0xFFFFFF);
    }
    EXPECT_GT(changed, 4);
    EXPECT_TRUE(rowTexts("Color template").contains("1) Light blue - Purple"));

    tap("Color template");
    tap("Reset all to default");
    // The star marks a colour that differs from its default, so after the reset no summary may end
    // in one.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_FALSE(items[i]->summary->endsWith(" *")) << elements[i].name << elements[i].night;
    EXPECT_TRUE(setting("PROGRAMBACKGROUND_BACKGROUND_RED").isNull());
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(SettingsTest, DrawerReopensTheSameScreenAndClosingSavesAndLeaves)
{
    openSettings();
    auto first = activity();
    ASSERT_TRUE(first);
    auto panel = AppUIUtil::getCurrentWindow();
    EXPECT_EQ(panel->getLastStackSubPanel(), first);
    walk({"Other >"});
    backToRoot();
    openSettings();
    EXPECT_EQ(activity(), first);

    // With the property gone, its return after the click proves that closing saves.
    AppUtil::getSysDataDb()->deleteDbParameter(QStringLiteral("LAST_BOOK"));
    auto* close = currentPage()->findChild<QWidget*>(QStringLiteral("settingsCloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisibleTo(currentPage()));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    settle();
    EXPECT_FALSE(activity());
    EXPECT_FALSE(setting("LAST_BOOK").isEmpty());
    openSettings();
    // The pointer in first still owns the old screen, so a new one cannot reuse its address and
    // the comparison holds.
    EXPECT_NE(activity(), first);
    // A nested page has no close button of its own.
    walk({"Other >"});
    // A hidden button satisfies the rule as well as a missing one.
    auto* nestedClose = currentPage()->findChild<QWidget*>(QStringLiteral("settingsCloseButton"));
    EXPECT_TRUE(!nestedClose || !nestedClose->isVisibleTo(currentPage()));
}

// Every page opened over another, nested pages and list pickers alike, has a
// back button at the start of its bar that leads to the page beneath; the
// root page, which has the close button, has none.
TEST_F(SettingsTest, EveryPageOverAnotherHasABackButton)
{
    // A button that exists but is hidden counts as absent, so null covers both cases.
    const auto backButton = [] {
        auto* b = currentPage() ? currentPage()->findChild<QWidget*>(QStringLiteral("settingsBackButton")) : nullptr;
        return b && b->isVisibleTo(currentPage()) ? b : nullptr;
    };
    const auto clickBack = [&] {
        QWidget* b = backButton();
        ASSERT_NE(b, nullptr) << "no back button on " << routeName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        settle();
    };
    openSettings();
    // The count is taken as a base, not assumed, so the checks below speak only of routes added
    // since: one for a page, one more for its picker.
    const int rootRoutes = navigator()->routeCount();
    EXPECT_EQ(backButton(), nullptr) << "the root page has a back button";

    // A page, then a picker on it: back walks down one route at a time.
    walk({"Other >"});
    ASSERT_EQ(navigator()->routeCount(), rootRoutes + 1);
    walk({"Bible toolbar visibility"});
    ASSERT_EQ(routeName(), "ListPickerScreen");
    // Read before going back, so the check holds whatever value was stored at the start.
    const QString before = setting("BIBLE_TOOLBAR_VISIBILITY");
    clickBack();
    EXPECT_EQ(routeName(), "SettingsPreferenceScreen");
    // Going back from the picker is no choice.
    EXPECT_EQ(setting("BIBLE_TOOLBAR_VISIBILITY"), before);
    clickBack();
    EXPECT_EQ(navigator()->routeCount(), rootRoutes);
    EXPECT_NE(textWidget("Icon size"), nullptr) << "not back on the root page";

    // A picker straight over the root page.
    const QString iconSize = setting("ICONSIZE");
    walk({"Icon size"});
    ASSERT_EQ(routeName(), "ListPickerScreen");
    clickBack();
    EXPECT_EQ(navigator()->routeCount(), rootRoutes);
    EXPECT_EQ(setting("ICONSIZE"), iconSize);
    // A choice of icon size brings up the restart question, so an empty top layer shows that going
    // back was not taken for one.
    EXPECT_EQ(topLayer(), nullptr) << "a restart question without a choice";
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

// A page row whose title ends in " >" shows no second arrow beside it.
TEST_F(SettingsTest, APageRowShowsOneArrow)
{
    openSettings();
    // The whole list is compared, because a second arrow drawn as a text view would be one more
    // element.
    EXPECT_EQ(rowTexts(QStringLiteral("Other >")), QStringList{QStringLiteral("Other >")});
}

namespace {

double contrastRatio(const QColor& a, const QColor& b)
{
    // Relative luminance as in WCAG: each channel is made linear, then weighted, green the most.
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1, and the order
    // of the arguments does not matter.
    const auto lum = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The strongest contrast any drawn pixel of the widget has with the ground it stands on
/// (the commonest colour of its area).
double bestContrastOnScreen(QWidget* w)
{
    // Scrolls every scroll area around the widget, since a name far down the picker would
    // otherwise lie outside the grabbed picture. The settle() after it lets the scrolling take
    // effect first.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w);
    SettingsTest::settle();
    QWidget* top = w->window();
    // The window is grabbed instead of the widget alone, so that the ground painted by its parents
    // is in the picture; mapTo turns the widget's corner into window coordinates.
    const QImage image = top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    // Starting below zero lets the first colour win at once. On equal counts the colour met first
    // in the hash stays.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // 1 is the ratio of a colour with itself, so an area of a single colour returns 1. The maximum
    // is taken because smoothed letter edges blend into the ground and would pull an average down.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)));
    return best;
}

} // namespace

// A colour's name is drawn in that colour; pale names by day and dark ones at night must
// still stand out from the picker's ground.
TEST_F(SettingsTest, EveryColourNameInThePickerIsReadableDayAndNight)
{
    struct Case {
        bool night;
        QStringList names;
    };
    const Case cases[] = {
        {false, {"Pink", "Light Pink", "White", "Yellow", "Indian Red"}},
        {true, {"Blue", "Dark Red", "Dark Slate Gray", "Black", "Navy", "Medium Slate Blue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night ? "night" : "day");
        // Set before the settings open, so the pages and the picker are opened in the mode under
        // test.
        AppUIUtil::setNightMode(c.night);
        openSettings();
        walk({"Foreground color / Background color >"});
        QList<TextViewWidget*> titled;
        for (auto* w : currentPage()->findChildren<TextViewWidget*>())
            if (labelOf(w).startsWith("Background color") && w->isVisibleTo(currentPage()))
                titled << w;
        ASSERT_GE(titled.size(), 2);
        QTest::mouseClick(titled.at(1), Qt::LeftButton, {}, titled.at(1)->rect().center());
        settle();
        ASSERT_EQ(routeName(), "ListPickerScreen");
        for (const QString& name : c.names) {
            TextViewWidget* w = textWidget(name);
            ASSERT_NE(w, nullptr) << name.toStdString();
            // 4.5 is the WCAG minimum for text of normal size.
            EXPECT_GE(bestContrastOnScreen(w), 4.5) << name.toStdString();
        }
        // Leaves the picker without a choice, so no colour is changed and the next round can walk
        // from the root page.
        backToRoot();
    }
}
