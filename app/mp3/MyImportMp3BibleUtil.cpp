/*
 * Turns a folder of sound files into stored pairs of book and chapter. importDb2 drives the run:
 * listFiles gathers the paths in fileV, scan assigns chapters to them, booksReport sums up the
 * books, and write stores the pairs once the user has agreed. Scanning changes no data, so a run
 * that is stopped or declined before writing leaves the database as it was. The abort flag belongs
 * to the screen and is checked between the steps and inside the loops over files.
 */
#include "mp3/MyImportMp3BibleUtil.h"

#include "mp3/MyImportMp3BibleActivity.h"
#include "mp3/MyMp3ChooserDialog.h"

#include "bible/VerseParam.h"
#include "db/MyAudioDb.h"
#include "db/MyDbTransaction.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace import_detail {

// Decides by the ending alone, in any case, so "01.MP3" is accepted.
bool isAudio(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".mp3")) || lower.endsWith(QLatin1String(".wav"));
}

// Gives the lower-case form that the name rules work on. Tests that depend on capital letters must
// use the original file name.
QString plainName(const QString& fileName)
{
    QString plain = fileName.toLower();
    plain.remove(QStringLiteral(".mp3"));
    plain.remove(QStringLiteral(".wav"));
    return plain;
}

/// The value of a run of digits; 0 for none or out of int range.
int number(const QString& digits) { return digits.isEmpty() ? 0 : MyUtil::stringToInt(digits.left(9), 0); }

// Tries the verse reader first and the table of book names second. The result is 0 if neither
// knows the text.
int bookOf(const QString& text)
{
    VerseParam verse;
    verse.setVerseParamText(text);
    // A book name alone is no reference to the reader, but names a book here.
    if (verse.book != 0)
        return int(verse.book);
    const int found = MyBookUtil::searchInBookHashMap(text.trimmed());
    return found > 0 ? found : 0;
}

// Files of these books often need no chapter number; scan gives them chapter 1 if the name has
// none.
bool isOneChapterBook(int book) { return book == 31 || book == 57 || book == 63 || book == 64 || book == 65; }

// Puts the book in the upper and the chapter in the lower 32 bits, so book 1, chapter 2 becomes
// 4294967298. The cast to 32 bits first keeps a negative chapter from spilling into the book half.
quint64 pairKey(int book, int chapter) { return (quint64(quint32(book)) << 32) | quint32(chapter); }

} // namespace import_detail

namespace imd = import_detail;

MyImportMp3BibleUtil::MyImportMp3BibleUtil(MyImportMp3BibleActivity* screen) : dialog(screen) {}

// Adds to fileV and never clears it, which lets the recursion collect everything in one list;
// importDb2 empties it beforehand. An unreadable folder is reported and skipped, and the walk goes
// on with the others.
void MyImportMp3BibleUtil::listFiles(const QString& directory)
{
    // Checked at each folder, so Stop also ends a deep walk.
    if (dialog && dialog->getAbortFlag())
        return;
    QDir dir(directory);
    if (!dir.exists() || !dir.isReadable()) {
        if (dialog)
            dialog->myMessage(QStringLiteral("ERROR!  ") + MyUtil::fordit2("File_cannot_be_read_") +
                              QStringLiteral("   file: ") + directory);
        return;
    }
    // Name order, so the same folder always gives the same chapters and
    // messages; links are not followed, so a link loop cannot trap the walk.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (includeSubdirectories)
                listFiles(entry.filePath());
        } else if (imd::isAudio(entry.fileName())) {
            fileV.add(entry.filePath());
        }
    }
}

// Reads the digits at the start of a name: "07_05" gives 7. Only 0 to 9 count, and a name without
// leading digits gives 0.
int MyImportMp3BibleUtil::getStartBook(const QString& text)
{
    int end = 0;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return imd::number(text.left(end));
}

