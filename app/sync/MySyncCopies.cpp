#include "sync/MySyncCopies.h"

#include "sync/MySyncTable.h"

#include "bible/VerseParam.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "prgutil/AppUtil.h"
#include "util/MyUtil.h"

#include <QDateTime>

namespace {

bool isBookkeeping(const QString& column)
{
    return column == QLatin1String("mod_up_id") || column == QLatin1String("mod_dev_id") ||
           column == QLatin1String("modify_date") || column == QLatin1String("order_num");
}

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

int intOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : -1; }

QString prefixOf(const MySyncTable& table) { return table.shortTableName.section(QLatin1Char('_'), 0, 0).toUpper(); }

} // namespace

MySyncCopies::Version MySyncCopies::versionOf(const MySyncTable& table, const QVariantList& values)
{
    Version version;
    for (int i = 0; i < table.columnV.size(); ++i)
        version.insert(table.columnV.at(i).toLower(), values.value(i));
    return version;
}

bool MySyncCopies::differs(const Version& a, const Version& b)
{
    // Only what the incoming version carries: a column it leaves out is not written.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!isBookkeeping(it.key()) && !sameValue(a.value(it.key()), it.value()))
            return true;
    return false;
}

std::optional<MySyncCopies::Version> MySyncCopies::stored(const MySyncTable& table, const QString& where)
{
    const MyResultSet rows = table.db->queryRows(QStringLiteral("SELECT ") + table.columnV.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" FROM ") + table.tableName + where);
    if (rows.rowCount() == 0)
        return std::nullopt;
    return versionOf(table, rows.rows.first());
}

bool MySyncCopies::changedHere(const Version& row, qint64 position)
{
    const qint64 upId = row.value(QStringLiteral("mod_up_id")).toLongLong();
    return row.value(QStringLiteral("mod_dev_id")).toLongLong() == 0 || upId == 0 || upId > position;
}

bool MySyncCopies::plan(const MySyncTable& table, const Version& version, bool thisComputers)
{
    const QString prefix = prefixOf(table);
    const QString name = table.tableName.toLower();
    MyDictDbSQL& db = *table.db;
    const bool entryTable =
        name == QLatin1String("item") || name == QLatin1String("item_content") || name == QLatin1String("commentary");
    Plan p;
    p.db = table.db;
    p.thisComputers = thisComputers;
    if ((prefix == QLatin1String("NOTE") || prefix == QLatin1String("CMT")) && entryTable) {
        const QVariant itemId =
            version.value(name == QLatin1String("item") ? QStringLiteral("id") : QStringLiteral("item_id"));
        p.key = prefix + QLatin1Char(':') + itemId.toString();
        // Two rows of one entry changed on both computers: one copy holds both.
        for (Plan& planned : m_plans)
            if (planned.key == p.key && planned.thisComputers == thisComputers) {
                overlay(planned, name, version);
                return true;
            }
        p.kind = Kind::Entry;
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
        overlay(p, name, version);
    } else if (prefix == QLatin1String("BM") && name == QLatin1String("item")) {
        p.kind = Kind::List;
        const QVariant itemId = version.value(QStringLiteral("id"));
        p.name = version.value(QStringLiteral("name")).toString();
        p.verses = db.queryRows(QStringLiteral(
                                    "SELECT module_id, book, chapter, verse, verse_end FROM item_verse WHERE item_id=? "
                                    "ORDER BY order_num, id"),
                                {itemId})
                       .rows;
    } else if (prefix == QLatin1String("BM") && name == QLatin1String("item_verse")) {
        p.kind = Kind::ListVerse;
        p.row = version;
        p.name = db.queryValue(QStringLiteral("SELECT name FROM item WHERE id=?"),
                               {version.value(QStringLiteral("item_id"))})
                     .toString();
    } else if (prefix == QLatin1String("HL") && name == QLatin1String("item_highlight")) {
        p.kind = Kind::Highlight;
        p.row = version;
    } else {
        return false;
    }
    m_plans << p;
    return true;
}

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
    return QStringLiteral(" (") + MyUtil::fordit2(QStringLiteral("earlier_version")) + QStringLiteral(", ") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(')');
}

MySyncKeptCopy MySyncCopies::writePlan(const Plan& p)
{
    MyDictDbSQL& db = *p.db;
    const Version& r = p.row;
    const auto col = [&r](const char* column) { return r.value(QLatin1String(column)); };
    switch (p.kind) {
    case Kind::Entry: {
        if (p.commentary) {
            // A verse holds one commentary entry: the other text becomes a note named after the verse.
            const QString verse =
                VerseParam(intOf(p.commentary->value(0)), intOf(p.commentary->value(1)), intOf(p.commentary->value(2)))
                    .getVerseParamText();
            const QString name = verse + nameSuffix();
            MyDictDbSQL& notes = *AppUtil::getNoteDb();
            const int id = notes.setItem(0, name, -1);
            if (p.content.isValid() && !p.content.isNull())
                notes.setItemContent(id, p.content.toString());
            return {verse, name, p.thisComputers};
        }
        const QString name = p.name + nameSuffix();
        const int id = db.setItem(0, name, -1);
        if (p.content.isValid() && !p.content.isNull())
            db.setItemContent(id, p.content.toString());
        for (int property : p.properties)
            db.setItemProperty(id, property);
        return {p.name, name, p.thisComputers};
    }
    case Kind::List: {
        const QString name = p.name + nameSuffix();
        const int id = db.setItem(0, name, -1);
        for (const QVariantList& v : p.verses)
            db.setItemVerse(id, intOf(v.value(0)), intOf(v.value(1)), intOf(v.value(2)), intOf(v.value(3)),
                            intOf(v.value(4)));
        return {p.name, name, p.thisComputers};
    }
    case Kind::ListVerse:
        db.setItemVerse(intOf(col("item_id")), intOf(col("module_id")), intOf(col("book")), intOf(col("chapter")),
                        intOf(col("verse")), intOf(col("verse_end")));
        return {MyUtil::fordit2(QStringLiteral("Verse list")) + QStringLiteral(": ") + p.name, QString(),
                p.thisComputers};
    case Kind::Highlight:
        db.setItemHighlight(intOf(col("item_id")), intOf(col("module_id")), intOf(col("module_item_id")),
                            intOf(col("pos")), intOf(col("pos_end")), intOf(col("highlight_type")),
                            col("highlight_value").toString());
        return {MyUtil::fordit2(QStringLiteral("Highlight")), QString(), p.thisComputers};
    }
    return {};
}

QList<MySyncKeptCopy> MySyncCopies::write()
{
    QList<MySyncKeptCopy> kept;
    const QList<Plan> plans = std::exchange(m_plans, {});
    for (const Plan& p : plans) {
        // A commentary entry's copy goes into the notes.
        const std::shared_ptr<MyDictDbSQL> target = p.commentary ? AppUtil::getNoteDb() : p.db;
        try {
            MyDbTransaction transaction(*target);
            const MySyncKeptCopy copy = writePlan(p);
            transaction.commit();
            kept << copy;
        } catch (...) {
            target->initCache();
            throw;
        }
    }
    return kept;
}
