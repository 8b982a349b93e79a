#pragma once

#include <QString>

/// Handle of one item (an entry, a verse) of a database: its code, its name
/// and its text, each read on first use.
class MyDbItem {
public:
    virtual ~MyDbItem() noexcept = default;
    virtual int getItemId() const = 0;
    /// The entry code as text; empty when the database has no codes.
    virtual QString getCode() = 0;
    virtual QString getName() = 0;
    virtual QString getDbItemDescription() = 0;
    /// The text, cut to maxLength characters and ended with "..." when longer;
    /// the whole text when maxLength is below 1.
    virtual QString getDbItemDescription2(int maxLength) = 0;
};
