// The data-store engine's test bench: a small model, a table store that records every call (and
// can hold the worker inside one until the test lets it go), a store over it, and a fixture that
// starts it in a temporary data directory on a headless engine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datastore/data_connection.h"
#include "datastore/data_service.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "support/temp_dir.h"

namespace ak::test {

// A whole file's bytes.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files that start-up set aside in the directory.
inline std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("UserData.corrupt-", 0) == 0)
      found.push_back(entry.path());
  return found;
}

class Note : public DataService::Model {
 public:
  std::string Text;
  int32_t Count = 0;

  static std::shared_ptr<Note> Make(std::string id, std::string text = "", int32_t count = 0) {
    auto note = std::make_shared<Note>();
    note->Id = std::move(id);
    note->Text = std::move(text);
    note->Count = count;
    return note;
  }

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class() {
    using DataService::MakeProperty;
    static const DataService::ModelClass type = DataService::ModelClass::Define<Note, Model>(
        "Note", {MakeProperty("Text", &Note::Text), MakeProperty("Count", &Note::Count)});
    return type;
  }
};

// A model registered without a cache.
class Tag : public DataService::Model {
 public:
  std::string Name;

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class() {
    using DataService::MakeProperty;
    static const DataService::ModelClass type =
        DataService::ModelClass::Define<Tag, Model>("Tag", {MakeProperty("Name", &Tag::Name)});
    return type;
  }
};

// What the worker did to the table store, shared between the test and the store's connection.
class Probe {
 public:
  // Records the call; waits there while it is the call to hold at.
  void Enter(const std::string& call) {
    std::unique_lock lock(_mutex);
    _calls.push_back(call);
    _threads.insert(std::this_thread::get_id());
    _maxInside = std::max(_maxInside, ++_inside);
    if (call == _holdAt) {
      _holdAt.clear();
      _holding = true;
      _changed.notify_all();
      _changed.wait(lock, [this] { return !_holding; });
    }
  }
  void Leave() {
    std::lock_guard lock(_mutex);
    --_inside;
  }

  void HoldAt(std::string call) {
    std::lock_guard lock(_mutex);
    _holdAt = std::move(call);
  }
  // Blocks until the worker is held (a condition wait, not a sleep).
  bool WaitUntilHeld() {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _holding; });
  }
  void Release() {
    std::lock_guard lock(_mutex);
    _holding = false;
    _changed.notify_all();
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  // The calls that changed the database or its transactions, without the reads.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const std::string& call : Calls())
      if (call.rfind("IsExist", 0) != 0 && call.rfind("Get", 0) != 0) writes.push_back(call);
    return writes;
  }
  void ClearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
    _threads.clear();
  }
  size_t ThreadCount() const {
    std::lock_guard lock(_mutex);
    return _threads.size();
  }
  int MaxInside() const {
    std::lock_guard lock(_mutex);
    return _maxInside;
  }

 private:
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::string> _calls;
  std::set<std::thread::id> _threads;
  std::string _holdAt;
  bool _holding = false;
  int _inside = 0;
  int _maxInside = 0;
};

// The real table store, with every call recorded by the probe.
class ProbeConnection : public DataService::Internal::IDataConnection {
 public:
  explicit ProbeConnection(std::shared_ptr<Probe> probe) : _probe(std::move(probe)) {}

