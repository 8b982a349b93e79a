/*
 * Covers the system database: its creation and upgrade, download sites with their catalogue rows
 * and images, audio Bibles, and news items. Each test starts from a new file in its own temporary
 * directory; the upgrade tests close the handle and open the same file again, since the version
 * check happens on opening. For the setters tried here, id 0 adds a row and an existing id updates
 * it, and the tests read the result back through the getters or by raw SQL.
 */
#include "DbTestSupport.h"

#include "db/MySysDataDbSQL.h"
#include "util/MyUtil.h"

namespace {

class SysDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the database is opened, so that errors from creating it are already logged in
        // the test's own directory.
        MyUtil::setErrorLogName(dir.path() + QStringLiteral("/errorlog.txt"));
        db = std::make_unique<MySysDataDbSQL>(path(), true);
        db->createDb(QStringLiteral("MySysData"), QStringLiteral("MySysData"));
    }
    // A test may install a presenter that refers to its own local variables, so it is taken out
    // before the next test runs.
    void TearDown() override { MyUtil::setErrorPresenter(nullptr); }
    QString path() const { return dir.path() + QStringLiteral("/MySysData.db"); }
    QString scalar(const QString& sql)
    {
        // A missing value is returned as the word null, which keeps it apart from an empty string.
        const QVariant v = db->queryValue(sql);
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }

    // Declared before `db` and therefore destroyed after it: the handle closes its file before the
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<MySysDataDbSQL> db;
};

// Without milliseconds the value still compares equal if it is stored only to the second.
const QDateTime kDate(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

TEST_F(SysDbTest, FreshDatabaseHasAllTables)
{
    // In the order of the query's ORDER BY. A table added to the schema must be entered here at
    // its sorted place.
    const QStringList expected{"audiobible",   "audiobible_detail", "blog",        "commentary",
                               "dbparameter",  "download",          "download_detail", "file",
                               "item",         "item_content",      "item_highlight",  "item_property",
                               "item_verse",   "languagelearning",  "languagelearning_detail", "meditation_category",
                               "meditation_task", "module",         "property",    "sync_deleted"};
    QStringList tables;
    const MyResultSet rs = db->queryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (const auto& row : rs.rows)
        tables << row[0].toString();
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(db->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("2.0"));
    EXPECT_EQ(db->getProperty(QStringLiteral("DICT_TYPE")), QStringLiteral("MySysData"));
    EXPECT_EQ(db->getProperty(QStringLiteral("MODULE_NAME")), QStringLiteral("MySysData"));
    // The module type stays null even though `DICT_TYPE` and `MODULE_NAME` are set.
    EXPECT_TRUE(db->getDbModuleType().isNull());
}

TEST_F(SysDbTest, OldVersionIsUpgradedCurrentIsNot)
{
    // The missing table serves as a probe: it comes back only if the upgrade has run.
    db->execSQL(QStringLiteral("DROP TABLE blog"));
    db->setProperty(QStringLiteral("STRU_VERSION"), QStringLiteral("2.0"));
    // The old handle is closed first, because the assignment below would otherwise open the new
    // one while it still exists.
    db.reset();
    db = std::make_unique<MySysDataDbSQL>(path(), false);
    EXPECT_FALSE(db->isTableExist(QStringLiteral("blog")));
    // An older stored version makes the next opening run the upgrade, which creates the table
    // again and raises the version to 2.0.
    db->setProperty(QStringLiteral("STRU_VERSION"), QStringLiteral("1.0"));
    db.reset();
    db = std::make_unique<MySysDataDbSQL>(path(), false);
    EXPECT_TRUE(db->isTableExist(QStringLiteral("blog")));
    EXPECT_EQ(db->getStruVersion(), QStringLiteral("2.0"));
}

TEST_F(SysDbTest, FailedUpgradeIsShownAndTheDatabaseStaysOpen)
{
    db->execSQL(QStringLiteral("DROP TABLE blog"));
    db->execSQL(QStringLiteral("CREATE TABLE blog (id INTEGER, code VARCHAR)"));
    // A cut-down table with one code used twice takes the place of the real one, so that the
    // upgrade fails.
    db->execSQL(QStringLiteral("INSERT INTO blog VALUES (1, 'same'), (2, 'same')"));
    db->setProperty(QStringLiteral("STRU_VERSION"), QStringLiteral("1.0"));
    db.reset();
    int shown = 0;
    // Counts the messages in place of showing them, so that exactly one report can be expected.
    MyUtil::setErrorPresenter([&shown](const QString&, const QString&, bool) { ++shown; });
    db = std::make_unique<MySysDataDbSQL>(path(), false);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(db->isClosed());
    // The version is not raised when the upgrade fails, so the next opening will try again. Both
    // rows are still there as well.
    EXPECT_EQ(db->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("1.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM blog")), QStringLiteral("2"));
}

