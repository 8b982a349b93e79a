// Every delay of app/ runs on the program clock (util/MyClock), which tests
// move on instead of waiting: outside app/util no file starts a timer of Qt
// or of QCoro, whose time is the wall clock's.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

/// The lines of text that start a wall-clock timer, as "PATH:LINE: text".
QStringList wallClockTimers(const QString& path, const QString& text)
{
    // The word boundaries and the short list of middle parts decide what matches: QTimer,
    // QBasicTimer and QChronoTimer do, while QElapsedTimer and MyClockTimer do not. The search
    // takes in the whole line, so a mention in a comment counts too.
    static const QRegularExpression timer(
        QStringLiteral(R"(\bQ(Basic|Chrono)?Timer\b|QCoro::sleep(For|Until)\b|qcorotimer\.h|\bstartTimer\s*\()"));
    QStringList found;
    const QStringList lines = text.split(u'\n');
    // A line is listed once, however many timers it names.
    for (int i = 0; i < lines.size(); ++i)
        if (timer.match(lines[i]).hasMatch())
            found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    return found;
}

} // namespace

TEST(OneClock, NoFileOfAppOutsideUtilStartsAWallClockTimer)
{
    const QString app = QStringLiteral(LUMENVERSE_SOURCE_DIR "/app");
    QStringList found;
    int files = 0;
    QDirIterator it(app, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(app).relativeFilePath(it.next());
        // The slash belongs to the prefix, so a folder whose name only begins with util is still
        // searched.
        if (path.startsWith(QLatin1String("util/")))
            continue;
        QFile file(app + u'/' + path);
        // An unreadable file stops the test, as its empty text would look like a file without
        // timers.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        found << wallClockTimers(QStringLiteral("app/") + path, QString::fromUtf8(file.readAll()));
        ++files;
    }
    // A wrong or nearly empty folder would yield no findings and pass. The count of files searched
    // rules that out.
    ASSERT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << "use MyUtil::postDelayed, MyUtil::postAfterEvent or MyClockTimer:\n"
                                 << found.join(u'\n').toStdString();
}

TEST(OneClock, EachKindOfTimerIsFoundWithItsLine)
{
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"QTimer::singleShot(400, this, [] {});", true},
        {"auto* t = new QTimer(this);", true},
        {"QBasicTimer m_tick;", true},
        {"co_await QCoro::sleepFor(5ms);", true},
        {"#include <qcoro/qcorotimer.h>", true},
        {"m_id = startTimer(16);", true},
        {"MyUtil::postDelayed(this, [] {}, 400);", false},
        {"MyClockTimer m_longPress;", false},
        {"QElapsedTimer since;", false},
    };
    for (const auto& c : cases) {
        const QStringList found =
            wallClockTimers(QStringLiteral("a.cpp"), QStringLiteral("\n") + QLatin1String(c.text));
        EXPECT_EQ(found.size(), c.found ? 1 : 0) << c.text;
        // EXPECT_EQ lets the test go on after a failure, so the list may still be empty here and
        // must not be indexed.
        if (c.found && !found.isEmpty()) {
            EXPECT_TRUE(found[0].startsWith(QLatin1String("a.cpp:2: "))) << found[0].toStdString();
        }
    }
}
