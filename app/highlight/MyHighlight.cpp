/*
 * Stores and reads verse markings and turns them into text attributes. The highlight and bookmark
 * databases are opened on demand and held in globals until they are released or the data folder
 * changes. Writing cuts the same kind out of the range, then adds the new value, in one
 * transaction. Reading gathers category markings from bookmarks and commentary, then the
 * highlights; isHighlightWord tells whether one touches a word, and
 * getHighlightAttributesFromVector applies a list in order, a later marking replacing an earlier
 * one of the same kind.
 */
#include "highlight/MyHighlight.h"

#include "db/MyBibleDb.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"
#include "util/MyUtilEquality.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace highlightstore {

// Replaced by openUserDb and emptied by releaseDatabases, so callers should fetch a connection
// again rather than keep one across a release.
std::shared_ptr<MyDictDbSQL> g_highlightDb;
std::shared_ptr<MyDictDbSQL> g_bookmarkDb;

// The first two codes also name their files, as in MyHighlight.db, and all three are the source
// recorded on a marking; changing one of the first two would lose sight of the existing file.
const QString kHighlight = QStringLiteral("MyHighlight");
const QString kBookmark = QStringLiteral("MyBookmark");
const QString kCommentary = QStringLiteral("MyCommentary");

// The qualified call runs the base class's close even if MyDictDbSQL overrides it. Other holders
// of the pointer keep the object, but it is closed for them too.
void closeQuietly(std::shared_ptr<MyDictDbSQL>& db)
{
    if (db)
        db->MyDbSQL::close();
    db.reset();
}

// Returns the held connection while it is open on the expected path, otherwise closes it and opens
// the file anew, replacing the caller's global in place. Index and cache are set up only after
// such an opening. The cache size is negative, which SQLite reads as KiB: 32768 KiB is 32 MiB.
std::shared_ptr<MyDictDbSQL> openUserDb(std::shared_ptr<MyDictDbSQL>& held, const QString& code)
{
    // A function-local static registers the listener once, at the first opening of either
    // database; that one listener closes both.
    static const bool listening = [] {
        MyDbUtil::addCloseDatabasesListener([] { MyHighlight::releaseDatabases(); });
        return true;
    }();
    (void)listening;
    const QString path = MyDbUtil::getConfigPath() + code + QStringLiteral(".db");
    // A data folder switched underneath (a new mode) must not keep writing to the old file.
    if (held && !held->isClosed() && held->getFilePath() == path)
        return held;
    closeQuietly(held);
    held = MyDbSQL::openOwnDb<MyDictDbSQL>(path, code);
    // The list windows count and page a list through these, instead of
    // reading and sorting a lifetime of rows to show a screenful.
    const char* index = code == kBookmark ? "CREATE INDEX IF NOT EXISTS IX_item_verse_list ON item_verse "
                                            "(item_id, book, order_num, chapter, verse)"
                        : code == kHighlight ? "CREATE INDEX IF NOT EXISTS IX_highlight_kind ON item_highlight "
                                               "(module_id, highlight_type, module_item_id)"
                                             : nullptr;
    if (index && held->isTableExist(code == kBookmark ? QStringLiteral("item_verse") : QStringLiteral("item_highlight"))) {
        try {
            held->execSQL(QString::fromLatin1(index));
        } catch (...) {
            // A read-only file is only read, more slowly.
        }
    }
    // A long verse list is filled in random Bible order: with its index pages
    // out of the engine's cache, each new verse would read them again, and
    // the fill would slow down as the list grows. The pages are taken only
    // as they are used.
    if (code == kBookmark)
        held->execSQL(QStringLiteral("PRAGMA cache_size = -32768"));
    return held;
}

// Tells a missing or non-numeric value from a real 0: null gives none, the text "12" gives 12.
std::optional<int> optInt(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int>(n);
}

int intOr(const QVariant& v, int fallback) { return optInt(v).value_or(fallback); }

QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

QString moduleCodeOf(MyBibleDb* bible) { return bible ? bible->getBibleModuleCode() : QString(); }

