#pragma once

#include "stackpanel/MyShellInterface.h"

/// The shell's side of MyShellInterface: the program's toast and download questions.
class MyShellServices final : public MyShellInterface {
public:
    void toast(const QString& text, const QIcon& icon) override;
    void askToDownload(const QString& kind) override;
};
