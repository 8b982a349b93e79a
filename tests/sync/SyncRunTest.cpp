#include "SyncFixture.h"

#include "sync/MySync.h"
#include "sync/MySyncTables.h"
#include "util/MyClock.h"

#include "support/VirtualClock.h"

#include <QTest>

namespace {

/// A first device with an account and one synchronised note.
class TwoDevices : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
        addNote(QStringLiteral("Grace"), QStringLiteral("<p>By grace through faith</p>"));
        sync();
        ASSERT_EQ(errors, QStringList());
        use(b);
        login();
        // The local-data question answered with "preserve".
        setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
        sync();
        ASSERT_EQ(errors, QStringList());
        ASSERT_EQ(notes(), QStringList{QStringLiteral("Grace|<p>By grace through faith</p>")});
    }
};

} // namespace

TEST_F(TwoDevices, EveryKindOfDataReachesTheOtherDirectory)
{
    use(a);
    addNote(QStringLiteral("Hope"), QStringLiteral("It's \"sure\" & <b>steadfast</b> ]]> anchor"));
    auto commentary = AppUtil::getCommentaryDb();
    const int entry = commentary->setItem(0, QStringLiteral("John 3:16"), -1);
    commentary->setCommentary(entry, 43, 3, 16);
    commentary->setItemContent(entry, QStringLiteral("For God so loved"));
    auto lists = MyHighlight::getBookmarkDb();
    const int list = lists->setItem(0, QStringLiteral("Promises"), -1);
    // Verse lists hold their verses for every translation (module -1), as the verse-list dialog stores them.
    lists->setItemVerse(list, -1, 19, 23, 1, 1);
    auto marks = MyHighlight::getHighlightDb();
    const int markItem = marks->setItem(0, QStringLiteral("KJV"), -1);
    marks->setItemHighlight(markItem, marks->getModuleTypeId(QStringLiteral("KJV"), true), 4, 0, 5, 1, QStringLiteral("#ffdcb8"));
    EXPECT_GE(MySyncDisplayThread::getSyncUploadCount(), 4);
    sync();
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);

    use(b);
    sync();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("Grace|<p>By grace through faith</p>"),
                                    QStringLiteral("Hope|It's \"sure\" & <b>steadfast</b> ]]> anchor")}));
    EXPECT_EQ(rows(AppUtil::getCommentaryDb(),
                   QStringLiteral("SELECT i.name, c.book, c.chapter, c.verse, t.data FROM item i JOIN commentary c ON c.item_id = i.id "
                                  "JOIN item_content t ON t.item_id = i.id")),
              QStringList{QStringLiteral("John 3:16|43|3|16|For God so loved")});
    EXPECT_EQ(rows(MyHighlight::getBookmarkDb(),
                   QStringLiteral("SELECT i.name, v.module_id, v.book, v.chapter, v.verse FROM item i JOIN item_verse v ON v.item_id = i.id")),
              QStringList{QStringLiteral("Promises|-1|19|23|1")});
    EXPECT_EQ(rows(MyHighlight::getHighlightDb(),
                   QStringLiteral("SELECT m.module_type, h.module_item_id, h.pos, h.pos_end, h.highlight_value FROM item_highlight h "
                                  "JOIN module m ON m.id = h.module_id")),
              QStringList{QStringLiteral("KJV|4|0|5|#ffdcb8")});
    // What came down is not sent back up.
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
    EXPECT_FALSE(setting("LAST_SYNC_DATETIME").isEmpty());
}

