// Builds the default modules from the SWORD texts that Debian packages, checks
// them, installs them, and shows what the converted model holds.

#include "BookNames.h"
#include "ContentBuild.h"
#include "ContentReader.h"
#include "MapBuilder.h"
#include "ModuleCheck.h"
#include "ModuleInstaller.h"
#include "ParallelJobs.h"

#include "util/MyException.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

using namespace content;

namespace {

// One buffered stream shared by the whole program, created at the first call. What is written
// shows up at a flush, so the commands flush before they return to the shell.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

using Kind = ContentBuild::Kind;


void printInfo(const ModuleInfo& info)
{
    // The licence may span lines; it is folded with " / " to keep one line per field. The
    // replacement works on a copy because it changes the string in place.
    out() << "module: " << info.name << "\ncode: " << info.code() << "\nname: " << info.description
          << "\nlanguage: " << info.language << "\nmarkup: " << info.sourceType << "\nlicence: "
          << QString(info.licenceText()).replace(u'\n', QLatin1String(" / ")) << "\n";
}

// Prints nothing, not even the heading, when the conversion had nothing to report.
void printReport(const ConversionReport& report)
{
    if (!report.counts.isEmpty())
        out() << "report:\n" << report.summary() << "\n";
}

// Writes a label, a tab and the value for each stored field, so an empty field still shows its
// label.
void printStored(const StoredVerse& stored)
{
    out() << "TEXT\t" << stored.text << "\nBEFOREWORD\t" << stored.beforeWord << "\nAFTERWORD\t"
          << stored.afterWord << "\nWORDNUMBERS\t";
    // join() works on strings, so the numbers are converted first; their label is already written
    // above.
    QStringList numbers;
    for (int number : stored.wordNumbers)
        numbers.append(QString::number(number));
    out() << numbers.join(u',') << "\nSTRONGCODES\t" << stored.strongCodes.join(u',') << "\nMORPHCODES\t"
          << stored.morphCodes << "\nFOOTNOTECODES\t" << stored.footnoteCodes << "\nFOOTNOTETEXTS\t"
          << stored.footnoteTexts << "\nBOOKTITLE\t" << stored.bookTitle << "\nSECTIONTITLE\t"
          << stored.sectionTitle << "\n";
}

// Prints the conf's data, then reads the whole module to count what the converted model holds. The
// result is always 0; a module that is missing or cannot be read is reported by an exception,
// which main turns into exit code 1.
int summary(const ContentReader& reader, const QString& name)
{
    const ModuleInfo info = reader.library().moduleInfo(name);
    printInfo(info);
    // The kind derived from the conf picks the reader, so the same command serves Bibles,
    // dictionaries and commentaries.
    switch (ContentBuild::kindOf(info)) {
    case Kind::Bible: {
        const BibleText bible = reader.readBible(name);
        qsizetype words = 0;
        qsizetype strongs = 0;
        qsizetype notes = 0;
        for (const BibleVerse& verse : bible.verses) {
            words += verse.words.size();
            notes += verse.footnotes.size();
            for (const BibleWord& word : verse.words)
                strongs += word.strongs.size();
            // Numbers that belong to no word are kept on the verse, so they are added here;
            // counting the words alone would give too low a total.
            strongs += verse.unattachedStrongs.size();
        }
        out() << "books: " << bible.bookCount() << "\nchapters: " << bible.chapterCount()
              << "\nverses: " << bible.verses.size() << "\nwords: " << words << "\nstrong numbers: " << strongs
              << "\nnotes: " << notes << "\n";
        printReport(bible.report);
        break;
    }
    case Kind::Dictionary: {
        const DictionaryText dictionary = reader.readStrongDictionary(name);
        out() << "entries: " << dictionary.entries.size() << " (" << dictionary.entries.first().code << " to "
              << dictionary.entries.last().code << ")\n";
        printReport(dictionary.report);
        break;
    }
    case Kind::Commentary: {
        const CommentaryText commentary = reader.readCommentary(name);
        out() << "entries: " << commentary.entries.size() << "\n";
        printReport(commentary.report);
        break;
    }
    }
    return 0;
}

// Prints one verse or entry as the converter produced it, straight from the library and not from a
// built file. A key that finds nothing ends in an exception rather than an empty output.
int show(const ContentReader& reader, const QString& name, const QString& key)
{
    const ModuleInfo info = reader.library().moduleInfo(name);
    switch (ContentBuild::kindOf(info)) {
    case Kind::Bible: {
        const auto parsed = BookNames::parseSwordKey(key);
        // Tested before the Bible is read, so a mistyped key fails without waiting for the export.
        // Book 0 is refused together with keys that cannot be parsed.
        if (!parsed || parsed->book == 0)
            throw MyException(QStringLiteral("Not a verse of the 66 books: %1").arg(key));
        const BibleText bible = reader.readBible(name);
        const BibleVerse* verse = bible.findVerse(parsed->book, parsed->chapter, parsed->verse);
        if (!verse)
            throw MyException(QStringLiteral("%1 has no verse %2.").arg(name, key));
        printStored(verse->stored());
        break;
    }
    case Kind::Dictionary: {
        const DictionaryText dictionary = reader.readStrongDictionary(name);
        for (const DictionaryEntry& entry : dictionary.entries) {
            // The key is compared as text, so "430" and "H430" both find that entry, while "0430"
            // does not.
            if (QString::number(entry.number) == key || entry.code == key) {
                out() << entry.code << "\t" << entry.headword << "\n" << entry.text.toHtml() << "\n";
                return 0;
            }
        }
        throw MyException(QStringLiteral("%1 has no entry %2.").arg(name, key));
    }
    case Kind::Commentary: {
        // Unlike the Bible case, a key that cannot be parsed is not refused here; it matches no
        // entry and ends in the message below.
        const auto parsed = BookNames::parseSwordKey(key);
        const CommentaryText commentary = reader.readCommentary(name);
        for (const CommentaryEntry& entry : commentary.entries) {
            // Matches the verse an entry starts at. An entry for verses 1 to 5 is found by verse 1
            // and not by verse 3, although its end verse is printed.
            if (parsed && entry.book == parsed->book && entry.chapter == parsed->chapter
                && entry.verse == parsed->verse) {
                out() << entry.book << "." << entry.chapter << "." << entry.verse << "-" << entry.endVerse << "\n"
                      << entry.text.toHtml() << "\n";
                return 0;
            }
        }
        throw MyException(QStringLiteral("%1 has no entry at %2.").arg(name, key));
    }
    }
    return 0;
}

const QString kKjvFile = QStringLiteral("KJV.bbl");
const QString kHebrewFile = QStringLiteral("StrongsHebrew.dic");

// Prints the counts of all Bibles in the folder for information; the exit code depends on the KJV
// and map checks alone. It is 0 when both lists of failures are empty, else 1.
int verify(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.bbl")}, QDir::Files, QDir::Name)) {
        const ModuleCheck::BibleCounts counts = ModuleCheck::bibleCounts(dir.filePath(name));
        out() << name << ": " << counts.books << " books, " << counts.chapters << " chapters, " << counts.verses
              << " verses\n";
    }
    const QStringList failures = ModuleCheck::verifyKjv(dir.filePath(kKjvFile), dir.filePath(kHebrewFile));
    for (const QString& failure : failures)
        out() << "FAILED: " << failure << "\n";
    if (failures.isEmpty())
        out() << "KJV: 66 books, 1189 chapters, 31102 verses, Genesis 1:1 and its Strong numbers as expected\n";
    // Runs even if the KJV check failed, so one call shows the failures of both.
    const QStringList mapFailures = MapBuilder::verify(folder);
    for (const QString& failure : mapFailures)
        out() << "FAILED: " << failure << "\n";
    if (mapFailures.isEmpty())
        out() << "maps: relief tiles, coastlines, lakes, rivers and the places of Acts 27 as expected\n";
    out().flush();
    return failures.isEmpty() && mapFailures.isEmpty() ? 0 : 1;
}

