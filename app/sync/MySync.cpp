/*
 * Runs one synchronization of the local tables with the sync service and puts its outcome into a
 * report. sync() goes through fixed stages: connect, keep the texts of other computers, reserve
 * ids, mark changes, upload deletions, upload rows, download; a stage that returns false ends the
 * run. connectAndPrepare() obtains the device id, the run's number server_up_id and its token, on
 * which the later stages depend. In the rows, mod_dev_id 0 means not yet claimed by a device and
 * mod_up_id 0 not yet stamped with a run; stages search for these zeros and replace them, so their
 * order matters.
 */
#include "sync/MySync.h"

#include "sync/MySyncUtil.h"

#include "sync/MyIOException.h"
#include "sync/MyRegCodeLoginDialog.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncProtocol.h"
#include "sync/MySyncTables.h"
#include "sync/MySyncViews.h"

#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MySyncInterface.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <limits>

MySync::MySync(MyVector<std::shared_ptr<MySyncTable>> tables, MySyncDisplayThread* runner)
    : syncTableV(std::move(tables)), displayThread(runner)
{
    email = property(QStringLiteral("USEREMAIL"));
    // With a keyring in use this is empty unless the login store was loaded before the object is
    // built.
    pwbc = MyRegLoginStore::get();
    const QString random = property(QStringLiteral("EMAIL_RANDOM"));
    if (!random.isNull())
        email_random = random;
    dev_id = syncutil::toLong(property(QStringLiteral("DEV_ID"), QStringLiteral("0")));
    // dev_id and dev_up_id change while connecting; the start values keep what was stored before,
    // for the later decisions about the first run and about a restore.
    start_dev_id = dev_id;
    dev_up_id = syncutil::toLong(property(QStringLiteral("DEV_UP_ID"), QStringLiteral("0")));
    start_dev_up_id = dev_up_id;
}

namespace {

/// The words between an entry and the name of its copy.
QString keptAsKey(const MySyncKeptCopy& c)
{
    // The two deletion cases have one text each. For BothChanged the side whose text went into the
    // copy decides, and StaysHere is handled in getText() before this function is asked.
    switch (c.reason) {
    case MySyncKeptReason::DeletedHere:
        return QStringLiteral("deleted_on_this_computer_but_changed_on_another_one__its_text_is_kept_as");
    case MySyncKeptReason::DeletedThere:
        return QStringLiteral("deleted_on_another_computer__the_text_of_this_computer_is_kept_as");
    case MySyncKeptReason::BothChanged:
    case MySyncKeptReason::StaysHere:
        break;
    }
    return c.thisComputers
               ? QStringLiteral("replaced_by_the_text_of_another_computer__the_text_of_this_computer_is_kept_as")
               : QStringLiteral("also_changed_on_another_computer__its_text_is_kept_as");
}

} // namespace

