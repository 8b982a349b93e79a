/*
 * Follows a SWORD module from its conf to the text read from it. Conf and export parsing are
 * tested on literal bytes. The driver and export tests build a small library in a temporary
 * directory, with a conf under mods.d and an index under modules, and let shell scripts play the
 * exporter. The last two tests use the machine's own library and exporter, and skip themselves
 * where the module or program is not installed.
 */
#include "ContentFixtures.h"

#include "content/ContentReader.h"
#include "content/SwordConf.h"
#include "content/SwordLibrary.h"

#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using content::ContentReader;
using content::ModuleInfo;
using content::SwordConf;
using content::SwordLibrary;

namespace {

// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper, so the calling
// test carries on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The scripts are started as programs, so the owner needs the execute bit on top of the
    // permissions the file already has.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// A library with one commentary whose verse index is `indexSize` bytes long.
void makeLibrary(const QString& root, const QByteArray& driver, qint64 indexSize)
{
    // DataPath has to match the directory of the index written below, since that is how the index
    // is found from the conf.
    writeFile(root + QStringLiteral("/mods.d/test.conf"),
              "[TestCom]\nDataPath=./modules/comments/zcom/testcom/\nModDrv=" + driver + "\nSourceType=OSIS\n");
    // Zero bytes are enough here: the driver tests depend on the length of the index, not on its
    // records.
    writeFile(root + QStringLiteral("/modules/comments/zcom/testcom/ot.bzv"), QByteArray(indexSize, '\0'));
}

} // namespace

TEST(SwordConf, FieldsOfAModule)
{
    // The input mixes line endings, puts a key before the first section, and continues About over
    // two lines with a trailing backslash.
    const auto modules = SwordConf::parse(
        "# comment\nignored=before any section\n[StrongsGreek]\r\nDataPath=./modules/lexdict/zld/strongsgreek/dict\r\n"
        "Lang=en\nFeature=GreekDef\nFeature=Other\nDescription=Strong's Greek\nVersion=3.0\nVersion=9.9\n"
        "About=First line \\\nstill first\\par\\par Second \\qc centred\\pard  \\\\ back {x}\n"
        "DistributionLicense=Public Domain\nCopyright=PUBLIC DOMAIN\nCopyrightNotes=Copy freely.\n"
        "[Second]\nAbbreviation=SEC\n");
    ASSERT_EQ(modules.size(), 2);
    const ModuleInfo& greek = modules[0];
    EXPECT_EQ(greek.name, QStringLiteral("StrongsGreek"));
    // Without an Abbreviation the code is the module's name; the second section shows the other
    // case, SEC.
    EXPECT_EQ(greek.code(), QStringLiteral("StrongsGreek"));
    EXPECT_EQ(greek.language, QStringLiteral("en"));
    EXPECT_EQ(greek.dataPath, QStringLiteral("./modules/lexdict/zld/strongsgreek/dict"));
    // A repeated Feature adds to the list, whereas for a repeated Version, below, the first value
    // stands.
    EXPECT_EQ(greek.features, QStringList({"GreekDef", "Other"}));
    EXPECT_EQ(greek.version, QStringLiteral("3.0"));
    // Of the RTF marks, each \par becomes a newline, \qc and \pard vanish, and a doubled backslash
    // becomes a single one. Plain braces stay.
    EXPECT_EQ(greek.about, QStringLiteral("First line still first\n\nSecond centred \\ back {x}"));
    EXPECT_EQ(greek.licenceText(), QStringLiteral("Public Domain\nCopy freely."));
    // What the program shows as the module's information: the conf's own description first.
    EXPECT_EQ(greek.informationText(),
              QStringLiteral("First line still first<br><br>Second centred \\ back {x}<br><br>Public Domain<br>Copy freely."));
    ModuleInfo bare;
    bare.about = QStringLiteral("A & B <c>");
    // The about text is plain, so its special characters are escaped before it is shown as HTML.
    EXPECT_EQ(bare.informationText(), QStringLiteral("A &amp; B &lt;c&gt;"));
    // Counts every key line of the section, repeats included: two Feature and two Version lines,
    // but About with its continuation once.
    EXPECT_EQ(greek.entries.size(), 11);
    EXPECT_EQ(modules[1].code(), QStringLiteral("SEC"));
    const auto latin = SwordConf::parse(QByteArray("[Latin\xe9]\nLang=de\n"));  // not UTF-8: read as Latin-1
    ASSERT_EQ(latin.size(), 1);
    EXPECT_EQ(latin.first().name, QStringLiteral("Latin\u00E9"));
}

