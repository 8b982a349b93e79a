/*
 * Loads a table from a module file and then reads its rows on demand. loadMergedDb checks the
 * header, hands column lists and properties to the owning table and records where the data and
 * pointer areas lie; row reads need that to have succeeded. A row read goes from index to
 * scrambled pointer record, from there to a length-prefixed record in the data area, and then
 * through a converter into a row. File access for rows passes through readThrough, which keeps
 * separate buffers for pointers and data. The last fully read row is cached beside the file
 * handle.
 */
#include "util/MyDataStoreFile.h"

#include "util/MyDataStoreFileHandle.h"
#include "util/MyDataStoreFileReadConvert.h"
#include "util/MyDataStoreFileWriterVariables.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilBase64.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace F = MyFileFormatConstants;

namespace {

// Reads 8 bytes starting at p, which the caller must guarantee exist. memcpy is used because p may
// be unaligned. Bytes 0 0 0 0 0 0 1 2 give 258.
qint64 bigEndian64(const char* p)
{
    qint64 v;
    std::memcpy(&v, p, 8);
    return qFromBigEndian(v);
}

// The result is signed, so a stored length with the top bit set comes out negative (FF FF FF FE
// gives -2). Callers therefore test for negative lengths before using one as a size.
qint32 bigEndian32(const char* p)
{
    qint32 v;
    std::memcpy(&v, p, 4);
    return qFromBigEndian(v);
}

} // namespace

MyDataStoreFile::MyDataStoreFile(MyDataStoreBase* owner)
    : m_owner(owner), m_state(std::make_unique<MyDataStoreFileGlobalVariables>())
{
    initPass();
}

MyDataStoreFile::~MyDataStoreFile() noexcept = default;

// Runs from the constructor because readDataPointer needs pointerKey to unscramble any row
// pointer.
void MyDataStoreFile::initPass()
{
    m_state->rowKey = F::ROW_KEY;
    m_state->pointerKey = F::POINTER_KEY;
}

// Does not return: callers continue as if the tested condition holds. The message takes the path
// from m_state, so dataPath has to be set before the first call.
void MyDataStoreFile::damaged(const QString& what) const
{
    throw MyException(QStringLiteral("Damaged module file %1: %2").arg(m_state->dataPath, what));
}

