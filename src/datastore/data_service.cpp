// DataServiceBase, the engine half: the queue and its one worker, what the worker does with each
// action, start-up (with an unusable database file set aside), closing, and flushing at quit.
#include "datastore/data_service.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <sqlite3.h>

#include "datastore/data_connection.h"
#include "datastore/database_file.h"
#include "datastore/json_reader.h"
#include "datastore/json_writer.h"
#include "datastore/model_parser.h"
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

std::string Reason(const SqliteException& error) {
  std::string reason = error.what();
  if (!error.Detail().empty()) reason += ": " + error.Detail();
  return reason;
}

std::string TimeText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::time_t ModifiedAt(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
}

// Why the file at `path` cannot be opened or written, in the player's terms.
StoreNotice::Cause CauseOf(const SqliteException& error, const std::string& path) {
  int code = error.ResultCode();
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return StoreNotice::Cause::InUse;
  std::string folder = fs::path(path).parent_path().string();
  struct statvfs disk {};
  bool known = statvfs(folder.c_str(), &disk) == 0;
  if (code == SQLITE_FULL || (known && disk.f_bavail == 0)) return StoreNotice::Cause::DiskFull;
  if (code == SQLITE_READONLY || code == SQLITE_PERM || (known && (disk.f_flag & ST_RDONLY)) ||
      (known && access(folder.c_str(), W_OK) != 0))
    return StoreNotice::Cause::ReadOnly;
  return StoreNotice::Cause::Unusable;
}

