#pragma once

#include <QFont>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

/// Makes an edit field offer suggestions while the user types.
class EditTextAutoCompleteData {
public:
    using SuggestionFunction = std::function<QCoro::Task<QStringList>(QString text)>;

    explicit EditTextAutoCompleteData(SuggestionFunction source = {}) : suggestions(std::move(source)) {}

    /// Given the field's text, delivers the suggestions asynchronously.
    SuggestionFunction suggestions;
    // Kept for the search field; the autocomplete field uses its own fixed values.
    std::optional<QFont> suggestionStyle;
    int waitMs = 400;
    bool flag1 = false;
    bool flag2 = true;
};
