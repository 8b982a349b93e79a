#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// Times the program's start up to the first painted chapter of the Bible
/// panel. The figures go to the "lumenverse.startup" log category at debug
/// level (QT_LOGGING_RULES="lumenverse.startup.debug=true").
class StartupTimer {
public:
    /// Marks the library's entry point and watches for the first painted chapter.
    static void start();
    /// Called once when the first chapter has been painted (benchmarks).
    static void setOnFirstChapterPainted(std::function<void()> callback);
    /// Stops watching (a start that ends before its chapter is painted).
    static void stop();
    static bool isWatching();

    /// Milliseconds since the entry point.
    static double sinceEntryMs();
    /// Milliseconds since the process started; none where the system does not tell.
    static std::optional<double> processAgeMs();
    /// Whether a widget paints a verse of a Bible chapter.
    static bool isChapterWidget(const QWidget* widget);
    /// The log line of the figures.
    static QString report(double sinceEntry, std::optional<double> processAge);
};
