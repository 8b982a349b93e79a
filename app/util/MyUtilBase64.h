#pragma once

#include <QByteArray>
#include <QString>

#include <span>

/// Standard Base64 of UTF-8 text, the program's own Base64 coder (own
/// alphabet, characters above 255 carried through a side list of their
/// positions), and the exclusive-or scrambling of texts and byte buffers.
class MyUtilBase64 {
public:
    /// RFC 4648 Base64 (with padding) of the text's UTF-8 bytes.
    static QString officialStringToBase64(const QString& text);
    /// The inverse; a null text stays null. When decoding fails and the text
    /// does not end with "=", one "=" is added and decoding is tried again.
    /// Throws MyException when the text is not Base64 or not UTF-8.
    static QString officialBase64ToString(const QString& text);

    /// The program's own coding of any text: "index part.data part", or the
    /// data part alone when every character is below 256.
    static QString stringToBase64(const QString& text);
    /// Base64 bit grouping of bytes with the given 64-character alphabet, no padding.
    static QString stringToBase64_(const QByteArray& bytes, const char* alphabet);
    /// The inverse of stringToBase64. Throws std::out_of_range for a truncated index part.
    static QString base64ToString(const QString& text);
    /// The inverse of stringToBase64_: each decoded byte becomes one character
    /// of that code; characters outside the alphabet count as index 0.
    static QString base64ToString2(const QString& text, const char* alphabet);

    /// Exclusive-or of character codes with a repeating key (its own inverse).
    /// Throws MyException for an empty key.
    static QString encrypt_(const QString& text, const QString& key);
    static QString stringToEncryptedBase64String(const QString& text, const QString& key);
    /// A null text stays null.
    static QString encryptedBase64StringToString(const QString& text, const QString& key);

    /// Scrambles bytes[from, end) in place, end being length or to when to is
    /// not -1 and smaller. Position p is masked with the key entry after the
    /// previous one, starting with entry 1. A null key throws MyException; an
    /// empty key changes nothing. Allocates nothing.
    static void encrypt(char* bytes, qsizetype length, qsizetype from, qsizetype to, const quint8* key,
                        qsizetype keyLength);
    static void encrypt(QByteArray& bytes, qsizetype from, qsizetype to, std::span<const quint8> key);

    /// The program's own alphabet (64 characters, no ".").
    static const char* secretBase64Chars();
};
