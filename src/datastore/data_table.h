// DataTable and DataRow: the result of a query, as SQLite returned it. A DataRow maps column
// names to values; a column it does not have reads as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ak::DataService::Internal {

// SQL NULL, INTEGER (its low 32 bits), FLOAT, TEXT (UTF-8) or BLOB.
using SqliteValue =
    std::variant<std::monostate, int32_t, double, std::string, std::vector<uint8_t>>;

class DataRow {
 public:
  // The column's value; null for a column the row does not have.
  const SqliteValue& operator[](const std::string& column) const;
  // Adds the column, or replaces the value of one of the same name.
  void Set(std::string column, SqliteValue value);
  size_t Count() const { return _values.size(); }

 private:
  std::vector<std::pair<std::string, SqliteValue>> _values;
};

class DataTable {
 public:
  std::vector<std::string> Columns;
  std::vector<DataRow> Rows;

  const DataRow& operator[](size_t row) const { return Rows.at(row); }
  // Appends a row of one value per column, in column order; any other count raises
  // SqliteException "The number of values in the row must match the number of column".
  void AddRow(std::vector<SqliteValue> values);
};

}  // namespace ak::DataService::Internal
