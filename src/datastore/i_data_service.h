// IDataService: the model store's interface. Every operation is called on the main thread; writes
// change the cache at once and queue an action that a worker performs against the database;
// success callbacks and change events come back on the main thread.
//
// The generic operations are templates over the model class T (derived from Model); they forward
// to the protected class-level slots that an implementation overrides, with T::Class() naming the
// model (its class name is its table, its registration and the prefix of its event keys).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "datastore/data_action.h"
#include "datastore/error_info.h"
#include "foundation/event_listener.h"

namespace ak {
class Object;
}

namespace ak::DataService {

class DataBatch;

class IDataService {
 public:
  using Callback = std::function<void()>;
  using ModelCallback = std::function<void(DataModelPtr)>;
  using ModelListCallback = std::function<void(DataModelList)>;
  using IdCallback = std::function<void(std::string)>;
  using ErrorCallback = std::function<void(const ErrorInfo&)>;
  using ListenerPtr = std::shared_ptr<EventListener>;

  virtual ~IDataService() = default;

  template <class T>
  static const ModelClass& ClassOf() {
    static_assert(std::is_base_of_v<Model, T>, "the data store files classes derived from Model");
    return T::Class();
  }

  // --- registration and lifecycle ---
  template <class T>
  void RegistModel(DataCacheType cacheType) {
    RegistModelImpl(ClassOf<T>(), cacheType);
  }
  // Opens <data dir>/<dbName>, creates the registered models' tables, loads their caches, then
  // runs onSuccess on the main thread.
  void Init(const std::string& dbName, Callback onSuccess = nullptr) {
    InitImpl(dbName, nullptr, std::move(onSuccess));
  }
  void Init(const std::string& dbName, const std::string& key, Callback onSuccess = nullptr) {
    InitImpl(dbName, &key, std::move(onSuccess));
  }
  void InitCache(Callback onSuccess = nullptr) { InitCacheImpl(std::move(onSuccess)); }
  void OpenConnection(Callback onSuccess = nullptr) { OpenConnectionImpl(std::move(onSuccess)); }
  // Closes at once when idle; otherwise after everything queued before it.
  void CloseConnection(Callback onSuccess = nullptr) { CloseConnectionImpl(std::move(onSuccess)); }
  void BeginTransaction() { BeginTransactionImpl(); }
  void EndTransaction(Callback onSuccess = nullptr) { EndTransactionImpl(std::move(onSuccess)); }

  // --- batches ---
  DataBatch NewDataBatch();
  void ExecuteDataBatch(DataBatch& dataBatch, Callback onSuccess = nullptr) {
    ExecuteDataBatchImpl(dataBatch, std::move(onSuccess));
  }

  // --- writes ---
  template <class T>
  void Put(const std::shared_ptr<T>& obj, Callback onSuccess = nullptr) {
    PutImpl(ClassOf<T>(), obj, std::move(onSuccess));
  }
  template <class T>
  void PutList(const std::vector<std::shared_ptr<T>>& list, Callback onSuccess = nullptr) {
    PutListImpl(ClassOf<T>(), DataModelList(list.begin(), list.end()), std::move(onSuccess));
  }
  template <class T>
  void Delete(const std::string& id, Callback onSuccess = nullptr) {
    DeleteImpl(ClassOf<T>(), id, std::move(onSuccess));
  }
  template <class T>
  void DeleteList(const std::vector<std::string>& listId, Callback onSuccess = nullptr) {
    DeleteListImpl(ClassOf<T>(), listId, std::move(onSuccess));
  }

  // --- asynchronous reads: from the database, delivering new objects on the main thread ---
  template <class T>
  void Get(const std::string& id, std::function<void(std::shared_ptr<T>)> onSuccess) {
    GetAsyncImpl(ClassOf<T>(), id, Typed<T>(std::move(onSuccess)));
  }
  template <class T>
  void GetOne(std::function<void(std::shared_ptr<T>)> onSuccess) {
    GetOneAsyncImpl(ClassOf<T>(), Typed<T>(std::move(onSuccess)));
  }
  template <class T>
  void GetAll(std::function<void(std::vector<std::shared_ptr<T>>)> onSuccess) {
    ModelListCallback callback;
    if (onSuccess) {
      callback = [onSuccess = std::move(onSuccess)](DataModelList list) {
        onSuccess(Cast<T>(list));
      };
    }
    GetAllAsyncImpl(ClassOf<T>(), std::move(callback));
  }

