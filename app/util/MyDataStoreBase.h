#pragma once

#include "util/MyHashMap.h"
#include "util/MyVector.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

class MyDataStoreFile;
class MyDataStoreFileWriterVariables;

/// One row of a table: the cells in column order.
using MyDataRow = MyVector<QVariant>;
/// Rows are shared objects: getFullRow hands out the live row.
using MyDataRowPtr = std::shared_ptr<MyDataRow>;

/// The one table type of the program: named, typed columns and rows of
/// values, kept in memory or read row by row from a module file. Cells are
/// QVariants (invalid for null). Row and column errors raise MyException.
class MyDataStoreBase {
public:
    /// Value type of a column (metadata list 3); decides the defaults of getNewRow.
    enum class ColumnType : int { Any = 0, Text = 1, Integer = 2, Real = 3, Boolean = 4, Vector = 5 };
    /// The list-3 entry for a type, and back (an unknown entry is Any).
    static QVariant columnTypeValue(ColumnType type) { return QVariant(static_cast<int>(type)); }
    static ColumnType columnTypeOf(const QVariant& value);

    static constexpr int COLUMN_INFO_LISTS = 12;

    MyDataStoreBase();
    MyDataStoreBase(const MyDataStoreBase&) = delete;
    MyDataStoreBase& operator=(const MyDataStoreBase&) = delete;
    virtual ~MyDataStoreBase() noexcept;

    // Columns.
    void addColumn(const QString& name, ColumnType type);
    void addColumn2(const QString& title, const QString& name, ColumnType type);
    void makeVectorsIfNull();
    /// Sets lists 0, 1 and 3, and list 11 to yes once per title.
    void setColInfo(const MyVector<QVariant>& titles, const MyVector<QVariant>& names,
                    const MyVector<QVariant>& types);
    /// The column count becomes count, or the length of list 0 when count is -1.
    void setColumnCount(int count = -1);
    int getColumnCount() const { return m_columnCount; }
    /// Index of the column with that name (exact match first, then ignoring
    /// case), or -1. A linear scan: look column numbers up once and keep them.
    int getColumnNumber(const QString& name) const;
    bool isColumnExist(const QString& name) const { return getColumnNumber(name) >= 0; }
    /// Metadata list 0 to 11 (0 titles, 1 names, 3 types), or null while absent.
    MyVector<QVariant>* getColInfo(int list);
    const MyVector<QVariant>* getColInfo(int list) const;
    /// The table property stored under key, or null.
    QVariant getProperty(const QString& key) const;

    // Rows.
    int getRowCount() const;
    bool isValidRowDS(int row) const { return row >= 0 && row <= getRowCount() - 1; }
    /// The live row object (not a copy); not range-checked for in-memory tables.
    MyDataRowPtr getFullRow(int row);
    /// A row of defaults by column type: "" for text and real, 0, false, an empty list.
    MyDataRowPtr getNewRow() const;
    MyDataRowPtr getNewRowWithNulls() const;
    /// Appends row (getNewRow() when null) unchanged; returns its index.
    int addRow(MyDataRowPtr row = nullptr);
    int addRowWithNulls();
    void removeRow(int row);
    void removeAllRows();

    // Cells, by column name or index; the names ending in 2 take an index.
    QVariant getValueAt(int row, const QString& column);
    QVariant getValueAt(int row, int column);
    QVariant getValueAt2(int row, int column);
    /// Texts as they are; numbers and yes/no in their text form; null as a null QString.
    QString getStringValueAt(int row, const QString& column);
    QString getStringValueAt(int row, int column);
    QString getStringValueAt2(int row, int column);
    std::optional<int> getIntegerValueAt(int row, const QString& column);
    std::optional<int> getIntegerValueAt(int row, int column);
    std::optional<int> getIntegerValueAt2(int row, int column);
    std::optional<qint64> getLongValueAt(int row, const QString& column);
    std::optional<qint64> getLongValueAt(int row, int column);
    std::optional<qint64> getLongValueAt2(int row, int column);
    std::optional<bool> getBooleanValueAt2(int row, int column);
    std::optional<double> getDoubleValueAt2(int row, int column);
    std::optional<float> getFloatValueAt2(int row, int column);

    void setValueAt(const QVariant& value, int row, const QString& column);
    void setValueAt(const QVariant& value, int row, int column);
    void setValueAt2(const QVariant& value, int row, int column);

    // Sorting of in-memory rows, ascending by the key columns in turn, texts
    // ignoring case. Each returns the new index of trackedRow (-1 tracks nothing).
    int sortNumColV(const MyVector<int>& keyColumns);
    int sort2(int column);
    int sort3(const MyVector<int>& keyColumns, int trackedRow);

    // Conversions of one value; null stays null; a value of an unsupported
    // kind (a list, a yes/no value for the reals) raises MyException.
    static std::optional<int> convertToInteger(const QVariant& value);
    static std::optional<qint64> convertToLong(const QVariant& value);
    static std::optional<double> convertToDouble(const QVariant& value);
    static std::optional<float> convertToFloat(const QVariant& value);
    static std::optional<bool> convertToBoolean(const QVariant& value);
    /// The text form getStringValueAt gives (real numbers always with a decimal point).
    static QString convertToString(const QVariant& value);

    // File-backed form.
    /// Makes this table file-backed on the table at offset in the module file
    /// at path, sharing the open file of an earlier table of that file when
    /// sharedHandles is given. Throws MyException; the table is unchanged then.
    bool loadMergedDb(MyDataStoreFileWriterVariables* sharedHandles, const QString& path, qint64 offset);
    /// The file store of a file-backed table (owned by the table), or null.
    MyDataStoreFile* getFileStore() const { return m_fileStore.get(); }
    /// Makes the table file-backed on a loaded store (the module openers load
    /// their stores themselves).
    void setFileStore(std::unique_ptr<MyDataStoreFile> fileStore);

protected:
    /// Throws once the table was released.
    void checkAlive() const;
    void checkWritable(const char* operation) const;
    int resolveColumn(const QString& column) const { return getColumnNumber(column); }
    [[noreturn]] void throwBadColumn(int row, int index) const;

    std::array<std::unique_ptr<MyVector<QVariant>>, COLUMN_INFO_LISTS> m_colInfo;
    int m_columnCount = 0;
    /// In-memory rows; null once released.
    std::unique_ptr<MyVector<MyDataRowPtr>> m_rows;
    std::unique_ptr<MyDataStoreFile> m_fileStore;
    MyHashMap<QString, QVariant> m_properties;
    bool m_released = false;

    friend class MyDataStoreFile;
};
