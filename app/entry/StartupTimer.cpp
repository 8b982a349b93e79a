/*
 * Measures the time from start to the first paint of a Bible verse. The start call runs the clock
 * and installs an application-wide event filter; at the first matching paint the filter logs the
 * figures, removes itself and runs the callback. A stop call takes the filter away earlier. The
 * clock, callback and filter pointer are shared by the whole process.
 */
#include "entry/StartupTimer.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <ctime>
#include <unistd.h>

// Debug output is off by default in this category, and qCDebug then skips its arguments, so /proc
// is not read.
Q_LOGGING_CATEGORY(lcStartup, "lumenverse.startup", QtInfoMsg)

namespace {

QElapsedTimer g_sinceEntry;
std::function<void()> g_onPainted;

/// Sees every paint until the first one of a chapter's verse, then leaves.
class FirstChapterPaintFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cheap type test comes first, and isWidgetType must precede the cast.
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !StartupTimer::isChapterWidget(static_cast<QWidget*>(watched)))
            return false;
        const double sinceEntry = StartupTimer::sinceEntryMs();
        qCDebug(lcStartup).noquote() << StartupTimer::report(sinceEntry, StartupTimer::processAgeMs());
        // The paint itself must go on first; the watcher goes after it.
        deleteLater();
        QCoreApplication::instance()->removeEventFilter(this);
        if (g_onPainted)
            g_onPainted();
        return false;
    }
};

// Clears itself when the filter is destroyed, whether by its own deleteLater, by stop or with the
// application that owns it.
QPointer<FirstChapterPaintFilter> g_filter;

} // namespace

void StartupTimer::start()
{
    g_sinceEntry.start();
    // A second start replaces the filter, so two never watch at once.
    stop();
    if (auto* app = QCoreApplication::instance()) {
        g_filter = new FirstChapterPaintFilter(app);
        app->installEventFilter(g_filter);
    }
}

void StartupTimer::stop()
{
    if (g_filter) {
        QCoreApplication::instance()->removeEventFilter(g_filter);
        delete g_filter.data();
    }
}

bool StartupTimer::isWatching() { return !g_filter.isNull(); }

void StartupTimer::setOnFirstChapterPainted(std::function<void()> callback) { g_onPainted = std::move(callback); }

double StartupTimer::sinceEntryMs() { return g_sinceEntry.isValid() ? g_sinceEntry.nsecsElapsed() / 1e6 : 0; }

std::optional<double> StartupTimer::processAgeMs()
{
    // Field 22 of /proc/self/stat: the start in clock ticks since boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and brackets: the fields follow its last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skipping the bracket and the blank puts field 3 at index 0, hence 22 - 3 for field 22; a
    // missing field gives an empty text, which fails the conversion.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartTime = 22 - 3;
    bool ok = false;
    const double ticks = fields.value(kStartTime).toDouble(&ok);
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    // CLOCK_BOOTTIME counts suspended time, as the start field does. A start of 500000 ticks at
    // 100 Hz is 5000 s; at 5000.5 s the age is 500 ms.
    const double age = (now.tv_sec + now.tv_nsec / 1e9 - ticks / hz) * 1000;
    return age >= 0 ? std::optional<double>(age) : std::nullopt;
}

bool StartupTimer::isChapterWidget(const QWidget* widget)
{
    // Each verse paints itself in its own drawing widget.
    const auto* host = qobject_cast<const MyBibleDictTextWidget*>(widget);
    const MyBibleDictText* verse = host ? host->getBibleDictText() : nullptr;
    return verse && verse->isBible;
}

QString StartupTimer::report(double sinceEntry, std::optional<double> processAge)
{
    QString text = QStringLiteral("first chapter painted %1 ms after the library's entry").arg(sinceEntry, 0, 'f', 1);
    if (processAge)
        text += QStringLiteral(", %1 ms after the process started").arg(*processAge, 0, 'f', 0);
    return text;
}
