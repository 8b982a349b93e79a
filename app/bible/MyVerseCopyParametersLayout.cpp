/*
 * Keeps the options of the verse copy formats directly in their check boxes and text fields, and
 * moves them between presets, settings and screen. Options are numbered from 1, and that number
 * selects the control, the settings key and the preset row alike. A format click fills the
 * controls either from the preset table or from the stored custom format, and records which format
 * is the default. Editing goes through copyFrom into a second layout and back, after which
 * fillCopy8 stores the result. The ready flag is down while controls are being filled, and
 * fillCopy8 stores nothing during that time.
 */
#include "bible/MyVerseCopyParametersLayout.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "textstyle/Typeface.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/MyDataStoreBase.h"
#include "util/MyUtil.h"

#include <array>

namespace versecopyparams_detail {

// The fixed texts of one option: the id of its control, the key its label is translated from, and
// the name its value is stored under. An option's entry sits at its number minus 1, so moving an
// entry would give a control another option's label and settings key.
struct Option {
    const char* id;
    const char* label;
    const char* key;
};

// In option-number order (index 0 is option 1).
constexpr std::array<Option, MyVerseCopyParametersLayout::kOptionCount> kOptions = {{
    {"includeHeaderCheckBox", "Include_header", "COPY_INCLUDEHEADER"},
    {"includeVerseNumbersCheckBox", "Include_verse_number", "COPY_INCLUDEVERSENUMBERS"},
    {"includeTranslationNameCheckBox", "Include_translation_name", "COPY_INCLUDETRANSLATIONNAME"},
    {"abbreviateBookNamesCheckBox", "Abbreviate_book_names", "COPY_ABBREVIATEBOOKNAMES"},
    {"placeVerseNumberBeforeTextsCheckBox", "Place_verse_number_before_text", "COPY_PLACEREFERENCESBEFORETEXTS"},
    {"placeVerseNumberInNewLineCheckBox", "Place_verse_number_in_new_line", "COPY_PLACEREFERENCESINNEWLINE"},
    {"onlyShortVerseNumberCheckBox", "Only_short_verse_number", "COPY_ONLYSHORTVERSENUMBER"},
    {"verseNumberDelimiterBeforeTextField", "Before_", "COPY_VERSENUMBERDELIMITERBEFORE"},
    {"verseNumberDelimiterAfterTextField", "After_", "COPY_VERSENUMBERDELIMITERAFTER"},
    {"includeVerseTextsCheckBox", "Include_verse_text", "COPY_INCLUDEVERSETEXTS"},
    {"lineBreakAfterVersesCheckBox", "Line_break_after_verses", "COPY_LINEBREAKAFTERVERSES"},
    {"emptyLinesBetweenVersesCheckBox", "Empty_lines_between_verses", "COPY_EMPTYLINESBETWEENVERSES"},
    {"includeStrongsNumbersCheckBox", "Include_Strong_s_numbers", "COPY_INCLUDESTRONGSNUMBERS"},
    {"includeTransliterationsCheckBox", "Include_transliterations", "COPY_INCLUDETRANSLITERATIONS"},
    {"includeDictionaryTextsCheckBox", "Include_dictionary", "COPY_INCLUDEDICTIONARYTEXTS"},
    {"includeCharacterFormattingCheckBox", "Include_character_formatting", "COPY_INCLUDECHARACTERFORMATTING"},
    {"includeFontSizeCheckBox", "Font_size", "COPY_INCLUDEFONTSIZE"},
    {"includeFontColorCheckBox", "Font_color", "COPY_INCLUDEFONTCOLOR"},
    {"includeHighlightCheckBox", "Highlight", "COPY_INCLUDEHIGHLIGHT"},
}};

// The order in which the custom format is read and written.
constexpr std::array<int, MyVerseCopyParametersLayout::kOptionCount> kStoreOrder = {1,  2,  8,  9,  3,  4,  5,
                                                                                    6,  7,  10, 11, 12, 15, 13,
                                                                                    14, 16, 17, 18, 19};

// The fixed presets: one row per option, one column per format 1 to 7.
// For the delimiters 0 is the empty text and 1 the bracket.
constexpr int kPresets[MyVerseCopyParametersLayout::kOptionCount][MyVerseCopyParametersLayout::kPresetCount] = {
    {0, 0, 1, 1, 0, 1, 0}, // 1 header
    {1, 1, 1, 1, 1, 1, 1}, // 2 verse numbers
    {0, 0, 0, 0, 0, 0, 0}, // 3 translation name
    {1, 1, 1, 1, 1, 1, 1}, // 4 abbreviate book names
    {1, 1, 1, 1, 1, 1, 0}, // 5 label before text
    {0, 1, 0, 0, 0, 0, 0}, // 6 label in new line
    {0, 0, 1, 1, 1, 1, 0}, // 7 only short number
    {0, 0, 0, 1, 0, 1, 1}, // 8 before: "("
    {0, 0, 0, 1, 0, 1, 1}, // 9 after: ")"
    {1, 1, 1, 1, 1, 1, 1}, // 10 verse text
    {1, 1, 1, 1, 0, 0, 1}, // 11 line break after verses
    {0, 0, 0, 0, 0, 0, 0}, // 12 empty lines
    {0, 0, 0, 0, 0, 0, 0}, // 13 Strong numbers
    {0, 0, 0, 0, 0, 0, 0}, // 14 transliterations
    {0, 0, 0, 0, 0, 0, 0}, // 15 dictionary
    {1, 1, 1, 1, 1, 1, 1}, // 16 character formatting
    {1, 1, 1, 1, 1, 1, 1}, // 17 font size
    {1, 1, 1, 1, 1, 1, 1}, // 18 font colour
    {1, 1, 1, 1, 1, 1, 1}, // 19 highlight
};

// A missing box and a box whose state is unset both count as off, so callers need no null check.
bool on(const CheckBox* box) { return box && box->checked.value_or(false); }

// The number must lie in 1 to 19, as it is not checked here: option 5 reads entry 4 of the table.
// The box starts without a state, which on() reads as off.
std::shared_ptr<CheckBox> makeCheckBox(int option)
{
    auto box = std::make_shared<CheckBox>();
    box->id = QString::fromLatin1(kOptions[option - 1].id);
    box->text = MyUtil::fordit2(kOptions[option - 1].label);
    box->layout_width = View::MATCH_PARENT;
    box->layout_height = View::WRAP_CONTENT;
    return box;
}

// Sets no label on the field: delimiterRow puts the translated label in a text view beside it.
std::shared_ptr<EditText> makeTextField(int option)
{
    auto field = std::make_shared<EditText>();
    field->id = QString::fromLatin1(kOptions[option - 1].id);
    field->setSingleLine();
    field->setText(QStringLiteral(""));
    return field;
}

std::shared_ptr<TextView> heading(const char* key)
{
    auto view = std::make_shared<TextView>();
    view->setText(MyUtil::fordit2(key));
    view->typeface = Typeface::create2(nullptr, 1)->toFont();
    view->setTextSize(14);
    view->layout_width = View::MATCH_PARENT;
    view->layout_height = View::WRAP_CONTENT;
    view->layout_marginTop = 15;
    return view;
}

// Changes the view it is given and returns the same one, so the call can be nested in add(). The
// indent marks a box as belonging to the one above it.
std::shared_ptr<View> indented(std::shared_ptr<View> view)
{
    view->layout_marginLeft = 15;
    return view;
}

// Places the caller's field itself in the row, not a copy, so what the user types is what
// textFieldOf later gives to the store and copy loops. The field's own layout values are
// overwritten here.
std::shared_ptr<LinearLayout> delimiterRow(const char* label, std::shared_ptr<EditText> field)
{
    auto text = std::make_shared<TextView>();
    text->setText(MyUtil::fordit2(label));
    text->layout_width = View::WRAP_CONTENT;
    text->layout_height = View::WRAP_CONTENT;
    text->layout_marginLeft = 15;
    text->layout_marginRight = 10;
    text->setGravity(QStringLiteral("center_vertical"));
    field->layout_width = View::MATCH_PARENT;
    field->layout_height = View::WRAP_CONTENT;
    field->layout_weight = 1;
    auto row = std::make_shared<LinearLayout>();
    row->setOrientation(LinearLayout::HORIZONTAL);
    row->layout_width = View::MATCH_PARENT;
    row->layout_height = View::WRAP_CONTENT;
    row->children = {text, field};
    return row;
}

} // namespace versecopyparams_detail

