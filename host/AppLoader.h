#pragma once

#include "entry/NativeServices.h"

#include <QString>

/// Finds libApp.so in the lib folder beside the executable's own folder.
class AppLoader {
public:
    /// The library's path for an executable in the given folder.
    static QString libraryPath(const QString& executableDir);
    /// Loads the library and resolves its entry point; null with an error text on failure.
    static native::EntryPoint load(const QString& executableDir, QString* error);
};
