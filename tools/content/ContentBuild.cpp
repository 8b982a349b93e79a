/*
 * Turns a list of module names into files in a folder, one job per file, and runs the jobs on
 * several threads. Each module job reads the conf, picks the builder by the kind found there,
 * writes the file and compares it with what was built. With no names given, two map jobs join in,
 * and the one for the places shares a single reading of the KJV with the KJV's own module job. The
 * jobs also share the log, behind a mutex, and an atomic count of failed comparisons.
 */
#include "ContentBuild.h"

#include "MapBuilder.h"
#include "ModuleBuilder.h"
#include "ModuleCheck.h"
#include "ParallelJobs.h"

#include "util/MyException.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace content {

namespace {

// Has to equal the KJV's name in defaultModules(); otherwise its module job would not find the
// shared text and the Bible would be read twice.
const QString kKjv = QStringLiteral("engKJV2006eb");

/// A Bible read once for all that need it: the KJV is both a module and the
/// source of the places' verses.
class SharedBible {
public:
    // Only a reference to the reader is kept, so the reader must outlive this object.
    SharedBible(const ContentReader& reader, QString name)
        : m_reader(reader), m_name(std::move(name))
    {
    }
    const BibleText& get()
    {
        // Whichever job comes first reads the Bible, and others asking meanwhile wait for it. If
        // the reading throws, the flag stays unset and the next caller tries again. Later calls
        // return the same object, which nobody changes any more, so threads can read it without a
        // lock.
        std::call_once(m_once, [this] { m_bible = m_reader.readBible(m_name); });
        return m_bible;
    }

private:
    const ContentReader& m_reader;
    QString m_name;
    std::once_flag m_once;
    BibleText m_bible;
};

} // namespace

ContentBuild::Kind ContentBuild::kindOf(const ModuleInfo& info)
{
    // The order of the tests decides: a Strong's feature wins over category and driver, and the
    // commentary test comes before the Bible test. A driver such as "zCom" is thus enough to make
    // a commentary of a module whose conf gives no category.
    if (info.hasFeature(QStringLiteral("HebrewDef")) || info.hasFeature(QStringLiteral("GreekDef")))
        return Kind::Dictionary;
    if (info.category == u"Commentaries" || info.driver.contains(QLatin1String("Com"), Qt::CaseInsensitive))
        return Kind::Commentary;
    if (info.category == u"Biblical Texts" || info.driver.contains(QLatin1String("Text"), Qt::CaseInsensitive))
        return Kind::Bible;
    throw MyException(QStringLiteral("The module %1 is neither a Bible, a commentary nor a Strong's dictionary.")
                          .arg(info.name));
}

QStringList ContentBuild::defaultModules()
{
    return {QStringLiteral("engKJV2006eb"), QStringLiteral("engWEB2015eb"),  QStringLiteral("spaRV1909eb"),
            QStringLiteral("StrongsHebrew"), QStringLiteral("StrongsGreek"), QStringLiteral("MHCC")};
}

bool ContentBuild::build(const ContentReader& reader, const QString& folder, const QStringList& names,
                         const QString& atlasFolder, int threads, QTextStream& log)
{
    const bool withMaps = names.isEmpty();
    const QStringList modules = withMaps ? defaultModules() : names;
    if (!QDir().mkpath(folder))
        throw MyException(QStringLiteral("Cannot create %1").arg(folder));
    const QDir out(folder);
    std::mutex logged;
    // The lock covers a whole text, so the lines of one module, differences included, stay
    // together in the log.
    const auto print = [&](const QString& text) {
        const std::lock_guard lock(logged);
        log << text;
        log.flush();
    };
    SharedBible kjv(reader, kKjv);
    std::atomic<int> failures{0};

    std::vector<std::function<void()>> jobs;
    // The relief is the longest job: started first, its tiles drawn on the threads
    // the modules leave free.
    if (withMaps)
        jobs.emplace_back([&] {
            QElapsedTimer timer;
            timer.start();
            MapBuilder::ReliefOptions options;
            options.threads = threads;
            const QString file = MapBuilder::reliefFileName();
            MapBuilder::reliefModule(atlasFolder, options).write(out.filePath(file));
            print(QStringLiteral("%1: %2 bytes, built in %3 ms\n")
                      .arg(file)
                      .arg(QFileInfo(out.filePath(file)).size())
                      .arg(timer.elapsed()));
        });
    // The name is captured by value because the loop variable is gone when the job runs. The other
    // captures are references to locals of this function, so the jobs must finish before it
    // returns.
    for (const QString& name : modules)
        jobs.emplace_back([&, name] {
            QElapsedTimer timer;
            timer.start();
            const ModuleInfo info = reader.library().moduleInfo(name);
            BuiltModule built;
            switch (kindOf(info)) {
            case Kind::Bible:
                // Without the maps nothing else needs the KJV, so it is then read directly like
                // any other Bible.
                built = ModuleBuilder::bible(withMaps && name == kKjv ? kjv.get() : reader.readBible(name));
                break;
            case Kind::Dictionary:
                built = ModuleBuilder::strongDictionary(reader.readStrongDictionary(name));
                break;
            case Kind::Commentary:
                built = ModuleBuilder::commentary(reader.readCommentary(name));
                break;
            }
            const QString path = out.filePath(built.fileName);
            built.module.write(path);
            // Taken before the comparison, to split the time: 900 ms here and 1200 ms at the end
            // are logged as 900 built and 300 read back.
            const qint64 buildMs = timer.elapsed();
            const QStringList differences = ModuleCheck::compareItemTexts(path, built);
            QString line = QStringLiteral("%1: %2 items, %3 word forms, %4 bytes, built in %5 ms, read back in %6 ms\n")
                               .arg(built.fileName)
                               .arg(built.itemTexts.size())
                               .arg(built.wordForms)
                               .arg(QFileInfo(path).size())
                               .arg(buildMs)
                               .arg(timer.elapsed() - buildMs);
            for (const QString& difference : differences)
                line += QStringLiteral("  %1\n").arg(difference);
            print(line);
            // A difference doesn't stop the job or remove the file; it only makes build() answer
            // false in the end.
            if (!differences.isEmpty())
                ++failures;
        });
    if (withMaps)
        jobs.emplace_back([&] {
            QElapsedTimer timer;
            timer.start();
            const QString file = MapBuilder::placesFileName();
            // Waits here if the KJV's module job is still reading the text, or reads it itself if
            // it comes first.
            MapBuilder::placesModule(kjv.get(), biblePlaces()).write(out.filePath(file));
            print(QStringLiteral("%1: %2 bytes, built in %3 ms\n")
                      .arg(file)
                      .arg(QFileInfo(out.filePath(file)).size())
                      .arg(timer.elapsed()));
        });
    ParallelJobs::run(int(jobs.size()), threads, [&](int i) { jobs[size_t(i)](); });
    return failures == 0;
}

} // namespace content
