/*
 * Checks an in-memory table from loading to release: column lookup, filling from a query result,
 * typed reads of cells, default values of new rows, sorting and removal. Each test builds its own
 * tables, and conversion tests put one value into a one-cell table and read it back through the
 * typed getters, with values that must be refused going straight to the static convert functions.
 * Expected errors are compared as text by running the call inside messageOf. The dialog and
 * translation hooks in MyUtil are state outside the table, so ShownErrors installs them for its
 * own lifetime and clears them afterwards.
 */
#include "util/MyDataStore.h"

#include "db/MyCon.h"
#include "db/MyResultSet.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/TestPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using Type = MyDataStoreBase::ColumnType;

// MyException is caught first so that its QString message is compared directly; other standard
// exceptions go through what(). A call that throws nothing yields a marker text, so a comparison
// with an expected message then fails instead of passing unnoticed.
QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const MyException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no exception>");
}

/// One column per case, a single row holding the case's value.
struct OneCellTable {
    MyDataStore table;
    explicit OneCellTable(const QVariant& value)
    {
        // The column has to exist before the row is added, because the new row takes its cells
        // from the columns and setValueAt2 needs a cell at 0,0 to overwrite.
        table.addColumn(QStringLiteral("v"), Type::Any);
        table.addRowWithNulls();
        table.setValueAt2(value, 0, 0);
    }
};

/// Records what the error dialog would show.
struct ShownErrors {
    QStringList titles, messages;
    ShownErrors()
    {
        // The language is fixed to en so that the message text compared later does not depend on
        // other settings.
        MyUtil::setTranslationSources([] { return QStringLiteral("en"); }, nullptr);
        // The lambda captures this, so the object must stay where it is and outlive every error
        // shown while the presenter is installed.
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            titles.append(title);
            messages.append(message);
        });
    }
    ~ShownErrors()
    {
        // Without this reset the presenter would keep a pointer to a destroyed object, and the
        // next error shown would append to dead lists.
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setTranslationSources(nullptr, nullptr);
    }
};

} // namespace

TEST(MyDataStore, ColumnLookupPrefersTheExactName)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("Book"), Type::Integer);
    t.addColumn(QStringLiteral("BOOK"), Type::Integer);
    EXPECT_EQ(t.getColumnNumber(QStringLiteral("BOOK")), 1);
    // No column is spelled "book", so the search falls back to ignoring case and takes the first
    // match, index 0, although index 1 would match as well.
    EXPECT_EQ(t.getColumnNumber(QStringLiteral("book")), 0);
    EXPECT_EQ(t.getColumnNumber(QStringLiteral("chapter")), -1);
    EXPECT_FALSE(t.isColumnExist(QStringLiteral("chapter")));
    EXPECT_TRUE(t.isColumnExist(QStringLiteral("Book")));
    EXPECT_EQ(t.getColumnCount(), 2);
}

TEST(MyDataStore, QueryResultKeepsItsValuesAndTrimsColumnNames)
{
    MyResultSet rs;
    rs.columnNames = {QStringLiteral(" ID "), QStringLiteral("name"), QStringLiteral("data"), QStringLiteral("x")};
    rs.rows = {{QVariant(qint64(7)), QVariant(QStringLiteral("a")), QVariant(QByteArray("\x01\x02")), QVariant()}};
    MyCon connection;
    // The type codes stand in column order, one per column of the result set. The checks on list 3
    // show the mapping: 1 gives Integer, 3 gives Text, 4 gives Any and 2 gives Real.
    MyDataStore t(&connection, &rs, {1, 3, 4, 2});

    EXPECT_EQ(t.getColumnNumber(QStringLiteral("ID")), 0);
    EXPECT_EQ(t.getColumnCount(), 4);
    ASSERT_EQ(t.getRowCount(), 1);
    EXPECT_EQ(t.getValueAt(0, QStringLiteral("ID")), QVariant(qint64(7)));
    EXPECT_EQ(t.getValueAt2(0, 2).toByteArray(), QByteArray("\x01\x02"));
    EXPECT_TRUE(t.getValueAt2(0, 3).isNull());
    // Type codes go to list 5 and decide list 3; they never convert a value.
    EXPECT_EQ(t.getColInfo(5)->get(2).toInt(), 4);
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(t.getColInfo(3)->get(0)), Type::Integer);
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(t.getColInfo(3)->get(1)), Type::Text);
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(t.getColInfo(3)->get(2)), Type::Any);
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(t.getColInfo(3)->get(3)), Type::Real);
    EXPECT_EQ(t.getColInfo(9)->get(0), QVariant(true));
    EXPECT_EQ(t.getColInfo(10)->get(0), QVariant(false));

    // When no codes are passed, a column is taken as code 3, Text, even though the cell in column
    // 0 holds the integer 7: the types are not derived from the values.
    MyDataStore untyped(&connection, &rs);
    EXPECT_EQ(untyped.getColInfo(5)->get(0).toInt(), 3);
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(untyped.getColInfo(3)->get(0)), Type::Text);

    // Without a connection nothing is read.
    MyDataStore empty(nullptr, &rs);
    EXPECT_EQ(empty.getRowCount(), 0);
    EXPECT_EQ(empty.getColumnNumber(QStringLiteral("ID")), -1);
    EXPECT_THROW(MyDataStore(&connection, nullptr), MyException);
    // One code for four columns is refused, so a code list that is given must fit the column
    // count.
    EXPECT_THROW(MyDataStore(&connection, &rs, {1}), MyException);
}

