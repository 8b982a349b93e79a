#pragma once

#include "db/MyDb.h"
#include "db/MyDbSQLTable.h"
#include "db/MyResultSet.h"

#include "util/MyDataStore.h"
#include "util/MyHashMap.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MyCon;
class MyDbItemSQL;
struct MyUserDataChange;

/// One SQLite database file of the program: the connection, statements with
/// bound values, transactions over the process-wide counter, the settings
/// table with its cache, the declared schema with its upgrade, and the
/// user-data tables (items, categories, verses, highlights, contents, files).
/// Every change of the user-data tables is announced through
/// MyUserDataEvents: at commit, or when a write outside a transaction ends.
class MyDbSQL : public MyDb {
public:
    /// Opens the file (creating it and its folders with create) and, unless
    /// create is set, brings its schema up to date. Throws when either fails.
    MyDbSQL(const QString& path, bool create);
    ~MyDbSQL() noexcept override;
    MyDbSQL(const MyDbSQL&) = delete;
    MyDbSQL& operator=(const MyDbSQL&) = delete;

    // Connection and statements.
    bool openDatabase(const QString& path, bool create);
    /// Runs a statement; "?" placeholders take params in order.
    void execSQL(const QString& sql, const QVariantList& params = {});
    /// Runs a query into a new result table with one type code per column
    /// (1 integer, 2 real, 3 text, other: any value; none given: all text).
    std::unique_ptr<MyDataStore> query(const QString& sql, const QList<int>& types = {},
                                       const QVariantList& params = {});
    /// Runs a query and returns all its rows as the engine gave them.
    MyResultSet queryRows(const QString& sql, const QVariantList& params = {});
    /// The first column of the first row, or null when there is no row.
    QVariant queryValue(const QString& sql, const QVariantList& params = {});
    bool isClosed() const;
    void close() override;
    /// Plain SQLite databases carry no module code; throws.
    void setDbModuleCode(const QString& code) override;
    const QString& getFilePath() const { return m_filePath; }

    // Transactions: every database shares one counter of open transactions.
    void beginTransaction();
    void commitTransaction();
    /// Never throws: a failing ROLLBACK is swallowed so the cause stays the error.
    void rollbackTransaction() noexcept;
    static int getOpenedTransactions();

    /// The SQL literal of a text: null gives null, any other text is put in
    /// single quotes with inner quotes doubled. For SQL text that is itself a
    /// stored format; statements bind their values instead.
    static QString quote2(const QString& text);

    // Schema.
    virtual QList<MyDbSQLTable> getTableDefs();
    virtual QString getDefStruVersion();
    static MyDbSQLTable getDbparameterTable();
    static MyDbSQLTable getSyncDeletedTable();
    /// Fills a newly created file: all tables and indexes, DICT_TYPE,
    /// MODULE_NAME, STRU_VERSION and the extra settings, in one transaction.
    /// Tables that are there already are kept, so a creation that was cut off
    /// can be finished without losing rows.
    void createDb(const QString& dictType, const QString& moduleName,
                  const MyHashMap<QString, QString>* extraParameters = nullptr);
    /// Whether the file holds what createDb writes; its DICT_TYPE is written
    /// in the same transaction as the tables, so it marks a finished creation.
    bool isCreationFinished();
    /// Opens one of the program's own databases, creating it when missing
    /// (DICT_TYPE and MODULE_NAME both name, then the extra settings). A file
    /// whose creation was cut off (an empty database, or tables without
    /// those settings) is finished here, its rows kept. A damaged file is
    /// kept aside under a new name, the user is told, and a new one is made.
    template <class Db>
    static std::shared_ptr<Db> openOwnDb(const QString& path, const QString& name,
                                         const MyHashMap<QString, QString>* extraParameters = nullptr)
    {
        return std::static_pointer_cast<Db>(openOwnDbWith(
            path, name, extraParameters,
            [](const QString& p, bool create) -> std::shared_ptr<MyDbSQL> { return std::make_shared<Db>(p, create); }));
    }
    using OwnDbMaker = std::function<std::shared_ptr<MyDbSQL>(const QString& path, bool create)>;
    static std::shared_ptr<MyDbSQL> openOwnDbWith(const QString& path, const QString& name,
                                                  const MyHashMap<QString, QString>* extraParameters,
                                                  const OwnDbMaker& make);
    /// Brings an existing file to the declared tables; a changed table is
    /// rebuilt through a temporary copy. One transaction; throws on failure.
    virtual void updateDb();
    /// The statements that bring one existing table to its definition.
    QStringList getUpdateTableRuns(const MyDbSQLTable& table);
    bool isTableExist(const QString& name);

