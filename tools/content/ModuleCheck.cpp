/*
 * Opens finished module files with the reader classes and compares what they give back with what
 * is expected. The functions share no open module: they open the file, question the reader and let
 * Opened close it, also when an exception leaves the function. Differences come back as messages,
 * while a verse that cannot be found throws. verifyKjv combines bibleCounts and verseText with a
 * look-up from the Bible into the Hebrew dictionary.
 */
#include "ModuleCheck.h"

#include "ModuleBuilder.h"

#include "db/MyBibleDb.h"
#include "db/MyDbItem.h"
#include "db/MyDictDbFile.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"

#include <QRegularExpression>

#include <memory>

namespace content {

namespace {

const QString kKjvGenesis11 = QStringLiteral("In the beginning God created the heaven and the earth.");

/// Closes the module when the check is done, whatever happens.
template <class Db>
struct Opened {
    std::unique_ptr<Db> db;
    // The destructor body runs before db is destroyed, so the reader still exists when close() is
    // called.
    ~Opened() { if (db) db->close(); }
    Db* operator->() const { return db.get(); }
};

// An extension other than ".bbl", such as ".dic" or ".cmt", goes to the dictionary reader.
std::unique_ptr<MyDbFile> openModule(const QString& path)
{
    if (path.endsWith(QLatin1String(".bbl"), Qt::CaseInsensitive))
        return std::make_unique<MyBibleDbFile>(path);
    return std::make_unique<MyDictDbFile>(path);
}

// Shortens a text for a message: 81 characters become 77 plus three dots, so the result stays
// within 80.
QString shown(const QString& text)
{
    return text.size() <= 80 ? text : text.left(77) + QStringLiteral("...");
}

} // namespace

QStringList ModuleCheck::compareItemTexts(const QString& path, const BuiltModule& built)
{
    Opened<MyDbFile> module{openModule(path)};
    QStringList differences;
    const int rows = module->getItemRowCount();
    // With unequal counts the rows cannot be paired, so the texts are not compared.
    if (rows != built.itemTexts.size())
        return {QStringLiteral("%1 items instead of %2").arg(rows).arg(built.itemTexts.size())};
    int count = 0;
    for (int row = 0; row < rows; ++row) {
        const QString read = module->getDbItemDescription(row);
        if (read == built.itemTexts.at(row))
            continue;
        // Counting goes on past three, quoting does not: five differing items give three quotes
        // and the line "5 items differ in all".
        if (++count <= 3)
            differences.append(QStringLiteral("item %1 reads \"%2\" instead of \"%3\"")
                                   .arg(row)
                                   .arg(shown(read), shown(built.itemTexts.at(row))));
    }
    if (count > 3)
        differences.append(QStringLiteral("%1 items differ in all").arg(count));
    return differences;
}

ModuleCheck::BibleCounts ModuleCheck::bibleCounts(const QString& path)
{
    Opened<MyBibleDbFile> bible{std::make_unique<MyBibleDbFile>(path)};
    BibleCounts counts;
    for (int book = 1; book <= 66; ++book) {
        const int lastChapter = bible->getLastChapter(book);
        if (lastChapter < 1)
            continue;
        ++counts.books;
        for (int chapter = 1; chapter <= lastChapter; ++chapter) {
            const int verses = bible->getLastVerse(book, chapter);
            // A chapter without verses adds to neither count, so a gap below the last chapter does
            // not pass for a chapter.
            if (verses > 0) {
                ++counts.chapters;
                counts.verses += verses;
            }
        }
    }
    return counts;
}

QString ModuleCheck::verseText(const QString& path, int book, int chapter, int verse)
{
    Opened<MyBibleDbFile> bible{std::make_unique<MyBibleDbFile>(path)};
    const int row = bible->searchStartRowID(book, chapter, verse);
    if (row < 0)
        throw MyException(QStringLiteral("%1 has no verse %2.%3.%4").arg(path).arg(book).arg(chapter).arg(verse));
    // Tags are removed before the entities are decoded, or a decoded "<" could start a false tag.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = bible->getDbItemDescription(row).remove(tag);
    // "&amp;" comes last, so "&amp;lt;" ends as the literal "&lt;" and is not decoded twice.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

QStringList ModuleCheck::verifyKjv(const QString& biblePath, const QString& hebrewPath)
{
    QStringList failures;
    const BibleCounts counts = bibleCounts(biblePath);
    const auto expect = [&](const char* what, int value, int wanted) {
        if (value != wanted)
            failures.append(QStringLiteral("%1 %2 instead of %3").arg(value).arg(QLatin1String(what)).arg(wanted));
    };
    expect("books", counts.books, 66);
    expect("chapters", counts.chapters, 1189);
    expect("verses", counts.verses, 31102);

    const QString genesis = verseText(biblePath, 1, 1, 1);
    if (genesis != kKjvGenesis11)
        failures.append(QStringLiteral("Genesis 1:1 reads \"%1\"").arg(genesis));

    Opened<MyBibleDbFile> bible{std::make_unique<MyBibleDbFile>(biblePath)};
    Opened<MyDictDbFile> hebrew{std::make_unique<MyDictDbFile>(hebrewPath)};
    if (!hebrew->isHebrew())
        failures.append(QStringLiteral("%1 is no Strong's Hebrew dictionary").arg(hebrewPath));
    const int row = bible->searchStartRowID(1, 1, 1);
    MyDataStore* strong = bible->getStrongDS();
    // Without the verse row or the column there is nothing to look up, so the failures found so
    // far are the answer.
    if (row < 0 || !strong || bible->getStrongCodesColumn() < 0) {
        failures.append(QStringLiteral("Genesis 1:1 has no Strong numbers"));
        return failures;
    }
    const QList<qint64> codes =
        bible->getIntegerList(strong->getValueAt2(row, bible->getStrongCodesColumn()), "the Strong numbers of a verse");
    if (codes.isEmpty())
        failures.append(QStringLiteral("Genesis 1:1 has no Strong numbers"));
    const QString prefix = bible->getStrongPrefix(1);
    for (qint64 code : codes) {
        // Keeps the low 16 bits, which undoes the sign extension of a 16-bit value: -25536 becomes
        // 40000.
        const QString number = QString::number(code & 0xFFFF);
        const int entry = hebrew->lookupDictID(prefix + number);
        // A hit is not enough: the entry found must carry the same number. The test for a negative
        // index comes first because the entry is fetched with it.
        if (entry < 0 || hebrew->getDbItem(entry)->getCode() != number)
            failures.append(QStringLiteral("%1%2 of Genesis 1:1 is not in %3").arg(prefix, number, hebrewPath));
    }
    return failures;
}

} // namespace content
