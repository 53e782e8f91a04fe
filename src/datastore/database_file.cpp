// DatabaseFile over the SQLite C interface.
#include "datastore/database_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <sqlite3.h>

#include "datastore/data_connection.h"
#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {
namespace {

// One connection, closed on every way out.
struct Connection {
  // Null until Open is called; sqlite3_close accepts null, so an unopened Connection can be
  // destroyed.
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }

  void Open(const std::string& path, int flags) {
    int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite mostly hands out a handle even when opening fails, and the destructor closes it;
    // without one the text comes from the code alone. The mask reduces an extended code to its
    // primary one: 522 becomes 10.
    if (result != SQLITE_OK)
      throw SqliteException("Could not open database file: " + path, result & 0xFF,
                            db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
  }
};

// Runs one statement to its end, calling `row` for each row it returns.
template <class OnRow>
void Run(sqlite3* db, const std::string& path, const std::string& sql, const OnRow& row) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  // A prepared statement enters with SQLITE_OK and goes on while rows come. A failed prepare skips
  // the loop and ends in the same throw as a failed step.
  while (result == SQLITE_OK || result == SQLITE_ROW) {
    result = sqlite3_step(statement);
    if (result == SQLITE_ROW) row(statement);
  }
  // Copied before the statement is finalized, as later calls on the connection may replace the
  // message.
  std::string detail = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  if (result != SQLITE_DONE)
    throw SqliteException("Could not read database file: " + path, result & 0xFF, detail);
}

// The length is taken after the text, since the conversion to text settles it, and it keeps
// embedded zero bytes. SQL NULL becomes an empty string.
std::string Text(sqlite3_stmt* statement, int column) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Best effort: a path that cannot be opened is passed over, and the result of fsync is not
// reported. It takes a directory as well as a file.
void SyncFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void DatabaseFile::Check(const std::string& path) {
  Connection connection;
  connection.Open(path, SQLITE_OPEN_READONLY);
  sqlite3_stmt* statement = nullptr;
  // SQLite does not read the file's header on opening, so a file that is no database gets through
  // Open and fails here or at the step.
  int result = sqlite3_prepare_v2(connection.db, "PRAGMA integrity_check", -1, &statement, nullptr);
  if (result != SQLITE_OK)
    throw SqliteException("Could not check database file: " + path, result & 0xFF,
                          sqlite3_errmsg(connection.db));
  std::string verdict;
  // One step is enough: a sound file gives the single row "ok", and any other first row already
  // proves damage.
  result = sqlite3_step(statement);
  if (result == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    verdict = text ? text : "";
  }
  std::string error = sqlite3_errmsg(connection.db);
  sqlite3_finalize(statement);
  if (result != SQLITE_ROW)
    throw SqliteException("Could not check database file: " + path, result & 0xFF, error);
  // The check's verdict is one line per problem; the store's error line stays one line.
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');
  if (verdict != "ok")
    throw SqliteException("The database file " + path + " is damaged", SQLITE_CORRUPT, verdict);
}

FileContents DatabaseFile::Read(const std::string& path, const std::vector<std::string>& tables) {
  Connection connection;
  connection.Open(path, SQLITE_OPEN_READONLY);
  FileContents contents;
  std::vector<std::string> present;
  Run(connection.db, path, "SELECT name FROM sqlite_master WHERE type = 'table'",
      [&](sqlite3_stmt* statement) { present.push_back(Text(statement, 0)); });
  for (const std::string& table : tables) {
    // Creates the entry even for a table the file lacks, so the caller finds each requested name
    // in the map.
    TableRows& rows = contents.tables[table];
    if (std::find(present.begin(), present.end(), table) == present.end()) continue;
    // A table name cannot be bound as a parameter and is joined into the SQL text, so it is
    // checked first.
    if (!DataConnection::IsValidTableName(table))
      throw SqliteException("Invalid table name \"" + table + "\"");
    Run(connection.db, path, "SELECT Id, Value FROM " + table, [&](sqlite3_stmt* statement) {
      rows.emplace_back(Text(statement, 0), Text(statement, 1));
    });
  }
  Run(connection.db, path, "PRAGMA user_version", [&](sqlite3_stmt* statement) {
    // SQLite keeps this number as a signed 32-bit integer; the cast restores the bits, so -1 reads
    // as 0xFFFFFFFF.
    contents.flags = static_cast<uint32_t>(sqlite3_column_int(statement, 0));
  });
  return contents;
}

void DatabaseFile::Write(const std::string& path, const FileContents& contents) {
  DataConnection connection;
  connection.Init(path);
  connection.Open();
  try {
    connection.BeginTransaction();
    for (const auto& [table, rows] : contents.tables) {
      // Dropping first removes rows that are not in contents. Tables that contents does not name
      // are left alone.
      connection.DropTableIfExist(table);
      connection.CreateTableIfNotExist(table);
      for (const auto& [id, value] : rows) connection.Insert(table, id, value);
    }
    // Inside the transaction, so rows and flags are committed together or not at all.
    connection.SetFlags(contents.flags);
    connection.EndTransaction();
  } catch (...) {
    connection.Close();  // rolls back what the transaction had
    throw;
  }
  connection.Close();
}

void DatabaseFile::Copy(const std::string& from, const std::string& to) {
  const std::string temp = to + ".tmp";
  // Clears what an interrupted copy may have left, so the backup starts on a new file.
  std::remove(temp.c_str());
  {
    Connection source;
    source.Open(from, SQLITE_OPEN_READONLY);
    Connection target;
    target.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!backup)
      throw SqliteException("Could not copy " + from + " to " + to,
                            sqlite3_errcode(target.db) & 0xFF, sqlite3_errmsg(target.db));
    // -1 copies all remaining pages in one step, so anything but SQLITE_DONE is a failure.
    int result = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE) {
      std::string detail = sqlite3_errstr(result);
      // Closed by hand so that the file is released before it is removed; the null keeps the
      // destructor from closing it again.
      sqlite3_close(target.db);
      target.db = nullptr;
      std::remove(temp.c_str());
      throw SqliteException("Could not copy " + from + " to " + to, result & 0xFF, detail);
    }
  }
  // Both connections are closed by now. The data is synced before the rename, so the final name
  // does not come to point at pages still unwritten.
  SyncFile(temp);
  std::error_code ec;
  std::filesystem::rename(temp, to, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw SqliteException("Could not move the copy of " + from + " to " + to + ": " + ec.message(),
                          SQLITE_CANTOPEN);
  }
  // The rename is an entry in the directory, which needs a sync of its own to last through a power
  // cut.
  SyncFile(std::filesystem::path(to).parent_path().string());
}

}  // namespace ak::DataService::Internal

namespace ak::DataService::Internal {

// Compares primary codes, which the throws above ensure by masking: 779, a damaged index, arrives
// as 11.
bool IsDamage(const SqliteException& error) {
  return error.ResultCode() == SQLITE_CORRUPT || error.ResultCode() == SQLITE_NOTADB;
}

}  // namespace ak::DataService::Internal