/// Whether storing this value clears the kind instead.
bool clears(int kind, const QString& value)
{
    // For the two colours only a null text clears; an empty one is still stored.
    if (kind == 1 || kind == 2)
        return value.isNull();
    // For the switches a false value clears, so turning bold off removes the marking instead of
    // storing a no.
    if (kind >= 3 && kind <= 5)
        return !MyUtilConvert::stringToBoolean(value);
    return false;
}

/// The cut without a transaction of its own.
void cutRange(MyDictDbSQL& db, int moduleId, int row, int kind, int c, int d)
{
    // Only rows of one module, verse row and kind are cut, so a bold range survives a new
    // background colour over it.
    const MyResultSet rows =
        db.queryRows(QStringLiteral("SELECT id, item_id, pos, pos_end, highlight_value FROM item_highlight "
                                    "WHERE module_id=? and module_item_id=? and highlight_type=?"),
                     {moduleId, row, kind});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int id = intOr(rows.value(i, 0), -1);
        const int itemId = intOr(rows.value(i, 1), 0);
        int p = intOr(rows.value(i, 2), -1);
        int e = intOr(rows.value(i, 3), -1);
        // Older rows mark the whole verse with -2.
        if (p == -2 && e == -2)
            p = e = -1;
        // Both ends are inclusive, so 2..5 and 6..9 do not meet. A whole-verse marking is -1..-1
        // and meets only a range that takes in -1: cutting 3..7 leaves it alone, and cutting
        // -1..-1 leaves character ranges alone.
        if (std::max(p, c) > std::min(e, d))
            continue;
        // The four cases for a row at 2..12: cutting 0..20 deletes it, 0..5 leaves 6..12, 8..20
        // leaves 2..7, and 5..8 leaves 2..4 with a new row for 9..12.
        if (c <= p && e <= d) {
            db.deleteItemHighlight(id);
        } else if (c <= p) {
            db.setItemHighlightPos(id, d + 1, e);
        } else if (e <= d) {
            db.setItemHighlightPos(id, p, c - 1);
        } else {
            db.setItemHighlightPos(id, p, c - 1);
            // The right-hand piece keeps the item and value of the row it was split from.
            db.setItemHighlight(itemId, moduleId, row, d + 1, e, kind, textOf(rows.value(i, 4)));
        }
    }
}

/// Runs work inside one exclusive transaction; on failure the cached ids go
/// too, since they may name rows the rollback took back.
template <class Work>
void inTransaction(MyDictDbSQL& db, Work&& work)
{
    try {
        MyDbTransaction transaction(db);
        work();
        transaction.commit();
    } catch (...) {
        // The transaction object is destroyed during unwinding, before this handler runs, so the
        // cache is reset after the transaction has ended.
        db.initCache();
        throw;
    }
}

// Relies on the column order getModuleHighlights selects: item, book, chapter, verse, verse end,
// then two pairs of kind and value at columns 5, 6 and 7, 8. One row can therefore yield two
// markings.
void addCategoryMarkings(MyHighlightList& out, const MyResultSet& rows, const QString& code, int kindFilter)
{
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int itemId = intOr(rows.value(i, 0), 0);
        const int book = intOr(rows.value(i, 1), -1);
        const int chapter = intOr(rows.value(i, 2), -1);
        const int verse = intOr(rows.value(i, 3), -1);
        for (int pair = 0; pair < 2; ++pair) {
            const int kind = intOr(rows.value(i, 5 + 2 * pair), 0);
            const QVariant value = rows.value(i, 6 + 2 * pair);
            if (kind <= 0 || (kindFilter > 0 && kind != kindFilter) || MyUtilEquality::isEmpty(value))
                continue;
            // No row number or character range is given: the -1 values make the marking cover the
            // whole verse, which isHighlightWord then finds by book, chapter and verse.
            auto marking = std::make_shared<MyHighlightType>(code, itemId, -1, -1, -1, kind, textOf(value));
            marking->book = book;
            marking->chapter = chapter;
            marking->verse = verse;
            out.add(marking);
        }
    }
}

} // namespace highlightstore

namespace hstore = highlightstore;

std::shared_ptr<MyDictDbSQL> MyHighlight::getHighlightDb()
{
    return hstore::openUserDb(hstore::g_highlightDb, hstore::kHighlight);
}

