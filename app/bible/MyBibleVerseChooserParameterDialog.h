#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class CheckBox;
class ComboBox;
class MyBibleVerseChooserSubPanel;
class MyButtonBlue;
class MyButtonCream;
class TextView;

/// The verse chooser's look: colour scheme, book names and order, whether it
/// opens as a dialog, and the columns and sizes of the grids for the screen
/// orientation in force when the dialog opened.
class MyBibleVerseChooserParameterDialog : public MyDialog {
public:
    explicit MyBibleVerseChooserParameterDialog(std::shared_ptr<MyBibleVerseChooserSubPanel> chooser);
    ~MyBibleVerseChooserParameterDialog() noexcept override;

    std::shared_ptr<MyBibleVerseChooserSubPanel> myBibleVerseChooserSubPanel;
    bool isPortrait = true;
    std::shared_ptr<ComboBox> colorTypeSpinner, bookColumnSpinner, bookSizeSpinner, chapterColumnSpinner,
        chapterSizeSpinner;
    std::shared_ptr<CheckBox> bookFullNamesCheckBox, bookAlphabeticCheckBox, textShadowCheckBox, openInDialogCheckBox;
    std::shared_ptr<TextView> colorTypeTextView, portraitTextView, bookColumnTextView, bookSizeTextView,
        chapterColumnTextView, chapterSizeTextView;
    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    void initState() override;
    std::shared_ptr<View> layout_bibleversechooser_parameter();
    /// Stores the settings, applies them to the chooser and closes.
    void okButtonClicked();

    /// "_PORTRAIT" or "_LANDSCAPE" for the orientation the dialog opened in.
    QString orientationSuffix() const;

private:
    std::shared_ptr<View> m_content;
};
