/*
 * Keeps the program's own data in an SQL database: download sites and their module catalogue,
 * audio Bibles, news items, and the tables for meditation and language learning. The schema comes
 * from definitions that getTableDefs adds to those of the base class. Where a whole row is stored
 * under a given id, an id below 1 means a new row, which gets the highest id plus one. Dates pass
 * through dateValue and parseDate as fixed-format text. Detail rows point to their parent by id
 * alone, and deleting a parent does not delete them.
 */
#include "db/MySysDataDbSQL.h"

#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilBase64.h"

namespace {

const QString kInteger = QStringLiteral("INTEGER");
const QString kVarchar = QStringLiteral("VARCHAR");
const QString kProgramVersion = QStringLiteral(LUMENVERSE_VERSION);

// The types are passed as pointers and read during the call, so they must point to strings that
// live that long. Unique indexes are added before the plain ones, and a table without plain
// indexes can leave out the last argument.
MyDbSQLTable makeTable(const char* name, std::initializer_list<std::pair<const char*, const QString*>> columns,
                       std::initializer_list<std::pair<const char*, QStringList>> unique,
                       std::initializer_list<std::pair<const char*, QStringList>> plain = {})
{
    MyDbSQLTable t(QString::fromLatin1(name));
    for (const auto& [column, type] : columns)
        t.addDef(QString::fromLatin1(column), *type);
    for (const auto& [index, cols] : unique)
        t.addIndex(QStringLiteral("UNIQUE INDEX"), QString::fromLatin1(index), cols);
    for (const auto& [index, cols] : plain)
        t.addIndex(QStringLiteral("INDEX"), QString::fromLatin1(index), cols);
    return t;
}

// Only a missing or null value gives the fallback; text that is not a number gives 0, as QVariant
// converts it.
int toInt(const QVariant& v, int fallback)
{
    if (!v.isValid() || v.isNull())
        return fallback;
    return v.toInt();
}

QString toText(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Without a value the column becomes NULL, which stays distinct from a stored 0.
QVariant optionalInt(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

bool stringToBoolean(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("yes") ||
           v == QLatin1String("y") || v == QLatin1String("1");
}

} // namespace

// DeferOpen leaves the opening to this body. Virtual calls made from the base constructor would
// not reach the overrides of this class; those made from here do.
MySysDataDbSQL::MySysDataDbSQL(const QString& path, bool create) : MyDbSQL(DeferOpen{}) { openAndPrepare(path, create); }

MySysDataDbSQL::~MySysDataDbSQL() noexcept = default;

QString MySysDataDbSQL::getDefStruVersion() { return QStringLiteral("2.0"); }

QList<MyDbSQLTable> MySysDataDbSQL::getTableDefs()
{
    QList<MyDbSQLTable> defs = MyDbSQL::getTableDefs();
    defs << getAudioBibleTable() << getAudioBibleDetailTable() << getDownloadTable() << getDownloadDetailTable()
         << getMeditationCategoryTable() << getMeditationTaskTable() << getBlogTable() << getLanguagelearningTable()
         << getLanguagelearningDetailTable();
    return defs;
}

void MySysDataDbSQL::updateDb()
{
    // An error from the base update ends here and is not thrown on, so the caller continues as
    // after a success and cannot tell the difference.
    try {
        MyDbSQL::updateDb();
    } catch (...) {
        // The settings stay usable on the old schema; the user is told.
        MyUtil::msgError(std::current_exception());
    }
}

MyDbSQLTable MySysDataDbSQL::getAudioBibleTable()
{
    return makeTable("audiobible",
                     {{"id", &kInteger}, {"name", &kVarchar}, {"bible_type", &kVarchar}, {"directory", &kVarchar},
                      {"audio_type", &kInteger}, {"verse_by_verse", &kInteger}},
                     {{"IX_audiobible_1", {QStringLiteral("id")}}}, {{"IX_audiobible_2", {QStringLiteral("name")}}});
}

// Rows belong to an audiobible row through audiobible_id, which has a plain index and no foreign
// key, so the engine does not remove them with the parent.
MyDbSQLTable MySysDataDbSQL::getAudioBibleDetailTable()
{
    return makeTable("audiobible_detail",
                     {{"id", &kInteger}, {"audiobible_id", &kInteger}, {"book", &kInteger}, {"chapter", &kInteger},
                      {"filename", &kVarchar}},
                     {{"IX_audiobible_detail_1", {QStringLiteral("id")}}},
                     {{"IX_audiobible_detail_2", {QStringLiteral("audiobible_id")}},
                      {"IX_audiobible_detail_3", {QStringLiteral("book"), QStringLiteral("chapter")}}});
}

// The unique name matters to setDownload: its INSERT OR REPLACE also removes a row that has the
// same name under another id.
MyDbSQLTable MySysDataDbSQL::getDownloadTable()
{
    return makeTable("download",
                     {{"id", &kInteger}, {"name", &kVarchar}, {"xml_url", &kVarchar}, {"refresh_prgversion", &kVarchar},
                      {"refresh_date", &kVarchar}},
                     {{"IX_download_1", {QStringLiteral("id")}}, {"IX_download_2", {QStringLiteral("name")}}});
}

// module_code is not unique, so several sites can list the same module; getDownloadDetailId takes
// the site id to tell such rows apart.
MyDbSQLTable MySysDataDbSQL::getDownloadDetailTable()
{
    static const QString blob = QStringLiteral("BLOB");
    return makeTable("download_detail",
                     {{"id", &kInteger},
                      {"download_id", &kInteger},
                      {"module_code", &kVarchar},
                      {"lang", &kVarchar},
                      {"db_type", &kVarchar},
                      {"xml_content", &kVarchar},
                      {"small_image_url", &kVarchar},
                      {"large_image_url", &kVarchar},
                      {"small_image", &blob},
                      {"large_image", &blob},
                      {"module_date", &kVarchar},
                      {"refresh_date", &kVarchar}},
                     {{"IX_download_detail_1", {QStringLiteral("id")}}},
                     {{"IX_download_detail_2", {QStringLiteral("module_code")}}});
}

// Codes are unique here and in meditation_task, whose rows name their category by
// meditation_category_id.
MyDbSQLTable MySysDataDbSQL::getMeditationCategoryTable()
{
    return makeTable("meditation_category",
                     {{"id", &kInteger}, {"code", &kVarchar}, {"name", &kVarchar}, {"subtitle", &kVarchar},
                      {"is_new", &kVarchar}, {"language", &kVarchar}},
                     {{"IX_meditation_category_1", {QStringLiteral("id")}},
                      {"IX_meditation_category_2", {QStringLiteral("code")}}});
}

MyDbSQLTable MySysDataDbSQL::getMeditationTaskTable()
{
    return makeTable("meditation_task",
                     {{"id", &kInteger},
                      {"code", &kVarchar},
                      {"name", &kVarchar},
                      {"subtitle", &kVarchar},
                      {"meditation_category_id", &kInteger},
                      {"xml_content", &kVarchar},
                      {"is_new", &kVarchar},
                      {"is_done", &kVarchar},
                      {"order_num", &kInteger}},
                     {{"IX_meditation_task_x1", {QStringLiteral("id")}}, {"IX_meditation_task_x2", {QStringLiteral("code")}}},
                     {{"IX_meditation_task_x3", {QStringLiteral("meditation_category_id")}}});
}

// The flags are text, yes or no as setBlog writes them, and the two day counts may be NULL. The
// unique code lets getBlogId find at most one row.
MyDbSQLTable MySysDataDbSQL::getBlogTable()
{
    return makeTable("blog",
                     {{"id", &kInteger},
                      {"code", &kVarchar},
                      {"title", &kVarchar},
                      {"subtitle", &kVarchar},
                      {"text", &kVarchar},
                      {"received_datetime", &kVarchar},
                      {"valid_to_datetime", &kVarchar},
                      {"is_notified", &kVarchar},
                      {"is_read", &kVarchar},
                      {"is_visible", &kVarchar},
                      {"popup_from_datetime", &kVarchar},
                      {"popup_to_datetime", &kVarchar},
                      {"popup_days_from_install", &kInteger},
                      {"popup_days_from_last_install", &kInteger}},
                     {{"IX_blog_1", {QStringLiteral("id")}}, {"IX_blog_2", {QStringLiteral("code")}}});
}

MyDbSQLTable MySysDataDbSQL::getLanguagelearningTable()
{
    return makeTable("languagelearning",
                     {{"id", &kInteger}, {"name", &kVarchar}, {"lang_source", &kVarchar}, {"lang_dest", &kVarchar},
                      {"book", &kInteger}, {"modify_date", &kVarchar}},
                     {{"IX_languagelearning_1", {QStringLiteral("id")}}},
                     {{"IX_languagelearning_2", {QStringLiteral("name")}}});
}

// The three-column index serves a search by book, by book and chapter, or by the full verse, but
// not by verse number alone, because an index is used from its first column on.
MyDbSQLTable MySysDataDbSQL::getLanguagelearningDetailTable()
{
    return makeTable("languagelearning_detail",
                     {{"id", &kInteger},
                      {"languagelearning_id", &kInteger},
                      {"bible_type", &kVarchar},
                      {"book", &kInteger},
                      {"chapter", &kInteger},
                      {"verse", &kInteger},
                      {"word_source", &kVarchar},
                      {"word_dest", &kVarchar},
                      {"text_source", &kVarchar},
                      {"text_dest", &kVarchar},
                      {"displayed", &kInteger},
                      {"modify_date", &kVarchar},
                      {"known_datetime", &kVarchar}},
                     {{"IX_languagelearning_detail_1", {QStringLiteral("id")}}},
                     {{"IX_languagelearning_detail_2", {QStringLiteral("languagelearning_id")}},
                      {"IX_languagelearning_detail_3",
                       {QStringLiteral("book"), QStringLiteral("chapter"), QStringLiteral("verse")}}});
}

// ---------------------------------------------------------------- dates

QVariant MySysDataDbSQL::dateValue(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    // Every part has a fixed width, from the year down to the second, so sorting the text sorts by
    // time; getBlogs relies on this. Milliseconds are lost.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime MySysDataDbSQL::parseDate(const QVariant& value)
{
    const QString text = toText(value);
    if (text.isNull())
        return {};
    // Text of 10 characters is a date without a time and becomes the start of that day; other
    // lengths must have the full form that dateValue writes. Text that does not parse raises the
    // exception below, while a null value has already given an invalid date.
    QDateTime date = text.size() == 10
                         ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay()
                         : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        throw MyException(QStringLiteral("Invalid date: ") + text);
    return date;
}

// max(id) is NULL in an empty table, which toInt turns into 0, so the first next id is 1 and ids
// below 1 stay free to mean none or new. With ids 1, 2 and 5 the next is 6; once row 5 is deleted
// it is 3, so an id can be used again. The table name becomes part of the SQL text and has to be a
// fixed name.
int MySysDataDbSQL::maxIdOf(const QString& table) { return toInt(queryValue(QStringLiteral("SELECT max(id) FROM ") + table), 0); }

// --------------------------------------------------------- download sites

QString MySysDataDbSQL::defaultDownloadXmlKey() { return QStringLiteral("LvDlSite#9x5Q"); }

// Writing and reading must use the same key: after a change of this property, the xml_url values
// stored before it no longer decode to their text.
QString MySysDataDbSQL::downloadXmlKey()
{
    return getProperty(QStringLiteral("DOWNLOAD_XML_URL_KEY"), defaultDownloadXmlKey());
}

QString MySysDataDbSQL::getEncryptedDownloadUrlXML(const QString& text, const QString& key)
{
    if (text.isNull())
        return text;
    return MyUtilBase64::stringToEncryptedBase64String(text, key);
}

std::unique_ptr<MyDataStore> MySysDataDbSQL::getDownloads(int siteId)
{
    const QString select = QStringLiteral("SELECT id, name, xml_url, refresh_prgversion, refresh_date FROM download");
    MyResultSet rows = siteId < 1 ? queryRows(select + QStringLiteral(" ORDER BY name"))
                                  : queryRows(select + QStringLiteral(" WHERE id=? ORDER BY name"), {siteId});
    const QString key = downloadXmlKey();
    for (QVariantList& row : rows.rows) {
        // xml_url is column 2 of the select and is stored encrypted, so it is replaced by its
        // readable form in the row itself before the table is built. Changing the column order
        // means changing this index.
        const QString stored = toText(row[2]);
        row[2] = stored.isNull() ? QVariant() : QVariant(MyUtilBase64::encryptedBase64StringToString(stored, key));
    }
    return table(rows, {1, 3, 3, 3, 3});
}

int MySysDataDbSQL::setDownload(int siteId, const QString& name, const QString& xml, const QDateTime& refreshDate)
{
    if (siteId < 1)
        siteId = getDownloadNextId();
    // REPLACE deletes a row that clashes on the id or the unique name and inserts a fresh one.
    // Storing a known name with id 0 therefore gives the site a new id, and catalogue rows with
    // the old download_id no longer belong to it; getDownloadId finds the id to pass. The running
    // program's version is recorded with each store.
    execSQL(QStringLiteral("INSERT OR REPLACE INTO download (id, name, xml_url, refresh_prgversion, refresh_date) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {siteId, name, getEncryptedDownloadUrlXML(xml, downloadXmlKey()), kProgramVersion, dateValue(refreshDate)});
    return siteId;
}

// An empty or unknown name gives -1, which setDownload takes as a new site, so the result can be
// passed straight on.
int MySysDataDbSQL::getDownloadId(const QString& name)
{
    if (name.isEmpty())
        return -1;
    return toInt(queryValue(QStringLiteral("SELECT id FROM download WHERE name=? ORDER BY name"), {name}), -1);
}

int MySysDataDbSQL::getDownloadMaxId() { return maxIdOf(QStringLiteral("download")); }
int MySysDataDbSQL::getDownloadNextId() { return getDownloadMaxId() + 1; }

void MySysDataDbSQL::markAllDownloadsToRefresh()
{
    execSQL(QStringLiteral("UPDATE download SET refresh_prgversion='0.0.0'"));
}

QString MySysDataDbSQL::getDownloadRefreshPrgVersion(int siteId)
{
    if (siteId < 1)
        return {};
    const MyResultSet rows = queryRows(QStringLiteral("SELECT refresh_prgversion FROM download WHERE id=?"), {siteId});
    // MyResultSet::value gives null when no row was found, so an unknown site yields a null string
    // rather than an error.
    return toText(rows.value(0, 0));
}

QDateTime MySysDataDbSQL::getDownloadRefreshDate(int siteId)
{
    if (siteId < 1)
        return {};
    return parseDate(queryValue(QStringLiteral("SELECT refresh_date FROM download WHERE id=?"), {siteId}));
}

// --------------------------------------------------------- catalogue rows

std::unique_ptr<MyDataStore> MySysDataDbSQL::getDownloadDetails(int siteId, int rowId)
{
    // Conditions and parameters grow together, so the placeholders match by order. Site 3 with row
    // 0 gives download_id=? alone; with both ids set the two conditions are joined.
    QStringList conditions;
    QVariantList params;
    if (siteId >= 1) {
        conditions << QStringLiteral("download_id=?");
        params << siteId;
    }
    if (rowId >= 1) {
        conditions << QStringLiteral("id=?");
        params << rowId;
    }
    // Without either id the condition is false for every row, so the result is empty instead of
    // the whole catalogue.
    if (conditions.isEmpty())
        conditions << QStringLiteral("0=1");
    return query(QStringLiteral("SELECT id, download_id, module_code, lang, db_type, small_image_url, "
                                    "large_image_url, xml_content, module_date, refresh_date FROM download_detail "
                                    "WHERE ") +
                         conditions.join(QStringLiteral(" and ")) + QStringLiteral(" ORDER BY module_code"),
                 {1, 1, 3, 3, 3, 3, 3, 3, 3, 3}, params);
}

int MySysDataDbSQL::setDownloadDetail2(int siteId, int rowId, const QString& moduleCode, const QString& lang,
                                       const QString& dbType, const QString& smallImageUrl,
                                       const QString& largeImageUrl, const QString& xmlContent,
                                       const QDateTime& moduleDate, const QDateTime& refreshDate)
{
    if (rowId < 1)
        rowId = getDownloadDetailNextId();
    // Both images are written as NULL and REPLACE discards the old row, so storing a row again
    // drops its images; setDownloadDetailImage has to come after it.
    execSQL(QStringLiteral("INSERT OR REPLACE INTO download_detail (download_id, id, module_code, lang, db_type, "
                           "small_image_url, large_image_url, xml_content, module_date, refresh_date, small_image, "
                           "large_image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)"),
            {siteId, rowId, moduleCode, lang, dbType, smallImageUrl, largeImageUrl, xmlContent, dateValue(moduleDate),
             dateValue(refreshDate)});
    return rowId;
}

int MySysDataDbSQL::getDownloadDetailId(int siteId, const QString& moduleCode)
{
    QString sql = QStringLiteral("SELECT id FROM download_detail WHERE module_code=?");
    QVariantList params{moduleCode};
    // Without a site the module is looked up in all sites, and the row with the lowest id comes
    // first.
    if (siteId >= 1) {
        sql += QStringLiteral(" and download_id=?");
        params << siteId;
    }
    return toInt(queryValue(sql + QStringLiteral(" ORDER BY id"), params), -1);
}

QDateTime MySysDataDbSQL::getDownloadDetailModuleDate(int rowId)
{
    if (rowId < 1)
        return {};
    return parseDate(queryValue(QStringLiteral("SELECT module_date FROM download_detail WHERE id=?"), {rowId}));
}

int MySysDataDbSQL::getDownloadDetailMaxId() { return maxIdOf(QStringLiteral("download_detail")); }
int MySysDataDbSQL::getDownloadDetailNextId() { return getDownloadDetailMaxId() + 1; }

void MySysDataDbSQL::setDownloadDetailImage(int rowId, const QByteArray& smallImage, const QByteArray& largeImage)
{
    if (rowId < 1)
        return;
    // A row id below 1 has already been ignored, so the exception arises only for a usable row id
    // with a null small image.
    if (smallImage.isNull())
        throw MyException(QStringLiteral("setDownloadDetailImage: the small image is missing"));
    execSQL(QStringLiteral("UPDATE download_detail SET small_image=?, large_image=? WHERE id=?"),
            {smallImage, largeImage.isNull() ? QVariant() : QVariant(largeImage), rowId});
}

std::unique_ptr<MyDataStore> MySysDataDbSQL::getDownloadDetailsImageUrl(int rowId)
{
    return query(QStringLiteral("SELECT id, download_id, small_image_url, large_image_url FROM download_detail "
                                    "WHERE id=? ORDER BY id"),
                 {1, 1, 3, 3}, {rowId});
}

QByteArray MySysDataDbSQL::getDownloadDetailSmallImage(int rowId)
{
    if (rowId < 1)
        return {};
    const QVariant v = queryValue(QStringLiteral("SELECT small_image FROM download_detail WHERE id=?"), {rowId});
    // A NULL column, as setDownloadDetail2 leaves it until setDownloadDetailImage has run, gives a
    // null array.
    return v.isValid() && !v.isNull() ? v.toByteArray() : QByteArray();
}

QByteArray MySysDataDbSQL::getDownloadDetailLargeImage(int rowId)
{
    if (rowId < 1)
        return {};
    const QVariant v = queryValue(QStringLiteral("SELECT large_image FROM download_detail WHERE id=?"), {rowId});
    return v.isValid() && !v.isNull() ? v.toByteArray() : QByteArray();
}

// ----------------------------------------------------------- audio Bibles

std::unique_ptr<MyDataStore> MySysDataDbSQL::getAudioBibles(int audioBibleId)
{
    const QString select =
        QStringLiteral("SELECT id, name, bible_type, directory, audio_type, verse_by_verse FROM audiobible");
    // Shared by both queries, so it has to match the six selected columns in number and order.
    const QList<int> types{1, 3, 3, 3, 3, 1};
    if (audioBibleId < 1)
        return query(select + QStringLiteral(" ORDER BY name, bible_type"), types);
    return query(select + QStringLiteral(" WHERE id=? ORDER BY name, bible_type"), types, {audioBibleId});
}

int MySysDataDbSQL::setAudioBible(int id, const QString& name, const QString& bibleType, const QString& directory,
                                  const QString& audioType, int verseByVerse)
{
    // An id of 1 or more updates in place; when no row has it, nothing is stored, yet the id is
    // returned as usual.
    if (id < 1) {
        id = getAudioBibleNextId();
        execSQL(QStringLiteral("INSERT INTO audiobible (id, name, bible_type, directory, audio_type, verse_by_verse) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {id, name, bibleType, directory, audioType, verseByVerse});
    } else {
        execSQL(QStringLiteral("UPDATE audiobible SET name=?, bible_type=?, directory=?, audio_type=?, "
                               "verse_by_verse=? WHERE id=?"),
                {name, bibleType, directory, audioType, verseByVerse, id});
    }
    return id;
}

int MySysDataDbSQL::setAudioBibleDetail(int audioBibleId, int book, int chapter, const QString& fileName)
{
    // Adds a row even for a chapter that is already listed, so a file list is replaced by calling
    // deleteAudioBibleDetails first.
    const int id = getAudioBibleDetailNextId();
    execSQL(QStringLiteral("INSERT INTO audiobible_detail (id, audiobible_id, book, chapter, filename) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {id, audioBibleId, book, chapter, fileName});
    return id;
}

void MySysDataDbSQL::deleteAudioBibleDetails(int audioBibleId)
{
    execSQL(QStringLiteral("DELETE FROM audiobible_detail WHERE audiobible_id=?"), {audioBibleId});
}

void MySysDataDbSQL::deleteAudioBible(int audioBibleId)
{
    // Removes the parent row alone; its file rows go with deleteAudioBibleDetails. As the id may
    // be handed out again, rows left behind would turn up under the next audio Bible with that id.
    execSQL(QStringLiteral("DELETE FROM audiobible WHERE id=?"), {audioBibleId});
}

int MySysDataDbSQL::getAudioBibleMaxId() { return maxIdOf(QStringLiteral("audiobible")); }
int MySysDataDbSQL::getAudioBibleNextId() { return getAudioBibleMaxId() + 1; }
int MySysDataDbSQL::getAudioBibleDetailMaxId() { return maxIdOf(QStringLiteral("audiobible_detail")); }
int MySysDataDbSQL::getAudioBibleDetailNextId() { return getAudioBibleDetailMaxId() + 1; }

// ------------------------------------------------------------- news items

std::unique_ptr<MyDataStore> MySysDataDbSQL::getBlogs()
{
    return query(QStringLiteral("SELECT id, code, title, subtitle, text, received_datetime, valid_to_datetime, "
                                    "is_notified, is_read, is_visible, popup_from_datetime, popup_to_datetime, "
                                    "popup_days_from_install, popup_days_from_last_install FROM blog "
                                    "ORDER BY received_datetime"),
                 {1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1});
}

int MySysDataDbSQL::getBlogCount() { return toInt(queryValue(QStringLiteral("SELECT count(*) FROM blog")), 0); }

int MySysDataDbSQL::getBlogUnreadCount()
{
    // The test is on the exact text yes, as setBlog and setBlogRead write it. A NULL flag makes
    // the comparison unknown, so such a row is not counted.
    return toInt(queryValue(QStringLiteral("SELECT count(*) FROM blog WHERE is_visible='yes' and is_read<>'yes'")), 0);
}

int MySysDataDbSQL::setBlog(int id, const QString& code, const QString& title, const QString& subtitle,
                            const QString& text, const QDateTime& receivedDatetime, const QDateTime& validToDatetime,
                            bool isNotified, bool isRead, bool isVisible, const QDateTime& popupFromDatetime,
                            const QDateTime& popupToDatetime, std::optional<int> popupDaysFromInstall,
                            std::optional<int> popupDaysFromLastInstall)
{
    // The 13 values stand in the column order shared by INSERT and UPDATE. The id is added to the
    // front for the INSERT and to the end for the UPDATE, giving 14 values for 14 placeholders in
    // either case.
    QVariantList values{code,
                        title,
                        subtitle,
                        text,
                        dateValue(receivedDatetime),
                        dateValue(validToDatetime),
                        yesNo(isNotified),
                        yesNo(isRead),
                        yesNo(isVisible),
                        dateValue(popupFromDatetime),
                        dateValue(popupToDatetime),
                        optionalInt(popupDaysFromInstall),
                        optionalInt(popupDaysFromLastInstall)};
    if (id < 1) {
        id = getBlogNextId();
        values.prepend(id);
        // A plain INSERT, so a code that already exists is refused by the unique index instead of
        // replacing the old item; getBlogId tells beforehand whether the item is known.
        execSQL(QStringLiteral("INSERT INTO blog (id, code, title, subtitle, text, received_datetime, "
                               "valid_to_datetime, is_notified, is_read, is_visible, popup_from_datetime, "
                               "popup_to_datetime, popup_days_from_install, popup_days_from_last_install) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
    } else {
        values.append(id);
        execSQL(QStringLiteral("UPDATE blog SET code=?, title=?, subtitle=?, text=?, received_datetime=?, "
                               "valid_to_datetime=?, is_notified=?, is_read=?, is_visible=?, popup_from_datetime=?, "
                               "popup_to_datetime=?, popup_days_from_install=?, popup_days_from_last_install=? "
                               "WHERE id=?"),
                values);
    }
    return id;
}

int MySysDataDbSQL::getBlogId(const QString& code)
{
    if (code.isEmpty())
        return -1;
    return toInt(queryValue(QStringLiteral("SELECT id FROM blog WHERE code=?"), {code}), -1);
}

// A missing row or a NULL flag reads as false. The column name has to be part of the SQL text,
// because a placeholder can stand only for a value.
bool MySysDataDbSQL::blogFlag(int id, const QString& column)
{
    // The column is one of the three flag names of this class.
    const QString value = toText(queryValue(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM blog WHERE id=?"), {id}));
    return !value.isEmpty() && stringToBoolean(value);
}

bool MySysDataDbSQL::isBlogVisible(int id) { return blogFlag(id, QStringLiteral("is_visible")); }
bool MySysDataDbSQL::isBlogRead(int id) { return blogFlag(id, QStringLiteral("is_read")); }
bool MySysDataDbSQL::isBlogNotified(int id) { return blogFlag(id, QStringLiteral("is_notified")); }

// Writes the exact text that getBlogUnreadCount compares with, so the item drops out of that count
// at once.
void MySysDataDbSQL::setBlogRead(int id) { execSQL(QStringLiteral("UPDATE blog SET is_read='yes' WHERE id=?"), {id}); }

void MySysDataDbSQL::setBlogNotified(int id)
{
    // This flag is independent of is_read, so an item already notified still counts as unread.
    execSQL(QStringLiteral("UPDATE blog SET is_notified='yes' WHERE id=?"), {id});
}

int MySysDataDbSQL::getBlogMaxId() { return maxIdOf(QStringLiteral("blog")); }
int MySysDataDbSQL::getBlogNextId() { return getBlogMaxId() + 1; }
