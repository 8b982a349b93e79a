/*
 * Saves texts that a synchronisation is about to overwrite, and finds the copies that another
 * computer made of this computer's texts. MySyncCopies works in two steps: plan() gathers the text
 * and what belongs to it from the database, and write() later turns the gathered plans into new
 * rows. Planning therefore has to happen while the old rows are still in place.
 * MySyncKeptElsewhere collects the replaced texts and the arriving rows during a download, and
 * found() pairs them by content. Anchors tie the rows of several tables to the one entry, list or
 * highlight they belong to.
 */
#include "sync/MySyncCopies.h"

#include "sync/MySync.h"
#include "sync/MySyncTable.h"

#include "bible/VerseParam.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/AppUtil.h"
#include "util/MyUtil.h"

#include <QDateTime>

namespace {

// Rows that differ in these columns alone count as equal, so a changed date or a new place in the
// order leads to no copy.
bool isBookkeeping(const QString& column)
{
    return column == QLatin1String("mod_up_id") || column == QLatin1String("mod_dev_id") ||
           column == QLatin1String("modify_date") || column == QLatin1String("order_num");
}

// A missing value and a null are equal to each other but not to an empty text. Byte arrays are
// compared as bytes, because turning them into text could make different bytes look alike.
// Everything else is compared as text, so the number 5 equals the text "5", whichever type the
// database or the download delivered.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// Null and missing both give -1, while a text that is no number gives 0 through toInt.
int intOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : -1; }

// The part before the first underscore, in capitals: "BM_I" gives "BM". The comparisons with
// "NOTE", "CMT", "BM" and "HL" rely on the capitals.
QString prefixOf(const MySyncTable& table) { return table.shortTableName.section(QLatin1Char('_'), 0, 0).toUpper(); }

bool isEntry(const QString& prefix) { return prefix == QLatin1String("NOTE") || prefix == QLatin1String("CMT"); }

/// The rows that make up what an anchor stands for: table and the column that names the anchor.
QList<std::pair<QString, QString>> rowsOf(const MySyncCopies::Anchor& anchor)
{
    const QString id = QStringLiteral("id"), item = QStringLiteral("item_id");
    if (anchor.prefix == QLatin1String("HL"))
        return {{QStringLiteral("item_highlight"), id}};
    if (anchor.prefix == QLatin1String("BM"))
        return {{QStringLiteral("item"), id},
                {QStringLiteral("item_verse"), item},
                {QStringLiteral("item_property"), item}};
    // Whatever is neither a highlight nor a list gets the tables of an entry. Notes and
    // commentaries share this list, so a statement on the commentary table can run for a note as
    // well.
    return {{QStringLiteral("item"), id},
            {QStringLiteral("item_content"), item},
            {QStringLiteral("commentary"), item},
            {QStringLiteral("item_property"), item}};
}

/// Whether two rows hold the same values, their own id and the bookkeeping left out.
bool sameRow(const MySyncCopies::Version& a, const MySyncCopies::Version& b)
{
    // Both rows are walked, so a column that just one of them has is compared too. It counts as a
    // difference unless its value is null, since value() yields an invalid variant for the missing
    // side.
    for (const MySyncCopies::Version* row : {&a, &b})
        for (auto it = row->cbegin(); it != row->cend(); ++it)
            if (it.key() != QLatin1String("id") && !isBookkeeping(it.key()) &&
                !sameValue(a.value(it.key()), b.value(it.key())))
                return false;
    return true;
}

QString verseOf(const QVariantList& place)
{
    // The list must hold book, chapter and verse in this order, as the SELECTs on commentary and
    // overlay() deliver them.
    return VerseParam(intOf(place.value(0)), intOf(place.value(1)), intOf(place.value(2))).getVerseParamText();
}

} // namespace

QString MySyncCopies::Anchor::table() const
{
    return prefix == QLatin1String("HL") ? QStringLiteral("item_highlight") : QStringLiteral("item");
}

QString MySyncCopies::Anchor::shortTable() const
{
    return prefix + (prefix == QLatin1String("HL") ? QStringLiteral("_IH") : QStringLiteral("_I"));
}

