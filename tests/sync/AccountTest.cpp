/*
 * Drives the account client MyRegWeb and its login store against the test server of the SyncTest
 * fixture. Most tests send a password through login() or registerUser(), read the outcome from the
 * record's errors or answerEmail, and then look into the server's tables through server->store().
 * use(a) and use(b) switch between two devices that share this server, so the calls after it act
 * for the device chosen last. The requests are asynchronous: awaitTask must return before a record
 * or the store is read.
 */
#include "SyncFixture.h"

#include "support/ScreenOverrides.h"
#include "sync/MyRegUtil.h"

#include <QFileInfo>

TEST_F(SyncTest, AccountCreationLoginAndWrongPassword)
{
    MyRegWeb check = MyRegWeb::getDefRegWeb();
    check.email = QStringLiteral("new+tag@example.org");
    awaitTask(check.checkEmail());
    ASSERT_TRUE(check.answerEmail.has_value());
    EXPECT_FALSE(check.answerEmail->hasPassword) << "an unknown e-mail counts as a new account";

    // The third argument is true where the test makes the account, and is left out where it logs
    // in to one that exists.
    login(QStringLiteral("new+tag@example.org"), QStringLiteral("first pw"), true);
    // The queries here have no WHERE clause, so they rely on the account just made being the only
    // one in the table.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT email FROM account")).toString(), QStringLiteral("new+tag@example.org"));
    const QString storedHash = server->store().value(QStringLiteral("SELECT pw_hash FROM account")).toString();
    // The server keeps bcrypt over the password's SHA-256, never the password or the program's hash.
    EXPECT_TRUE(storedHash.startsWith(QLatin1String("sha256$$2b$10$"))) << storedHash.toStdString();
    EXPECT_FALSE(storedHash.contains(MyRegLoginStore::get()));
    EXPECT_EQ(setting("USERPWBC"), QString()) << "the login is not kept in the settings";
    EXPECT_TRUE(MyRegLoginStore::get().startsWith(QLatin1String("$2b$10$")));

    // The same record asks again and its answerEmail is replaced, so hasPassword turns from false
    // to true.
    awaitTask(check.checkEmail());
    EXPECT_TRUE(check.answerEmail->hasPassword);

    // Another device: the right password logs in, a wrong one is refused.
    use(b);
    MyRegWeb wrong = MyRegWeb::getDefRegWeb();
    wrong.email = QStringLiteral("new+tag@example.org");
    wrong.userName = QStringLiteral("Reader");
    // An empty second argument asks for a login without a change of password.
    awaitTask(wrong.registerUser(QStringLiteral("guess"), QString()));
    EXPECT_TRUE(wrong.getErrors().contains(QLatin1String("Incorrect password")));
    login(QStringLiteral("new+tag@example.org"), QStringLiteral("first pw"));
    sync();
    EXPECT_EQ(errors, QStringList());

    // A refused login at sync time opens the account dialog instead of an error.
    bool dialogOpened = false;
    // Held in an optional so that reset() can end the override before the checks while the test
    // goes on. As long as it lives, a request for the login dialog just sets the flag.
    std::optional<testsupport::SyncOverride> account(std::in_place);
    account->onOpenLoginDialog = [&](std::function<void()>) { dialogOpened = true; };
    // Puts a hash of another password in place of the stored login, so the next sync sends a token
    // that the server does not know.
    MyRegLoginStore::set(MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("guess")));
    sync();
    account.reset();
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SyncTest, ChangingThePasswordLogsOtherDevicesOut)
{
    // Both devices log in with the old password first, so that device b holds a login which the
    // change on device a has to end.
    login(QStringLiteral("reader@example.org"), QStringLiteral("old"), true);
    use(b);
    login(QStringLiteral("reader@example.org"), QStringLiteral("old"));
    use(a);
    MyRegWeb change = MyRegWeb::getDefRegWeb();
    // Copied before registerUser, because a change of password puts the hash of the new one into
    // the record.
    const QString before = change.pwbc;
    awaitTask(change.registerUser(QStringLiteral("old"), QStringLiteral("new")));
    ASSERT_FALSE(change.isError()) << change.getErrors().toStdString();
    EXPECT_NE(change.pwbc, before);
    EXPECT_TRUE(MyRegWeb::checkBCryptPassword(QStringLiteral("new"), change.pwbc));
    use(b);
    bool dialogOpened = false;
    std::optional<testsupport::SyncOverride> account(std::in_place);
    account->onOpenLoginDialog = [&](std::function<void()>) { dialogOpened = true; };
    // Device b still sends the hash of the old password here, and its sync has to end in the login
    // dialog.
    sync();
    account.reset();
    EXPECT_TRUE(dialogOpened);
}

