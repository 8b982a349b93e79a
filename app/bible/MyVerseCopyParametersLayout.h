#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <QString>

#include <memory>

class CheckBox;
class EditText;
class ScrollViewA;

/// The nineteen copy options (seventeen switches and two label delimiters)
/// as real controls. The copy dialog keeps one unshown instance as its
/// current option set; the options dialog shows a copy of it.
class MyVerseCopyParametersLayout : public LinearLayout {
public:
    /// Option numbers 1 to 19 as the option screen lists them.
    static constexpr int kOptionCount = 19;
    static constexpr int kBeforeDelimiter = 8;
    static constexpr int kAfterDelimiter = 9;
    /// The number of fixed presets (format 8 is the custom one).
    static constexpr int kPresetCount = 7;

    MyVerseCopyParametersLayout();
    ~MyVerseCopyParametersLayout() noexcept override;

    std::shared_ptr<CheckBox> includeHeaderCheckBox;
    std::shared_ptr<CheckBox> includeVerseNumbersCheckBox;
    std::shared_ptr<CheckBox> includeTranslationNameCheckBox;
    std::shared_ptr<CheckBox> abbreviateBookNamesCheckBox;
    std::shared_ptr<CheckBox> placeVerseNumberBeforeTextsCheckBox;
    std::shared_ptr<CheckBox> placeVerseNumberInNewLineCheckBox;
    std::shared_ptr<CheckBox> onlyShortVerseNumberCheckBox;
    std::shared_ptr<EditText> verseNumberDelimiterBeforeTextField;
    std::shared_ptr<EditText> verseNumberDelimiterAfterTextField;
    std::shared_ptr<CheckBox> includeVerseTextsCheckBox;
    std::shared_ptr<CheckBox> lineBreakAfterVersesCheckBox;
    std::shared_ptr<CheckBox> emptyLinesBetweenVersesCheckBox;
    std::shared_ptr<CheckBox> includeStrongsNumbersCheckBox;
    std::shared_ptr<CheckBox> includeTransliterationsCheckBox;
    std::shared_ptr<CheckBox> includeDictionaryTextsCheckBox;
    std::shared_ptr<CheckBox> includeCharacterFormattingCheckBox;
    std::shared_ptr<CheckBox> includeFontSizeCheckBox;
    std::shared_ptr<CheckBox> includeFontColorCheckBox;
    std::shared_ptr<CheckBox> includeHighlightCheckBox;
    /// False until the first preset, custom load or copy has finished.
    bool ready = false;

    /// The check box of an option (null for the two delimiters and out of range).
    CheckBox* checkBoxOf(int option) const;
    /// The edit field of option 8 or 9, else null.
    EditText* textFieldOf(int option) const;
    /// Whether the option's check box is checked (unset counts as unchecked).
    bool isChecked(int option) const;
    /// The settings key of an option ("COPY_...").
    static QString settingKeyOf(int option);

    /// The option screen inside this layout, built on first use.
    ViewWidget* buildCustomWidget(ViewState* state) override;
    /// Options 3 to 9 follow option 2, options 11 to 14 follow option 10.
    void setEnabledProperties();

    void format1RadioButtonClicked() { applyPreset(1); }
    void format2RadioButtonClicked() { applyPreset(2); }
    void format3RadioButtonClicked() { applyPreset(3); }
    void format4RadioButtonClicked() { applyPreset(4); }
    void format5RadioButtonClicked() { applyPreset(5); }
    void format6RadioButtonClicked() { applyPreset(6); }
    void format7RadioButtonClicked() { applyPreset(7); }
    /// Loads the custom format from the settings; what is absent stays.
    void format8RadioButtonClicked();
    /// Format 1 to 8 as its button would.
    void formatClicked(int format);

    /// Makes this option set equal to the other one (unset becomes unchecked).
    void copyFrom(const MyVerseCopyParametersLayout& other);
    /// Stores this option set as the custom format and selects it; nothing while not ready.
    void fillCopy8();

private:
    void applyPreset(int preset);
    void attachClickRules();
    /// The option screen: a scroll view of headed sections.
    std::shared_ptr<ScrollViewA> buildOptionScreen();

    bool m_screenBuilt = false;
};
