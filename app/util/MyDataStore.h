#pragma once

#include "util/MyDataStoreBase.h"

#include <QList>

class MyCon;
struct MyResultSet;

/// A table filled from a query result, or built by hand. Search results and
/// list models derive from it.
class MyDataStore : public MyDataStoreBase {
public:
    MyDataStore() = default;
    /// With a connection given, takes the result's columns (names trimmed) and
    /// all its rows, values as the engine returned them. columnTypes holds one
    /// SQL type code per column (1 integer, 2 real, 3 text, 4 any); empty
    /// means text for every column.
    MyDataStore(const MyCon* connection, const MyResultSet* resultSet, const QList<int>& columnTypes = {});

    /// Replaces all twelve column lists from the result's column names.
    void getRSInfo(const MyResultSet& resultSet, const QList<int>& columnTypes = {});
    /// Replaces the rows with the result's rows (count -1: all of them).
    void getRSData(const MyResultSet& resultSet, int count = -1);

    /// Ends the table's use: rows, file store and column lists are dropped.
    /// Afterwards getRowCount() is 0 and every other operation throws.
    void myFinalize();
};
