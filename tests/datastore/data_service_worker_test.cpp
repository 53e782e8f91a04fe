// The data store's worker: one run at a time, actions queued while it drains, the restart check
// in the instant it finds the queue empty, quitting without losing a queued write, and start-up
// over a database file that is unusable (set aside) or only locked (left alone).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "datastore/sqlite_database.h"
#include "datastore/store_fixture.h"
#include "platform/system/thread_pool.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

namespace fs = std::filesystem;
using DataService::ErrorInfo;

std::vector<std::string> StoredIds(const std::string& path) {
  DataService::Internal::SqliteDatabase db(path);
  db.Open();
  std::vector<std::string> ids;
  for (const auto& row : db.ExecuteQuery("SELECT Id FROM Note ORDER BY Id").Rows)
    ids.push_back(std::get<std::string>(row["Id"]));
  return ids;
}

TEST_F(StoreTest, AnActionQueuedWhileTheWorkerDrainsIsPerformedByTheSameRun) {
  ASSERT_TRUE(Start());
  probe->ClearCalls();
  probe->HoldAt("Insert Note a");
  store->Put(Note::Make("a"));
  world.engine().dispatcher().Drain();  // the frame's hand-offs start the worker
  ASSERT_TRUE(probe->WaitUntilHeld());
  std::vector<std::string> done;
  store->Put(Note::Make("b"), [&] { done.push_back("b"); });
  probe->Release();
  Settle();

  EXPECT_EQ(probe->Writes(), (std::vector<std::string>{"Insert Note a", "Insert Note b"}));
  EXPECT_EQ(done, (std::vector<std::string>{"b"}));
  // A second worker started beside the held one would have had to use the pool's other thread.
  EXPECT_EQ(probe->ThreadCount(), 1u);
  EXPECT_EQ(probe->MaxInside(), 1);
}

// The writes of one frame go to the worker together: the first one leaves a start for the frame's
// hand-offs, and the others find it due, so a Put never wakes a pool thread itself.
TEST_F(StoreTest, TheWritesOfOneFrameStartOneWorkerRunAtTheFramesHandOffs) {
  ASSERT_TRUE(Start());
  probe->ClearCalls();
  probe->HoldAt("Insert Note a");
  for (const char* id : {"a", "b", "c"}) store->Put(Note::Make(id));
  store->Delete<Note>("b");
  EXPECT_EQ(world.engine().dispatcher().Pending(), 1u) << "one start, waiting for the frame";
  EXPECT_TRUE(probe->Calls().empty()) << "no worker before the frame";

  world.engine().dispatcher().Drain();
  ASSERT_TRUE(probe->WaitUntilHeld());
  probe->Release();
  Settle();
  EXPECT_EQ(probe->Writes(), (std::vector<std::string>{"Insert Note a", "Insert Note b",
                                                       "Insert Note c", "Delete Note b"}));
  EXPECT_EQ(probe->ThreadCount(), 1u) << "one worker run";
}

// Start-up is one worker run: the file is opened and its objects read into the cache without a
// frame in between, and the frame after it hears that the store is ready.
TEST_F(StoreTest, StartUpOpensAndReadsTheCacheInOneWorkerRun) {
  ASSERT_TRUE(Start());
  store->Put(Note::Make("kept", "saved", 3));
  Settle();
  store->CloseConnection();
  store = std::make_unique<TestStore>(probe);
  store->RegistModel<Note>(DataService::DataCacheType::All);
  probe->ClearCalls();

  bool ready = false;
  store->Init("UserData", [&] { ready = true; });
  ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));  // the worker is done; no frame has run
  std::vector<std::string> calls = probe->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetAll Note"), calls.end());
  EXPECT_FALSE(ready);
  world.Step();
  EXPECT_TRUE(ready);
  ASSERT_NE(store->Get<Note>("kept"), nullptr);
  EXPECT_EQ(store->Get<Note>("kept")->Count, 3);
  // The copy kept for a damaged file's sake is made too, once the store has said it is ready.
  EXPECT_TRUE(fs::exists(DatabasePath() + DataService::DataServiceBase::LastGoodSuffix));
}