// An item is its own anchor through id, and the rows hanging on it lead there through item_id. A
// NOTE row of item_content with item_id 12 gives the anchor NOTE and 12, while the same table
// under BM gives none.
std::optional<MySyncCopies::Anchor> MySyncCopies::anchorOf(const MySyncTable& table, const Version& row)
{
    const QString prefix = prefixOf(table);
    const QString name = table.tableName.toLower();
    QString column;
    if (prefix == QLatin1String("HL"))
        column = name == QLatin1String("item_highlight") ? QStringLiteral("id") : QString();
    else if (name == QLatin1String("item"))
        column = QStringLiteral("id");
    else if (name == QLatin1String("item_property") || name == QLatin1String("item_verse") ||
             (isEntry(prefix) && (name == QLatin1String("item_content") || name == QLatin1String("commentary"))))
        column = QStringLiteral("item_id");
    const QVariant id = row.value(column);
    // The column stays empty for a table that has no anchor. The item_verse test is needed because
    // the branch above accepts that table for each prefix except HL, though only lists use it
    // here.
    if (column.isEmpty() || !id.isValid() || id.isNull() ||
        (name == QLatin1String("item_verse") && prefix != QLatin1String("BM")))
        return std::nullopt;
    return Anchor{prefix, id.toLongLong()};
}

// One changed row is enough to make the whole anchor changed. With position 40, a row whose
// mod_up_id is 0 or 41 counts and one with 40 does not, unless its mod_dev_id is 0.
bool MySyncCopies::changedHere(MyDictDbSQL& db, const Anchor& anchor, qint64 position)
{
    for (const auto& [table, column] : rowsOf(anchor))
        if (db.queryValue(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + column +
                              QStringLiteral("=? AND (mod_dev_id=0 OR mod_up_id=0 OR mod_up_id>?)"),
                          {anchor.id, position})
                .toLongLong() > 0)
            return true;
    return false;
}

// Both conditions are needed: the deletion is logged, and no row has the id now. An entry that
// exists again under the same id is not deleted, even if the log still names it. The log is
// searched by the full table name and the id as text.
bool MySyncCopies::deletedHere(MyDictDbSQL& db, const Anchor& anchor)
{
    const QVariantList key{anchor.table(), QString::number(anchor.id)};
    return db.queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted WHERE table_name=? AND table_unique_code=?"),
                         key)
                   .toLongLong() > 0 &&
           db.queryValue(QStringLiteral("SELECT count(*) FROM ") + anchor.table() + QStringLiteral(" WHERE id=?"),
                         {anchor.id})
                   .toLongLong() == 0;
}

// Setting mod_up_id to 0 makes the rows count as changed here, whatever the position. Rows marked
// MOD_UP_ID_DONOTSEND are passed over so that they keep their mark.
void MySyncCopies::uploadAgain(MyDictDbSQL& db, const Anchor& anchor)
{
    for (const auto& [table, column] : rowsOf(anchor))
        db.execSQL(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET mod_up_id = 0 WHERE ") + column +
                       QStringLiteral("=? AND mod_up_id <> ?"),
                   {anchor.id, MySync::MOD_UP_ID_DONOTSEND});
}

// The flag named is set on each path and is false for a highlight, which has just a general word
// to show. A commentary is described by its verse, and by the item's name when it has no
// commentary row.
QString MySyncCopies::describe(MyDictDbSQL& db, const Anchor& anchor, bool& named)
{
    named = anchor.prefix != QLatin1String("HL");
    if (!named)
        return MyUtil::fordit2(QStringLiteral("Highlight"));
    if (anchor.prefix == QLatin1String("CMT")) {
        const MyResultSet place =
            db.queryRows(QStringLiteral("SELECT book, chapter, verse FROM commentary WHERE item_id=?"), {anchor.id});
        if (place.rowCount() > 0)
            return verseOf(place.rows.first());
    }
    return db.queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"), {anchor.id}).toString();
}

