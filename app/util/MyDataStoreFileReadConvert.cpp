/*
 * Turns the scrambled bytes of one record into a list of values. step1 handles a whole body and
 * stepLeading its first values; both unscramble the caller's buffer in place with the store's row
 * key and hand it to decode. That loop reads a type byte, then the payload the type calls for, and
 * appends one value, so list indexes follow the order in the record. Since the buffer is changed,
 * a second attempt needs freshly read bytes.
 */
#include "util/MyDataStoreFileReadConvert.h"

#include "util/Date.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/MyFileFormatConstants.h"
#include "util/MyUtilBase64.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace F = MyFileFormatConstants;

namespace {

// Copies the bytes out because a payload can start at an address that is not aligned for T. The
// bytes 00 00 01 02 read as a qint32 give 258.
template <class T>
T readBig(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return qFromBigEndian(value);
}

// The length is in bytes, two to a unit: the 4 bytes 00 41 00 42 give "AB". Surrogate pairs pass
// through as two units.
QString utf16BigEndian(const char* p, qint64 byteCount)
{
    const qint64 units = byteCount / 2;
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qint64 i = 0; i < units; ++i)
        out[i] = readBig<quint16>(p + 2 * i);
    return text;
}

} // namespace

// The row starts empty and step1 appends without clearing it, so a converter that has already
// decoded a record would go on adding to that row.
MyDataStoreFileReadConvert::MyDataStoreFileReadConvert(MyDataStoreFile* fileStore)
    : row(std::make_shared<MyDataRow>()), outerclass(fileStore)
{
}

void MyDataStoreFileReadConvert::step1(char* bytes, qint64 length, qint64 recordPosition)
{
    // Set before decoding starts, because damaged puts this offset into its message.
    m_recordPosition = recordPosition;
    const auto& key = outerclass->getState().rowKey;
    MyUtilBase64::encrypt(bytes, length, 0, -1, key.data(), static_cast<qsizetype>(key.size()));
    // Every value takes at least one byte, so the body bounds the reservation.
    row->list.reserve(static_cast<qsizetype>(qMin<qint64>(length, qMax(outerclass->columnCountHint(), 0))));
    decode(bytes, length, false, *row);
}

bool MyDataStoreFileReadConvert::stepLeading(char* bytes, qint64 length, qint64 recordPosition, int count)
{
    m_recordPosition = recordPosition;
    const auto& key = outerclass->getState().rowKey;
    MyUtilBase64::encrypt(bytes, length, 0, -1, key.data(), static_cast<qsizetype>(key.size()));
    row->list.reserve(count);
    // Real damage and a value cut off by the end of the bytes raise the same exception, so both
    // give false here.
    try {
        decode(bytes, length, false, *row, count);
    } catch (const MyException&) {
        // Cut short by the end of the bytes given: the caller reads the whole body.
        row->list.clear();
        return false;
    }
    return true;
}

void MyDataStoreFileReadConvert::damaged(const QString& what) const
{
    throw MyException(QStringLiteral("Damaged module file %1: the record at offset %2 %3")
                          .arg(outerclass->getState().dataPath)
                          .arg(m_recordPosition)
                          .arg(what));
}