// The row is the object as it was put: the main thread may change it while the worker writes.
TEST_F(StoreTest, TheRowIsTheObjectAsItWasPutWhateverTheMainThreadDoesNext) {
  ASSERT_TRUE(Start());
  probe->HoldAt("Insert Note a");
  auto note = Note::Make("a", "as put", 1);
  store->Put(note);
  world.engine().dispatcher().Drain();  // the frame's hand-offs start the worker
  ASSERT_TRUE(probe->WaitUntilHeld());
  note->Text = "changed while the worker writes";
  note->Count = 2;
  probe->Release();
  Settle();
  DataService::Internal::SqliteDatabase db(DatabasePath());
  db.Open();
  EXPECT_EQ(std::get<std::string>(db.ExecuteQuery("SELECT Value FROM Note")[0]["Value"]),
            R"({"Text":"as put","Count":1,"Id":"a"})");
}

TEST_F(StoreTest, AnActionQueuedAsTheWorkerFindsTheQueueEmptyIsNotStranded) {
  ASSERT_TRUE(Start());
  bool lateWritten = false;
  store->onQueueEmpty = [&lateWritten](TestStore& self) {
    self.Put(Note::Make("late"), [&lateWritten] { lateWritten = true; });
  };
  store->Put(Note::Make("first"));
  // Without the restart check "late" would sit in the queue with no worker, and Flush would
  // give up on it.
  EXPECT_TRUE(PumpUntil([&] { return lateWritten; }));
  EXPECT_EQ(StoredIds(DatabasePath()), (std::vector<std::string>{"first", "late"}));
}

TEST_F(StoreTest, QuittingWritesEveryQueuedActionThenCloses) {
  ASSERT_TRUE(Start());
  // A transaction whose end has not come yet: its row must not be rolled back by the close.
  store->BeginTransaction();
  store->Put(Note::Make("open-transaction"));
  Settle();

  probe->HoldAt("Insert Note w00");
  std::vector<std::string> expected{"open-transaction"};
  for (int i = 0; i < 40; ++i) {
    std::string id = (i < 10 ? "w0" : "w") + std::to_string(i);
    store->Put(Note::Make(id, "queued"));
    expected.push_back(id);
  }
  world.engine().dispatcher().Drain();  // the frame's hand-offs start the worker
  ASSERT_TRUE(probe->WaitUntilHeld());
  ASSERT_FALSE(store->Flush(std::chrono::milliseconds(0))) << "writes are queued at quit";

  // The quit handler waits on the main thread; the held worker is let go from another one.
  std::thread releaser([&] { probe->Release(); });
  Application::RunQuitHandlers();
  releaser.join();

  EXPECT_EQ(probe->Calls().back(), "Close");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(StoredIds(DatabasePath()), expected);
}

