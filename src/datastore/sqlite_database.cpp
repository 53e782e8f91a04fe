// SqliteDatabase over sqlite3.h, with SQLite's result and type codes under their own names. A
// statement is kept from its first run to the connection's close; every run leaves it reset, with
// its parameters cleared, whether it returns or raises.
#include "datastore/sqlite_database.h"

#include <sqlite3.h>

#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {
namespace {

// Statement texts kept per connection; past this, further ones are prepared for one run. The
// store needs a few per table, so only a stream of hand-written queries ever reaches it.
constexpr size_t kKeptStatements = 64;

// Crash safety: the default rollback journal keeps the database one file at rest (no -wal or -shm
// beside it to be lost in a copy), and synchronous=FULL syncs the journal and the database at
// every commit, so a committed write survives the process being killed and a power cut alike.
// The cost, a few syncs per commit, is small beside the game's few writes per battle, and batches
// commit once.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr const char* kSynchronous = "PRAGMA synchronous=FULL";

}  // namespace

// Resets the statement (and clears its parameters, which point into the caller's strings) at the
// end of a run, or finalizes it when it is not kept.
class SqliteDatabase::Run {
 public:
  Run(sqlite3_stmt* statement, bool kept) : _statement(statement), _kept(kept) {}
  ~Run() {
    if (_kept) {
      sqlite3_reset(_statement);
      sqlite3_clear_bindings(_statement);
    } else {
      sqlite3_finalize(_statement);
    }
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  sqlite3_stmt* get() const { return _statement; }

 private:
  sqlite3_stmt* _statement;
  bool _kept;
};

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

void SqliteDatabase::ForgetStatements() {
  for (auto& [query, statement] : _statements) sqlite3_finalize(statement);
  _statements.clear();
}

void SqliteDatabase::Close() {
  ForgetStatements();
  if (_isConnectionOpen || _connection) sqlite3_close(_connection);
  _connection = nullptr;
  _isConnectionOpen = false;
}

int SqliteDatabase::ExecuteNonQuery(const std::string& query, Parameters parameters) {
  RequireOpen();
  Run run = Statement(query);
  sqlite3_stmt* statement = run.get();
  Bind(statement, parameters);
  int result = sqlite3_step(statement);
  if (result != SQLITE_DONE) {
    // A statement that returns rows is not one of these either; its step result is ROW.
    std::string detail =
        result == SQLITE_ROW ? "the statement returned rows" : sqlite3_errmsg(_connection);
    throw SqliteException("Could not execute SQL statement.", result & 0xFF, detail);
  }
  return sqlite3_changes(_connection);
}

DataTable SqliteDatabase::ExecuteQuery(const std::string& query, Parameters parameters) {
  RequireOpen();
  Run run = Statement(query);
  sqlite3_stmt* statement = run.get();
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
  if (result != SQLITE_DONE)
    throw SqliteException("Could not finalize SQL statement.", result & 0xFF,
                          sqlite3_errmsg(_connection));
  return table;
}

int64_t SqliteDatabase::ExecuteInteger(const std::string& query, Parameters parameters) {
  RequireOpen();
  Run run = Statement(query);
  sqlite3_stmt* statement = run.get();
  Bind(statement, parameters);
  int result = sqlite3_step(statement);
  if (result == SQLITE_ROW)
    return sqlite3_column_count(statement) > 0 ? sqlite3_column_int64(statement, 0) : 0;
  if (result != SQLITE_DONE)
    throw SqliteException("Could not finalize SQL statement.", result & 0xFF,
                          sqlite3_errmsg(_connection));
  return 0;
}

void SqliteDatabase::RequireOpen() const {
  if (!_isConnectionOpen) throw SqliteException("SQLite database is not open.");
}

SqliteDatabase::Run SqliteDatabase::Statement(const std::string& query) {
  if (auto kept = _statements.find(query); kept != _statements.end()) return {kept->second, true};
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(_connection, query.c_str(), static_cast<int>(query.size()) + 1,
                                  &statement, nullptr);
  if (result != SQLITE_OK) {
    std::string message = sqlite3_errmsg(_connection);
    sqlite3_finalize(statement);
    throw SqliteException(message, result & 0xFF);
  }
  if (_statements.size() >= kKeptStatements) return {statement, false};
  _statements.emplace(query, statement);
  return {statement, true};
}

void SqliteDatabase::Bind(sqlite3_stmt* statement, Parameters parameters) {
  int index = 0;
  for (std::string_view text : parameters) {
    // Static: the caller's strings outlive the run, and the run clears the bindings at its end.
    int result = sqlite3_bind_text64(statement, ++index, text.data(), text.size(), SQLITE_STATIC,
                                     SQLITE_UTF8);
    if (result != SQLITE_OK) throw SqliteException(sqlite3_errmsg(_connection), result & 0xFF);
  }
}

}  // namespace ak::DataService::Internal
