// Data store costs: what one Put of the profile costs the main thread (mapping it into its
// dictionary and stored text, enqueue); how fast the worker writes a batch of 1,000 puts, beside a
// plain SQLite loop doing the same inserts in one transaction (the ratio is the engine's
// overhead); and loading 10,000 rows into the cache at start-up.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datastore/data_connection.h"
#include "datastore/data_service.h"
#include "datastore/json_writer.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "progression/user_info.h"

namespace ak {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh directory for one benchmark, removed with it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "ak-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    _path = pattern;
    ApplicationConfig config;
    config.dataDir = _path.string();
    config.logToFile = false;
    Application::Configure(config);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

// A table store that stores nothing, so that the worker costs the main thread as little as it can
// while Put itself is measured. Its file is an empty database (a file of no bytes is one): the
// store checks and copies the file itself, and without one it would run on its in-memory fallback
// and write the file back at the first Put, as for a folder it cannot write.
class NullConnection : public DataService::Internal::IDataConnection {
 public:
  void Init(const std::string& path) override { _path = path; }
  void Open() override { std::ofstream(_path, std::ios::app); }
  void Close() override {}
  void BeginTransaction() override {}
  void EndTransaction() override {}
  void CreateTableIfNotExist(const std::string&) override {}
  void DropTableIfExist(const std::string&) override {}
  bool IsExist(const std::string&, const std::string&) override { return true; }
  void Insert(const std::string&, const std::string&, const std::string&) override {}
  void Update(const std::string&, const std::string&, const std::string&) override {}
  std::string Get(const std::string&, const std::string&) override { return {}; }
  std::string GetOne(const std::string&) override { return {}; }
  DataService::Internal::TableRows GetAll(const std::string&) override { return {}; }
  void Delete(const std::string&, const std::string&) override {}
  std::vector<std::string> GetListTable() override { return {}; }
  void Key(const std::string&) override {}
  uint32_t GetFlags() override { return 0; }
  void SetFlags(uint32_t) override {}

