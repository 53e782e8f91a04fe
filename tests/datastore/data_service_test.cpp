// The data store as its callers see it: the events after each write and their order, the cache
// answering at once, reads from the database, batches and transactions as the database sees
// them, closing an idle and a busy store, and failing writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "datastore/sqlite_database.h"
#include "datastore/store_fixture.h"
#include "platform/core/node.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

using DataService::DataCacheType;
using DataService::DataModelPtr;
using DataService::ErrorInfo;

// Every event a store raises for Note, as "<event> <id or null>", in order.
class EventLog {
 public:
  explicit EventLog(TestStore& store, const std::string& id) {
    store.OnDataAdd<Note>([this](std::shared_ptr<Note> note) { Add("Add", note); });
    store.OnDataChange<Note>([this](std::shared_ptr<Note> note) { Add("Change", note); });
    store.OnDataDelete<Note>([this](std::string deleted) { lines.push_back("Delete " + deleted); });
    _idListener =
        store.OnDataChange<Note>(id, [this](std::shared_ptr<Note> note) { Add("ChangeId", note); });
  }
  void Add(const std::string& event, const std::shared_ptr<Note>& note) {
    lines.push_back(event + " " + (note ? note->Id : "null"));
  }

  std::vector<std::string> lines;

 private:
  std::shared_ptr<EventListener> _idListener;
};

// A second connection to the store's file, as another program would open it.
std::vector<std::string> StoredIds(const std::string& path, const std::string& table) {
  DataService::Internal::SqliteDatabase db(path);
  db.Open();
  std::vector<std::string> ids;
  auto result = db.ExecuteQuery("SELECT Id FROM " + table + " ORDER BY Id");
  for (const auto& row : result.Rows) ids.push_back(std::get<std::string>(row["Id"]));
  return ids;
}

TEST_F(StoreTest, EachWriteRaisesItsEventsInOrderAfterItsCallback) {
  ASSERT_TRUE(Start());
  EventLog events(*store, "a");
  Settle();  // the listener's first delivery: nothing stored under "a" yet
  ASSERT_EQ(events.lines, (std::vector<std::string>{"ChangeId null"}));
  events.lines.clear();

  auto a = Note::Make("a", "first");
  store->Put(a, [&] { events.lines.push_back("success"); });
  Settle();
  EXPECT_EQ(events.lines, (std::vector<std::string>{"success", "Add a", "Change a", "ChangeId a"}));

  events.lines.clear();
  a->Text = "second";
  store->Put(a, [&] { events.lines.push_back("success"); });
  Settle();
  EXPECT_EQ(events.lines, (std::vector<std::string>{"success", "Change a", "ChangeId a"}))
      << "an update is no addition";

  events.lines.clear();
  store->Delete<Note>("a", [&] { events.lines.push_back("success"); });
  store->Delete<Note>("never-stored", [&] { events.lines.push_back("success"); });
  Settle();
  EXPECT_EQ(events.lines,
            (std::vector<std::string>{"success", "Delete a", "Change null", "ChangeId null",
                                      "success", "Delete never-stored", "Change null"}));
}

TEST_F(StoreTest, ACallbackThatThrowsCostsItsOwnEventsButNotTheNextWritesOnes) {
  ASSERT_TRUE(Start());
  LogCapture log;
  std::vector<std::string> lines;
  store->OnDataChange<Note>([&](std::shared_ptr<Note> n) { lines.push_back("Change " + n->Id); });
  // Both are performed in one worker run, and their results come back with one frame.
  store->Put(Note::Make("a"), [] { throw std::runtime_error("callback failed"); });
  store->Put(Note::Make("b"), [&] { lines.push_back("success b"); });
  Settle();
  EXPECT_EQ(lines, (std::vector<std::string>{"success b", "Change b"}));
  EXPECT_EQ(log.Count("A main-thread hand-off failed: callback failed"), 1);
}