// Accepts both kinds of separator, as stored paths may use either. A path without one is returned
// whole.
QString MyImportMp3BibleUtil::fileNameOf(const QString& path)
{
    int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

// Works in two passes. The first counts naming habits over all files to pick one scheme for the
// folder; the second applies it to each file. With a descriptor code the descriptor's patterns
// decide instead. Files that cannot be placed become error messages and do not stop the scan.
MyImportMp3BibleUtil::Scan MyImportMp3BibleUtil::scan(const QString& descriptorCode)
{
    Scan result;
    const int count = fileV.size();
    int numbered = 0;
    int lettered = 0;
    int underscored = 0;
    int smallest = 0;
    int largest = 0;
    for (const QString& path : fileV) {
        const QString fileName = fileNameOf(path);
        const QString plain = imd::plainName(fileName);
        if (const int lead = getStartBook(plain); lead != 0) {
            // The first numbered file sets both limits; the starting 0 would otherwise remain the
            // smallest.
            smallest = numbered == 0 ? lead : std::min(smallest, lead);
            largest = numbered == 0 ? lead : std::max(largest, lead);
            ++numbered;
        }
        // Uses the original name, because plain is already in lower case.
        if (fileName.startsWith(QLatin1Char('A')) || fileName.startsWith(QLatin1Char('B')))
            ++lettered;
        if (plain.contains(QLatin1String("___")))
            ++underscored;
    }
    std::shared_ptr<MyAudioDb> timing;
    // Stays null if the database is not an audio one; each file is then reported as having no
    // chapter.
    if (!descriptorCode.isEmpty())
        timing = std::dynamic_pointer_cast<MyAudioDb>(MyDbUtil::getAudioDb(descriptorCode));
    // Over nine tenths of the files must fit, so a few stray ones do not change the scheme: of 20
    // files at least 19. The names with three underscores must also be as many as those starting
    // with A or B. An empty folder fits neither scheme.
    const bool byLetters = underscored == lettered && lettered > 0.9 * count;
    const bool byNumbers = numbered > 0.9 * count;
    // Numbers running from 1 to 27 are read as a New Testament counted on its own, and inRange
    // shifts them by 39.
    const bool testament27 = smallest == 1 && largest == 27;

    // Remembers which file first claimed each book and chapter.
    QHash<quint64, QString> taken;
    // Counts as well as reports; importDb2 words its question by the number of errors.
    const auto error = [&result](const QString& text) {
        result.messages << QStringLiteral("ERROR!  ") + text;
        ++result.errors;
    };
    for (const QString& path : fileV) {
        if (dialog && dialog->getAbortFlag())
            return result;
        const QString fileName = fileNameOf(path);
        if (!QFileInfo(path).isReadable()) {
            error(MyUtil::fordit2("File_cannot_be_read_") + QStringLiteral("   file: ") + fileName);
            continue;
        }
        QString plain = imd::plainName(fileName);
        plain.replace(QStringLiteral("mtt"), QStringLiteral("mt"));
        if (!descriptorCode.isEmpty()) {
            bool found = false;
            MyDataStore* files = timing ? timing->getAudioFileNameDS() : nullptr;
            for (int row = 0; files && row < files->getRowCount(); ++row) {
                // The FILENAME column holds a regular expression. It is not anchored here, so it
                // may match any part of the name, and an invalid one is skipped.
                const QRegularExpression pattern(files->getStringValueAt(row, QStringLiteral("FILENAME")));
                if (!pattern.isValid() || !pattern.match(fileName).hasMatch())
                    continue;
                // The loop goes on after a match, since one file may hold several chapters, each
                // with its own row. If another file already has a chapter, the first one keeps it
                // and no error is raised.
                found = true;
                const int book = int(files->getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0));
                const int chapter = int(files->getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0));
                const quint64 key = imd::pairKey(book, chapter);
                if (!taken.contains(key)) {
                    taken.insert(key, path);
                    result.pairs << Pair{book, chapter, path};
                }
            }
            if (!found)
                error(MyUtil::fordit2("Chapter_cannot_be_determined_") + QStringLiteral("   file: ") + fileName);
            continue;
        }
        int book = 0;
        int chapter = 0;
        if (byLetters) {
            // For example "B01___02.mp3" has the book digits 01 and the letter B, which adds 39:
            // book 40. The digits found from position 4 on are 02, so the chapter is 2. The size
            // test makes sure that these positions exist.
            if (plain.size() >= 5 && (fileName.startsWith(QLatin1Char('A')) || fileName.startsWith(QLatin1Char('B')))) {
                book = imd::number(plain.mid(1, 2));
                if (fileName.startsWith(QLatin1Char('B')))
                    book += 39;
                static const QRegularExpression digits(QStringLiteral("[0-9]+"));
                const auto match = digits.match(plain, 4);
                chapter = match.hasMatch() ? imd::number(match.captured()) : 0;
            }
        } else {
            // Digits at the end are the chapter and the rest is the title: "40_matthew_05" gives
            // chapter 5 and "40 matthew ". The second condition excludes digits of other scripts.
            int tail = plain.size();
            while (tail > 0 && plain.at(tail - 1).isDigit() && plain.at(tail - 1) <= QLatin1Char('9'))
                --tail;
            chapter = imd::number(plain.mid(tail));
            QString title = plain.left(tail);
            title.replace(QLatin1Char('_'), QLatin1Char(' '));
            title.replace(QLatin1Char('-'), QLatin1Char(' '));
            int lead = 0;
            int shortNumber = 0;
            QString namePart = title;
            QString joined = title;
            // The leading digits may include one that belongs to the book's name.
            // "461_corinthians_13" gives 461, which is out of range, but also the short number 46
            // with the joined name "1 corinthians ". Both readings are kept for the comparison
            // below.
            if (byNumbers) {
                int digitsEnd = 0;
                while (digitsEnd < title.size() && title.at(digitsEnd) >= QLatin1Char('0') &&
                       title.at(digitsEnd) <= QLatin1Char('9'))
                    ++digitsEnd;
                const QString leadText = title.left(digitsEnd);
                namePart = title.mid(digitsEnd);
                QString shortText;
                if (leadText.size() >= 2) {
                    shortText = leadText.left(leadText.size() - 1);
                    joined = leadText.right(1) + namePart;
                }
                // Anything outside 1 to 66 becomes 0, which means no number. In a folder numbered
                // 1 to 27, 1 becomes 40 and 27 becomes 66.
                const auto inRange = [testament27](int n) {
                    if (n < 1 || n > 66)
                        return 0;
                    return testament27 ? n + 39 : n;
                };
                lead = inRange(imd::number(leadText));
                shortNumber = inRange(imd::number(shortText));
            }
            const int nameBook = imd::bookOf(namePart);
            const int joinedBook = imd::bookOf(joined);
            // A number confirmed by the name is trusted most, first the full one and then the
            // short one. If number and name disagree, the name wins: 5 with the name of book 6
            // gives 6. The number alone is the last resort.
            if (lead != 0 && (lead == nameBook || lead == joinedBook))
                book = lead;
            else if (shortNumber != 0 && (shortNumber == nameBook || shortNumber == joinedBook))
                book = shortNumber;
            else if (nameBook != 0)
                book = nameBook;
            else if (joinedBook != 0)
                book = joinedBook;
            else
                book = lead;
            if (imd::isOneChapterBook(book) && chapter == 0)
                chapter = 1;
        }
        if (book != 0 && chapter != 0) {
            const quint64 key = imd::pairKey(book, chapter);
            // The first file keeps the chapter. Later ones are reported along with its name and
            // are not stored.
            if (taken.contains(key)) {
                error(MyUtil::fordit2("The_following_book__chapter_appeared_twice_") + QStringLiteral("   book:") +
                      QString::number(book) + QStringLiteral("  chapter:") + QString::number(chapter) +
                      QStringLiteral("   file: ") + fileName + QStringLiteral("    last file: ") +
                      fileNameOf(taken.value(key)));
            } else {
                taken.insert(key, path);
                result.pairs << Pair{book, chapter, path};
            }
        } else if (chapter != 0) {
            error(MyUtil::fordit2("Book_cannot_be_determined_") + QStringLiteral("   file: ") + fileName);
        } else {
            error(MyUtil::fordit2("Chapter_cannot_be_determined_") + QStringLiteral("   file: ") + fileName);
        }
    }
    return result;
}

