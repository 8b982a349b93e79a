#pragma once

// A home folder for starts of the real program, measured from outside: from
// starting the Lumenverse process to its report of the first painted chapter
// (the build's default content, offscreen).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace bench {

struct StartFigures {
    double wallMs = 0;
    double programMs = 0;
    double sinceEntryMs = 0;
};

class Home {
public:
    Home()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        executable = bin + QStringLiteral("/Lumenverse");
        const QString modules = dir.path() + QStringLiteral("/Documents/Lumenverse/databases");
        QDir().mkpath(modules);
        QDir().mkpath(dir.path() + QStringLiteral("/run"));
        QFile::setPermissions(dir.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDir content(bin + QStringLiteral("/../content"));
        for (const QString& file : content.entryList(QDir::Files))
            QFile::copy(content.filePath(file), modules + QLatin1Char('/') + file);
        bibles = int(QDir(modules).entryList({QStringLiteral("*.bbl")}, QDir::Files).size());
    }

    /// One start up to the program's report of its first painted chapter; none when it never came.
    std::optional<StartFigures> start() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = dir.path();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumenverse.startup.debug=true"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer wall;
        wall.start();
        process.start(executable, {});
        static const QRegularExpression line(
            QStringLiteral("first chapter painted ([0-9.]+) ms after the library's entry, ([0-9.]+) ms after the process started"));
        QByteArray output;
        std::optional<StartFigures> figures;
        while (!figures && wall.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            output += process.readAll();
            if (const auto m = line.match(QString::fromUtf8(output)); m.hasMatch())
                figures = StartFigures{double(wall.nsecsElapsed()) / 1e6, m.captured(2).toDouble(), m.captured(1).toDouble()};
        }
        process.kill();
        process.waitForFinished(5000);
        if (!figures)
            qWarning("no paint reported: %s", output.constData());
        return figures;
    }

    /// Where the program keeps the user's databases in this home.
    QString configPath() const { return dir.path() + QStringLiteral("/Documents/Lumenverse/.Lumenverse/CONFIG/"); }
    QString modulesPath() const { return dir.path() + QStringLiteral("/Documents/Lumenverse/databases/"); }

    QTemporaryDir dir;
    QString executable;
    int bibles = 0;
};

/// Times starts of the program on `home` as the benchmark's iterations, after one start that is not
/// timed, and reports the program's own figures beside the wall time (milliseconds per start).
/// Sets the benchmark's error when a start paints no chapter.
inline void timeStarts(benchmark::State& state, const Home& home)
{
    if (!home.start()) {
        state.SkipWithError("the first start painted no chapter");
        return;
    }
    double program = 0;
    double entry = 0;
    for (auto _ : state) {
        const auto figures = home.start();
        if (!figures) {
            state.SkipWithError("no chapter was painted");
            return;
        }
        state.SetIterationTime(figures->wallMs / 1000.0);
        program += figures->programMs;
        entry += figures->sinceEntryMs;
    }
    // Its process age (in clock ticks) and the time since the library's entry.
    state.counters["program_ms"] = benchmark::Counter(program, benchmark::Counter::kAvgIterations);
    state.counters["since_entry_ms"] = benchmark::Counter(entry, benchmark::Counter::kAvgIterations);
}

} // namespace bench