// Checks everything read from the file using local variables and changes the owning table only
// once nothing is left to reject. A damaged header thus leaves the table's columns and properties
// as they were. Only the paths and the read-only flag are set early, as error messages need the
// path.
bool MyDataStoreFile::loadMergedDb(MyDataStoreFileWriterVariables* sharedHandles, const QString& path, qint64 offset)
{
    if (!m_owner)
        throw MyException(QStringLiteral("MyDataStoreFile.loadMergedDb: the store has no table"));
    m_state->dataPath = path;
    m_state->pointerPath = path;
    m_state->readOnly = true;

    // Held locally until the load has succeeded, so an exception on the way destroys the new
    // handles and leaves m_handles untouched.
    auto handles = std::make_unique<MyDataStoreFileWriterVariables>(this, sharedHandles);
    MyDataStoreFileHandle& file = *handles->rWriterDataFile;
    const qint64 fileLength = file.length();
    // An offset equal to the file length gets through here, but the mark check below then finds no
    // bytes and rejects it.
    if (offset < 0 || offset > fileLength)
        damaged(QStringLiteral("there is no table at offset %1").arg(offset));

    // Mark and format version.
    char mark[3] = {0, 0, 0};
    const qint64 got = file.readAt(offset, mark, 3);
    const quint8 expected[3] = {F::MARK_0, F::MARK_1, F::MARK_VERSION};
    for (int i = 0; i < 3; ++i) {
        // Tested before the comparison, so a file that ends inside the mark is reported as too
        // short and not as having a wrong byte.
        if (i >= got)
            throw MyException(QStringLiteral("Unsupported file format: %1 ends after %2 bytes of the table at offset %3")
                                  .arg(path)
                                  .arg(got)
                                  .arg(offset));
        if (static_cast<quint8>(mark[i]) != expected[i])
            throw MyException(QStringLiteral("Unsupported file format. b[%1]:").arg(i)
                              + QChar(static_cast<char16_t>(static_cast<quint8>(mark[i]))));
    }

    // Header records: 12 column lists, the figures, the property count and
    // the properties. Every length is checked against the file before reading.
    std::array<MyDataRowPtr, F::HEADER_COLUMN_LISTS> columnLists;
    MyDataRowPtr figures;
    MyHashMap<QString, QVariant> properties;
    qint64 position = offset + 3;
    // Covers only the fixed records at first. The loop raises it on reaching the property count,
    // so a count of 3 adds three more passes, while zero or a negative count adds none.
    qint64 recordCount = F::HEADER_PROPERTY_COUNT_RECORD + 1;
    std::vector<char> body;
    for (qint64 r = 0; r < recordCount; ++r) {
        if (fileLength - position < 4)
            damaged(QStringLiteral("header record %1 of the table at offset %2 is cut short").arg(r).arg(offset));
        char lengthBytes[4];
        file.readFullyAt(position, lengthBytes, 4);
        const qint32 length = bigEndian32(lengthBytes);
        if (length < 0)
            damaged(QStringLiteral("header record %1 of the table at offset %2 has the negative length %3")
                        .arg(r)
                        .arg(offset)
                        .arg(length));
        // Written as a subtraction from the remaining bytes, and done before the resize, so a
        // bogus length cannot cause a huge allocation. With 50 bytes left from position, the body
        // may have at most 46.
        if (length > fileLength - position - 4)
            damaged(QStringLiteral("header record %1 of the table at offset %2 runs past the end of the file")
                        .arg(r)
                        .arg(offset));
        body.resize(static_cast<size_t>(length));
        file.readFullyAt(position + 4, body.data(), length);
        // A new converter per record, because its row is kept beyond this pass in columnLists or
        // figures.
        MyDataStoreFileReadConvert convert(this);
        convert.step1(body.data(), length, position);
        MyDataRow& values = *convert.row;
        // Steps over the 4 length bytes and the body: a record at 103 with length 10 puts the next
        // one at 117. After the last record, position is the start of the data area.
        position += 4 + static_cast<qint64>(length);

        if (r < F::HEADER_COLUMN_LISTS) {
            columnLists[r] = convert.row;
        } else if (r == F::HEADER_FIGURES_RECORD) {
            figures = convert.row;
        } else if (r == F::HEADER_PROPERTY_COUNT_RECORD) {
            if (values.size() < 1 || myKind(values.list.at(0)) != MyValueKind::Integer)
                damaged(QStringLiteral("the property count of the table at offset %1 is not a number").arg(offset));
            const qint64 n = values.list.at(0).toLongLong();
            if (n > 0)
                recordCount += n;
        } else {
            if (values.size() < 2)
                damaged(QStringLiteral("property record %1 of the table at offset %2 has fewer than two values")
                            .arg(r - F::HEADER_PROPERTY_COUNT_RECORD - 1)
                            .arg(offset));
            if (myKind(values.list.at(0)) != MyValueKind::Text)
                damaged(QStringLiteral("property record %1 of the table at offset %2 has no text key")
                            .arg(r - F::HEADER_PROPERTY_COUNT_RECORD - 1)
                            .arg(offset));
            properties.put(values.list.at(0).toString(), values.list.at(1));
        }
    }

    // The figures.
    const MyDataRow& fig = *figures;
    if (fig.size() < F::HEADER_FIGURES_COUNT)
        damaged(QStringLiteral("the figures of the table at offset %1 hold %2 values, not %3")
                    .arg(offset)
                    .arg(fig.size())
                    .arg(F::HEADER_FIGURES_COUNT));
    const auto figure = [&](int i) -> qint64 {
        if (myKind(fig.list.at(i)) != MyValueKind::Integer)
            damaged(QStringLiteral("figure %1 of the table at offset %2 is not a number").arg(i).arg(offset));
        return fig.list.at(i).toLongLong();
    };
    const qint64 columnCount = figure(0);
    // These five figures are checked for kind but not otherwise used here; null is accepted as
    // well as text.
    for (int i = 1; i <= 5; ++i) {
        const MyValueKind kind = myKind(fig.list.at(i));
        if (kind != MyValueKind::Text && kind != MyValueKind::Null)
            damaged(QStringLiteral("figure %1 of the table at offset %2 is not a text").arg(i).arg(offset));
    }
    const qint64 rowCount = figure(6);
    const qint64 pointerLength = figure(7);
    const qint64 dataLength = figure(8);
    const qint64 pointerAreaLength = figure(9);
    // Guards the cast to int further down. Negative values are not refused as such, since -1 tells
    // setColumnCount to use the length of list 0.
    if (columnCount < std::numeric_limits<int>::min() || columnCount > std::numeric_limits<int>::max())
        damaged(QStringLiteral("the table at offset %1 claims %2 columns").arg(offset).arg(columnCount));
    if (pointerLength < F::MIN_POINTER_RECORD_LENGTH)
        damaged(QStringLiteral("the pointer records of the table at offset %1 are %2 bytes long, fewer than %3")
                    .arg(offset)
                    .arg(pointerLength)
                    .arg(F::MIN_POINTER_RECORD_LENGTH));

    const qint64 dataStart = position;
    if (dataLength < 0 || dataLength > fileLength - dataStart)
        damaged(QStringLiteral("the data area of the table at offset %1 (%2 bytes) does not fit in the file")
                    .arg(offset)
                    .arg(dataLength));
    const qint64 pointerStart = dataStart + dataLength;
    if (pointerAreaLength < 0 || pointerAreaLength > fileLength - pointerStart)
        damaged(QStringLiteral("the pointer area of the table at offset %1 (%2 bytes) does not fit in the file")
                    .arg(offset)
                    .arg(pointerAreaLength));
    // Dividing avoids the overflow that multiplying two figures from the file could bring;
    // pointerLength is already known to be above zero. A 100-byte area with 20-byte records holds
    // at most 5 rows. The int limit is what lets getRowCount cast without loss.
    if (rowCount < 0 || rowCount > std::numeric_limits<int>::max() || rowCount > pointerAreaLength / pointerLength)
        damaged(QStringLiteral("the table at offset %1 claims %2 rows, more than its pointer area holds")
                    .arg(offset)
                    .arg(rowCount));
    const qint64 next = pointerStart + pointerAreaLength;

    // Everything checked: the table takes its columns and properties.
    for (int i = 0; i < F::HEADER_COLUMN_LISTS; ++i)
        m_owner->m_colInfo[i] = std::make_unique<MyVector<QVariant>>(std::move(*columnLists[i]));
    // Must follow the list assignment, because a count of -1 is resolved from list 0.
    m_owner->setColumnCount(static_cast<int>(columnCount));
    m_owner->m_properties = std::move(properties);

    m_state->dataStart = dataStart;
    m_state->dataLength = dataLength;
    m_state->pointerStart = pointerStart;
    // The next table would begin right after the pointer area; -1 means the file ends there.
    m_state->nextTable = next >= fileLength ? -1 : next;
    m_state->rowCount = rowCount;
    m_state->pointerRecordLength = pointerLength;
    m_state->pointersInFile = true;
    // The windows are looked up by file offset alone, so bytes from a previously loaded file would
    // otherwise pass as hits for the new one.
    m_state->dataWindow.drop();
    m_state->pointerWindow.drop();
    m_state->dataReadAhead.drop();
    m_state->pointerReadAhead.drop();
    m_handles = std::move(handles);
    return true;
}

