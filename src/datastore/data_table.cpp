// DataTable and DataRow.
#include "datastore/data_table.h"

#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {

// Keeps a row as a list of name and value pairs searched from the front, and fills it by matching
// values to Columns by position.
const SqliteValue& DataRow::operator[](const std::string& column) const {
  // Static, so the returned reference outlives the call.
  static const SqliteValue kNull;
  for (const auto& [name, value] : _values)
    if (name == column) return value;
  return kNull;
}

void DataRow::Set(std::string column, SqliteValue value) {
  for (auto& [name, existing] : _values) {
    if (name == column) {
      existing = std::move(value);
      return;
    }
  }
  _values.emplace_back(std::move(column), std::move(value));
}

void DataTable::AddRow(std::vector<SqliteValue> values) {
  if (values.size() != Columns.size())
    throw SqliteException("The number of values in the row must match the number of column");
  DataRow row;
  // Two columns of one name leave a single entry with the later value.
  for (size_t i = 0; i < values.size(); ++i) row.Set(Columns[i], std::move(values[i]));
  Rows.push_back(std::move(row));
}

}  // namespace ak::DataService::Internal
