/*
 * Codes text in two separate ways and masks texts and byte buffers with a repeating key. Standard
 * Base64 leaves the bit work to Qt, while the program's own coding rests on one encoder and one
 * decoder that take the alphabet as a parameter. In that coding a character below 256 becomes one
 * byte and any other two, and the positions of the two-byte ones travel in an index part before a
 * dot. Texts are masked before coding and unmasked after decoding, so both directions need the
 * same key.
 */
#include "util/MyUtilBase64.h"

#include "util/MyException.h"
#include "util/MyFileFormatConstants.h"

#include <QList>
#include <QStringDecoder>

#include <cstring>
#include <stdexcept>

namespace {

// Searches the alphabet from the front and compares only the low byte of c. The result lies in 0
// to 63, so the decoder can shift it without a range check.
int alphabetIndex(const char* alphabet, char16_t c)
{
    const unsigned low = c & 0xFF;
    for (int i = 0; i < 64; ++i)
        if (static_cast<unsigned char>(alphabet[i]) == low)
            return i;
    return 0;
}

// False means the text is not Base64, which lets the caller try again with padding. Bytes that
// decode but are not UTF-8 throw at once.
bool decodeOfficial(const QString& text, QString& out)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length test demands whole groups of four characters, padding included; a 7-character
    // text is refused even if the decoder accepted it.
    if (!decoded || text.size() % 4 != 0)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = utf8.decode(*decoded);
    if (utf8.hasError())
        throw MyException(QStringLiteral("The Base64 text does not hold UTF-8 text"));
    return true;
}

} // namespace

const char* MyUtilBase64::secretBase64Chars() { return MyFileFormatConstants::SECRET_BASE64_CHARS; }

QString MyUtilBase64::officialStringToBase64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString MyUtilBase64::officialBase64ToString(const QString& text)
{
    if (text.isNull())
        return {};
    QString out;
    if (decodeOfficial(text, out))
        return out;
    // This rescues a text that is one character short of a full group: "QUI" fails above, then
    // "QUI=" gives "AB".
    if (!text.endsWith(QLatin1Char('=')) && decodeOfficial(text + QLatin1Char('='), out))
        return out;
    throw MyException(QStringLiteral("Not a valid Base64 text"));
}

// Three bytes give four 6-bit indexes into the alphabet: bytes 1, 2, 3 become indexes 0, 16, 8, 3.
QString MyUtilBase64::stringToBase64_(const QByteArray& bytes, const char* alphabet)
{
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Read as unsigned, because a negative char would give a negative index after the shift.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 2 < n; i += 3) {
        out += QLatin1Char(alphabet[b[i] >> 2]);
        out += QLatin1Char(alphabet[((b[i] << 4) & 63) | (b[i + 1] >> 4)]);
        out += QLatin1Char(alphabet[((b[i + 1] << 2) & 63) | (b[i + 2] >> 6)]);
        out += QLatin1Char(alphabet[b[i + 2] & 63]);
    }
    // One left-over byte gives 2 characters and two give 3, with the unused low bits 0. The
    // decoder learns the byte count from the length of this last group alone.
    if (n - i == 2) {
        out += QLatin1Char(alphabet[b[i] >> 2]);
        out += QLatin1Char(alphabet[((b[i] << 4) & 63) | (b[i + 1] >> 4)]);
        out += QLatin1Char(alphabet[(b[i + 1] & 15) << 2]);
    } else if (n - i == 1) {
        out += QLatin1Char(alphabet[b[i] >> 2]);
        out += QLatin1Char(alphabet[(b[i] & 3) << 4]);
    }
    return out;
}

// A last group of 2, 3 or 4 characters gives back 1, 2 or 3 bytes; places beyond the end of the
// text stay 0 in c.
QString MyUtilBase64::base64ToString2(const QString& text, const char* alphabet)
{
    QString out;
    out.reserve(text.size() * 3 / 4 + 1);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; i += 4) {
        const int rest = static_cast<int>(qMin<qsizetype>(4, n - i));
        int c[4] = {0, 0, 0, 0};
        for (int k = 0; k < rest; ++k)
            c[k] = alphabetIndex(alphabet, text.at(i + k).unicode());
        out += QChar(((c[0] << 2) | (c[1] >> 4)) & 255);
        // The mask with 255 drops the upper bits that already went into the byte before: indexes
        // 0, 16, 8, 3 give 1, then 258 & 255 = 2, then 515 & 255 = 3.
        if (rest > 2)
            out += QChar(((c[1] << 4) | (c[2] >> 2)) & 255);
        if (rest > 3)
            out += QChar(((c[2] << 6) | c[3]) & 255);
    }
    return out;
}

QString MyUtilBase64::stringToBase64(const QString& text)
{
    // Positions count characters of the text, not bytes, and ascend; base64ToString relies on
    // both.
    QList<qsizetype> wide;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() >= 256)
            wide.append(i);

    // The high byte goes first. For "a", U+0141, "b" the data bytes are hexadecimal 61 01 41 62,
    // and the index bytes are 1 (the width) and 1 (the position).
    QByteArray data;
    data.reserve(text.size() + wide.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 256)
            data.append(static_cast<char>(u >> 8));
        data.append(static_cast<char>(u & 0xFF));
    }
    const QString dataPart = stringToBase64_(data, secretBase64Chars());
    if (wide.isEmpty())
        return dataPart;

    // The last position is the largest, so a width that fits it fits the others too: 255 takes one
    // byte, 256 takes two.
    const qsizetype last = wide.last();
    const int width = last < 256 ? 1 : last < 65536 ? 2 : 3;
    QByteArray index;
    index.reserve(1 + wide.size() * width);
    index.append(static_cast<char>(width));
    for (const qsizetype p : wide)
        for (int k = width - 1; k >= 0; --k)
            index.append(static_cast<char>((p >> (8 * k)) & 0xFF));
    return stringToBase64_(index, secretBase64Chars()) + QLatin1Char('.') + dataPart;
}

