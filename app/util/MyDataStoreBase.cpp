/*
 * Holds a table as shared rows of QVariant cells beside parallel column lists, with the rows
 * either in memory or behind a file store. A read goes from getValueAt() through getValueAt2() to
 * getFullRow(), which asks the file store if there is one; the typed getters then convert the
 * cell. Row and cell changes and sorting pass checkWritable() first, which refuses a released or
 * file-backed table. The column count is a separate field that setColumnCount() brings in line
 * with the title list.
 */
#include "util/MyDataStoreBase.h"

#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"
#include "util/MyUtilSort.h"

#include <cmath>
#include <limits>

namespace {

// An invalid QVariant has no type name, so the message says "null" for it.
QString kindName(const QVariant& value)
{
    return QString::fromLatin1(value.typeName() ? value.typeName() : "null");
}

// Must not return: the conversion switches end in a call to it and have no return statement after
// that.
[[noreturn]] void unsupported(const char* conversion, const QVariant& value)
{
    throw MyException(QStringLiteral("MyDataStore.%1: cannot convert a value of type %2")
                          .arg(QString::fromLatin1(conversion), kindName(value)));
}

// Cuts the fraction off toward zero, 2.9 to 2 and -2.9 to -2, and throws for what the integer type
// cannot hold.
template <class Int>
Int truncateReal(double d, const char* conversion, const QVariant& value)
{
    const double t = std::trunc(d);
    // The upper bound is written as minus the minimum because that is a power of two and exact as
    // a double. The largest qint64 would round up to 2^63 and let that value through to an
    // undefined cast. NaN and infinity fail the first test.
    if (!std::isfinite(t) || t < static_cast<double>(std::numeric_limits<Int>::min())
        || t >= -static_cast<double>(std::numeric_limits<Int>::min()))
        unsupported(conversion, value);
    return static_cast<Int>(t);
}

} // namespace

// Anything that is not an integer within the enum's range counts as Any, so a stray entry in the
// type list cannot produce an invalid enum value.
MyDataStoreBase::ColumnType MyDataStoreBase::columnTypeOf(const QVariant& value)
{
    if (myKind(value) != MyValueKind::Integer)
        return ColumnType::Any;
    const qint64 v = value.toLongLong();
    if (v < static_cast<int>(ColumnType::Any) || v > static_cast<int>(ColumnType::Vector))
        return ColumnType::Any;
    return static_cast<ColumnType>(v);
}

MyDataStoreBase::MyDataStoreBase() : m_rows(std::make_unique<MyVector<MyDataRowPtr>>())
{
    // Just titles, names, types and list 11 exist from the start. The other lists stay null until
    // makeVectorsIfNull() or a loader creates them, so code using them must allow for null.
    for (int list : {0, 1, 3, 11})
        m_colInfo[list] = std::make_unique<MyVector<QVariant>>();
}

// Defined here, where MyDataStoreFile is a complete type, as the owning pointer needs to delete
// it.
MyDataStoreBase::~MyDataStoreBase() noexcept = default;

void MyDataStoreBase::checkAlive() const
{
    if (m_released)
        throw MyException(QStringLiteral("MyDataStore: the table was released"));
}

void MyDataStoreBase::checkWritable(const char* operation) const
{
    checkAlive();
    if (m_fileStore)
        throw MyException(QStringLiteral("MyDataStore.%1: a table read from a module file cannot be changed")
                              .arg(QString::fromLatin1(operation)));
}

// ---- Columns ----

void MyDataStoreBase::addColumn(const QString& name, ColumnType type) { addColumn2(name, name, type); }

void MyDataStoreBase::addColumn2(const QString& title, const QString& name, ColumnType type)
{
    checkWritable("addColumn2");
    // The loop below adds to every list without a null test, so the missing ones have to be
    // created first.
    makeVectorsIfNull();
    // One default per column list, in list order, so that all lists grow by one entry together.
    const QVariant defaults[COLUMN_INFO_LISTS] = {title, name, QString(QLatin1String("")), columnTypeValue(type), 0,
                                                  0, QString(QLatin1String("")), 0, 0, false, false, false};
    for (int i = 0; i < COLUMN_INFO_LISTS; ++i)
        m_colInfo[i]->add(defaults[i]);
    // Existing rows get a null cell for the new column; otherwise reading it there would fail the
    // length test in getValueAt2(). Null row pointers are skipped.
    for (MyDataRowPtr& row : m_rows->list)
        if (row)
            row->add(QVariant());
    setColumnCount();
}

