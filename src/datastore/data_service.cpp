// DataServiceBase, the engine half: the queue and its one worker, what the worker does with each
// action, start-up (with an unusable database file set aside), closing, and flushing at quit.
#include "datastore/data_service.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <sqlite3.h>

#include "datastore/data_connection.h"
#include "datastore/json_reader.h"
#include "datastore/json_writer.h"
#include "datastore/sqlite_exception.h"
#include "datastore/thread_helper.h"
#include "datastore/thread_log.h"
#include "foundation/action_util.h"
#include "platform/core/engine.h"
#include "platform/system/application.h"
#include "platform/system/aside_name.h"
#include "platform/system/log.h"
#include "platform/system/thread_pool.h"

namespace ak::DataService {
namespace fs = std::filesystem;

namespace {

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SqliteException& e) {
    std::string message = e.what();
    if (!e.Detail().empty()) message += " (" + e.Detail() + ")";
    return message;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error that is not a std::exception";
  }
}

// A file that is there but is no database (or a damaged one, or something that cannot be opened
// as a file at all). A busy or locked database is not unusable: it is someone else's, for now.
bool IsUnusableFile(const SqliteException& error, const std::string& path) {
  int code = error.ResultCode();
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return true;
  std::error_code ec;
  return code == SQLITE_CANTOPEN && fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

DataServiceBase::DataServiceBase()
    : DataServiceBase(std::make_unique<Internal::DataConnection>()) {}

DataServiceBase::DataServiceBase(std::unique_ptr<Internal::IDataConnection> connection)
    : _connection(std::move(connection)), _notifier(std::make_shared<Channels>()) {
  _quitHandlerId = Application::AddQuitHandler([this] { FlushAndClose(); });
}

DataServiceBase::~DataServiceBase() {
  Application::RemoveQuitHandler(_quitHandlerId);
  Application::Pool().Drain();  // a pool without threads runs the worker here; waiting would hang
  std::unique_lock lock(_locker);
  StartProcessQueueIfNeed();  // writes whose start still waits in the dispatcher
  _idle.wait(lock, [this] { return !_processing && _queue.Count() == 0; });
  _connection->Close();
}

// --- the queue and its worker -----------------------------------------------------------------

void DataServiceBase::EnqueueOnly(const DataActionPtr& action) {
  if (action->ActionType == DataActionType::Put) {
    if (auto obj = std::get_if<DataModelPtr>(&action->Data); obj && *obj)
      action->Text = JsonWriter::Write((*obj)->GetDict());
  }
  _queue.Enqueue(action);
}

void DataServiceBase::Enqueue(const DataActionPtr& action) {
  EnqueueOnly(action);
  StartProcessQueueIfNeed();
}

void DataServiceBase::EnqueueWrite(const DataActionPtr& action) {
  EnqueueOnly(action);
  {
    std::lock_guard lock(_locker);
    if (_processing || _startPosted) return;  // a worker run, or a start, is already due
    _startPosted = true;
  }
  std::weak_ptr<Channels> alive = _notifier;
  bool posted = ThreadHelper::RunOnMainThread([this, alive] {
    if (!alive.lock()) return;  // the store is gone; it flushed what it had
    std::lock_guard lock(_locker);
    _startPosted = false;
    StartProcessQueueIfNeed();
  });
  if (posted) return;
  std::lock_guard lock(_locker);
  _startPosted = false;
  StartProcessQueueIfNeed();
}

void DataServiceBase::StartProcessQueueIfNeed() {
  std::lock_guard lock(_locker);
  if (_queue.Count() == 0 || _processing) return;  // a running worker will find the new action
  _processing = true;
  ThreadHelper::Run([this] { ProcessQueue(); });
}

void DataServiceBase::ProcessQueue() {
  while (std::optional<DataActionPtr> next = _queue.Dequeue()) {
    DataActionPtr action = std::move(*next);
    try {
      ProcessItem(*action);
    } catch (...) {
      ReportError(action, std::current_exception());
      continue;  // nothing is retried; the next action runs as if this one had not been queued
    }
    if (action->OnSuccess) ThreadHelper::RunOnMainThread([action] { action->OnSuccess(); });
  }
  OnWorkerFoundQueueEmpty();
  // Clearing the flag and the restart check form one step under the lock: an action queued after
  // the last Dequeue but before the flag is cleared saw _processing set and started nothing, so
  // it is picked up here. After this block the worker no longer touches the store.
  std::lock_guard lock(_locker);
  _processing = false;
  StartProcessQueueIfNeed();
  if (!_processing) _idle.notify_all();
}

void DataServiceBase::ProcessItem(DataAction& action) {
  const std::string& table = action.ModelName();
  switch (action.ActionType) {
    case DataActionType::Init:
      PerformInit();
      break;
    case DataActionType::InitCache:
      PerformInitCache();
      break;
    case DataActionType::OpenConnection:
      _connection->Open();
      break;
    case DataActionType::Get:
      action.Data = CreateObject(*action.Type, _connection->Get(table, action.Id));
      break;
    case DataActionType::GetOne:
      action.Data = CreateObject(*action.Type, _connection->GetOne(table));
      break;
    case DataActionType::GetAll: {
      DataModelList list;
      for (const auto& [id, text] : _connection->GetAll(table)) {
        // A row without text has no object to give; handing out null would crash the reader.
        if (DataModelPtr obj = CreateObject(*action.Type, text)) list.push_back(std::move(obj));
      }
      action.Data = std::move(list);
      break;
    }
    case DataActionType::Put:
      if (_connection->IsExist(table, action.Id)) {
        _connection->Update(table, action.Id, action.Text);
      } else {
        _connection->Insert(table, action.Id, action.Text);
        action.IsPutNew = true;
      }
      break;
    case DataActionType::Delete:
      _connection->Delete(table, action.Id);
      break;
    case DataActionType::CloseConnection:
      _connection->Close();
      // SQLite rolled back whatever was open; the count starts again with the next connection.
      _transactionLevel = 0;
      break;
    case DataActionType::BeginTransaction:
      if (_transactionLevel == 0) _connection->BeginTransaction();
      ++_transactionLevel;
      break;
    case DataActionType::EndTransaction:
      if (_transactionLevel == 1) _connection->EndTransaction();
      if (_transactionLevel > 0) --_transactionLevel;
      break;
  }
}

void DataServiceBase::ReportError(const DataActionPtr& action, std::exception_ptr error) {
  std::string message = Describe(error);
  std::string line = std::string("Data store: ") + ToString(action->ActionType);
  if (!action->ModelName().empty()) line += " of " + action->ModelName();
  if (!action->Id.empty()) line += " " + action->Id;
  line += " failed: " + message;
  std::weak_ptr<Channels> channels = _notifier;
  bool handed = ThreadHelper::RunOnMainThread([channels, action, error, message, line] {
    Log::Error(line);
    if (auto live = channels.lock())
      live->notifier.Notify(ErrorEvent, ErrorInfo{action, error, message});
  });
  if (!handed) Log::Error(line);
}

DataModelPtr DataServiceBase::CreateObject(const ModelClass& type, const std::string& text) {
  if (text.empty()) return nullptr;
  auto obj = std::static_pointer_cast<Model>(type.CreateInstance());
  std::optional<Dynamic> value = JsonReader::Read(text);
  obj->ParseDict(value ? value->AsDict() : nullptr);
  return obj;
}

// --- start-up -----------------------------------------------------------------------------------

void DataServiceBase::InitImpl(const std::string& dbName, const std::string* key,
                               Callback onSuccess) {
  // Every result comes back through the dispatcher; without one, start-up would never finish.
  if (!Engine::TryCurrent())
    throw std::logic_error("Data store " + dbName +
                           ": Init needs the engine's main-thread dispatcher; create the engine "
                           "(or a HeadlessWorld) before initialising the store");
  std::string path = (fs::path(Application::persistentDataPath()) / dbName).string();
  {
    std::lock_guard lock(_locker);
    _databasePath = std::move(path);
    _key = key ? std::optional<std::string>(*key) : std::nullopt;
  }
  DataActionPtr action = NewAction(DataActionType::Init);
  // InitCache is queued only once Init has succeeded, from the main thread.
  std::weak_ptr<Channels> channels = _notifier;
  action->OnSuccess = [this, channels, onSuccess = std::move(onSuccess)] {
    if (channels.lock()) InitCache(onSuccess);
  };
  Enqueue(action);
}

void DataServiceBase::InitCacheImpl(Callback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::InitCache);
  action->OnSuccess = std::move(onSuccess);
  Enqueue(action);
}

