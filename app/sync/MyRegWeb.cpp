/*
 * Builds the requests to the account service from the e-mail, name and hash of a record and reads
 * the answer back into the same record. They go through send(), which posts them and hands the
 * answer to importXML(); that replaces answerEmail and errorV, so earlier results do not mix with
 * new ones. A failed transfer throws, while an error the service reports only fills errorV, so a
 * caller has to look at isError() after the co_await. The coroutines work on the record's members,
 * so the record must live until they finish.
 */
#include "sync/MyRegWeb.h"

#include "sync/MyIOException.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegUtil.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncProtocol.h"
#include "sync/MySyncUtil.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QByteArray>

namespace {

/// The keys of the e-mail check and of the reminder, in the order they are sent.
QList<std::pair<QString, QString>> accountKeys(const QString& email, const QString& pwbc)
{
    return {{MySyncProtocol::keyEmail, email},
            {MySyncProtocol::keyPwbc, pwbc},
            {MySyncProtocol::keyLanguage, MyLanguageUtil::getCurLanguageCode()},
            {MySyncProtocol::keyPlatform, MyRegWeb::getPlatformStr()},
            {MySyncProtocol::keyProgramTypeAccount, QString()}};
}

} // namespace

MyRegWeb MyRegWeb::getDefRegWeb()
{
    MyRegWeb record;
    fillDef(record);
    return record;
}

// Overwrites e-mail, name and hash but leaves answerEmail and errorV as they are. The hash comes
// from the login store, so it is empty as long as that store has not been loaded.
void MyRegWeb::fillDef(MyRegWeb& record)
{
    auto sys = AppUtil::getSysDataDb();
    const auto value = [&sys](const char* name) {
        const QString v = sys->getProperty(QLatin1String(name));
        // Turns a missing property into an empty, non-null text, so the fields look the same
        // whether the property is absent or blank.
        return v.isNull() ? QString(QLatin1String("")) : v;
    };
    record.email = value("USEREMAIL");
    record.userName = value("USERNAME");
    record.pwbc = MyRegLoginStore::get();
}

// Returns normally even when the service refuses the request; the refusal is then in errorV. When
// the transfer throws, importXML() is not reached and the results of the previous answer stay.
QCoro::Task<> MyRegWeb::send(const QString& operation, const QList<std::pair<QString, QString>>& keys)
{
    const QString url =
        syncutil::requestUrl(MySyncConfig::getAccountBaseUrl(), MySyncProtocol::accountService, operation, keys);
    QString answer;
    try {
        // A form post: the e-mail and the password never stand in an address.
        answer = co_await MyUtilHttp::getHttpUrlData(url, QStringLiteral("UTF-8"), true);
    } catch (const MyHttpTooLargeError&) {
        // The service's doing, not the connection's.
        throw;
    } catch (const MyException& e) {
        throw MyIOException(e.message());
    }
    importXML(answer);
}

QCoro::Task<> MyRegWeb::checkEmail()
{
    if (email.isEmpty()) {
        // Importing an empty answer clears answerEmail and errorV, so a result for an earlier
        // e-mail does not survive as if it belonged to the empty one.
        importXML(QString());
        co_return;
    }
    co_await send(MySyncProtocol::opCheckEmail, accountKeys(email, pwbc));
}

QCoro::Task<> MyRegWeb::sendEmailForgottenPassword()
{
    if (email.isEmpty()) {
        importXML(QString());
        co_return;
    }
    co_await send(MySyncProtocol::opForgottenPassword, accountKeys(email, pwbc));
}

