// DataServiceBase and DataService<T>: the model store. DataServiceBase implements IDataService —
// registered models with their caches, a serial queue of actions drained by one worker on the
// application's thread pool, transactions and batches, change events — and DataService<T> makes a
// concrete store (T) a process-wide singleton:
//
//   class UserData : public DataService::DataService<UserData> {};
//   UserData::Instance().Put(info);
//
// Threads. The main thread calls every public operation and runs every callback and event. The
// worker performs the queued actions against the database, one run at a time; it hands results
// back through the engine's main-thread dispatcher. Locks, always taken in this order:
//   _locker (re-entrant): _processing, the decision to start a worker, the decision to close at
//       once or queue the close (and the direct close itself), every model cache, the model table,
//       and the fields shared with the worker (_databasePath, _key, _setAsidePath, _inMemory,
//       _notSavingLine, _flags). The worker never holds it while it talks to the database.
//
// Damage and unwritable files. Start-up checks the whole file and every stored row; a damaged
// file (or one with an unreadable row) is moved aside, never deleted, and the last good copy kept
// beside it (LastGoodSuffix) is put back when it is sound, else a fresh file starts. A file or
// folder that cannot be written leaves the store running on an in-memory database, seeded with
// the rows the file still gives, which is written back to the file after each later write once
// that works again. Damage or a failed write found while playing does the same and then writes
// the whole cache again. Each of these raises one StoreNotice for the player.
//   _queue's own lock: held only inside one queue operation.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "datastore/data_batch.h"
#include "datastore/i_data_connection.h"
#include "datastore/i_data_service.h"
#include "datastore/model_info.h"
#include "datastore/store_notice.h"
#include "datastore/thread_safe_queue.h"
#include "foundation/event_notifier.h"
#include "foundation/service.h"

namespace ak::DataService {

class SqliteException;

class DataServiceBase : public IDataService {
 public:
  static constexpr const char* ErrorEvent = "Error";
  // Raised with a StoreNotice for each thing the player should hear about the database file.
  static constexpr const char* NoticeEvent = "Notice";
  // Beside the database: the copy of it made after the latest start-up that read it whole.
  static constexpr const char* LastGoodSuffix = ".last-good";
  // How long quitting waits for the queue to drain before it gives up with an error line.
  static constexpr std::chrono::milliseconds QuitFlushTimeout{5000};

  DataServiceBase();
  // A store over another table store (tests wrap the real one).
  explicit DataServiceBase(std::unique_ptr<Internal::IDataConnection> connection);
  // Waits for a running worker (it refers to this store), then closes the database.
  ~DataServiceBase() override;
  DataServiceBase(const DataServiceBase&) = delete;
  DataServiceBase& operator=(const DataServiceBase&) = delete;

  // Blocks until the queue is empty and no worker is scheduled, or the timeout passes; returns
  // whether it got there. The callbacks and events of the actions performed are then waiting for
  // the main thread's next drain. Not from inside a callback of the direct close (it runs under
  // the lock this waits on).
  bool Flush(std::chrono::milliseconds timeout);
  // What quitting does: Flush with QuitFlushTimeout, commit a transaction left open, close the
  // connection. Registered as an application quit handler for the store's lifetime.
  void FlushAndClose();

  // Where the latest Init moved an unusable database file; empty when it found none.
  std::string SetAsideFile() const;
  bool IsDatabaseReset() const { return !SetAsideFile().empty(); }
  ListenerPtr OnNotice(std::function<void(const StoreNotice&)> onNotice,
                       Object* eventHolder = nullptr);
  // Empty while progress reaches the database file; otherwise one line saying where it cannot be
  // saved and why, for command-line runs.
  std::string SaveProblem() const;
  // Flags set through PutFlagged, as loaded by InitCache and set since.
  bool HasFlag(uint32_t flag) const;
  // Put that also sets `flag` in the database, in one transaction with the row: the flag is there
  // exactly when the row is, however the process ends.
  template <class T>
  void PutFlagged(const std::shared_ptr<T>& obj, uint32_t flag, Callback onSuccess = nullptr) {
    PutFlagged(T::Class(), obj, flag, std::move(onSuccess));
  }
  void PutFlagged(const ModelClass& type, DataModelPtr obj, uint32_t flag, Callback onSuccess);