TEST(MyDataStore, IntegerAndLongConversions)
{
    struct Case {
        QVariant value;
        std::optional<int> integer;
    };
    // Text is trimmed before it is read, and only the lower-case words count as booleans: "true"
    // gives 1, but "TRUE" is unreadable text and gives 0. Reals are cut toward zero, so -2.9 gives
    // -2 and not -3. A null cell gives an empty optional, which keeps it apart from a real 0.
    const Case cases[] = {
        {QStringLiteral("12"), 12},   {QStringLiteral("true"), 1}, {QStringLiteral("false"), 0},
        {QStringLiteral("TRUE"), 0},  {QStringLiteral("abc"), 0},  {2.9, 2},
        {-2.9, -2},                   {true, 1},                   {QVariant(), std::nullopt},
        {QVariant(qint64(42)), 42},   {QStringLiteral(" 7 "), 7},
    };
    for (const auto& c : cases) {
        OneCellTable t(c.value);
        EXPECT_EQ(t.table.getIntegerValueAt2(0, 0), c.integer) << c.value.toString();
        EXPECT_EQ(t.table.getIntegerValueAt(0, QStringLiteral("v")), c.integer) << c.value.toString();
    }
    EXPECT_EQ(OneCellTable(QStringLiteral("12")).table.getLongValueAt2(0, 0), 12);
    EXPECT_EQ(OneCellTable(QStringLiteral("")).table.getLongValueAt2(0, 0), 0);
    // 1 shifted by 40 is 1099511627776, which does not fit in 32 bits, so a detour through int
    // would lose it.
    EXPECT_EQ(OneCellTable(QVariant(qint64(1) << 40)).table.getLongValueAt2(0, 0), qint64(1) << 40);
    EXPECT_EQ(OneCellTable(-3.7).table.getLongValueAt(0, 0), -3);

    EXPECT_THROW(MyDataStoreBase::convertToInteger(QVariant(QByteArray("x"))), MyException);
    // Unreadable text quietly becomes 0, but a number that has no integer counterpart, too large
    // or NaN, throws.
    EXPECT_THROW(MyDataStoreBase::convertToInteger(QVariant(1e300)), MyException);
    EXPECT_THROW(MyDataStoreBase::convertToLong(QVariant(std::numeric_limits<double>::quiet_NaN())), MyException);
}

TEST(MyDataStore, RealConversions)
{
    struct Case {
        QVariant value;
        std::optional<double> real;
    };
    const Case cases[] = {{QStringLiteral("1.5"), 1.5}, {3, 3.0}, {QVariant(), std::nullopt}, {QStringLiteral("x"), 0.0}};
    for (const auto& c : cases) {
        OneCellTable t(c.value);
        // Exact comparison works here because 1.5, 3.0 and 0.0 have exact binary representations.
        EXPECT_EQ(t.table.getDoubleValueAt2(0, 0), c.real) << c.value.toString();
        const auto f = t.table.getFloatValueAt2(0, 0);
        // Presence is compared before the value, so a null cell must stay empty as a float too,
        // and the dereference below is reached only when both optionals hold a number.
        EXPECT_EQ(f.has_value(), c.real.has_value());
        if (f) {
            EXPECT_FLOAT_EQ(*f, static_cast<float>(*c.real));
        }
    }
    // A boolean is accepted by the integer conversion, where true gives 1, but refused by the real
    // one.
    EXPECT_THROW(MyDataStoreBase::convertToDouble(QVariant(true)), MyException);
    EXPECT_THROW(MyDataStoreBase::convertToFloat(QVariant(QByteArray("x"))), MyException);
}