// j is the read position, and payloads are reached through take, which checks before it moves. The
// bytes of "I" 00 00 00 05 append the number 5 and move j by 5. A negative maxValues means
// decoding to the end of the body.
void MyDataStoreFileReadConvert::decode(char* bytes, qint64 length, bool nested, MyDataRow& into, int maxValues)
{
    qint64 j = 0;
    // Takes the fixed-size payload that follows the type byte.
    const auto take = [&](qint64 n) -> char* {
        // A payload may end exactly at the end of the body. With length 10 and j at 8, 2 bytes
        // pass and 4 are refused.
        if (n > length - j)
            damaged(QStringLiteral("has a value that runs past its end"));
        char* p = bytes + j;
        j += n;
        return p;
    };
    // A 1-byte unsigned or 4-byte signed length field, checked against the body.
    const auto takeLength = [&](bool wide) -> qint64 {
        qint64 n;
        if (wide) {
            n = readBig<qint32>(take(4));
            if (n < 0)
                damaged(QStringLiteral("has a value of negative length %1").arg(n));
        } else {
            // char can be signed, and without the cast a length of 200 would turn into -56.
            n = static_cast<quint8>(*take(1));
        }
        // Checked here as well as in take, so that a false length is refused before a string or
        // list is sized by it.
        if (n > length - j)
            damaged(QStringLiteral("has a value that runs past its end"));
        return n;
    };

    while (j < length && (maxValues < 0 || into.list.size() < maxValues)) {
        const char type = bytes[j++];
        // A nested body cannot hold another string list, so the recursion ends after one level.
        if (nested && type != F::TC_NULL && type != F::TC_STRING && type != F::TC_STRINGLONG
            && type != F::TC_USTRING && type != F::TC_USTRINGLONG)
            damaged(QStringLiteral("has a string list holding a value of type %1").arg(QChar::fromLatin1(type)));
        switch (type) {
        case F::TC_NULL:
        case F::TC_INMEMORY:
            // Rows kept in memory belong to a writer; a stored file reads them as null.
            into.list.append(QVariant());
            break;
        case F::TC_BOOLEAN:
            into.list.append(QVariant(*take(1) != 0));
            break;
        case F::TC_BYTE:
            // Bytes are unsigned, so FF gives 255, while the 16-bit values below are signed and FF
            // FE gives -2.
            into.list.append(QVariant(static_cast<int>(static_cast<quint8>(*take(1)))));
            break;
        case F::TC_SHORT:
            into.list.append(QVariant(static_cast<int>(readBig<qint16>(take(2)))));
            break;
        case F::TC_INTEGER:
            into.list.append(QVariant(readBig<qint32>(take(4))));
            break;
        case F::TC_LONG:
            into.list.append(QVariant(readBig<qint64>(take(8))));
            break;
        case F::TC_FLOAT: {
            // The byte order is put right on an integer, so the float is built from its final
            // bits. Widening it to double keeps the float's rounding: 0.1 comes out as about
            // 0.1000000015.
            const quint32 bits = readBig<quint32>(take(4));
            float f;
            std::memcpy(&f, &bits, 4);
            into.list.append(QVariant(static_cast<double>(f)));
            break;
        }
        case F::TC_DOUBLE: {
            const quint64 bits = readBig<quint64>(take(8));
            double d;
            std::memcpy(&d, &bits, 8);
            into.list.append(QVariant(d));
            break;
        }
        case F::TC_UTILDATE:
            // The cast makes the variant hold a plain QDateTime instead of the Date type.
            into.list.append(QVariant(static_cast<const QDateTime&>(Date(readBig<qint64>(take(8))))));
            break;
        case F::TC_SQLDATE:
        case F::TC_TIME:
            // The payload is stepped over and a null takes its place, so the values after it keep
            // their column index.
            take(8);
            into.list.append(QVariant());
            break;
        case F::TC_STRING:
        case F::TC_STRINGLONG: {
            const qint64 n = takeLength(type == F::TC_STRINGLONG);
            into.list.append(QVariant(QString::fromLatin1(take(n), static_cast<qsizetype>(n))));
            break;
        }
        case F::TC_USTRING:
        case F::TC_USTRINGLONG: {
            const qint64 n = takeLength(type == F::TC_USTRINGLONG);
            into.list.append(QVariant(utf16BigEndian(take(n), n)));
            break;
        }
        case F::TC_BYTEARRAY: {
            const qint64 n = takeLength(true);
            into.list.append(QVariant(QByteArray(take(n), static_cast<qsizetype>(n))));
            break;
        }
        case F::TC_SHORTARRAY: {
            const qint64 n = takeLength(true);
            // The length counts bytes, not numbers: 6 bytes are three 16-bit values, and a
            // remainder would mean a number cut in half.
            if (n % 2 != 0)
                damaged(QStringLiteral("has a list of 16-bit numbers of odd length %1").arg(n));
            const char* p = take(n);
            QList<qint16> values(static_cast<qsizetype>(n / 2));
            for (qint64 i = 0; i < n / 2; ++i)
                values[i] = readBig<qint16>(p + 2 * i);
            into.list.append(QVariant::fromValue(values));
            break;
        }
        case F::TC_INTARRAY: {
            const qint64 n = takeLength(true);
            if (n % 4 != 0)
                damaged(QStringLiteral("has a list of 32-bit numbers of length %1").arg(n));
            const char* p = take(n);
            QList<qint32> values(static_cast<qsizetype>(n / 4));
            for (qint64 i = 0; i < n / 4; ++i)
                values[i] = readBig<qint32>(p + 4 * i);
            into.list.append(QVariant::fromValue(values));
            break;
        }
        case F::TC_STRINGARRAY: {
            const qint64 n = takeLength(true);
            // The first 4 bytes of the payload are stepped over unread, so a shorter one is
            // refused and one of exactly 4 gives an empty list.
            if (n < 4)
                damaged(QStringLiteral("has a string list of length %1").arg(n));
            // The nested body is scrambled once more; it lies inside our own
            // buffer, which step1 already unscrambled in place.
            char* nestedBody = take(n) + 4;
            const auto& key = outerclass->getState().rowKey;
            MyUtilBase64::encrypt(nestedBody, n - 4, 0, -1, key.data(), static_cast<qsizetype>(key.size()));
            MyDataRow texts;
            decode(nestedBody, n - 4, true, texts);
            QStringList list;
            list.reserve(texts.size());
            // A null entry becomes a null QString, which stays distinguishable from an empty text
            // through isNull.
            for (const QVariant& v : texts.list)
                list.append(v.isNull() ? QString() : v.toString());
            into.list.append(QVariant(list));
            break;
        }
        case F::TC_SERIALIZABLE:
            take(takeLength(true));
            into.list.append(QVariant());
            break;
        case F::TC_TIMESTAMP:
        case F::TC_BIGINTEGER:
        case F::TC_BIGDECIMAL:
            // These types carry a 1-byte length, unlike the 4-byte one above; reading the wrong
            // width would shift the rest of the record.
            take(takeLength(false));
            into.list.append(QVariant());
            break;
        default: {
            // The length of an unknown type is unknown too, so decoding cannot step over it and go
            // on.
            const QString c = QString(QChar(static_cast<char16_t>(static_cast<quint8>(type))));
            throw MyException(QStringLiteral("MyDataStoreFile.readRow  tip:") + c + QStringLiteral("  tip:") + c);
        }
        }
    }
}
