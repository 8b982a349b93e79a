#pragma once

#include "uiutilandroid/EditText.h"

#include <memory>

class MySearchHintAdapter;

/// The search field of the start sub-panel with its completions.
class MySearchEditText : public EditText {
public:
    MySearchEditText();
    ~MySearchEditText() noexcept override;

    std::unique_ptr<MySearchHintAdapter> searchHintAdapter;

    /// The hint "Search", the colours of the program foreground, one line, the completions.
    void myInit();
};
