// DataConnection: the statements of the table store.
#include "datastore/data_connection.h"

#include <unordered_map>

#include "datastore/number_text.h"
#include "datastore/sqlite_exception.h"

namespace ak::DataService::Internal {
namespace {

// The Id and Value columns as text. Other tools may have written other types into a row; a value
// is read back as its text rather than dropped, and SQL NULL as the empty string.
std::string ColumnText(const SqliteValue& value) {
  // The variant holds one alternative, so at most one test succeeds: an Id stored as the integer 7
  // comes back as "7".
  if (auto text = std::get_if<std::string>(&value)) return *text;
  if (auto number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  if (auto real = std::get_if<double>(&value)) return NumberText::FormatDouble(*real);
  if (auto blob = std::get_if<std::vector<uint8_t>>(&value))
    return std::string(blob->begin(), blob->end());
  return std::string();
}

}  // namespace

// Only binds the path; the file is opened by Open. The row statements go too, because their idKey
// answers belong to the earlier database.
void DataConnection::Init(const std::string& path) {
  connection = std::make_unique<SqliteDatabase>(path);
  _rows.clear();
}

void DataConnection::Open() {
  if (!connection)
    throw SqliteException("The data connection has no database file: call Init before Open.");
  connection->Open();
}

// Keeps the database object, so Open can follow without another Init. Before Init there is nothing
// to close and the call passes quietly.
void DataConnection::Close() {
  if (connection) connection->Close();
  _rows.clear();  // another program may change the tables before the next open
}

// SQLite refuses a BEGIN inside an open transaction, so the caller must count nesting and send
// only the outermost pair.
void DataConnection::BeginTransaction() {
  ExecuteNoneQuery("BEGIN TRANSACTION");
}

void DataConnection::EndTransaction() {
  ExecuteNoneQuery("END TRANSACTION");
}

void DataConnection::CreateTableIfNotExist(const std::string& table) {
  ExecuteNoneQuery("CREATE TABLE IF NOT EXISTS " + Table(table) +
                   " (Id TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))");
  // An existing table keeps its own columns and keys, so the idKey answer has to be asked again.
  _rows.erase(table);
}

void DataConnection::DropTableIfExist(const std::string& table) {
  ExecuteNoneQuery("DROP TABLE IF EXISTS " + Table(table));
  Database().ForgetStatements();
  _rows.erase(table);
}

bool DataConnection::IsExist(const std::string& table, const std::string& id) {
  return Database().ExecuteInteger("SELECT COUNT(*) FROM " + Table(table) + " WHERE Id = ?1",
                                   {id}) > 0;
}

void DataConnection::Insert(const std::string& table, const std::string& id,
                            const std::string& value) {
  ExecuteNoneQuery(Rows(table).insert, {id, value});
}

// An id without a row changes nothing and raises no error; Put is the one that looks at the count.
void DataConnection::Update(const std::string& table, const std::string& id,
                            const std::string& value) {
  ExecuteNoneQuery(Rows(table).update, {id, value});
}

// Returns true when a row was added. With likelyNew set for an id that has a row, insertNew
// changes 0 rows, the update changes 1 and the result is false; a wrong guess costs a statement,
// not data.
bool DataConnection::Put(const std::string& table, const std::string& id, const std::string& value,
                         bool likelyNew) {
  RowStatements& rows = Rows(table);
  // HasIdKey must come first: SQLite rejects ON CONFLICT(Id) on a table without a matching unique
  // index.
  if (likelyNew && HasIdKey(table, rows) && ExecuteNoneQuery(rows.insertNew, {id, value}) > 0)
    return true;
  // SQLite counts matched rows even when the value stays the same, so 0 means that the id has no
  // row.
  if (ExecuteNoneQuery(rows.update, {id, value}) > 0) return false;
  // No row: a plain insert, which raises whatever else the table refuses.
  ExecuteNoneQuery(rows.insert, {id, value});
  return true;
}

// The reference survives later additions to the map, but not the erasing of its entry by Close,
// Init, or creating or dropping the table.
DataConnection::RowStatements& DataConnection::Rows(const std::string& table) {
  if (auto known = _rows.find(table); known != _rows.end()) return known->second;
  // The name is checked only on a miss, since a name already in the map has passed.
  const std::string& name = Table(table);
  RowStatements rows;
  rows.insert = "INSERT INTO " + name + " (Id, Value) VALUES (?1, ?2)";
  rows.insertNew = rows.insert + " ON CONFLICT(Id) DO NOTHING";
  rows.update = "UPDATE " + name + " SET Value = ?2 WHERE Id = ?1";
  return _rows.emplace(table, std::move(rows)).first->second;
}

bool DataConnection::HasIdKey(const std::string& table, RowStatements& rows) {
  // An empty optional means not asked yet; a stored false is an answer too and is not asked again.
  if (!rows.idKey) {
    // A unique index on Id alone, on every row (a primary key has one too).
    rows.idKey =
        Database().ExecuteInteger(
            "SELECT COUNT(*) FROM pragma_index_list(?1) AS list WHERE list.\"unique\" AND NOT "
            "list.partial AND (SELECT COUNT(*) FROM pragma_index_info(list.name)) = 1 AND (SELECT "
            "name FROM pragma_index_info(list.name)) = 'Id' COLLATE NOCASE",
            {table}) > 0;
  }
  return *rows.idKey;
}

// The empty string stands both for a missing row and for one whose Value is NULL or empty.
std::string DataConnection::Get(const std::string& table, const std::string& id) {
  TableRows rows = ExecuteSelect("SELECT * FROM " + Table(table) + " WHERE Id = ?1", {id});
  // A table made elsewhere may compare Id without regard to case, so the row is matched again byte
  // for byte.
  for (const auto& [rowId, value] : rows)
    if (rowId == id) return value;
  return std::string();
}

// Without an ORDER BY, SQLite chooses which row comes first.
std::string DataConnection::GetOne(const std::string& table) {
  TableRows rows = ExecuteSelect("SELECT * FROM " + Table(table) + " LIMIT 1");
  return rows.empty() ? std::string() : rows.front().second;
}

TableRows DataConnection::GetAll(const std::string& table) {
  return ExecuteSelect("SELECT * FROM " + Table(table));
}

void DataConnection::Delete(const std::string& table, const std::string& id) {
  ExecuteNoneQuery("DELETE FROM " + Table(table) + " WHERE Id = ?1", {id});
}

// The list can include SQLite's own tables, such as sqlite_sequence.
std::vector<std::string> DataConnection::GetListTable() {
  DataTable result = Database().ExecuteQuery("SELECT name FROM sqlite_master WHERE type = 'table'");
  std::vector<std::string> names;
  for (const DataRow& row : result.Rows) names.push_back(ColumnText(row["name"]));
  return names;
}

// The store calls this after Open and before its first statement.
void DataConnection::Key(const std::string& key) {
  if (connection) connection->Key(key);
}

uint32_t DataConnection::GetFlags() {
  DataTable result = Database().ExecuteQuery("PRAGMA user_version");
  if (result.Rows.empty() || result.Columns.empty()) return 0;
  // The flags travel as a signed 32-bit number: 0x80000000 is written as -2147483648 and the cast
  // below restores the same bits. A value of another type counts as no flags.
  const int32_t* value = std::get_if<int32_t>(&result[0][result.Columns[0]]);
  return value ? static_cast<uint32_t>(*value) : 0;
}

void DataConnection::SetFlags(uint32_t flags) {
  // A pragma takes no bound parameter; the value is a number we formatted ourselves.
  ExecuteNoneQuery("PRAGMA user_version = " + std::to_string(static_cast<int32_t>(flags)));
}

bool DataConnection::IsValidTableName(const std::string& table) {
  if (table.empty()) return false;
  auto isLetter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  // The first character is tested apart because the loop below also admits digits: "A1" passes,
  // "1A" does not.
  if (!isLetter(table[0])) return false;
  for (char c : table)
    if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

int DataConnection::ExecuteNoneQuery(const std::string& query, Parameters parameters) {
  return Database().ExecuteNonQuery(query, parameters);
}

// Rows (a,1), (b,2), (a,3) give (a,3), (b,2): the repeat keeps the first position and takes the
// last value.
TableRows DataConnection::ExecuteSelect(const std::string& query, Parameters parameters) {
  DataTable result = Database().ExecuteQuery(query, parameters);
  TableRows rows;
  rows.reserve(result.Rows.size());
  // Id is the primary key, so a repeated Id only ever comes from a hand-written query.
  std::unordered_map<std::string, size_t> positions;
  for (const DataRow& row : result.Rows) {
    std::string id = ColumnText(row["Id"]);
    std::string value = ColumnText(row["Value"]);
    // The map copies the id, which is moved into the row afterwards, and stores the index that row
    // is about to get.
    auto [found, inserted] = positions.emplace(id, rows.size());
    if (inserted)
      rows.emplace_back(std::move(id), std::move(value));
    else
      rows[found->second].second = std::move(value);
  }
  return rows;
}

// Statements reach the database through here, so one sent before Init raises an exception instead
// of following a null pointer.
SqliteDatabase& DataConnection::Database() {
  if (!connection) throw SqliteException("SQLite database is not open.");
  return *connection;
}

// Returns its own argument, so the reference lives only as long as the caller's string.
const std::string& DataConnection::Table(const std::string& table) {
  if (!IsValidTableName(table))
    throw SqliteException("Invalid table name \"" + table +
                          "\": a table is named after its model class and must be a plain "
                          "identifier (letters, digits and _, not starting with a digit)");
  return table;
}

}  // namespace ak::DataService::Internal