 private:
  std::string _path;
};

class BenchStore : public DataService::DataService<BenchStore> {
 public:
  explicit BenchStore(std::unique_ptr<ak::DataService::Internal::IDataConnection> connection =
                          std::make_unique<ak::DataService::Internal::DataConnection>())
      : DataService(std::move(connection)) {}
};

void Start(BenchStore& store, HeadlessWorld& world) {
  store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  bool ready = false;
  store.Init("UserData", [&] { ready = true; });
  while (!ready) {
    store.Flush(std::chrono::seconds(60));
    world.Step();
  }
}

// Lets the worker finish and the main thread take what it handed over.
void Settle(BenchStore& store, HeadlessWorld& world) {
  do {
    store.Flush(std::chrono::seconds(60));
    world.Step();
  } while (world.engine().dispatcher().Pending() > 0);
}

std::shared_ptr<UserInfo> Profile(std::string id) {
  auto info = std::make_shared<UserInfo>();
  info->Id = std::move(id);
  info->Coin = 123456;
  info->MaxStage = 42;
  info->ArrowLevel = 3;
  info->PlayCount = 987;
  info->ShowRatePopup = true;
  return info;
}

// The part of a Put that is the model's own: its dictionary and stored text.
void BM_StoredTextOfUserInfo(benchmark::State& state) {
  auto info = Profile("3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c");
  for (auto _ : state) benchmark::DoNotOptimize(DataService::JsonWriter::Write(info->GetDict()));
}
BENCHMARK(BM_StoredTextOfUserInfo);

void BM_PutUserInfoOnTheMainThread(benchmark::State& state) {
  ScratchDir dir;
  HeadlessWorld world;
  BenchStore store(std::make_unique<NullConnection>());
  Start(store, world);
  auto info = Profile("3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c");
  int64_t sinceSettle = 0;
  for (auto _ : state) {
    info->Coin += 1;
    store.Put(info);
    if (++sinceSettle == 4096) {
      state.PauseTiming();
      Settle(store, world);
      sinceSettle = 0;
      state.ResumeTiming();
    }
  }
  Settle(store, world);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutUserInfoOnTheMainThread);

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The raw side of the comparison: the same rows, one prepared insert, one transaction, on a file
// with the store's own journal and sync settings.
double RawInsertSeconds(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& rows) {
  auto begin = Clock::now();
  sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO UserInfo (Id, Value) VALUES (?1, ?2)", -1, &insert, nullptr);
  for (const auto& [id, value] : rows) {
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "END TRANSACTION", nullptr, nullptr, nullptr);
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

void BM_WorkerBatchOf1000Puts(benchmark::State& state) {
  constexpr int kRows = 1000;
  ScratchDir dir;
  HeadlessWorld world;
  BenchStore store;
  Start(store, world);

  sqlite3* raw = nullptr;
  sqlite3_open((dir.path() / "Raw").c_str(), &raw);
  sqlite3_exec(raw,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; CREATE TABLE UserInfo (Id "
               "TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))",
               nullptr, nullptr, nullptr);

  double storeSeconds = 0, rawSeconds = 0;
  std::vector<double> ratios, storeTimes, rawTimes, mainThreadTimes;  // one of each per round
  int64_t round = 0;
  for (auto _ : state) {
    // New ids every round, so both sides insert rather than update.
    std::vector<std::shared_ptr<UserInfo>> batch;
    std::vector<std::pair<std::string, std::string>> rows;
    std::string prefix = "round" + std::to_string(round) + "-";
    for (int i = 0; i < kRows; ++i) {
      std::string id = prefix;
      id += std::to_string(i);
      batch.push_back(Profile(std::move(id)));
      rows.emplace_back(batch.back()->Id, DataService::JsonWriter::Write(batch.back()->GetDict()));
    }
    ++round;

    auto begin = Clock::now();
    store.PutList(batch);
    mainThreadTimes.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    store.Flush(std::chrono::seconds(60));
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    storeSeconds += seconds;
    state.SetIterationTime(seconds);

    double rawRound = RawInsertSeconds(raw, rows);
    rawSeconds += rawRound;
    storeTimes.push_back(seconds);
    rawTimes.push_back(rawRound);
    ratios.push_back(seconds / rawRound);
    world.Step();  // the batch's events, outside the measured time
    // Each round starts with an empty cache, as a game's holds a few records: kept, it would grow
    // by 1,000 objects a round, and the main thread's share with it, so the figure would depend on
    // how many rounds the run took. The tables keep their rows on both sides alike.
    store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  }
  sqlite3_close(raw);
  // Medians of the rounds, and the ratio of each round's two sides, measured back to back: on a
  // shared disk a commit now and then waits 20-300 ms for other programs' writes, on either side,
  // and one such round moved a ratio of the means by more than the store's whole overhead. The
  // ratio of the means is still printed.
  state.counters["store_ms"] = Median(storeTimes) * 1e3;
  state.counters["raw_sqlite_ms"] = Median(rawTimes) * 1e3;
  state.counters["ratio"] = Median(ratios);
  state.counters["ratio_of_means"] = storeSeconds / rawSeconds;
  // Of store_ms, the part PutList holds the main thread (making the rows' stored texts and
  // queueing them; the worker writes meanwhile).
  state.counters["main_thread_ms"] = Median(mainThreadTimes) * 1e3;
  state.counters["rows_per_s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()) / storeSeconds);
}
BENCHMARK(BM_WorkerBatchOf1000Puts)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InitCacheOf10000Rows(benchmark::State& state) {
  constexpr int kRows = 10000;
  ScratchDir dir;
  {
    DataService::Internal::DataConnection seed;
    seed.Init((dir.path() / "UserData").string());
    seed.Open();
    seed.CreateTableIfNotExist("UserInfo");
    seed.BeginTransaction();
    for (int i = 0; i < kRows; ++i) {
      auto info = Profile("row-" + std::to_string(i));
      seed.Insert("UserInfo", info->Id, DataService::JsonWriter::Write(info->GetDict()));
    }
    seed.EndTransaction();
  }
  HeadlessWorld world;
  BenchStore store;
  Start(store, world);
  if (store.GetAll<UserInfo>().size() != kRows) std::abort();

  for (auto _ : state) {
    state.PauseTiming();
    store.RegistModel<UserInfo>(DataService::DataCacheType::All);  // an empty cache again
    state.ResumeTiming();
    bool loaded = false;
    store.InitCache([&] { loaded = true; });
    store.Flush(std::chrono::seconds(60));
    world.Step();
    if (!loaded) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InitCacheOf10000Rows)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ak

BENCHMARK_MAIN();
