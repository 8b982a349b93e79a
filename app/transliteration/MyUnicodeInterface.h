#pragma once

/// Common base of the character converters.
class MyUnicodeInterface {
public:
    virtual ~MyUnicodeInterface() noexcept = default;
};
