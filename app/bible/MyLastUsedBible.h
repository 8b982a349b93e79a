#pragma once

#include "util/MyVector.h"

#include <QString>

/// The last five selections read (bare codes or whole selection strings),
/// oldest first, for the translation chooser's group of last used entries.
class MyLastUsedBible {
public:
    /// The process's list, loaded from the settings at first use.
    static MyLastUsedBible* getInstance();
    /// Forgets the list (tests); the next getInstance loads it again.
    static void releaseInstance();

    MyVector<QString> lastUsedBibleTypeV;

    void load();
    void save();
    void addLastUsedBibleType(const QString& entry);
    void removeLastUsedBibleType(const QString& entry);
};
