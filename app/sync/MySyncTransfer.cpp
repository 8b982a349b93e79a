// The answers of the sync service, the forms rows travel in, the upload and the download.

#include "sync/MySyncUtil.h"
#include "sync/MySync.h"

#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncProtocol.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtil.h"
#include "util/MyUtilBase64.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace {

// Tells whether a text holds a character that could be taken for markup or changed on the way,
// such as a quote or a line break.
bool needsCdata(const QString& text)
{
    for (QChar c : text)
        switch (c.unicode()) {
        case '=': case '<': case '>': case '&': case '\n': case '\r': case '"': case '\'':
            return true;
        default:
            break;
        }
    return false;
}

bool isTextItem(const MyHTMLParser::Element& e) { return e && e->isText; }

/// The text that follows the start tag at index i: consecutive text and CDATA
/// items joined (a value split over two CDATA sections comes back whole).
/// last is left on the last item taken; the empty text when a tag follows.
QString valueAfter(const MyHTMLParser& parser, int i, int& last)
{
    QString value;
    // Starting at i matters to the callers: they set their loop index to last, so a tag without
    // text moves them on by exactly one element.
    last = i;
    const int n = parser.elemV.size();
    while (last + 1 < n && isTextItem(parser.elemV.get(last + 1))) {
        value += parser.elemV.get(last + 1)->text;
        ++last;
    }
    return value;
}

// Reads the form getRowForm() writes. Names and values are appended in pairs, so both lists keep
// the same length. Values stay SQL literals in text form and are not judged here; checkRow() does
// that later. One known tag is enough to set found, and unknown tags are passed over.
void parseRowForm(const QString& form, ImportRow& row, bool& found)
{
    MyHTMLParser parser;
    parser.isDecodeText = true;
    parser.parse(form);
    const int n = parser.elemV.size();
    for (int i = 0; i < n; ++i) {
        const auto& e = parser.elemV.get(i);
        if (e->isText || !e->isStartTag)
            continue;
        int last = i;
        if (e->tagName == QLatin1String("c")) {
            row.columnV << e->getAttributeValue(QStringLiteral("n"));
            row.sqlValueV << valueAfter(parser, i, last);
            found = true;
        } else if (e->tagName == QLatin1String("short_table")) {
            row.short_table = valueAfter(parser, i, last);
            found = true;
        } else if (e->tagName == QLatin1String("unique")) {
            row.unique = valueAfter(parser, i, last);
            found = true;
        }
        i = last;
    }
}

} // namespace

// ---- Answers ----