    // Settings (the dbparameter table), read through a per-object cache.
    QString getDbParameter(const QString& name) override;
    void setDbParameter(const QString& name, const QString& value);
    void deleteDbParameter(const QString& name);
    QString getProperty(const QString& name, const QString& defaultValue = QString());
    void setProperty(const QString& name, const QString& value) { setDbParameter(name, value); }
    void removeProperty(const QString& name) { deleteDbParameter(name); }
    /// The setting read as yes/no; nullopt when it and the default are null.
    std::optional<bool> getBoolProperty(const QString& name, const QString& defaultValue = QString());
    /// The setting as a real number; 0.0 when missing or not a number.
    double getDoubleProperty(const QString& name);

    /// SQLite databases speak the user-interface language.
    QString getLanguage() override;

    // User-data tables. Every write on the user's behalf sets mod_up_id to 0;
    // rows the sync server holds (mod_dev_id other than 0) are recorded in
    // sync_deleted before they are deleted.
    static MyDbSQLTable getItemTable();
    static MyDbSQLTable getItemContentTable();
    static MyDbSQLTable getItemHighlightTable();
    static MyDbSQLTable getItemPropertyTypeTable();
    static MyDbSQLTable getItemVerseTable();
    static MyDbSQLTable getCommentaryTable();
    static MyDbSQLTable getModuleTable();
    static MyDbSQLTable getPropertyTypeTable();
    static MyDbSQLTable getFileTable();
    /// Now as "yyyy-MM-dd HH:mm:ss", local time.
    static QString getModifyDateStr();

    /// Largest ids (0 for an empty table), cached until initCache.
    int getItemMaxId() override;
    int getItemVerseMaxId();
    int getItemHighlightMaxId();
    int getItemPropertyMaxId();
    int getPropertyTypeMaxId();
    /// The largest id plus one; the cache moves on, so two calls give two ids.
    int getItemNextId();
    int getItemVerseNextId();
    int getItemHighlightNextId();
    int getItemPropertyNextId();
    int getPropertyTypeNextId();
    /// Largest order_num of item, -1 for an empty table.
    int getItemMaxOrderNum();
    /// Largest order_num of property, 0 for an empty table.
    int getPropertyTypeMaxOrderNum();
    /// Largest order_num of one list's verse rows, 0 when it has none.
    int getItemVerseMaxOrderNum(int itemId);
    int getItemRowCount() override;
    /// Forgets every cached id, order number and count, and the last item handle.
    /// Code that writes the user tables with its own statements calls it afterwards.
    /// The next item write then renumbers all items, not only those it moved.
    void initCache();

    // Items and categories.
    /// Inserts (id below 1) or updates an item, then renumbers all items by name.
    int setItem(int id, const QString& name, int orderNum);
    /// id, name, order_num, mod_up_id, mod_dev_id of all items, by name.
    std::unique_ptr<MyDataStore> getItems();
    /// Sets every item's order_num to its position by name, then id, writing
    /// only the rows that are out of place.
    void reorderItems();
    /// Deletes the item with its verses, links, highlights, content and commentary row.
    void deleteItem(int id);
    int setPropertyType(int id, const QString& name, int highlightType1, const QString& highlightValue1,
                        int highlightType2, const QString& highlightValue2, int orderNum);
    /// All categories (id below 0) or one, by name.
    std::unique_ptr<MyDataStore> getPropertyType(int id);
    /// Gives the item this one category; returns the new link's id.
    int setItemProperty(int itemId, int propertyId);
    std::unique_ptr<MyDataStore> getItemProperties(int itemId);
    void deleteItemProperties(int itemId);
    void deleteItemPropertiesExcept(int itemId);