TEST(MyDataStore, BooleanConversions)
{
    struct Case {
        QVariant value;
        std::optional<bool> yes;
    };
    // Text is trimmed before it is matched, and unknown words such as "maybe" count as false
    // rather than as an error. For numbers, zero is false and 2 is true. Null stays an empty
    // optional, so callers can tell "no answer" from "no".
    const Case cases[] = {
        {QStringLiteral(" Yes "), true}, {QStringLiteral("N"), false}, {0.0, false},
        {2, true},                       {QStringLiteral("maybe"), false}, {QVariant(), std::nullopt},
        {QStringLiteral("t"), true},     {QStringLiteral("0"), false}, {false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneCellTable(c.value).table.getBooleanValueAt2(0, 0), c.yes) << c.value.toString();
    EXPECT_THROW(MyDataStoreBase::convertToBoolean(QVariant(QByteArray("x"))), MyException);
}

TEST(MyDataStore, StringValues)
{
    struct Case {
        QVariant value;
        QString text;
    };
    // Reals keep at least one decimal, so 2.0 reads "2.0" while the integer 5 reads "5". A million
    // is still written out in full, without an exponent.
    const Case cases[] = {
        {5, QStringLiteral("5")},           {2.0, QStringLiteral("2.0")},   {0.1, QStringLiteral("0.1")},
        {-1.25, QStringLiteral("-1.25")},   {1e6, QStringLiteral("1000000.0")}, {true, QStringLiteral("true")},
        {QStringLiteral("x"), QStringLiteral("x")}, {QVariant(qint64(-9)), QStringLiteral("-9")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneCellTable(c.value).table.getStringValueAt2(0, 0), c.text) << c.text;
    // isNull and not isEmpty: a null cell must come back as a null QString, distinct from a cell
    // holding empty text.
    EXPECT_TRUE(OneCellTable(QVariant()).table.getStringValueAt2(0, 0).isNull());
    // Only the presence of the exponent is checked, which leaves the exact digits open.
    EXPECT_TRUE(OneCellTable(1e25).table.getStringValueAt(0, 0).contains(QLatin1Char('e')));
}

TEST(MyDataStore, BadRowsAndColumnsGiveTheirMessages)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("a"), Type::Text);
    t.addColumn(QStringLiteral("b"), Type::Text);
    // The row has one cell although the table has two columns. Column 1 is therefore known to the
    // table but lies past the end of this row, which is the case that reports v.size() below.
    t.addRow(std::make_shared<MyDataRow>(MyDataRow{QStringLiteral("only one")}));

    EXPECT_EQ(messageOf([&] { t.getValueAt2(1, 0); }), QStringLiteral("MyDataStore.getValueAt(1,0)   getRowCount():1"));
    EXPECT_EQ(messageOf([&] { t.getValueAt2(-1, 0); }), QStringLiteral("MyDataStore.getValueAt(-1,0)   getRowCount():1"));
    // An unknown name is first turned into column -1, and that number, not the name, appears in
    // the message. The text begins with getValueAt whichever getter was called.
    EXPECT_EQ(messageOf([&] { t.getValueAt(0, QStringLiteral("nope")); }),
              QStringLiteral("MyDataStore.getValueAt(0,-1)  (-1)"));
    EXPECT_EQ(messageOf([&] { t.getStringValueAt(0, -3); }), QStringLiteral("MyDataStore.getValueAt(0,-3)  (-3)"));
    EXPECT_EQ(messageOf([&] { t.getValueAt2(0, 1); }), QStringLiteral("MyDataStore.getValueAt(0,1)   v.size():1"));
    EXPECT_EQ(t.getValueAt(0, QStringLiteral("a")), QVariant(QStringLiteral("only one")));
}

