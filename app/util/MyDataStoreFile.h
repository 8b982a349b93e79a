#pragma once

#include "util/MyDataStoreBase.h"
#include "util/MyDataStoreFileGlobalVariables.h"
#include "util/MyFileFormatConstants.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class MyDataStoreFileWriterVariables;

/// The file store of a table read from a module file: reads the table's
/// header once, then one row at a time through its pointer area. Every
/// length, position and count taken from the file is checked, so a damaged
/// file gives a MyException, never a wild read or a huge allocation.
class MyDataStoreFile {
public:
    static constexpr char TC_NULL = MyFileFormatConstants::TC_NULL;
    static constexpr char TC_INMEMORY = MyFileFormatConstants::TC_INMEMORY;
    static constexpr char TC_BOOLEAN = MyFileFormatConstants::TC_BOOLEAN;
    static constexpr char TC_BYTE = MyFileFormatConstants::TC_BYTE;
    static constexpr char TC_SHORT = MyFileFormatConstants::TC_SHORT;
    static constexpr char TC_INTEGER = MyFileFormatConstants::TC_INTEGER;
    static constexpr char TC_LONG = MyFileFormatConstants::TC_LONG;
    static constexpr char TC_FLOAT = MyFileFormatConstants::TC_FLOAT;
    static constexpr char TC_DOUBLE = MyFileFormatConstants::TC_DOUBLE;
    static constexpr char TC_UTILDATE = MyFileFormatConstants::TC_UTILDATE;
    static constexpr char TC_SQLDATE = MyFileFormatConstants::TC_SQLDATE;
    static constexpr char TC_TIME = MyFileFormatConstants::TC_TIME;
    static constexpr char TC_STRING = MyFileFormatConstants::TC_STRING;
    static constexpr char TC_STRINGLONG = MyFileFormatConstants::TC_STRINGLONG;
    static constexpr char TC_USTRING = MyFileFormatConstants::TC_USTRING;
    static constexpr char TC_USTRINGLONG = MyFileFormatConstants::TC_USTRINGLONG;
    static constexpr char TC_BYTEARRAY = MyFileFormatConstants::TC_BYTEARRAY;
    static constexpr char TC_SHORTARRAY = MyFileFormatConstants::TC_SHORTARRAY;
    static constexpr char TC_INTARRAY = MyFileFormatConstants::TC_INTARRAY;
    static constexpr char TC_STRINGARRAY = MyFileFormatConstants::TC_STRINGARRAY;
    static constexpr char TC_SERIALIZABLE = MyFileFormatConstants::TC_SERIALIZABLE;
    static constexpr char TC_TIMESTAMP = MyFileFormatConstants::TC_TIMESTAMP;
    static constexpr char TC_BIGINTEGER = MyFileFormatConstants::TC_BIGINTEGER;
    static constexpr char TC_BIGDECIMAL = MyFileFormatConstants::TC_BIGDECIMAL;

    /// A store for owner (the table that receives the columns and properties).
    explicit MyDataStoreFile(MyDataStoreBase* owner = nullptr);
    MyDataStoreFile(const MyDataStoreFile&) = delete;
    MyDataStoreFile& operator=(const MyDataStoreFile&) = delete;
    ~MyDataStoreFile() noexcept;

    void setOwner(MyDataStoreBase* owner) { m_owner = owner; }
    MyDataStoreBase* getOwner() const { return m_owner; }

    /// Puts the row and pointer keys into the state.
    void initPass();
    /// Reads the header of the table at offset in the file at path and fills
    /// the owner's columns and properties. sharedHandles is the handle set of
    /// the file's first table, or null for the first table (which opens the
    /// file). Returns true or throws MyException; the owner is unchanged then.
    bool loadMergedDb(MyDataStoreFileWriterVariables* sharedHandles, const QString& path, qint64 offset);

    /// The header's row count; 0 until the header is loaded.
    int getRowCount() const;
    /// Row `row` as the live cached object. A failure is shown with
    /// MyUtil::msgError and then thrown.
    MyDataRowPtr getRow(int row);
    /// A row holding at least the first `count` values of row `row` (fewer
    /// only when the record has fewer), read without the rest of the record
    /// where that can be; not kept as the cached row. Fails like getRow.
    MyDataRowPtr getLeadingValues(int row, int count);
    /// Read-window size in bytes; 0 (or less) switches the windows off.
    void setFileCacheSize(qint64 bytes);
    /// Closes the file of this table and of every table sharing it.
    void close() noexcept;

    /// The low 16 bits as an unsigned number 0 to 65535.
    static int getUnsignedShort(qint64 value) { return static_cast<int>(value & 0xFFFF); }

    /// Offset of the next table of the file, -1 after the last one.
    qint64 getNextTableOffset() const { return m_state->nextTable; }
    const MyDataStoreFileGlobalVariables& getState() const { return *m_state; }
    /// The handle set to pass as sharedHandles to the file's later tables.
    MyDataStoreFileWriterVariables* getHandles() const { return m_handles.get(); }
    /// The owner's column count, to size rows.
    int columnCountHint() const { return m_owner ? m_owner->getColumnCount() : 0; }

private:
    MyDataRowPtr readRow(int row);
    /// The record's position and length, checked.
    std::pair<qint64, qint32> recordOf(int row);
    /// Position of the row record relative to the data area.
    qint64 getDataRowPos(int row);
    qint64 readDataPointer(int row);
    qint32 readRowLength(qint64 position);
    /// Reads count bytes at the absolute position of the data area.
    void readData(qint64 position, char* dest, qint64 count);
    /// Reads through the window when the windows are on, else through the
    /// read-ahead buffer.
    void readThrough(MyDataStoreFileGlobalVariables::Window& window, MyDataStoreFileGlobalVariables::Window& readAhead,
                     qint64 position, char* dest, qint64 count);
    void fillCache(MyDataStoreFileGlobalVariables::Window& window, qint64 size, qint64 position, qint64 count);
    void addCache(int row, const MyDataRowPtr& values);
    [[noreturn]] void damaged(const QString& what) const;

    MyDataStoreBase* m_owner = nullptr;
    std::unique_ptr<MyDataStoreFileGlobalVariables> m_state;
    std::unique_ptr<MyDataStoreFileWriterVariables> m_handles;
    /// Size of the read-ahead used while the windows are off.
    static constexpr qint64 kReadAhead = 512;
    /// Reused body buffer of row reads.
    std::vector<char> m_body;
};