  // --- synchronous reads: the cached objects themselves (models cached with All) ---
  template <class T>
  std::shared_ptr<T> Get(const std::string& id) {
    return std::static_pointer_cast<T>(GetCachedImpl(ClassOf<T>(), id));
  }
  template <class T>
  std::shared_ptr<T> GetOne() {
    return std::static_pointer_cast<T>(GetOneCachedImpl(ClassOf<T>()));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetAll() {
    return Cast<T>(GetAllCachedImpl(ClassOf<T>()));
  }

  // --- listening; a live eventHolder removes the listener when it is destroyed ---
  // The stored object of the id (or null) once, shortly after, then every put and delete of it.
  template <class T>
  ListenerPtr OnDataChange(const std::string& id, std::function<void(std::shared_ptr<T>)> onChange,
                           Object* eventHolder = nullptr) {
    return OnDataChangeIdImpl(ClassOf<T>(), id, Typed<T>(std::move(onChange)), eventHolder);
  }
  template <class T>
  ListenerPtr OnDataAdd(std::function<void(std::shared_ptr<T>)> onAdd,
                        Object* eventHolder = nullptr) {
    return OnDataAddImpl(ClassOf<T>(), Typed<T>(std::move(onAdd)), eventHolder);
  }
  template <class T>
  ListenerPtr OnDataChange(std::function<void(std::shared_ptr<T>)> onChange,
                           Object* eventHolder = nullptr) {
    return OnDataChangeImpl(ClassOf<T>(), Typed<T>(std::move(onChange)), eventHolder);
  }
  template <class T>
  ListenerPtr OnDataDelete(IdCallback onDelete, Object* eventHolder = nullptr) {
    return OnDataDeleteImpl(ClassOf<T>(), std::move(onDelete), eventHolder);
  }
  ListenerPtr OnError(ErrorCallback onError, Object* eventHolder = nullptr) {
    return OnErrorImpl(std::move(onError), eventHolder);
  }
  void RemoveListener(const ListenerPtr& listener) { RemoveListenerImpl(listener); }

 protected:
  virtual void RegistModelImpl(const ModelClass& type, DataCacheType cacheType) = 0;
  // key: null for none.
  virtual void InitImpl(const std::string& dbName, const std::string* key, Callback onSuccess) = 0;
  virtual void InitCacheImpl(Callback onSuccess) = 0;
  virtual void OpenConnectionImpl(Callback onSuccess) = 0;
  virtual void CloseConnectionImpl(Callback onSuccess) = 0;
  virtual void BeginTransactionImpl() = 0;
  virtual void EndTransactionImpl(Callback onSuccess) = 0;
  virtual void ExecuteDataBatchImpl(DataBatch& dataBatch, Callback onSuccess) = 0;
  virtual void PutImpl(const ModelClass& type, DataModelPtr obj, Callback onSuccess) = 0;
  virtual void PutListImpl(const ModelClass& type, const DataModelList& list,
                           Callback onSuccess) = 0;
  virtual void DeleteImpl(const ModelClass& type, const std::string& id, Callback onSuccess) = 0;
  virtual void DeleteListImpl(const ModelClass& type, const std::vector<std::string>& listId,
                              Callback onSuccess) = 0;
  virtual void GetAsyncImpl(const ModelClass& type, const std::string& id,
                            ModelCallback onSuccess) = 0;
  virtual void GetOneAsyncImpl(const ModelClass& type, ModelCallback onSuccess) = 0;
  virtual void GetAllAsyncImpl(const ModelClass& type, ModelListCallback onSuccess) = 0;
  virtual DataModelPtr GetCachedImpl(const ModelClass& type, const std::string& id) = 0;
  virtual DataModelPtr GetOneCachedImpl(const ModelClass& type) = 0;
  virtual DataModelList GetAllCachedImpl(const ModelClass& type) = 0;
  virtual ListenerPtr OnDataChangeIdImpl(const ModelClass& type, const std::string& id,
                                         ModelCallback onChange, Object* eventHolder) = 0;
  virtual ListenerPtr OnDataAddImpl(const ModelClass& type, ModelCallback onAdd,
                                    Object* eventHolder) = 0;
  virtual ListenerPtr OnDataChangeImpl(const ModelClass& type, ModelCallback onChange,
                                       Object* eventHolder) = 0;
  virtual ListenerPtr OnDataDeleteImpl(const ModelClass& type, IdCallback onDelete,
                                       Object* eventHolder) = 0;
  virtual ListenerPtr OnErrorImpl(ErrorCallback onError, Object* eventHolder) = 0;
  virtual void RemoveListenerImpl(const ListenerPtr& listener) = 0;

 private:
  // Every object filed under T's name was made as a T (by its class's factory) or put as one.
  template <class T>
  static ModelCallback Typed(std::function<void(std::shared_ptr<T>)> callback) {
    if (!callback) return nullptr;
    return [callback = std::move(callback)](DataModelPtr obj) {
      callback(std::static_pointer_cast<T>(std::move(obj)));
    };
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> Cast(const DataModelList& list) {
    std::vector<std::shared_ptr<T>> result;
    result.reserve(list.size());
    for (const DataModelPtr& obj : list) result.push_back(std::static_pointer_cast<T>(obj));
    return result;
  }
};

}  // namespace ak::DataService
