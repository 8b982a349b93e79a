#pragma once
// The default modules built by the content tool (KJV, WEB, RV1909, Strong's
// dictionaries, MHCC): LUMENVERSE_CONTENT names their folder, else the build
// tree's content folder, else the tool builds them once into a temporary folder.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace defaultcontent {

/// The folder holding KJV.bbl and the other default modules; empty when they
/// cannot be had (no content tool, no SWORD packages).
inline QString folder()
{
    static const QString path = [] {
        const auto has = [](const QString& dir) { return QFileInfo::exists(dir + QStringLiteral("/KJV.bbl")); };
        const QString given = qEnvironmentVariable("LUMENVERSE_CONTENT");
        if (!given.isEmpty() && has(given))
            return given;
        const QString bin = QCoreApplication::applicationDirPath();
        const QString built = QDir::cleanPath(bin + QStringLiteral("/../content"));
        if (has(built))
            return built;
        static QTemporaryDir dir;
        const QString tool = bin + QStringLiteral("/lumenverse-content");
        if (!QFileInfo::exists(tool) || !dir.isValid())
            return QString();
        QProcess process;
        process.start(tool, {QStringLiteral("build"), dir.path()});
        if (!process.waitForFinished(900000) || process.exitCode() != 0 || !has(dir.path()))
            return QString();
        return dir.path();
    }();
    return path;
}

/// Copies the named default modules into a module folder.
inline bool install(const QString& target, const QStringList& files)
{
    const QString from = folder();
    if (from.isEmpty())
        return false;
    QDir().mkpath(target);
    for (const QString& f : files) {
        QFile::remove(target + QLatin1Char('/') + f);
        if (!QFile::copy(from + QLatin1Char('/') + f, target + QLatin1Char('/') + f))
            return false;
    }
    return true;
}

} // namespace defaultcontent
