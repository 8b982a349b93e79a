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
    void TearDown() override { AppUtil::releaseDatabases(); }
    QString config() const { return MyDbUtil::getConfigPath(); }
    FakeNativeServices services;
};

} // namespace

TEST_F(AppUtilTest, FirstSystemDatabaseIsCreated)
{
    EXPECT_FALSE(QDir(config()).exists());
    auto sys = AppUtil::getSysDataDb();
    EXPECT_TRUE(QFileInfo::exists(config() + QStringLiteral("MySysData.db")));
    EXPECT_EQ(sys->getProperty(QStringLiteral("DICT_TYPE")), QStringLiteral("MySysData"));
    EXPECT_EQ(sys->getProperty(QStringLiteral("MODULE_NAME")), QStringLiteral("MySysData"));
    EXPECT_EQ(sys->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("2.0"));
    EXPECT_TRUE(sys->isTableExist(QStringLiteral("blog")));
    EXPECT_EQ(AppUtil::getSysDataDb(), sys);
}

TEST_F(AppUtilTest, ZeroLengthNoteFileIsCreatedAnew)
{
    QDir().mkpath(config());
    QFile empty(config() + QStringLiteral("MyNote.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    auto note = AppUtil::getNoteDb();
    EXPECT_EQ(note->getProperty(QStringLiteral("STRU_VERSION")), QStringLiteral("1.2"));
    EXPECT_TRUE(note->isTableExist(QStringLiteral("item_verse")));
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
        EXPECT_GT(e.message().size(), (QStringLiteral("No system data database.\n\n") + path).size());
    }
    EXPECT_FALSE(AppUtil::isSysDataDbOpen());
    EXPECT_THROW(AppUtil::getSysDataDb(), MyException);
}