TEST(MyDataStore, SetValueAtUnknownFieldShowsAMessageAndChangesNothing)
{
    ShownErrors shown;
    MyDataStore t;
    t.addColumn(QStringLiteral("a"), Type::Text);
    t.addRow();
    // An unknown field has two effects: the presenter is called once, and an exception is thrown
    // as well. Its text names getValueAt, although the call was setValueAt.
    EXPECT_EQ(messageOf([&] { t.setValueAt(QStringLiteral("x"), 0, QStringLiteral("missing")); }),
              QStringLiteral("MyDataStore.getValueAt(0,-1)   getRowCount():1"));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.titles.at(0), QString());
    EXPECT_EQ(shown.messages.at(0), QStringLiteral("This field does not exist: -1"));
    EXPECT_EQ(t.getValueAt2(0, 0), QVariant(QString(QLatin1String(""))));

    t.setValueAt(QStringLiteral("y"), 0, QStringLiteral("A"));
    EXPECT_EQ(t.getStringValueAt2(0, 0), QStringLiteral("y"));
    // Writing by a column index that is too large throws std::out_of_range, not MyException, so a
    // caller catching only the latter would miss it.
    EXPECT_THROW(t.setValueAt2(QStringLiteral("z"), 0, 5), std::out_of_range);
}

TEST(MyDataStore, NewRowsFollowTheColumnTypes)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("text"), Type::Text);
    t.addColumn(QStringLiteral("int"), Type::Integer);
    t.addColumn(QStringLiteral("yes"), Type::Boolean);
    t.addColumn(QStringLiteral("real"), Type::Real);
    t.addColumn(QStringLiteral("list"), Type::Vector);
    // A null row pointer asks the table to build the row from its column types, and the result is
    // the index of the new row. Text and Real both start as empty text, Integer as 0 and Boolean
    // as false.
    EXPECT_EQ(t.addRow(nullptr), 0);
    EXPECT_EQ(t.addRow(nullptr), 1);
    const MyDataRowPtr row = t.getFullRow(1);
    ASSERT_EQ(row->size(), 5);
    EXPECT_EQ(row->get(0), QVariant(QString(QLatin1String(""))));
    // Comparing QStrings treats null and empty as equal, so the check above cannot tell them
    // apart; this one requires empty but not null text.
    EXPECT_FALSE(row->get(0).toString().isNull());
    EXPECT_EQ(row->get(1), QVariant(0));
    EXPECT_EQ(row->get(2), QVariant(false));
    EXPECT_EQ(row->get(3), QVariant(QString(QLatin1String(""))));
    const auto list = row->get(4).value<std::shared_ptr<MyVector<QVariant>>>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    // The cell holds a shared pointer, so each new row needs a list of its own. With a common
    // default, appending to the list in one row would change the other.
    EXPECT_NE(list, t.getFullRow(0)->get(4).value<std::shared_ptr<MyVector<QVariant>>>());

    // getFullRow hands out the live row.
    t.getFullRow(0)->set(0, QStringLiteral("changed"));
    EXPECT_EQ(t.getStringValueAt2(0, 0), QStringLiteral("changed"));

    EXPECT_EQ(t.addRowWithNulls(), 2);
    EXPECT_TRUE(t.getValueAt2(2, 1).isNull());
}

TEST(MyDataStore, AddingAColumnKeepsRowsInStep)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("a"), Type::Text);
    t.addRow();
    t.addRow();
    // Rows that already exist are extended with a null cell, not with the default of the type:
    // this Integer column reads null in both old rows, whereas a row added afterwards would start
    // with 0.
    t.addColumn2(QStringLiteral("Title"), QStringLiteral("b"), Type::Integer);
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(t.getFullRow(r)->size(), 2);
        EXPECT_TRUE(t.getValueAt2(r, 1).isNull());
    }
    EXPECT_EQ(t.getColInfo(0)->get(1), QVariant(QStringLiteral("Title")));
    EXPECT_EQ(t.getColInfo(1)->get(1), QVariant(QStringLiteral("b")));
    for (int list = 0; list < MyDataStoreBase::COLUMN_INFO_LISTS; ++list)
        EXPECT_EQ(t.getColInfo(list)->size(), 2) << list;
}

