#pragma once

#include "entry/NativeServices.h"

#include <functional>

namespace native {

/// A URL opener that also tells when the desktop gave up after it said yes (xdg-open without a
/// browser): `failed` then runs later on the user-interface thread.
class ReportingUrlOpener : public UrlOpener {
public:
    using UrlOpener::openUrl;
    virtual bool openUrl(const QString& url, std::function<void()> failed) = 0;
    bool openUrl(const QString& url) override { return openUrl(url, {}); }
};

} // namespace native