void MyDataStoreBase::makeVectorsIfNull()
{
    checkAlive();
    for (auto& list : m_colInfo)
        if (!list)
            list = std::make_unique<MyVector<QVariant>>();
}

// Copies the three lists and leaves the remaining ones, apart from the flags, as they are. The
// column count does not change here; setColumnCount() takes over the new length.
void MyDataStoreBase::setColInfo(const MyVector<QVariant>& titles, const MyVector<QVariant>& names,
                                 const MyVector<QVariant>& types)
{
    checkAlive();
    m_colInfo[0] = std::make_unique<MyVector<QVariant>>(titles);
    m_colInfo[1] = std::make_unique<MyVector<QVariant>>(names);
    m_colInfo[3] = std::make_unique<MyVector<QVariant>>(types);
    auto flags = std::make_unique<MyVector<QVariant>>();
    for (int i = 0; i < titles.size(); ++i)
        flags->add(true);
    m_colInfo[11] = std::move(flags);
}

void MyDataStoreBase::setColumnCount(int count)
{
    checkAlive();
    // With -1 the count follows the title list; any other number is taken as given, without
    // comparison to the lists.
    m_columnCount = count == -1 ? (m_colInfo[0] ? m_colInfo[0]->size() : 0) : count;
}

int MyDataStoreBase::getColumnNumber(const QString& name) const
{
    checkAlive();
    const MyVector<QVariant>* names = m_colInfo[1].get();
    if (!names)
        return -1;
    // The exact spelling is searched through the whole list before case is ignored. With the
    // columns "ID" and "id", asking for "id" gives 1, while "Id" gives 0, the first match of the
    // second pass.
    for (int i = 0; i < names->size(); ++i)
        if (names->list.at(i).toString() == name)
            return i;
    const QString lower = name.toLower();
    for (int i = 0; i < names->size(); ++i)
        if (names->list.at(i).toString().toLower() == lower)
            return i;
    return -1;
}

// Null means either an index out of range or a list not created yet. The table keeps ownership,
// and the pointer dies when the list is replaced, as setColInfo() does.
MyVector<QVariant>* MyDataStoreBase::getColInfo(int list)
{
    return list >= 0 && list < COLUMN_INFO_LISTS ? m_colInfo[list].get() : nullptr;
}

const MyVector<QVariant>* MyDataStoreBase::getColInfo(int list) const
{
    return list >= 0 && list < COLUMN_INFO_LISTS ? m_colInfo[list].get() : nullptr;
}

QVariant MyDataStoreBase::getProperty(const QString& key) const
{
    checkAlive();
    return m_properties.get(key);
}

// ---- Rows ----

int MyDataStoreBase::getRowCount() const
{
    // There is no checkAlive() here: with both stores dropped by a release, the count is simply 0.
    if (m_fileStore)
        return m_fileStore->getRowCount();
    return m_rows ? m_rows->size() : 0;
}

// An in-memory row is returned as the shared object and not as a copy; setValueAt2() depends on
// this to write into the table.
MyDataRowPtr MyDataStoreBase::getFullRow(int row)
{
    checkAlive();
    if (m_fileStore)
        return m_fileStore->getRow(row);
    return m_rows->elementAt(row);
}

// Builds one cell per column name with a starting value for its type. Columns of type Integer,
// Text and Boolean give 0, an empty text and false; Real also falls under the default and starts
// as empty text.
MyDataRowPtr MyDataStoreBase::getNewRow() const
{
    checkAlive();
    auto row = std::make_shared<MyDataRow>();
    const int count = m_colInfo[1] ? m_colInfo[1]->size() : 0;
    const MyVector<QVariant>* types = m_colInfo[3].get();
    for (int i = 0; i < count; ++i) {
        // The type list may be shorter than the name list; columns beyond its end are treated as
        // Any.
        const ColumnType type = types && i < types->size() ? columnTypeOf(types->list.at(i)) : ColumnType::Any;
        switch (type) {
        case ColumnType::Integer:
            row->add(0);
            break;
        case ColumnType::Boolean:
            row->add(false);
            break;
        case ColumnType::Vector:
            // Each cell gets a vector of its own, since a shared one would make a change in one
            // row show up in others.
            row->add(QVariant::fromValue(std::make_shared<MyVector<QVariant>>()));
            break;
        default:
            row->add(QString(QLatin1String("")));
            break;
        }
    }
    return row;
}

