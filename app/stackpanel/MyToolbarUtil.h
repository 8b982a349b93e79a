#pragma once

#include <QString>

/// The toolbar-visibility choice of the settings screen.
class MyToolbarUtil {
public:
    /// Stores a non-empty value as "TOOLBARBUTTONSVISIBILITY"; an empty one changes nothing.
    static void setToolbarButtonsVisibility(const QString& value);
};
