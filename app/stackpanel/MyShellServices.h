#pragma once

#include "stackpanel/MyShellInterface.h"

/// The shell's side of MyShellInterface: the program's toast and questions,
/// and the host's event loop.
class MyShellServices : public MyShellInterface {
public:
    void toast(const QString& text, const QIcon& icon) override;
    void askToDownload(const QString& kind) override;
    void offerNewerVersion(const QString& html) override;
    void exitProcess(int code) override;
};
