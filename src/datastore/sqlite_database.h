// SqliteDatabase: a thin wrapper over the SQLite C interface. Opens and closes one database file,
// runs a statement without results, a query into a DataTable or a query for one number, with
// every id and text passed as a bound text parameter, and raises SqliteException on any failure.
// Each statement text is prepared once per connection and kept for its next run (a few dozen at
// most: the store's statements are one per table and kind). Not thread-safe: one thread at a time
// (the data store's worker, or the thread closing an idle store).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datastore/data_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ak::DataService::Internal {

// Bound to ?1, ?2, ... as text, for the length of one run.
using Parameters = std::initializer_list<std::string_view>;

class SqliteDatabase {
 public:
  explicit SqliteDatabase(std::string path);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void Open();
  // Opens (creating it when missing) read-write, then sets the rollback journal with
  // synchronous=FULL so that a committed transaction is on disk before the commit returns.
  void Open(const std::string& path);
  // Accepted and ignored: the file stays a plain SQLite database.
  void Key(std::string_view key);
  // Closes when open; always leaves the database closed.
  void Close();

  // Runs one statement that returns no rows; parameters bind to ?1, ?2, ... as text. Returns how
  // many rows it inserted, changed or deleted.
  int ExecuteNonQuery(const std::string& query, Parameters parameters = {});
  DataTable ExecuteQuery(const std::string& query, Parameters parameters = {});
  // The first column of the first row as an integer; 0 when there is no row or it is NULL.
  int64_t ExecuteInteger(const std::string& query, Parameters parameters = {});

  // Finalizes the kept statements; after a table is dropped, a statement on it fails to prepare
  // again with SQLite's own message rather than at its next step.
  void ForgetStatements();

  bool IsConnectionOpen() const { return _isConnectionOpen; }
  const std::string& PathDB() const { return _pathDB; }

 private:
  class Run;  // one run of a kept statement, reset when it ends
  void RequireOpen() const;
  // A run of the statement for `query`, prepared on its first use on this connection.
  Run Statement(const std::string& query);
  void Bind(sqlite3_stmt* statement, Parameters parameters);

  sqlite3* _connection = nullptr;                              // valid while open
  std::unordered_map<std::string, sqlite3_stmt*> _statements;  // finalized at Close
  bool _isConnectionOpen = false;
  std::string _pathDB;
};

}  // namespace ak::DataService::Internal