// The account's name is the account holder's: a login from another computer that types another
// name, or a refused one, leaves it; a change of the password takes the name sent with it.
TEST_F(SyncTest, ALoginKeepsTheAccountsName)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("pw"), true);
    // Queries the table at every call, so each case sees the name as the server holds it at that
    // moment.
    const auto name = [this] {
        return server->store().value(QStringLiteral("SELECT fullname FROM account")).toString();
    };
    // The name that login() gave to the new account, from which the cases below start.
    ASSERT_EQ(name(), QStringLiteral("Reader"));
    use(b);
    struct Case {
        const char* what;
        const char* typedName;
        const char* password;
        // Empty where the case does not change the password.
        const char* newPassword;
        const char* nameAfter;
        bool refused;
    };
    // The cases run in this order on one account and build on each other: the third sets the
    // password pw2 and the name Reader Two, and the fourth needs both.
    const Case cases[] = {
        {"login, another name", "Stranger", "pw", "", "Reader", false},
        {"wrong password", "Stranger", "guess", "", "Reader", true},
        {"password change", "Reader Two", "pw", "pw2", "Reader Two", false},
        {"login after it", "Stranger", "pw2", "", "Reader Two", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyRegWeb record = MyRegWeb::getDefRegWeb();
        record.email = QStringLiteral("reader@example.org");
        record.userName = QString::fromUtf8(c.typedName);
        awaitTask(record.registerUser(QString::fromUtf8(c.password), QString::fromUtf8(c.newPassword)));
        EXPECT_EQ(record.getErrors().contains(QLatin1String("Incorrect password")), c.refused)
            << record.getErrors().toStdString();
        EXPECT_EQ(name(), QString::fromUtf8(c.nameAfter));
    }
}

TEST_F(SyncTest, AMatchingStoredHashIsSentUnchanged)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("pw"), true);
    MyRegWeb again = MyRegWeb::getDefRegWeb();
    const QString stored = again.pwbc;
    // Hashing the same password again would give another text because of the salt, so an equal
    // pwbc proves that the stored hash was reused. A password that does not match it gets a new
    // hash.
    awaitTask(again.registerUser(QStringLiteral("pw"), QString()));
    EXPECT_EQ(again.pwbc, stored);
    awaitTask(again.registerUser(QStringLiteral("other"), QString()));
    EXPECT_NE(again.pwbc, stored);
    EXPECT_TRUE(again.getErrors().contains(QLatin1String("Incorrect password")));
}

TEST_F(SyncTest, PasswordReminder)
{
    // An address without an account hears what one with an account does.
    MyRegWeb unknown = MyRegWeb::getDefRegWeb();
    unknown.email = QStringLiteral("nobody@example.org");
    awaitTask(unknown.sendEmailForgottenPassword());
    EXPECT_FALSE(unknown.isError());
    // The answer showed no error, yet no reminder was queued: the difference is visible in the
    // server's table and not to the asker.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    login(QStringLiteral("reader@example.org"), QStringLiteral("pw"), true);
    // The default record brings the e-mail address of the login above, so none is set here.
    MyRegWeb known = MyRegWeb::getDefRegWeb();
    awaitTask(known.sendEmailForgottenPassword());
    EXPECT_FALSE(known.isError()) << known.getErrors().toStdString();
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT email FROM outbox")).toString(), QStringLiteral("reader@example.org"));
    // Nothing is sent for an empty e-mail.
    MyRegWeb empty;
    // Earlier reminders may have been counted already, so the test compares with the value before
    // the call and not with zero.
    const int before = server->operationCount(QStringLiteral("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"));
    awaitTask(empty.sendEmailForgottenPassword());
    EXPECT_EQ(server->operationCount(QStringLiteral("REG_SEND_EMAIL_FORGOTTEN_PASSWORD")), before);
}

