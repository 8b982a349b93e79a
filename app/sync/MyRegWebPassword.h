#pragma once

#include <QString>

/// The password work of the account record: the bcrypt hash that identifies
/// the user and the reversible encoding that the account protocol carries.
/// In the engine, so the sync server shares it without the screens;
/// `MyRegWeb` inherits it, so callers name it through the record.
struct MyRegWebPassword {
    /// bcrypt "$2b$" with cost 10 and a 16-byte salt from the system's secure source.
    static QString getBCryptHashedEmailPassword(const QString& password);
    /// Whether the password hashes to the stored hash under its own salt.
    static bool checkBCryptPassword(const QString& password, const QString& hash);
    static QString getEncryptedEmailPassword(const QString& password);
    /// A null text stays null.
    static QString getDecryptedEmailPassword(const QString& encoded);
};