bool CannotWrite(const SqliteException& error) {
  switch (error.ResultCode()) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

// The successes the worker holds before it hands them to the main thread together.
constexpr size_t kHeldSuccesses = 64;

bool IsWrite(DataActionType type) {
  switch (type) {
    case DataActionType::Put:
    case DataActionType::Delete:
    case DataActionType::BeginTransaction:
    case DataActionType::EndTransaction:
    case DataActionType::SetFlags:
      return true;
    default:
      return false;
  }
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

void DataServiceBase::TakeText(DataAction& action) {
  if (action.ActionType != DataActionType::Put) return;
  if (auto obj = std::get_if<DataModelPtr>(&action.Data); obj && *obj)
    action.Text = JsonWriter::Write((*obj)->GetDict());
}

void DataServiceBase::EnqueueOnly(const DataActionPtr& action) {
  TakeText(*action);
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
    // A pool without threads runs its items at the frame's hand-offs already.
    if (Application::Pool().sameThread()) {
      StartProcessQueueIfNeed();
      return;
    }
    _startPosted = true;
  }
  std::weak_ptr<Channels> alive = _notifier;
  bool posted = ThreadHelper::PostToMainThread([this, alive] {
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
      try {
        ProcessItem(*action);
      } catch (const SqliteException& error) {
        if (!RecoverWhilePlaying(*action, error)) throw;
      }
    } catch (...) {
      ReportError(action, std::current_exception());
      continue;  // nothing else is retried; the next action runs as if this one had not been queued
    }
    if (IsWrite(action->ActionType)) TryWriteBack();
    // The successes of a run go over a slice at a time (a batch's rows would each cost a
    // hand-off), and ahead of anything else the worker hands over, so the order stays.
    if (action->OnSuccess)
      ThreadHelper::HoldForMainThread([action = std::move(action)] { action->OnSuccess(); });
    if (ThreadHelper::HeldCount() >= kHeldSuccesses) ThreadHelper::HandOverHeld();
  }
  ThreadHelper::HandOverHeld();  // before the run can end: a Flush then finds them handed over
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
      // The cache is read in the same run: a hop to the main thread in between would leave the
      // store waiting on whatever frame is being drawn.
      PerformInit();
      FinishInitCache(action, PerformInitCache());
      break;
    case DataActionType::InitCache:
      FinishInitCache(action, PerformInitCache());
      break;
    case DataActionType::OpenConnection:
      _connection->Open();
      break;
    case DataActionType::Get:
      action.Data = CreateObject(*action.Type, action.Id, _connection->Get(table, action.Id));
      break;
    case DataActionType::GetOne: {
      // The first row with its key, so the object carries the row's Id.
      Internal::TableRows rows = _connection->GetAll(table);
      action.Data =
          rows.empty() ? nullptr : CreateObject(*action.Type, rows[0].first, rows[0].second);
      break;
    }
    case DataActionType::GetAll: {
      DataModelList list;
      for (const auto& [id, text] : _connection->GetAll(table)) {
        // A row without text has no object to give; handing out null would crash the reader.
        if (DataModelPtr obj = CreateObject(*action.Type, id, text)) list.push_back(std::move(obj));
      }
      action.Data = std::move(list);
      break;
    }
    case DataActionType::Put: {
      // A put that sets flags commits them with its row, in a transaction of its own when it is
      // in none.
      bool own = action.Flags && _transactionLevel == 0;
      if (own) _connection->BeginTransaction();  // when it fails, nothing is begun to undo
      try {
        action.IsPutNew = _connection->Put(table, action.Id, action.Text, action.LikelyNew);
        if (action.Flags) _connection->SetFlags(action.Flags);
      } catch (...) {
        // Rolled back, so that the row never lands without its flag: closing a file's connection
        // does that (an in-memory database would be gone with it, and keeps what it took).
        if (own) {
          bool inMemory;
          {
            std::lock_guard lock(_locker);
            inMemory = _inMemory;
          }
          try {
            if (inMemory) {
              _connection->EndTransaction();
            } else {
              _connection->Close();
              _connection->Open();
            }
          } catch (...) {
          }
        }
        throw;
      }
      if (own) _connection->EndTransaction();
      break;
    }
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
    case DataActionType::SetFlags:
      _connection->SetFlags(action.Flags);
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
  std::string path;
  {
    std::lock_guard lock(_locker);
    path = _databasePath;
  }
  bool handed = ThreadHelper::RunOnMainThread([channels, action, error, message, line, path] {
    Log::Error(line);
    auto live = channels.lock();
    if (!live) return;
    live->notifier.Notify(ErrorEvent, ErrorInfo{action, error, message});
    if (!IsWrite(action->ActionType)) return;
    // The cache holds what the file lacks: the next save writes all of it.
    live->unsaved = true;
    if (live->toldSaveFailed) return;
    live->toldSaveFailed = true;
    StoreNotice notice;
    notice.kind = StoreNotice::Kind::SaveFailed;
    notice.path = fs::path(path).parent_path().string();
    live->notifier.Notify(NoticeEvent, notice);
  });
  if (!handed) Log::Error(line);
}

namespace {

// Whether a stored member fits the property it names: a flipped bit in a key or a value of the
// wrong kind shows as a member that fits none.
bool Fits(const ModelProperty& property, const Dynamic& value) {
  switch (value.Type()) {
    case DynamicType::Null:
      return true;
    case DynamicType::Bool:
      return property.PropertyType == PropertyType::Bool;
    case DynamicType::Int:
    case DynamicType::Long:
    case DynamicType::Float:
    case DynamicType::Double:
      switch (property.PropertyType) {
        case PropertyType::Int:
        case PropertyType::Long:
        case PropertyType::Float:
        case PropertyType::Double:
        case PropertyType::Enum:
          return true;
        default:
          return false;
      }
    case DynamicType::String:
      return property.PropertyType == PropertyType::String ||
             property.PropertyType == PropertyType::Enum;
    case DynamicType::List:
      return property.PropertyType >= PropertyType::ListInt;
    case DynamicType::Dict:
      return property.PropertyType == PropertyType::Model;
    case DynamicType::Enum:
      return property.PropertyType == PropertyType::Enum;
  }
  return false;
}

bool HasShapeOf(const ModelClass& type, const Dict& dict) {
  const ModelParser::PropertyTable& properties = ModelParser::GetModelProperties(type);
  for (const auto& [name, value] : dict) {
    // A named copy: a lambda may not capture a structured binding before clang 16.
    const auto& key = name;
    auto property = std::find_if(properties.begin(), properties.end(),
                                 [&](const ModelProperty& p) { return p.KeyName == key; });
    if (property == properties.end() || !Fits(*property, value)) return false;
  }
  return true;
}

}  // namespace

DataModelPtr DataServiceBase::CreateObject(const ModelClass& type, const std::string& id,
                                           const std::string& text, bool* readable) {
  if (text.empty()) {
    if (readable) *readable = false;
    return nullptr;
  }
  auto obj = std::static_pointer_cast<Model>(type.CreateInstance());
  std::optional<Dynamic> value = JsonReader::Read(text);
  const Dict* dict = value ? value->AsDict() : nullptr;
  if (readable) *readable = dict && HasShapeOf(type, *dict);
  obj->ParseDict(dict);
  // The row's key is the object's identity, whatever its text says or lacks.
  obj->Id = id;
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
  // One action opens the file and reads the caches; a failed open reads nothing.
  DataActionPtr action = NewAction(DataActionType::Init);
  action->OnSuccess = std::move(onSuccess);
  Enqueue(action);
}

void DataServiceBase::InitCacheImpl(Callback onSuccess) {
  DataActionPtr action = NewAction(DataActionType::InitCache);
  action->OnSuccess = std::move(onSuccess);
  Enqueue(action);
}

std::vector<std::string> DataServiceBase::OpenPlan::Tables() const {
  std::vector<std::string> tables;
  for (const auto& [name, type] : models) tables.push_back(name);
  return tables;
}

DataServiceBase::OpenPlan DataServiceBase::ReadPlan() const {
  std::lock_guard lock(_locker);
  OpenPlan plan{_databasePath, _key, {}};
  for (const auto& model : _models)
    plan.models.emplace_back(model->ModelType->Name(), model->ModelType);
  return plan;
}

void DataServiceBase::PerformInit() {
  OpenPlan plan = ReadPlan();
  {
    std::lock_guard lock(_locker);
    _setAsidePath.clear();  // what this start sets aside, not an earlier one
    _inMemory = false;
    _notSavingLine.clear();
  }
  _transactionLevel = 0;
  _recoveredThisStart = false;
  try {
    OpenChecked(plan);
  } catch (const SqliteException& error) {
    if (Internal::IsDamage(error))
      RecoverFromDamage(plan, error, true);
    else
      OpenInMemory(plan, error, true);
  }
}

void DataServiceBase::OpenChecked(const OpenPlan& plan) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(plan.path, ec)) && !fs::is_regular_file(plan.path, ec))
    throw SqliteException("The database path " + plan.path + " is not a file", SQLITE_NOTADB);
  // Bound here rather than on the calling thread, so that a second Init can never swap the
  // connection under a running worker.
  _connection->Init(plan.path);
  OpenAndCreateTables(plan);
  try {
    // After the tables: their transaction has rolled back a journal a crash left, which a
    // read-only check could not.
    Internal::DatabaseFile::Check(plan.path);
  } catch (...) {
    _connection->Close();
    throw;
  }
}