// Groups books 1 to 66 into runs that are all present or all missing. With only books 1 and 2
// present it lists 1 - 2 as existing and 3 - 66 as missed.
QString MyImportMp3BibleUtil::booksReport(const QList<Pair>& pairs)
{
    QSet<int> books;
    for (const Pair& p : pairs)
        books.insert(p.book);
    QStringList takenRuns;
    QStringList missingRuns;
    int start = 1;
    // Book 67 does not exist; this extra step closes the last run, which has no change after it.
    for (int book = 2; book <= 67; ++book) {
        const bool previous = books.contains(book - 1);
        if (book <= 66 && books.contains(book) == previous)
            continue;
        QString run = QStringLiteral("  ") + MyBookUtil::getBookName(start);
        // A run of one book is shown by its name alone.
        if (book - 1 > start)
            run += QStringLiteral(" - ") + MyBookUtil::getBookName(book - 1);
        (previous ? takenRuns : missingRuns) << run;
        start = book;
    }
    QString text;
    if (!missingRuns.isEmpty())
        text += QStringLiteral("\nWARNING!  Missed books:\n") + missingRuns.join(QLatin1Char('\n'));
    if (!takenRuns.isEmpty())
        text += QStringLiteral("\nExisting books:\n") + takenRuns.join(QLatin1Char('\n'));
    return text;
}