std::shared_ptr<MyDictDbSQL> MyHighlight::getBookmarkDb()
{
    return hstore::openUserDb(hstore::g_bookmarkDb, hstore::kBookmark);
}

const QString& MyHighlight::highlightDbCode() { return hstore::kHighlight; }
const QString& MyHighlight::bookmarkDbCode() { return hstore::kBookmark; }
const QString& MyHighlight::commentaryDbCode() { return hstore::kCommentary; }

bool MyHighlight::marksVerses(const QString& database)
{
    return database == hstore::kHighlight || database == hstore::kBookmark || database == hstore::kCommentary;
}

void MyHighlight::releaseDatabases()
{
    hstore::closeQuietly(hstore::g_highlightDb);
    hstore::closeQuietly(hstore::g_bookmarkDb);
}

void MyHighlight::removeHighlightPos(MyBibleDb* bible, int row, int kind, int first, int last)
{
    const auto db = getHighlightDb();
    // A cut may shorten, delete and insert rows; the transaction makes them one change.
    hstore::inTransaction(*db, [&] {
        const int moduleId = db->getModuleTypeId(hstore::moduleCodeOf(bible), false);
        hstore::cutRange(*db, moduleId, row, kind, first, last);
    });
}

void MyHighlight::setHighlightPos(MyBibleDb* bible, int row, int kind, const QString& value, int first, int last)
{
    const auto db = getHighlightDb();
    hstore::inTransaction(*db, [&] {
        const QString code = hstore::moduleCodeOf(bible);
        // The old value goes first, whether the new one clears or replaces it, so ranges of one
        // kind do not pile up on the same characters.
        hstore::cutRange(*db, db->getModuleTypeId(code, false), row, kind, first, last);
        if (hstore::clears(kind, value))
            return;
        // A highlight row needs an item to belong to: the id found here is reused, and an item
        // named "Highlight" is made only when it is 0.
        int itemId = db->getItemMaxId();
        if (itemId == 0)
            itemId = db->setItem(0, QStringLiteral("Highlight"), -1);
        const int moduleId = db->getModuleTypeId(code, true);
        db->setItemHighlight(itemId, moduleId, row, first, last, kind, value);
    });
}

MyVector<std::shared_ptr<MyHighlightType>> MyHighlight::getModuleHighlights(MyBibleDb* bible, int firstRow,
                                                                         int lastRow, int highlightType,
                                                                         bool withCategories, bool withHighlights)
{
    MyHighlightList out;
    if (lastRow < 1)
        lastRow = firstRow;
    // 0 stands for no filter, so a type below 1 asks for all kinds.
    const int filter = highlightType < 1 ? 0 : highlightType;
    const QString code = hstore::moduleCodeOf(bible);

    if (withCategories && bible && firstRow != -1) {
        // Book and chapter come from the first row and only the closing verse from the last, so
        // both rows must lie in one chapter.
        const VerseParam from = bible->getVerseParam(firstRow);
        const VerseParam to = bible->getVerseParam(lastRow);
        const QVariantList place{from.book, from.chapter, from.verse, to.verse};
        const QString columns = QStringLiteral(
            "SELECT v.item_id, v.book, v.chapter, v.verse, v.verse_end, p.highlight_type1, p.highlight_value1, "
            "p.highlight_type2, p.highlight_value2 ");
        const QString joins = QStringLiteral(" v JOIN item_property ip ON ip.item_id = v.item_id "
                                             "JOIN property p ON p.id = ip.property_id "
                                             "WHERE v.book=? and v.chapter=? and v.verse between ? and ?");

        const auto bookmarkDb = getBookmarkDb();
        const int bookmarkModuleId = bookmarkDb->getModuleTypeId(code, false);
        QVariantList params = place;
        // The order follows the question marks: four for the place, then the module. Bookmarks
        // stored with module -1 match in every module.
        params << bookmarkModuleId;
        hstore::addCategoryMarkings(out,
                            bookmarkDb->queryRows(columns + QStringLiteral("FROM item_verse") + joins +
                                                      QStringLiteral(" and (v.module_id=-1 or v.module_id=?) "
                                                                     "and v.is_internal=0"),
                                                  params),
                            hstore::kBookmark, filter);

        hstore::addCategoryMarkings(out,
                            AppUtil::getCommentaryDb()->queryRows(columns + QStringLiteral("FROM commentary") + joins,
                                                                  place),
                            hstore::kCommentary, filter);
    }

    if (withHighlights) {
        const auto db = getHighlightDb();
        const int moduleId = db->getModuleTypeId(code, false);
        QString sql = QStringLiteral("SELECT item_id, module_item_id, pos, pos_end, highlight_type, highlight_value "
                                     "FROM item_highlight WHERE module_id=?");
        QVariantList params{moduleId};
        if (firstRow == lastRow) {
            sql += QStringLiteral(" and module_item_id=?");
            params << firstRow;
        } else {
            sql += QStringLiteral(" and module_item_id between ? and ?");
            params << firstRow << lastRow;
        }
        if (filter > 0) {
            sql += QStringLiteral(" and highlight_type=?");
            params << filter;
        }
        const MyResultSet rows = db->queryRows(sql, params);
        for (int i = 0; i < rows.rowCount(); ++i) {
            int pos = hstore::intOr(rows.value(i, 2), -1);
            int posEnd = hstore::intOr(rows.value(i, 3), -1);
            // Only -1 counts as the whole verse in isHighlightWord, so the older -2 is turned into
            // it here.
            if (pos == -2 && posEnd == -2)
                pos = posEnd = -1;
            out.add(std::make_shared<MyHighlightType>(hstore::kHighlight, hstore::optInt(rows.value(i, 0)),
                                                      hstore::optInt(rows.value(i, 1)), pos, posEnd,
                                                      hstore::optInt(rows.value(i, 4)),
                                                      hstore::textOf(rows.value(i, 5))));
        }
    }
    return out;
}