// The keys are lower-cased because the lookups use lower-case column names. The values must follow
// the order of columnV; if the list is shorter, the remaining columns get invalid values, which
// compare as null.
MySyncCopies::Version MySyncCopies::versionOf(const MySyncTable& table, const QVariantList& values)
{
    Version version;
    for (int i = 0; i < table.columnV.size(); ++i)
        version.insert(table.columnV.at(i).toLower(), values.value(i));
    return version;
}

// The order of the arguments matters: a is the row held, b the incoming one. If a has name and
// data and b has just the same name, the result is false; with the two swapped, the data makes it
// true unless it is null. Unlike sameRow, this also compares id.
bool MySyncCopies::differs(const Version& a, const Version& b)
{
    // Only what the incoming version carries: a column it leaves out is not written.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!isBookkeeping(it.key()) && !sameValue(a.value(it.key()), it.value()))
            return true;
    return false;
}

// The condition is appended directly to the table name, so it has to begin with a space. Selecting
// by columnV keeps the values in the order versionOf expects, and only the first matching row is
// used.
std::optional<MySyncCopies::Version> MySyncCopies::stored(const MySyncTable& table, const QString& where)
{
    const MyResultSet rows = table.db->queryRows(QStringLiteral("SELECT ") + table.columnV.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" FROM ") + table.tableName + where);
    if (rows.rowCount() == 0)
        return std::nullopt;
    return versionOf(table, rows.rows.first());
}

// The same rule as the database check above, for a row already read. Here a missing or null number
// reads as 0 and so counts as changed.
bool MySyncCopies::changedHere(const Version& row, qint64 position)
{
    const qint64 upId = row.value(QStringLiteral("mod_up_id")).toLongLong();
    return row.value(QStringLiteral("mod_dev_id")).toLongLong() == 0 || upId == 0 || upId > position;
}

// This computer's version and the other one's are kept as separate plans even for the same key.
// The pointer leads into m_plans, so use it before another plan is appended, which may move the
// elements.
MySyncCopies::Plan* MySyncCopies::planned(const QString& key, bool thisComputers)
{
    for (Plan& p : m_plans)
        if (p.key == key && p.thisComputers == thisComputers)
            return &p;
    return nullptr;
}

