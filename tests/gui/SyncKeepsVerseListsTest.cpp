#include "gui/SyncAccountFixture.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"

#include <QApplication>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// A verse filed while an automatic synchronisation gives the new list its id at the server
// still lands in that list.
class SyncKeepsVerseLists : public SyncAccountTest {
protected:
    QString topName() { return top() ? top()->objectName() : QString(); }
    bool waitForTop(const QString& name)
    {
        const bool shown = QTest::qWaitFor([&] { return topName() == name; }, 5000);
        entered();
        return shown;
    }
    static int count(const char* sql)
    {
        return MyHighlight::getBookmarkDb()->queryValue(QString::fromLatin1(sql)).toInt();
    }
};

TEST_F(SyncKeepsVerseLists, AVerseFiledAfterTheSyncMovedItsNewListStaysInIt)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    loggedIn(QStringLiteral("reader@example.org"));
    setting(QStringLiteral("SYNC_AUTO"), QStringLiteral("ON"));
    // The start-up check (a second after the start) runs before the list exists; on a busy
    // machine it came later, found the list and took the sync this test starts below.
    settle(1500);
    window()->activateWindow();

    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
    // Without categories the new-category dialog opens over the verse-list dialog.
    ASSERT_TRUE(waitForTop(QStringLiteral("MyBookmarkCategoryAddDialog")));
    QLineEdit* name = field(QStringLiteral("nameTextField"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("Hochzeit zu Kana"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitForTop(QStringLiteral("MyBookmarkAddDialog")));
    ASSERT_EQ(count("SELECT count(*) FROM item"), 1);
    const int before = count("SELECT id FROM item");

    // The automatic check finds the new list waiting and synchronises while the dialog is open.
    MySyncDisplayThread::checkSync();
    ASSERT_TRUE(MySyncDisplayThread::isRunning()) << "the check started no sync";
    ASSERT_TRUE(QTest::qWaitFor([] { return !MySyncDisplayThread::isRunning(); }, 15000));
    settle();
    ASSERT_FALSE(AppUtil::getSysDataDb()->getProperty(QStringLiteral("LAST_SYNC_DATETIME")).isEmpty())
        << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(count("SELECT id FROM item"), before) << "the sync kept the list's id: nothing to show";
    ASSERT_EQ(topName(), QStringLiteral("MyBookmarkAddDialog"));

    click(find(QStringLiteral("okButton"), top()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000)) << "still open: " << topName().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM item_verse"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM item_verse WHERE item_id IN (SELECT id FROM item)"), 1)
        << "the verse points to no list";
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("CATEGORY_LAST_USED")),
              QString::number(count("SELECT id FROM item")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
