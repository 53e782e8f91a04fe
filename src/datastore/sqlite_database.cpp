// SqliteDatabase over sqlite3.h, with SQLite's result and type codes under their own names. Every
// prepared statement is finalized before the call that prepared it returns or raises.
#include "datastore/sqlite_database.h"

#include <sqlite3.h>

#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {
namespace {

// Finalizes a statement on the way out of an exception; the normal paths finalize themselves
// (and check the result) and then release the guard.
struct StatementGuard {
  sqlite3_stmt* statement;
  ~StatementGuard() {
    if (statement) sqlite3_finalize(statement);
  }
};

// Crash safety: the default rollback journal keeps the database one file at rest (no -wal or -shm
// beside it to be lost in a copy), and synchronous=FULL syncs the journal and the database at
// every commit, so a committed write survives the process being killed and a power cut alike.
// The cost, a few syncs per commit, is small beside the game's few writes per battle, and batches
// commit once.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr const char* kSynchronous = "PRAGMA synchronous=FULL";

}  // namespace

SqliteDatabase::SqliteDatabase(std::string path) : _pathDB(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() {
  Close();
}

void SqliteDatabase::Open() {
  Open(_pathDB);
}

void SqliteDatabase::Open(const std::string& path) {
  if (_isConnectionOpen) throw SqliteException("There is already an open connection");
  sqlite3* connection = nullptr;
  int result = sqlite3_open_v2(path.c_str(), &connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    std::string detail = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
    // SQLite hands back a handle even when opening fails; it must still be closed.
    sqlite3_close(connection);
    throw SqliteException("Could not open database file: " + path, result & 0xFF, detail);
  }
  _connection = connection;
  _isConnectionOpen = true;
  // Opening is lazy: these are also the first reads of the file, so a file that is not a
  // database fails here, with SQLite's message, and is left closed.
  try {
    ExecuteQuery(kJournalMode);
    ExecuteNonQuery(kSynchronous);
  } catch (...) {
    Close();
    throw;
  }
}

void SqliteDatabase::Key(std::string_view) {}

void SqliteDatabase::Close() {
  if (_isConnectionOpen || _connection) sqlite3_close(_connection);
  _connection = nullptr;
  _isConnectionOpen = false;
}

void SqliteDatabase::ExecuteNonQuery(const std::string& query,
                                     const std::vector<std::string>& parameters) {
  RequireOpen();
  StatementGuard guard{Prepare(query)};
  Bind(guard.statement, parameters);
  int result = sqlite3_step(guard.statement);
  if (result != SQLITE_DONE) {
    // A statement that returns rows is not one of these either; its step result is ROW.
    std::string detail =
        result == SQLITE_ROW ? "the statement returned rows" : sqlite3_errmsg(_connection);
    sqlite3_finalize(guard.statement);
    guard.statement = nullptr;
    throw SqliteException("Could not execute SQL statement.", result & 0xFF, detail);
  }
  sqlite3_stmt* statement = guard.statement;
  guard.statement = nullptr;
  Finalize(statement);
}

DataTable SqliteDatabase::ExecuteQuery(const std::string& query,
                                       const std::vector<std::string>& parameters) {
  RequireOpen();
  StatementGuard guard{Prepare(query)};
  sqlite3_stmt* statement = guard.statement;
  Bind(statement, parameters);
  DataTable table;
  int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    table.Columns.emplace_back(name ? name : "");
  }
  int result;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<SqliteValue> values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
          values.emplace_back(static_cast<int32_t>(sqlite3_column_int(statement, i)));
          break;
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(statement, i));
          break;
        case SQLITE_TEXT: {
          auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
          int bytes = sqlite3_column_bytes(statement, i);
          values.emplace_back(std::string(text ? text : "", text ? bytes : 0));
          break;
        }
        case SQLITE_BLOB: {
          auto data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, i));
          int bytes = sqlite3_column_bytes(statement, i);
          values.emplace_back(data ? std::vector<uint8_t>(data, data + bytes)
                                   : std::vector<uint8_t>());
          break;
        }
        default:
          values.emplace_back(std::monostate{});
      }
    }
    table.AddRow(std::move(values));
  }
  guard.statement = nullptr;
  if (result != SQLITE_DONE) {
    std::string detail = sqlite3_errmsg(_connection);
    sqlite3_finalize(statement);
    throw SqliteException("Could not finalize SQL statement.", result & 0xFF, detail);
  }
  Finalize(statement);
  return table;
}

void SqliteDatabase::RequireOpen() const {
  if (!_isConnectionOpen) throw SqliteException("SQLite database is not open.");
}

sqlite3_stmt* SqliteDatabase::Prepare(const std::string& query) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(_connection, query.c_str(), static_cast<int>(query.size()) + 1,
                                  &statement, nullptr);
  if (result != SQLITE_OK) {
    std::string message = sqlite3_errmsg(_connection);
    sqlite3_finalize(statement);
    throw SqliteException(message, result & 0xFF);
  }
  return statement;
}

void SqliteDatabase::Bind(sqlite3_stmt* statement, const std::vector<std::string>& parameters) {
  for (size_t i = 0; i < parameters.size(); ++i) {
    int result = sqlite3_bind_text64(statement, static_cast<int>(i + 1), parameters[i].data(),
                                     parameters[i].size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (result != SQLITE_OK) throw SqliteException(sqlite3_errmsg(_connection), result & 0xFF);
  }
}

void SqliteDatabase::Finalize(sqlite3_stmt* statement) {
  int result = sqlite3_finalize(statement);
  if (result != SQLITE_OK)
    throw SqliteException("Could not finalize SQL statement.", result & 0xFF,
                          sqlite3_errmsg(_connection));
}

}  // namespace ak::DataService::Internal
