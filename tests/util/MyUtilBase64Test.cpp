/*
 * Checks three kinds of coding: standard Base64 of UTF-8 text, an own Base64 form over a secret
 * alphabet, and scrambling with a key. In the own form, characters too wide for one byte are
 * listed in an index part, set before the data and divided from it by a dot. stringToBase64_ and
 * base64ToString2 take the alphabet as an argument, so the tests can compare the bit grouping with
 * Qt's and build or read the parts separately. Scrambling is checked by fixed results and, for
 * texts, by applying it twice.
 */
#include "util/MyUtilBase64.h"

#include "util/MyException.h"
#include "util/TestPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const char* const standardAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Makes a text with one character per code, for comparison with decoded bytes.
QString chars(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s += QChar(static_cast<char16_t>(c));
    return s;
}

} // namespace

TEST(MyUtilBase64, OfficialCodingIsStandardBase64OfUtf8)
{
    struct Case {
        QString text;
        const char* base64;
    };
    // The three lengths of padding are covered: Man is 3 bytes and needs none, Ma is 2 and needs
    // one. The last text has 9 letters, four of them two bytes long in UTF-8, so 13 bytes, which
    // leaves one over and needs two.
    const Case cases[] = {
        {QStringLiteral("Man"), "TWFu"},
        {QStringLiteral("Ma"), "TWE="},
        {QStringLiteral(""), ""},
        {QStringLiteral("Árvíztűrő"), "w4FydsOtenTFsXLFkQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtilBase64::officialStringToBase64(c.text), QLatin1String(c.base64)) << c.text;
        EXPECT_EQ(MyUtilBase64::officialBase64ToString(QLatin1String(c.base64)), c.text) << c.base64;
    }
}

TEST(MyUtilBase64, OfficialDecodingRetriesOnceWithOnePaddingCharacter)
{
    // A null text comes back as null, not merely as empty.
    EXPECT_TRUE(MyUtilBase64::officialBase64ToString(QString()).isNull());
    // One "=" missing: the second attempt succeeds.
    EXPECT_EQ(MyUtilBase64::officialBase64ToString(QStringLiteral("TWE")), QStringLiteral("Ma"));
    // Two missing: one added is not enough.
    EXPECT_THROW(MyUtilBase64::officialBase64ToString(QStringLiteral("TQ")), MyException);
    // Already ends with "=": no second attempt.
    EXPECT_THROW(MyUtilBase64::officialBase64ToString(QStringLiteral("T===")), MyException);
    EXPECT_THROW(MyUtilBase64::officialBase64ToString(QStringLiteral("not base64!")), MyException);
    // Valid Base64 of bytes that are not UTF-8.
    EXPECT_THROW(MyUtilBase64::officialBase64ToString(QStringLiteral("/w==")), MyException);
}

TEST(MyUtilBase64, OwnBitGroupingMatchesStandardBase64WithoutPadding)
{
    // Lengths 0 to 5 cover each remainder of a division by three. The explicit length 5 is needed
    // because the bytes contain a zero, at which a plain literal would end.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abc"),
                                    QByteArray("abcd"), QByteArray("\xff\x00\x80\x7f\x01", 5)}) {
        const QString expected = QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
        const QString coded = MyUtilBase64::stringToBase64_(bytes, standardAlphabet);
        EXPECT_EQ(coded, expected) << bytes.toHex().toStdString();
        // The decoder gives one character per byte, so the expected text is read as Latin-1 and
        // not as UTF-8.
        EXPECT_EQ(MyUtilBase64::base64ToString2(coded, standardAlphabet), QString::fromLatin1(bytes));
    }
    // A character outside the alphabet counts as index 0 ("A").
    EXPECT_EQ(MyUtilBase64::base64ToString2(QStringLiteral("!!!!"), standardAlphabet),
              MyUtilBase64::base64ToString2(QStringLiteral("AAAA"), standardAlphabet));
}

TEST(MyUtilBase64, SecretAlphabetHasSixtyFourDifferentCharactersWithoutTheSeparator)
{
    const QByteArray alphabet(MyUtilBase64::secretBase64Chars());
    ASSERT_EQ(alphabet.size(), 64);
    // The dot divides the index part from the data, so as a coded character it would split the
    // text in the wrong place.
    EXPECT_FALSE(alphabet.contains('.'));
    // A repeated character would stand for two index values, and decoding could not tell them
    // apart.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(alphabet.count(alphabet.at(i)), 1) << alphabet.at(i);
}

TEST(MyUtilBase64, OwnCodingRoundTripsAnyText)
{
    QString long3;
    long3.fill(QLatin1Char('x'), 70000);
    // Position 69999 is above 65535, so two bytes cannot hold it and the index part needs wider
    // entries than for a short text.
    long3[69999] = QChar(0x05D0);
    long3[5] = QChar(0x4E2D);
    const QString texts[] = {
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("Grüße, café"),
        QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος"),
        QStringLiteral("mixed ÿ and Ā at the end: \u0100"),
        long3,
    };
    for (const QString& text : texts) {
        const QString coded = MyUtilBase64::stringToBase64(text);
        EXPECT_EQ(MyUtilBase64::base64ToString(coded), text) << text.left(40);
    }
    // These accented letters all have codes below 256 and fit in one byte, so no index part is
    // written. U+0100 on the next line is the first code that does not fit.
    EXPECT_FALSE(MyUtilBase64::stringToBase64(QStringLiteral("Grüße, café")).contains(QLatin1Char('.')));
    EXPECT_TRUE(MyUtilBase64::stringToBase64(QStringLiteral("\u0100")).contains(QLatin1Char('.')));
}