MyDataRowPtr MyDataStoreBase::getNewRowWithNulls() const
{
    checkAlive();
    auto row = std::make_shared<MyDataRow>();
    const int count = m_colInfo[1] ? m_colInfo[1]->size() : 0;
    for (int i = 0; i < count; ++i)
        row->add(QVariant());
    return row;
}

// Stores the pointer itself, so later changes through the caller's pointer show in the table. The
// row's length is not checked; a short row makes getValueAt2() throw for the columns it lacks. A
// null pointer adds a row of default values.
int MyDataStoreBase::addRow(MyDataRowPtr row)
{
    checkWritable("addRow");
    m_rows->add(row ? std::move(row) : getNewRow());
    return getRowCount() - 1;
}

int MyDataStoreBase::addRowWithNulls()
{
    checkWritable("addRowWithNulls");
    return addRow(getNewRowWithNulls());
}

void MyDataStoreBase::removeRow(int row)
{
    checkWritable("removeRow");
    m_rows->removeAt(row);
}

void MyDataStoreBase::removeAllRows()
{
    checkWritable("removeAllRows");
    m_rows->removeAllElements();
}

// ---- Sorting ----

int MyDataStoreBase::sortNumColV(const MyVector<int>& keyColumns) { return sort3(keyColumns, -1); }

int MyDataStoreBase::sort2(int column) { return sortNumColV(MyVector<int>{column}); }

int MyDataStoreBase::sort3(const MyVector<int>& keyColumns, int trackedRow)
{
    checkWritable("sort3");
    // The rows are sorted in place, so a row index kept from before may point to a different row
    // afterwards.
    return MyUtilSort::sortVectorTwoDimension2(*m_rows, keyColumns, trackedRow, true);
}

// ---- Cells ----

void MyDataStoreBase::throwBadColumn(int row, int index) const
{
    // The second placeholder occurs twice and both are filled with the column: row 3 and column -1
    // give "getValueAt(3,-1)  (-1)".
    throw MyException(QStringLiteral("MyDataStore.getValueAt(%1,%2)  (%2)").arg(row).arg(index));
}

QVariant MyDataStoreBase::getValueAt(int row, const QString& column) { return getValueAt(row, resolveColumn(column)); }

QVariant MyDataStoreBase::getValueAt(int row, int column)
{
    if (column < 0)
        throwBadColumn(row, column);
    return getValueAt2(row, column);
}

// Checks the row against the row count, then the column against the length of that very row and
// not against the column count, as rows may differ in length.
QVariant MyDataStoreBase::getValueAt2(int row, int column)
{
    checkAlive();
    const int count = getRowCount();
    if (row < 0 || row >= count)
        throw MyException(
            QStringLiteral("MyDataStore.getValueAt(%1,%2)   getRowCount():%3").arg(row).arg(column).arg(count));
    const MyDataRowPtr values = getFullRow(row);
    // A missing row counts as having no cells, so every column in it throws instead of following a
    // null pointer.
    const int size = values ? values->size() : 0;
    if (column < 0 || column >= size)
        throw MyException(QStringLiteral("MyDataStore.getValueAt(%1,%2)   v.size():%3").arg(row).arg(column).arg(size));
    return values->list.at(column);
}

QString MyDataStoreBase::getStringValueAt(int row, const QString& column)
{
    return convertToString(getValueAt(row, column));
}
QString MyDataStoreBase::getStringValueAt(int row, int column) { return convertToString(getValueAt(row, column)); }
// The forms ending in 2 skip the separate test for a negative column; getValueAt2() still rejects
// it, with its own message.
QString MyDataStoreBase::getStringValueAt2(int row, int column) { return convertToString(getValueAt2(row, column)); }