namespace vcp = versecopyparams_detail;

// Creates the controls first, since attachClickRules dereferences them. No values are loaded and
// no screen is built here; the grey states are first worked out when a format is applied or
// copyFrom runs.
MyVerseCopyParametersLayout::MyVerseCopyParametersLayout()
{
    setOrientation(VERTICAL);
    layout_width = MATCH_PARENT;
    layout_height = WRAP_CONTENT;
    includeHeaderCheckBox = vcp::makeCheckBox(1);
    includeVerseNumbersCheckBox = vcp::makeCheckBox(2);
    includeTranslationNameCheckBox = vcp::makeCheckBox(3);
    abbreviateBookNamesCheckBox = vcp::makeCheckBox(4);
    placeVerseNumberBeforeTextsCheckBox = vcp::makeCheckBox(5);
    placeVerseNumberInNewLineCheckBox = vcp::makeCheckBox(6);
    onlyShortVerseNumberCheckBox = vcp::makeCheckBox(7);
    verseNumberDelimiterBeforeTextField = vcp::makeTextField(8);
    verseNumberDelimiterAfterTextField = vcp::makeTextField(9);
    includeVerseTextsCheckBox = vcp::makeCheckBox(10);
    lineBreakAfterVersesCheckBox = vcp::makeCheckBox(11);
    emptyLinesBetweenVersesCheckBox = vcp::makeCheckBox(12);
    includeStrongsNumbersCheckBox = vcp::makeCheckBox(13);
    includeTransliterationsCheckBox = vcp::makeCheckBox(14);
    includeDictionaryTextsCheckBox = vcp::makeCheckBox(15);
    includeCharacterFormattingCheckBox = vcp::makeCheckBox(16);
    includeFontSizeCheckBox = vcp::makeCheckBox(17);
    includeFontColorCheckBox = vcp::makeCheckBox(18);
    includeHighlightCheckBox = vcp::makeCheckBox(19);
    attachClickRules();
}