TEST_F(StoreTest, TheCacheAnswersAtOnceWithTheCachedObjects) {
  // Two rows are on disk before start-up; they load in row order.
  {
    DataService::Internal::DataConnection seed;
    seed.Init(DatabasePath());
    seed.Open();
    seed.CreateTableIfNotExist("Note");
    seed.Insert("Note", "z", R"({"Text":"from disk","Count":3,"Id":"z"})");
    seed.Insert("Note", "y", R"({"Text":"also","Count":4,"Id":"y"})");
  }
  ASSERT_TRUE(Start());
  ASSERT_EQ(store->GetAll<Note>().size(), 2u);
  EXPECT_EQ(store->Get<Note>("z")->Count, 3);
  EXPECT_EQ(store->GetOne<Note>()->Id, "z");

  auto b = Note::Make("b", "new");
  store->Put(b);
  EXPECT_EQ(store->Get<Note>("b"), b) << "the object itself, before the worker has written it";
  auto y = Note::Make("y", "replaced");
  store->Put(y);
  std::vector<std::string> order;
  for (const auto& note : store->GetAll<Note>()) order.push_back(note->Id);
  EXPECT_EQ(order, (std::vector<std::string>{"z", "y", "b"})) << "a replaced id keeps its place";
  EXPECT_EQ(store->Get<Note>("y"), y);

  store->Delete<Note>("b");
  EXPECT_EQ(store->Get<Note>("b"), nullptr) << "gone from the cache before the worker deletes it";
  EXPECT_EQ(store->Get<Note>("nobody"), nullptr);

  // The asynchronous reads go to the database and hand out new objects.
  std::vector<std::shared_ptr<Note>> fromDisk;
  std::shared_ptr<Note> one;
  bool gotOne = false;
  store->GetAll<Note>([&](std::vector<std::shared_ptr<Note>> list) { fromDisk = list; });
  store->Get<Note>("y", [&](std::shared_ptr<Note> note) {
    one = note;
    gotOne = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return gotOne; }));
  ASSERT_EQ(fromDisk.size(), 2u);
  EXPECT_EQ(fromDisk[0]->Id, "z");
  EXPECT_EQ(fromDisk[1]->Text, "replaced");
  ASSERT_NE(one, nullptr);
  EXPECT_NE(one, y);
  EXPECT_EQ(one->Text, "replaced");
}

TEST_F(StoreTest, ReadsOfAModelWithoutACacheAreRefusedWithOneLine) {
  ASSERT_TRUE(Start());
  auto tag = std::make_shared<Tag>();
  tag->Id = "t";
  store->Put(tag);
  LogCapture log;
  EXPECT_EQ(store->Get<Tag>("t"), nullptr);
  EXPECT_EQ(store->GetOne<Tag>(), nullptr);
  EXPECT_TRUE(store->GetAll<Tag>().empty());
  EXPECT_EQ(log.Errors(), (std::vector<std::string>(3, "Model Tag does not setting cache")));

  std::shared_ptr<Tag> stored;
  store->Get<Tag>("t", [&](std::shared_ptr<Tag> found) { stored = found; });
  ASSERT_TRUE(PumpUntil([&] { return stored != nullptr; }));
  EXPECT_EQ(stored->Id, "t");
}

// A model the store is never told about.
class Stray : public DataService::Model {
 public:
  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class() {
    static const auto type = DataService::ModelClass::Define<Stray, Model>("Stray", {});
    return type;
  }
};

TEST_F(StoreTest, AModelThatWasNeverRegistered) {
  ASSERT_TRUE(Start());
  probe->ClearCalls();
  auto stray = std::make_shared<Stray>();
  EXPECT_THROW(store->Put(stray), std::logic_error);
  EXPECT_THROW(store->Get<Stray>("x"), std::logic_error);
  auto batch = store->NewDataBatch();
  batch.Put(Note::Make("fine"));
  batch.Put(stray);
  EXPECT_THROW(batch.Execute(), std::logic_error);
  Settle();
  EXPECT_TRUE(probe->Writes().empty()) << "a refused batch queues nothing, not even its begin";

  // Reading it asynchronously fails on the worker: there is no such table.
  LogCapture log;
  std::vector<std::string> errors;
  store->OnError([&](const ErrorInfo& error) { errors.push_back(error.Message); });
  store->GetAll<Stray>([](std::vector<std::shared_ptr<Stray>>) { ADD_FAILURE(); });
  Settle();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no such table: Stray"), std::string::npos) << errors[0];
}

