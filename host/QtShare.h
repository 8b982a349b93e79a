#pragma once

#include "entry/NativeServices.h"

/// Linux has no share sheet: the text goes to the clipboard and to the user's
/// mail program.
class QtShare : public native::Share {
public:
    void shareText(const QString& text, const QString& subject) override;
    void shareFiles(const QStringList& paths, const QString& subject, const QString& body) override;

private:
    static void mail(const QString& subject, const QString& body, const QStringList& attachments);
};
