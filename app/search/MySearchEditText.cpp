/*
 * Sets up the search field and binds it to the adapter it owns, which supplies the completions for
 * the typed text.
 */
#include "search/MySearchEditText.h"

#include "search/MySearchHintAdapter.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/EditTextAutoCompleteData.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MySearchEditText::MySearchEditText() : searchHintAdapter(std::make_unique<MySearchHintAdapter>(this)) {}

MySearchEditText::~MySearchEditText() noexcept = default;

void MySearchEditText::myInit()
{
    hint = MyUtil::fordit2(QStringLiteral("Search"));
    QColor foreground = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    // Taken before setAlpha, so the fading applies to the hint and not to the text.
    textColor = foreground;
    foreground.setAlpha(50);
    hintColor = foreground;
    setSingleLine();
    MySearchHintAdapter* adapter = searchHintAdapter.get();
    // The function holds a bare pointer to the adapter, so it must not run after the field is
    // gone.
    autoCompleteData = std::make_shared<EditTextAutoCompleteData>(
        [adapter](QString text) { return adapter->suggestionAsyncFunction(std::move(text)); });
    autoCompleteData->waitMs = 400;
}
