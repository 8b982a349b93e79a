/*
 * Shows errors in a dialog, one after another. present() queues an error when another holds the
 * showing mark; otherwise it takes the mark and schedules showDialog(). Closing the dialog runs
 * closedDialog(), which frees the mark and calls next() to present the oldest waiting entry. All
 * these steps share the mark, the queue and the epoch counter, and a scheduled or closing step
 * that carries an old epoch does nothing.
 */
#include "uiutil/MyErrorDialog.h"

#include "uiutil/MyAlert.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyModalRoute.h"

#include "prgutil/MyDbUtil.h"
#include "prgutil/MyShare.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QStringList>

#include <deque>

namespace {

struct MyUtilNextMsgErrorObj {
    QString title;
    QString message;
    bool withException = false;
};

// True from the moment present() accepts an error, so it also covers the delay before the dialog
// is on screen.
bool g_msgErrorShowing = false;
// Each scheduled dialog carries the epoch it was made in; reset() starts a new one.
quint64 g_epoch = 0;

std::deque<MyUtilNextMsgErrorObj>& nextMsgErrorV()
{
    static std::deque<MyUtilNextMsgErrorObj> queue;
    return queue;
}

QString& supportAddress()
{
    static QString address = QStringLiteral("support@lumenverse.org");
    return address;
}

void closedDialog(quint64 epoch)
{
    if (epoch != g_epoch)
        return;
    // Cleared before next() runs: present() would otherwise find the mark set and put the entry
    // back in the queue, with no dialog left to release it.
    g_msgErrorShowing = false;
    MyErrorDialog::next();
}

void showDialog(const QString& title, const QString& message, bool withException, quint64 epoch)
{
    if (epoch != g_epoch)
        return;
    try {
        if (!MyBuildContext::current()) {
            MyUtil::println(QStringLiteral("Error: ") + title + QLatin1Char(' ') + message);
            // With no context there is nothing to show the dialog on, so the error counts as
            // closed and the next waiting one gets its turn.
            closedDialog(epoch);
            return;
        }
        MyAlert alert(title.isEmpty() || title == QLatin1String("**") ? QString() : title, message);
        // The message holds texts from outside (exception texts, server answers): never read as HTML.
        alert.messageIsHtml = false;
        alert.addButton(MyUtil::fordit2(QStringLiteral("Ok")));
        if (withException)
            alert.addButton(MyUtil::fordit2(QStringLiteral("Bug report")), [] { MyErrorDialog::shareErrorLog(); });
        alert.onClosed = [epoch] { closedDialog(epoch); };
        alert.show();
        if (MyModalRoute* route = alert.route())
            route->setObjectName(QStringLiteral("MyErrorDialog"));
    } catch (...) {
        // A dialog that cannot be built must not hold back the errors after it.
        MyUtil::println(QStringLiteral("Cannot show the error dialog: ") + title + QLatin1Char(' ') + message);
        closedDialog(epoch);
    }
}

[[maybe_unused]] const bool g_installed = [] {
    MyErrorDialog::install();
    return true;
}();

} // namespace

void MyErrorDialog::install() { MyUtil::setErrorPresenter(&MyErrorDialog::present); }

void MyErrorDialog::present(const QString& title, const QString& message, bool withException)
{
    if (g_msgErrorShowing) {
        nextMsgErrorV().push_back({title, message, withException});
        return;
    }
    // A queued entry keeps its message as given and reaches this step when next() presents it. A
    // message of 120 characters passes unchanged, one of 121 goes through lineTokenize().
    const QString shown = message.size() > 120 ? MyUtilString::lineTokenize(message, 120) : message;
    g_msgErrorShowing = true;
    const quint64 epoch = g_epoch;
    try {
        MyUtil::post([=] {
            MyUtil::postDelayed([=] { showDialog(title, shown, withException, epoch); }, 500);
        });
    } catch (...) {
        g_msgErrorShowing = false;
    }
}

void MyErrorDialog::next()
{
    if (nextMsgErrorV().empty())
        return;
    // Copied, as pop_front() destroys the entry that front() refers to.
    const MyUtilNextMsgErrorObj e = nextMsgErrorV().front();
    nextMsgErrorV().pop_front();
    present(e.title, e.message, e.withException);
}

bool MyErrorDialog::isShowing() { return g_msgErrorShowing; }

int MyErrorDialog::queuedCount() { return int(nextMsgErrorV().size()); }

void MyErrorDialog::reset()
{
    // Dialogs scheduled or open before this hold the old number, so their later callbacks return
    // early and leave the new mark and queue alone.
    ++g_epoch;
    g_msgErrorShowing = false;
    nextMsgErrorV().clear();
}

QString MyErrorDialog::supportEmail() { return supportAddress(); }

void MyErrorDialog::setSupportEmail(const QString& address) { supportAddress() = address; }

QString MyErrorDialog::bugReportSubject()
{
    QString version = QStringLiteral(LUMENVERSE_VERSION);
    // Drops one trailing zero part: "2.4.0" gives "2.4" and "2.0.0" gives "2.0".
    if (version.endsWith(QLatin1String(".0")))
        version.chop(2);
    return MyUtil::fordit2(QStringLiteral("Send errorlog.txt")) + QStringLiteral(": ") + QStringLiteral("Lumenverse")
        + QStringLiteral("  v") + version;
}

QString MyErrorDialog::bugReportBody()
{
    return supportEmail() + QStringLiteral("\n\n\n\n") + QStringLiteral("Description of problem: ... ");
}

void MyErrorDialog::shareErrorLog()
{
    QString path;
    try {
        path = MyDbUtil::getDataDirModePath() + QStringLiteral("/errorlog.txt");
    } catch (...) {
        // Before the data directory is known the log is at its fallback place.
        path = MyUtil::getErrorLogName();
    }
    MyShare::files(QStringList{path}, bugReportSubject(), bugReportBody());
}
