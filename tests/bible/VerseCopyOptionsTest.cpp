/*
 * Checks the option set behind the copy formats: which switches and delimiters a preset turns on,
 * how a click on one switch changes others, and how the custom format 8 is stored and read back.
 * Most tests work on a bare layout; the last goes through the options dialog and its parent.
 * Choosing a format fills the layout and records the default, and fillCopy8() writes the current
 * options as the custom format once the layout is ready.
 */
#include "bible/VerseCopyFixture.h"

#include "bible/MyVerseCopyParametersDialog.h"

namespace {

using Layout = MyVerseCopyParametersLayout;

/// The options as one text: "1" or "-" per switch, the delimiters in brackets.
QString optionsText(const Layout& options)
{
    QString s;
    for (int option = 1; option <= Layout::kOptionCount; ++option) {
        // Options 8 and 9 have a text field, the others yield null here and are read as switches.
        // Format 4 thus becomes "11-11-1[(][)]11----1111": seven switches, two delimiters, ten
        // switches.
        if (EditText* field = options.textFieldOf(option))
            s += QStringLiteral("[") + field->getText() + QStringLiteral("]");
        else
            s += options.isChecked(option) ? QStringLiteral("1") : QStringLiteral("-");
    }
    return s;
}

// Joins the stored values in option order, each closed by a semicolon. The reader is passed in
// because setting() belongs to the fixture, out of reach for a free function.
QString storedText(const std::function<QString(const QString&)>& read)
{
    QString s;
    for (int option = 1; option <= Layout::kOptionCount; ++option)
        s += read(Layout::settingKeyOf(option)) + QStringLiteral(";");
    return s;
}

} // namespace

TEST_F(VerseCopyTest, FixedPresetsSetEveryOptionAndAreStoredAsTheDefault)
{
    // Options 1-7, [8], [9], 10-19.
    const struct {
        int format;
        const char* options;
    } cases[] = {
        {1, "-1-11--[][]11----1111"},   {2, "-1-111-[][]11----1111"}, {3, "11-11-1[][]11----1111"},
        {4, "11-11-1[(][)]11----1111"}, {5, "-1-11-1[][]1-----1111"}, {6, "11-11-1[(][)]1-----1111"},
        {7, "-1-1---[(][)]11----1111"},
    };
    for (const auto& c : cases) {
        // A new layout per case keeps switches of the previous preset from hiding one that the
        // next fails to set.
        Layout options;
        options.formatClicked(c.format);
        EXPECT_EQ(optionsText(options), QString::fromLatin1(c.options)) << "format " << c.format;
        EXPECT_TRUE(options.ready);
        EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QString::number(c.format));
    }
}

TEST_F(VerseCopyTest, CustomFormatBeforeAnySaveKeepsTheShownOptionsAndFallsBackToFormatOne)
{
    Layout options;
    options.formatClicked(4);
    // With no custom options stored, format 8 has nothing to load. The switches of format 4 stay,
    // yet the default recorded is 1, neither the 4 shown before nor the 8 clicked.
    options.formatClicked(8);
    EXPECT_EQ(optionsText(options), QStringLiteral("11-11-1[(][)]11----1111"));
    EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QStringLiteral("1"));
}

TEST_F(VerseCopyTest, CustomFormatSurvivesARestart)
{
    {
        // The inner scope destroys this layout before the second one reads, so the values can come
        // from storage alone.
        Layout options;
        // Format 3 starts as "11-11-1[][]11----1111". Turning 12 and 15 on, 1 and 16 off and
        // setting "<" gives "-1-11-1[<][]111--1-111". Options 7 and 15 are both on here, which
        // clicks would not allow; saving and loading must keep them as they are.
        options.formatClicked(3);
        set(options, {12, 15}, true);
        set(options, {1, 16}, false);
        options.verseNumberDelimiterBeforeTextField->setText(QStringLiteral("<"));
        options.verseNumberDelimiterAfterTextField->setText(QStringLiteral(""));
        options.fillCopy8();
    }
    EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QStringLiteral("8"));
    EXPECT_EQ(setting(QStringLiteral("COPY_INCLUDEHEADER")), QStringLiteral("false"));
    EXPECT_EQ(setting(QStringLiteral("COPY_EMPTYLINESBETWEENVERSES")), QStringLiteral("true"));
    EXPECT_EQ(setting(QStringLiteral("COPY_VERSENUMBERDELIMITERAFTER")), QStringLiteral(""));

    // Releasing and reopening the databases stands for the restart.
    AppUtil::releaseDatabases();
    AppUtil::getSysDataDb();
    Layout reread;
    reread.formatClicked(8);
    EXPECT_EQ(optionsText(reread), QStringLiteral("-1-11-1[<][]111--1-111"));
    EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QStringLiteral("8"));
}

