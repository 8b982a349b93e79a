#pragma once

#include <QString>

/// Program and module versions ("9.5.0", "10.2", "1.0").
class MyVersionUtil {
public:
    /// Compares two versions part by part, each part as a number ("10.0.0" is
    /// newer than "9.5.0"; "9.5" equals "9.5.0"); letters after a part's
    /// digits break ties as text. Negative, 0 or positive.
    static int compare(const QString& a, const QString& b);
};