    // Verses of lists, highlights and module numbers.
    int setItemVerse(int itemId, int moduleId, int book, int chapter, int verse, int verseEnd);
    std::unique_ptr<MyDataStore> getItemVerses(int itemId, int id = -1, int book = -1, int chapter = -1, int verse = -1);
    /// The first row of the list at exactly this verse, or -1.
    int getItemVerseId(int itemId, int book, int chapter, int verse);
    /// Renumbers one list in Bible order, or every list when no id is given.
    void reorderItemVerses(std::optional<int> itemId = std::nullopt);
    void deleteItemVerses(int itemId);
    /// Deletes one verse row.
    void deleteItemVerse(int id);
    int setItemHighlight(int itemId, int moduleId, int moduleItemId, int pos, int posEnd, int highlightType,
                         const QString& highlightValue);
    /// Highlights narrowed by every argument that is 0 or more. The whole verse
    /// reads as pos and pos_end -1 (rows stored with -2 included).
    std::unique_ptr<MyDataStore> getItemHighLight(int id, int itemId, int moduleId, int moduleItemId, int highlightType);
    void deleteItemHighlights(int itemId);
    /// Deletes one highlight.
    void deleteItemHighlight(int id);
    /// Gives one highlight the character range pos to posEnd.
    void setItemHighlightPos(int id, int pos, int posEnd);
    /// The module's number; -1 for an empty code or, without addWhenMissing, an unknown one.
    int getModuleTypeId(const QString& moduleCode, bool addWhenMissing);
    /// The module code of a number, or null.
    QString getModuleTypeNameByModuleId(int moduleId);

    // Contents, commentary rows and files.
    void setItemContent(int itemId, const QString& data);
    void deleteItemContent(int itemId, bool record);
    void setCommentary(int itemId, int book, int chapter, int verse);
    std::unique_ptr<MyDataStore> getCommentary(int itemId);
    /// The item of the first commentary row at that place (a negative chapter
    /// or verse widens it), other than exceptItemId; -1 when none.
    int getCommentaryItemId(int book, int chapter, int verse, int exceptItemId);
    void deleteCommentary(int itemId, bool record);
    /// Files (without their bytes) narrowed by id (0 or more) and name (not empty), by name.
    std::unique_ptr<MyDataStore> getFile(int id, const QString& name);
    /// Deletes every file that no content references.
    void deleteUnusedFiles();

    // The item side of the database base.
    /// The last handle again for the same id, else a new one.
    std::shared_ptr<MyDbItem> getDbItem(int itemId) override;
    int convertItemIdToIndex(int itemId) override;
    int convertItemIndexToId(int index) override;
    /// Puts the ids of the items from fromId to toId into map, with null values.
    void searchingFillHashMap(MyHashMap<QVariant, QVariant>& map, int fromId, int toId);
    void searchingFillHashMap(MyCalcHashMap& map, int fromId, int toId) override;
    /// Every key: marked searched, and each item whose content matches its
    /// LIKE pattern put into its hit set. Word mode, accents and range do not
    /// apply to a user database.
    void search(MySearchParam& param, const MyVector<std::shared_ptr<MySearchKey>>& keys) override;
    /// Ids of the items whose content matches a LIKE pattern in which a
    /// backslash escapes a literal "%", "_" or backslash.
    QList<int> searchContentItemIds(const QString& likePattern);
    /// Drops the cached item handle (its texts may be stale).
    void dropLastItem() { m_lastItem.reset(); }

    /// Number of rows the last statement changed.
    int getChanges() const;

