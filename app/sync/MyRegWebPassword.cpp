/*
 * Hashes passwords with bcrypt through the crypt library, checks a password against a stored hash,
 * and converts passwords to and from the encoded text that the account requests carry. A hash can
 * only be checked by hashing again, whereas the encoding can be turned back with the key from
 * MySyncConfig. The functions share no state, as each hashing call gets its own crypt_data.
 */
#include "sync/MyRegWebPassword.h"

#include "sync/MySyncConfig.h"

#include "util/MyException.h"
#include "util/MyUtilBase64.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <crypt.h>

#include <array>
#include <cstring>
#include <memory>

QString MyRegWebPassword::getBCryptHashedEmailPassword(const QString& password)
{
    std::array<char, 16> salt{};
    // Fills the salt as 16 / 4 = 4 numbers of 32 bits, which covers all 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / sizeof(quint32));
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting{};
    if (!crypt_gensalt_rn("$2b$", 10, salt.data(), static_cast<int>(salt.size()), setting.data(),
                          static_cast<int>(setting.size())))
        throw MyException(QStringLiteral("The password cannot be hashed."));
    auto data = std::make_unique<crypt_data>();
    // crypt_r expects its work area zeroed before the first use.
    std::memset(data.get(), 0, sizeof(crypt_data));
    const QByteArray utf8 = password.toUtf8();
    const char* hash = crypt_r(utf8.constData(), setting.data(), data.get());
    // The library can report a failure as a text starting with "*" instead of a null pointer;
    // stored as a hash, it would match no password.
    if (!hash || hash[0] == '*')
        throw MyException(QStringLiteral("The password cannot be hashed."));
    return QString::fromLatin1(hash);
}

bool MyRegWebPassword::checkBCryptPassword(const QString& password, const QString& hash)
{
    if (!hash.startsWith(QLatin1String("$2")))
        return false;
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // The stored hash begins with its method, cost and salt, so passing it as the setting repeats
    // the same computation.
    const char* again = crypt_r(utf8.constData(), stored.constData(), data.get());
    if (!again || again[0] == '*')
        return false;
    const QByteArray computed(again);
    // Compared in full whatever the first difference, so the time tells nothing.
    if (computed.size() != stored.size())
        return false;
    // Collects the differing bits of all positions; one differing character makes diff non-zero,
    // and later equal ones cannot clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < stored.size(); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return diff == 0;
}

QString MyRegWebPassword::getEncryptedEmailPassword(const QString& password)
{
    // Null means no password and stays null; an empty, non-null text is encoded like any other.
    if (password.isNull())
        return QString();
    return MyUtilBase64::stringToEncryptedBase64String(password, MySyncConfig::getAccountEncodingKey());
}

QString MyRegWebPassword::getDecryptedEmailPassword(const QString& encoded)
{
    if (encoded.isNull())
        return QString();
    return MyUtilBase64::encryptedBase64StringToString(encoded, MySyncConfig::getAccountEncodingKey());
}