// Puts one paragraph per kept entry, then the rows left out, then the new cloud counts, separated
// by blank lines. The text is empty when there is nothing to tell.
QString MySyncResult::getText() const
{
    const auto quoted = [](const QString& text) { return QStringLiteral("\u201C") + text + QStringLiteral("\u201D"); };
    QStringList parts;
    for (const MySyncKeptCopy& c : keptCopyV) {
        const QString entry = c.named ? quoted(c.entry) : c.entry;
        // The reason StaysHere is tested first, as it has a sentence of its own whether or not a
        // copy is named. After that an empty copy name means that no copy can be pointed to, and
        // the rest names it: an entry "house" with the copy "house 2" ends in the quoted "house 2"
        // and a full stop.
        if (c.reason == MySyncKeptReason::StaysHere)
            parts << entry + QStringLiteral(": ") +
                         syncviews::tr(
                             QStringLiteral("deleted_on_another_computer_but_changed_on_this_one__so_it_stays_"));
        else if (c.copy.isEmpty())
            parts
                << entry + QStringLiteral(": ") +
                       syncviews::tr(
                           c.reason == MySyncKeptReason::BothChanged
                               ? QStringLiteral("changed_on_this_computer_and_on_another_one__both_versions_are_kept_")
                               : QStringLiteral(
                                     "deleted_on_one_computer_and_changed_on_the_other__the_changed_version_is_kept_"));
        else
            parts << entry + QStringLiteral(": ") + syncviews::tr(keptAsKey(c)) + QLatin1Char(' ') + quoted(c.copy) +
                         QLatin1Char('.');
    }
    if (!skippedRowV.isEmpty()) {
        // The first reasons tell what is wrong; a long list would only hide the rest of the report.
        QStringList shown = skippedRowV.mid(0, 5);
        // With 8 rows left out the report shows the number 8, five reasons and "..."; with 5 rows
        // all reasons stand there without the dots.
        if (skippedRowV.size() > 5)
            shown << QStringLiteral("...");
        parts << syncviews::tr(QStringLiteral("Rows_from_the_cloud_that_could_not_be_applied_were_left_out")) +
                     QStringLiteral(": ") + QString::number(skippedRowV.size()) + QLatin1Char('\n') +
                     shown.join(QLatin1Char('\n'));
    }
    if (cloudCounts)
        parts << syncviews::tr(QStringLiteral(
                     "The_synchronized_data_stored_in_the_cloud_was_replaced_by_the_data_of_this_computer")) +
                     QLatin1Char(':') + syncviews::countLines(*cloudCounts);
    return parts.join(QStringLiteral("\n\n"));
}

QString MySync::property(const QString& name, const QString& def)
{
    return AppUtil::getSysDataDb()->getProperty(name, def);
}

void MySync::storeProperty(const QString& name, const QString& value)
{
    AppUtil::getSysDataDb()->setProperty(name, value);
}

// Does nothing when the object was built without a display thread, so the stages can report
// progress without testing for one.
void MySync::event(const QString& name, const QString& value, const MySyncTable* table)
{
    if (displayThread)
        displayThread->displayMessage(QStringLiteral("Sync"), name, value, table);
}

void MySync::showError(const QString& text) { MyUtil::msgError2(MyUtil::fordit(syncutil::title()), text); }

// Counts under the short table names, the names also sent to the service on connecting, so that
// the question about deleting can show both sides. A count that cannot be read is given as 0.
MyHashMap<QString, qint64> MySync::getLocalTablesCount()
{
    MyHashMap<QString, qint64> counts;
    for (const auto& table : syncTableV) {
        const QVariant v = table->db->queryValue(QStringLiteral("SELECT count(*) FROM ") + table->tableName);
        counts.put(table->shortTableName, v.isValid() ? v.toLongLong() : 0);
    }
    return counts;
}