MyVerseCopyParametersLayout::~MyVerseCopyParametersLayout() noexcept = default;

// Gives null for the two delimiters, options 8 and 9, and for numbers outside the range. Loops
// over all options therefore have to ask textFieldOf first or leave those two out. The pointer is
// borrowed; the layout keeps ownership.
CheckBox* MyVerseCopyParametersLayout::checkBoxOf(int option) const
{
    const std::array<CheckBox*, kOptionCount> boxes = {includeHeaderCheckBox.get(),
                                                       includeVerseNumbersCheckBox.get(),
                                                       includeTranslationNameCheckBox.get(),
                                                       abbreviateBookNamesCheckBox.get(),
                                                       placeVerseNumberBeforeTextsCheckBox.get(),
                                                       placeVerseNumberInNewLineCheckBox.get(),
                                                       onlyShortVerseNumberCheckBox.get(),
                                                       nullptr,
                                                       nullptr,
                                                       includeVerseTextsCheckBox.get(),
                                                       lineBreakAfterVersesCheckBox.get(),
                                                       emptyLinesBetweenVersesCheckBox.get(),
                                                       includeStrongsNumbersCheckBox.get(),
                                                       includeTransliterationsCheckBox.get(),
                                                       includeDictionaryTextsCheckBox.get(),
                                                       includeCharacterFormattingCheckBox.get(),
                                                       includeFontSizeCheckBox.get(),
                                                       includeFontColorCheckBox.get(),
                                                       includeHighlightCheckBox.get()};
    // Has to come before the subtraction: option 0 would otherwise read index -1.
    if (option < 1 || option > kOptionCount)
        return nullptr;
    return boxes[option - 1];
}

// A null answer tells the loops that the option is a check box, which makes this the test for how
// an option is read, written and copied.
EditText* MyVerseCopyParametersLayout::textFieldOf(int option) const
{
    if (option == kBeforeDelimiter)
        return verseNumberDelimiterBeforeTextField.get();
    if (option == kAfterDelimiter)
        return verseNumberDelimiterAfterTextField.get();
    return nullptr;
}