void MyImportMp3BibleUtil::importDb2(bool descriptorMode, bool withSubdirectories)
{
    includeSubdirectories = withSubdirectories;
    // The utility lives as long as the screen, so paths from an earlier run must go.
    fileV.removeAllElements();
    listFiles(dialog->getValues().directory);
    const Scan result = scan(descriptorMode ? dialog->getValues().descriptorCode : QString());
    // listFiles and scan both return early on a stop, so their results may be incomplete and must
    // not be reported or written.
    if (dialog->getAbortFlag()) {
        dialog->endImport(false);
        return;
    }
    for (const QString& message : result.messages)
        dialog->myMessage(message);
    dialog->myMessage(booksReport(result.pairs));
    if (dialog->getAbortFlag()) {
        dialog->endImport(false);
        return;
    }
    MyImportMp3BibleActivity* screen = dialog;
    // Copied into the callback, because the answer may come after this method has returned and
    // result is gone.
    const QList<Pair> pairs = result.pairs;
    screen->ask(
        MyUtil::fordit2(result.errors > 0 ? "Do_you_want_to_continue_" : "Import"),
        [this, screen, pairs, descriptorMode] {
            // Stop may have been pressed while the question was open; this is the last check
            // before writing.
            if (screen->getAbortFlag()) {
                screen->endImport(false);
                return;
            }
            try {
                write(pairs, descriptorMode);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
                // The failure is shown and the screen still gets its closing call, without which
                // its buttons would stay locked.
                screen->endImport(false);
                return;
            }
            screen->endImport(true);
        },
        [screen] { screen->endImport(false); });
}

// Stores the entry and its files as a unit and returns the entry's id. An exception skips the
// commit and leaves the remembered id unchanged.
int MyImportMp3BibleUtil::write(const QList<Pair>& pairs, bool descriptorMode)
{
    const auto sys = AppUtil::getSysDataDb();
    const QString descriptor = descriptorMode ? dialog->getValues().descriptorCode : QString();
    int verseByVerse = 0;
    // Set to 1 only if the descriptor has verse start times, that is, at least one row.
    if (!descriptor.isEmpty())
        if (auto timing = std::dynamic_pointer_cast<MyAudioDb>(MyDbUtil::getAudioDb(descriptor)))
            verseByVerse = timing->getAudioVerseStartDS() && timing->getAudioVerseStartDS()->getRowCount() > 0 ? 1 : 0;
    MyDbTransaction transaction(*sys);
    const int id =
        sys->setAudioBible(MyMp3ChooserDialog::editAudioBibleId, dialog->getValues().name,
                           dialog->getValues().bibleCode, dialog->getValues().directory, descriptor, verseByVerse);
    // The old files go first, so an entry imported again holds just the pairs of this scan.
    sys->deleteAudioBibleDetails(id);
    for (const Pair& p : pairs)
        sys->setAudioBibleDetail(id, p.book, p.chapter, p.path);
    transaction.commit();
    // Set after the commit, so only a stored entry is remembered. From then on the entry counts as
    // an existing one.
    MyMp3ChooserDialog::editAudioBibleId = id;
    return id;
}
