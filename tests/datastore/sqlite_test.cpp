// The SQLite table store against a temporary database file: rows in and out, texts kept byte for
// byte whatever they contain, the exact failure messages, and the file left a plain database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "datastore/data_connection.h"
#include "datastore/sqlite_exception.h"
#include "support/temp_dir.h"

namespace ak::DataService::Internal {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message of the SqliteException that `action` raises; "no exception" when it raises none.
template <typename Action>
std::string FailureOf(Action action) {
  try {
    action();
  } catch (const SqliteException& e) {
    return e.what();
  }
  return "no exception";
}

class TableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (dir.path() / "UserData").string();
    store.Init(path);
    store.Open();
    store.CreateTableIfNotExist("UserInfo");
  }

  test::TempDir dir;
  std::string path;
  DataConnection store;
};

TEST_F(TableStore, RowsGoInAndComeOut) {
  EXPECT_FALSE(store.IsExist("UserInfo", "a"));
  EXPECT_EQ(store.Get("UserInfo", "a"), "");
  EXPECT_EQ(store.GetOne("UserInfo"), "");
  EXPECT_TRUE(store.GetAll("UserInfo").empty());

  store.Insert("UserInfo", "b", "B1");
  store.Insert("UserInfo", "a", "A1");
  store.Insert("UserInfo", "c", "C1");
  EXPECT_TRUE(store.IsExist("UserInfo", "a"));
  store.Update("UserInfo", "a", "A2");
  store.Update("UserInfo", "nobody", "X");  // updates no row, and is no failure
  EXPECT_EQ(store.Get("UserInfo", "a"), "A2");
  EXPECT_EQ(store.GetOne("UserInfo"), "B1");
  EXPECT_EQ(store.GetAll("UserInfo"), (TableRows{{"b", "B1"}, {"a", "A2"}, {"c", "C1"}}));

  store.Delete("UserInfo", "a");
  store.Delete("UserInfo", "a");  // a second delete of the same id is no failure
  EXPECT_FALSE(store.IsExist("UserInfo", "a"));
  EXPECT_EQ(store.Get("UserInfo", "a"), "");
  EXPECT_EQ(store.GetAll("UserInfo"), (TableRows{{"b", "B1"}, {"c", "C1"}}));

  // Everything is in the file: a second connection sees it.
  store.Close();
  DataConnection again;
  again.Init(path);
  again.Open();
  EXPECT_EQ(again.GetAll("UserInfo"), (TableRows{{"b", "B1"}, {"c", "C1"}}));
}

TEST_F(TableStore, IdsAndValuesAreStoredExactlyWhateverTheyHold) {
  store.CreateTableIfNotExist("x");
  const std::string texts[] = {
      "it's",
      "'); DROP TABLE x; --",
      "\"); DROP TABLE UserInfo; --",
      R"({"Text":"a\"b\\c","Q":"'"})",
      "back\\slash",
      "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x8f\xb9",
      std::string("nul\0inside", 10),
      "",
  };
  int n = 0;
  for (const std::string& text : texts) {
    std::string id = text + "#" + std::to_string(n++);
    store.Insert("UserInfo", id, text);
    EXPECT_TRUE(store.IsExist("UserInfo", id));
    EXPECT_EQ(store.Get("UserInfo", id), text);
    store.Update("UserInfo", id, text + text);
    EXPECT_EQ(store.Get("UserInfo", id), text + text);
  }
  EXPECT_EQ(store.GetAll("UserInfo").size(), std::size(texts));
  EXPECT_EQ(store.GetListTable(), (std::vector<std::string>{"UserInfo", "x"}));
  store.Delete("UserInfo", "' OR '1'='1");  // matches no id literally, so deletes nothing
  EXPECT_EQ(store.GetAll("UserInfo").size(), std::size(texts));
}

TEST_F(TableStore, FailuresRaiseTheirMessages) {
  store.Insert("UserInfo", "a", "1");
  struct Case {
    const char* what;
    std::function<void()> action;
    std::string message;
  };
  const Case cases[] = {
      {"insert of an existing id", [&] { store.Insert("UserInfo", "a", "2"); },
       "Could not execute SQL statement."},
      {"commit without a transaction", [&] { store.EndTransaction(); },
       "Could not execute SQL statement."},
      {"a table that does not exist", [&] { store.Get("Nope", "a"); }, "no such table: Nope"},
      {"a second open", [&] { store.Open(); }, "There is already an open connection"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.action), c.message) << c.what;
  EXPECT_EQ(store.Get("UserInfo", "a"), "1");  // the failed insert changed nothing
}

