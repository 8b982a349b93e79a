/*
 * Checks the setting items without opening a window: how a list item turns its stored value into
 * text, what its picker offers, and when listeners run. A choice or toggle changes the item first
 * and then calls the listener, so a listener can read the new state from the item itself. The
 * remaining tests cover the text functions for page titles and for the colour, font and toolbar
 * summaries.
 */
#include "setting/MySettingsActivity.h"
#include "setting/Preference.h"
#include "setting/SettingsPreferenceScreen.h"
#include "setting/SettingsText.h"

#include "util/MyException.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::string show(const std::optional<QString>& s) { return s ? s->toStdString() : std::string("<none>"); }

} // namespace

TEST(ListPreference, ValueTextIsTheEntryOfTheFirstMatchingKeyElseTheValueItself)
{
    ListPreference list;
    list.entries = {"One", "Two", "Two again"};
    list.entryKeys = {"1", "2", "2"};
    struct Case {
        std::optional<QString> value;
        std::optional<QString> shown;
    };
    // Key 2 occurs twice and the first entry wins. A value without a key is shown as it is, and no
    // value stays no value, distinct from the empty string.
    const Case cases[] = {{std::nullopt, std::nullopt}, {"1", "One"}, {"2", "Two"}, {"gone", "gone"}, {"", ""}};
    for (const Case& c : cases) {
        list.value = c.value;
        EXPECT_EQ(list.valueText(), c.shown) << show(c.value);
    }
}

TEST(ListPreference, PickerOffersARepeatedKeyOnceAtItsFirstPlaceWithItsLastText)
{
    ListPreference list;
    // #ff0000 stands at places 0 and 2: the picker keeps place 0 but takes the text Red from place
    // 2, so Current is dropped.
    list.entries = {"Current", "Default", "Red", "Blue"};
    list.entryKeys = {"#ff0000", "#000000", "#ff0000", "#0000ff"};
    const auto items = list.pickerItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], std::make_pair(QString("#ff0000"), QString("Red")));
    EXPECT_EQ(items[1], std::make_pair(QString("#000000"), QString("Default")));
    EXPECT_EQ(items[2], std::make_pair(QString("#0000ff"), QString("Blue")));
}

TEST(ListPreference, AChoiceIsInTheValueBeforeTheListenerRunsAndAMissingListenerIsAnError)
{
    auto list = std::make_shared<ListPreference>();
    list->entryKeys = {"a", "b"};
    // The exception comes after the value is stored, so the item holds "a" although the call
    // failed.
    EXPECT_THROW(list->choose("a"), MyException);
    EXPECT_EQ(list->value, "a");
    QStringList seen;
    // The second round chooses "b" while it is already set, and the listener still runs.
    for (bool result : {true, false}) {
        list->onPreferenceChangeListener = [&seen, result](Preference& p, const QVariant& v) {
            seen << p.value.value_or("?") + "=" + v.toString();
            return result;
        };
        list->choose("b");
    }
    EXPECT_EQ(seen, (QStringList{"b=b", "b=b"}));
}

TEST(CheckBoxPreference, AToggleCallsTheListenerOnceWithTheStateAlreadySet)
{
    auto box = std::make_shared<CheckBoxPreference>();
    QList<std::pair<bool, bool>> calls;
    box->onPreferenceChangeListener = [&](Preference& p, const QVariant& v) {
        calls.append({static_cast<CheckBoxPreference&>(p).checkState, v.toBool()});
        return false;
    };
    box->toggle(true);
    box->toggle(false);
    EXPECT_EQ(calls, (QList<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST(SettingsPreferenceScreen, BarTitleLosesATrailingArrow)
{
    // Only a final space and arrow are cut: "A >>" and "Other>" end differently and stay whole.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {QString("Other >"), "Other"}, {QString("Other"), "Other"}, {QString("A >>"), "A >>"},
        {QString(" >"), ""},           {std::nullopt, ""},         {QString("Other>"), "Other>"}};
    for (const auto& [title, shown] : cases)
        EXPECT_EQ(SettingsPreferenceScreen::pageTitle(title), shown) << show(title);
}

TEST(MySettingsActivity, SummariesOfColoursFontsAndToolbars)
{
    // Colour: its text, its name, and a star when it is not the default.
    EXPECT_EQ(MySettingsActivity::getColorSummary("#ff0000", 0xFFFF0000, 0xFFFF0000), "#ff0000 Red");
    // A colour without a name leaves the name empty, hence the two spaces before the star.
    EXPECT_EQ(MySettingsActivity::getColorSummary("#123456", 0x123456, 0xFF000000), "#123456  *");
    // A stored colour comes back without alpha and still equals its default.
    EXPECT_EQ(MySettingsActivity::getColorSummary("#ff0000", 0x00FF0000, 0xFFFF0000), "#ff0000 Red");

    EXPECT_EQ(MySettingsActivity::getFontNameSummary("Serif", "Serif"), "Serif");
    EXPECT_EQ(MySettingsActivity::getFontNameSummary("Serif", "Sans"), "Serif *");
    EXPECT_EQ(MySettingsActivity::getFontNameSummary("serif", "Serif"), "serif *");

    // No is known in three spellings but YES in capitals only, so "yes" falls back to Default.
    const std::pair<const char*, const char*> toolbar[] = {{"YES", "Yes"}, {"No", "No"},      {"NO", "No"},
                                                           {"no", "No"},   {"DEF", "Default"}, {"yes", "Default"}};
    for (const auto& [stored, shown] : toolbar)
        EXPECT_EQ(SettingsText::toolbarVisibilitySummary(stored), shown) << stored;
}