// Returns false when the row's table has nothing to keep as a copy, and true when a plan was added
// or an existing one was extended. An extended plan keeps the reason it was first given.
bool MySyncCopies::plan(const MySyncTable& table, const Version& version, bool thisComputers, MySyncKeptReason reason)
{
    const QString prefix = prefixOf(table);
    const QString name = table.tableName.toLower();
    MyDictDbSQL& db = *table.db;
    const bool entryTable =
        name == QLatin1String("item") || name == QLatin1String("item_content") || name == QLatin1String("commentary");
    Plan p;
    p.db = table.db;
    p.prefix = prefix;
    p.thisComputers = thisComputers;
    p.reason = reason;
    if (isEntry(prefix) && entryTable) {
        // The item row carries the entry's id as id, the other two as item_id. Reading the right
        // one brings all rows of note 7 together under the key "NOTE:7".
        const QVariant itemId =
            version.value(name == QLatin1String("item") ? QStringLiteral("id") : QStringLiteral("item_id"));
        p.key = prefix + QLatin1Char(':') + itemId.toString();
        // Two rows of one entry changed on both computers: one copy holds both.
        if (Plan* same = planned(p.key, thisComputers)) {
            overlay(*same, name, version);
            return true;
        }
        p.kind = Kind::Entry;
        // The version holds the columns of one table, so the rest of the entry is read from the
        // database as it stands now.
        p.name = db.queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"), {itemId}).toString();
        p.content = db.queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {itemId});
        if (prefix == QLatin1String("CMT")) {
            const MyResultSet place =
                db.queryRows(QStringLiteral("SELECT book, chapter, verse FROM commentary WHERE item_id=?"), {itemId});
            if (place.rowCount() > 0)
                p.commentary = place.rows.first();
        }
        for (const QVariantList& r :
             db.queryRows(QStringLiteral("SELECT property_id FROM item_property WHERE item_id=?"), {itemId}).rows)
            p.properties << r.value(0).toInt();
        // This has to follow the reads above, because it replaces the stored part with the one
        // from the version. For an item_content row, the name stays the stored one and the text
        // becomes the version's.
        overlay(p, name, version);
    } else if (prefix == QLatin1String("BM") && name == QLatin1String("item")) {
        const QVariant itemId = version.value(QStringLiteral("id"));
        p.key = QStringLiteral("BM:") + itemId.toString();
        // A list deleted here whose verses came first.
        if (Plan* same = planned(p.key, thisComputers)) {
            same->name = version.value(QStringLiteral("name")).toString();
            return true;
        }
        p.kind = Kind::List;
        p.name = version.value(QStringLiteral("name")).toString();
        // The order matters, since writePlan adds the verses to the copy in the order they have
        // here.
        p.verses = db.queryRows(QStringLiteral(
                                    "SELECT module_id, book, chapter, verse, verse_end FROM item_verse WHERE item_id=? "
                                    "ORDER BY order_num, id"),
                                {itemId})
                       .rows;
    } else if (prefix == QLatin1String("BM") && name == QLatin1String("item_verse")) {
        const QVariant itemId = version.value(QStringLiteral("item_id"));
        // Whether the list still exists decides the kind: an existing list simply gets the verse
        // as a further row, while a missing one has to be built anew.
        if (db.queryValue(QStringLiteral("SELECT count(*) FROM item WHERE id=?"), {itemId}).toLongLong() == 0) {
            // The list is gone here: the verse goes into a copy of the list.
            const QVariantList verse{version.value(QStringLiteral("module_id")), version.value(QStringLiteral("book")),
                                     version.value(QStringLiteral("chapter")), version.value(QStringLiteral("verse")),
                                     version.value(QStringLiteral("verse_end"))};
            // The first verse opens the plan without a name, and later verses of the same list
            // join it. The name is filled in if the list's own row comes afterwards; otherwise
            // writePlan uses a general word.
            p.key = QStringLiteral("BM:") + itemId.toString();
            if (Plan* list = planned(p.key, thisComputers)) {
                list->verses << verse;
                return true;
            }
            p.kind = Kind::List;
            p.verses << verse;
        } else {
            // This plan gets no key, so it is never merged and each such verse is written on its
            // own.
            p.kind = Kind::ListVerse;
            p.row = version;
            p.name = db.queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"), {itemId}).toString();
        }
    } else if (prefix == QLatin1String("HL") && name == QLatin1String("item_highlight")) {
        p.kind = Kind::Highlight;
        p.row = version;
    } else {
        // Rows such as those of item_property end here, as they hold no text of their own to keep.
        return false;
    }
    m_plans << p;
    return true;
}

// Replaces the whole part that the table stands for. The commentary values are put in the order
// book, chapter, verse, which verseOf reads by index.
void MySyncCopies::overlay(Plan& plan, const QString& tableName, const Version& version)
{
    if (tableName == QLatin1String("item"))
        plan.name = version.value(QStringLiteral("name")).toString();
    else if (tableName == QLatin1String("item_content"))
        plan.content = version.value(QStringLiteral("data"));
    else if (tableName == QLatin1String("commentary"))
        plan.commentary = QVariantList{version.value(QStringLiteral("book")), version.value(QStringLiteral("chapter")),
                                       version.value(QStringLiteral("verse"))};
}

QString MySyncCopies::nameSuffix()
{
    // The suffix has to begin with a space and an opening bracket, because found() recognises the
    // copy of a list by exactly that after the old name. The time is local and goes down to the
    // minute.
    return QStringLiteral(" (") + MyUtil::fordit2(QStringLiteral("earlier_version")) + QStringLiteral(", ") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(')');
}