 protected:
  void RegistModelImpl(const ModelClass& type, DataCacheType cacheType) override;
  void InitImpl(const std::string& dbName, const std::string* key, Callback onSuccess) override;
  void InitCacheImpl(Callback onSuccess) override;
  void OpenConnectionImpl(Callback onSuccess) override;
  void CloseConnectionImpl(Callback onSuccess) override;
  void BeginTransactionImpl() override;
  void EndTransactionImpl(Callback onSuccess) override;
  void ExecuteDataBatchImpl(DataBatch& dataBatch, Callback onSuccess) override;
  void PutImpl(const ModelClass& type, DataModelPtr obj, Callback onSuccess) override;
  void PutListImpl(const ModelClass& type, const DataModelList& list, Callback onSuccess) override;
  void DeleteImpl(const ModelClass& type, const std::string& id, Callback onSuccess) override;
  void DeleteListImpl(const ModelClass& type, const std::vector<std::string>& listId,
                      Callback onSuccess) override;
  void GetAsyncImpl(const ModelClass& type, const std::string& id,
                    ModelCallback onSuccess) override;
  void GetOneAsyncImpl(const ModelClass& type, ModelCallback onSuccess) override;
  void GetAllAsyncImpl(const ModelClass& type, ModelListCallback onSuccess) override;
  DataModelPtr GetCachedImpl(const ModelClass& type, const std::string& id) override;
  DataModelPtr GetOneCachedImpl(const ModelClass& type) override;
  DataModelList GetAllCachedImpl(const ModelClass& type) override;
  ListenerPtr OnDataChangeIdImpl(const ModelClass& type, const std::string& id,
                                 ModelCallback onChange, Object* eventHolder) override;
  ListenerPtr OnDataAddImpl(const ModelClass& type, ModelCallback onAdd,
                            Object* eventHolder) override;
  ListenerPtr OnDataChangeImpl(const ModelClass& type, ModelCallback onChange,
                               Object* eventHolder) override;
  ListenerPtr OnDataDeleteImpl(const ModelClass& type, IdCallback onDelete,
                               Object* eventHolder) override;
  ListenerPtr OnErrorImpl(ErrorCallback onError, Object* eventHolder) override;
  void RemoveListenerImpl(const ListenerPtr& listener) override;

  // Worker: called after the worker found the queue empty and before it clears _processing, the
  // window that the restart check covers. Tests widen it.
  virtual void OnWorkerFoundQueueEmpty() {}

 private:
  // The store's event channels and the ids of the listeners registered through it, shared so
  // that a destroy-queue entry or a hand-off that outlives the store finds it gone instead of
  // dangling. Main thread only.
  struct Channels {
    EventNotifier notifier;
    std::unordered_set<int64_t> listening;
    // A write failed and was reported: the next write of the caller writes the whole cache again.
    bool unsaved = false;
    bool toldSaveFailed = false;  // the player hears about failed writes once
  };

  // --- main thread ---
  DataActionPtr NewAction(DataActionType type, const ModelClass* modelType = nullptr,
                          std::string id = std::string());
  // A put's stored text, made now (the worker only writes it).
  static void TakeText(DataAction& action);
  // Takes the stored text, then queues the action without starting a worker.
  void EnqueueOnly(const DataActionPtr& action);
  void Enqueue(const DataActionPtr& action);
  // Queues a write whose worker run may wait for the main thread's next dispatch: the writes of
  // one frame go to the worker together, so a Put does not wake a pool thread each time.
  void EnqueueWrite(const DataActionPtr& action);
  // The registration of the class; a class that was never registered is a programming error,
  // raised to the caller. Under _locker.
  ModelInfo& RequireModel(const ModelClass& type);
  // Also notes in the action whether the id was new to the cache.
  void PutCache(DataAction& action);
  void DeleteCache(const DataAction& action);
  Callback OnPutSuccess(const DataActionPtr& action, Callback onSuccess);
  Callback OnDeleteSuccess(const DataActionPtr& action, Callback onSuccess);
  ListenerPtr Bind(ListenerPtr listener, Object* eventHolder);
  // Writes every cached object and the flags again, in one transaction.
  void Resave();
  // After each of the caller's writes: Resave when an earlier write failed.
  void ResaveIfUnsaved();

  // --- any thread, under _locker ---
  void StartProcessQueueIfNeed();