TEST_F(TableStore, EveryOperationAfterCloseFailsUntilReopened) {
  store.Close();
  store.Close();  // silent
  const std::function<void()> actions[] = {
      [&] { store.BeginTransaction(); },           [&] { store.EndTransaction(); },
      [&] { store.CreateTableIfNotExist("T"); },   [&] { store.DropTableIfExist("T"); },
      [&] { store.IsExist("UserInfo", "a"); },     [&] { store.Insert("UserInfo", "a", "v"); },
      [&] { store.Update("UserInfo", "a", "v"); }, [&] { store.Get("UserInfo", "a"); },
      [&] { store.GetOne("UserInfo"); },           [&] { store.GetAll("UserInfo"); },
      [&] { store.Delete("UserInfo", "a"); },      [&] { store.GetListTable(); },
  };
  for (const auto& action : actions) EXPECT_EQ(FailureOf(action), "SQLite database is not open.");
  store.Key("ignored");  // no failure
  store.Open();
  EXPECT_FALSE(store.IsExist("UserInfo", "a"));
}

// Statements are kept from one run to the next: each run sees only its own parameters, and a
// kept statement goes on working after a failed run, a dropped and re-made table and a reopen.
TEST_F(TableStore, KeptStatementsStayCorrectAcrossFailuresDropsAndReopens) {
  store.Insert("UserInfo", "a", "1");
  EXPECT_EQ(FailureOf([&] { store.Insert("UserInfo", "a", "2"); }),
            "Could not execute SQL statement.");
  store.Insert("UserInfo", "b", "2");
  EXPECT_TRUE(store.IsExist("UserInfo", "b"));
  EXPECT_FALSE(store.IsExist("UserInfo", "c"));
  store.Update("UserInfo", "a", "longer than before");
  store.Update("UserInfo", "a", "x");
  EXPECT_EQ(store.Get("UserInfo", "a"), "x");

  store.DropTableIfExist("UserInfo");
  EXPECT_EQ(FailureOf([&] { store.IsExist("UserInfo", "a"); }), "no such table: UserInfo");
  store.CreateTableIfNotExist("UserInfo");
  EXPECT_FALSE(store.IsExist("UserInfo", "a"));
  store.Insert("UserInfo", "a", "3");

  store.Close();
  store.Open();
  EXPECT_TRUE(store.IsExist("UserInfo", "a"));
  EXPECT_EQ(store.Get("UserInfo", "a"), "3");

  SqliteDatabase db((dir.path() / "other").string());
  db.Open();
  EXPECT_EQ(std::get<std::string>(db.ExecuteQuery("SELECT ?1 AS t", {"bound"})[0]["t"]), "bound");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(db.ExecuteQuery("SELECT ?1 AS t")[0]["t"]))
      << "a later run without parameters sees none of the earlier ones";
  EXPECT_EQ(db.ExecuteInteger("SELECT COUNT(*) FROM sqlite_master"), 0);
  EXPECT_EQ(db.ExecuteInteger("SELECT 1 WHERE 0"), 0) << "no row";
  // More statement texts than are kept: the ones past the limit still run.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(db.ExecuteInteger("SELECT " + std::to_string(i)), i);
}

TEST_F(TableStore, TableNamesThatAreNotIdentifiersAreRefusedBeforeAnySql) {
  store.Insert("UserInfo", "a", "1");
  for (const char* table : {"UserInfo; DROP TABLE UserInfo", "User Info", "1st", "", "a-b",
                            "\"UserInfo\"", "UserInfo--"}) {
    EXPECT_THROW(store.GetAll(table), SqliteException) << table;
    EXPECT_THROW(store.DropTableIfExist(table), SqliteException) << table;
  }
  EXPECT_EQ(store.Get("UserInfo", "a"), "1");
  EXPECT_TRUE(DataConnection::IsValidTableName("_Model2"));
}