// Must run inside the transaction that write() opens on the database written to. Highlights and
// single verses get no name of their own, so their report carries an empty copy name.
MySyncKeptCopy MySyncCopies::writePlan(const Plan& p)
{
    MyDictDbSQL& db = *p.db;
    const Version& r = p.row;
    const auto col = [&r](const char* column) { return r.value(QLatin1String(column)); };
    // A row whose entry is gone here came without its name.
    const auto named = [](const QString& name, const char* kind) {
        return name.isEmpty() ? MyUtil::fordit2(QLatin1String(kind)) : name;
    };
    switch (p.kind) {
    case Kind::Entry: {
        if (p.prefix == QLatin1String("CMT")) {
            // A verse holds one commentary entry: the other text becomes a note named after the verse.
            const QString verse = p.commentary ? verseOf(*p.commentary) : named(p.name, "Commentary");
            const QString name = verse + nameSuffix();
            // The note goes into a different database from p.db, and write() chooses its
            // transaction by the same test; the two have to stay in step. The gathered properties
            // are not carried over to the note.
            MyDictDbSQL& notes = *AppUtil::getNoteDb();
            const int id = notes.setItem(0, name, -1);
            if (p.content.isValid() && !p.content.isNull())
                notes.setItemContent(id, p.content.toString());
            return {verse, name, p.thisComputers, p.reason};
        }
        const QString entry = named(p.name, "Note");
        const QString name = entry + nameSuffix();
        const int id = db.setItem(0, name, -1);
        // A null text leaves the copy without content, while an empty text is still written.
        if (p.content.isValid() && !p.content.isNull())
            db.setItemContent(id, p.content.toString());
        for (int property : p.properties)
            db.setItemProperty(id, property);
        return {entry, name, p.thisComputers, p.reason};
    }
    case Kind::List: {
        const QString entry = named(p.name, "Verse list");
        const QString name = entry + nameSuffix();
        const int id = db.setItem(0, name, -1);
        // The five values are read by index as module, book, chapter, verse and last verse, so
        // both places in plan() that fill verses must keep this order.
        for (const QVariantList& v : p.verses)
            db.setItemVerse(id, intOf(v.value(0)), intOf(v.value(1)), intOf(v.value(2)), intOf(v.value(3)),
                            intOf(v.value(4)));
        return {entry, name, p.thisComputers, p.reason};
    }
    case Kind::ListVerse:
        // The verse goes back into its old list through item_id, beside the row that replaced it.
        db.setItemVerse(intOf(col("item_id")), intOf(col("module_id")), intOf(col("book")), intOf(col("chapter")),
                        intOf(col("verse")), intOf(col("verse_end")));
        return {MyUtil::fordit2(QStringLiteral("Verse list")) + QStringLiteral(": ") + p.name, QString(),
                p.thisComputers, p.reason, false};
    case Kind::Highlight:
        db.setItemHighlight(intOf(col("item_id")), intOf(col("module_id")), intOf(col("module_item_id")),
                            intOf(col("pos")), intOf(col("pos_end")), intOf(col("highlight_type")),
                            col("highlight_value").toString());
        return {MyUtil::fordit2(QStringLiteral("Highlight")), QString(), p.thisComputers, p.reason, false};
    }
    return {};
}

// Each plan has its own transaction. If the third of four fails, the first two copies stay in the
// database, but the exception takes the place of the list that would have reported them.
QList<MySyncKeptCopy> MySyncCopies::write()
{
    QList<MySyncKeptCopy> kept;
    // Emptying m_plans first means that a second call writes nothing twice, and also that plans
    // left over after a failure are not tried again.
    const QList<Plan> plans = std::exchange(m_plans, {});
    for (const Plan& p : plans) {
        // A commentary entry's copy goes into the notes.
        const std::shared_ptr<MyDictDbSQL> target =
            p.kind == Kind::Entry && p.prefix == QLatin1String("CMT") ? AppUtil::getNoteDb() : p.db;
        try {
            MyDbTransaction transaction(*target);
            const MySyncKeptCopy copy = writePlan(p);
            transaction.commit();
            kept << copy;
        } catch (...) {
            // The transaction object is already destroyed when this handler runs, so the cache is
            // set up again after the transaction has ended.
            target->initCache();
            throw;
        }
    }
    return kept;
}

// ---- Copies another computer kept ----

