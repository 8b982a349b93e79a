#pragma once

#include "entry/NativeServices.h"

#include <QString>

/// Finds libApp.so in the lib folder beside the executable's own folder
/// (lib/lumenverse/ when installed, lib/ in the build tree).
class AppLoader {
public:
    /// The library's path for an executable in the given folder: the installed
    /// one when it exists, else the build tree's.
    static QString libraryPath(const QString& executableDir);
    /// Loads the library and resolves its entry point; null with an error text on failure.
    static native::EntryPoint load(const QString& executableDir, QString* error);
};