// Gives 0 until a load has succeeded, which makes getDataRowPos reject every row before then.
int MyDataStoreFile::getRowCount() const
{
    return m_state->pointersInFile ? static_cast<int>(m_state->rowCount) : 0;
}

// Repeated reads of the same row return the same shared object without touching the file, so a
// change a caller makes to it is seen by later callers while it stays cached. Asking for another
// row replaces the cached one.
MyDataRowPtr MyDataStoreFile::getRow(int row)
{
    if (m_handles && m_handles->cachedRow && m_handles->cachedRowIndex == row)
        return m_handles->cachedRow;
    try {
        MyDataRowPtr values = readRow(row);
        addCache(row, values);
        return values;
    } catch (const std::exception& e) {
        MyUtil::msgError(e);
        throw;
    }
}

// Needs m_handles. getRow calls it only after readRow has succeeded, and readThrough throws when
// there are no handles.
void MyDataStoreFile::addCache(int row, const MyDataRowPtr& values)
{
    m_handles->cachedRowIndex = row;
    m_handles->cachedRow = values;
}

// Negative sizes count as 0, which switches the windows off and sends reads through the small
// read-ahead buffers. Another size is used when fillCache next has to allocate a buffer.
void MyDataStoreFile::setFileCacheSize(qint64 bytes)
{
    m_state->windowSize = qMax<qint64>(bytes, 0);
    if (m_state->windowSize == 0) {
        m_state->dataWindow.drop();
        m_state->pointerWindow.drop();
    }
}