// Sends the current password and, when newPassword is filled, the new one beside it. For an empty
// e-mail it returns at once and leaves the earlier results untouched, unlike the two requests
// above.
QCoro::Task<> MyRegWeb::registerUser(QString password, QString newPassword)
{
    if (email.isEmpty())
        co_return;
    const QString newHash = newPassword.isEmpty() ? QString() : getBCryptHashedEmailPassword(newPassword);
    // Bcrypt uses a fresh salt each time, so hashing the same password again gives a different
    // text. The stored hash is therefore kept as long as the typed password matches it, and
    // replaced when it is missing or does not match.
    if (!password.isEmpty() && (pwbc.isEmpty() || !checkBCryptPassword(password, pwbc)))
        pwbc = getBCryptHashedEmailPassword(password);
    QList<std::pair<QString, QString>> keys{{MySyncProtocol::keyListcode, QString()},
                                            {MySyncProtocol::keyFullname, userName},
                                            {MySyncProtocol::keyHostLanguage, MyLanguageUtil::getLocaleLanguage()},
                                            {MySyncProtocol::keyEmail, email},
                                            {MySyncProtocol::keyPw, getEncryptedEmailPassword(password)},
                                            {MySyncProtocol::keyPwbc, pwbc}};
    if (!newPassword.isEmpty()) {
        keys.append({MySyncProtocol::keyNewPw, getEncryptedEmailPassword(newPassword)});
        keys.append({MySyncProtocol::keyNewPwbc, newHash});
    }
    keys.append({MySyncProtocol::keyLanguage, MyLanguageUtil::getCurLanguageCode()});
    keys.append({MySyncProtocol::keyPlatform, getPlatformStr()});
    keys.append({MySyncProtocol::keyProgramTypeAccount, QString()});
    co_await send(MySyncProtocol::opRegisterUser, keys);
    // Reached only when the transfer succeeded; a throw from send() leaves the hash of the old
    // password. An error in errorV does not prevent the change, so isError() has to be checked
    // before this hash is stored.
    if (!newPassword.isEmpty())
        pwbc = newHash;
}

void MyRegWeb::importXML(const QString& answer)
{
    answerEmail.reset();
    errorV.clear();
    // Error pages of the web server arrive as ordinary text without an error element. These
    // phrases recognize them, so that they count as an error instead of as an answer with nothing
    // in it.
    if ((answer.contains(QLatin1String("Fatal error")) && answer.contains(QLatin1String(".php"))) ||
        (answer.contains(QLatin1String("Parse error")) && answer.contains(QLatin1String(".php"))) ||
        answer.contains(QLatin1String("error was encountered while trying to use an ErrorDocument")) ||
        answer.contains(QLatin1String("414 Request-URI Too Long")) || answer.contains(QLatin1String("503 Service Unavailable")))
        errorV << MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_")) +
                      QStringLiteral("\n\n") + MyUtil::htmlToPlain(answer);
    MyHTMLParser parser;
    parser.isDecodeAttribute = true;
    parser.parse(answer);
    for (const auto& e : parser.elemV) {
        // The values stand in the attributes of the start tags, for example the attribute email of
        // the element email; text and end tags carry nothing needed here.
        if (e->isText || !e->isStartTag)
            continue;
        if (e->tagName == QLatin1String("email")) {
            MyRegWebEmail record;
            record.email = e->getAttributeValue(QStringLiteral("email"));
            record.hasPassword = !e->getAttributeValue(QStringLiteral("password")).isEmpty();
            // With several email elements the last one wins, whereas the error texts are
            // collected.
            answerEmail = record;
        } else if (e->tagName == QLatin1String("error")) {
            const QString text = e->getAttributeValue(QStringLiteral("error"));
            if (!text.isEmpty())
                errorV << text;
        }
    }
}

QString MyRegUtil::checkEmail(const QString& email)
{
    if (email.isEmpty())
        return MyUtil::fordit2(QStringLiteral("You must fill in the e-mail field."));
    if (!email.contains(QLatin1Char('@')))
        return MyUtil::fordit2(QStringLiteral("The e-mail field must contain a @ character."));
    if (!email.contains(QLatin1Char('.')))
        return MyUtil::fordit2(QStringLiteral("The e-mail field must contain a . character."));
    if (email.contains(QLatin1Char(' ')))
        return MyUtil::fordit2(QStringLiteral("There is a wrong character in the e-mail field."));
    return QString();
}