// A null cell gives an empty optional, whereas a bad row or column throws, so callers can tell the
// two apart.
std::optional<int> MyDataStoreBase::getIntegerValueAt(int row, const QString& column)
{
    return convertToInteger(getValueAt(row, column));
}
std::optional<int> MyDataStoreBase::getIntegerValueAt(int row, int column)
{
    return convertToInteger(getValueAt(row, column));
}
std::optional<int> MyDataStoreBase::getIntegerValueAt2(int row, int column)
{
    return convertToInteger(getValueAt2(row, column));
}

std::optional<qint64> MyDataStoreBase::getLongValueAt(int row, const QString& column)
{
    return convertToLong(getValueAt(row, column));
}
std::optional<qint64> MyDataStoreBase::getLongValueAt(int row, int column)
{
    return convertToLong(getValueAt(row, column));
}
std::optional<qint64> MyDataStoreBase::getLongValueAt2(int row, int column)
{
    return convertToLong(getValueAt2(row, column));
}

std::optional<bool> MyDataStoreBase::getBooleanValueAt2(int row, int column)
{
    return convertToBoolean(getValueAt2(row, column));
}
std::optional<double> MyDataStoreBase::getDoubleValueAt2(int row, int column)
{
    return convertToDouble(getValueAt2(row, column));
}
std::optional<float> MyDataStoreBase::getFloatValueAt2(int row, int column)
{
    return convertToFloat(getValueAt2(row, column));
}

void MyDataStoreBase::setValueAt(const QVariant& value, int row, const QString& column)
{
    setValueAt(value, row, resolveColumn(column));
}

void MyDataStoreBase::setValueAt(const QVariant& value, int row, int column)
{
    checkWritable("setValueAt");
    // A negative column is handed to msgError and also thrown, so the caller does not carry on as
    // if the cell had been written.
    if (column < 0) {
        MyUtil::msgError(MyUtil::fordit2(QStringLiteral("This field does not exist")) + QStringLiteral(": ")
                             + QString::number(column),
                         std::exception_ptr());
        throw MyException(
            QStringLiteral("MyDataStore.getValueAt(%1,%2)   getRowCount():%3").arg(row).arg(column).arg(getRowCount()));
    }
    setValueAt2(value, row, column);
}

// Writes into the shared row, so everyone holding that row sees the new value. The writable test
// is repeated because this method can also be called directly.
void MyDataStoreBase::setValueAt2(const QVariant& value, int row, int column)
{
    checkWritable("setValueAt2");
    const MyDataRowPtr values = getFullRow(row);
    if (!values)
        throw MyException(QStringLiteral("MyDataStore.setValueAt2(%1,%2): the row is missing").arg(row).arg(column));
    values->set(column, value);
}

// ---- Conversions ----

std::optional<int> MyDataStoreBase::convertToInteger(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Integer:
        return static_cast<int>(value.toLongLong());
    case MyValueKind::Real:
        // 2.9 becomes 2; a number outside the int range throws.
        return truncateReal<int>(value.toDouble(), "convertToInteger", value);
    case MyValueKind::Bool:
        return value.toBool() ? 1 : 0;
    case MyValueKind::Text: {
        const QString text = value.toString();
        // The match is exact, so "True" or " true" is not recognised here, unlike in
        // convertToBoolean(), and goes on to the number parser.
        if (text == QLatin1String("true"))
            return 1;
        if (text == QLatin1String("false"))
            return 0;
        return MyUtilConvert::stringToInt(text, 0);
    }
    default:
        unsupported("convertToInteger", value);
    }
}

std::optional<qint64> MyDataStoreBase::convertToLong(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Integer:
        return value.toLongLong();
    case MyValueKind::Real:
        // Same rules as convertToInteger(), but with the range of 64 bits.
        return truncateReal<qint64>(value.toDouble(), "convertToLong", value);
    case MyValueKind::Bool:
        return value.toBool() ? 1 : 0;
    case MyValueKind::Text: {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return 1;
        if (text == QLatin1String("false"))
            return 0;
        return MyUtilConvert::stringToLong(text);
    }
    default:
        unsupported("convertToLong", value);
    }
}