QString MyUtilBase64::base64ToString(const QString& text)
{
    // The alphabet has no dot, so the first one ends the index part.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return base64ToString2(text, secretBase64Chars());

    const QString index = base64ToString2(text.left(dot), secretBase64Chars());
    // The first decoded character is the width. A width of 0 is raised to 1, because the remainder
    // below would otherwise divide by zero; an empty index part also takes 1 and yields no
    // positions.
    const int width = index.isEmpty() ? 1 : qMax(1, static_cast<int>(index.at(0).unicode()));
    if ((index.size() - 1) % width != 0)
        throw std::out_of_range("base64ToString: the index part ends inside a position");
    QList<quint64> positions;
    for (qsizetype i = 1; i + width <= index.size(); i += width) {
        quint64 p = 0;
        for (int k = 0; k < width; ++k)
            p = (p << 8) | index.at(i + k).unicode();
        positions.append(p);
    }

    const QString data = base64ToString2(text.mid(dot + 1), secretBase64Chars());
    QString out;
    out.reserve(data.size());
    qsizetype next = 0;
    // Counts restored characters while i counts bytes, so it moves by one even when a pair uses
    // two bytes. A marked byte with no partner left is taken as a character of its own.
    quint64 counter = 0;
    for (qsizetype i = 0; i < data.size(); ++i, ++counter) {
        if (next < positions.size() && counter == positions.at(next) && i + 1 < data.size()) {
            out += QChar(static_cast<char16_t>(data.at(i).unicode() * 256 + data.at(i + 1).unicode()));
            ++i;
            ++next;
        } else {
            out += data.at(i);
        }
    }
    return out;
}

// Character i is masked with key character i modulo the key length, starting at key character 0,
// unlike the byte version, which starts at entry 1.
QString MyUtilBase64::encrypt_(const QString& text, const QString& key)
{
    if (key.isEmpty())
        throw MyException(QStringLiteral("The scrambling key is empty"));
    QString out(text.size(), Qt::Uninitialized);
    const qsizetype k = key.size();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(text.at(i).unicode() ^ key.at(i % k).unicode()));
    return out;
}

QString MyUtilBase64::stringToEncryptedBase64String(const QString& text, const QString& key)
{
    // Masking can produce any 16-bit code, even half of a surrogate pair, which UTF-8 cannot
    // carry; the own coding keeps such codes.
    return stringToBase64(encrypt_(text, key));
}

QString MyUtilBase64::encryptedBase64StringToString(const QString& text, const QString& key)
{
    if (text.isNull())
        return {};
    return encrypt_(base64ToString(text), key);
}

// The key starts anew at from, so undoing a range needs the same from as masking it.
void MyUtilBase64::encrypt(char* bytes, qsizetype length, qsizetype from, qsizetype to, const quint8* key,
                           qsizetype keyLength)
{
    if (!key)
        throw MyException(QStringLiteral("No scrambling key given"));
    if (keyLength <= 0)
        return;
    const qsizetype end = (to != -1 && to < length) ? to : length;
    // The first byte takes key[1], then the key repeats. A short key is laid
    // out several times over, so that each run is long enough for wide
    // exclusive-ors.
    constexpr qsizetype wide = 512;
    quint8 repeated[wide];
    const quint8* stream = key;
    qsizetype streamLength = keyLength;
    // Only whole copies are laid out, so that the wrap back to entry 0 keeps the sequence: a
    // 5-entry key fits 102 times and gives a run of 510.
    if (keyLength < wide / 2 && end - from > wide) {
        streamLength = (wide / keyLength) * keyLength;
        for (qsizetype i = 0; i < streamLength; i += keyLength)
            std::memcpy(repeated + i, key, size_t(keyLength));
        stream = repeated;
    }
    // A one-entry key starts at entry 0, as 1 % 1 is 0. The first run begins at c and later ones
    // at 0, so a 3-entry key is used as 1, 2, 0, 1, 2, 0.
    qsizetype c = 1 % keyLength;
    for (qsizetype p = qMax<qsizetype>(from, 0); p < end; c = 0) {
        const qsizetype n = qMin(end - p, streamLength - c);
        auto* out = reinterpret_cast<quint8*>(bytes + p);
        const quint8* k = stream + c;
        for (qsizetype i = 0; i < n; ++i)
            out[i] ^= k[i];
        p += n;
    }
}

void MyUtilBase64::encrypt(QByteArray& bytes, qsizetype from, qsizetype to, std::span<const quint8> key)
{
    // Must come before the call, since an empty span may have a null data pointer, which the other
    // overload answers with an exception.
    if (key.empty())
        return;
    encrypt(bytes.data(), bytes.size(), from, to, key.data(), static_cast<qsizetype>(key.size()));
}