void DataServiceBase::OpenAndCreateTables(const OpenPlan& plan) {
  _connection->Open();
  try {
    if (plan.key && !plan.key->empty()) _connection->Key(*plan.key);
    // Sent directly: this pair does not count towards the transaction level.
    _connection->BeginTransaction();
    for (const auto& [table, type] : plan.models) _connection->CreateTableIfNotExist(table);
    _connection->EndTransaction();
  } catch (...) {
    // Left open, the failed transaction would swallow every later write and roll it back at the
    // close; closed, the failure is plain and every later action reports it.
    _connection->Close();
    throw;
  }
}

void DataServiceBase::RecoverFromDamage(const OpenPlan& plan, const SqliteException& damage,
                                        bool mayRestore) {
  _connection->Close();
  _recoveredThisStart = true;
  std::string aside;
  try {
    aside = SetAside(plan.path);
  } catch (const SqliteException& error) {
    ThreadLog::LogError("Data store: " + plan.path + " is damaged (" + Reason(damage) +
                        ") and could not be moved aside: " + Reason(error));
    OpenInMemory(plan, error, false);  // never written back over: it may still be mended by hand
    return;
  }
  const std::string lastGood = plan.path + LastGoodSuffix;
  std::time_t when = 0;
  std::string refused;  // why the last good copy was not used
  std::error_code ec;
  if (mayRestore && fs::exists(lastGood, ec)) {
    try {
      Internal::DatabaseFile::Check(lastGood);
      Internal::FileContents copy = Internal::DatabaseFile::Read(lastGood, plan.Tables());
      for (const auto& [name, type] : plan.models) {
        for (const auto& [id, text] : copy.tables[name]) {
          bool readable = true;
          CreateObject(*type, id, text, &readable);
          if (!readable || text.empty())
            throw SqliteException("its row " + id + " of " + name + " cannot be read",
                                  SQLITE_CORRUPT);
        }
      }
      Internal::DatabaseFile::Copy(lastGood, plan.path);
      when = ModifiedAt(lastGood);
    } catch (const SqliteException& error) {
      refused = Reason(error);
    }
  }
  try {
    _connection->Init(plan.path);
    OpenAndCreateTables(plan);
  } catch (const SqliteException& error) {
    OpenInMemory(plan, error, true);
    return;
  }
  std::string line = "Data store: " + plan.path + " is damaged (" + Reason(damage) +
                     "); moved it to " + aside + " and ";
  if (when)
    line += "put back the last good copy " + lastGood + " of " + TimeText(when);
  else if (!refused.empty())
    line += "started a fresh database (the last good copy " + lastGood +
            " is not usable: " + refused + ")";
  else
    line += "started a fresh database";
  ThreadLog::LogError(line);
  {
    std::lock_guard lock(_locker);
    _setAsidePath = aside;
  }
  StoreNotice notice;
  notice.kind = when ? StoreNotice::Kind::Restored : StoreNotice::Kind::Reset;
  notice.path = aside;
  notice.when = when;
  PostNotice(notice);
}