TEST_F(StoreTest, EmptyListsSucceedAtOnceAndQueueNothing) {
  ASSERT_TRUE(Start());
  probe->ClearCalls();
  int done = 0;
  store->PutList(std::vector<std::shared_ptr<Note>>{}, [&] { ++done; });
  store->DeleteList<Note>({}, [&] { ++done; });
  EXPECT_EQ(done, 2) << "before returning";
  Settle();
  EXPECT_TRUE(probe->Calls().empty());
}

TEST_F(StoreTest, ABatchIsOneTransactionWithEveryRowsEventsBeforeItsCallback) {
  ASSERT_TRUE(Start());
  store->Put(Note::Make("old"));
  Settle();
  probe->ClearCalls();

  std::vector<std::string> events;
  store->OnDataChange<Note>([&](std::shared_ptr<Note> n) {
    events.push_back("Change " + (n ? n->Id : std::string("null")));
  });
  std::vector<std::shared_ptr<Note>> list{Note::Make("p1"), Note::Make("p2"), Note::Make("p3")};
  store->PutList(list, [&] { events.push_back("batch done"); });
  store->DeleteList<Note>({"old"}, [&] { events.push_back("delete done"); });
  EXPECT_EQ(store->GetAll<Note>().size(), 3u) << "the cache changes when the batch is executed";
  Settle();

  EXPECT_EQ(probe->Writes(),
            (std::vector<std::string>{"Begin", "Insert Note p1", "Insert Note p2", "Insert Note p3",
                                      "End", "Begin", "Delete Note old", "End"}));
  EXPECT_EQ(events, (std::vector<std::string>{"Change p1", "Change p2", "Change p3", "batch done",
                                              "Change null", "delete done"}));
  EXPECT_EQ(StoredIds(DatabasePath(), "Note"), (std::vector<std::string>{"p1", "p2", "p3"}));

  // A long batch reaches the worker in slices while it is queued, and is still one transaction.
  probe->ClearCalls();
  events.clear();
  list.clear();
  std::vector<std::string> writes{"Begin"}, expectedEvents;
  for (int i = 0; i < 200; ++i) {
    std::string id = "r" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    list.push_back(Note::Make(id));
    writes.push_back("Insert Note " + id);
    expectedEvents.push_back("Change " + id);
  }
  writes.push_back("End");
  expectedEvents.push_back("long batch done");
  store->PutList(list, [&] { events.push_back("long batch done"); });
  Settle();
  EXPECT_EQ(probe->Writes(), writes);
  EXPECT_EQ(events, expectedEvents);
  EXPECT_EQ(StoredIds(DatabasePath(), "Note").size(), 203u);
}

TEST_F(StoreTest, NestedAndSurplusTransactionEndsCommitOnce) {
  ASSERT_TRUE(Start());
  probe->ClearCalls();
  int ends = 0;
  store->BeginTransaction();
  store->BeginTransaction();
  store->Put(Note::Make("n"));
  store->EndTransaction([&] { ++ends; });
  store->EndTransaction([&] { ++ends; });
  store->EndTransaction([&] { ++ends; });  // one too many: sends nothing, and is no failure
  store->BeginTransaction();               // the level is back at 0, so this begins again
  store->Put(Note::Make("m"));
  store->EndTransaction([&] { ++ends; });
  Settle();
  EXPECT_EQ(probe->Writes(), (std::vector<std::string>{"Begin", "Insert Note n", "End", "Begin",
                                                       "Insert Note m", "End"}));
  EXPECT_EQ(ends, 4);
}

TEST_F(StoreTest, ClosingAnIdleStoreIsImmediate) {
  ASSERT_TRUE(Start());
  bool closed = false;
  store->CloseConnection([&] { closed = true; });
  EXPECT_TRUE(closed) << "before returning";

  // Until it is opened again every action fails, and says why.
  LogCapture log;
  std::vector<ErrorInfo> errors;
  store->OnError([&](const ErrorInfo& error) { errors.push_back(error); });
  store->Put(Note::Make("late"));
  Settle();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Message, "SQLite database is not open.");

  bool written = false;
  store->OpenConnection();
  store->Put(Note::Make("later"), [&] { written = true; });
  EXPECT_TRUE(PumpUntil([&] { return written; }));
}