// Ignores upper and lower case and returns null for an unknown name, which the caller has to test.
std::shared_ptr<MySyncTable> MySync::findTable(const QString& shortName) const
{
    for (const auto& table : syncTableV)
        if (table->shortTableName.compare(shortName, Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

// Puts the run's number and token in front of the keys of a single request. Both are set by
// connectAndPrepare(), so it has to succeed first.
syncutil::RequestKeys MySync::runKeys(std::initializer_list<std::pair<QString, QString>> more) const
{
    syncutil::RequestKeys keys{{QStringLiteral("server_up_id"), syncutil::num(server_up_id)},
                               {QStringLiteral("server_up_id_random"), server_up_id_random.value_or(QString())}};
    keys.append(more);
    return keys;
}

// A failed transfer leaves as MyIOException, but an error reported by the service comes back
// inside the answer, so each caller tests isError() before using the values.
QCoro::Task<MySyncAnswer> MySync::request(const QString& operation, const syncutil::RequestKeys& keys)
{
    // Every request is a form post: the account and the run's token travel
    // in the body, never in the address.
    const QString url =
        syncutil::requestUrl(MySyncConfig::getSyncBaseUrl(), MySyncProtocol::syncService, operation, keys);
    QString answer;
    try {
        answer = co_await MyUtilHttp::getHttpUrlData(url, QStringLiteral("UTF-8"), true, MyHttpAnswer::SyncPage);
    } catch (const MyHttpTooLargeError&) {
        // The service's doing, not the connection's.
        throw;
    } catch (const MyException& e) {
        throw MyIOException(e.message());
    }
    co_return importXML(answer);
}

// The stages show their own errors, so a false result just ends the run here. Exceptions from the
// requests are not caught and reach the caller.
QCoro::Task<> MySync::sync(bool fullUpload)
{
    if (email.isEmpty()) {
        showError(MyUtil::fordit(QStringLiteral("You must fill in the e-mail field.")));
        co_return;
    }
    bool restarted = false;
    // After a restart the inner sync(true) has already done the whole run; going on would do the
    // stages a second time.
    if (!co_await connectAndPrepare(fullUpload, restarted) || restarted)
        co_return;
    if (!co_await keepOtherComputersTexts())
        co_return;
    if (!co_await reserveIds())
        co_return;
    // Must come after reserveIds(): this step gives the remaining rows with mod_dev_id 0 a device
    // id, and reserveIds() finds new rows by that very 0.
    const bool marked = markChanges();
    // Stored even when the marking failed, because reserveIds() may already have claimed rows
    // under this dev_id and the next run has to continue with the same one.
    storeProperty(QStringLiteral("DEV_ID"), syncutil::num(dev_id));
    storeProperty(QStringLiteral("DEV_UP_ID"), syncutil::num(dev_up_id));
    if (!marked)
        co_return;
    if (!co_await uploadDeletions())
        co_return;
    if (!co_await uploadRows())
        co_return;
    // Tests the start value, since connecting may have changed dev_up_id. The counts enter the
    // report only after the download succeeded too.
    if (co_await download() && start_dev_up_id == DEV_UP_ID_RESTORE_WITH_DELETE_SYNC)
        result.cloudCounts = uploadedCounts;
}

// False means that the run ends and the user has been told by a message or a dialog. True with
// restarted set means that a complete run has already taken place inside this call; only true
// without it lets the caller continue.
QCoro::Task<bool> MySync::connectAndPrepare(bool fullUpload, bool& restarted)
{
    event(QStringLiteral("CONNECT"), MyUtil::fordit(QStringLiteral("E-mail")) + QStringLiteral(": ") + email);
    QStringList shortNames;
    for (const auto& table : syncTableV)
        shortNames << table->shortTableName;
    syncutil::RequestKeys keys{{QStringLiteral("email"), email},
                               {QStringLiteral("pwbc"), pwbc},
                               {QStringLiteral("email_random"), email_random.value_or(QString())},
                               {QStringLiteral("all_short_table_names"), shortNames.join(QLatin1Char('|'))},
                               {QStringLiteral("dev_id"), syncutil::num(dev_id)},
                               {QStringLiteral("dev_up_id"), syncutil::num(dev_up_id)},
                               {QStringLiteral("host1"), MyUtil::getHostName()},
                               {QStringLiteral("host2"), MyUtil::getHostName2()},
                               {QStringLiteral("language"), MyLanguageUtil::getCurLanguageCode()},
                               {QStringLiteral("hostlanguage"), MyLanguageUtil::getLocaleLanguage()},
                               {QStringLiteral("platform"), MyRegWeb::getPlatformStr()},
                               {QStringLiteral("programversion"), QStringLiteral("9.5.0")},
                               {QStringLiteral("programtype"), QString()},
                               {QStringLiteral("computer"), MyUtil::getComputerName()},
                               {QStringLiteral("dbstruversion"), AppUtil::getSysDataDb()->getDefStruVersion()}};
    if (fullUpload)
        keys.append({QStringLiteral("full_upload"), QStringLiteral("Y")});
    MySyncAnswer answer = co_await request(MySyncProtocol::opConnect, keys);
    if (answer.isError()) {
        // A refused password leads to the account dialog, where it can be corrected; other errors
        // are shown as a message.
        if (answer.getErrors().contains(MySyncProtocol::incorrectPassword))
            postOpenAccountDialog();
        else
            showError(answer.getErrors());
        co_return false;
    }

    // In this restore mode the noted local deletions are dropped, and rows without a device get
    // this one's id. reserveIds() then finds no new rows and renumbers nothing.
    if (dev_up_id == DEV_UP_ID_RESTORE_WITH_NO_UPLOAD_FULL_DOWNLOAD) {
        if (answer.import_dev_id != 0 && answer.import_dev_id != dev_id)
            dev_id = answer.import_dev_id;
        for (const auto& table : syncTableV) {
            table->db->execSQL(QStringLiteral("DELETE FROM sync_deleted"));
            table->db->execSQL(QStringLiteral("UPDATE ") + table->tableName + QStringLiteral(" SET mod_dev_id = ") +
                               syncutil::num(dev_id) + QStringLiteral(" WHERE mod_dev_id = 0"));
        }
    }

    // The service can ask for a full upload. The test of fullUpload keeps the inner run from
    // restarting again, so there is at most one repetition.
    if (answer.import_full_upload && !fullUpload) {
        // Only a positive value is reset; the other values, such as 0, stay as they are.
        if (dev_up_id > 0) {
            dev_up_id = 0;
            storeProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("0"));
        }
        // Puts the rows of all tables under this device's id, whichever device wrote them. If that
        // fails, the restart is given up and the user sees the error.
        try {
            for (const auto& table : syncTableV)
                table->db->execSQL(QStringLiteral("UPDATE ") + table->tableName + QStringLiteral(" SET mod_dev_id = ") +
                                   syncutil::num(dev_id) + QStringLiteral(" WHERE mod_dev_id <> ") + syncutil::num(dev_id));
        } catch (...) {
            MyUtil::msgError(syncutil::title(), std::current_exception());
            co_return false;
        }
        restarted = true;
        co_await sync(true);
        co_return true;
    }

    if (answer.import_dev_id <= 0) {
        showError(QStringLiteral("ERROR: imported dev_id can not be 0"));
        co_return false;
    }
    if (answer.import_reg_email_id == 0) {
        showError(QStringLiteral("ERROR: imported reg_email_id can not be 0"));
        co_return false;
    }
    // Has to be positive: markChanges() writes this number over mod_up_id 0, and a 0 here would
    // leave changed rows looking unmarked.
    if (answer.import_server_up_id <= 0) {
        showError(QStringLiteral("ERROR: imported server_up_id can not be 0"));
        co_return false;
    }
    // Every later request carries the run's token; without one nothing could be sent.
    if (answer.import_server_up_id_random.isEmpty() && !server_up_id_random) {
        showError(QStringLiteral("ERROR: imported server_up_id_random can not be empty"));
        co_return false;
    }

    if (dev_id != answer.import_dev_id)
        dev_id = answer.import_dev_id;
    // A 0 in the answer means no new value, so the current one stays.
    if (answer.import_dev_up_id != 0 && answer.import_dev_up_id != dev_up_id)
        dev_up_id = answer.import_dev_up_id;
    storeProperty(QStringLiteral("REG_EMAIL_ID"), syncutil::num(answer.import_reg_email_id));
    server_up_id = answer.import_server_up_id;
    // An empty token keeps the one received earlier; the check above ensures that there is one.
    if (!answer.import_server_up_id_random.isEmpty())
        server_up_id_random = answer.import_server_up_id_random;
    if (!answer.import_email_random.isEmpty()) {
        email_random = answer.import_email_random;
        storeProperty(QStringLiteral("EMAIL_RANDOM"), answer.import_email_random);
    }

    // "ASK" means that the question is still open, an empty text that it has not been asked. Any
    // other value skips the question for this run and is then cleared below.
    const QString ask = property(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
    if (ask == QLatin1String("ASK") || ask.isEmpty()) {
        qint64 serverCount = 0;
        if (ask == QLatin1String("ASK"))
            answer.import_ask_for_delete = true;
        else
            for (const auto& [name, count] : answer.import_tablecount.map)
                serverCount += count;
        // Asks when the question is open, when the service demands it, or when a computer without
        // a device id meets a filled cloud. With DEV_ID 0 and tables of 120 and 30 rows,
        // serverCount is 150 and the question appears; with DEV_ID 7 the same counts do not cause
        // it.
        if (answer.import_ask_for_delete || (start_dev_id == 0 && serverCount > 0)) {
            const auto local = getLocalTablesCount();
            // Stored before the dialog is shown, so a run started without an answer asks again.
            // The run ends here before any row is uploaded or downloaded.
            storeProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral("ASK"));
            MySyncDisplayThread::showSyncAskForDelete(answer.import_tablecount, local);
            co_return false;
        }
    }
    storeProperty(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral(""));
    co_return true;
}

void MySync::postOpenAccountDialog()
{
    // The posted function may run after this object is gone, so it captures nothing. It also
    // catches its own errors, as a try block around the post would no longer be active by then.
    MyUtil::post([] {
        try {
            // The dialog says why it opened: no error box, yet not without a word.
            MyRegCodeLoginDialog::markStoredPasswordRefused();
            MySyncInterface::instance().openLoginDialog({});
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

// Replaces the local ids of new rows by ids the service reserves, one request per table with such
// rows. False means that an error was shown; tables finished before it keep their new ids.
QCoro::Task<bool> MySync::reserveIds()
{
    for (const auto& table : syncTableV) {
        // Tables without an id of their own need no reservation; their new rows get the device id
        // in markChanges().
        if (!table->hasOwnId)
            continue;
        // The renumbering works on a single id column, so a table with none or with several unique
        // columns cannot be handled.
        if (table->uniqueColumnV.size() != 1) {
            showError(QStringLiteral("Internal ERROR: ") + table->tableName + QStringLiteral(" : too many UNIQUE fields!"));
            co_return false;
        }
        const QString column = table->uniqueColumnV.first();
        QList<qint64> newIds;
        // The ascending order matters below: the position in this list decides which reserved id a
        // row gets.
        for (const QVariantList& row :
             table->db->queryRows(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table->tableName +
                                  QStringLiteral(" WHERE mod_dev_id=0  ORDER by ") + column)
                 .rows)
            newIds << row.value(0).toLongLong();
        if (newIds.isEmpty())
            continue;
        // Looks at the same unclaimed rows as the list, so this is the highest new id and not the
        // highest id of the whole table.
        const QVariant maxValue = table->db->queryValue(QStringLiteral("SELECT max(") + column + QStringLiteral(") FROM ") +
                                                        table->tableName + QStringLiteral(" WHERE mod_dev_id=0"));
        const qint64 maxId = maxValue.isValid() ? maxValue.toLongLong() : 0;
        const auto keys = runKeys({{QStringLiteral("programtype"), QString()},
                                   {QStringLiteral("table_max_id"), syncutil::num(maxId)},
                                   {QStringLiteral("reserve_count"), syncutil::num(newIds.size())},
                                   {QStringLiteral("short_table_name"), table->shortTableName}});
        const MySyncAnswer answer = co_await request(MySyncProtocol::opReserve, keys);
        if (answer.isError()) {
            showError(answer.getErrors());
            co_return false;
        }
        if (answer.import_reserve_from == 0) {
            showError(QStringLiteral("Internal ERROR: import_reserve_from == 0"));
            co_return false;
        }
        if (answer.import_reserve_to == 0) {
            showError(QStringLiteral("Internal ERROR: import_reserve_to == 0"));
            co_return false;
        }
        // The stores' ids are ints: a range beyond them would renumber rows onto ids that wrap round.
        constexpr qint64 lastId = std::numeric_limits<int>::max();
        // The last id handed out is import_reserve_from + count - 1. With 3 new rows the range may
        // start at 2147483645 at the latest, as the third row then gets 2147483647, the largest
        // int. Zero and negative starts are refused too.
        if (answer.import_reserve_from <= 0 || answer.import_reserve_from > lastId ||
            answer.import_reserve_to > lastId || answer.import_reserve_from > lastId - (newIds.size() - 1)) {
            showError(QStringLiteral("Internal ERROR: the reserved range ") +
                      syncutil::num(answer.import_reserve_from) + QStringLiteral("-") +
                      syncutil::num(answer.import_reserve_to) + QStringLiteral(" lies outside the ids of ") +
                      table->tableName);
            co_return false;
        }
        // A range smaller than asked for would leave rows on ids nobody reserved.
        if (answer.import_reserve_to - answer.import_reserve_from + 1 < newIds.size()) {
            showError(QStringLiteral("Internal ERROR: the reserved range is too small for ") + table->tableName);
            co_return false;
        }
        // Goes from the highest id down so that a target is free when it is needed. Rows 1, 2, 3
        // with a range from 2 become 3 -> 4, 2 -> 3, 1 -> 2; upwards, row 1 would land on the 2
        // still in use.
        for (qsizetype i = newIds.size() - 1; i >= 0; --i) {
            const qint64 newId = answer.import_reserve_from + i;
            if (newId == newIds.at(i))
                continue;
            // Claiming a row that kept its local id would clash with another device's rows.
            if (!MySyncTables::renumberTableID(*table, newIds.at(i), newId)) {
                showError(QStringLiteral("ERROR: ") + table->tableName + QStringLiteral(" ") + syncutil::num(newIds.at(i)) +
                          QStringLiteral(" -> ") + syncutil::num(newId) + QStringLiteral(": the row could not be renumbered"));
                co_return false;
            }
        }
        // Comes after the loop because it removes the mark by which new rows are found. If it ran
        // first and a renumbering failed, the next run would not see the rows still on local ids.
        table->db->execSQL(QStringLiteral("UPDATE ") + table->tableName + QStringLiteral(" SET mod_dev_id = ") +
                           syncutil::num(dev_id) + QStringLiteral(" WHERE mod_dev_id = 0"));
    }
    co_return true;
}

// Stamps the rows changed since the last run with this run's number. With server_up_id 57, a row
// at 0 becomes 57, one at 60 is lowered to 57 and one at 40 stays. An error is shown and gives
// false, which ends the run before anything is uploaded.
bool MySync::markChanges()
{
    try {
        for (const auto& table : syncTableV) {
            const QString& name = table->tableName;
            table->db->execSQL(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET mod_up_id = ") + syncutil::num(server_up_id) +
                               QStringLiteral(", mod_dev_id = ") + syncutil::num(dev_id) +
                               QStringLiteral(" WHERE mod_up_id = 0 and mod_up_id <> ") + syncutil::num(MOD_UP_ID_DONOTSEND));
            // No row may carry a number above the current run; such a row would seem to come from
            // a run that has not happened yet.
            table->db->execSQL(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET mod_up_id = ") + syncutil::num(server_up_id) +
                               QStringLiteral(" WHERE mod_up_id > ") + syncutil::num(server_up_id));
            // Catches the rows that have a run number but no device yet, which the first statement
            // passes over.
            table->db->execSQL(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET mod_dev_id = ") + syncutil::num(dev_id) +
                               QStringLiteral(" WHERE mod_dev_id = 0"));
        }
    } catch (...) {
        MyUtil::msgError(syncutil::title(), std::current_exception());
        return false;
    }
    return true;
}
