/*
 * Gives each hook a working default, so storage can call it before a subsystem installs its own:
 * an empty title, the book number as text, no verse and four generic fonts.
 */
#include "db/MyDbHooks.h"

std::function<QString(const QString&)> MyDbHooks::catalogueTitle = [](const QString&) { return QString(); };

std::function<QString(int)> MyDbHooks::bookShortName = [](int book) { return QString::number(book); };

std::function<std::optional<MyDbHooks::Verse>(const QString&)> MyDbHooks::parseVerseText =
    [](const QString&) { return std::optional<MyDbHooks::Verse>(); };

std::function<QStringList()> MyDbHooks::availableFontFamilyNames = [] {
    return QStringList{QStringLiteral("Default"), QStringLiteral("Sans"), QStringLiteral("Serif"),
                       QStringLiteral("Monospace")};
};
