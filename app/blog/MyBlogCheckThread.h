#pragma once

#include "blog/MyBlog.h"

#include <qcoro/qcorotask.h>

#include <optional>

/// The news check of a program start: refreshes the feed when it was not
/// refreshed today, hides the expired items and pops up the last due one.
class MyBlogCheckThread {
public:
    std::optional<MyBlog> chosen;

    /// Runs the check; nothing it raises reaches the caller.
    QCoro::Task<> start();
    QCoro::Task<> run();
    /// Whether an item is due at that moment (installation settings read from the system database).
    static bool isDue(const MyBlog& item, const QDateTime& now);
    /// Starts a check (the shell's start-up hook).
    static void launch();
};