void DataServiceBase::OpenInMemory(const OpenPlan& plan, const SqliteException& why, bool seed) {
  _connection->Close();
  Internal::FileContents contents;
  std::error_code ec;
  bool seeded = false;
  std::string unread;
  if (seed && !fs::exists(fs::symlink_status(plan.path, ec))) {
    seeded = true;  // nothing there to lose
  } else if (seed) {
    try {
      contents = Internal::DatabaseFile::Read(plan.path, plan.Tables());
      seeded = true;
    } catch (const SqliteException& error) {
      unread = Reason(error);
    }
  }
  _connection->Init(":memory:");
  _connection->Open();
  _connection->BeginTransaction();
  for (const auto& [table, type] : plan.models) {
    _connection->CreateTableIfNotExist(table);
    for (const auto& [id, text] : contents.tables[table]) _connection->Insert(table, id, text);
  }
  _connection->SetFlags(contents.flags);
  _connection->EndTransaction();
  if (_transactionLevel > 0) _connection->BeginTransaction();
  _seededFromFile = seeded;

  std::string line = "Data store: cannot save to " + plan.path + " (" + Reason(why) +
                     "); progress is kept in memory";
  if (seeded)
    line += " and written to the file once it can be written again";
  else if (!unread.empty())
    line += "; the file could not be read either (" + unread + ") and is left as it is";
  ThreadLog::LogError(line);
  {
    std::lock_guard lock(_locker);
    _inMemory = true;
    _notSavingLine = line;
  }
  StoreNotice notice;
  notice.kind = StoreNotice::Kind::NotSaving;
  notice.path = fs::path(plan.path).parent_path().string();
  notice.why = CauseOf(why, plan.path);
  PostNotice(notice);
}

