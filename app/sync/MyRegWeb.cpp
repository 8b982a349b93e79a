#include "sync/MyRegWeb.h"

#include "sync/MyIOException.h"
#include "sync/MyRegLoginStore.h"
#include "sync/MyRegUtil.h"
#include "sync/MySyncConfig.h"
#include "sync/MySyncUtil.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtil.h"
#include "util/MyUtilBase64.h"
#include "util/MyUtilHttp.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <crypt.h>

#include <array>
#include <cstring>

MyRegWeb MyRegWeb::getDefRegWeb()
{
    MyRegWeb record;
    fillDef(record);
    return record;
}

void MyRegWeb::fillDef(MyRegWeb& record)
{
    auto sys = AppUtil::getSysDataDb();
    const auto value = [&sys](const char* name) {
        const QString v = sys->getProperty(QLatin1String(name));
        return v.isNull() ? QString(QLatin1String("")) : v;
    };
    record.email = value("USEREMAIL");
    record.userName = value("USERNAME");
    record.pwbc = MyRegLoginStore::get();
}

QCoro::Task<> MyRegWeb::send(const QString& operation, const QList<std::pair<QString, QString>>& keys)
{
    const QString url =
        syncutil::requestUrl(MySyncConfig::getAccountBaseUrl(), QStringLiteral("prgreg"), operation, keys);
    QString answer;
    try {
        // A form post: the e-mail and the password never stand in an address.
        answer = co_await MyUtilHttp::getHttpUrlData(url, QStringLiteral("UTF-8"), true);
    } catch (const MyException& e) {
        throw MyIOException(e.message());
    }
    importXML(answer);
}

QCoro::Task<> MyRegWeb::checkEmail()
{
    if (email.isEmpty()) {
        importXML(QString());
        co_return;
    }
    const QList<std::pair<QString, QString>> keys{{QStringLiteral("email"), email},
                                                  {QStringLiteral("pwbc"), pwbc},
                                                  {QStringLiteral("language"), MyLanguageUtil::getCurLanguageCode()},
                                                  {QStringLiteral("platform"), getPlatformStr()},
                                                  {QStringLiteral("program_type"), QString()}};
    co_await send(QStringLiteral("REG_CHECK_EMAIL"), keys);
}

QCoro::Task<> MyRegWeb::sendEmailForgottenPassword()
{
    if (email.isEmpty()) {
        importXML(QString());
        co_return;
    }
    const QList<std::pair<QString, QString>> keys{{QStringLiteral("email"), email},
                                                  {QStringLiteral("pwbc"), pwbc},
                                                  {QStringLiteral("language"), MyLanguageUtil::getCurLanguageCode()},
                                                  {QStringLiteral("platform"), getPlatformStr()},
                                                  {QStringLiteral("program_type"), QString()}};
    co_await send(QStringLiteral("REG_SEND_EMAIL_FORGOTTEN_PASSWORD"), keys);
}

QCoro::Task<> MyRegWeb::registerUser(QString password, QString newPassword)
{
    if (email.isEmpty())
        co_return;
    const QString newHash = newPassword.isEmpty() ? QString() : getBCryptHashedEmailPassword(newPassword);
    if (!password.isEmpty() && (pwbc.isEmpty() || !checkBCryptPassword(password, pwbc)))
        pwbc = getBCryptHashedEmailPassword(password);
    QList<std::pair<QString, QString>> keys{{QStringLiteral("listcode"), QString()},
                                            {QStringLiteral("fullname"), userName},
                                            {QStringLiteral("hostlanguage"), MyLanguageUtil::getLocaleLanguage()},
                                            {QStringLiteral("email"), email},
                                            {QStringLiteral("pw"), getEncryptedEmailPassword(password)},
                                            {QStringLiteral("pwbc"), pwbc}};
    if (!newPassword.isEmpty()) {
        keys.append({QStringLiteral("newpw"), getEncryptedEmailPassword(newPassword)});
        keys.append({QStringLiteral("newpwbc"), newHash});
    }
    keys.append({QStringLiteral("language"), MyLanguageUtil::getCurLanguageCode()});
    keys.append({QStringLiteral("platform"), getPlatformStr()});
    keys.append({QStringLiteral("program_type"), QString()});
    co_await send(QStringLiteral("REG_USER"), keys);
    if (!newPassword.isEmpty())
        pwbc = newHash;
}

void MyRegWeb::importXML(const QString& answer)
{
    answerEmail.reset();
    errorV.clear();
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
        if (e->isText || !e->isStartTag)
            continue;
        if (e->tagName == QLatin1String("email")) {
            MyRegWebEmail record;
            record.email = e->getAttributeValue(QStringLiteral("email"));
            record.hasPassword = !e->getAttributeValue(QStringLiteral("password")).isEmpty();
            answerEmail = record;
        } else if (e->tagName == QLatin1String("error")) {
            const QString text = e->getAttributeValue(QStringLiteral("error"));
            if (!text.isEmpty())
                errorV << text;
        }
    }
}

QString MyRegWeb::getBCryptHashedEmailPassword(const QString& password)
{
    std::array<char, 16> salt{};
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / sizeof(quint32));
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting{};
    if (!crypt_gensalt_rn("$2b$", 10, salt.data(), static_cast<int>(salt.size()), setting.data(),
                          static_cast<int>(setting.size())))
        throw MyException(QStringLiteral("The password cannot be hashed."));
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const QByteArray utf8 = password.toUtf8();
    const char* hash = crypt_r(utf8.constData(), setting.data(), data.get());
    if (!hash || hash[0] == '*')
        throw MyException(QStringLiteral("The password cannot be hashed."));
    return QString::fromLatin1(hash);
}

bool MyRegWeb::checkBCryptPassword(const QString& password, const QString& hash)
{
    if (!hash.startsWith(QLatin1String("$2")))
        return false;
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    const char* again = crypt_r(utf8.constData(), stored.constData(), data.get());
    if (!again || again[0] == '*')
        return false;
    const QByteArray computed(again);
    // Compared in full whatever the first difference, so the time tells nothing.
    if (computed.size() != stored.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < stored.size(); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return diff == 0;
}

QString MyRegWeb::getEncryptedEmailPassword(const QString& password)
{
    if (password.isNull())
        return QString();
    return MyUtilBase64::stringToEncryptedBase64String(password, MySyncConfig::getAccountEncodingKey());
}

QString MyRegWeb::getDecryptedEmailPassword(const QString& encoded)
{
    if (encoded.isNull())
        return QString();
    return MyUtilBase64::encryptedBase64StringToString(encoded, MySyncConfig::getAccountEncodingKey());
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