void DataServiceBase::PerformInit() {
  std::string path;
  std::optional<std::string> key;
  std::vector<std::string> tables;
  {
    std::lock_guard lock(_locker);
    path = _databasePath;
    key = _key;
    for (const auto& model : _models) tables.push_back(model->ModelType->Name());
    _setAsidePath.clear();  // what this start sets aside, not an earlier one
  }
  // Bound here rather than on the calling thread, so that a second Init can never swap the
  // connection under a running worker.
  _connection->Init(path);
  _transactionLevel = 0;
  try {
    OpenAndCreateTables(key, tables);
  } catch (const SqliteException& error) {
    if (!IsUnusableFile(error, path)) throw;
    std::string aside = SetAside(path, error);
    OpenAndCreateTables(key, tables);
    {
      std::lock_guard lock(_locker);
      _setAsidePath = aside;
    }
    std::weak_ptr<Channels> channels = _notifier;
    ThreadHelper::RunOnMainThread([channels, aside] {
      if (auto live = channels.lock()) live->notifier.Notify(DatabaseResetEvent, aside);
    });
  }
}

void DataServiceBase::OpenAndCreateTables(const std::optional<std::string>& key,
                                          const std::vector<std::string>& tables) {
  _connection->Open();
  try {
    if (key && !key->empty()) _connection->Key(*key);
    // Sent directly: this pair does not count towards the transaction level.
    _connection->BeginTransaction();
    for (const std::string& table : tables) _connection->CreateTableIfNotExist(table);
    _connection->EndTransaction();
  } catch (...) {
    // Left open, the failed transaction would swallow every later write and roll it back at the
    // close; closed, the failure is plain and every later action reports it.
    _connection->Close();
    throw;
  }
}