TEST_F(VerseCopyTest, CustomFormatReadsSwitchTextsAndKeepsWhatIsAbsent)
{
    // Case and surrounding blanks do not matter for the accepted words; a text that is not
    // recognised, such as "maybe", counts as off.
    const struct {
        const char* stored;
        bool checked;
    } values[] = {{"true", true}, {"YES", true}, {" yes ", true}, {"1", true},  {"T", true},
                  {"Y", true},    {"false", false}, {"NO", false}, {"0", false}, {"maybe", false}};
    for (const auto& v : values) {
        setting(QStringLiteral("COPY_INCLUDEHEADER"), QString::fromLatin1(v.stored));
        Layout options;
        // Format 1 supplies the starting values, and format 8 then replaces just those that have a
        // stored setting.
        options.formatClicked(1);
        options.formatClicked(8);
        EXPECT_EQ(options.isChecked(1), v.checked) << v.stored;
        // Nothing else is stored: the other options are those of format 1.
        EXPECT_EQ(optionsText(options).mid(1), QStringLiteral("1-11--[][]11----1111")) << v.stored;
        // A single stored option is enough for format 8 to be recorded, unlike the fallback to 1
        // when none is stored.
        EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), QStringLiteral("8"));
    }
}

TEST_F(VerseCopyTest, NothingIsStoredBeforeTheOptionsAreReady)
{
    Layout options;
    set(options, {1, 2}, true);
    // No format was chosen and nothing was copied in, so the layout is not ready and this call
    // must write nothing.
    options.fillCopy8();
    // isNull() tells a missing setting from one stored as an empty text.
    EXPECT_TRUE(setting(QStringLiteral("COPY_INCLUDEHEADER")).isNull());
    EXPECT_TRUE(setting(QStringLiteral("COPY_DEFAULT")).isNull());

    // Once copied the set is ready; unset switches are stored as "false".
    Layout fresh;
    // Copying marks the target ready even though the source itself never had a format chosen, and
    // it overwrites the two switches set above.
    options.copyFrom(fresh);
    options.fillCopy8();
    // The two empty places after the seventh value are the delimiters, options 8 and 9.
    EXPECT_EQ(storedText([this](const QString& key) { return setting(key); }),
              QStringLiteral("false;false;false;false;false;false;false;;;false;false;false;false;false;false;"
                             "false;false;false;false;"));
}

TEST_F(VerseCopyTest, ClickRulesChangeTheDependentSwitches)
{
    // Clicked option, its new value, the options checked before, and the
    // switches 1-7 and 10-19 afterwards.
    const struct {
        int clicked;
        bool value;
        std::initializer_list<int> on;
        const char* expected;
    } cases[] = {
        {7, true, {}, "1-----1----------"},         // short number checks the header
        {7, false, {1}, "1----------------"},       // unchecking it leaves the header
        {15, true, {7}, "------------1----"},       // the dictionary clears short number
        {15, false, {7, 15}, "-----------------"},  // in both directions
        {16, true, {}, "-------------1111"},        // formatting sets size, colour, highlight
        {16, false, {17, 18, 19}, "-----------------"},
        {17, true, {}, "-------------11--"},        // size checks formatting
        {18, true, {}, "-------------1-1-"},        // colour checks formatting
        {18, false, {16, 19}, "-------------1---"}, // unchecking colour clears highlight
        {19, true, {}, "-------------1-11"},        // highlight checks formatting and colour
    };
    for (const auto& c : cases) {
        Layout options;
        // Copying from an untouched layout gives a ready one with the switches off, so each case
        // starts from its own list.
        options.copyFrom(Layout());
        set(options, c.on, true);
        // The value is set before the handler runs, as the rules depend on the new state.
        options.checkBoxOf(c.clicked)->checked = c.value;
        options.checkBoxOf(c.clicked)->onCheckedChanged();
        QString switches;
        // The text fields are skipped, which leaves 17 characters: options 1 to 7 at positions 0
        // to 6 and option n from 10 on at position n - 3, so 16 stands at 13.
        for (int option = 1; option <= Layout::kOptionCount; ++option)
            if (options.checkBoxOf(option))
                switches += options.isChecked(option) ? QStringLiteral("1") : QStringLiteral("-");
        EXPECT_EQ(switches, QString::fromLatin1(c.expected)) << "option " << c.clicked << " to " << c.value;
    }
}