    /// Gives the row of table whose column holds oldId the id newId, marked
    /// for upload, and announces the move: a dialog open across it would
    /// write under the old id. Rows that refer to it are the caller's; table
    /// and column are the program's own names.
    void moveRowId(const QString& table, const QString& column, qint64 oldId, qint64 newId);

    /// Names an item whose rows a write changed, for the next announcement:
    /// the store writes name theirs, the sync's import those it wrote.
    void recordItem(int itemId);

protected:
    struct DeferOpen {};
    /// For subclasses: fields only; the subclass constructor calls openAndPrepare
    /// so that its own schema and upgrade are the ones used.
    explicit MyDbSQL(DeferOpen);
    /// Opens, upgrades (unless create) and sets the journal mode. A foreign
    /// file is opened with the engine's defensive settings.
    void openAndPrepare(const QString& path, bool create, bool foreign = false);
    /// A result table of rows already read.
    std::unique_ptr<MyDataStore> table(const MyResultSet& rows, const QList<int>& types) const;

private:
    std::unique_ptr<MyCon> m_con;
    QString m_filePath;
    QHash<QString, QString> m_settingsCache; ///< a null value: the setting is missing
    bool m_foreign = false;

    /// Records the rows of table matching condition that the server holds, then deletes them.
    void deleteRecorded(const QString& table, const QString& uniqueColumn, const QString& condition,
                        const QVariantList& params);
    int maxId(const QString& table, std::optional<int>& cache);

    struct Caches {
        std::optional<int> itemRowCount;
        std::optional<int> itemMaxId;
        std::optional<int> itemVerseMaxId;
        std::optional<int> itemHighlightMaxId;
        std::optional<int> itemPropertyMaxId;
        std::optional<int> propertyTypeMaxId;
        std::optional<int> itemMaxOrderNum;
        std::optional<int> propertyTypeMaxOrderNum;
        std::optional<int> itemVerseOrderItemId;
        std::optional<int> itemVerseMaxOrderNum;
    } m_caches;
    std::shared_ptr<MyDbItemSQL> m_lastItem;
    /// Every item's order_num is known to be its position: set by a whole
    /// renumbering, lost at initCache (a rollback or another writer's rows).
    bool m_itemOrderKnown = false;
    void resetCaches();
    /// The name of an item before a write, or nothing when there is no such item.
    std::optional<QVariant> itemName(int id);
    /// Renumbers after one item moved between the sort keys (name, id) from
    /// and to; a missing key means the item came (insert) or went (delete).
    void reorderItemsAround(const std::optional<QVariant>& from, const std::optional<QVariant>& to, int id);
    /// The largest ids handed out before a rollback, by table: a retry takes
    /// new ids, so nothing that kept a rolled-back id meets another row under it.
    QHash<QString, int> m_idFloor;
    /// The ids handed out since the last commit or rollback, by table.
    QHash<QString, int> m_handedOut;
    int nextId(const QString& table, std::optional<int>& cache);

    // What the writes since the last announcement changed.
    class StoreWrite;
    /// Store writes under way: their statements are described by them.
    int m_storeWrites = 0;
    bool m_inTransaction = false;
    std::unique_ptr<MyUserDataChange> m_pending;
    MyUserDataChange& pending();
    /// Notes a statement that changed rows of a user table; one that no
    /// store write describes counts the table's rows as unknown.
    void noteStatement(const QString& sql);
    /// Records the verses (book, chapter, verse, verse_end) a query returns;
    /// too many for one redraw count as unknown rows of table.
    void recordVerses(const QString& table, const QString& select, const QVariantList& params);
    /// The verses of the item's verse rows and commentary row.
    void recordItemVerses(int itemId);
    /// The verses (module, row) of the highlights matching condition.
    void recordHighlightRows(const QString& condition, const QVariantList& params);
    /// Announces and forgets what was recorded; never throws.
    void announce() noexcept;

    friend class MyDbTransaction;
};
