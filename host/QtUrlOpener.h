#pragma once

#include "entry/ReportingUrlOpener.h"

class QtUrlOpener : public native::ReportingUrlOpener {
public:
    using ReportingUrlOpener::openUrl;
    bool openUrl(const QString& url, std::function<void()> failed) override;
    /// Whether the URL is one the program may hand to the desktop.
    static bool isAllowed(const QString& url);
    /// Runs `program url` and reports to `failed` when it cannot start or ends with an error.
    static bool openWith(const QString& program, const QString& url, std::function<void()> failed);
};
