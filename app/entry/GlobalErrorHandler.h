#pragma once

#include <QString>

#include <exception>
#include <functional>

/// The process-wide handler of failures nobody else caught. Until the error
/// dialog registers its reporter, failures go to the console.
class GlobalErrorHandler {
public:
    using Reporter = std::function<void(const QString& title, const QString& message, const std::exception* e)>;

    /// Routes uncaught exceptions (std::terminate) to the reporter.
    static void install();
    static void setReporter(Reporter reporter);
    /// Hands one failure to the reporter; never throws.
    static void report(const QString& title, const QString& message, const std::exception* e = nullptr) noexcept;
    /// Reports the exception being handled; call only inside a catch block.
    static void reportCurrentException(const QString& title) noexcept;
};