TEST(SwordLibrary, ExportEntries)
{
    // A line starting with $$$ opens an entry and the lines up to the next one are its text.
    // Anything before the first such line is dropped.
    const auto entries = SwordLibrary::parseImp(
        "noise before\n$$$[ Module Heading ]\n\n$$$Genesis 1:1\r\nIn the beginning\n$$$Job 38:39\n\n$$$Two 1:1\nline one\nline two\n\n");
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].key, QStringLiteral("[ Module Heading ]"));
    // Entries without text are kept, so a heading or an empty verse still takes its place in the
    // list.
    EXPECT_EQ(entries[0].text, QString());
    EXPECT_EQ(entries[1].text, QStringLiteral("In the beginning"));
    EXPECT_EQ(entries[2].text, QString());
    // Newlines inside the text survive; the blank lines at its end do not.
    EXPECT_EQ(entries[3].text, QStringLiteral("line one\nline two"));
    // Output with no $$$ line, such as a usage message, yields an empty list.
    EXPECT_TRUE(SwordLibrary::parseImp("usage: mod2imp <module_name>\n").isEmpty());
}

// Debian's Matthew Henry conf names the 4-byte driver, yet its index has the
// 10-byte records of the plain one; read that way the export is garbage.
TEST(SwordLibrary, DriverOfAnIndexThatDisagreesWithItsConf)
{
    struct Case {
        const char* driver;
        qint64 indexSize;
        const char* effective;
    };
    // The sizes tell 10-byte records from 12-byte ones. 241150 is 24115 × 10 but no multiple of
    // 12, so zCom4 gives way to zCom; 241152 is 20096 × 12 and not a multiple of 10, so zCom4
    // stands. 82460 is 8246 × 10 and likewise no multiple of 12. An empty index decides nothing,
    // so the conf's driver stays.
    const Case cases[] = {
        {"zCom4", 241150, "zCom"},
        {"zCom4", 241152, "zCom4"},
        {"zCom4", 120, "zCom4"},  // fits both layouts: the conf is believed
        {"zText4", 82460, "zText"},
        {"zCom", 241150, "zCom"},
        {"zCom4", 0, "zCom4"},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory, removed at the end of the pass.
        QTemporaryDir root;
        makeLibrary(root.path(), c.driver, c.indexSize);
        const SwordLibrary library(root.path());
        EXPECT_EQ(library.effectiveDriver(library.moduleInfo(QStringLiteral("TestCom"))), QString::fromLatin1(c.effective))
            << c.driver << " " << c.indexSize;
    }
}

TEST(SwordLibrary, ExporterSeesAPrivateLibrary)
{
    QTemporaryDir root;
    // This size fits only the 10-byte layout, so the export has to correct the conf's zCom4.
    makeLibrary(root.path(), "zCom4", 241150);
    // The stand-in exporter prints the conf it is given and its argument as entries.
    const QString exporter = root.filePath(QStringLiteral("fake-mod2imp"));
    // Single quotes keep the shell from replacing $$ with its process id. The first entry's text
    // is the driver line of the conf found through SWORD_PATH; the second holds the module
    // argument, the locale and a listing of the data directory.
    writeFile(exporter,
              "#!/bin/sh\necho '$$$Genesis 1:1'\ngrep ModDrv \"$SWORD_PATH/mods.d/module.conf\"\n"
              "echo '$$$Genesis 1:2'\necho \"$1 $LANG\"\nls \"$SWORD_PATH/modules/comments/zcom\"\n",
              true);
    const SwordLibrary library(root.path(), exporter);
    const ModuleInfo info = library.moduleInfo(QStringLiteral("testcom"));  // names match ignoring case
    const auto entries = library.exportModule(info);
    ASSERT_EQ(entries.size(), 2);
    // The library's own conf still says zCom4, so this line can only come from the corrected
    // module.conf.
    EXPECT_EQ(entries[0].text, QStringLiteral("ModDrv=zCom"));
    // The exporter receives the conf's spelling, TestCom, although the lookup used lower case. It
    // runs with LANG set to C, and the listing shows that the module's data can be reached from
    // the private library.
    EXPECT_EQ(entries[1].text, QStringLiteral("TestCom C\ntestcom"));
}