  // --- worker ---
  void ProcessQueue();
  void ProcessItem(DataAction& action);
  // What opening the database needs, read under _locker.
  struct OpenPlan {
    std::string path;
    std::optional<std::string> key;
    std::vector<std::pair<std::string, const ModelClass*>> models;  // name, class; all models
    std::vector<std::string> Tables() const;
  };
  OpenPlan ReadPlan() const;
  void PerformInit();
  // Opens the file, creates the tables and checks the whole file (InitCache then proves it can be
  // written). Leaves the connection closed when it throws.
  void OpenChecked(const OpenPlan& plan);
  void OpenAndCreateTables(const OpenPlan& plan);
  // The file is damaged: sets it aside, puts the last good copy back when `mayRestore` and it is
  // sound, else starts a fresh file; in memory when even that fails.
  void RecoverFromDamage(const OpenPlan& plan, const SqliteException& damage, bool mayRestore);
  // The file cannot be opened or written: the store goes on in memory, seeded (when `seed`) with
  // the rows the file still gives.
  void OpenInMemory(const OpenPlan& plan, const SqliteException& why, bool seed);
  // In memory: writes the whole database back to the file and goes on there, when it can.
  void TryWriteBack();
  // A write or read failed while playing: damage is set aside and a fresh file started, an
  // unwritable file is left for memory; the action is then performed again. False when the
  // failure is of neither kind or the second try failed too.
  bool RecoverWhilePlaying(DataAction& action, const SqliteException& error);
  // Moves an unusable database file (and its journal) aside; returns the new path.
  std::string SetAside(const std::string& path);
  // Reads the cached models' rows into their caches; the path of the file to keep a last good
  // copy of, or empty when there is none to keep (in memory, or just recovered).
  std::string PerformInitCache();
  // The cache is read: the action's callback is handed to the main thread now, and the last good
  // copy made after it, so that the player's screen does not wait for the copy.
  void FinishInitCache(DataAction& action, const std::string& keepPath);
  void KeepLastGood(const std::string& path);
  void PostNotice(StoreNotice notice);
  // Asks the main thread to write the whole cache again (Resave).
  void RequestResave();
  void ReportError(const DataActionPtr& action, std::exception_ptr error);
  // The object of a row: its text read into a new instance, its Id the row's key. Null for an
  // empty text; `readable` (when given) says whether the text was a JSON object of the model's
  // shape (every member one of its properties, each of a fitting kind).
  static DataModelPtr CreateObject(const ModelClass& type, const std::string& id,
                                   const std::string& text, bool* readable = nullptr);

  // The table store. Used by the worker while _processing is set, and by the main thread only in
  // the direct close (and quit flush), under _locker with the queue empty and no worker.
  std::unique_ptr<Internal::IDataConnection> _connection;
  // Any thread, under its own lock.
  ThreadSafeQueue<DataActionPtr> _queue;

  mutable std::recursive_mutex _locker;
  // Under _locker: signalled when a worker run ends without starting another.
  std::condition_variable_any _idle;
  bool _processing = false;   // under _locker: a worker run is scheduled or running
  bool _startPosted = false;  // under _locker: a start is waiting in the dispatcher
  // Under _locker. Registration order; unique_ptr so an entry stays put while others are added.
  std::vector<std::unique_ptr<ModelInfo>> _models;
  std::unordered_map<std::string, size_t> _modelIndex;  // model name -> position in _models
  std::string _databasePath;        // under _locker: set by Init, read by the worker's Init
  std::optional<std::string> _key;  // under _locker: as _databasePath; none without a key
  std::string _setAsidePath;        // under _locker: set by the worker's Init
  bool _inMemory = false;           // under _locker: the worker runs on an in-memory database
  std::string _notSavingLine;       // under _locker: why, for SaveProblem
  uint32_t _flags = 0;              // under _locker: loaded by InitCache, set by batches

  // Worker only (and the direct close, which runs with no worker under _locker).
  int32_t _transactionLevel = 0;
  // The in-memory database holds every row the file had, so writing it back loses nothing.
  bool _seededFromFile = false;
  bool _recoveredThisStart = false;  // this start set a damaged file aside

  std::shared_ptr<Channels> _notifier;  // main thread only
  int64_t _quitHandlerId = 0;           // main thread only
};

template <class T>
class DataService : public DataServiceBase, public Service<T> {
 public:
  using Service<T>::Instance;

 protected:
  DataService() = default;
  explicit DataService(std::unique_ptr<Internal::IDataConnection> connection)
      : DataServiceBase(std::move(connection)) {}
};

}  // namespace ak::DataService