void MyDataStoreFile::close() noexcept
{
    if (m_handles)
        m_handles->close();
}

// Turns a row index into the absolute offset of its record and the length of its body. The stored
// pointer is relative to the data area, so both checks are made against dataLength: with 100 bytes
// of data and a position of 90, the 4 length bytes fit and the body may have up to 6.
std::pair<qint64, qint32> MyDataStoreFile::recordOf(int row)
{
    const qint64 position = getDataRowPos(row);
    const qint64 dataLength = m_state->dataLength;
    if (position < 0 || position > dataLength - 4)
        damaged(QStringLiteral("row %1 points to %2, outside the data area").arg(row).arg(position));
    const qint64 record = m_state->dataStart + position;
    const qint32 length = readRowLength(record);
    if (length < 0 || length > dataLength - position - 4)
        damaged(QStringLiteral("the record of row %1 has the length %2, outside the data area").arg(row).arg(length));
    return {record, length};
}

// Cheaper than getRow when only the first columns are needed. The result may hold more than count
// values, as it can be the cached row or a full read. A partly read row is not cached, because
// getRow would then hand it out as complete.
MyDataRowPtr MyDataStoreFile::getLeadingValues(int row, int count)
{
    if (m_handles && m_handles->cachedRow && m_handles->cachedRowIndex == row)
        return m_handles->cachedRow;
    try {
        const auto [record, length] = recordOf(row);
        // Numbers take at most nine bytes each: the start of the record
        // mostly holds them, and the long values after them stay unread.
        const qint64 part = qMin<qint64>(length, 9 * qMax(count, 0) + 16);
        if (m_body.size() < static_cast<size_t>(part))
            m_body.resize(static_cast<size_t>(part));
        readData(record + 4, m_body.data(), part);
        MyDataStoreFileReadConvert convert(this);
        if (convert.stepLeading(m_body.data(), part, record, count))
            return convert.row;
        // The values did not all fit in the part read, for instance because of a long text among
        // them, so the whole row is read and cached.
        return getRow(row);
    } catch (const std::exception& e) {
        MyUtil::msgError(e);
        throw;
    }
}

MyDataRowPtr MyDataStoreFile::readRow(int row)
{
    const auto [record, length] = recordOf(row);
    // m_body is scratch space reused between reads and only ever grows, so it may be longer than
    // this record; the length has to be passed along with it.
    if (m_body.size() < static_cast<size_t>(length))
        m_body.resize(static_cast<size_t>(length));
    readData(record + 4, m_body.data(), length);
    MyDataStoreFileReadConvert convert(this);
    convert.step1(m_body.data(), length, record);
    return convert.row;
}

qint64 MyDataStoreFile::getDataRowPos(int row)
{
    const int count = getRowCount();
    if (row < 0 || row >= count)
        throw MyException(QStringLiteral("MyDataStoreFile.getPointer(%1)   vPointer.size():%2").arg(row).arg(count));
    return readDataPointer(row);
}

