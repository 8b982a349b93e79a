#pragma once
// The sync tests run once on SQLite and, with LUMENVERSE_TEST_SYNC_DATABASE
// set to "postgresql", once more on a private PostgreSQL server that the test
// program starts on its first use (initdb into a temporary folder, a Unix
// socket there, no TCP port) and stops when it ends.

#include <QString>

namespace SyncTestDatabase {

/// True when this run keeps the servers' state in PostgreSQL.
bool onPostgres();
/// Why the PostgreSQL run cannot happen here; empty when it can (or is not asked for).
QString missing();
/// A fresh, empty database for one server: an SQLite file in folder, or a
/// new schema of the private PostgreSQL server.
QString fresh(const QString& folder);

} // namespace SyncTestDatabase