void DataServiceBase::TryWriteBack() {
  if (!_seededFromFile || _transactionLevel > 0) return;
  {
    std::lock_guard lock(_locker);
    if (!_inMemory) return;
  }
  OpenPlan plan = ReadPlan();
  Internal::FileContents contents;
  for (const std::string& table : plan.Tables())
    contents.tables[table] = _connection->GetAll(table);
  contents.flags = _connection->GetFlags();
  try {
    Internal::DatabaseFile::Write(plan.path, contents);
  } catch (const SqliteException&) {
    return;  // still not writable; the player has been told
  }
  _connection->Close();
  try {
    OpenChecked(plan);
  } catch (const SqliteException& error) {
    OpenInMemory(plan, error, true);  // the file holds everything now; it seeds the memory again
    return;
  }
  ThreadLog::Log("Data store: " + plan.path + " can be written again; progress is saved there");
  {
    std::lock_guard lock(_locker);
    _inMemory = false;
    _notSavingLine.clear();
  }
  StoreNotice notice;
  notice.kind = StoreNotice::Kind::SavingAgain;
  notice.path = fs::path(plan.path).parent_path().string();
  PostNotice(notice);
}

bool DataServiceBase::RecoverWhilePlaying(DataAction& action, const SqliteException& error) {
  switch (action.ActionType) {
    case DataActionType::Init:
    case DataActionType::InitCache:
    case DataActionType::OpenConnection:
    case DataActionType::CloseConnection:
      return false;
    default:
      break;
  }
  {
    std::lock_guard lock(_locker);
    if (_inMemory) return false;
  }
  OpenPlan plan = ReadPlan();
  if (Internal::IsDamage(error)) {
    _connection->Close();
    std::string aside;
    try {
      aside = SetAside(plan.path);
      _connection->Init(plan.path);
      OpenAndCreateTables(plan);
      if (_transactionLevel > 0) _connection->BeginTransaction();
    } catch (const SqliteException& failure) {
      OpenInMemory(plan, failure, false);
    }
    if (!aside.empty()) {
      ThreadLog::LogError("Data store: " + plan.path + " turned out damaged (" + Reason(error) +
                          "); moved it to " + aside +
                          " and wrote the game's data into a fresh one");
      StoreNotice notice;
      notice.kind = StoreNotice::Kind::Rebuilt;
      notice.path = aside;
      PostNotice(notice);
    }
  } else if (CannotWrite(error) && IsWrite(action.ActionType)) {
    OpenInMemory(plan, error, true);
  } else {
    return false;
  }
  RequestResave();  // what the file lost, or what the failed transaction held
  try {
    ProcessItem(action);
  } catch (...) {
    return false;
  }
  return true;
}

std::string DataServiceBase::SetAside(const std::string& path) {
  _connection->Close();
  std::string aside = AsideName(path, "-journal");
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    throw SqliteException(
        "Could not move the unusable database file " + path + " to " + aside + ": " + ec.message(),
        SQLITE_CANTOPEN);
  // A journal left beside the file belongs to it: next to a fresh database it would be rolled
  // back into the wrong file.
  std::string journal = path + "-journal";
  if (fs::exists(fs::symlink_status(journal, ec))) {
    fs::rename(journal, aside + "-journal", ec);
    if (ec)
      throw SqliteException("Could not move the journal " + journal + " of an unusable database " +
                                "aside: " + ec.message(),
                            SQLITE_CANTOPEN);
  }
  return aside;
}