// Booleans have no case here or in convertToFloat() and therefore throw, although the two integer
// conversions turn them into 1 and 0.
std::optional<double> MyDataStoreBase::convertToDouble(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Integer:
        // A double holds whole numbers exactly up to 2^53; larger ones may lose their last digits.
        return static_cast<double>(value.toLongLong());
    case MyValueKind::Real:
        return value.toDouble();
    case MyValueKind::Text:
        return MyUtilConvert::stringToDouble(value.toString());
    default:
        unsupported("convertToDouble", value);
    }
}

std::optional<float> MyDataStoreBase::convertToFloat(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Integer:
        // A float is exact for whole numbers up to 2^24, so 16777217 comes out as 16777216.
        return static_cast<float>(value.toLongLong());
    case MyValueKind::Real:
        return static_cast<float>(value.toDouble());
    case MyValueKind::Text:
        return static_cast<float>(MyUtilConvert::stringToFloat(value.toString()));
    default:
        unsupported("convertToFloat", value);
    }
}

std::optional<bool> MyDataStoreBase::convertToBoolean(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Bool:
        return value.toBool();
    case MyValueKind::Integer:
        return value.toLongLong() != 0;
    case MyValueKind::Real:
        return value.toDouble() != 0.0;
    case MyValueKind::Text: {
        // Blanks around the text and its case do not matter: " Yes " is true.
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes")
            || t == QLatin1String("y") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("no")
            || t == QLatin1String("n") || t == QLatin1String("0"))
            return false;
        // Unknown text is logged and counts as false; it does not throw.
        MyUtil::println(QStringLiteral("convertToBoolean:") + t + QStringLiteral(":  class:") + kindName(value));
        return false;
    }
    default:
        unsupported("convertToBoolean", value);
    }
}

QString MyDataStoreBase::convertToString(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return {};
    case MyValueKind::Text:
        return value.toString();
    case MyValueKind::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case MyValueKind::Integer:
        // Unsigned values above the qint64 maximum would come out negative through toLongLong().
        if (value.metaType().id() == QMetaType::ULongLong)
            return QString::number(value.toULongLong());
        return QString::number(value.toLongLong());
    case MyValueKind::Real: {
        const double d = value.toDouble();
        // Infinity and NaN leave early, as the steps below would append ".0" to their names.
        if (!std::isfinite(d))
            return QString::number(d);
        // Plain digits in the usual range, an exponent beyond it; always a decimal point.
        const double magnitude = std::fabs(d);
        const bool plain = magnitude == 0.0 || (magnitude >= 1e-7 && magnitude < 1e21);
        // The shortest form uses just enough digits to read back the same number, so 0.1 stays
        // "0.1". A whole number such as 5 comes out as "5" and gets its ".0" below.
        QString text = QString::number(d, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
            text += QLatin1String(".0");
        } else if (!text.contains(QLatin1Char('.'))) {
            // The decimal part has to go before the exponent: "1e+21" becomes "1.0e+21".
            const qsizetype e = text.indexOf(QLatin1Char('e'));
            text.insert(e, QLatin1String(".0"));
        }
        return text;
    }
    default:
        // Kinds without a case of their own still get a text here, while the other conversions
        // throw for them.
        return myToString(value);
    }
}

// ---- File-backed form ----

bool MyDataStoreBase::loadMergedDb(MyDataStoreFileWriterVariables* sharedHandles, const QString& path, qint64 offset)
{
    checkAlive();
    // Loads into a local store first, so an exception while loading leaves the previous store in
    // place. Once it is set, reads come from the file and checkWritable() refuses changes.
    auto store = std::make_unique<MyDataStoreFile>(this);
    store->loadMergedDb(sharedHandles, path, offset);
    m_fileStore = std::move(store);
    return true;
}

void MyDataStoreBase::setFileStore(std::unique_ptr<MyDataStoreFile> fileStore)
{
    checkAlive();
    // The store has to refer to this table before it is put to use. Passing null drops the current
    // store, and reads go back to the rows in memory.
    if (fileStore)
        fileStore->setOwner(this);
    m_fileStore = std::move(fileStore);
}
