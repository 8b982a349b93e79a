/*
 * Checks what happens to module files on their way into the program's databases folder, with small
 * text files in place of real databases. The main test runs the installer three times on the same
 * pair of folders, and between the runs it rebuilds, deletes and edits files as a build and a user
 * would. Each run depends on the state left by the one before, so the steps cannot be reordered.
 * Two further tests cover the default target folder and a complete Bible read back from disk.
 */
#include "ContentFixtures.h"

#include "content/ContentReader.h"
#include "content/ModuleBuilder.h"
#include "content/ModuleCheck.h"
#include "content/ModuleInstaller.h"

#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using content::ModuleInstaller;

namespace {

// A failed ASSERT leaves just this helper, not the calling test, and it needs a void return type.
// The file is closed on return, so its bytes are on disk before the installer runs.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker text tells an absent file from an empty one in the comparisons.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// A later install brings newer builds, but never brings back a module the
// user removed and never overwrites a file of the user's own.
TEST(ModuleInstall, KeepsWhatTheUserDid)
{
    QTemporaryDir built;
    QTemporaryDir data;
    // Nothing has created this folder yet, and opening a file for writing does not make its
    // parents, so mkpath has to run before C.cmt is placed there.
    const QString databases = data.filePath(QStringLiteral("Lumenverse/databases"));
    const auto builtFile = [&](const char* name) { return built.filePath(QString::fromLatin1(name)); };
    const auto installedFile = [&](const char* name) { return databases + u'/' + QString::fromLatin1(name); };
    writeFile(builtFile("A.bbl"), "bible 1");
    writeFile(builtFile("B.dic"), "dictionary 1");
    writeFile(builtFile("C.cmt"), "commentary 1");
    writeFile(builtFile("notes.txt"), "not a module");
    QDir().mkpath(databases);
    writeFile(installedFile("C.cmt"), "the user's own commentary");

    // C.cmt is in the target before the first run, so it counts as foreign and keeps its content.
    // The text file has no module suffix and appears in neither list.
    ModuleInstaller::Result first = ModuleInstaller::install(built.path(), databases);
    EXPECT_EQ(first.installed, QStringList({"A.bbl", "B.dic"}));
    EXPECT_EQ(first.foreign, QStringList({"C.cmt"}));
    EXPECT_EQ(readFile(installedFile("A.bbl")), "bible 1");
    EXPECT_EQ(readFile(installedFile("C.cmt")), "the user's own commentary");
    EXPECT_FALSE(QFile::exists(installedFile("notes.txt")));

    // A rebuild changes A; the user deletes B.
    writeFile(builtFile("A.bbl"), "bible 2");
    // The new build of B makes the case strict: even a changed module must not undo the deletion.
    // B is absent before the first run and before the second, so the different outcomes need a
    // memory of what was installed earlier.
    writeFile(builtFile("B.dic"), "dictionary 2");
    QFile::remove(installedFile("B.dic"));
    const ModuleInstaller::Result second = ModuleInstaller::install(built.path(), databases);
    EXPECT_EQ(second.updated, QStringList({"A.bbl"}));
    EXPECT_EQ(second.removedByUser, QStringList({"B.dic"}));
    EXPECT_EQ(second.foreign, QStringList({"C.cmt"}));
    EXPECT_EQ(readFile(installedFile("A.bbl")), "bible 2");
    EXPECT_FALSE(QFile::exists(installedFile("B.dic")));

    // The user edits A: from then on it is theirs.
    writeFile(installedFile("A.bbl"), "bible edited");
    // A is now changed on both sides. The installed copy no longer matches what the installer put
    // there, so the new build is held back and A moves from updated to foreign.
    writeFile(builtFile("A.bbl"), "bible 3");
    const ModuleInstaller::Result third = ModuleInstaller::install(built.path(), databases);
    EXPECT_EQ(third.foreign, QStringList({"A.bbl", "C.cmt"}));
    EXPECT_EQ(readFile(installedFile("A.bbl")), "bible edited");

    // A source folder without modules is an error and not an install of nothing.
    QTemporaryDir empty;
    EXPECT_THROW(ModuleInstaller::install(empty.path(), databases), MyException);
}

// The modules go where the program looks for them.
TEST(ModuleInstall, FolderOfTheProgram)
{
    // The environment belongs to the whole process, so the value is read before the test changes
    // it.
    const QByteArray before = qgetenv("XDG_DOCUMENTS_DIR");
    // The trailing slash must not lead to a double slash in the resulting path.
    qputenv("XDG_DOCUMENTS_DIR", "/tmp/docs-of-test/");
    EXPECT_EQ(ModuleInstaller::defaultDatabasesFolder(), QStringLiteral("/tmp/docs-of-test/Lumenverse/databases"));
    qputenv("XDG_DOCUMENTS_DIR", before);
}

// The whole King James Version from the packaged text, read back through the
// program's reader.
TEST(DefaultContent, KjvFromThePackage)
{
    // The test depends on the system's packages; where they are absent it is skipped and does not
    // fail. GTEST_SKIP returns at once, so nothing below runs then.
    const content::SwordLibrary library;
    if (!library.hasExporter() || !library.hasModule(QStringLiteral("engKJV2006eb")))
        GTEST_SKIP() << "the packages libsword-utils and sword-text-kjv are not installed (scripts/setup installs them)";
    const content::ContentReader reader(library);
    const content::BuiltModule kjv = content::ModuleBuilder::bible(reader.readBible(QStringLiteral("engKJV2006eb")));
    QTemporaryDir dir;
    const QString path = dir.filePath(kjv.fileName);
    kjv.module.write(path);

    // The counts come from the written file and are the usual totals of a 66-book Protestant
    // Bible, so a single lost or doubled verse shows.
    const content::ModuleCheck::BibleCounts counts = content::ModuleCheck::bibleCounts(path);
    EXPECT_EQ(counts.books, 66);
    EXPECT_EQ(counts.chapters, 1189);
    EXPECT_EQ(counts.verses, 31102);
    EXPECT_EQ(content::ModuleCheck::verseText(path, 1, 1, 1),
              QStringLiteral("In the beginning God created the heaven and the earth."));
    // Book 43 is John, which reaches across the testament boundary.
    EXPECT_EQ(content::ModuleCheck::verseText(path, 43, 1, 1),
              QStringLiteral("In the beginning was the Word, and the Word was with God, and the Word was God."));
    EXPECT_EQ(content::ModuleCheck::compareItemTexts(path, kjv), QStringList());
}