TEST_F(StoreTest, ClosingABusyStoreWaitsForEverythingQueuedBeforeIt) {
  ASSERT_TRUE(Start());
  std::vector<std::string> order;
  probe->HoldAt("Insert Note a");
  store->Put(Note::Make("a"), [&] { order.push_back("a"); });
  world.engine().dispatcher().Drain();  // the frame's hand-offs start the worker
  ASSERT_TRUE(probe->WaitUntilHeld());
  store->Put(Note::Make("b"), [&] { order.push_back("b"); });
  store->CloseConnection([&] { order.push_back("closed"); });
  EXPECT_TRUE(order.empty());
  probe->Release();
  Settle();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "closed"}));
  EXPECT_EQ(probe->Calls().back(), "Close");
  EXPECT_EQ(StoredIds(DatabasePath(), "Note"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StoreTest, AFailingWriteRaisesOneErrorAndKeepsTheCacheChange) {
  ASSERT_TRUE(Start());
  {
    // Another program refuses one id: the store's own insert then fails in SQLite.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON Note WHEN NEW.Id = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  std::vector<ErrorInfo> errors;
  std::vector<std::string> events;
  std::vector<std::string> timeline;  // changes, errors and callbacks, in the order they came
  store->OnError([&](const ErrorInfo& error) {
    errors.push_back(error);
    timeline.push_back("error " + error.DataAction->Id);
  });
  store->OnDataChange<Note>([&](std::shared_ptr<Note> n) {
    events.push_back(n->Id);
    timeline.push_back("change " + n->Id);
  });
  std::vector<DataService::StoreNotice> notices;
  store->OnNotice([&](const DataService::StoreNotice& notice) { notices.push_back(notice); });

  auto bad = Note::Make("bad", "kept in memory");
  bool succeeded = false;
  store->Put(bad, [&] { succeeded = true; });
  Settle();
  EXPECT_FALSE(succeeded);
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].DataAction->ActionType, DataService::DataActionType::Put);
  EXPECT_EQ(errors[0].DataAction->Id, "bad");
  EXPECT_EQ(errors[0].Message, "Could not execute SQL statement. (refused)");
  EXPECT_EQ(store->Get<Note>("bad"), bad) << "the cache keeps what the database lacks";
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Put of Note bad failed"), std::string::npos);

  // Inside a batch the other rows are still written and committed, each row's outcome reaching
  // the main thread in the order of the rows.
  errors.clear();
  timeline.clear();
  bool batchDone = false;
  store->PutList(std::vector<std::shared_ptr<Note>>{Note::Make("g1"), bad, Note::Make("g2")}, [&] {
    batchDone = true;
    timeline.push_back("batch done");
  });
  Settle();
  EXPECT_TRUE(batchDone);
  // The batch's own failure, and the same row's in the rewrite of the cache that follows a
  // failed write (which raises no change events: nothing changed).
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(timeline, (std::vector<std::string>{"change g1", "error bad", "change g2", "batch done",
                                                "error bad"}));
  EXPECT_EQ(StoredIds(DatabasePath(), "Note"), (std::vector<std::string>{"g1", "g2"}));
  // The player hears of the lost write once, however many follow.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, DataService::StoreNotice::Kind::SaveFailed);
  EXPECT_EQ(notices[0].path, dir.path().string());
}

TEST_F(StoreTest, AListenerForOneIdGetsTheStoredObjectThenEachChangeUntilItsHolderGoes) {
  ASSERT_TRUE(Start());
  store->Put(Note::Make("x", "stored", 7));
  Settle();

  Node* holder = Node::Create("Holder");
  std::vector<std::string> seen;
  store->OnDataChange<Note>(
      "x",
      [&](std::shared_ptr<Note> n) {
        seen.push_back(n ? n->Text + " " + std::to_string(n->Count) : "null");
      },
      holder);
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"stored 7"})) << "once, from the database";

  store->Get<Note>("x")->Count = 8;
  store->Put(store->Get<Note>("x"));
  store->Delete<Note>("x");
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"stored 7", "stored 8", "null"}));

  Destroy(holder);
  world.Step();
  store->Put(Note::Make("x", "after"));
  Settle();
  EXPECT_EQ(seen.size(), 3u) << "the listener ended with its holder";

  // A holder destroyed before the first delivery arrives: the listener never hears a thing.
  Node* brief = Node::Create("Brief");
  bool called = false;
  store->OnDataChange<Note>(
      "x", [&](std::shared_ptr<Note>) { called = true; }, brief);
  DestroyImmediate(brief);
  Settle();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace ak::test
