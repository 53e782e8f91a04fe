// IDataConnection: the table store the data service programs against. One table per model class,
// named after it, with the columns Id (text primary key) and Value (the model's stored text).
// Every operation but Init and Key needs the database open and raises SqliteException otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ak::DataService::Internal {

// Id -> Value of the rows of a table, in the order SQLite returned them.
using TableRows = std::vector<std::pair<std::string, std::string>>;

class IDataConnection {
 public:
  virtual ~IDataConnection() = default;

  // Binds the store to a database file without opening it.
  virtual void Init(const std::string& path) = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void BeginTransaction() = 0;
  // Commits.
  virtual void EndTransaction() = 0;
  virtual void CreateTableIfNotExist(const std::string& table) = 0;
  virtual void DropTableIfExist(const std::string& table) = 0;
  virtual bool IsExist(const std::string& table, const std::string& id) = 0;
  // Fails with "Could not execute SQL statement." when the id already has a row.
  virtual void Insert(const std::string& table, const std::string& id,
                      const std::string& value) = 0;
  virtual void Update(const std::string& table, const std::string& id,
                      const std::string& value) = 0;
  // Stores the row: updates the id's row when it has one, else inserts it; returns whether it
  // inserted. `likelyNew` says only which to try first: the outcome is the same either way. By
  // default IsExist, then Update or Insert.
  virtual bool Put(const std::string& table, const std::string& id, const std::string& value,
                   bool likelyNew);
  // The row's Value, or the empty string when there is no such row.
  virtual std::string Get(const std::string& table, const std::string& id) = 0;
  // The Value of the first row SQLite returns, or the empty string for an empty table.
  virtual std::string GetOne(const std::string& table) = 0;
  virtual TableRows GetAll(const std::string& table) = 0;
  virtual void Delete(const std::string& table, const std::string& id) = 0;
  // Every table in the file, registered or not.
  virtual std::vector<std::string> GetListTable() = 0;
  // Accepted and ignored.
  virtual void Key(const std::string& key) = 0;
  // The store's own flags, kept in the database header (its user version) so that setting them
  // is part of the transaction around it.
  virtual uint32_t GetFlags() = 0;
  virtual void SetFlags(uint32_t flags) = 0;
};

inline bool IDataConnection::Put(const std::string& table, const std::string& id,
                                 const std::string& value, bool) {
  if (IsExist(table, id)) {
    Update(table, id, value);
    return false;
  }
  Insert(table, id, value);
  return true;
}

}  // namespace ak::DataService::Internal
