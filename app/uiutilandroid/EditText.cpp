/*
 * Holds the state of a text input and passes requests on to its helpers. Text and selection live
 * in the controller and focus in the focus node, so those calls go straight there, while changed
 * display settings are stored and then announced through updateWidget.
 */
#include "uiutilandroid/EditText.h"

#include "uiutilandroid/EditTextAutoCompleteData.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/TextEditingController.h"

EditText::EditText()
    : textController(std::make_unique<TextEditingController>()),
      fieldFocusNode(std::make_unique<FocusNode>()),
      clearButtonFocusNode(std::make_unique<FocusNode>())
{
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the complete types.
EditText::~EditText() noexcept = default;

void EditText::setText(const std::optional<QString>& text)
{
    textController->setText(text.value_or(QString(QLatin1String(""))));
    // Runs after the controller has the new text, so getText inside the callback returns it. A
    // callback that calls setText enters this method again.
    if (onTextChanged)
        onTextChanged();
}

QString EditText::getText() const { return textController->text(); }

int EditText::getSelectionStart() const { return textController->selectionBase(); }

void EditText::setSingleLine()
{
    maxLines = 1;
    updateWidget();
}

void EditText::setTextCapitalization()
{
    textCapitalization = TextCapitalization::Sentences;
    updateWidget();
}

void EditText::setTextSize(double size)
{
    textSize = size;
    updateWidget();
}

void EditText::requestFocus() { fieldFocusNode->requestFocus(); }

void EditText::clearFocus() { fieldFocusNode->unfocus(); }

bool EditText::isFocused() const { return fieldFocusNode->hasFocus(); }

void EditText::setOnFocusChangeListener(std::function<void()> listener)
{
    fieldFocusNode->addListener(std::move(listener));
}

ViewWidget* EditText::buildCustomWidget(ViewState* state)
{
    return ensureWidget<EditTextWidget>(state, [&] { return new EditTextWidget(this, state); });
}