MySyncAnswer MySync::importXML(const QString& answerText)
{
    MySyncAnswer answer;
    // An error page of the web server or of PHP arrives as an ordinary answer, so it is recognised
    // by its wording and turned into an error entry. Parsing still goes on afterwards.
    if ((answerText.contains(QLatin1String("Fatal error")) && answerText.contains(QLatin1String(".php"))) ||
        (answerText.contains(QLatin1String("Parse error")) && answerText.contains(QLatin1String(".php"))) ||
        answerText.contains(QLatin1String("error was encountered while trying to use an ErrorDocument")) ||
        answerText.contains(QLatin1String("414 Request-URI Too Long")) ||
        answerText.contains(QLatin1String("503 Service Unavailable")))
        answer.errorV << MyUtil::fordit(QStringLiteral("Please check your internet connection and try it again.")) +
                             QStringLiteral("\n\n") + MyUtil::htmlToPlain(answerText);

    MyHTMLParser parser;
    parser.isDecodeText = true;
    parser.isDecodeAttribute = true;
    parser.parse(answerText);
    event(QStringLiteral("IMPORTSTART"));
    const int n = parser.elemV.size();
    for (int i = 0; i < n; ++i) {
        const auto& e = parser.elemV.get(i);
        if (e->isText || !e->isStartTag)
            continue;
        const QString& tag = e->tagName;
        int last = i;
        if (tag == QLatin1String("dev_id"))
            answer.import_dev_id = syncutil::toLong(valueAfter(parser, i, last));
        else if (tag == QLatin1String("dev_up_id"))
            answer.import_dev_up_id = syncutil::toLong(valueAfter(parser, i, last));
        else if (tag == QLatin1String("reg_email_id"))
            answer.import_reg_email_id = syncutil::toLong(valueAfter(parser, i, last));
        else if (tag == QLatin1String("server_up_id"))
            answer.import_server_up_id = syncutil::toLong(valueAfter(parser, i, last));
        else if (tag == QLatin1String("server_up_id_random"))
            answer.import_server_up_id_random = valueAfter(parser, i, last);
        else if (tag == QLatin1String("email_random"))
            answer.import_email_random = valueAfter(parser, i, last);
        else if (tag == QLatin1String("full_upload"))
            answer.import_full_upload = true;
        else if (tag == QLatin1String("mustcontinue"))
            answer.import_mustcontinue = true;
        else if (tag == QLatin1String("ask_for_delete"))
            answer.import_ask_for_delete = true;
        else if (tag == QLatin1String("reserve")) {
            answer.import_reserve_from = syncutil::toLong(e->getAttributeValue(QStringLiteral("from")));
            answer.import_reserve_to = syncutil::toLong(e->getAttributeValue(QStringLiteral("to")));
        } else if (tag == QLatin1String("tablecount")) {
            answer.import_tablecount.put(e->getAttributeValue(QStringLiteral("short_table")),
                                         syncutil::toLong(e->getAttributeValue(QStringLiteral("count"))));
        } else if (tag == QLatin1String("error")) {
            const QString text = e->getAttributeValue(QStringLiteral("error"));
            // An error tag with an empty attribute does not make the answer a failed one.
            if (!text.isEmpty())
                answer.errorV << text;
        } else if (tag == QLatin1String("xml_data")) {
            ImportRow row;
            row.del = e->getAttributeValue(QStringLiteral("del")).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
            // With nothing after the tag, a row without columns is added, which checkRow() refuses
            // later. An empty text followed by another tag is dropped without a row instead.
            if (i + 1 >= n) {
                answer.importRowV << row;
                continue;
            }
            const QString text = valueAfter(parser, i, last);
            // Set here because the branches below leave with continue and never reach the shared
            // assignment at the end of the loop.
            i = last;
            if (text.isEmpty())
                continue;
            bool found = false;
            // The body is Base64 around a second small markup text, so it gets a parser of its
            // own. If no known tag turns up, an error is recorded and the row is added all the
            // same.
            parseRowForm(MyUtilBase64::officialBase64ToString(text.trimmed()), row, found);
            if (!found)
                answer.errorV << QStringLiteral("xml_data parse error");
            answer.importRowV << row;
            continue;
        }
        i = last;
    }
    event(QStringLiteral("IMPORTEND"));
    return answer;
}

// ---- Forms ----

QString MySync::cdataIfNeeded(const QString& text)
{
    if (!needsCdata(text))
        return text;
    QString inner = text;
    // The end mark inside a text would close the section early, so it is split over two: a]]>b
    // travels as <![CDATA[a]]]]><![CDATA[>b]]>, and valueAfter() joins the two parts again.
    inner.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

// Writes a stored value as one SQL literal, the shape checkedLiteral() accepts on the way back:
// null, a whole number, x'0AFF' for bytes, or quoted text.
QString MySync::getLiteral(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("x'") + QString::fromLatin1(value.toByteArray().toHex().toUpper()) + QLatin1Char('\'');
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough to tell any two doubles apart.
        return QString::number(value.toDouble(), 'g', 17);
    default: {
        const QString text = value.toString();
        const QString quoted = MyDbSQL::quote2(text);
        // The test looks at the raw text, since the quotes around a literal would otherwise force
        // CDATA on each one: abc goes out as 'abc', while it's goes out as 'it''s' inside a CDATA
        // section.
        return needsCdata(text) ? cdataIfNeeded(quoted) : quoted;
    }
    }
}