// Also false for a delimiter or an unknown number, because checkBoxOf gives null for them.
bool MyVerseCopyParametersLayout::isChecked(int option) const { return vcp::on(checkBoxOf(option)); }

// Option 7, for example, reads entry 6 and gives COPY_ONLYSHORTVERSENUMBER. A number outside the
// range gives a null string.
QString MyVerseCopyParametersLayout::settingKeyOf(int option)
{
    if (option < 1 || option > kOptionCount)
        return QString();
    return QString::fromLatin1(vcp::kOptions[option - 1].key);
}

// Ties boxes together when one changes. Each rule sets directly every other box it affects,
// without counting on a second rule to follow. The callbacks hold a plain this pointer, so they
// must not be called once the layout is gone.
void MyVerseCopyParametersLayout::attachClickRules()
{
    // Takes a plain function pointer, so a rule passed here cannot capture anything and gets the
    // layout as its argument. The pointer is copied into the returned callback, which outlives
    // this method.
    auto guarded = [this](void (*rule)(MyVerseCopyParametersLayout&)) {
        return [this, rule] { MyUtil::runGuarded([&] { rule(*this); }); };
    };
    includeVerseNumbersCheckBox->onCheckedChanged = guarded([](MyVerseCopyParametersLayout& l) { l.setEnabledProperties(); });
    includeVerseTextsCheckBox->onCheckedChanged = guarded([](MyVerseCopyParametersLayout& l) { l.setEnabledProperties(); });
    // Works in one direction: switching the short number on brings the header, switching it off
    // leaves the header alone. It is no invariant of the options, as preset 5 has the short number
    // without a header.
    onlyShortVerseNumberCheckBox->onCheckedChanged = [this] {
        if (vcp::on(onlyShortVerseNumberCheckBox.get()))
            includeHeaderCheckBox->checked = true;
    };
    includeDictionaryTextsCheckBox->onCheckedChanged = [this] { onlyShortVerseNumberCheckBox->checked = false; };
    // Acts as a master switch: size, colour and highlight take its new state, whether on or off.
    includeCharacterFormattingCheckBox->onCheckedChanged = [this] {
        const bool value = vcp::on(includeCharacterFormattingCheckBox.get());
        includeFontSizeCheckBox->checked = value;
        includeFontColorCheckBox->checked = value;
        includeHighlightCheckBox->checked = value;
    };
    // A single part needs the master switch on. Switching the size off leaves the master as it is,
    // so it may stay on with the parts off.
    includeFontSizeCheckBox->onCheckedChanged = [this] {
        if (vcp::on(includeFontSizeCheckBox.get()))
            includeCharacterFormattingCheckBox->checked = true;
    };
    // Highlight depends on colour, so colour going off takes highlight with it, while colour going
    // on only raises the master.
    includeFontColorCheckBox->onCheckedChanged = [this] {
        if (vcp::on(includeFontColorCheckBox.get()))
            includeCharacterFormattingCheckBox->checked = true;
        else
            includeHighlightCheckBox->checked = false;
    };
    // Sets both boxes that highlight depends on. With all four off, ticking highlight leaves
    // master, colour and highlight on and size off.
    includeHighlightCheckBox->onCheckedChanged = [this] {
        if (vcp::on(includeHighlightCheckBox.get())) {
            includeCharacterFormattingCheckBox->checked = true;
            includeFontColorCheckBox->checked = true;
        }
    };
}

// Greys out what has no effect without its parent: options 3 to 7 and both delimiters follow the
// verse numbers, 11 to 14 follow the verse texts. Only the enabled state changes. A greyed box
// keeps its tick, isChecked still reports it, and fillCopy8 still stores it.
void MyVerseCopyParametersLayout::setEnabledProperties()
{
    const bool numbers = isChecked(2);
    // Stops at 7 because checkBoxOf gives null for 8 and 9, which would be dereferenced here; the
    // delimiters are handled by name below.
    for (int option = 3; option <= 7; ++option)
        checkBoxOf(option)->enabled = numbers;
    verseNumberDelimiterBeforeTextField->enabled = numbers;
    verseNumberDelimiterAfterTextField->enabled = numbers;
    const bool texts = isChecked(10);
    // Ends before option 15: the dictionary box stays usable when the verse texts are off.
    for (int option = 11; option <= 14; ++option)
        checkBoxOf(option)->enabled = texts;
}