TEST_F(SyncTest, AnswerReadingOfTheAccountService)
{
    MyRegWeb record;
    record.importXML(QStringLiteral("<x/>"));
    EXPECT_FALSE(record.answerEmail.has_value());
    EXPECT_FALSE(record.isError());
    // This answer is no well-formed document: text stands before the elements and there is no
    // single root. The elements are still read from it. The error list gets a connection message,
    // then a and b; the error element without an attribute adds no empty entry.
    record.importXML(QStringLiteral("<b>Parse error</b> in x.php <error error=\"a\"/><error/><error error=\"b\"/>"
                                    "<email email=\"one@x.org\" password=\"\"/><email email=\"two@x.org\" password=\"c2VjcmV0\"/>"));
    ASSERT_EQ(record.errorV.size(), 3);
    EXPECT_TRUE(record.errorV.first().startsWith(QStringLiteral("Please check your internet connection and try it again.")));
    EXPECT_EQ(record.errorV.mid(1), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(record.answerEmail.has_value());
    // Of two email elements the later one counts, here the one whose password attribute is not
    // empty.
    EXPECT_EQ(record.answerEmail->email, QStringLiteral("two@x.org"));
    EXPECT_TRUE(record.answerEmail->hasPassword);
}

TEST_F(SyncTest, EmailSyntaxCheck)
{
    struct Case {
        const char* email;
        const char* message;
    };
    // The check looks for characters and not for a plausible address: "@." passes because it holds
    // both signs and no wrong one.
    const Case cases[] = {{"", "You must fill in the e-mail field."},
                          {"reader.example.org", "The e-mail field must contain a @ character."},
                          {"reader@example", "The e-mail field must contain a . character."},
                          {"read er@example.org", "There is a wrong character in the e-mail field."},
                          {"@.", ""},
                          {"a+b@example.org", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MyRegUtil::checkEmail(QLatin1String(c.email)), QLatin1String(c.message)) << c.email;
}

TEST_F(SyncTest, PasswordHashesAndTheOldStoredPassword)
{
    const QString one = MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("pw"));
    const QString two = MyRegWeb::getBCryptHashedEmailPassword(QStringLiteral("pw"));
    // A bcrypt text has 7 characters of prefix, 22 of salt and 31 of hash, which makes 60.
    EXPECT_EQ(one.size(), 60);
    EXPECT_NE(one, two) << "every hash has its own salt";
    EXPECT_TRUE(MyRegWeb::checkBCryptPassword(QStringLiteral("pw"), two));
    EXPECT_FALSE(MyRegWeb::checkBCryptPassword(QStringLiteral("pW"), two));
    // Unlike the hash, this form can be turned back into the password. The accented letters show
    // that text beyond ASCII survives the round trip.
    const QString encoded = MyRegWeb::getEncryptedEmailPassword(QStringLiteral("árvíztűrő pw"));
    EXPECT_EQ(MyRegWeb::getDecryptedEmailPassword(encoded), QStringLiteral("árvíztűrő pw"));
    EXPECT_TRUE(MyRegWeb::getDecryptedEmailPassword(QString()).isNull());
}

TEST_F(SyncTest, TheFallbackLoginFileIsTheUsersAlone)
{
    MyRegLoginStore::set(QStringLiteral("$2b$10$abcdefghijklmnopqrstuuNotARealHashButLongEnoughToStore012"));
    const QFileInfo info(MyRegLoginStore::getFallbackFilePath());
    ASSERT_TRUE(info.exists());
    // The mask leaves out the owner's bits, so just the read and write rights of the group and of
    // others can fail the check.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // reset() leaves the stored login in place: get() still finds a hash after it.
    MyRegLoginStore::reset();
    EXPECT_TRUE(MyRegLoginStore::get().startsWith(QLatin1String("$2b$10$")));
    // A hash that older versions left in the settings moves out of them.
    MyRegLoginStore::remove();
    setSetting("USERPWBC", QStringLiteral("$2b$10$fromTheSettings"));
    MyRegLoginStore::reset();
    // load() does the move and is asynchronous, so both the store and the old setting are read
    // after it has ended.
    awaitTask(MyRegLoginStore::load());
    EXPECT_EQ(MyRegLoginStore::get(), QStringLiteral("$2b$10$fromTheSettings"));
    EXPECT_TRUE(setting("USERPWBC").isEmpty());
}