TEST(MyDataStore, NewTableHasOnlyTheListsItNeeds)
{
    MyDataStore t;
    for (int list : {0, 1, 3, 11})
        ASSERT_NE(t.getColInfo(list), nullptr) << list;
    EXPECT_EQ(t.getColInfo(2), nullptr);
    t.makeVectorsIfNull();
    EXPECT_NE(t.getColInfo(2), nullptr);

    MyVector<QVariant> titles{QStringLiteral("A"), QStringLiteral("B")};
    MyVector<QVariant> names{QStringLiteral("a"), QStringLiteral("b")};
    MyVector<QVariant> types{MyDataStoreBase::columnTypeValue(Type::Text), MyDataStoreBase::columnTypeValue(Type::Integer)};
    t.setColInfo(titles, names, types);
    EXPECT_EQ(t.getColumnNumber(QStringLiteral("b")), 1);
    EXPECT_EQ(t.getColInfo(11)->size(), 2);
    // setColInfo fills the lists, and lookup by name works at once, but the stored column count
    // stays at 0 until setColumnCount is called.
    EXPECT_EQ(t.getColumnCount(), 0);
    t.setColumnCount();
    EXPECT_EQ(t.getColumnCount(), 2);
    EXPECT_TRUE(t.getProperty(QStringLiteral("DATASTORE_TYPE")).isNull());
}

TEST(MyDataStore, SortsTextsIgnoringCaseAndTracksARow)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("n"), Type::Integer);
    t.addColumn(QStringLiteral("word"), Type::Text);
    // The capital B matters: in a case-sensitive order "Banana" would come before "apple", since
    // upper-case letters have lower codes.
    const char* words[] = {"cherry", "apple", "Banana"};
    for (int i = 0; i < 3; ++i)
        t.addRow(std::make_shared<MyDataRow>(MyDataRow{i, QString::fromLatin1(words[i])}));
    t.sort2(1);
    EXPECT_EQ(t.getStringValueAt2(0, 1), QStringLiteral("apple"));
    EXPECT_EQ(t.getStringValueAt2(1, 1), QStringLiteral("Banana"));
    EXPECT_EQ(t.getStringValueAt2(2, 1), QStringLiteral("cherry"));
    // Row 2 (cherry, n 0) moves to the front when sorted by the first column.
    EXPECT_EQ(t.sort3(MyVector<int>{0}, 2), 0);
    EXPECT_EQ(t.getStringValueAt2(0, 1), QStringLiteral("cherry"));
    EXPECT_EQ(t.getStringValueAt2(2, 1), QStringLiteral("Banana"));
}

TEST(MyDataStore, RemovingRows)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("n"), Type::Integer);
    for (int i = 0; i < 3; ++i)
        t.addRow(std::make_shared<MyDataRow>(MyDataRow{i}));
    t.removeRow(1);
    EXPECT_EQ(t.getRowCount(), 2);
    // The later rows close the gap, so the row with n 2 moves from index 2 to index 1.
    EXPECT_EQ(t.getIntegerValueAt2(1, 0), 2);
    EXPECT_TRUE(t.isValidRowDS(1));
    EXPECT_FALSE(t.isValidRowDS(2));
    EXPECT_FALSE(t.isValidRowDS(-1));
    EXPECT_THROW(t.removeRow(5), std::out_of_range);
    t.removeAllRows();
    EXPECT_EQ(t.getRowCount(), 0);
}

TEST(MyDataStore, ReleasedTableHasNoRowsAndRefusesEverythingElse)
{
    MyDataStore empty;
    EXPECT_EQ(empty.getRowCount(), 0);

    MyDataStore t;
    t.addColumn(QStringLiteral("n"), Type::Integer);
    t.addRow();
    t.myFinalize();
    EXPECT_EQ(t.getRowCount(), 0);
    EXPECT_THROW(t.getColumnNumber(QStringLiteral("n")), MyException);
    EXPECT_THROW(t.addRow(), MyException);
    EXPECT_THROW(t.getValueAt2(0, 0), MyException);
    EXPECT_THROW(t.addColumn(QStringLiteral("m"), Type::Text), MyException);
    // Unlike the calls above, getColInfo does not throw on a released table but answers null, so
    // its result has to be checked before use.
    EXPECT_EQ(t.getColInfo(1), nullptr);
}
