/*
 * Translates between book numbers, SWORD names and OSIS identifiers, and parses verse keys and
 * references built from them. One constant table serves both directions: a search by name gives
 * the row index plus one, a number picks its row directly. The two parsers split the text first
 * and then look the book up in that table. Text that doesn't fit gives an empty result rather than
 * an exception.
 */
#include "BookNames.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace content {

namespace {

struct BookRow {
    const char* swordName;
    const char* osisId;
};

// The position of a row is its book number less one, so moving or inserting a row renumbers the
// books after it. Genesis at index 0 is book 1, Matthew at index 39 is book 40.
const std::array<BookRow, 66> kBooks = {{
    {"Genesis", "Gen"},          {"Exodus", "Exod"},          {"Leviticus", "Lev"},
    {"Numbers", "Num"},          {"Deuteronomy", "Deut"},     {"Joshua", "Josh"},
    {"Judges", "Judg"},          {"Ruth", "Ruth"},            {"I Samuel", "1Sam"},
    {"II Samuel", "2Sam"},       {"I Kings", "1Kgs"},         {"II Kings", "2Kgs"},
    {"I Chronicles", "1Chr"},    {"II Chronicles", "2Chr"},   {"Ezra", "Ezra"},
    {"Nehemiah", "Neh"},         {"Esther", "Esth"},          {"Job", "Job"},
    {"Psalms", "Ps"},            {"Proverbs", "Prov"},        {"Ecclesiastes", "Eccl"},
    {"Song of Solomon", "Song"}, {"Isaiah", "Isa"},           {"Jeremiah", "Jer"},
    {"Lamentations", "Lam"},     {"Ezekiel", "Ezek"},         {"Daniel", "Dan"},
    {"Hosea", "Hos"},            {"Joel", "Joel"},            {"Amos", "Amos"},
    {"Obadiah", "Obad"},         {"Jonah", "Jonah"},          {"Micah", "Mic"},
    {"Nahum", "Nah"},            {"Habakkuk", "Hab"},         {"Zephaniah", "Zeph"},
    {"Haggai", "Hag"},           {"Zechariah", "Zech"},       {"Malachi", "Mal"},
    {"Matthew", "Matt"},         {"Mark", "Mark"},            {"Luke", "Luke"},
    {"John", "John"},            {"Acts", "Acts"},            {"Romans", "Rom"},
    {"I Corinthians", "1Cor"},   {"II Corinthians", "2Cor"},  {"Galatians", "Gal"},
    {"Ephesians", "Eph"},        {"Philippians", "Phil"},     {"Colossians", "Col"},
    {"I Thessalonians", "1Thess"}, {"II Thessalonians", "2Thess"}, {"I Timothy", "1Tim"},
    {"II Timothy", "2Tim"},      {"Titus", "Titus"},          {"Philemon", "Phlm"},
    {"Hebrews", "Heb"},          {"James", "Jas"},            {"I Peter", "1Pet"},
    {"II Peter", "2Pet"},        {"I John", "1John"},         {"II John", "2John"},
    {"III John", "3John"},       {"Jude", "Jude"},            {"Revelation of John", "Rev"},
}};

struct OsisPoint {
    int book = 0;
    int chapter = 0;
    int verse = 0;
    bool valid = false;
};

// "Gen.1.2" or "Gen.1"; a work prefix ("Bible:") and a grain ("!a") are ignored.
OsisPoint parseOsisPoint(QString text)
{
    // The prefix and the grain go before the split at the dots, so "Bible:Gen.1.1!a" is split as
    // "Gen.1.1".
    const auto colon = text.indexOf(u':');
    if (colon >= 0)
        text = text.mid(colon + 1);
    const auto bang = text.indexOf(u'!');
    if (bang >= 0)
        text = text.left(bang);
    const QStringList parts = text.split(u'.');
    OsisPoint point;
    // A book alone ("Gen") has one part and is refused. The early returns leave `valid` false,
    // even where some fields are already filled, so callers must test it first.
    if (parts.size() < 2 || parts.size() > 3)
        return point;
    point.book = BookNames::bookFromOsisId(parts[0]);
    bool ok = false;
    point.chapter = parts[1].toInt(&ok);
    if (point.book == 0 || !ok || point.chapter < 1)
        return point;
    // Without a third part the verse stays 0, which stands for the whole chapter; a written verse
    // must be 1 or more.
    if (parts.size() == 3) {
        point.verse = parts[2].toInt(&ok);
        if (!ok || point.verse < 1)
            return point;
    }
    point.valid = true;
    return point;
}

} // namespace

// The comparison is exact, case included: "genesis" gives 0.
int BookNames::bookFromSwordName(QStringView name)
{
    for (size_t i = 0; i < kBooks.size(); ++i) {
        if (name == QLatin1String(kBooks[i].swordName))
            return int(i) + 1;
    }
    return 0;
}

int BookNames::bookFromOsisId(QStringView osisId)
{
    for (size_t i = 0; i < kBooks.size(); ++i) {
        if (osisId == QLatin1String(kBooks[i].osisId))
            return int(i) + 1;
    }
    return 0;
}

QString BookNames::osisId(int book)
{
    if (book < 1 || book > int(kBooks.size()))
        return {};
    return QString::fromLatin1(kBooks[size_t(book - 1)].osisId);
}

QString BookNames::swordName(int book)
{
    if (book < 1 || book > int(kBooks.size()))
        return {};
    return QString::fromLatin1(kBooks[size_t(book - 1)].swordName);
}

std::optional<SwordVerseKey> BookNames::parseSwordKey(const QString& key)
{
    // The book part may hold blanks itself: the last blank before the numbers ends it, so "I
    // Samuel 3:4" gives "I Samuel", 3 and 4. Chapter 0 and verse 0 match too, as the keys of
    // introductions need.
    static const QRegularExpression pattern(QStringLiteral("^(.+) (\\d+):(\\d+)(?:-(\\d+))?$"));
    const auto match = pattern.match(key.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    SwordVerseKey parsed;
    parsed.bookName = match.captured(1);
    parsed.book = bookFromSwordName(parsed.bookName);
    parsed.chapter = match.captured(2).toInt();
    parsed.verse = match.captured(3).toInt();
    if (match.hasCaptured(4))
        parsed.endVerse = match.captured(4).toInt();
    return parsed;
}

QString BookNames::internalFromOsisRef(const QString& osisRef)
{
    const QString text = osisRef.trimmed();
    // A blank inside the trimmed text, as between two references in a list, refuses the whole
    // text.
    if (text.isEmpty() || text.contains(u' '))
        return {};
    const auto dash = text.indexOf(u'-');
    const OsisPoint start = parseOsisPoint(dash < 0 ? text : text.left(dash));
    if (!start.valid)
        return {};
    QString internal = QStringLiteral("%1.%2.%3").arg(start.book).arg(start.chapter).arg(start.verse);
    // The end is added only when it lies in the same book, differs from the start and both points
    // name a verse. "Isa.1.2-Isa.1.5" gives "23.1.2" and then ".1.5"; "Isa.5-Isa.6" stays
    // "23.5.0". An end that can't be parsed is dropped and the start kept.
    if (dash >= 0) {
        const OsisPoint end = parseOsisPoint(text.mid(dash + 1));
        const bool sameBook = end.valid && end.book == start.book;
        const bool differs = end.chapter != start.chapter || end.verse != start.verse;
        if (sameBook && differs && start.verse > 0 && end.verse > 0)
            internal += QStringLiteral(".%1.%2").arg(end.chapter).arg(end.verse);
    }
    return internal;
}

} // namespace content