std::string DataServiceBase::PerformInitCache() {
  OpenPlan plan = ReadPlan();
  std::vector<std::pair<std::string, const ModelClass*>> cached;
  {
    std::lock_guard lock(_locker);
    for (const auto& model : _models)
      if (model->CacheType == DataCacheType::All)
        cached.emplace_back(model->ModelType->Name(), model->ModelType);
  }
  // Read and built without the lock: the main thread is never held up by the database.
  std::vector<std::vector<std::pair<std::string, DataModelPtr>>> loaded;
  uint32_t flags = 0;
  for (bool retried = false;; retried = true) {
    try {
      bool inMemory;
      {
        std::lock_guard lock(_locker);
        inMemory = _inMemory;
      }
      loaded.clear();
      for (const auto& [name, type] : cached) {
        auto& rows = loaded.emplace_back();
        for (auto& [id, text] : _connection->GetAll(name)) {
          bool readable = true;
          DataModelPtr obj = CreateObject(*type, id, text, &readable);
          if (obj && readable) {
            rows.emplace_back(std::move(id), std::move(obj));
            continue;
          }
          // Defaults in its place would be written beside it and lose it for good.
          if (!inMemory)
            throw SqliteException("the row " + id + " of " + name + " cannot be read",
                                  SQLITE_CORRUPT);
          ThreadLog::LogError("Data store: the row " + id + " of " + name +
                              " cannot be read; it is left out, and the file is not written over");
          _seededFromFile = false;
        }
      }
      flags = _connection->GetFlags();
      break;
    } catch (const SqliteException& error) {
      if (retried || !Internal::IsDamage(error)) throw;
      RecoverFromDamage(plan, error, true);
    }
  }
  bool inMemory;
  {
    std::lock_guard lock(_locker);
    inMemory = _inMemory;
  }
  if (!inMemory) {
    // Writing the flags back proves that the file and its folder can be written. Only now, so
    // that a file set aside above was set aside as it was found.
    try {
      _connection->SetFlags(flags);
    } catch (const SqliteException& error) {
      OpenInMemory(plan, error, true);
    }
  }
  {
    std::lock_guard lock(_locker);
    _flags = flags;
    inMemory = _inMemory;
    for (size_t i = 0; i < cached.size(); ++i) {
      auto found = _modelIndex.find(cached[i].first);
      if (found == _modelIndex.end()) continue;
      ModelInfo& info = *_models[found->second];
      if (info.CacheType != DataCacheType::All) continue;
      for (auto& [id, obj] : loaded[i]) info.Cache.Set(id, std::move(obj));
    }
  }
  return !inMemory && !_recoveredThisStart ? plan.path : std::string();
}

void DataServiceBase::FinishInitCache(DataAction& action, const std::string& keepPath) {
  if (keepPath.empty()) return;
  if (Callback ready = std::exchange(action.OnSuccess, nullptr))
    ThreadHelper::RunOnMainThread(std::move(ready));
  KeepLastGood(keepPath);
}

void DataServiceBase::KeepLastGood(const std::string& path) {
  try {
    Internal::DatabaseFile::Copy(path, path + LastGoodSuffix);
  } catch (const SqliteException& error) {
    ThreadLog::LogError("Data store: could not keep a copy of " + path + " as " + path +
                        LastGoodSuffix + ": " + Reason(error));
  }
}

void DataServiceBase::PostNotice(StoreNotice notice) {
  std::weak_ptr<Channels> channels = _notifier;
  ThreadHelper::RunOnMainThread([channels, notice = std::move(notice)] {
    if (auto live = channels.lock()) live->notifier.Notify(NoticeEvent, notice);
  });
}

void DataServiceBase::RequestResave() {
  std::weak_ptr<Channels> channels = _notifier;
  ThreadHelper::RunOnMainThread([this, channels] {
    if (channels.lock()) Resave();
  });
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

std::string DataServiceBase::SaveProblem() const {
  std::lock_guard lock(_locker);
  return _notSavingLine;
}

bool DataServiceBase::HasFlag(uint32_t flag) const {
  std::lock_guard lock(_locker);
  return (_flags & flag) == flag;
}

}  // namespace ak::DataService
