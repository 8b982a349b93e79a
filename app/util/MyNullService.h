#pragma once

#include <QString>
#include <QStringList>

/// What the null objects of the interfaces between screens do when asked for
/// something no screen is there to serve: they say so in the log, once per
/// operation, and tell a user who asked for it that it is not available.
class MyNullService {
public:
    /// Logs a warning naming the interface and the operation (once per pair).
    static void unserved(const char* interfaceName, const char* operation);
    /// As unserved, and a toast tells the user the command is not available
    /// (defined with the toasts, in the views).
    static void notAvailable(const char* interfaceName, const char* operation);

    /// The "Interface::operation" pairs warned about so far.
    static QStringList warnedOperations();
    /// Forgets the pairs warned about, so the next call warns again (tests).
    static void forgetWarnings();
};
