#pragma once

#include "uiutilandroid/TextInputSettings.h"
#include "uiutilandroid/View.h"

class EditTextAutoCompleteData;
class FocusNode;
class TextEditingController;

/// Text input: one or more lines with a hint, an optional password mode,
/// keyboard settings, a clear button, callbacks for every change and for the
/// submit key, focus control and optional suggestions while typing.
class EditText : public View {
public:
    EditText();
    ~EditText() noexcept override;

    /// Owns the text and selection; survives rebuilds.
    std::unique_ptr<TextEditingController> textController;
    std::unique_ptr<FocusNode> fieldFocusNode;
    std::unique_ptr<FocusNode> clearButtonFocusNode;
    std::optional<QColor> textColor;
    std::optional<TextInputType> keyboardType;
    std::optional<TextCapitalization> textCapitalization;
    std::optional<TextInputAction> textInputAction;
    std::optional<QString> hint;
    std::optional<QColor> hintColor;
    /// Runs on every change the user makes (the clear button included) and on setText.
    std::function<void()> onTextChanged;
    /// Runs when the user submits.
    std::function<void()> onSubmit;
    std::optional<int> maxLines;
    /// The most characters a one-line field takes (what is stored of it); unset: no limit.
    std::optional<int> maxLength;
    /// 0 or less: not set.
    double textSize = 0;
    std::shared_ptr<EditTextAutoCompleteData> autoCompleteData;

    /// The text (none becomes ""), then the text-changed callback.
    void setText(const std::optional<QString>& text);
    QString getText() const;
    /// The selection's base offset; -1 when there is none.
    int getSelectionStart() const;
    /// One line (unlike the text view's method of this name).
    void setSingleLine();
    /// Always sentence capitals.
    void setTextCapitalization();
    void setTextSize(double size);
    void requestFocus();
    void clearFocus();
    bool isFocused() const;
    /// Runs on every gain and loss of focus; ask isFocused inside it.
    void setOnFocusChangeListener(std::function<void()> listener);

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