void MySyncKeptElsewhere::replaced(const MySyncTable& table, const MySyncCopies::Version& here, bool deleted)
{
    // Must be called before the row is overwritten or deleted, because the description and an
    // entry's text are read from the database here.
    const auto anchor = MySyncCopies::anchorOf(table, here);
    if (!anchor)
        return;
    const QString name = table.tableName.toLower();
    MyDictDbSQL& db = *table.db;
    Text text;
    text.prefix = anchor->prefix;
    text.deleted = deleted;
    text.entry = MySyncCopies::describe(db, *anchor, text.named);
    QString seen = anchor->key();
    if (isEntry(anchor->prefix)) {
        // Before the first of its rows is written over, the entry still holds this computer's text.
        text.table = QStringLiteral("item_content");
        // Whichever row of the entry is being replaced, its content is what a copy will be
        // recognised by. An empty text is left out and not marked as seen, so a later row of the
        // entry is looked at afresh.
        text.text = db.queryValue(QStringLiteral("SELECT data FROM item_content WHERE item_id=?"), {anchor->id});
        if (text.text.toString().isEmpty())
            return;
    } else if (anchor->prefix == QLatin1String("BM") && name == QLatin1String("item")) {
        text.table = name;
        text.text = here.value(QStringLiteral("name"));
    } else {
        // A highlight or a verse of a list stands for itself.
        text.table = name;
        text.row = here;
        text.named = false;
        if (name == QLatin1String("item_verse"))
            text.entry = MyUtil::fordit2(QStringLiteral("Verse list")) + QStringLiteral(": ") + text.entry;
        // The row's own id replaces the anchor's key here. Otherwise, of two verses with ids 31
        // and 32 in one list, just the first would be remembered.
        seen = table.shortTableName + QLatin1Char(':') + here.value(QStringLiteral("id")).toString();
    }
    // The first call for a key wins; later rows of the same entry may come when part of it has
    // already been written over.
    if (m_seen.contains(seen))
        return;
    m_seen.insert(seen);
    m_replaced << text;
}

void MySyncKeptElsewhere::arrived(const MySyncTable& table, const MySyncCopies::Version& row)
{
    const QString prefix = prefixOf(table);
    const QString name = table.tableName.toLower();
    // Every copy of an entry's text is a note, whichever store the entry is in.
    if ((prefix == QLatin1String("NOTE") && name == QLatin1String("item_content")) ||
        (prefix == QLatin1String("BM") && (name == QLatin1String("item") || name == QLatin1String("item_verse"))) ||
        (prefix == QLatin1String("HL") && name == QLatin1String("item_highlight")))
        m_arrived << Arrival{table.db, prefix, name, row};
}

// Call it after the downloaded rows have been applied, because the name of a copied note is read
// from the item table here. A replaced text without a matching arrival is left out of the result.
QList<MySyncKeptCopy> MySyncKeptElsewhere::found() const
{
    QList<MySyncKeptCopy> found;
    QSet<int> taken;
    for (const Text& t : m_replaced) {
        for (int i = 0; i < m_arrived.size(); ++i) {
            const Arrival& a = m_arrived.at(i);
            // An arrival is used up by its first match, so two equal texts that were replaced need
            // two copies to be reported both.
            if (taken.contains(i) || a.table != t.table)
                continue;
            QString copy;
            if (isEntry(t.prefix)) {
                // The prefix is deliberately not compared for entries, as a commentary's text
                // comes back as a note.
                if (!sameValue(a.row.value(QStringLiteral("data")), t.text))
                    continue;
                copy = a.db->queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"),
                                        {a.row.value(QStringLiteral("item_id"))})
                           .toString();
            } else if (t.table == QLatin1String("item") && a.prefix == t.prefix) {
                copy = a.row.value(QStringLiteral("name")).toString();
                // The list "Psalms" matches "Psalms (" followed by anything, but not "Psalms 2".
                // The rest of the suffix is ignored, since its wording and time come from the
                // other computer.
                if (!copy.startsWith(t.text.toString() + QStringLiteral(" (")))
                    continue;
            } else if (a.prefix != t.prefix || !sameRow(a.row, t.row)) {
                continue;
            }
            taken.insert(i);
            // The third value is true because the replaced texts were this computer's own. The
            // copy name is still empty for a highlight or a verse.
            found << MySyncKeptCopy{t.entry, copy, true,
                                    t.deleted ? MySyncKeptReason::DeletedThere : MySyncKeptReason::BothChanged,
                                    t.named};
            break;
        }
    }
    return found;
}
