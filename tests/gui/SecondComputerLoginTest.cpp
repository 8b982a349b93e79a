#include "gui/SyncAccountFixture.h"

namespace gui {

// A reader logs in on a second computer with the account's e-mail and password. The dialog asks
// for a name as for every save of the account data; typing another one there does not rename
// the account at the server.
TEST_F(SyncAccountTest, ALoginOnASecondComputerKeepsTheAccountsName)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), QStringLiteral("Anna"));
    start();
    MyModalRoute* login =
        fillInLogin(QStringLiteral("reader@example.org"), QStringLiteral("Somebody Else"), QStringLiteral("s3cret"));
    ASSERT_NE(login, nullptr);
    click(find(QStringLiteral("saveButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != login; }, 15000)) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(MyRegLoginStore::get().isEmpty()) << "not logged in";
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT fullname FROM account")).toString(), QStringLiteral("Anna"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