QString MyHighlight::getHighlightName(int kind)
{
    static const char* const names[] = {"Background_color", "Foreground_color", "Bold", "Italic", "Underline",
                                        "Icon"};
    // Kinds count from 1 and the table from 0, so 4 gives "Italic"; a kind outside 1 to 6 gives a
    // null text.
    if (kind < 1 || kind > 6)
        return QString();
    return MyUtil::fordit2(names[kind - 1]);
}

namespace highlightstore {

// The spelling is part of the stored data: altered, the key would no longer find a colour saved
// earlier and the default would return.
const QString kLastForeground = QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR");
const QString kLastBackground = QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR");

std::optional<quint32> lastColor(const QString& key, const QString& fallback)
{
    QString stored = AppUtil::getSysDataDb()->getProperty(key);
    if (stored.isEmpty())
        stored = fallback;
    return MyColor::getColor(stored);
}

void storeColor(const QString& key, std::optional<quint32> color)
{
    // None leaves the colour stored before untouched rather than erasing it.
    if (color)
        AppUtil::getSysDataDb()->setProperty(key, MyColor::getColorHexString(color));
}

} // namespace highlightstore

std::optional<quint32> MyHighlight::getLastForegroundColor()
{
    return hstore::lastColor(hstore::kLastForeground, QStringLiteral("#ff7765"));
}

std::optional<quint32> MyHighlight::getLastBackgroundColor()
{
    return hstore::lastColor(hstore::kLastBackground, QStringLiteral("#ffdcb8"));
}

void MyHighlight::setLastForegroundColor(std::optional<quint32> color)
{
    hstore::storeColor(hstore::kLastForeground, color);
}

void MyHighlight::setLastBackgroundColor(std::optional<quint32> color)
{
    hstore::storeColor(hstore::kLastBackground, color);
}

bool MyHighlight::isHighlightWord(const MyHighlightType& marking, int row, int book, int chapter, int verse,
                                  int start, int end)
{
    // A marking with a row number is matched by that row alone; one from a category has -1 there
    // and is matched by book, chapter and verse.
    const int markingRow = marking.moduleItemId.value_or(-1);
    if (markingRow != -1) {
        if (markingRow != row)
            return false;
    } else if (marking.book != book || marking.chapter != chapter || marking.verse != verse) {
        return false;
    }
    const int pos = marking.pos.value_or(-1);
    if (pos == -1)
        return true;
    // Inclusive overlap: a marking at 10..15 touches a word at 15..20 but not one at 16..20.
    return std::max(pos, start) <= std::min(marking.posEnd.value_or(-1), end);
}