// Reads only the start of the pointer record; loadMergedDb refuses shorter records, so this stays
// within one record. The bytes are unscrambled in place before the first eight are taken as the
// position.
qint64 MyDataStoreFile::readDataPointer(int row)
{
    // Only the position and the flag matter; the scramble of byte j depends on
    // j alone, so the first bytes unscramble the same without the rest.
    char pointer[F::MIN_POINTER_RECORD_LENGTH];
    try {
        readThrough(m_state->pointerWindow, m_state->pointerReadAhead,
                    m_state->pointerStart + row * m_state->pointerRecordLength, pointer, sizeof pointer);
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
        throw;
    }
    const auto& key = m_state->pointerKey;
    MyUtilBase64::encrypt(pointer, sizeof pointer, 0, -1, key.data(), static_cast<qsizetype>(key.size()));
    return bigEndian64(pointer);
}

qint32 MyDataStoreFile::readRowLength(qint64 position)
{
    char bytes[4];
    readData(position, bytes, 4);
    return bigEndian32(bytes);
}

void MyDataStoreFile::readData(qint64 position, char* dest, qint64 count)
{
    readThrough(m_state->dataWindow, m_state->dataReadAhead, position, dest, count);
}

// Pointers and data have their own buffers because a row read alternates between the two areas,
// and a single buffer would be refilled at each switch.
void MyDataStoreFile::readThrough(MyDataStoreFileGlobalVariables::Window& window,
                                  MyDataStoreFileGlobalVariables::Window& readAhead, qint64 position, char* dest,
                                  qint64 count)
{
    if (!m_handles || !m_handles->rWriterDataFile)
        throw MyException(QStringLiteral("The module file %1 is closed").arg(m_state->dataPath));
    // With the windows off a small read-ahead still saves most system calls
    // of a scan, and a lone row costs two: its pointer and its record.
    const bool windows = m_state->windowSize > 0;
    // A request larger than the read-ahead buffer goes straight to dest and leaves the buffered
    // bytes as they were.
    if (!windows && count > kReadAhead) {
        m_handles->rWriterDataFile->readFullyAt(position, dest, count);
        return;
    }
    MyDataStoreFileGlobalVariables::Window& w = windows ? window : readAhead;
    fillCache(w, windows ? m_state->windowSize : kReadAhead, position, count);
    // A record of length 0 has no body buffer at all: nothing to copy.
    if (count > 0)
        std::memcpy(dest, w.buffer.constData() + (position - w.start), static_cast<size_t>(count));
}

// Makes the window cover count bytes from position, or throws. A window starting at 1000 with 500
// bytes filled serves 100 bytes at 1400 but must be refilled for 100 bytes at 1401.
void MyDataStoreFile::fillCache(MyDataStoreFileGlobalVariables::Window& window, qint64 size, qint64 position,
                                qint64 count)
{
    // Only the bytes actually read count as the window, so a fill cut short by
    // the end of the file never serves bytes left over from an earlier fill.
    if (window.start != -1 && position >= window.start && position + count <= window.start + window.filled)
        return;
    const qint64 need = count + 100;
    if (window.buffer.size() < need)
        window.buffer = QByteArray(static_cast<qsizetype>(qMax(size, need)), Qt::Uninitialized);
    // Marked empty before reading, so if readAt throws, the half-overwritten buffer is not taken
    // for valid data later.
    window.start = -1;
    window.filled = 0;
    MyDataStoreFileHandle& file = *m_handles->rWriterDataFile;
    const qint64 got = file.readAt(position, window.buffer.data(), window.buffer.size());
    window.start = position;
    window.filled = got;
    // Reading less than the buffer holds is normal near the end of the file; it is an error only
    // if the requested bytes themselves are missing.
    if (got < count)
        throw MyException(QStringLiteral("Damaged module file %1: it ends before offset %2")
                              .arg(m_state->dataPath)
                              .arg(position + count));
}
