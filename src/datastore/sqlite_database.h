// SqliteDatabase: a thin wrapper over the SQLite C interface. Opens and closes one database file,
// runs a statement without results or a query into a DataTable, with every id and text passed as
// a bound text parameter, and raises SqliteException on any failure. Not thread-safe: one thread
// at a time (the data store's worker, or the thread closing an idle store).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datastore/data_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ak::DataService::Internal {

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

  // Runs one statement that returns no rows; parameters bind to ?1, ?2, ... as text.
  void ExecuteNonQuery(const std::string& query, const std::vector<std::string>& parameters = {});
  DataTable ExecuteQuery(const std::string& query, const std::vector<std::string>& parameters = {});

  bool IsConnectionOpen() const { return _isConnectionOpen; }
  const std::string& PathDB() const { return _pathDB; }

 private:
  void RequireOpen() const;
  sqlite3_stmt* Prepare(const std::string& query);
  void Bind(sqlite3_stmt* statement, const std::vector<std::string>& parameters);
  void Finalize(sqlite3_stmt* statement);

  sqlite3* _connection = nullptr;  // valid while open
  bool _isConnectionOpen = false;
  std::string _pathDB;
};

}  // namespace ak::DataService::Internal
