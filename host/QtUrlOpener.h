#pragma once

#include "entry/NativeServices.h"

class QtUrlOpener : public native::UrlOpener {
public:
    bool openUrl(const QString& url) override;
    /// Whether the URL is one the program may hand to the desktop.
    static bool isAllowed(const QString& url);
};