  void Init(const std::string& path) override {
    Call("Init", [&] { _real.Init(path); });
  }
  void Open() override {
    Call("Open", [&] { _real.Open(); });
  }
  void Close() override {
    Call("Close", [&] { _real.Close(); });
  }
  void BeginTransaction() override {
    Call("Begin", [&] { _real.BeginTransaction(); });
  }
  void EndTransaction() override {
    Call("End", [&] { _real.EndTransaction(); });
  }
  void CreateTableIfNotExist(const std::string& table) override {
    Call("Create " + table, [&] { _real.CreateTableIfNotExist(table); });
  }
  void DropTableIfExist(const std::string& table) override {
    Call("Drop " + table, [&] { _real.DropTableIfExist(table); });
  }
  bool IsExist(const std::string& table, const std::string& id) override {
    bool exists = false;
    Call("IsExist " + table + " " + id, [&] { exists = _real.IsExist(table, id); });
    return exists;
  }
  void Insert(const std::string& table, const std::string& id, const std::string& value) override {
    Call("Insert " + table + " " + id, [&] { _real.Insert(table, id, value); });
  }
  void Update(const std::string& table, const std::string& id, const std::string& value) override {
    Call("Update " + table + " " + id, [&] { _real.Update(table, id, value); });
  }
  std::string Get(const std::string& table, const std::string& id) override {
    std::string value;
    Call("Get " + table + " " + id, [&] { value = _real.Get(table, id); });
    return value;
  }
  std::string GetOne(const std::string& table) override {
    std::string value;
    Call("GetOne " + table, [&] { value = _real.GetOne(table); });
    return value;
  }
  DataService::Internal::TableRows GetAll(const std::string& table) override {
    DataService::Internal::TableRows rows;
    Call("GetAll " + table, [&] { rows = _real.GetAll(table); });
    return rows;
  }
  void Delete(const std::string& table, const std::string& id) override {
    Call("Delete " + table + " " + id, [&] { _real.Delete(table, id); });
  }
  std::vector<std::string> GetListTable() override { return _real.GetListTable(); }
  void Key(const std::string& key) override { _real.Key(key); }
  uint32_t GetFlags() override { return _real.GetFlags(); }
  void SetFlags(uint32_t flags) override {
    Call("SetFlags " + std::to_string(flags), [&] { _real.SetFlags(flags); });
  }

 private:
  void Call(const std::string& name, const std::function<void()>& body) {
    _probe->Enter(name);
    struct Leave {
      Probe* probe;
      ~Leave() { probe->Leave(); }
    } leave{_probe.get()};
    body();
  }

  std::shared_ptr<Probe> _probe;
  DataService::Internal::DataConnection _real;
};

class TestStore : public DataService::DataService<TestStore> {
 public:
  explicit TestStore(std::shared_ptr<Probe> probe)
      : DataService(std::make_unique<ProbeConnection>(std::move(probe))) {}

  // Runs once on the worker in the instant it has found the queue empty. Set it before queueing
  // the work that leads there.
  std::function<void(TestStore&)> onQueueEmpty;

 protected:
  void OnWorkerFoundQueueEmpty() override {
    if (!onQueueEmpty) return;
    auto hook = std::move(onQueueEmpty);
    onQueueEmpty = nullptr;
    hook(*this);
  }
};

// A started store over <temp dir>/UserData with Note cached (All) and Tag not (None).
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig config;
    config.dataDir = dir.str();
    config.logToFile = false;
    Application::Configure(config);
    store = std::make_unique<TestStore>(probe);
    store->RegistModel<Note>(DataService::DataCacheType::All);
    store->RegistModel<Tag>(DataService::DataCacheType::None);
  }
  void TearDown() override {
    probe->Release();
    if (store) {
      EXPECT_TRUE(store->Flush(std::chrono::seconds(10)));
      world.Step();
      store->CloseConnection();
    }
  }

  // Start-up as the game does it; true once the store reported ready.
  bool Start() {
    bool ready = false;
    store->Init("UserData", [&] { ready = true; });
    return PumpUntil([&] { return ready; });
  }

  // Frames until the condition holds. Before each frame the worker is let finish what it has, so
  // every result it handed over arrives with that frame; nothing here depends on timing.
  bool PumpUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 50 && !condition(); ++frame) {
      store->Flush(std::chrono::seconds(10));
      world.Step();
    }
    return condition();
  }
  // Lets the worker and the main thread finish everything queued so far.
  void Settle() {
    PumpUntil([&] {
      return store->Flush(std::chrono::milliseconds(0)) &&
             world.engine().dispatcher().Pending() == 0;
    });
  }

  std::string DatabasePath() const { return (dir.path() / "UserData").string(); }

  TempDir dir;
  std::shared_ptr<Probe> probe = std::make_shared<Probe>();
  std::unique_ptr<TestStore> store;
  // Destroyed first: its engine takes the pending hand-offs with it before the store goes.
  HeadlessWorld world;
};

}  // namespace ak::test
