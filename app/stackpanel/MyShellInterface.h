#pragma once

#include <QIcon>
#include <QString>

/// What the screens ask of the shell around them: short messages, the
/// download offers, the newer-version question and the end of the process.
/// The shell's own MyShellServices answers unless a test hands another.
class MyShellInterface {
public:
    virtual ~MyShellInterface() noexcept = default;

    /// A short message (the program's toast).
    virtual void toast(const QString& text, const QIcon& icon = QIcon()) = 0;
    /// The download offer of a module kind: "CROSSREF" for cross-references,
    /// anything else for dictionaries.
    virtual void askToDownload(const QString& kind) = 0;
    /// Asks whether to download the newer version the HTML offers.
    virtual void offerNewerVersion(const QString& html) = 0;
    /// Ends the process (the host's event loop) with the code.
    virtual void exitProcess(int code) = 0;

    /// The shell's services.
    static MyShellInterface& instance();
    /// Hands the callers other services (not owned); null puts the shell's back.
    static void setInstance(MyShellInterface* shell);
};