// An empty `databases` means the program's default module folder. Refusals, such as modules the
// user removed, are listed in the output and do not change the exit code.
int install(const QString& folder, const QString& databases)
{
    const QString target = databases.isEmpty() ? ModuleInstaller::defaultDatabasesFolder() : databases;
    const ModuleInstaller::Result result = ModuleInstaller::install(folder, target);
    // Leaves out the line when the list is empty, so just the outcomes that occurred are shown.
    const auto line = [](const char* what, const QStringList& names) {
        if (!names.isEmpty())
            out() << what << ": " << names.join(QLatin1String(", ")) << "\n";
    };
    out() << "module folder: " << target << "\n";
    line("installed", result.installed);
    line("updated", result.updated);
    line("up to date", result.unchanged);
    line("left out, removed by the user", result.removedByUser);
    line("left alone, not installed from here", result.foreign);
    out().flush();
    return 0;
}

// Returns 2, which sets a wrong command line apart from the 1 of a failed command. The text goes
// to the error stream, so it does not mix with redirected output.
int usage()
{
    QTextStream(stderr) << "usage: lumenverse-content [--library DIR] [--mod2imp PROGRAM] [--world-atlas DIR] [--jobs N] build OUTDIR [MODULE...]\n"
                           "       lumenverse-content verify OUTDIR\n"
                           "       lumenverse-content install OUTDIR [MODULE_FOLDER]\n"
                           "       lumenverse-content [--library DIR] [--mod2imp PROGRAM] summary MODULE...\n"
                           "       lumenverse-content [--library DIR] [--mod2imp PROGRAM] show MODULE KEY\n"
                           "build writes the default Bibles, Strong's dictionaries, commentary and maps (or the\n"
                           "MODULEs named) and reads each back; verify checks the built KJV; install puts\n"
                           "the built modules into the program's module folder. --jobs: threads to build on\n"
                           "(the cores this process may use when not given); the files do not depend on it.\n"
                           "KEY: a verse (\"Genesis 1:1\"), a Strong number (\"430\") or a commentary verse.\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before the calls to arguments() and applicationDirPath() below.
    QCoreApplication app(argc, argv);
    // Drops the program's own name, so the list begins with the options or the command.
    QStringList args = app.arguments().mid(1);
    QString library = SwordLibrary::defaultRoot();
    QString mod2imp = QStringLiteral("mod2imp");
    int jobs = ParallelJobs::defaultThreads();
    // Natural Earth's land from the npm package world-atlas, as scripts/setup fetches it.
    QString atlas = QDir(app.applicationDirPath()).filePath(QStringLiteral("../../build-deps/npm/node_modules/world-atlas"));
    // Requiring two arguments guarantees that an option has a value to take. A lone "--library"
    // leaves the loop and is caught by the size test below. Options are read just ahead of the
    // command; after it they count as its arguments.
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        // The option is removed first, so args.first() is now its value. For --jobs that value
        // must be a positive number: "0" and "x" both convert to 0 and lead to the usage text.
        const QString option = args.takeFirst();
        if (option == u"--library")
            library = args.takeFirst();
        else if (option == u"--mod2imp")
            mod2imp = args.takeFirst();
        else if (option == u"--world-atlas")
            atlas = args.takeFirst();
        else if (option == u"--jobs" && args.first().toInt() > 0)
            jobs = args.takeFirst().toInt();
        else
            return usage();
    }
    // All commands need at least one argument, which also makes the two takeFirst() calls of
    // "build" valid.
    if (args.size() < 2)
        return usage();
    try {
        const ContentReader reader(SwordLibrary(library, mod2imp));
        const QString command = args.takeFirst();
        if (command == u"build") {
            const QString folder = args.takeFirst();
            QElapsedTimer timer;
            timer.start();
            // The command and the folder have been taken off, so `args` now holds just the module
            // names; an empty list asks for the defaults.
            const bool built = ContentBuild::build(reader, folder, args, atlas, jobs, out());
            out() << "built in " << timer.elapsed() << " ms on " << jobs << " threads\n";
            out().flush();
            return built ? 0 : 1;
        }
        if (command == u"verify" && args.size() == 1)
            return verify(args.first());
        // value(1) gives an empty string when no folder was named, and install() reads that as the
        // default.
        if (command == u"install" && args.size() <= 2)
            return install(args.first(), args.value(1));
        if (command == u"summary") {
            // The first module that fails throws out of the loop, so the names after it are not
            // shown.
            for (const QString& name : args) {
                summary(reader, name);
                out() << "\n";
            }
            out().flush();
            return 0;
        }
        if (command == u"show" && args.size() == 2) {
            const int rc = show(reader, args[0], args[1]);
            out().flush();
            return rc;
        }
        // Reached by an unknown command and by a known one with the wrong number of arguments.
        return usage();
    } catch (const MyException& e) {
        // Flushed first, so the results printed before the failure come ahead of the message when
        // both streams go to the same place.
        out().flush();
        QTextStream(stderr) << "lumenverse-content: " << e.message() << "\n";
        return 1;
    }
}