std::string DataServiceBase::SetAside(const std::string& path, const SqliteException& error) {
  _connection->Close();
  std::string aside = AsideName(path, "-journal");
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    throw SqliteException(
        "Could not move the unusable database file " + path + " to " + aside + ": " + ec.message(),
        error.ResultCode(), error.Detail());
  // A journal left beside the file belongs to it: next to a fresh database it would be rolled
  // back into the wrong file.
  std::string journal = path + "-journal";
  if (fs::exists(fs::symlink_status(journal, ec))) {
    fs::rename(journal, aside + "-journal", ec);
    if (ec)
      throw SqliteException("Could not move the journal " + journal + " of an unusable database " +
                                "aside: " + ec.message(),
                            error.ResultCode(), error.Detail());
  }
  std::string reason = error.what();
  if (!error.Detail().empty()) reason += ": " + error.Detail();
  ThreadLog::LogError("Data store: " + path + " is not a usable database (" + reason +
                      "); moved it to " + aside + " and started a fresh database");
  return aside;
}

void DataServiceBase::PerformInitCache() {
  std::vector<std::pair<std::string, const ModelClass*>> cached;
  {
    std::lock_guard lock(_locker);
    for (const auto& model : _models)
      if (model->CacheType == DataCacheType::All)
        cached.emplace_back(model->ModelType->Name(), model->ModelType);
  }
  for (const auto& [name, type] : cached) {
    // Read and built without the lock: the main thread is never held up by the database.
    std::vector<std::pair<std::string, DataModelPtr>> loaded;
    for (auto& [id, text] : _connection->GetAll(name)) {
      if (DataModelPtr obj = CreateObject(*type, text))
        loaded.emplace_back(std::move(id), std::move(obj));
      else
        ThreadLog::LogError("Data store: the row " + id + " of " + name +
                            " has no stored text; it is left out of the cache");
    }
    std::lock_guard lock(_locker);
    auto found = _modelIndex.find(name);
    if (found == _modelIndex.end()) continue;
    ModelInfo& info = *_models[found->second];
    if (info.CacheType != DataCacheType::All) continue;
    for (auto& [id, obj] : loaded) info.Cache.Set(id, std::move(obj));
  }
}

// --- connection, transactions, flushing ---------------------------------------------------------

void DataServiceBase::OpenConnectionImpl(Callback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::OpenConnection);
  action->OnSuccess = std::move(onSuccess);
  Enqueue(action);
}

void DataServiceBase::CloseConnectionImpl(Callback onSuccess) {
  std::lock_guard lock(_locker);
  if (_processing || _queue.Count() > 0) {
    DataActionPtr action = NewAction(DataActionType::CloseConnection);
    action->OnSuccess = std::move(onSuccess);
    Enqueue(action);
    return;
  }
  // Idle: no worker can touch the connection while we hold the lock.
  _connection->Close();
  _transactionLevel = 0;
  ActionUtil::Execute(onSuccess);
}

void DataServiceBase::BeginTransactionImpl() {
  Enqueue(NewAction(DataActionType::BeginTransaction));
}

void DataServiceBase::EndTransactionImpl(Callback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::EndTransaction);
  action->OnSuccess = std::move(onSuccess);
  Enqueue(action);
}

bool DataServiceBase::Flush(std::chrono::milliseconds timeout) {
  Application::Pool().Drain();  // a pool without threads runs the worker here; waiting would hang
  std::unique_lock lock(_locker);
  StartProcessQueueIfNeed();  // writes whose start still waits in the dispatcher
  return _idle.wait_for(lock, timeout, [this] { return !_processing && _queue.Count() == 0; });
}

void DataServiceBase::FlushAndClose() {
  if (!Flush(QuitFlushTimeout)) {
    std::string path;
    {
      std::lock_guard lock(_locker);
      path = _databasePath;
    }
    Log::Error("Data store: " + std::to_string(_queue.Count()) + " queued actions of " + path +
               " were still not written after " + std::to_string(QuitFlushTimeout.count()) +
               " ms at quit; the latest changes may be missing next time");
    return;
  }
  std::lock_guard lock(_locker);
  if (_processing || _queue.Count() > 0) return;  // queued by someone in the meantime
  // A transaction begun without its end yet holds written rows; the close would roll them back.
  if (_transactionLevel > 0) {
    try {
      _connection->EndTransaction();
    } catch (const std::exception& e) {
      Log::Error(std::string("Data store: could not commit the open transaction at quit: ") +
                 e.what());
    }
    _transactionLevel = 0;
  }
  _connection->Close();
}

std::string DataServiceBase::SetAsideFile() const {
  std::lock_guard lock(_locker);
  return _setAsidePath;
}

}  // namespace ak::DataService