// Fills the controls from one column of the preset table. Preset 4 reads column 3: header on,
// label before the text, short number, "(" and ")" around it, and a line break after each verse. A
// number outside 1 to 7 changes nothing, not even the stored default.
void MyVerseCopyParametersLayout::applyPreset(int preset)
{
    if (preset < 1 || preset > kPresetCount)
        return;
    // Holds back fillCopy8 while the controls are a mixture of the former format and the new one.
    ready = false;
    for (int option = 1; option <= kOptionCount; ++option) {
        // Both indexes are one less than the numbers: option 6 in preset 2 reads kPresets[5][1],
        // which is 1, so the label goes on a new line.
        const bool value = vcp::kPresets[option - 1][preset - 1] != 0;
        if (option == kBeforeDelimiter)
            verseNumberDelimiterBeforeTextField->setText(value ? QStringLiteral("(") : QStringLiteral(""));
        else if (option == kAfterDelimiter)
            verseNumberDelimiterAfterTextField->setText(value ? QStringLiteral(")") : QStringLiteral(""));
        else
            checkBoxOf(option)->checked = value;
    }
    ready = true;
    setEnabledProperties();
    // Stores just the preset's number. The option keys are left alone, so a saved custom format
    // survives and can be chosen again later.
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("COPY_DEFAULT"), QString::number(preset));
}

// Loads the stored custom format into the controls. An option with no stored value keeps what its
// control shows at the moment, so the result can depend on the format applied before.
void MyVerseCopyParametersLayout::format8RadioButtonClicked()
{
    ready = false;
    auto db = AppUtil::getSysDataDb();
    bool headerPresent = false;
    for (int option : vcp::kStoreOrder) {
        const QString value = db->getProperty(settingKeyOf(option));
        if (value.isNull())
            continue;
        // The header's key stands for the whole custom format, as fillCopy8 writes every option,
        // this one included. Its presence counts, not its value: a stored "false" is still a saved
        // format.
        if (option == 1)
            headerPresent = true;
        // Delimiters are taken as they are stored, an empty text included. For a check box, a
        // value that cannot be read as a boolean counts as off.
        if (EditText* field = textFieldOf(option))
            field->setText(value);
        else
            checkBoxOf(option)->checked = MyDataStoreBase::convertToBoolean(QVariant(value)).value_or(false);
    }
    ready = true;
    setEnabledProperties();
    // Without a stored header key the default becomes format 1, so that it does not name a custom
    // format that was never saved.
    db->setDbParameter(QStringLiteral("COPY_DEFAULT"), headerPresent ? QStringLiteral("8") : QStringLiteral("1"));
}

// Numbers other than 8 go to applyPreset, whose range check ignores those outside 1 to 7.
void MyVerseCopyParametersLayout::formatClicked(int format)
{
    if (format == 8)
        format8RadioButtonClicked();
    else
        applyPreset(format);
}

// Copies values only. Each layout keeps its own controls and callbacks, so later edits in one do
// not show in the other. Nothing is stored; the caller does that with fillCopy8.
void MyVerseCopyParametersLayout::copyFrom(const MyVerseCopyParametersLayout& other)
{
    ready = false;
    for (int option = 1; option <= kOptionCount; ++option) {
        if (EditText* field = textFieldOf(option))
            field->setText(other.textFieldOf(option)->getText());
        else
            checkBoxOf(option)->checked = other.isChecked(option);
    }
    // Has to be raised again before returning, or a fillCopy8 called straight afterwards, as on
    // Save, would store nothing.
    ready = true;
    setEnabledProperties();
}

