#include "gui/SyncAccountFixture.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "support/AwaitTask.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QTemporaryDir>

namespace gui {

// The Bible's marks show what is stored after a deletion that the reader did not make in the
// text: a note deleted on the other computer and brought by the sync, and "Delete all locally
// stored data".
class MarksFollowDeletions : public SyncAccountTest {
protected:
    void SetUp() override
    {
        SyncAccountTest::SetUp();
        serveAccount(kEmail, QStringLiteral("s3cret"));
        loggedIn(kEmail);
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    }
    /// A commentary entry on John 1:`verse` with a category that puts an icon on the verse.
    static void storeMarkedNote(int verse)
    {
        auto db = AppUtil::getCommentaryDb();
        const int entry = db->setItem(0, QStringLiteral("John 1:%1").arg(verse), -1);
        db->setCommentary(entry, 43, 1, verse);
        db->setItemContent(entry, QStringLiteral("The Word"));
        db->setItemProperty(
            entry, db->setPropertyType(0, QStringLiteral("Study"), 6, QStringLiteral("star_red"), 0, QString(), -1));
    }
    /// A synchronisation run as the menu starts it, waited for.
    static void syncHere()
    {
        MySyncDisplayThread runner(false);
        awaitTask(runner.run());
    }
    /// Makes the data folder the program's, before the program starts, as on another computer.
    void useHome(const QString& folder)
    {
        AppUtil::releaseDatabases();
        MyHighlight::releaseDatabases();
        services().standardFolders.documents = folder;
        MyDbUtil::initPaths();
        MySyncDisplayThread::resetForTests();
        loggedIn(kEmail);
        setting(QStringLiteral("SYNC_ASK_FOR_DELETE"), QStringLiteral("NOT_ASK"));
    }
    bool waitForSync()
    {
        const bool ended = QTest::qWaitFor([] { return !MySyncDisplayThread::isRunning(); }, 15000);
        settle(300);
        return ended;
    }

    const QString kEmail = QStringLiteral("reader@example.org");
};

TEST_F(MarksFollowDeletions, ANoteDeletedOnTheOtherComputerLosesItsMarkWhenTheSyncBringsTheDeletion)
{
    // This computer and the other one both hold the note on John 1:2, synchronised.
    const QString here = services().standardFolders.documents;
    storeMarkedNote(2);
    syncHere();
    QTemporaryDir other;
    useHome(other.path());
    syncHere();
    auto theirs = AppUtil::getCommentaryDb();
    ASSERT_EQ(theirs->queryValue(QStringLiteral("SELECT count(*) FROM commentary")).toInt(), 1)
        << errors.join(QLatin1Char('\n')).toStdString();
    // There it is deleted and the deletion synchronised.
    theirs->deleteItem(theirs->queryValue(QStringLiteral("SELECT item_id FROM commentary")).toInt());
    syncHere();
    useHome(here);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    start(QStringLiteral("KJV"), 43, 1, 1);
    window()->activateWindow();
    ASSERT_EQ(marks(2), 1) << "the note is not marked before the sync";
    syncMenu(2);
    ASSERT_TRUE(waitForSync());
    shot(QStringLiteral("marks-deleted-by-sync"));
    EXPECT_EQ(AppUtil::getCommentaryDb()->queryValue(QStringLiteral("SELECT count(*) FROM commentary")).toInt(), 0);
    EXPECT_EQ(marks(2), 0) << "the note deleted on the other computer keeps its mark";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The other computer's note reaches this one at its first sync, while the Bible shows the verse:
// the mark comes with it, without a restart, whichever answer the question about this computer's
// data got.
TEST_F(MarksFollowDeletions, ANoteFromTheOtherComputerIsMarkedWhenTheFirstSyncBringsIt)
{
    QTemporaryDir other;
    for (const char* answer : {"preserveLocalRadioButton", "syncWithDownloadLocalRadioButton"}) {
        SCOPED_TRACE(answer);
        const QString here = services().standardFolders.documents;
        if (answer == std::string("preserveLocalRadioButton")) {
            useHome(other.path());
            storeMarkedNote(2);
            syncHere();
            ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        }
        // A computer new to the account, its program started on the verse.
        useHome(here);
        setting(QStringLiteral("SYNC_ASK_FOR_DELETE"), QString());
        start(QStringLiteral("KJV"), 43, 1, 1);
        window()->activateWindow();
        ASSERT_EQ(marks(2), 0);
        syncMenu(2);
        ASSERT_TRUE(waitForSync());
        // The cloud holds data already: the question about this computer's data.
        ASSERT_NE(find(QString::fromLatin1(answer)), nullptr) << "no question";
        click(find(QString::fromLatin1(answer)));
        click(find(QStringLiteral("okButton")));
        settle(300);
        ASSERT_TRUE(waitForSync());
        shot(QStringLiteral("marks-brought-by-first-sync"));
        EXPECT_EQ(AppUtil::getCommentaryDb()->queryValue(QStringLiteral("SELECT count(*) FROM commentary")).toInt(), 1);
        EXPECT_EQ(marks(2), 1) << "the note brought by the sync is not marked";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        GuiTest::TearDown();
        MySyncDisplayThread::resetForTests();
        GuiTest::SetUp();
        MySyncConfig::setBaseUrlOverride(server->baseUrl());
        MyTestSupport::get().useKeyring = false;
    }
}

TEST_F(MarksFollowDeletions, DeletingAllLocallyStoredDataTakesTheMarksAtOnce)
{
    storeMarkedNote(1);
    start(QStringLiteral("KJV"), 43, 1, 1);
    window()->activateWindow();
    ASSERT_EQ(marks(1), 1);

    syncMenu(1);
    click(find(QStringLiteral("syncOtherButton")));
    click(find(QStringLiteral("deleteLocalDataButton")));
    entered();
    auto* code = find<TextViewWidget>(QStringLiteral("codeTextView"));
    ASSERT_NE(code, nullptr) << "no local deletion dialog";
    QLineEdit* typed = field(QStringLiteral("codeEditText"));
    ASSERT_NE(typed, nullptr);
    QTest::keyClicks(typed, code->label()->text());
    click(find(QStringLiteral("deleteButton")));
    settle(300);
    shot(QStringLiteral("marks-local-data-deleted"));
    EXPECT_EQ(AppUtil::getCommentaryDb()->queryValue(QStringLiteral("SELECT count(*) FROM commentary")).toInt(), 0);
    EXPECT_EQ(marks(1), 0) << "John 1:1 keeps the mark of a note deleted with the local data";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