TEST_F(TwoDevices, NewRowsOfBothDevicesGetDistinctIds)
{
    // Both devices create their next note with the same local id.
    const int onB = addNote(QStringLiteral("From B"), QStringLiteral("b"));
    use(a);
    const int onA = addNote(QStringLiteral("From A"), QStringLiteral("a"));
    ASSERT_EQ(onA, onB);
    sync();
    use(b);
    sync();
    use(a);
    sync();
    const QStringList expected{QStringLiteral("From A|a"), QStringLiteral("From B|b"), QStringLiteral("Grace|<p>By grace through faith</p>")};
    EXPECT_EQ(notes(), expected);
    use(b);
    EXPECT_EQ(notes(), expected);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(TwoDevices, ADeletionPropagates)
{
    use(a);
    auto db = AppUtil::getNoteDb();
    const int id = db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt();
    db->deleteItem(id);
    ASSERT_GE(db->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted")).toInt(), 1);
    sync();
    EXPECT_EQ(AppUtil::getNoteDb()->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted")).toInt(), 0);
    use(b);
    sync();
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(errors, QStringList());
}

TEST_F(TwoDevices, TheLastDeviceToSyncWinsAConflictAndBothEndAlike)
{
    // Both change the same note before either syncs: B uploads last, so B's
    // text stays on B and reaches A at A's next sync.
    auto edit = [this](const QString& text) {
        auto db = AppUtil::getNoteDb();
        db->setItemContent(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt(), text);
    };
    use(a);
    edit(QStringLiteral("A's text"));
    use(b);
    edit(QStringLiteral("B's text"));
    use(a);
    sync();
    use(b);
    sync();
    EXPECT_EQ(notes(), QStringList{QStringLiteral("Grace|B's text")});
    use(a);
    sync();
    EXPECT_EQ(notes(), QStringList{QStringLiteral("Grace|B's text")});
}

TEST_F(TwoDevices, AutomaticSyncPicksUpALaterChange)
{
    VirtualClock clock;
    use(a);
    setSetting("SYNC_AUTO", QStringLiteral("ON"));
    addNote(QStringLiteral("Later"), QStringLiteral("written after start"));
    MySyncDisplayThread::checkSync();
    // The sync starts on its own; wait for it to end.
    for (int i = 0; i < 200 && (MySyncDisplayThread::isRunning() || MySyncDisplayThread::getSyncUploadCount() > 0); ++i)
        QTest::qWait(10);
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
    use(b);
    sync();
    EXPECT_TRUE(notes().contains(QStringLiteral("Later|written after start"))) << notes().join(QLatin1Char(',')).toStdString();
}

TEST_F(SyncTest, DueRulesOfTheAutomaticCheck)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    VirtualClock clock;
    // Never synchronised, only a category changed: not due; a deletion waiting is.
    AppUtil::getNoteDb()->setPropertyType(0, QStringLiteral("Cat"), 0, QString(), 0, QString(), 0);
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(true), 0);
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(false), 1);
    AppUtil::getNoteDb()->execSQL(QStringLiteral("INSERT INTO sync_deleted (table_name, table_unique_code) VALUES ('item', '9')"));
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(true), 1);
}

TEST_F(TwoDevices, RestoreFromTheCloudUploadsNothing)
{
    use(a);
    addNote(QStringLiteral("Local only"), QStringLiteral("x"));
    setSetting("DEV_UP_ID", QStringLiteral("-2"));
    const int uploadsBefore = server->operationCount(QStringLiteral("UPLOAD"));
    const int reservesBefore = server->operationCount(QStringLiteral("PREPARE_UPLOAD_RESERVE"));
    sync();
    EXPECT_EQ(server->operationCount(QStringLiteral("UPLOAD")), uploadsBefore);
    EXPECT_EQ(server->operationCount(QStringLiteral("PREPARE_UPLOAD_RESERVE")), reservesBefore);
    EXPECT_GT(setting("DEV_UP_ID").toLongLong(), 0);
}

TEST_F(TwoDevices, DeletingTheCloudDataHappensAtTheNextRun)
{
    use(a);
    setSetting("DEV_UP_ID", QStringLiteral("-3"));
    sync();
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM row WHERE short_table = 'NOTE_I' AND form LIKE '%Grace%'")).toInt(), 1)
        << "the device uploads its rows again after the deletion";
}

TEST_F(SyncTest, AFirstSyncAgainstAFilledCloudAsksAboutTheLocalData)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    addNote(QStringLiteral("On A"), QStringLiteral("a"));
    sync();
    use(b);
    login();
    addNote(QStringLiteral("On B"), QStringLiteral("b"));
    const int uploads = server->operationCount(QStringLiteral("UPLOAD"));
    sync();
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QStringLiteral("ASK"));
    EXPECT_EQ(server->operationCount(QStringLiteral("UPLOAD")), uploads);
    EXPECT_EQ(notes(), QStringList{QStringLiteral("On B|b")});
    // Answered: the next run goes through and clears the state.
    setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
    sync();
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QString(QLatin1String("")));
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("On A|a"), QStringLiteral("On B|b")}));
}

TEST_F(TwoDevices, AccountSwitchMakesTheDeviceNewToTheOtherAccount)
{
    use(a);
    login(QStringLiteral("other@example.org"), QStringLiteral("pw2"), true);
    // What the account dialog stores for another e-mail.
    setSetting("DEV_UP_ID", QStringLiteral("0"));
    setSetting("DEV_ID", QStringLiteral("0"));
    sync();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM row r JOIN account a ON a.id = r.account_id "
                                                   "WHERE a.email = 'other@example.org' AND r.short_table = 'NOTE_I'")).toInt(),
              1);
}

TEST_F(SyncTest, ARenumberingThatFailsStopsTheRun)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    addNote(QStringLiteral("One"), QStringLiteral("1"));
    // The reserved id is taken already by a row the server holds.
    server->store().exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id) SELECT id, 'NOTE_I', 50 FROM account"));
    auto db = AppUtil::getNoteDb();
    db->execSQL(QStringLiteral("INSERT INTO item (id, name, mod_up_id, mod_dev_id) VALUES (50, 'Held', 3, 9)"));
    sync();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("could not be renumbered"))) << errors.first().toStdString();
    // The row keeps its unreserved id and stays unclaimed for the next run.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT mod_dev_id FROM item WHERE name = 'One'")).toInt(), 0);
}
