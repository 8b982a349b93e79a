// Faults of the machine while the program's own databases are opened or
// written: each ends in a clear error that names the file, and loses nothing.
#include "DbTestSupport.h"
#include "FaultyVfs.h"
#include "OwnDbs.h"

#include "db/MyCon.h"
#include "db/MyDbTransaction.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests compare
// the result with content they know to be there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A connection of another program, holding the file's write lock while it lives.
class OtherProgramLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
    // statement. A constructor cannot return a result, so a test has to check locked() before it
    // relies on the lock.
    explicit OtherProgramLock(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgramLock()
    {
        // Ending the transaction gives the lock up, so the program can write again as soon as the
        // object's scope is left. If BEGIN had failed, ROLLBACK merely returns an error, which is
        // ignored.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // A copy would roll back and close the same handle a second time.
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;
    bool locked() const { return m_locked; }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

// Each test works on real database files in the config folder. Error messages go into a list
// instead of a window, so a test can demand silence or exactly one message.
class OwnDbFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every connection of the test goes through the layer that can fail.
        faultyvfs::install();
        // A write that meets a lock gives up soon, instead of waiting for the 3000 that TearDown
        // puts back.
        MyCon::setBusyTimeout(50);
        MyUtil::setErrorLogName(services.documents.filePath(QStringLiteral("errorlog.txt")));
        // The presenter keeps a pointer to this fixture, so TearDown has to take it out before the
        // fixture is destroyed.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { shown << message; });
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getConfigPath());
    }
    void TearDown() override
    {
        releaseAll();
        MyUtil::setErrorPresenter(nullptr);
        MyCon::setBusyTimeout(3000);
    }
    // The file name is appended without a separator, so getConfigPath() has to end with one.
    QString configFile(const char* file) const { return MyDbUtil::getConfigPath() + QLatin1String(file); }
    // Gives bare file names, not paths; callers put the config path in front again.
    QStringList asideFiles(const char* file) const
    {
        return QDir(MyDbUtil::getConfigPath()).entryList({QLatin1String(file) + QStringLiteral(".damaged-*")}, QDir::Files);
    }

    FakeNativeServices services;
    QStringList shown;
};

/// One kind of write the user makes, on the database it goes to.
struct Save {
    const char* what;
    // Spelled as in OwnDb::file, because the tests find the matching opener by comparing the two
    // strings.
    const char* file;
    std::function<void(int n)> write;
    /// How many of the writes are in the file.
    std::function<int()> count;
};