// The values must stand in the order of columnV, as the SELECT in uploadRows() delivers them; a
// missing one is written as null. The key joins the unique columns with a bar, also in columnV
// order, so the values 4 and 9 give 4|9.
QString MySync::getRowForm(const MySyncTable& table, const QVariantList& values)
{
    QString form;
    QStringList key;
    for (int i = 0; i < table.columnV.size(); ++i) {
        const QVariant value = values.value(i);
        form += QStringLiteral("<c n=\"") + table.columnV.at(i) + QStringLiteral("\">") + getLiteral(value) +
                QStringLiteral("</c>\n");
        if (table.isUniqueColumn(table.columnV.at(i)))
            key << (value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("null"));
    }
    form += QStringLiteral("<short_table>") + table.shortTableName + QStringLiteral("</short_table>\n");
    form += QStringLiteral("<unique>") + cdataIfNeeded(key.join(QLatin1Char('|'))) + QStringLiteral("</unique>");
    return form;
}

// The code is the row's key as sync_deleted stores it, in the place where getRowForm() puts the
// joined key.
QString MySync::getDeletionForm(const QString& shortTableName, const QString& code)
{
    return QStringLiteral("<short_table>") + shortTableName + QStringLiteral("</short_table><unique>") +
           cdataIfNeeded(code) + QStringLiteral("</unique>");
}

QString MySync::encodeBatch(const QString& batch)
{
    // Each form in the batch is Base64 already, so the bars between them cannot occur inside one;
    // this encodes the whole once more. A plus sign would be read as a space in form data, and the
    // dot that replaces it is not in the Base64 alphabet, so the change can be undone.
    return MyUtilBase64::officialStringToBase64(batch).replace(QLatin1Char('+'), QLatin1Char('.'));
}

// Accepts a text only if the whole of it is one literal, because whereOf() and applyRow() join the
// result into SQL. 12, -1.5, x'0aFF' and 'it''s' pass; 1 or 2 and 'a' || 'b' give nullopt. Null
// comes back in lower case, which whereOf() and literalValue() compare with.
std::optional<QString> MySync::checkedLiteral(const QString& literal)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    // Digits come in pairs, so x'' and x'0A' match and x'0' does not.
    static const QRegularExpression hex(QStringLiteral("^[xX]'([0-9A-Fa-f]{2})*'$"));
    static const QRegularExpression text(QStringLiteral("^'((?:[^']|'')*)'$"), QRegularExpression::DotMatchesEverythingOption);
    if (literal.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("null");
    if (number.match(literal).hasMatch() || hex.match(literal).hasMatch())
        return literal;
    const auto m = text.match(literal);
    if (!m.hasMatch())
        return std::nullopt;
    // The quoting is undone and built again with quote2(), so texts from the service are quoted
    // the same way as local ones.
    QString inner = m.captured(1);
    inner.replace(QLatin1String("''"), QLatin1String("'"));
    return MyDbSQL::quote2(inner);
}