// Writes the controls as the custom format, in the form format8RadioButtonClicked reads back:
// delimiters as plain text, boxes as "true" or "false". With the short number ticked,
// COPY_ONLYSHORTVERSENUMBER becomes "true". Options that are off are written too, so that no older
// value remains.
void MyVerseCopyParametersLayout::fillCopy8()
{
    if (!ready)
        return;
    auto db = AppUtil::getSysDataDb();
    for (int option : vcp::kStoreOrder) {
        if (EditText* field = textFieldOf(option))
            db->setDbParameter(settingKeyOf(option), field->getText());
        else
            db->setDbParameter(settingKeyOf(option), isChecked(option) ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Comes last, so if storing an option throws, the default still names the former format.
    db->setDbParameter(QStringLiteral("COPY_DEFAULT"), QStringLiteral("8"));
}

// Arranges the controls the constructor made instead of creating new ones, so values set before
// the screen exists are already in place when it appears.
std::shared_ptr<ScrollViewA> MyVerseCopyParametersLayout::buildOptionScreen()
{
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(VERTICAL);
    column->layout_width = MATCH_PARENT;
    column->layout_height = WRAP_CONTENT;
    auto add = [&](std::shared_ptr<View> view) { column->children.add(std::move(view)); };

    auto first = vcp::heading("Verse_numbers");
    // Overrides the margin heading() sets, which is meant to separate a section from the one above
    // it.
    first->layout_marginTop = 0;
    add(first);
    add(includeHeaderCheckBox);
    add(includeVerseNumbersCheckBox);
    // The list holds shared pointers, so indenting changes the layout's own boxes.
    for (const auto& box : {includeTranslationNameCheckBox, abbreviateBookNamesCheckBox,
                            placeVerseNumberBeforeTextsCheckBox, placeVerseNumberInNewLineCheckBox,
                            onlyShortVerseNumberCheckBox})
        add(vcp::indented(box));

    add(vcp::heading("Delimiters"));
    add(vcp::delimiterRow("Before_", verseNumberDelimiterBeforeTextField));
    add(vcp::delimiterRow("After_", verseNumberDelimiterAfterTextField));
    // Submitting the first delimiter moves on to the second, and submitting the second ends the
    // input.
    verseNumberDelimiterBeforeTextField->onSubmit = [this] { verseNumberDelimiterAfterTextField->requestFocus(); };
    verseNumberDelimiterAfterTextField->onSubmit = [this] { verseNumberDelimiterAfterTextField->clearFocus(); };

    add(vcp::heading("Verse_texts"));
    add(includeVerseTextsCheckBox);
    add(vcp::indented(lineBreakAfterVersesCheckBox));
    add(vcp::indented(emptyLinesBetweenVersesCheckBox));
    add(vcp::indented(includeStrongsNumbersCheckBox));
    add(vcp::indented(includeTransliterationsCheckBox));

    add(vcp::heading("Dictionary"));
    // Not indented, as it depends on no other box: setEnabledProperties leaves it alone.
    add(includeDictionaryTextsCheckBox);

    // Kept and stored, but not offered.
    auto formatting = std::make_shared<LinearLayout>();
    formatting->setOrientation(VERTICAL);
    formatting->layout_width = MATCH_PARENT;
    formatting->layout_height = WRAP_CONTENT;
    formatting->layout_marginTop = 15;
    // As the user cannot reach these boxes, their values come from a preset, the stored format or
    // copyFrom. Each preset switches all four on.
    formatting->children = {includeCharacterFormattingCheckBox, includeFontSizeCheckBox, includeFontColorCheckBox,
                            includeHighlightCheckBox};
    formatting->setVisibility(GONE);
    add(formatting);

    auto scroll = std::make_shared<ScrollViewA>();
    scroll->id = QStringLiteral("scrollView");
    scroll->layout_width = MATCH_PARENT;
    scroll->layout_height = WRAP_CONTENT;
    scroll->setLayoutMargin(10, 10, 10, 10);
    scroll->addView(column);
    return scroll;
}

// Builds the screen on first display, so a layout used only for its values never needs one. Later
// calls reuse the same views, which keeps the controls and what was entered in them.
ViewWidget* MyVerseCopyParametersLayout::buildCustomWidget(ViewState* state)
{
    if (!m_screenBuilt) {
        m_screenBuilt = true;
        children = {buildOptionScreen()};
    }
    return LinearLayout::buildCustomWidget(state);
}