// The lambdas capture nothing and fetch their database anew on each call, so they go on working
// after releaseAll() has closed it.
std::vector<Save> saves()
{
    return {
        {"a note", "MyNote.db",
         [](int n) {
             auto db = AppUtil::getNoteDb();
             MyDbTransaction t(*db);
             const int id = db->setItem(0, QStringLiteral("note %1").arg(n), -1);
             // 2000 characters are more than the 1500 bytes of room that one of the faults leaves,
             // so that fault strikes while the note is being written.
             db->setItemContent(id, QStringLiteral("<p>%1</p>").arg(QString(2000, QLatin1Char('x'))));
             t.commit();
         },
         [] { return AppUtil::getNoteDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_content")).toInt(); }},
        {"a highlight", "MyHighlight.db",
         [](int n) {
             auto db = MyHighlight::getHighlightDb();
             MyDbTransaction t(*db);
             // The first highlight creates the item that owns it; later ones reuse the item with
             // the highest id. The count therefore grows by highlight rows and not by items.
             const int owner = db->getItemMaxId() > 0 ? db->getItemMaxId() : db->setItem(0, QStringLiteral("Highlight"), -1);
             db->setItemHighlight(owner, db->getModuleTypeId(QStringLiteral("KJV"), true), n, -2, -2, 1,
                                  QStringLiteral("#ffff00"));
             t.commit();
         },
         [] { return MyHighlight::getHighlightDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight")).toInt(); }},
        {"a verse list", "MyBookmark.db",
         [](int n) {
             auto db = MyHighlight::getBookmarkDb();
             MyDbTransaction t(*db);
             // The list, its 20 verse rows and the renumbering share one transaction, and the
             // count looks at the list alone: a list that is counted after a failed save means
             // that the rollback did not work.
             const int list = db->setItem(0, QStringLiteral("list %1").arg(n), -1);
             for (int v = 1; v <= 20; ++v)
                 db->setItemVerse(list, -1, 43, 3, v, v);
             db->reorderItemVerses(list);
             t.commit();
         },
         [] { return MyHighlight::getBookmarkDb()->queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt(); }},
        {"a setting", "MySysData.db",
         [](int) {
             // Each save a new setting, so that the count tells which saves are kept.
             static int saved = 0;
             // The counter is static, so it runs on through all tests of the process and no name
             // comes twice. It is raised before the write, so a failed save uses up its number
             // too.
             AppUtil::getSysDataDb()->setProperty(QStringLiteral("SAVED_%1").arg(++saved), QString(3000, QLatin1Char('s')));
         },
         [] {
             return AppUtil::getSysDataDb()->queryValue(QStringLiteral("SELECT count(*) FROM dbparameter WHERE name LIKE 'SAVED_%'")).toInt();
         }},
    };
}

// SQLite answers with the single row "ok" when it finds nothing wrong, and with descriptions of
// the errors otherwise.
QString quickCheck(MyDbSQL& db) { return db.queryValue(QStringLiteral("PRAGMA quick_check")).toString(); }

} // namespace

TEST_F(OwnDbFaultTest, AFullOrReadOnlyDiskFailsTheSaveClearlyAndKeepsWhatWasSaved)
{
    using faultyvfs::Mode;
    // The room grows from 0 over 1500 to 6000 bytes, so the failure comes at different stages of a
    // write. With the most room a small save may pass completely, which the loop below allows for.
    const struct {
        const char* what;
        Mode mode;
        sqlite3_int64 bytes;
    } faults[] = {{"disk full at once", Mode::Full, 0},
                  {"disk full in the middle", Mode::Full, 1500},
                  {"disk full at the commit", Mode::Full, 6000},
                  {"read-only folder", Mode::ReadOnly, 0}};

    for (const Save& save : saves()) {
        // The first save runs without a fault, so the file and its tables exist and there is
        // something to lose.
        save.write(1);
        ASSERT_EQ(save.count(), 1) << save.what;
        const QString path = configFile(save.file);
        // Follows how many saves must be in the file. If every faulty write fails, it goes from 1
        // to 5 over the four faults, since each round ends with one good write; a faulty write
        // that passes adds one more.
        int expected = 1;
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(save.what) + ", " + fault.what);
            {
                // The fault ends with this block, so the reopening and the second save below meet
                // a working disk.
                faultyvfs::Fault on(fault.mode, fault.bytes);
                try {
                    save.write(100);
                    // Enough room for all of it: then it must be all there.
                    ++expected;
                } catch (const MyException& e) {
                    EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
                }
            }
            // Drops the open connections, so the count below comes from the file and not from what
            // a connection still holds in memory.
            releaseAll();
            // What the next start finds.
            EXPECT_EQ(save.count(), expected);
            auto db = std::shared_ptr<MyDbSQL>();
            for (const OwnDb& own : kOwnDbs)
                if (QLatin1String(own.file) == QLatin1String(save.file))
                    db = own.open();
            // Fails when a file named in saves() has no entry in kOwnDbs.
            ASSERT_TRUE(db);
            EXPECT_EQ(quickCheck(*db), QStringLiteral("ok"));
            // The same n comes back in all four rounds, and the count must still grow by one each
            // time.
            save.write(2);
            EXPECT_EQ(save.count(), ++expected) << "saving works again once there is room";
        }
    }
    // The faults reach the caller as exceptions. A message here would mean that a file had been
    // reported to the user as well, for instance as damaged.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OwnDbFaultTest, ADatabaseLockedByAnotherProgramFailsClearlyAndIsLeftAlone)
{
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.what);
        // Creates the file before the other program locks it, and leaves one save that must
        // survive.
        save.write(1);
        const QString path = configFile(save.file);
        {
            OtherProgramLock lock(path);
            ASSERT_TRUE(lock.locked());
            try {
                save.write(2);
                ADD_FAILURE() << "a write under another program's lock must fail";
            } catch (const MyException& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("locked"))) << e.message().toStdString();
                // Not the disk: the user is told that another program holds the file.
                EXPECT_TRUE(e.message().contains(QStringLiteral("Another program holds this database")))
                    << e.message().toStdString();
                EXPECT_FALSE(e.message().contains(QStringLiteral("disk"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            }
            // Opening it at a start meanwhile fails the same way and takes it for nothing worse.
            releaseAll();
            for (const OwnDb& own : kOwnDbs) {
                if (QLatin1String(own.file) == QLatin1String(save.file)) {
                    EXPECT_THROW(own.open(), MyException);
                }
            }
            // A locked file must not be mistaken for a damaged one: moving it aside would take it
            // from the program that is using it.
            EXPECT_TRUE(asideFiles(save.file).isEmpty());
        }
        // The lock is gone with the block above. The count is still 1, so the refused second write
        // left nothing behind, and the third brings it to 2.
        EXPECT_EQ(save.count(), 1);
        save.write(3);
        EXPECT_EQ(save.count(), 2);
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OwnDbFaultTest, ADamagedDatabaseAtStartIsKeptAsideNamedAndStartedAnew)
{
    const struct {
        const char* what;
        std::function<void(const QString& path)> damage;
        bool readable;
    } damages[] = {
        {"no database at all",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Overwrites the whole file, so not even the SQLite header is left and nothing can be
             // copied out of it.
             f.write(QByteArray(4096, 'x'));
         },
         false},
        {"a damaged page",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The file must be larger than 16384 bytes, so that the overwritten range lies well
             // inside it and most of the content stays whole.
             ASSERT_GT(f.size(), 4 * 4096);
             // Bytes 8192 to 12287 are overwritten. The header at the start of the file stays
             // intact, so it still opens as a database and the rest can be read.
             f.seek(2 * 4096);
             f.write(QByteArray(4096, '\x5a'));
         },
         true},
    };
    for (const OwnDb& own : kOwnDbs) {
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(own.file) + ": " + d.what);
            const QString path = configFile(own.file);
            {
                auto db = own.open();
                MyDbTransaction t(*db);
                // 40 contents of 500 characters make 20000 characters, enough to pass the size
                // that the damage step demands.
                for (int i = 0; i < 40; ++i)
                    db->setItemContent(db->setItem(0, QStringLiteral("item %1").arg(i), -1), QString(500, QLatin1Char('c')));
                t.commit();
            }
            // The connection must be closed before the file is changed from outside; an open one
            // could go on answering from its cached pages.
            releaseAll();
            d.damage(path);
            const QByteArray damaged = readAll(path);
            // Leaves out earlier messages, so the size of 1 demanded below belongs to this
            // opening.
            shown.clear();

            auto db = own.open();
            EXPECT_EQ(db->getProperty(QStringLiteral("DICT_TYPE")), QLatin1String(own.name));
            // None of the 40 items may appear: the program goes on with a new, empty database.
            EXPECT_EQ(db->getItemRowCount(), 0);
            const QStringList aside = asideFiles(own.file);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(readAll(MyDbUtil::getConfigPath() + aside[0]), damaged) << "the damaged file is kept as it was";
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains(path)) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(aside[0])) << shown[0].toStdString();
            EXPECT_TRUE(QString::fromUtf8(readAll(MyUtil::getErrorLogName())).contains(shown[0]))
                << "the error log records it";
            // What can still be read of it is copied beside it, and the message says where.
            const QString copy =
                path + QStringLiteral(".readable-") + aside[0].mid(QString::fromLatin1(own.file).size() + 9);
            // The copy shares its ending with the file kept aside. ".damaged-" has 9 characters,
            // so for MyNote.db, also 9 long, the ending starts at position 18 of the aside name.
            EXPECT_EQ(shown[0].contains(copy), d.readable) << shown[0].toStdString();
            EXPECT_EQ(QFileInfo::exists(copy), d.readable);
            if (d.readable) {
                MyDictDbSQL saved(copy, false);
                const int rows = saved.queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt();
                // One damaged page may cost some of the 40 items, but more than half must come
                // through.
                EXPECT_GT(rows, 20) << "the items outside the damaged page";
                EXPECT_LE(rows, 40);
                EXPECT_EQ(saved.getProperty(QStringLiteral("DICT_TYPE")), QLatin1String(own.name));
                saved.close();
            }
            QFile::remove(copy);

            // The next round needs a clean folder. A file left aside would make asideFiles()
            // return two names, and the damaged-file check expects one.
            releaseAll();
            QFile::remove(MyDbUtil::getConfigPath() + aside[0]);
            QFile::remove(path);
        }
    }
}
