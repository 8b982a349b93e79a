/*
 * Exercises the system data, note and commentary databases that AppUtil opens on demand and then
 * holds. The fixture points the paths at fake services, the getters create or reopen files in the
 * config folder, and the tests look at properties, permissions and whether the same object comes
 * back. Held databases outlive a test unless they are released, so every test ends with
 * releaseDatabases.
 */
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class AppUtilTest : public ::testing::Test {
protected:
    void SetUp() override { MyDbUtil::initPaths(); }
    // Runs before the members are destroyed, so the databases are let go while the fake services
    // still exist.
    void TearDown() override { AppUtil::releaseDatabases(); }
    QString config() const { return MyDbUtil::getConfigPath(); }
    FakeNativeServices services;
};

} // namespace

TEST_F(AppUtilTest, FirstSystemDatabaseIsCreated)
{
    // Setting up the paths must not create the config folder yet; the getter below does so.
    EXPECT_FALSE(QDir(config()).exists());
    auto sys = AppUtil::getSysDataDb();
    EXPECT_TRUE(QFileInfo::exists(config() + QStringLiteral("MySysData.db")));
    EXPECT_EQ(sys->getProperty(QStringLiteral("DICT_TYPE")), QStringLiteral("MySysData"));
    EXPECT_EQ(sys->getProperty(QStringLiteral("MODULE_NAME")), QStringLiteral("MySysData"));
    EXPECT_EQ(sys->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("2.0"));
    EXPECT_TRUE(sys->isTableExist(QStringLiteral("blog")));
    EXPECT_EQ(AppUtil::getSysDataDb(), sys);
}

// Another user of the computer sees neither into the data folder nor into the
// databases that hold the user's notes and settings, also those an older
// program made open to everyone.
TEST_F(AppUtilTest, TheDataFolderAndTheDatabasesAreTheUsersAlone)
{
    // The owner's bits are left out, so a mode of 0600 masks to nothing while 0640 leaves
    // ReadGroup and fails.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString home = MyDbUtil::getUserHomePath();
    ASSERT_TRUE(QFileInfo(home).isDir());
    EXPECT_EQ(QFile::permissions(home) & others, QFileDevice::Permissions());
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("NOTE"), QStringLiteral("x"));
    AppUtil::getNoteDb();
    for (const char* name : {"MySysData.db", "MyNote.db"}) {
        const QString path = config() + QString::fromLatin1(name);
        ASSERT_TRUE(QFileInfo::exists(path)) << name;
        EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions()) << name;
    }

    // A database still held would simply be handed back, and the file would not be opened again.
    AppUtil::releaseDatabases();
    const QString note = config() + QStringLiteral("MyNote.db");
    // Opens the file to others as an older program did: 0600 becomes 0644.
    QFile::setPermissions(note, QFile::permissions(note) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(home, QFile::permissions(home) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    MyDbUtil::initPaths();
    AppUtil::getNoteDb();
    EXPECT_EQ(QFile::permissions(note) & others, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(home) & others, QFileDevice::Permissions());
}

TEST_F(AppUtilTest, ZeroLengthNoteFileIsCreatedAnew)
{
    QDir().mkpath(config());
    QFile empty(config() + QStringLiteral("MyNote.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Opening for writing and closing at once leaves a file of zero bytes, which must be filled
    // like a missing one.
    empty.close();
    auto note = AppUtil::getNoteDb();
    EXPECT_EQ(note->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("1.2"));
    EXPECT_TRUE(note->isTableExist(QStringLiteral("item_verse")));
    // A null value means the property is absent; the commentary database has it set to "true".
    EXPECT_TRUE(note->getProperty(QStringLiteral("COMMENTARY")).isNull());
    EXPECT_EQ(note->getModuleCode(), QStringLiteral("MyNote"));
    EXPECT_EQ(note->getDbModuleType(), QStringLiteral("EBOOK"));
}

TEST_F(AppUtilTest, CommentaryDatabaseIsACommentary)
{
    auto commentary = AppUtil::getCommentaryDb();
    EXPECT_EQ(commentary->getProperty(QStringLiteral("COMMENTARY")), QStringLiteral("true"));
    EXPECT_EQ(commentary->getDbModuleType(), QStringLiteral("CMT"));
    EXPECT_EQ(commentary->getModuleName(), QStringLiteral("Commentary"));
    EXPECT_EQ(AppUtil::getNoteDb()->getModuleName(), QStringLiteral("Note"));
}

TEST_F(AppUtilTest, HeldDatabaseIsReopenedAfterClose)
{
    auto first = AppUtil::getNoteDb();
    first->setItem(0, QStringLiteral("kept"), -1);
    EXPECT_EQ(AppUtil::getNoteDb(), first);
    // The item must survive closing, and the closed object must be replaced by a new one on the
    // same file instead of being returned again.
    first->close();
    auto second = AppUtil::getNoteDb();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getFilePath(), first->getFilePath());
    EXPECT_EQ(second->getItemRowCount(), 1);
}

TEST_F(AppUtilTest, AnUnopenableSystemDatabaseGivesOneClearError)
{
    // A damaged file is kept aside and started anew; a folder in its place cannot be.
    const QString path = config() + QStringLiteral("MySysData.db");
    QDir().mkpath(path);
    try {
        AppUtil::getSysDataDb();
        FAIL() << "a folder must not open as a database";
    } catch (const MyException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No system data database.\n\n") + path)) << e.message().toStdString();
        // Being longer than heading plus path shows that a cause follows.
        EXPECT_GT(e.message().size(), (QStringLiteral("No system data database.\n\n") + path).size());
    }
    // A failed attempt leaves nothing held, so the next call tries again and throws again.
    EXPECT_FALSE(AppUtil::isSysDataDbOpen());
    EXPECT_THROW(AppUtil::getSysDataDb(), MyException);
}
