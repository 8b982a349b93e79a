#pragma once

#include <QString>

/// The error dialog behind MyUtil::msgError: one at a time, later errors
/// wait in a queue; each is shown 500 ms (program clock) after it is asked
/// for, with "Ok" and, for an exception, "Bug report". A dialog closed any
/// way (a button, Escape, the barrier) lets the next waiting error show.
/// Logging is done before an error reaches here.
class MyErrorDialog {
public:
    /// The presenter: the title ("" or "**" for none), the message, and
    /// whether an exception came with it.
    static void present(const QString& title, const QString& message, bool withException);
    /// Shows the oldest waiting error, if any.
    static void next();
    /// Makes this dialog MyUtil's error presenter (done when the library loads).
    static void install();

    static bool isShowing();
    static int queuedCount();
    /// Forgets the queue and the showing mark (tests).
    static void reset();

    /// The address at the start of the bug report's body.
    static QString supportEmail();
    static void setSupportEmail(const QString& address);
    static QString bugReportSubject();
    static QString bugReportBody();
    /// Hands the error log to the share service.
    static void shareErrorLog();
};