TEST_F(VerseCopyTest, VerseNumbersAndVerseTextsEnableTheirOptionsAndKeepTheirValues)
{
    Layout options;
    options.formatClicked(4);
    const QString before = optionsText(options);
    // Gives one character per option, text fields included, so unlike optionsText() the position
    // is the option number less one.
    auto enabled = [](const Layout& layout) {
        QString s;
        for (int option = 1; option <= Layout::kOptionCount; ++option) {
            View* view = layout.checkBoxOf(option);
            if (!view)
                view = layout.textFieldOf(option);
            s += view->enabled ? QStringLiteral("1") : QStringLiteral("-");
        }
        return s;
    };
    EXPECT_EQ(enabled(options), QStringLiteral("1111111111111111111"));

    options.includeVerseNumbersCheckBox->checked = false;
    options.includeVerseNumbersCheckBox->onCheckedChanged();
    options.includeVerseTextsCheckBox->checked = false;
    options.includeVerseTextsCheckBox->onCheckedChanged();
    // With both switches off, options 3 to 9 and 11 to 14 are disabled, while 1, 2, 10 and 15 to
    // 19 stay enabled.
    EXPECT_EQ(enabled(options), QStringLiteral("11-------1----11111"));
    // A delimiter takes three characters, as in "[(]", so the eleven characters from position 2
    // are options 3 to 9. Disabling them must not change their values.
    EXPECT_EQ(optionsText(options).mid(2, 11), before.mid(2, 11));

    options.fillCopy8();
    Layout reread;
    reread.formatClicked(8);
    EXPECT_EQ(optionsText(reread), optionsText(options));
    // The enabled state is not among the stored options; loading has to derive it again from the
    // switches.
    EXPECT_EQ(enabled(reread), QStringLiteral("11-------1----11111"));
}

TEST_F(VerseCopyTest, OptionsDialogSavesAsTheCustomFormatAndCancelChangesNothing)
{
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    dialog->formatRadioButtonClicked(2);
    // The handler was called directly, so the button is marked separately for the group to report
    // 2.
    dialog->format2RadioButton->setChecked(true);

    // Cancelling comes first because saving changes the default to 8, after which the expected 2
    // could no longer hold.
    for (bool save : {false, true}) {
        dialog->openParametersDialog();
        flush();
        auto options = std::dynamic_pointer_cast<MyVerseCopyParametersDialog>(
            std::static_pointer_cast<MyDialog>(top()->keepAlive));
        ASSERT_NE(options, nullptr);
        // The options dialog must open with the options currently in use by its parent.
        EXPECT_EQ(optionsText(*options->verseCopyParametersLayout), optionsText(*dialog->verseCopyParametersLayout));
        // Changes the options dialog's own layout; the parent's switch 12 may follow only after
        // OK.
        options->verseCopyParametersLayout->emptyLinesBetweenVersesCheckBox->checked = true;
        if (save)
            options->okButtonClicked();
        else
            click(find(QStringLiteral("cancelButton")));
        flush();
        // Casting through MyDialog yields the same address that the route holds, so this shows
        // that the copy dialog itself is on top again.
        EXPECT_EQ(top()->keepAlive, std::static_pointer_cast<void>(std::static_pointer_cast<MyDialog>(dialog)));
        EXPECT_EQ(dialog->verseCopyParametersLayout->isChecked(12), save);
        EXPECT_EQ(setting(QStringLiteral("COPY_DEFAULT")), save ? QStringLiteral("8") : QStringLiteral("2"));
        EXPECT_EQ(dialog->format8RadioButton->getGroupCurValue(), save ? 8 : 2);
    }
    EXPECT_EQ(setting(QStringLiteral("COPY_EMPTYLINESBETWEENVERSES")), QStringLiteral("true"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("|")).toStdString();
}