bool MyHighlight::isColorCorrection()
{
    // Read once and cached, including the "Y" used while the settings database is closed. After
    // the setting changes, clearColorCorrection makes the next call read it again;
    // setColorCorrection replaces the cached value without storing it.
    if (!colorCorrection) {
        QString value = QStringLiteral("Y");
        if (AppUtil::isSysDataDbOpen()) {
            const QString stored = AppUtil::getSysDataDb()->getProperty(QStringLiteral("COLOR_CORRECTION"));
            if (!stored.isEmpty())
                value = stored;
        }
        colorCorrection = MyUtilConvert::stringToBoolean(value);
    }
    return *colorCorrection;
}

void MyHighlight::clearColorCorrection() { colorCorrection.reset(); }
void MyHighlight::setColorCorrection(std::optional<bool> value) { colorCorrection = value; }

SimpleAttributeSet MyHighlight::getHighlightAttributesFromVector(const SimpleAttributeSet* base,
                                                                 const MyHighlightList& markings)
{
    // A clone, so the caller's base attributes stay unchanged; null starts from an empty set.
    SimpleAttributeSet set = base ? base->clone() : SimpleAttributeSet();
    std::optional<quint32> lastBackground;
    std::optional<quint32> lastForeground;
    const bool correct = isColorCorrection();
    const bool night = correct && SpecUtil::isNightMode();
    const auto close = [](quint32 a, quint32 b) {
        return std::abs(MyColor::getColorAverage(a) - MyColor::getColorAverage(b)) < 100;
    };
    // Order matters: each colour is compared only with the opposite colour already met, and that
    // earlier one is not adjusted again.
    for (const auto& marking : markings) {
        if (!marking)
            continue;
        switch (marking->highlightType.value_or(0)) {
        case 1: {
            // An unreadable background counts as white, and an unreadable foreground below as
            // black.
            quint32 color = MyColor::getColor(marking->highlightValue).value_or(0xFFFFFFFFu);
            if (correct) {
                // Backgrounds are pushed towards dark at night and towards bright by day, and text
                // the other way, to hold the two apart.
                if (night) {
                    if (!MyColor::isDarkThird(color))
                        color = MyColor::darker(MyColor::darker(MyColor::darker(color)));
                } else if (!MyColor::isBrightThird(color)) {
                    color = MyColor::toBrightThird(color);
                }
                // Averages of 200 and 150 differ by 50, under the limit of 100, so by day the
                // background is shifted by 30; at night by -30.
                if (lastForeground && close(color, *lastForeground))
                    color = MyColor::getColorPlus(color, night ? -30 : 30);
            }
            StyleConstants::setBackground(set, color);
            lastBackground = color;
            break;
        }
        case 2: {
            quint32 color = MyColor::getColor(marking->highlightValue).value_or(0xFF000000u);
            if (correct) {
                if (night) {
                    if (MyColor::isDarkThird(color))
                        color = MyColor::toBright(color);
                } else if (MyColor::isBrightThird(color)) {
                    color = MyColor::toDark(color);
                }
                if (lastBackground && close(color, *lastBackground))
                    color = MyColor::getColorPlus(color, night ? 30 : -30);
            }
            StyleConstants::setForeground(set, color);
            lastForeground = color;
            break;
        }
        case 3:
            StyleConstants::setBold(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        case 4:
            StyleConstants::setItalic(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        case 5:
            StyleConstants::setUnderline(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        // Kind 6 and a missing kind change no attribute.
        default:
            break;
        }
    }
    return set;
}

SimpleAttributeSet MyHighlight::getHighlightAttributes(int kind, const QString& value)
{
    MyHighlightList list;
    // A single marking never meets an opposite colour, so only the dark or bright correction can
    // alter its colour, not the contrast step.
    list.add(std::make_shared<MyHighlightType>(QString(), -1, -1, -1, -1, kind, value));
    return getHighlightAttributesFromVector(nullptr, list);
}