TEST(MyUtilBase64, IndexPartListsTheWidePositions)
{
    QString text;
    // With 301 characters the last position is 300, the one that gets the wide letter and too
    // large for a single byte.
    text.fill(QLatin1Char('a'), 301);
    text[300] = QChar(0x03A9);
    const QString coded = MyUtilBase64::stringToBase64(text);
    const QString index = coded.left(coded.indexOf(QLatin1Char('.')));
    // The index part starts with the width of a position, 2 bytes, followed by the position with
    // its high byte first: 1 * 256 + 44 = 300.
    EXPECT_EQ(MyUtilBase64::base64ToString2(index, MyUtilBase64::secretBase64Chars()), chars({2, 1, 44}));
}

TEST(MyUtilBase64, TruncatedIndexPartIsARangeError)
{
    // Width 2, then a position of one byte only.
    const QString index = MyUtilBase64::stringToBase64_(QByteArray("\x02\x01", 2), MyUtilBase64::secretBase64Chars());
    const QString data = MyUtilBase64::stringToBase64_(QByteArray("abc"), MyUtilBase64::secretBase64Chars());
    EXPECT_THROW(MyUtilBase64::base64ToString(index + QLatin1Char('.') + data), std::out_of_range);
}

TEST(MyUtilBase64, TextScramblingIsItsOwnInverse)
{
    const QString key = QStringLiteral("k\u00e9y");
    const QString texts[] = {QStringLiteral(""), QStringLiteral("password"), QStringLiteral("Ἐν ἀρχῇ and ÿ")};
    for (const QString& text : texts) {
        const QString once = MyUtilBase64::encrypt_(text, key);
        EXPECT_EQ(once.size(), text.size());
        EXPECT_EQ(MyUtilBase64::encrypt_(once, key), text);
        const QString stored = MyUtilBase64::stringToEncryptedBase64String(text, key);
        EXPECT_EQ(MyUtilBase64::encryptedBase64StringToString(stored, key), text);
    }
    // Each character is combined with the key by exclusive or: 0x41 with 0x01 gives 0x40, and 0x42
    // gives 0x43. The key of one character is used again for the second.
    EXPECT_EQ(MyUtilBase64::encrypt_(QStringLiteral("AB"), QStringLiteral("\x01")), QStringLiteral("@C"));
    EXPECT_TRUE(MyUtilBase64::encryptedBase64StringToString(QString(), key).isNull());
}

TEST(MyUtilBase64, ByteScramblingStartsWithTheKeysSecondByte)
{
    // Module files written by earlier versions hold rows scrambled this way.
    const quint8 key[] = {0x01, 0x02, 0x04};
    struct Case {
        qsizetype from, to;
        QByteArray expected;
    };
    // Over zero bytes the result is the key bytes themselves, so the rows show which one was used
    // where. The end is exclusive, as 1 to 3 changes two bytes; -1 means up to the end, and 99 is
    // cut to the size. The key sequence starts at from, not at the start of the buffer.
    const Case cases[] = {
        {0, -1, QByteArray("\x02\x04\x01\x02\x04\x01\x02", 7)},
        {2, -1, QByteArray("\x00\x00\x02\x04\x01\x02\x04", 7)},
        {1, 3, QByteArray("\x00\x02\x04\x00\x00\x00\x00", 7)},
        {0, 99, QByteArray("\x02\x04\x01\x02\x04\x01\x02", 7)},
    };
    for (const Case& c : cases) {
        QByteArray bytes(7, '\0');
        MyUtilBase64::encrypt(bytes.data(), bytes.size(), c.from, c.to, key, 3);
        EXPECT_EQ(bytes.toHex(), c.expected.toHex()) << c.from << " " << c.to;
    }
    QByteArray one(3, '\0');
    // With a key of length 1 there is no second byte, so the counter wraps to the first.
    MyUtilBase64::encrypt(one.data(), one.size(), 0, -1, key, 1);
    EXPECT_EQ(one, QByteArray(3, '\x01'));
}

TEST(MyUtilBase64, EmptyTextKeyIsAClearError)
{
    // Caught by hand because the message is checked too; FAIL covers the case that nothing is
    // thrown.
    try {
        MyUtilBase64::encrypt_(QStringLiteral("secret"), QString());
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The scrambling key is empty"));
    }
    EXPECT_THROW(MyUtilBase64::stringToEncryptedBase64String(QStringLiteral("x"), QString()), MyException);
}

TEST(MyUtilBase64, ByteScramblingStartsWithTheSecondKeyEntry)
{
    quint8 key[15];
    for (int i = 0; i < 15; ++i)
        key[i] = static_cast<quint8>(100 + i);
    QByteArray bytes(20, '\0');
    MyUtilBase64::encrypt(bytes.data(), bytes.size(), 0, -1, key, 15);
    // The key index expected at each position: from 1 up to 14, then around to 0.
    const int order[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5};
    for (int p = 0; p < 20; ++p)
        EXPECT_EQ(static_cast<quint8>(bytes[p]), key[order[p]]) << p;

    // The range: from 2 up to 5; the key counter starts again for each call.
    QByteArray part(8, '\0');
    MyUtilBase64::encrypt(part.data(), part.size(), 2, 5, key, 15);
    // Positions 2 to 4 get 0x65, 0x66 and 0x67, which are 101 to 103, the key entries 1 to 3.
    EXPECT_EQ(part, QByteArray("\0\0\x65\x66\x67\0\0\0", 8));

    QByteArray untouched("abc");
    // A key length of 0 leaves the bytes as they are, while a null key with a length above 0 is an
    // error.
    MyUtilBase64::encrypt(untouched.data(), untouched.size(), 0, -1, key, 0);
    EXPECT_EQ(untouched, QByteArray("abc"));
    EXPECT_THROW(MyUtilBase64::encrypt(untouched.data(), untouched.size(), 0, -1, nullptr, 3), MyException);
}
