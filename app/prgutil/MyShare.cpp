/*
 * Passes texts and files to the desktop's share service, and shows the user a message when no
 * service exists or when a service able to report failures calls back.
 */
#include "prgutil/MyShare.h"

#include "entry/Native.h"
#include "entry/ReportingShare.h"
#include "util/MyUtil.h"

#include <functional>

namespace {

void tellFailure()
{
    MyUtil::msgError2(
        MyUtil::fordit2("Sharing_could_not_start__no_mail_program_answered__The_text_is_on_the_clipboard_"));
}

/// Hands over through the service, with the failure report where the service can give one.
void handOver(const std::function<void(native::ReportingShare&)>& reported,
              const std::function<void(native::Share&)>& plain)
{
    native::Share* share = Native::share();
    // The reporting interface is tried first because only it takes tellFailure as a callback. A
    // dynamic_cast of null gives null, so a missing service fails both tests and reaches the last
    // branch.
    if (auto* reporting = dynamic_cast<native::ReportingShare*>(share))
        reported(*reporting);
    else if (share)
        plain(*share);
    else
        tellFailure();
}

} // namespace

void MyShare::text(const QString& text, const QString& subject)
{
    handOver([&](native::ReportingShare& s) { s.shareText(text, subject, tellFailure); },
             [&](native::Share& s) { s.shareText(text, subject); });
}

void MyShare::files(const QStringList& paths, const QString& subject, const QString& body)
{
    handOver([&](native::ReportingShare& s) { s.shareFiles(paths, subject, body, tellFailure); },
             [&](native::Share& s) { s.shareFiles(paths, subject, body); });
}