TEST_F(TableStore, TransactionsCommitTogetherAndAnUnendedOneIsLost) {
  store.BeginTransaction();
  store.Insert("UserInfo", "a", "1");
  store.Insert("UserInfo", "b", "2");
  store.EndTransaction();
  store.BeginTransaction();
  store.Insert("UserInfo", "c", "3");
  store.Close();  // without END TRANSACTION

  store.Open();
  EXPECT_EQ(store.GetAll("UserInfo"), (TableRows{{"a", "1"}, {"b", "2"}}));
}

TEST_F(TableStore, TablesAreListedAndDropped) {
  store.CreateTableIfNotExist("UserSkill");
  store.CreateTableIfNotExist("Retired");
  store.CreateTableIfNotExist("UserSkill");  // already there: nothing happens
  EXPECT_EQ(store.GetListTable(), (std::vector<std::string>{"UserInfo", "UserSkill", "Retired"}));
  store.DropTableIfExist("Retired");
  store.DropTableIfExist("Retired");
  EXPECT_EQ(store.GetListTable(), (std::vector<std::string>{"UserInfo", "UserSkill"}));
}

// Put stores one row whatever its guess, on the store's own tables and on tables another program
// made without a key on Id (where an insert that leaves an existing row alone cannot be used): the
// row is updated when the id has one, else inserted, and the result says which.
TEST_F(TableStore, PutUpdatesOrInsertsWhateverItGuessesAndWhateverTheTablesKey) {
  {
    SqliteDatabase db(path);
    db.Open();
    db.ExecuteNonQuery("CREATE TABLE Keyless (Id TEXT, Value TEXT)");
    db.ExecuteNonQuery("CREATE TABLE Partial (Id TEXT, Value TEXT)");
    db.ExecuteNonQuery("CREATE UNIQUE INDEX PartialId ON Partial (Id) WHERE Id > 'm'");
    db.ExecuteNonQuery("CREATE TABLE Pair (Id TEXT, Value TEXT, UNIQUE (Id, Value))");
  }
  for (const char* table : {"UserInfo", "Keyless", "Partial", "Pair"}) {
    SCOPED_TRACE(table);
    for (bool likelyNew : {true, false}) {
      SCOPED_TRACE(likelyNew);
      EXPECT_TRUE(store.Put(table, "a", "A1", likelyNew)) << "no row: inserted";
      EXPECT_FALSE(store.Put(table, "a", "A2", likelyNew)) << "a row: updated";
      EXPECT_FALSE(store.Put(table, "a", "A2", !likelyNew));
      EXPECT_TRUE(store.Put(table, "b", "B1", !likelyNew));
      EXPECT_EQ(store.GetAll(table), (TableRows{{"a", "A2"}, {"b", "B1"}}));
      SqliteDatabase db(path);
      db.Open();
      EXPECT_EQ(db.ExecuteInteger(std::string("SELECT COUNT(*) FROM ") + table), 2);
      store.Delete(table, "a");
      store.Delete(table, "b");
    }
  }
  // A keyless table may already hold an id twice: both rows are updated, none is added.
  {
    SqliteDatabase db(path);
    db.Open();
    db.ExecuteNonQuery("INSERT INTO Keyless (Id, Value) VALUES ('d', 'D1'), ('d', 'D1')");
  }
  EXPECT_FALSE(store.Put("Keyless", "d", "D2", true));
  SqliteDatabase db(path);
  db.Open();
  EXPECT_EQ(db.ExecuteInteger("SELECT COUNT(*) FROM Keyless WHERE Id = 'd' AND Value = 'D2'"), 2);
  EXPECT_EQ(db.ExecuteInteger("SELECT COUNT(*) FROM Keyless"), 2);
  // What the table refuses still fails as an insert does.
  db.ExecuteNonQuery(
      "CREATE TRIGGER refuse BEFORE INSERT ON UserInfo WHEN NEW.Id = 'bad' BEGIN SELECT "
      "RAISE(ABORT, 'refused'); END");
  db.Close();
  for (bool likelyNew : {true, false})
    EXPECT_EQ(FailureOf([&] { store.Put("UserInfo", "bad", "X", likelyNew); }),
              "Could not execute SQL statement.");
  EXPECT_EQ(store.Get("UserInfo", "bad"), "");
}

