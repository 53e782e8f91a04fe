// DatabaseFile: whole-file work on a database beside the store's own connection — a read-only
// soundness check, reading every row, writing a whole set of rows back, and consistent copies
// through SQLite's online backup (the last good copy the store keeps, and putting it back).
// Worker thread only, like the connection.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datastore/i_data_connection.h"
#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {

// The rows of the tables asked for (a table the file lacks has none), and the store's flags.
struct FileContents {
  std::map<std::string, TableRows> tables;
  uint32_t flags = 0;
};

class DatabaseFile {
 public:
  // Opens the file read-only and runs SQLite's integrity check over every page and index.
  // Throws SqliteException (SQLITE_CORRUPT when the check finds damage) when it is not sound.
  static void Check(const std::string& path);
  // Every row of `tables`, read through a read-only connection. Throws SqliteException.
  static FileContents Read(const std::string& path, const std::vector<std::string>& tables);
  // Makes the file hold exactly `contents` (its tables created when missing), in one transaction.
  // Throws SqliteException; the file is left as it was then.
  static void Write(const std::string& path, const FileContents& contents);
  // Copies the database `from` into `to` page by page: written to a temporary file beside `to`,
  // synced, then renamed over it, so `to` is always a whole database. Throws SqliteException.
  static void Copy(const std::string& from, const std::string& to);
};

// The file is no database, or a damaged one.
bool IsDamage(const SqliteException& error);

}  // namespace ak::DataService::Internal
