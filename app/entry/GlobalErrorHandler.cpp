/*
 * Keeps one process-wide reporter and feeds it from explicit reports and from std::terminate,
 * falling back to the console when none is set or the reporter itself throws.
 */
#include "entry/GlobalErrorHandler.h"

#include <QDebug>

#include <cstdlib>

namespace {
GlobalErrorHandler::Reporter& reporter()
{
    // Created on first use, so it is ready even for a call made during static initialisation.
    static GlobalErrorHandler::Reporter r;
    return r;
}

[[noreturn]] void onTerminate()
{
    // Terminate can also be reached without an exception; the bare throw in
    // reportCurrentException() would then call terminate again.
    if (std::current_exception())
        GlobalErrorHandler::reportCurrentException(QStringLiteral("Error"));
    std::abort();
}
} // namespace

void GlobalErrorHandler::install() { std::set_terminate(onTerminate); }

void GlobalErrorHandler::setReporter(Reporter r) { reporter() = std::move(r); }

void GlobalErrorHandler::report(const QString& title, const QString& message, const std::exception* e) noexcept
{
    try {
        if (reporter())
            reporter()(title, message, e);
        else
            qCritical().noquote() << title << ":" << message;
    } catch (...) {
        // A failing reporter must not take the program down with it.
        qCritical().noquote() << title << ":" << message;
    }
}

void GlobalErrorHandler::reportCurrentException(const QString& title) noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        report(title, QString::fromUtf8(e.what()), &e);
    } catch (...) {
        report(title, QStringLiteral("Unknown error"), nullptr);
    }
}