TEST_F(TableStore, TheFileStaysAPlainDatabaseWithTheExpectedSchema) {
  store.Key("a secret that must not matter");
  store.Insert("UserInfo", "a", "1");
  store.Close();
  EXPECT_EQ(ReadFile(path).substr(0, 16), std::string("SQLite format 3\0", 16));

  SqliteDatabase db(path);
  db.Open();
  DataTable schema = db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE name = 'UserInfo'");
  EXPECT_EQ(std::get<std::string>(schema[0]["sql"]),
            "CREATE TABLE UserInfo (Id TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))");
  // The crash-safety settings: rollback journal, synchronous=FULL (2).
  EXPECT_EQ(std::get<std::string>(db.ExecuteQuery("PRAGMA journal_mode")[0]["journal_mode"]),
            "delete");
  EXPECT_EQ(std::get<int32_t>(db.ExecuteQuery("PRAGMA synchronous")[0]["synchronous"]), 2);
}

TEST(SqliteDatabase, OpeningFailuresLeaveItClosed) {
  test::TempDir dir;
  std::string missing = (dir.path() / "no" / "such" / "dir" / "UserData").string();
  SqliteDatabase db(missing);
  EXPECT_EQ(FailureOf([&] { db.Open(); }), "Could not open database file: " + missing);
  EXPECT_FALSE(db.IsConnectionOpen());

  // A file that is not a database is found out by Open, and left as it was.
  std::string junkPath = (dir.path() / "Junk").string();
  std::string junk(4096, 'j');
  std::ofstream(junkPath, std::ios::binary) << junk;
  SqliteDatabase bad(junkPath);
  try {
    bad.Open();
    ADD_FAILURE() << "opened a file that is not a database";
  } catch (const SqliteException& e) {
    EXPECT_EQ(std::string(e.what()), "file is not a database");
    EXPECT_EQ(e.ResultCode(), SQLITE_NOTADB);
  }
  EXPECT_FALSE(bad.IsConnectionOpen());
  EXPECT_EQ(ReadFile(junkPath), junk);

  DataConnection unbound;
  EXPECT_THROW(unbound.Open(), SqliteException);
  EXPECT_EQ(FailureOf([&] { unbound.Get("UserInfo", "a"); }), "SQLite database is not open.");
  unbound.Close();
}

TEST(SqliteDatabase, QueriesConvertEachColumnByItsType) {
  test::TempDir dir;
  SqliteDatabase db((dir.path() / "db").string());
  db.Open();
  DataTable table = db.ExecuteQuery(
      "SELECT 7 AS i, 4294967297 AS wide, 2.5 AS f, ?1 AS t, x'00ff' AS b, NULL AS n",
      {"caf\xc3\xa9"});
  EXPECT_EQ(table.Columns, (std::vector<std::string>{"i", "wide", "f", "t", "b", "n"}));
  ASSERT_EQ(table.Rows.size(), 1u);
  const DataRow& row = table[0];
  EXPECT_EQ(std::get<int32_t>(row["i"]), 7);
  EXPECT_EQ(std::get<int32_t>(row["wide"]), 1);  // the low 32 bits
  EXPECT_EQ(std::get<double>(row["f"]), 2.5);
  EXPECT_EQ(std::get<std::string>(row["t"]), "caf\xc3\xa9");
  EXPECT_EQ(std::get<std::vector<uint8_t>>(row["b"]), (std::vector<uint8_t>{0x00, 0xff}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row["n"]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row["missing"]));

  EXPECT_EQ(FailureOf([&] { db.ExecuteQuery("SELEC 1"); }), "near \"SELEC\": syntax error");
  // An error met while stepping, after the statement was prepared.
  EXPECT_EQ(FailureOf([&] { db.ExecuteQuery("SELECT abs(-9223372036854775807 - 1)"); }),
            "Could not finalize SQL statement.");
  // The connection is still usable after each failure.
  EXPECT_EQ(db.ExecuteQuery("SELECT 1").Rows.size(), 1u);
}

TEST(DataTable, AddRowNeedsOneValuePerColumn) {
  DataTable table;
  table.Columns = {"Id", "Value"};
  table.AddRow({std::string("a"), std::string("b")});
  EXPECT_EQ(FailureOf([&] { table.AddRow({std::string("a")}); }),
            "The number of values in the row must match the number of column");
  EXPECT_EQ(table.Rows.size(), 1u);
}

}  // namespace
}  // namespace ak::DataService::Internal
