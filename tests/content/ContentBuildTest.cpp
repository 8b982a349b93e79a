// Building several modules at a time: the files must be the ones built one at
// a time, and a module that cannot be built must still stop the build.

#include "ContentFixtures.h"

#include "content/ContentBuild.h"
#include "content/ContentReader.h"
#include "content/ParallelJobs.h"
#include "content/SwordLibrary.h"

#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <stdexcept>

using content::ContentBuild;
using content::ContentReader;
using content::ParallelJobs;
using content::SwordLibrary;

namespace {

// Creates missing parent folders first, since opening a file for writing does not. A failed open
// ends only this helper, because ASSERT_TRUE returns from the function it stands in; the caller
// goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// A library of the captured exports: one Bible of each language, both Strong's
/// dictionaries and the commentary, under the fixture files' names.
struct FixtureLibrary {
    QTemporaryDir root;

    FixtureLibrary()
    {
        // Appended after each Bible's section line and its own keys, since a key belongs to the
        // section above it. It ends in a newline so that the next "[...]" starts a line of its
        // own.
        const QByteArray bible = "ModDrv=zText\nSourceType=OSIS\nCategory=Biblical Texts\nLang=en\n";
        writeFile(root.filePath(QStringLiteral("mods.d/all.conf")),
                  "[kjv]\nDataPath=./modules/texts/ztext/kjv/\nAbbreviation=KJV\n" + bible
                      + "[web]\nDataPath=./modules/texts/ztext/web/\nAbbreviation=WEB\n" + bible
                      + "[sparv]\nDataPath=./modules/texts/ztext/sparv/\nAbbreviation=RV\n" + bible
                      + "[strongsgreek]\nDataPath=./modules/lexdict/rawld/greek/\nModDrv=RawLD\nSourceType=TEI\n"
                        "Feature=GreekDef\n"
                        "[strongshebrew]\nDataPath=./modules/lexdict/rawld/hebrew/\nModDrv=RawLD\nFeature=HebrewDef\n"
                        "[mhcc]\nDataPath=./modules/comments/zcom/mhcc/\nModDrv=zCom\nSourceType=OSIS\n"
                        "Category=Commentaries\n");
        // Stays empty: the DataPath folders named in the conf are not created, as all module text
        // comes from the exporter script.
        QDir().mkpath(root.filePath(QStringLiteral("modules")));
        // The stand-in exporter prints the captured export of the module it is asked for.
        writeFile(exporter(), "#!/bin/sh\nexec cat \"" LUMENVERSE_SOURCE_DIR "/tests/content/data/$1.imp\"\n");
        // Set after the script is written, because these permissions leave the owner no write
        // access. Without the execute bit the script could not be started.
        QFile(exporter()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QString exporter() const { return root.filePath(QStringLiteral("exporter")); }
    // The reader is given paths inside the temporary folder, so the fixture has to outlive it.
    ContentReader reader() const { return ContentReader(SwordLibrary(root.path(), exporter())); }
};

const QStringList kAll = {QStringLiteral("kjv"), QStringLiteral("web"), QStringLiteral("sparv"),
                          QStringLiteral("strongsgreek"), QStringLiteral("strongshebrew"), QStringLiteral("mhcc")};

// The map sorts by file name, so the keys of two folders can be compared directly. Capitals sort
// before small letters: "WEB.bbl" comes before "mhcc.cmt".
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files.insert(name, file.readAll());
    }
    return files;
}

} // namespace

// The pass with one thread comes first and supplies the reference. Three threads are fewer than
// the six modules and eight are more, so both sharing a thread and idle threads are covered.
TEST(ContentBuild, ModulesBuiltTogetherAreTheOnesBuiltOneAtATime)
{
    const FixtureLibrary library;
    const ContentReader reader = library.reader();
    QTemporaryDir out;
    QMap<QString, QByteArray> alone;
    for (const int threads : {1, 3, 8}) {
        // A folder for each thread count, so that a file left by an earlier pass cannot stand in
        // for one that was not built.
        const QString folder = out.filePath(QString::number(threads));
        QString log;
        QTextStream stream(&log);
        ASSERT_TRUE(ContentBuild::build(reader, folder, kAll, QString(), threads, stream)) << log.toStdString();
        const QMap<QString, QByteArray> files = filesOf(folder);
        EXPECT_EQ(log.count(QLatin1String("read back in")), kAll.size()) << log.toStdString();
        if (threads == 1) {
            // A module with an Abbreviation is filed under it (sparv becomes RV.bbl); the others
            // keep their module name.
            EXPECT_EQ(files.keys(), (QStringList{"KJV.bbl", "RV.bbl", "WEB.bbl", "mhcc.cmt", "strongsgreek.dic",
                                                 "strongshebrew.dic"}));
            alone = files;
            continue;
        }
        // Must hold before the loop below, which looks up each name in the reference and would get
        // empty bytes for an unknown one.
        ASSERT_EQ(files.keys(), alone.keys()) << threads;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_TRUE(it.value() == alone.value(it.key())) << it.key().toStdString() << " on " << threads;
    }
}

// The first module is good and the second is not, so the error has to reach the caller even when
// other work succeeds, on one thread and on several.
TEST(ContentBuild, AModuleThatCannotBeReadStopsTheBuild)
{
    const FixtureLibrary library;
    const ContentReader reader = library.reader();
    for (const int threads : {1, 4}) {
        QTemporaryDir out;
        QString log;
        QTextStream stream(&log);
        // "nosuch" is in no conf.
        try {
            ContentBuild::build(reader, out.path(), {QStringLiteral("kjv"), QStringLiteral("nosuch")}, QString(),
                                threads, stream);
            ADD_FAILURE() << "built on " << threads;
        } catch (const MyException& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("no module nosuch"))) << e.message().toStdString();
        }
    }
}

// A count of 0 threads must still run every job.
TEST(ParallelJobs, RunsEachJobOnceAndRethrowsTheFirstFailure)
{
    for (const int threads : {0, 1, 3, 16}) {
        // Atomic because jobs on different threads write to the vector; a job run twice shows as
        // 2, a skipped one as 0.
        std::vector<std::atomic<int>> runs(50);
        ParallelJobs::run(50, threads, [&](int i) { ++runs[size_t(i)]; });
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(runs[size_t(i)], 1) << i << " on " << threads;

        // Job 7 fails; jobs of higher numbers may fail too, but the lowest one is told.
        try {
            // On several threads job 9 may throw before job 7 does, yet "7" must be the error that
            // arrives.
            ParallelJobs::run(50, threads, [](int i) {
                if (i == 7 || i == 9)
                    throw std::runtime_error(std::to_string(i));
            });
            ADD_FAILURE() << "no failure on " << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "7") << threads;
        }
    }
}
