#pragma once

#include "entry/ReportingShare.h"

/// Linux has no share sheet: the text goes to the clipboard and to the user's
/// mail program.
class QtShare : public native::ReportingShare {
public:
    using ReportingShare::shareFiles;
    using ReportingShare::shareText;
    void shareText(const QString& text, const QString& subject, std::function<void()> failed) override;
    void shareFiles(const QStringList& paths, const QString& subject, const QString& body,
                    std::function<void()> failed) override;

private:
    static void mail(const QString& subject, const QString& body, const QStringList& attachments,
                     std::function<void()> failed);
};
