#pragma once

#include <QString>

/// The user-interface languages and the current one.
class MyLanguageUtil {
public:
    /// Two-letter code of the current user-interface language, read once and
    /// kept for the process. Raises when the stored setting cannot be read.
    static QString getCurLanguageCode();
};