TEST(SwordLibrary, ExportFailures)
{
    QTemporaryDir root;
    makeLibrary(root.path(), "zCom", 10);
    struct Case {
        const char* script;
        const char* message;
    };
    // The first script fails by its exit code. The second exits with 0 but prints no entries,
    // which also counts as a failure. Both messages must carry what the script wrote to stderr.
    const Case cases[] = {
        {"#!/bin/sh\necho 'broken index' >&2\nexit 3\n", "failed (exit code 3): broken index"},
        {"#!/bin/sh\necho \"mod2imp: Couldn't find module: $1\" >&2\n", "exported nothing for TestCom: mod2imp: Couldn't find module: TestCom"},
    };
    for (const auto& c : cases) {
        const QString exporter = root.filePath(QStringLiteral("exporter"));
        QFile::remove(exporter);
        writeFile(exporter, c.script, true);
        const SwordLibrary library(root.path(), exporter);
        try {
            library.exportModule(library.moduleInfo(QStringLiteral("TestCom")));
            // Reached only if the export returned normally; the loop still goes on to the next
            // case.
            ADD_FAILURE() << "no failure for " << c.script;
        } catch (const MyException& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.message().toStdString();
        }
    }
    // A library can be built without a usable exporter: confs are still read, and only exporting
    // fails.
    const SwordLibrary missingProgram(root.path(), root.filePath(QStringLiteral("no-such-program")));
    EXPECT_FALSE(missingProgram.hasExporter());
    EXPECT_THROW(missingProgram.exportModule(missingProgram.moduleInfo(QStringLiteral("TestCom"))), MyException);
    // For an unknown module hasModule answers false while moduleInfo throws.
    EXPECT_FALSE(missingProgram.hasModule(QStringLiteral("KJV")));
    EXPECT_THROW(missingProgram.moduleInfo(QStringLiteral("KJV")), MyException);
    // A commentary is not read as a Strong's dictionary.
    EXPECT_THROW(ContentReader(missingProgram).readStrongDictionary(QStringLiteral("TestCom")), MyException);
}

TEST(SwordLibrary, InstalledKingJamesVersion)
{
    // Without arguments the library uses the system's modules and exporter.
    const SwordLibrary library;
    if (!library.hasExporter() || !library.hasModule(QStringLiteral("engKJV2006eb")))
        GTEST_SKIP() << "mod2imp (libsword-utils) or the KJV (sword-text-kjv) is not installed";
    const content::BibleText kjv = ContentReader(library).readBible(QStringLiteral("engKJV2006eb"));
    EXPECT_EQ(kjv.info.code(), QStringLiteral("KJV"));
    EXPECT_EQ(kjv.info.language, QStringLiteral("en"));
    EXPECT_EQ(kjv.bookCount(), 66);
    EXPECT_EQ(kjv.chapterCount(), 1189);
    EXPECT_EQ(kjv.verses.size(), 31102);
    // The size check above does not stop the test, so this one guards first() and last().
    ASSERT_FALSE(kjv.verses.isEmpty());
    const auto& first = kjv.verses.first();
    EXPECT_EQ(std::tie(first.book, first.chapter, first.verse), std::make_tuple(1, 1, 1));
    EXPECT_EQ(first.stored().text, QStringLiteral("In the beginning God created the heaven and the earth."));
    // Codes are bare numbers in text order, without the H prefix that dictionary entries carry.
    EXPECT_EQ(first.stored().strongCodes, QStringList({"7225", "430", "1254", "8064", "853", "776"}));
    const auto& last = kjv.verses.last();
    EXPECT_EQ(std::tie(last.book, last.chapter, last.verse), std::make_tuple(66, 22, 21));
    // The edition's pilcrows are all it leaves out.
    EXPECT_EQ(kjv.report.counts.keys(), QStringList({"pilcrow left out"})) << kjv.report.summary().toStdString();
    const auto* verse6 = kjv.findVerse(1, 1, 6);
    ASSERT_NE(verse6, nullptr);
    EXPECT_TRUE(verse6->stored().text.startsWith(QStringLiteral("And God said, Let there be a firmament")));
    // The paragraph start is kept beside the text, which therefore begins with the verse's own
    // words.
    EXPECT_EQ(verse6->stored().beforeWord, QStringLiteral("<p>"));
}

TEST(SwordLibrary, InstalledMatthewHenryReadsWithItsIndexDriver)
{
    const SwordLibrary library;
    if (!library.hasExporter() || !library.hasModule(QStringLiteral("MHCC")))
        GTEST_SKIP() << "mod2imp (libsword-utils) or Matthew Henry (sword-comm-mhcc) is not installed";
    const content::CommentaryText mhcc = ContentReader(library).readCommentary(QStringLiteral("MHCC"));
    // Stops the test before the indexed access below if the export came out short or empty.
    ASSERT_GT(mhcc.entries.size(), 4000);
    EXPECT_EQ(mhcc.entries.last().book, 66);
    const auto& second = mhcc.entries[1];
    // One entry can cover several verses: this one runs from Genesis 1:3 to 1:5, held as verse and
    // endVerse.
    EXPECT_EQ(std::tie(second.book, second.chapter, second.verse, second.endVerse), std::make_tuple(1, 1, 3, 5));
    EXPECT_TRUE(second.text.toHtml().startsWith(QStringLiteral("<b>Verses 3-5</b>")));
}
