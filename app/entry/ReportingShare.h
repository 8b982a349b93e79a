#pragma once

#include "entry/NativeServices.h"

#include <functional>

namespace native {

/// A share service that also tells when the hand-off failed after it started (xdg-email without a
/// mail program): `failed` then runs later on the user-interface thread.
class ReportingShare : public Share {
public:
    using Share::shareFiles;
    using Share::shareText;
    virtual void shareText(const QString& text, const QString& subject, std::function<void()> failed) = 0;
    virtual void shareFiles(const QStringList& paths, const QString& subject, const QString& body,
                            std::function<void()> failed) = 0;
    void shareText(const QString& text, const QString& subject) override { shareText(text, subject, {}); }
    void shareFiles(const QStringList& paths, const QString& subject, const QString& body) override
    {
        shareFiles(paths, subject, body, {});
    }
};

} // namespace native
