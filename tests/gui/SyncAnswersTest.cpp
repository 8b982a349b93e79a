#include "gui/SyncAccountFixture.h"

#include "sync/MyRegCodeLoginDialog.h"
#include "util/MyHashMap.h"

#include <QTcpServer>

namespace gui {
namespace {

QString topName(MyModalRoute* route) { return route ? route->objectName() : QString(); }

} // namespace

// What the login and synchronisation dialogs answer a user who closes them, presses Return in
// them or comes to them with a refused password.
class SyncAnswers : public SyncAccountTest {
protected:
    bool waitForTop(const QString& name)
    {
        const bool shown = QTest::qWaitFor([&] { return topName(top()) == name; }, 15000);
        entered();
        return shown;
    }
};

// With the server down, a user types an e-mail and leaves the login dialog with Escape: closing
// it asks the server nothing, so no connection error follows the dialog.
TEST_F(SyncAnswers, EscapeOnTheLoginDialogWithTheServerDownSaysNothing)
{
    // A port nobody listens on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    MySyncConfig::setBaseUrlOverride(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    start();
    syncMenu(0);
    QLineEdit* email = field(QStringLiteral("emailEditText"));
    ASSERT_NE(email, nullptr);
    QTest::keyClicks(email, QStringLiteral("reader@example.org"));
    QTest::keyClick(email, Qt::Key_Escape);
    settle(1500);
    EXPECT_EQ(top(), nullptr) << "still open: " << topName(top()).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A wrong password brings the question offering a password mail. Return there is the key of the
// form the user just typed into: it closes the question and sends no mail.
TEST_F(SyncAnswers, ReturnOnTheWrongPasswordQuestionAsksForNoPasswordMail)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    MyModalRoute* login =
        fillInLogin(QStringLiteral("reader@example.org"), QStringLiteral("Reader"), QStringLiteral("guess"));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(saveForQuestion(login));
    ASSERT_TRUE(dialogText().contains(QStringLiteral("Incorrect password"))) << dialogText().toStdString();
    QTest::keyClick(top(), Qt::Key_Return);
    settle(800);
    EXPECT_EQ(top(), login) << "on top: " << dialogText().toStdString();
    EXPECT_EQ(button(QStringLiteral("Send in email")), nullptr) << "Return asked for a password mail";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The password was changed on another computer: starting a synchronisation here opens the login
// dialog, and the dialog says that the stored password was refused.
TEST_F(SyncAnswers, ARefusedStoredPasswordIsNamedInTheLoginDialog)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    loggedIn(QStringLiteral("reader@example.org"));
    MyRegWeb other;
    other.email = QStringLiteral("reader@example.org");
    other.userName = QStringLiteral("Reader");
    other.pwbc = hash;
    awaitTask(other.registerUser(QStringLiteral("s3cret"), QStringLiteral("changed elsewhere")));
    ASSERT_FALSE(other.isError()) << other.getErrors().toStdString();
    syncMenu(2);
    ASSERT_TRUE(waitForTop(QStringLiteral("MyRegCodeLoginDialog"))) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(shownControl(QStringLiteral("Incorrect password")), nullptr) << dialogText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Opened again, the dialog has nothing to explain.
    click(find(QStringLiteral("cancelButton")));
    settle(600);
    MyRegCodeLoginDialog::open({});
    ASSERT_TRUE(waitForTop(QStringLiteral("MyRegCodeLoginDialog")));
    EXPECT_EQ(shownControl(QStringLiteral("Incorrect password")), nullptr);
}

// The question of a second computer stays when the user clicks beside it: a stray click must not
// drop the synchronisation without a word. Its close button still closes it.
TEST_F(SyncAnswers, AClickBesideTheSecondComputerQuestionKeepsIt)
{
    start();
    MyHashMap<QString, qint64> cloud;
    cloud.put(QStringLiteral("NOTE_I"), 3);
    MySyncDisplayThread::showSyncAskForDelete(cloud, MyHashMap<QString, qint64>());
    ASSERT_TRUE(waitForTop(QStringLiteral("MySyncAskStartDialog")));
    MyModalRoute* question = top();
    QTest::mouseClick(question, Qt::LeftButton, {}, QPoint(5, 5));
    settle(600);
    EXPECT_EQ(top(), question) << "a click beside the question closed it";
    QTest::keyClick(question, Qt::Key_Escape);
    settle(600);
    EXPECT_EQ(top(), nullptr) << "Escape no longer closes it";
}

// The name field takes what the account keeps of a name, so nothing is cut off unseen on saving.
TEST_F(SyncAnswers, TheNameFieldTakesNoMoreThanTheAccountKeeps)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    syncMenu(0);
    QLineEdit* name = field(QStringLiteral("nameEditText"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QString(270, QLatin1Char('a')));
    EXPECT_EQ(name->text().size(), MyRegCodeLoginDialog::kNameLength);
}

} // namespace gui