// Keeps two kinds of nothing apart: nullopt means the text is no literal, while an invalid
// QVariant inside the optional is a proper null.
std::optional<QVariant> MySync::literalValue(const QString& literal)
{
    const auto checked = checkedLiteral(literal);
    if (!checked)
        return std::nullopt;
    if (*checked == QLatin1String("null"))
        return QVariant();
    if (checked->startsWith(QLatin1Char('\'')))
        return QVariant(checked->mid(1, checked->size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    // For x'0AFF', 7 characters long, this takes 4 from position 2, which leaves 0AFF and so two
    // bytes.
    if (checked->startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        return QVariant(QByteArray::fromHex(checked->mid(2, checked->size() - 3).toLatin1()));
    if (checked->contains(QLatin1Char('.')))
        return QVariant(checked->toDouble());
    return QVariant(checked->toLongLong());
}

// ---- Upload ----

QCoro::Task<bool> MySync::uploadDeletions()
{
    // Batches are built per table and never mix tables. The local deletion records are removed
    // only after the service has accepted the batch that holds them, so after a failure they are
    // still there for a later run.
    for (const auto& table : syncTableV) {
        const MyResultSet rows = table->db->queryRows(
            QStringLiteral("SELECT table_unique_code FROM sync_deleted WHERE table_name=") + MyDbSQL::quote2(table->tableName));
        QString batch;
        QStringList pending;
        // Works on batch and pending by reference, so a call has to be awaited before the loop
        // adds to them again, as both callers do.
        const auto send = [&]() -> QCoro::Task<bool> {
            const auto keys =
                runKeys({{QStringLiteral("xml_data"), encodeBatch(batch)}, {QStringLiteral("programtype"), QString()}});
            const MySyncAnswer answer = co_await request(MySyncProtocol::opDeleteUpload, keys);
            if (answer.isError()) {
                showError(answer.getErrors());
                co_return false;
            }
            for (const QString& statement : pending)
                table->db->execSQL(statement);
            pending.clear();
            batch.clear();
            co_return true;
        };
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (r == 0)
                event(QStringLiteral("DELETE"), syncutil::num(rows.rowCount()));
            const QString code = rows.value(r, 0).toString();
            if (!batch.isEmpty())
                batch += QLatin1Char('|');
            batch += MyUtilBase64::officialStringToBase64(getDeletionForm(table->shortTableName, code));
            // Names the single record rather than the whole table, so a deletion recorded while
            // the request is under way is not lost.
            pending << QStringLiteral("DELETE FROM sync_deleted WHERE table_name=") + MyDbSQL::quote2(table->tableName) +
                           QStringLiteral(" and table_unique_code=") + MyDbSQL::quote2(code);
            // The size is tested after adding, so a batch may exceed the limit by its last form.
            // send() runs only when the first condition holds.
            if (batch.size() > 9999 && !co_await send())
                co_return false;
        }
        if (!batch.isEmpty() && !co_await send())
            co_return false;
    }
    co_return true;
}

// Sends the rows whose mod_up_id lies above dev_up_id: with 41 these are the rows from 42 on.
// Unlike the deletions, one batch can hold rows of several tables, since each form carries its own
// short table name.
QCoro::Task<bool> MySync::uploadRows()
{
    // This mode uploads nothing, yet it returns true because that is no failure.
    if (dev_up_id == DEV_UP_ID_RESTORE_WITH_NO_UPLOAD_FULL_DOWNLOAD)
        co_return true;
    QString batch;
    int rowCount = 0;
    const auto send = [&](const QString& progress) -> QCoro::Task<bool> {
        event(QStringLiteral("UPLOAD"), progress);
        const auto keys =
            runKeys({{QStringLiteral("xml_data"), encodeBatch(batch)}, {QStringLiteral("programtype"), QString()}});
        const MySyncAnswer answer = co_await request(MySyncProtocol::opUpload, keys);
        if (answer.isError()) {
            // Clears the flag that holds back fixItemInconsistency(), so that its next call looks
            // for orphans again, as they may be why the batch was refused.
            storeProperty(QStringLiteral("SYNC_WAS_FIXITEMINCONSISTENCY2"), QStringLiteral("N"));
            showError(answer.getErrors());
            co_return false;
        }
        batch.clear();
        rowCount = 0;
        co_return true;
    };
    for (int t = 0; t < syncTableV.size(); ++t) {
        const auto& table = syncTableV.get(t);
        const MyResultSet rows =
            table->db->queryRows(QStringLiteral("SELECT ") + table->columnV.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                 table->tableName + QStringLiteral(" WHERE mod_up_id >= ") + syncutil::num(dev_up_id + 1));
        // The last row of the last table sends what is left. If that table has no changed rows its
        // loop never runs, and the check after the loops sends the rest.
        const bool lastTable = t == syncTableV.size() - 1;
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (!batch.isEmpty())
                batch += QLatin1Char('|');
            batch += MyUtilBase64::officialStringToBase64(getRowForm(*table, rows.rows.at(r)));
            // Counted when the row enters the batch, before the service has answered.
            uploadedCounts.put(table->shortTableName, uploadedCounts.get(table->shortTableName) + 1);
            if (batch.size() > 39999 || (lastTable && r == rows.rowCount() - 1)) {
                // The progress shows the position within the current table, even if the batch
                // began with rows of an earlier one.
                if (!co_await send(syncutil::num(r + 1) + QLatin1Char('/') + syncutil::num(rows.rowCount())))
                    co_return false;
            } else {
                ++rowCount;
            }
        }
    }
    if (!batch.isEmpty() && !co_await send(syncutil::num(rowCount)))
        co_return false;
    co_return true;
}

// ---- Download ----

QString MySync::checkRow(const ImportRow& row, const MySyncTable* table) const
{
    // Returns an empty text for a row that may be applied. This has to come before whereOf() and
    // applyRow(), which take the value of checkedLiteral() and the column names without testing
    // them again.
    if (!table)
        return QStringLiteral("ERROR: missing short_table in imported row");
    const QString refused = QStringLiteral("ERROR: refused imported row of ") + table->shortTableName + QStringLiteral(": ");
    if (row.columnV.isEmpty() || row.columnV.size() != row.sqlValueV.size())
        return refused + QStringLiteral("no columns");
    QSet<QString> seen;
    int uniques = 0;
    for (int i = 0; i < row.columnV.size(); ++i) {
        const QString own = table->findColumn(row.columnV.at(i));
        if (own.isNull())
            return refused + QStringLiteral("unknown column");
        // Compared in the table's own spelling, so two spellings of one column count as a repeat.
        if (seen.contains(own))
            return refused + QStringLiteral("repeated column");
        seen.insert(own);
        if (table->isUniqueColumn(own))
            ++uniques;
        if (!checkedLiteral(row.sqlValueV.at(i)))
            return refused + QStringLiteral("a value is not one literal");
    }
    // Repeats are refused above, so equal counts mean that each unique column is there exactly
    // once. With a part of the key missing, the condition of whereOf() could match more rows than
    // the one meant.
    if (uniques != table->uniqueColumnV.size())
        return refused + QStringLiteral("the key is missing");
    return QString();
}

// Builds the condition that picks the one row, such as WHERE id=7. A null needs its own form
// because a comparison with = null is never true in SQL. The row must have passed checkRow(), or
// the condition could end up empty.
QString MySync::whereOf(const ImportRow& row, const MySyncTable& table)
{
    QStringList condition;
    for (int i = 0; i < row.columnV.size(); ++i) {
        const QString column = table.findColumn(row.columnV.at(i));
        if (!table.isUniqueColumn(column))
            continue;
        const QString value = *checkedLiteral(row.sqlValueV.at(i));
        condition << (value == QLatin1String("null") ? column + QStringLiteral(" is null")
                                                     : column + QLatin1Char('=') + value);
    }
    return QStringLiteral(" WHERE ") + condition.join(QStringLiteral(" and "));
}

MySyncCopies::Version MySync::versionOf(const ImportRow& row, const MySyncTable& table)
{
    MySyncCopies::Version version;
    // The lower-case keys let the comparisons ask for names such as mod_dev_id whatever the
    // table's spelling is.
    for (int i = 0; i < row.columnV.size(); ++i)
        version.insert(table.findColumn(row.columnV.at(i)).toLower(),
                       literalValue(row.sqlValueV.at(i)).value_or(QVariant()));
    return version;
}

// Writes one checked row: a deletion, an update when the key is already stored, otherwise an
// insert. It opens no transaction and refreshes no cache; download() does both around it.
void MySync::applyRow(const ImportRow& row, const MySyncTable& table)
{
    QStringList assignments, names, values;
    for (int i = 0; i < row.columnV.size(); ++i) {
        const QString column = table.findColumn(row.columnV.at(i));
        const QString value = *checkedLiteral(row.sqlValueV.at(i));
        names << column;
        values << value;
        // Key columns are left out of the assignments, since the condition already fixes their
        // values.
        if (!table.isUniqueColumn(column))
            assignments << column + QLatin1Char('=') + value;
    }
    const QString where = whereOf(row, table);
    MyDictDbSQL& db = *table.db;
    if (row.del) {
        db.execSQL(QStringLiteral("DELETE FROM ") + table.tableName + where);
        return;
    }
    const QVariant count = db.queryValue(QStringLiteral("SELECT count(*) FROM ") + table.tableName + where);
    if (count.isValid() && count.toLongLong() != 0) {
        // A row made of key columns alone has nothing to set, and an UPDATE without assignments
        // would be a syntax error.
        if (!assignments.isEmpty())
            db.execSQL(QStringLiteral("UPDATE ") + table.tableName + QStringLiteral(" SET ") +
                       assignments.join(QStringLiteral(", ")) + where);
    } else {
        db.execSQL(QStringLiteral("INSERT INTO ") + table.tableName + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
}

// Hands the pages to the callback one after another until the service no longer asks to go on. The
// position is local, so a second call starts from the beginning: keepOtherComputersTexts() only
// looks through the rows, download() applies them. An exception from the callback ends the loop
// and reaches the awaiting caller.
QCoro::Task<bool> MySync::downloadPages(const std::function<void(const MySyncAnswer&)>& page)
{
    QString lastShort, lastUnique;
    for (;;) {
        auto keys = runKeys({{QStringLiteral("programtype"), QString()}});
        // The first request carries no position.
        if (!lastUnique.isEmpty()) {
            keys.append({QStringLiteral("last_short_table_name"), lastShort});
            keys.append({QStringLiteral("last_table_unique_code"), lastUnique});
        }
        const MySyncAnswer answer = co_await request(MySyncProtocol::opDownload, keys);
        if (answer.isError()) {
            showError(answer.getErrors());
            co_return false;
        }
        page(answer);
        // The keys of the page's last row, applied or left out: the next page goes on after it.
        if (!answer.importRowV.isEmpty()) {
            lastShort = answer.importRowV.last().short_table;
            lastUnique = answer.importRowV.last().unique;
        }
        if (!answer.import_mustcontinue)
            co_return true;
    }
}

// Looks for a row that is new, marked with mod_up_id 0 or stamped above dev_up_id, or for a
// deletion record, and stops at the first table that has one. With dev_up_id 41 a row stamped 42
// counts and one stamped 41 does not.
bool MySync::hasChangesHere() const
{
    for (const auto& table : syncTableV) {
        // A new row too: it may belong to an entry another computer deleted.
        const QVariant count = table->db->queryValue(
            QStringLiteral("SELECT count(*) FROM ") + table->tableName +
            QStringLiteral(" WHERE mod_dev_id = 0 or mod_up_id = 0 or mod_up_id > ") + syncutil::num(dev_up_id));
        const QVariant deleted = table->db->queryValue(
            QStringLiteral("SELECT count(*) FROM sync_deleted WHERE table_name = ?"), {table->tableName});
        if (count.toLongLong() > 0 || deleted.toLongLong() > 0)
            return true;
    }
    return false;
}

// Reads the waiting pages without applying their rows, to find where an upload from here would
// overwrite another computer's text. Rows deleted there but changed here are marked to go up
// again, texts changed on both sides are planned as copies, and entries deleted here but changed
// there get a copy and a deletion record. The copies are written after the last page; if a request
// fails, none are.
QCoro::Task<bool> MySync::keepOtherComputersTexts()
{
    // Only a device in step with the cloud uploads over rows another one changed.
    if (dev_up_id <= 0 || !hasChangesHere())
        co_return true;
    MySyncCopies copies;
    QSet<QString> staying;
    const bool answered = co_await downloadPages([&](const MySyncAnswer& answer) {
        for (const ImportRow& row : answer.importRowV) {
            const auto table = findTable(row.short_table);
            // A bad row is told by the download.
            if (!checkRow(row, table.get()).isEmpty())
                continue;
            MyDictDbSQL& db = *table->db;
            const auto here = MySyncCopies::stored(*table, whereOf(row, *table));
            if (row.del) {
                // Deleted there, changed here since: this computer syncs last, so what it
                // changed stays, whole, and goes up again.
                const auto anchor = here ? MySyncCopies::anchorOf(*table, *here) : std::nullopt;
                // An entry can reach this point through several of its deleted rows; staying makes
                // sure it is reported and marked only once.
                if (!anchor || staying.contains(anchor->key()) || !MySyncCopies::changedHere(db, *anchor, dev_up_id))
                    continue;
                staying.insert(anchor->key());
                MySyncKeptCopy kept;
                kept.entry = MySyncCopies::describe(db, *anchor, kept.named);
                kept.thisComputers = true;
                kept.reason = MySyncKeptReason::StaysHere;
                result.keptCopyV << kept;
                MySyncCopies::uploadAgain(db, *anchor);
                continue;
            }
            const auto theirs = versionOf(row, *table);
            // This computer's own earlier upload coming back is no other computer's text.
            if (theirs.value(QStringLiteral("mod_dev_id")).toLongLong() == dev_id)
                continue;
            if (here) {
                // Their text is planned only if the stored row has been stamped by a device, was
                // changed here and really differs. The false goes with the other computer's
                // version; download() passes true with this one's.
                if (here->value(QStringLiteral("mod_dev_id")).toLongLong() != 0 &&
                    MySyncCopies::changedHere(*here, dev_up_id) && MySyncCopies::differs(*here, theirs))
                    copies.plan(*table, theirs, false);
                continue;
            }
            // Deleted here, changed there: the deletion goes up as this computer's, over
            // every row of it, and the other computer's text stays as a copy.
            const auto anchor = MySyncCopies::anchorOf(*table, theirs);
            if (!anchor || !MySyncCopies::deletedHere(db, *anchor))
                continue;
            copies.plan(*table, theirs, false, MySyncKeptReason::DeletedHere);
            db.execSQL(
                QStringLiteral("INSERT OR IGNORE INTO sync_deleted (table_name, table_unique_code) VALUES (?, ?)"),
                {table->tableName, row.unique});
        }
    });
    if (!answered)
        co_return false;
    result.keptCopyV << copies.write();
    co_return true;
}

// Applies the pages row by row, with the comparison against the stored row coming before each
// write. The new position is stored at the very end, so a failed request or an exception leaves
// DEV_UP_ID as it was.
QCoro::Task<bool> MySync::download()
{
    qint64 total = 0;
    QSet<const MySyncTable*> reported;
    QSet<MyDictDbSQL*> touched;
    // Keys of the rows already written in this run. If a row comes twice, the second is not
    // compared with the first as though that were a text typed here.
    QSet<QString> applied;
    // This computer's texts that downloaded rows replace; written once no page can land on their ids.
    MySyncCopies copies;
    QSet<QString> kept;
    MySyncKeptElsewhere elsewhere;
    // Text typed since the run began is stored first, so it counts as a change made here.
    if (AppUIUtil::myPanels().notePanel)
        MyDictPanelInterface::instance().saveNoteContent(false);
    const bool answered = co_await downloadPages([&](const MySyncAnswer& answer) {
        total += answer.importRowV.size();
        // The database with the open transaction, at most one at a time. It is committed at the
        // end of each page, so none stays open while the next page is awaited.
        MyDictDbSQL* current = nullptr;
        const auto commitCurrent = [&current] {
            if (current)
                current->commitTransaction();
            // Reached only if the commit succeeded; after a throw current is still set, and the
            // handler below tries once more.
            current = nullptr;
        };
        try {
            for (int i = 0; i < answer.importRowV.size(); ++i) {
                const ImportRow& row = answer.importRowV.at(i);
                if (i == 0)
                    event(QStringLiteral("DOWNLOAD"), syncutil::num(total));
                const auto found = findTable(row.short_table);
                // One bad row must not hold up the account's other rows, now or at any later sync.
                if (const QString problem = checkRow(row, found.get()); !problem.isEmpty()) {
                    result.skippedRowV << problem;
                    continue;
                }
                const MySyncTable& table = *found;
                if (!reported.contains(&table)) {
                    reported.insert(&table);
                    event(QStringLiteral("CHANGEDTABLE"), table.tableName, &table);
                }
                if (table.db.get() != current) {
                    commitCurrent();
                    current = table.db.get();
                    current->beginTransaction();
                    touched.insert(current);
                }
                const QString where = whereOf(row, table);
                // The short name is needed because the same condition, such as id=7, occurs in
                // several tables and databases.
                const QString key = table.shortTableName + where;
                // Has to be read before applyRow(), which replaces or deletes this version.
                const auto here = MySyncCopies::stored(table, where);
                const auto theirs = versionOf(row, table);
                if (here && !applied.contains(key)) {
                    if (row.del)
                        keepTextDeletedThere(table, *here, copies, kept);
                    else if (MySyncCopies::changedHere(*here, start_dev_up_id) && MySyncCopies::differs(*here, theirs))
                        copies.plan(table, *here, true);
                    // A text of this computer's, passed on before: the other one may have kept it as a copy.
                    if (here->value(QStringLiteral("mod_dev_id")).toLongLong() == dev_id &&
                        !MySyncCopies::changedHere(*here, start_dev_up_id) &&
                        (row.del || (theirs.value(QStringLiteral("mod_dev_id")).toLongLong() != dev_id &&
                                     MySyncCopies::differs(*here, theirs))))
                        elsewhere.replaced(table, *here, row.del);
                }
                // A row that is new to this computer is noted as well, since elsewhere gives its
                // findings only after the last page.
                if (!here && !row.del)
                    elsewhere.arrived(table, theirs);
                applied.insert(key);
                applyRow(row, table);
                // An editor that shows the text follows what the announcement names.
                if (!row.del && table.tableName.compare(QLatin1String("item_content"), Qt::CaseInsensitive) == 0)
                    table.db->recordItem(int(syncutil::toLong(row.unique)));
            }
            commitCurrent();
        } catch (...) {
            // The rows applied before the failure are committed, not undone, and the caches are
            // refreshed before the exception goes on.
            try {
                commitCurrent();
            } catch (...) {
                // The first failure is the one rethrown below; a second adds nothing.
            }
            for (MyDictDbSQL* db : touched)
                db->initCache();
            throw;
        }
        // Rows written behind the stores' backs: their cached ids and counts are stale.
        for (MyDictDbSQL* db : touched)
            db->initCache();
    });
    if (!answered)
        co_return false;
    // The copies come before the new position, so if writing them throws, DEV_UP_ID has not moved
    // on.
    result.keptCopyV << copies.write() << elsewhere.found();
    dev_up_id = server_up_id;
    storeProperty(QStringLiteral("DEV_UP_ID"), syncutil::num(dev_up_id));
    event(QStringLiteral("END"));
    storeProperty(QStringLiteral("LAST_SYNC_DATETIME"), MyUtil::getInstallDateTimeString(MyUtil::getTodayNow()));
    co_return true;
}

void MySync::keepTextDeletedThere(const MySyncTable& table, const MySyncCopies::Version& here, MySyncCopies& copies,
                                  QSet<QString>& kept) const
{
    // Deleted there, changed here: the deletion is applied, and this computer's
    // text, read while all of it is still stored, stays as a copy.
    const auto anchor = MySyncCopies::anchorOf(table, here);
    // One entry can lose several rows in a download. The first that gets past this test plans the
    // copy, and kept turns the others away.
    if (!anchor || kept.contains(anchor->key()) || !MySyncCopies::changedHere(*table.db, *anchor, start_dev_up_id))
        return;
    kept.insert(anchor->key());
    const auto whole = findTable(anchor->shortTable());
    // The deleted row may be only a part of the entry, so the row the anchor names is looked up by
    // its id. If it is no longer stored, or its table is not known, the version passed in is kept
    // instead.
    const auto row =
        whole ? MySyncCopies::stored(*whole, QStringLiteral(" WHERE id=") + QString::number(anchor->id)) : std::nullopt;
    if (row)
        copies.plan(*whole, *row, true, MySyncKeptReason::DeletedThere);
    else
        copies.plan(table, here, true, MySyncKeptReason::DeletedThere);
}
