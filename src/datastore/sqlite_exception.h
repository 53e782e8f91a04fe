// SqliteException: the one error the table store raises. Its message is one of the store's fixed
// texts or SQLite's own message; the SQLite result code and SQLite's message behind a fixed text
// are kept beside it for the error log and for callers that must tell a damaged file from a busy
// one.
#pragma once

#include <stdexcept>
#include <string>

namespace ak::DataService {

class SqliteException : public std::runtime_error {
 public:
  explicit SqliteException(const std::string& message, int resultCode = 0,
                           std::string detail = std::string())
      : std::runtime_error(message), _resultCode(resultCode), _detail(std::move(detail)) {}

  // SQLite's primary result code (SQLITE_NOTADB, SQLITE_CONSTRAINT, ...); 0 when the failure
  // did not come from SQLite.
  int ResultCode() const { return _resultCode; }
  // SQLite's own message when the fixed message hides it; empty otherwise.
  const std::string& Detail() const { return _detail; }

 private:
  int _resultCode;
  std::string _detail;
};

}  // namespace ak::DataService
