// DataConnection: IDataConnection over one SqliteDatabase. Each operation is one SQL statement;
// ids and values always travel as bound text parameters, so they are stored exactly as given
// whatever they contain. Table names cannot be bound: they come from model class names and are
// checked to be plain identifiers before they are written into a statement.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "datastore/i_data_connection.h"
#include "datastore/sqlite_database.h"

namespace ak::DataService::Internal {

class DataConnection : public IDataConnection {
 public:
  void Init(const std::string& path) override;
  void Open() override;
  void Close() override;
  void BeginTransaction() override;
  void EndTransaction() override;
  void CreateTableIfNotExist(const std::string& table) override;
  void DropTableIfExist(const std::string& table) override;
  bool IsExist(const std::string& table, const std::string& id) override;
  void Insert(const std::string& table, const std::string& id, const std::string& value) override;
  void Update(const std::string& table, const std::string& id, const std::string& value) override;
  // One statement for the row that is what `likelyNew` says: an update, or an insert that leaves
  // an existing row alone (only on a table whose Id is a unique key; a table without one, which
  // another program may have made, is always updated first, as IsExist would).
  bool Put(const std::string& table, const std::string& id, const std::string& value,
           bool likelyNew) override;
  std::string Get(const std::string& table, const std::string& id) override;
  std::string GetOne(const std::string& table) override;
  TableRows GetAll(const std::string& table) override;
  void Delete(const std::string& table, const std::string& id) override;
  std::vector<std::string> GetListTable() override;
  void Key(const std::string& key) override;
  uint32_t GetFlags() override;
  void SetFlags(uint32_t flags) override;

  // A letter or _, then letters, digits or _: the only names written into statements.
  static bool IsValidTableName(const std::string& table);

 private:
  // The rows the statement changed.
  int ExecuteNoneQuery(const std::string& query, Parameters parameters = {});
  // The texts of a table's row statements, written once per table and connection (a batch runs
  // one per row), and whether its Id is a unique key of its own, asked at its first need.
  struct RowStatements {
    std::string insert;     // fails on an id that has a row
    std::string insertNew;  // leaves an id that has a row alone
    std::string update;
    std::optional<bool> idKey;
  };
  RowStatements& Rows(const std::string& table);
  bool HasIdKey(const std::string& table, RowStatements& rows);
  // Id -> Value of each result row, in row order; a later row with the same Id replaces the
  // earlier one's value in place.
  TableRows ExecuteSelect(const std::string& query, Parameters parameters = {});
  SqliteDatabase& Database();
  static const std::string& Table(const std::string& table);

  std::unique_ptr<SqliteDatabase> connection;  // null until Init
  // Table -> its row statements; cleared with the connection, and a table's entry when the table
  // is made or dropped.
  std::unordered_map<std::string, RowStatements> _rows;
};

}  // namespace ak::DataService::Internal