TEST_F(SysDbTest, DownloadSites)
{
    const QString xml = QStringLiteral("<source><module url=\"a\" start_url=\"b\" date=\"2024\"/></source>");
    EXPECT_EQ(db->setDownload(0, QStringLiteral("Main"), xml, kDate), 1);
    EXPECT_EQ(db->setDownload(0, QStringLiteral("Other"), QStringLiteral("<source/>"), QDateTime()), 2);
    // The source text is not stored as it was given; `getDownloads` returns it in its original
    // form.
    EXPECT_NE(scalar(QStringLiteral("SELECT xml_url FROM download WHERE id=1")), xml);
    // An id of 0 lists all sites.
    const auto sites = db->getDownloads(0);
    ASSERT_EQ(sites->getRowCount(), 2);
    EXPECT_EQ(sites->getStringValueAt(0, QStringLiteral("xml_url")), xml);
    EXPECT_EQ(sites->getIntegerValueAt(1, QStringLiteral("id")), 2);
    EXPECT_EQ(db->getDownloadRefreshDate(1), kDate);
    // A site saved without a date gives an invalid date, and so does an id that does not exist.
    EXPECT_FALSE(db->getDownloadRefreshDate(2).isValid());
    EXPECT_FALSE(db->getDownloadRefreshDate(0).isValid());

    // Marking sets the stored program version to 0.0.0, and saving the site again writes the
    // current one.
    db->markAllDownloadsToRefresh();
    EXPECT_EQ(db->getDownloadRefreshPrgVersion(1), QStringLiteral("0.0.0"));
    db->setDownload(1, QStringLiteral("Main"), xml, kDate);
    EXPECT_EQ(db->getDownloadRefreshPrgVersion(1), QStringLiteral(LUMENVERSE_VERSION));
    EXPECT_TRUE(db->getDownloadRefreshPrgVersion(9).isNull());

    // A new id under an existing name replaces that site.
    EXPECT_EQ(db->setDownload(7, QStringLiteral("Main"), xml, kDate), 7);
    // The name now leads to id 7 alone, as the old row 1 is gone. The next free id follows the
    // highest one in use, 7 + 1 = 8.
    EXPECT_EQ(db->getDownloadId(QStringLiteral("Main")), 7);
    EXPECT_EQ(db->getDownloads(1)->getRowCount(), 0);
    EXPECT_EQ(db->getDownloadId(QStringLiteral("Nope")), -1);
    EXPECT_EQ(db->getDownloadId(QString()), -1);
    EXPECT_EQ(db->getDownloadId(QStringLiteral("")), -1);
    EXPECT_EQ(db->getDownloadNextId(), 8);
}

TEST_F(SysDbTest, CatalogueRowsAndImages)
{
    EXPECT_EQ(db->getDownloadDetails(0, 0)->getRowCount(), 0);
    const int row = db->setDownloadDetail2(1, 0, QStringLiteral("KJV"), QStringLiteral("en"), QStringLiteral("BIBLE"),
                                           QStringLiteral("s"), QStringLiteral("l"), QStringLiteral("<module/>"), kDate,
                                           kDate);
    EXPECT_EQ(row, 1);
    db->setDownloadDetail2(2, 0, QStringLiteral("KJV"), QStringLiteral("en"), QStringLiteral("BIBLE"), QString(),
                           QString(), QString(), QDateTime(), QDateTime());
    // With -1 all sites are searched, and of the two rows for KJV the lower id is returned. A
    // given site limits the search to its own rows.
    EXPECT_EQ(db->getDownloadDetailId(-1, QStringLiteral("KJV")), 1);
    EXPECT_EQ(db->getDownloadDetailId(2, QStringLiteral("KJV")), 2);
    EXPECT_EQ(db->getDownloadDetailId(3, QStringLiteral("KJV")), -1);
    // A zero leaves that filter off: the first call selects by site, the second by row.
    EXPECT_EQ(db->getDownloadDetails(1, 0)->getRowCount(), 1);
    EXPECT_EQ(db->getDownloadDetails(0, 2)->getRowCount(), 1);
    EXPECT_EQ(db->getDownloadDetailModuleDate(1), kDate);

    // The length is given because the data contains a zero byte, at which a plain C string would
    // end after four bytes.
    const QByteArray png("\x89PNG\0\x01", 6);
    db->setDownloadDetailImage(1, png, QByteArray());
    EXPECT_EQ(db->getDownloadDetailSmallImage(1), png);
    // An empty array leaves the image null and does not affect the other one.
    EXPECT_TRUE(db->getDownloadDetailLargeImage(1).isNull());
    db->setDownloadDetailImage(1, png, png);
    EXPECT_EQ(db->getDownloadDetailLargeImage(1), png);
    // Saving row 1 again clears its stored images, while the image addresses are kept.
    db->setDownloadDetail2(1, 1, QStringLiteral("KJV"), QStringLiteral("en"), QStringLiteral("BIBLE"),
                           QStringLiteral("s"), QStringLiteral("l"), QStringLiteral("<module/>"), kDate, kDate);
    EXPECT_TRUE(db->getDownloadDetailSmallImage(1).isNull());
    EXPECT_EQ(db->getDownloadDetailsImageUrl(1)->getStringValueAt(0, QStringLiteral("large_image_url")),
              QStringLiteral("l"));
}

