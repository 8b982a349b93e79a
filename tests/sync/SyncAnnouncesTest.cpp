#include "SyncFixture.h"

#include "db/MyUserDataEvents.h"
#include "sync/MySyncTables.h"

#include <vector>

// What a sync writes is announced like any other write, so the Bible's marks
// and the lists follow it: an entry deleted on the other device loses its mark.

namespace {

/// Two devices under one account, both holding a commentary entry on John 1:2
/// with a category that marks the verse.
class SyncAnnounces : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (IsSkipped())
            return;
        login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
        auto commentary = AppUtil::getCommentaryDb();
        const int entry = commentary->setItem(0, QStringLiteral("John 1:2"), -1);
        commentary->setCommentary(entry, 43, 1, 2);
        commentary->setItemContent(entry, QStringLiteral("The same was in the beginning"));
        commentary->setItemProperty(entry, commentary->setPropertyType(0, QStringLiteral("Study"), 6,
                                                                       QStringLiteral("star_red"), 0, QString(), -1));
        sync();
        use(b);
        login();
        setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
        sync();
        ASSERT_EQ(errors, QStringList());
        ASSERT_EQ(entries(), QStringList{QStringLiteral("43|1|2")});
        heard = MyUserDataEvents::instance().listen([this](const MyUserDataChange& c) { changes.push_back(c); });
    }
    QStringList entries()
    {
        return rows(AppUtil::getCommentaryDb(), QStringLiteral("SELECT book, chapter, verse FROM commentary"));
    }
    static int entryId()
    {
        return AppUtil::getCommentaryDb()->queryValue(QStringLiteral("SELECT item_id FROM commentary")).toInt();
    }
    /// Whether a change heard would have the Bible redraw John 1:2.
    bool marksOfJohn12Changed() const
    {
        for (const MyUserDataChange& c : changes) {
            if (c.database != QLatin1String("MyCommentary"))
                continue;
            if (c.touchesUnknownRows(QStringLiteral("commentary")) ||
                c.touchesUnknownRows(QStringLiteral("item_property")))
                return true;
            for (const auto& v : c.verses)
                if (v.book == 43 && v.chapter == 1 && v.verse <= 2 && 2 <= v.verseEnd)
                    return true;
        }
        return false;
    }

    std::vector<MyUserDataChange> changes;
    MyUserDataEvents::Subscription heard;
};

} // namespace

TEST_F(SyncAnnounces, AnEntryDeletedOnTheOtherDeviceIsAnnouncedWhereTheSyncDeletesIt)
{
    use(a);
    AppUtil::getCommentaryDb()->deleteItem(entryId());
    sync();
    use(b);
    changes.clear();
    sync();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(entries(), QStringList());
    EXPECT_TRUE(marksOfJohn12Changed()) << changes.size() << " changes heard";
}

TEST_F(SyncAnnounces, TheRunsOwnBookkeepingAnnouncesNothing)
{
    // Nothing changed anywhere: the run only exchanges its counters.
    changes.clear();
    sync();
    EXPECT_EQ(errors, QStringList());
    for (const MyUserDataChange& c : changes)
        ADD_FAILURE() << c.database.toStdString() << ": " << c.tables.values().join(u' ').toStdString();
}

TEST_F(SyncAnnounces, ARenumberedEntryIsAnnouncedWithItsNewId)
{
    // Both devices make an entry with the same local id; the second to sync moves its own.
    const int onB = AppUtil::getCommentaryDb()->setItem(0, QStringLiteral("On B"), -1);
    use(a);
    const int onA = AppUtil::getCommentaryDb()->setItem(0, QStringLiteral("On A"), -1);
    ASSERT_EQ(onA, onB);
    sync();
    use(b);
    changes.clear();
    sync();
    EXPECT_EQ(errors, QStringList());
    const int moved =
        AppUtil::getCommentaryDb()->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'On B'")).toInt();
    ASSERT_NE(moved, onB);
    QList<MyUserDataChange::Move> moves;
    for (const MyUserDataChange& c : changes)
        if (c.database == QLatin1String("MyCommentary"))
            moves << c.moved;
    EXPECT_TRUE(moves.contains(MyUserDataChange::Move{QStringLiteral("item"), onB, moved}))
        << moves.size() << " moves heard";
}

TEST_F(SyncAnnounces, DeletingTheLocalDataAnnouncesItAtOnce)
{
    changes.clear();
    MySyncTables().deleteLocalData();
    EXPECT_EQ(entries(), QStringList());
    EXPECT_TRUE(marksOfJohn12Changed());
    for (const MyUserDataChange& c : changes)
        EXPECT_EQ(c.database, QStringLiteral("MyCommentary")) << "only the commentary held rows";
}