// A process without threads (the browser page): the worker's runs are pool items that the
// engine's frame works through, so start-up, writes and their callbacks need nothing but frames,
// and quitting writes what is queued instead of waiting for a worker that cannot come.
TEST_F(StoreTest, WithoutThreadsFramesRunTheWorkerAndQuittingWritesWhatIsQueued) {
  Application::ResetPool(0);
  struct Restore {
    ~Restore() { Application::ResetPool(ThreadPool::kDefaultThreads); }
  } restore;
  bool ready = false;
  store->Init("UserData", [&] { ready = true; });
  for (int frame = 0; frame < 20 && !ready; ++frame) world.Step();
  ASSERT_TRUE(ready);

  bool written = false;
  store->Put(Note::Make("a"), [&] { written = true; });
  EXPECT_FALSE(written);
  world.Step();
  EXPECT_TRUE(written);  // in the frame after the put

  store->Put(Note::Make("b"));
  store->Put(Note::Make("c"));
  Application::RunQuitHandlers();
  EXPECT_EQ(probe->Calls().back(), "Close");
  EXPECT_EQ(StoredIds(DatabasePath()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(probe->ThreadCount(), 1u);
}

struct UnusableFile {
  const char* name;
  std::function<void(const fs::path&)> make;
};

void PrintTo(const UnusableFile& file, std::ostream* out) {
  *out << file.name;
}

class UnusableDatabase : public StoreTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableDatabase, IsSetAsideAndStartUpCompletesOnAFreshOne) {
  fs::path path = DatabasePath();
  GetParam().make(path);
  bool wasDirectory = fs::is_directory(path);
  std::string original = wasDirectory ? "" : ReadFile(path);

  LogCapture log;
  std::string announced;
  store->OnNotice([&](const DataService::StoreNotice& notice) { announced = notice.path; });
  ASSERT_TRUE(Start()) << "start-up must not wait forever";

  std::vector<fs::path> aside = SetAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(announced, aside[0].string());
  EXPECT_EQ(store->SetAsideFile(), aside[0].string());
  EXPECT_TRUE(store->IsDatabaseReset());
  if (wasDirectory)
    EXPECT_TRUE(fs::is_directory(aside[0]));
  else
    EXPECT_EQ(ReadFile(aside[0]), original) << "set aside untouched, never deleted";

  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path.string() + " is damaged"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("moved it to " + aside[0].string()), std::string::npos) << errors[0];

  bool written = false;
  store->Put(Note::Make("fresh"), [&] { written = true; });
  ASSERT_TRUE(PumpUntil([&] { return written; }));
  EXPECT_EQ(StoredIds(path.string()), (std::vector<std::string>{"fresh"}));

  // A later start on the now sound file has nothing set aside.
  ASSERT_TRUE(Start());
  EXPECT_EQ(store->SetAsideFile(), "");
  EXPECT_FALSE(store->IsDatabaseReset());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableDatabase,
    ::testing::Values(
        UnusableFile{"Text",
                     [](const fs::path& path) {
                       std::ofstream(path) << "these are notes, not a database\n";
                     }},
        UnusableFile{"DamagedHeader",
                     [](const fs::path& path) {
                       {
                         DataService::Internal::SqliteDatabase db(path.string());
                         db.Open();
                         db.ExecuteNonQuery("CREATE TABLE Note (Id TEXT, Value TEXT)");
                       }
                       std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                       file.write("SQLite format 0\0", 16);
                     }},
        UnusableFile{"Directory", [](const fs::path& path) { fs::create_directory(path); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ADatabaseLockedByAnotherIsLeftAloneAndTheStoreRunsInMemory) {
  fs::path path = DatabasePath();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(other, "CREATE TABLE Mine (x); BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
      SQLITE_OK);

  LogCapture log;
  std::vector<DataService::StoreNotice> notices;
  store->OnNotice([&](const DataService::StoreNotice& notice) { notices.push_back(notice); });
  ASSERT_TRUE(Start()) << "start-up completes";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, DataService::StoreNotice::Kind::NotSaving);
  EXPECT_EQ(notices[0].why, DataService::StoreNotice::Cause::InUse);
  EXPECT_EQ(notices[0].path, dir.path().string());
  EXPECT_NE(store->SaveProblem().find(path.string()), std::string::npos) << store->SaveProblem();
  EXPECT_TRUE(SetAsideFiles(dir.path()).empty()) << "someone else's lock is no damage";

  bool written = false;
  store->Put(Note::Make("mine-too"), [&] { written = true; });
  ASSERT_TRUE(PumpUntil([&] { return written; })) << "kept in memory";
  EXPECT_EQ(store->Get<Note>("mine-too")->Id, "mine-too");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // What it could not read it never writes over, lock or not.
  store->Put(Note::Make("later"));
  Settle();
  DataService::Internal::SqliteDatabase db(path.string());
  db.Open();
  EXPECT_TRUE(db.ExecuteQuery("SELECT name FROM sqlite_master WHERE name = 'Note'").Rows.empty());
}

}  // namespace
}  // namespace ak::test