TEST_F(SysDbTest, StoredDateInAnotherFormFails)
{
    db->execSQL(QStringLiteral("INSERT INTO download_detail (id, module_date) VALUES (5, '2024/01/01')"));
    db->execSQL(QStringLiteral("INSERT INTO download_detail (id, module_date) VALUES (6, '2024-01-02')"));
    // The insert accepts any text; the date is checked on reading. A form with slashes throws, and
    // a bare date is read as the start of that day.
    EXPECT_THROW(db->getDownloadDetailModuleDate(5), MyException);
    EXPECT_EQ(db->getDownloadDetailModuleDate(6), QDate(2024, 1, 2).startOfDay());
}

TEST_F(SysDbTest, AudioBibles)
{
    // Names need not be unique: the second call uses the same one and gets a row of its own.
    EXPECT_EQ(db->setAudioBible(0, QStringLiteral("Same"), QStringLiteral("WEB"), QStringLiteral("/a"), QString(), 0), 1);
    EXPECT_EQ(db->setAudioBible(0, QStringLiteral("Same"), QStringLiteral("KJV"), QStringLiteral("/b"),
                                QStringLiteral("KJVA"), 1),
              2);
    EXPECT_EQ(db->setAudioBible(1, QStringLiteral("Same"), QStringLiteral("WEB"), QStringLiteral("/c"), QString(), 0), 1);
    const auto all = db->getAudioBibles();
    ASSERT_EQ(all->getRowCount(), 2);
    // With equal names the KJV row comes before the WEB row, although its id is higher.
    EXPECT_EQ(all->getStringValueAt(0, QStringLiteral("bible_type")), QStringLiteral("KJV"));
    EXPECT_EQ(all->getStringValueAt(1, QStringLiteral("directory")), QStringLiteral("/c"));
    EXPECT_EQ(db->setAudioBibleDetail(1, 43, 3, QStringLiteral("John3.mp3")), 1);
    // Deleting the audio Bible leaves its chapter files in their table; they need the separate
    // call below.
    db->deleteAudioBible(1);
    EXPECT_EQ(db->getAudioBibles(1)->getRowCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM audiobible_detail")), QStringLiteral("1"));
    db->deleteAudioBibleDetails(1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM audiobible_detail")), QStringLiteral("0"));
}

TEST_F(SysDbTest, NewsItems)
{
    const int id = db->setBlog(0, QStringLiteral("n1"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("x"),
                               kDate, QDateTime(), false, true, true, QDateTime(), QDateTime(), 3, std::nullopt);
    EXPECT_EQ(id, 1);
    // The flags are stored as the words yes and no. Joined in this order they read no, yes, yes
    // for the values passed above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_notified || is_read || is_visible FROM blog")), QStringLiteral("noyesyes"));
    EXPECT_TRUE(db->isBlogRead(1));
    EXPECT_FALSE(db->isBlogNotified(1));
    // An unknown id answers false and raises no error.
    EXPECT_FALSE(db->isBlogVisible(99));
    db->setBlog(0, QStringLiteral("n2"), QString(), QString(), QString(), kDate, QDateTime(), false, false, true,
                QDateTime(), QDateTime(), std::nullopt, std::nullopt);
    db->setBlog(0, QStringLiteral("n3"), QString(), QString(), QString(), kDate, QDateTime(), false, false, false,
                QDateTime(), QDateTime(), std::nullopt, std::nullopt);
    EXPECT_EQ(db->getBlogCount(), 3);
    // Only visible items count as unread: the first is read and the third is hidden, which leaves
    // the second.
    EXPECT_EQ(db->getBlogUnreadCount(), 1);
    db->setBlogRead(2);
    db->setBlogNotified(2);
    EXPECT_EQ(db->getBlogUnreadCount(), 0);
    EXPECT_TRUE(db->isBlogNotified(2));
    EXPECT_EQ(db->getBlogId(QStringLiteral("n3")), 3);
    EXPECT_EQ(db->getBlogId(QStringLiteral("none")), -1);
    EXPECT_EQ(db->getBlogId(QString()), -1);
    // With an existing id the row is updated even though its code changes, so the item is found
    // under n3b afterwards.
    EXPECT_EQ(db->setBlog(3, QStringLiteral("n3b"), QString(), QString(), QString(), kDate, QDateTime(), true, true,
                          true, QDateTime(), QDateTime(), std::nullopt, 4),
              3);
    const auto blogs = db->getBlogs();
    ASSERT_EQ(blogs->getRowCount(), 3);
    // The 3 was passed for the first item only, so it shows that this item leads the list; all
    // three have the same date.
    EXPECT_EQ(blogs->getIntegerValueAt(0, QStringLiteral("popup_days_from_install")), 3);
    EXPECT_EQ(db->getBlogId(QStringLiteral("n3b")), 3);
    // A new item with a code already in use is refused. This differs from `setDownload`, where a
    // new id under a known name replaces the old row.
    EXPECT_THROW(db->setBlog(0, QStringLiteral("n1"), QString(), QString(), QString(), kDate, QDateTime(), false,
                             false, false, QDateTime(), QDateTime(), std::nullopt, std::nullopt),
                 MyException);
}
